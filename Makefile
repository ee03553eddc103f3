# Short commands over the CMake presets; see the README.

WERROR ?= OFF
CMAKE_FLAGS ?=

.PHONY: all build run test asan clean

all: build

build:
	cmake --preset release -DVANTREL_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build --preset release

# Builds, then runs the tool on the bundled example AIW file.
run: build
	./build/release/vantrel examples/sample.aiw

# Builds and runs every test.
test: build
	ctest --preset release

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	cmake --preset asan -DVANTREL_WERROR=$(WERROR) $(CMAKE_FLAGS)
	cmake --build --preset asan
	ctest --preset asan

clean:
	rm -rf build
