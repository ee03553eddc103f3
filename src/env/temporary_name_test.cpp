/*
 * Checks the length limit of temporary names and the retry loop around them. The first test builds
 * names from stems around the limit, in bytes and in UTF-16 units, and compares the part of the
 * stem that survives. The second passes callbacks that record each candidate, so the number of
 * attempts and the final name can both be checked.
 */
#include "env/temporary_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

constexpr std::size_t kSuffix = 19;  // ".vantrel-tmp-" and six letters or digits

// The length of `name` in UTF-16 units.
std::size_t Utf16Length(const std::string& name) {
  std::size_t units = 0;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Skipping continuation bytes counts each character once, at its lead byte; a lead of 0xF0 or
    // more stands for a surrogate pair.
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

TEST(TemporaryNameTest, FitsTheLongestNameWithoutCuttingACharacter) {
  const std::string e_acute = "\xC3\xA9";       // two bytes, one unit
  const std::string flag = "\xF0\x9F\x8F\x81";  // four bytes, two units
  struct Case {
    std::string stem;
    NameUnits units;
    std::string kept;  // the start of the stem the name keeps
  };
  // The stem has 255 - 19 = 236 units of room, so the cases sit on either side of that figure.
  const std::vector<Case> cases = {
      {"track.aiw", NameUnits::kBytes, "track.aiw"},
      {std::string(236, 'x'), NameUnits::kBytes, std::string(236, 'x')},
      {std::string(237, 'x'), NameUnits::kBytes, std::string(236, 'x')},
      {std::string(255, 'x'), NameUnits::kBytes, std::string(236, 'x')},
      // 235 bytes and a character of two that would end at byte 237.
      {std::string(235, 'x') + e_acute, NameUnits::kBytes, std::string(235, 'x')},
      {std::string(234, 'x') + e_acute, NameUnits::kBytes, std::string(234, 'x') + e_acute},
      // In UTF-16 units a two-byte character counts once.
      {std::string(200, 'x') + e_acute + e_acute + std::string(40, 'y'), NameUnits::kUtf16,
       std::string(200, 'x') + e_acute + e_acute + std::string(34, 'y')},
      // and one outside the BMP twice.
      {std::string(235, 'x') + flag, NameUnits::kUtf16, std::string(235, 'x')},
      {std::string(234, 'x') + flag, NameUnits::kUtf16, std::string(234, 'x') + flag},
  };
  for (const Case& c : cases) {
    const std::string name = TemporaryName(c.stem, 12345, c.units);
    SCOPED_TRACE("stem of " + std::to_string(c.stem.size()) + " bytes: " + name);
    // Stops here on a wrong size, since substr below throws when its start lies past the end.
    ASSERT_EQ(name.size(), c.kept.size() + kSuffix);
    EXPECT_EQ(name.substr(0, c.kept.size()), c.kept);
    EXPECT_EQ(name.substr(c.kept.size(), 13), ".vantrel-tmp-");
    // The mixed UTF-16 case keeps 200 + 2 + 34 = 236 units but 238 bytes; with the suffix that is
    // 257 bytes, yet exactly 255 units.
    const std::size_t length = c.units == NameUnits::kBytes ? name.size() : Utf16Length(name);
    EXPECT_LE(length, kMaxNameLength);
  }
}

TEST(TemporaryNameTest, TriesAnotherNameOnlyWhileTheNameIsTaken) {
  std::vector<std::string> tried;
  std::string name;
  auto taken_twice = [&](const std::string& candidate) {
    tried.push_back(candidate);
    // The candidate is recorded before the test, so the sizes seen are 1, 2 and 3, and the third
    // call succeeds.
    return tried.size() < 3 ? CreateOutcome::kExists : CreateOutcome::kCreated;
  };
  EXPECT_TRUE(CreateWithTemporaryName("track.aiw", 7, NameUnits::kBytes, taken_twice, &name));
  ASSERT_EQ(tried.size(), 3u);
  EXPECT_NE(tried[0], tried[1]);
  EXPECT_EQ(name, tried[2]);

  tried.clear();
  auto fails = [&](const std::string& candidate) {
    tried.push_back(candidate);
    return CreateOutcome::kFailed;
  };
  EXPECT_FALSE(CreateWithTemporaryName("track.aiw", 7, NameUnits::kBytes, fails, &name));
  EXPECT_EQ(tried.size(), 1u);
  // `name` still held the third candidate from the call above, so this shows that a failure clears
  // it.
  EXPECT_EQ(name, "");

  tried.clear();
  auto always_taken = [&](const std::string& candidate) {
    tried.push_back(candidate);
    return CreateOutcome::kExists;
  };
  EXPECT_FALSE(CreateWithTemporaryName("track.aiw", 7, NameUnits::kBytes, always_taken, &name));
  EXPECT_EQ(tried.size(), 100u);
  EXPECT_EQ(name, "");
}

}  // namespace
}  // namespace vantrel
