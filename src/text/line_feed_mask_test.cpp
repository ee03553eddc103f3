#include "text/line_feed_mask.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace vantrel {
namespace {

// Bytes around the line feed that could be mistaken for it by a wrong
// comparison: its neighbours, its high-bit twin, the carriage return, NUL.
constexpr std::array<char, 7> kDecoys = {'\t', '\v', '\r', '\0', '\x8a', '\xff', 'J'};

TEST(LineFeedMaskTest, SetsTheBitOfEachLineFeed) {
  for (std::size_t i = 0; i < kMaskBytes; ++i) {
    std::array<char, kMaskBytes> bytes;
    for (std::size_t j = 0; j < kMaskBytes; ++j) bytes[j] = kDecoys[j % kDecoys.size()];
    bytes[i] = '\n';
    EXPECT_EQ(LineFeedMask(bytes.data()), std::uint64_t{1} << i) << "line feed at " << i;
    EXPECT_EQ(PortableLineFeedMask(bytes.data()), std::uint64_t{1} << i) << "line feed at " << i;
  }
  std::array<char, kMaskBytes> feeds;
  feeds.fill('\n');
  EXPECT_EQ(LineFeedMask(feeds.data()), ~std::uint64_t{0});
  feeds.fill('\r');
  EXPECT_EQ(LineFeedMask(feeds.data()), 0u);
}

TEST(LineFeedMaskTest, MarksTheLineFeedsWrittenAtEveryAlignment) {
  // The expected mask comes from where the line feeds were put, not from
  // looking at the bytes again.
  std::mt19937 rng(11);
  std::array<char, 4 * kMaskBytes> bytes;
  std::vector<std::size_t> feeds;
  for (int round = 0; round < 200; ++round) {
    feeds.clear();
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      if (rng() % 8 < 3) {
        bytes[at] = '\n';
        feeds.push_back(at);
      } else {
        bytes[at] = kDecoys[rng() % kDecoys.size()];
      }
    }
    for (std::size_t offset = 0; offset + kMaskBytes <= bytes.size(); offset += 7) {
      std::uint64_t expected = 0;
      for (std::size_t feed : feeds) {
        if (feed >= offset && feed < offset + kMaskBytes)
          expected |= std::uint64_t{1} << (feed - offset);
      }
      const char* at = bytes.data() + offset;
      ASSERT_EQ(LineFeedMask(at), expected) << "round " << round << " offset " << offset;
      ASSERT_EQ(PortableLineFeedMask(at), expected) << "round " << round << " offset " << offset;
    }
  }
}

}  // namespace
}  // namespace vantrel
