/*
 * Builds a 64-bit mask of the line feeds in 64 bytes, from four SSE2 comparisons of 16 bytes or
 * else byte by byte. All 64 bytes must be readable, but they need no alignment.
 */
#include "galpha/line_feed_mask.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VANTREL_HAVE_SSE2 1
#endif

namespace vantrel {

std::uint64_t PortableLineFeedMask(const char* bytes) {
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < kMaskBytes; ++i) {
    mask |= static_cast<std::uint64_t>(bytes[i] == '\n') << i;
  }
  return mask;
}

#ifdef VANTREL_HAVE_SSE2

namespace {

// The line feeds of 16 bytes as the low 16 bits.
std::uint64_t LineFeeds16(const char* bytes, __m128i feeds) {
  __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, feeds)));
}

}  // namespace

std::uint64_t LineFeedMask(const char* bytes) {
  const __m128i feeds = _mm_set1_epi8('\n');
  // A feed at byte 35 is bit 3 of the third group; shifted by 32 it becomes bit 35.
  return LineFeeds16(bytes, feeds) | LineFeeds16(bytes + 16, feeds) << 16 |
         LineFeeds16(bytes + 32, feeds) << 32 | LineFeeds16(bytes + 48, feeds) << 48;
}

#else

std::uint64_t LineFeedMask(const char* bytes) { return PortableLineFeedMask(bytes); }

#endif

}  // namespace vantrel
