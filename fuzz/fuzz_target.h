#ifndef VANTREL_FUZZ_FUZZ_TARGET_H_
#define VANTREL_FUZZ_FUZZ_TARGET_H_

#include <cstddef>
#include <cstdint>

// The entry point of each fuzz target, called by libFuzzer or, in the normal
// test build, by replay_main.cpp for every file of the target's corpus. It
// aborts when a law is broken.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

#endif  // VANTREL_FUZZ_FUZZ_TARGET_H_
