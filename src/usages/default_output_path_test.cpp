/*
 * Checks the path made from an AIW path both where its name fits a file name and where it is too
 * long. The first test compares the path alone; the second also compares the whole refusal, whose
 * suggestion must be cut between characters. Lengths are chosen right at the limit of 255, counted
 * in bytes or in UTF-16 units, so that an error of one shows.
 */
#include "usages/default_output_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

std::string Repeat(const std::string& text, std::size_t n) {
  std::string repeated;
  for (std::size_t i = 0; i < n; ++i) repeated += text;
  return repeated;
}

TEST(DefaultOutputPathTest, PutsTheFileBesideTheAiwFile) {
  struct Case {
    std::string aiw;
    std::string suffix;
    std::string expected;
  };
  const std::string longest = Repeat("a", 244);  // 244 + ".galpha.svg": 255 bytes
  // The last four bytes go whatever their case, and dots in folders or earlier in the name stay.
  // ".aiw" alone leaves an empty stem, so the suffix becomes the whole name.
  const std::vector<Case> cases = {
      {"track.aiw", ".galpha.svg", "track.galpha.svg"},
      {"C:\\Tracks\\Monza.AIW", ".galpha.svg", "C:\\Tracks\\Monza.galpha.svg"},
      {"../a.b/x.Aiw", ".galpha.svg", "../a.b/x.galpha.svg"},
      {".aiw", ".galpha.svg", ".galpha.svg"},
      {"track.aiw", ".galpha.html", "track.galpha.html"},
      {"../a.b/x.y.Aiw", ".galpha.html", "../a.b/x.y.galpha.html"},
      {longest + ".aiw", ".galpha.svg", longest + ".galpha.svg"},
      // Only the name counts, not its folders.
      {Repeat("f/", 200) + longest + ".aiw", ".galpha.svg",
       Repeat("f/", 200) + longest + ".galpha.svg"},
  };
  for (const Case& c : cases) {
    std::string path;
    // The units are given, not left to the default, which would make the result depend on the
    // system.
    const Outcome status = DefaultOutputPath(c.aiw, c.suffix, "picture", &path, NameUnits::kBytes);
    EXPECT_TRUE(status.ok()) << c.aiw << ": " << status.message();
    EXPECT_EQ(path, c.expected) << c.aiw;
  }
}

// A name too long for a file name is refused, with the name tried and a
// shorter one to give instead, cut at the end of a character.
TEST(DefaultOutputPathTest, SuggestsAShorterNameWhereTheDefaultIsTooLong) {
  struct Case {
    std::string aiw;
    std::string suffix;
    NameUnits units;
    std::string tried;
    std::string suggested;  // "" where the name fits
  };
  // 245 + 11 bytes of ".galpha.svg" are 256, one too many.
  const std::string a245 = Repeat("a", 245);
  // After an "a" this makes 245 bytes, and 244 are free. Cutting there would split the last "é",
  // so 121 of them stay, 243 bytes in all. In UTF-16 units the full name is only 1 + 122 + 11 =
  // 134 long.
  const std::string e122 = Repeat("\xC3\xA9", 122);  // "é", two bytes, one UTF-16 unit
  // Four bytes, two UTF-16 units.
  const std::string g61 = Repeat("\xF0\x9F\x8F\x81", 61);
  // 246 units, and "abc" and the suffix bring the name to 260. The 244 free units hold exactly 122
  // of these characters.
  const std::string g123 = Repeat("\xF0\x9F\x8F\x81", 123);
  // ".galpha.html" is a byte longer than ".galpha.svg", which leaves 243 bytes for the stem. After
  // "x", 60 four-byte characters make 241 bytes; one more would make 245.
  const std::vector<Case> cases = {
      {a245 + ".aiw", ".galpha.svg", NameUnits::kBytes, a245 + ".galpha.svg",
       Repeat("a", 244) + ".galpha.svg"},
      {std::string("tracks/") + Repeat("b", 251) + ".aiw", ".galpha.html", NameUnits::kBytes,
       std::string("tracks/") + Repeat("b", 251) + ".galpha.html",
       std::string("tracks/") + Repeat("b", 243) + ".galpha.html"},
      {std::string("a") + e122 + ".aiw", ".galpha.svg", NameUnits::kBytes,
       std::string("a") + e122 + ".galpha.svg",
       std::string("a") + Repeat("\xC3\xA9", 121) + ".galpha.svg"},
      // Counted in UTF-16 units, the same name fits.
      {std::string("a") + e122 + ".aiw", ".galpha.svg", NameUnits::kUtf16,
       std::string("a") + e122 + ".galpha.svg", ""},
      {g123 + "abc.aiw", ".galpha.svg", NameUnits::kUtf16, g123 + "abc.galpha.svg",
       Repeat("\xF0\x9F\x8F\x81", 122) + ".galpha.svg"},
      {std::string("x") + g61 + ".aiw", ".galpha.svg", NameUnits::kBytes,
       std::string("x") + g61 + ".galpha.svg",
       std::string("x") + Repeat("\xF0\x9F\x8F\x81", 60) + ".galpha.svg"},
  };
  for (const Case& c : cases) {
    std::string path;
    const Outcome status = DefaultOutputPath(c.aiw, c.suffix, "picture", &path, c.units);
    // The path is set even when it is refused, to the name that was tried.
    EXPECT_EQ(path, c.tried) << c.aiw;
    if (c.suggested.empty()) {
      EXPECT_TRUE(status.ok()) << c.aiw << ": " << status.message();
      continue;
    }
    EXPECT_TRUE(status.refused()) << c.aiw;
    // The message calls UTF-16 units "characters".
    const std::string units = c.units == NameUnits::kBytes ? "bytes" : "characters";
    EXPECT_EQ(status.message(), "cannot name the picture after the AIW file: '" + c.tried +
                                    "': the name is longer than the 255 " + units +
                                    " a file name may have; give a picture path after the AIW "
                                    "file, such as '" +
                                    c.suggested + "'")
        << c.aiw;
  }
}

}  // namespace
}  // namespace vantrel
