# Cross-builds the Windows program with MinGW-w64 (the POSIX-threads
# variant, which std::thread needs) and runs what it builds under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTREL_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${VANTREL_MINGW_PREFIX}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${VANTREL_MINGW_PREFIX}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${VANTREL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VANTREL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and test discovery run the .exe files through Wine. The Debian
# wrapper "wine" picks wine64 when the 32-bit loader is not installed.
find_program(VANTREL_WINE NAMES wine wine64 PATHS /usr/lib/wine)
# Wine is started with the address-space layout fixed (setarch -R, which
# its children inherit). With Linux's randomized layout, the loader wine64,
# which sits at 0x7d000000, gets its heap at a random place in the 1 GB
# above it; now and then the heap's first 132 KB cover 0x7ffe0000, the page
# Wine needs for the shared user data, and the start fails before the
# program runs ("failed to map the shared user data: c0000018", exit
# status 1). That is about one start in 2,000, enough to fail some test in
# one run in ten of the tests in parallel. Where the system forbids the
# setting, Wine starts as it is.
find_program(VANTREL_SETARCH setarch)
if(VANTREL_WINE AND VANTREL_SETARCH)
  execute_process(COMMAND ${VANTREL_SETARCH} -R true RESULT_VARIABLE fixed_layout_result
                  OUTPUT_QUIET ERROR_QUIET)
  if(fixed_layout_result EQUAL 0)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTREL_SETARCH} -R ${VANTREL_WINE})
  endif()
endif()
if(VANTREL_WINE AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTREL_WINE})
endif()
