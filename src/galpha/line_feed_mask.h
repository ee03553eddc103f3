#ifndef VANTREL_GALPHA_LINE_FEED_MASK_H_
#define VANTREL_GALPHA_LINE_FEED_MASK_H_

#include <cstddef>
#include <cstdint>

namespace vantrel {

// The number of bytes one mask covers.
inline constexpr std::size_t kMaskBytes = 64;

// Bit i is set when bytes[i] is a line feed, for the 64 bytes at `bytes`.
// Uses SSE2 where the compiler targets it and PortableLineFeedMask
// elsewhere; both give the same mask.
std::uint64_t LineFeedMask(const char* bytes);

// The same mask computed byte by byte, in standard C++.
std::uint64_t PortableLineFeedMask(const char* bytes);

}  // namespace vantrel

#endif  // VANTREL_GALPHA_LINE_FEED_MASK_H_
