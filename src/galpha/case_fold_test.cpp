#include "galpha/case_fold.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vantrel
