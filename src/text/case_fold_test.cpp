#include "text/case_fold.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace vantrel {
namespace {

TEST(CaseFoldTest, FoldsOnlyAsciiCapitals) {
  EXPECT_EQ(Folded("WP_GAlpha=(1.5E-2)"), "wp_galpha=(1.5e-2)");
  EXPECT_EQ(Folded("@[`{AZaz09"), "@[`{azaz09");
  // Bytes above 0x7F are opaque: no code page's capitals are folded.
  EXPECT_EQ(Folded("\xC0\xC9\xDE"), "\xC0\xC9\xDE");
  EXPECT_EQ(Folded(std::string("A\0B", 3)), std::string("a\0b", 3));
}

TEST(CaseFoldTest, ComparesAFoldedPrefix) {
  EXPECT_TRUE(StartsWithFolded("WP_PTRS=(1", "wp_ptrs=("));
  EXPECT_TRUE(StartsWithFolded("wp_ptrs=(", "wp_ptrs=("));
  EXPECT_FALSE(StartsWithFolded("wp_ptrs=", "wp_ptrs=("));
  EXPECT_FALSE(StartsWithFolded(" wp_ptrs=(", "wp_ptrs=("));
}

TEST(CaseFoldTest, FoldsEightBytesAsEachAlone) {
  // Every byte value in every position of the word, beside neighbours that
  // would catch a carry or a borrow from one byte into the next.
  for (unsigned neighbour : {0x00u, 0x40u, 0x41u, 0x5Au, 0x5Bu, 0x7Fu, 0x80u, 0xDAu, 0xFFu}) {
    for (int position = 0; position < 8; ++position) {
      for (unsigned value = 0; value < 256; ++value) {
        unsigned char bytes[8];
        std::memset(bytes, static_cast<int>(neighbour), sizeof bytes);
        bytes[position] = static_cast<unsigned char>(value);
        std::uint64_t word;
        std::memcpy(&word, bytes, 8);
        unsigned char folded[8];
        const std::uint64_t result = FoldWord(word);
        std::memcpy(folded, &result, 8);
        for (int i = 0; i < 8; ++i) {
          ASSERT_EQ(folded[i], static_cast<unsigned char>(FoldByte(static_cast<char>(bytes[i]))))
              << "byte " << value << " at " << position << " beside " << neighbour;
        }
      }
    }
  }
}

TEST(CaseFoldTest, ComparesEveryBytePositionOfTheKey) {
  // A one-byte change at each position of keys shorter than, as long as and
  // longer than a word: only the byte itself or its other case still matches.
  for (std::string_view key : {"wp_", "wp_ptrs=", "wp_galpha", "wp_ptrs=(", "wp_test_speed=(1,"}) {
    for (std::size_t position = 0; position < key.size(); ++position) {
      for (unsigned value = 0; value < 256; ++value) {
        std::string text(key);
        text += "tail";
        text[position] = static_cast<char>(value);
        const bool expected = FoldByte(static_cast<char>(value)) == key[position];
        ASSERT_EQ(StartsWithFolded(text, key), expected)
            << "key '" << key << "' byte " << value << " at " << position;
      }
    }
    EXPECT_FALSE(StartsWithFolded(key.substr(0, key.size() - 1), key)) << key;
  }
}

}  // namespace
}  // namespace vantrel
