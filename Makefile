# Short commands over the CMake presets; see the README.

WERROR ?= OFF
CMAKE_FLAGS ?=
# Tests run in parallel, one per core.
export CTEST_PARALLEL_LEVEL ?= $(shell nproc)

.PHONY: all build run test browser-packages asan tsan fuzz bench windows package clean

all: build

build:
	cmake --preset release -DVANTREL_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build --preset release

# Builds, then runs the tool on the bundled example AIW file.
run: build
	./build/release/vantrel examples/sample.aiw

# Builds and runs every test.
test: build browser-packages
	ctest --preset release

# The packages of the browser tests (tests/browser), installed with npm ci
# where node 20 or later and npm are present and the lock file is newer than
# what is installed. Without them the browser tests are skipped.
BROWSER_TESTS = tests/browser
browser-packages:
	@if command -v npm >/dev/null 2>&1 && node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 20 ? 0 : 1)' 2>/dev/null; then \
	  if [ ! -e $(BROWSER_TESTS)/node_modules/.package-lock.json ] || \
	     [ $(BROWSER_TESTS)/package-lock.json -nt $(BROWSER_TESTS)/node_modules/.package-lock.json ]; then \
	    echo "npm ci in $(BROWSER_TESTS)"; \
	    cd $(BROWSER_TESTS) && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund; \
	  fi; \
	else \
	  echo "no node 20 or later with npm: the browser tests of the editor page will be skipped"; \
	fi

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer (the
# browser tests too: they open pages the sanitized tool writes).
asan: browser-packages
	cmake --preset asan -DVANTREL_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build --preset asan
	ctest --preset asan

# The background sync thread under ThreadSanitizer: its unit tests and the
# end-to-end tests of the program built with it.
tsan:
	cmake --preset tsan -DVANTREL_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build --preset tsan
	ctest --preset tsan

# Builds and runs the microbenchmarks (needs Google Benchmark); bench/compare
# is the side-by-side benchmark of the whole program.
bench:
	cmake --preset bench -DVANTREL_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build --preset bench
	./build/bench/bench/vantrel_benchmarks

# Cross-builds vantrel.exe with MinGW-w64 and runs every test under Wine (in
# your own Wine prefix; .ci/windows uses a scratch one).
windows:
	cmake --preset windows -DVANTREL_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --workflow --preset windows

# The Linux release archives (.tar.gz and .deb) in build/release.
package: build
	cd build/release && cpack

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS
# (default 60) from its seed corpus.
fuzz:
	WERROR=$(WERROR) .ci/fuzz

clean:
	rm -rf build
