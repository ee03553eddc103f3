/*
 * Tests the models and checkers that judge the tool's results, so that a checker that accepts
 * everything, or rejects a right result, is itself caught. The line splitters, the ptrs reader and
 * the values model are compared with results worked out by hand. The three Check...Laws functions
 * return an empty string when a result obeys the laws and a non-empty one when it does not. They
 * are given a right result first and then variants with a fault. The extract, track and write-back
 * tests build on one small AIW text, kAiw.
 */
#include "usage_laws.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "env/shown_text.h"
#include "fixtures.h"
#include "memory_env.h"

namespace vantrel::testing {
namespace {

TEST(UsageLawsTest, SplitsLinesByTheReadingRules) {
  // Only a CR directly before LF belongs to the line end: "\r\r\n" is one line holding "\r", and
  // the CR ending "a\r" stays in the text. Empty input has no lines, while a lone LF makes one
  // empty line. The NUL case gives its length, since the literal would otherwise stop at the NUL.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"", {}},         {"\n", {""}},       {"a\r\nb", {"a", "b"}},
      {"a\r", {"a\r"}}, {"\r\r\n", {"\r"}}, {std::string("\0\n", 2), {std::string(1, '\0')}},
  };
  for (const auto& [input, lines] : cases) {
    EXPECT_EQ(SplitLines(input), lines) << "input '" << ShownText(input) << "'";
  }
  // The splitter for written output is strict: a line ending in LF alone, or a last line with no
  // end, gives no result at all instead of a partial list.
  EXPECT_EQ(SplitWrittenLines("a\r\n\r\r\n"), (std::vector<std::string>{"a", "\r"}));
  EXPECT_FALSE(SplitWrittenLines("a\r\nb\n"));
  EXPECT_FALSE(SplitWrittenLines("a\r\nb"));
}

TEST(UsageLawsTest, ReadsPtrsLinesAndValuesApartFromTheTool) {
  // Case is ignored, blanks and signs may precede a number, and -0 counts as zero in the fourth
  // place.
  EXPECT_TRUE(IsRacingLinePtrsLine("WP_PTRS=( 1,\t-2, +3, -0)"));
  // 4294967296 is 2^32, which is zero when reduced to 32 bits, so the line counts as racing line.
  // The closing parenthesis is not needed.
  EXPECT_TRUE(IsRacingLinePtrsLine("wp_ptrs=(1,2,3,4294967296"));
  EXPECT_FALSE(IsRacingLinePtrsLine("wp_ptrs=(1,2,3,1)"));
  // A blank is accepted after a comma but not before one, so the fourth number is never reached,
  // although it is 0.
  EXPECT_FALSE(IsRacingLinePtrsLine("wp_ptrs=(1 ,2,3,0)"));
  EXPECT_FALSE(IsRacingLinePtrsLine("wp_ptrs=(1,2,3)"));
}

struct ModelCase {
  std::string file;
  std::optional<std::vector<float>> values;  // nothing when refused
};

TEST(UsageLawsTest, ModelsTheValuesOfAValuesFile) {
  using Values = std::vector<float>;
  // In the first case "-1", ".5", "x" and the empty line are passed over, and "d" works as an
  // exponent letter: 1d-3 is 0.001. A comma and digit right after a number refuse the file
  // ("0,65"), but "1,x" gives 1 and "1.5e,5" gives 1.5. 3.5e38 exceeds the largest float, about
  // 3.4e38. The marked UTF-16 files are refused for an odd byte, an unpaired surrogate or a NUL
  // character. Literals are split where a following digit would otherwise join the \x or \0 escape
  // before it.
  const std::vector<ModelCase> cases = {
      {" 0.5\n-1\n.5\nx\n\n1d-3 y\n2E+1\n", Values{0.5f, 0.001f, 20.0f}},
      {"", Values{}},
      {" \r\n\t\n", Values{}},
      {"\xEF\xBB\xBF"
       "0.5\n",
       Values{0.5f}},
      {std::string("\xFF\xFE"
                   "0\0.\0"
                   "5\0\n\0"
                   "7\0",
                   12),
       Values{0.5f, 7.0f}},
      {std::string("\xFE\xFF\0"
                   "1\0\r\0\n",
                   8),
       Values{1.0f}},
      {"1,x\n1.5e,5\n", Values{1.0f, 1.5f}},
      {"0.5\r\r1\r", Values{0.5f, 1.0f}},
      {"0.5\r x\n2\r\n", Values{0.5f, 2.0f}},
      {"0.5\n0.7\r0.6\n", std::nullopt},
      {"words\n", std::nullopt},
      {std::string("0.5\n\0", 5), std::nullopt},
      {"0.5\n0,65\n", std::nullopt},
      {"0.5,0.6\n", std::nullopt},
      {"1e5,3\n", std::nullopt},
      {"3.5e38\n", std::nullopt},
      {"\xFF\xFE"
       "1",
       std::nullopt},
      {std::string("\xFF\xFE\x00\xD8"
                   "1\0",
                   6),
       std::nullopt},
      {std::string("\xFF\xFE\x00\xDC", 4), std::nullopt},
      {std::string("\xFF\xFE"
                   "1\0\0\0",
                   6),
       std::nullopt},
  };
  for (const ModelCase& c : cases) {
    // An empty optional differs from one holding an empty list, so a refused file ("words") cannot
    // pass for a blank file that has no values.
    EXPECT_EQ(AcceptedValues(c.file), c.values) << "values file '" << ShownText(c.file) << "'";
  }
}

// The 0.2 precedes a ptrs line whose fourth number is 1, so it is not extracted. The racing-line
// waypoints thus have 0.1000, 0.3 and nothing. Line ends are mixed and the last line has none,
// which lets the write-back test check that they all become CR LF.
const char kAiw[] =
    "[Waypoint]\r\n"
    "wp_galpha=(0.1000)\r\n"
    "wp_ptrs=(1,2,3,0)\r\n"
    "wp_galpha=(0.2)\r\n"
    "wp_ptrs=(1,2,3,1)\r\n"
    "WP_GALPHA=(0.3)\n"
    "wp_ptrs=(1,2,3,0)\n"
    "wp_ptrs=(1,2,3,0)";

// Racing-line waypoint 3 (its ptrs line is line 8) holds no value.
const char kAiwWarning[] =
    "vantrel: 1 racing-line waypoint has no value a write-back would read (the first is "
    "racing-line waypoint 3, AIW line 8): written back, the later values would move to earlier "
    "waypoints\n";

TEST(UsageLawsTest, ExtractLawsCatchWrongValues) {
  EXPECT_EQ(CheckExtractLaws(kAiw, "0.1000\r\n0.3\r\n", kAiwWarning), "");
  // With no opening parenthesis the extracted text is all that precedes the closing one,
  // "wp_galpha=0.5". A write-back could not read that as a number, so the waypoint is also counted
  // in the warning.
  EXPECT_EQ(CheckExtractLaws("wp_galpha=0.5)\nwp_ptrs=(1,2,3,0)\n", "wp_galpha=0.5\r\n",
                             "vantrel: 1 racing-line waypoint has no value a write-back would "
                             "read (the first is racing-line waypoint 1, AIW line 2): written "
                             "back, the later values would move to earlier waypoints\n"),
            "");
  EXPECT_EQ(CheckExtractLaws("", "", ""), "");
  // Values are compared as text, not as numbers: "0.1" is wrong for "0.1000". Order, count and the
  // CR LF ends matter too.
  for (std::string wrong :
       {"0.1000\n", "0.1000\r\n0.4\r\n", "0.1000\r\n0.3\r\n0.2\r\n0.1000\r\n", "\r\n",
        "0.1000)\r\n", "0.1\r\n", "0.3\r\n0.1000\r\n", "0.1000\r\n0.1000\r\n", "0.1000\r\n"}) {
    EXPECT_NE(CheckExtractLaws(kAiw, wrong, kAiwWarning), "")
        << "output '" << ShownText(wrong) << "'";
  }
  // A galpha line without a usable value keeps the held one.
  const std::string keeps = "wp_galpha=(0.5)\nwp_galpha=()\nwp_ptrs=(1,2,3,0)\n";
  EXPECT_EQ(CheckExtractLaws(keeps, "0.5\r\n", ""), "");
  EXPECT_NE(CheckExtractLaws(keeps, "", ""), "");
  // The warning, and only it, on standard error.
  EXPECT_NE(CheckExtractLaws(kAiw, "0.1000\r\n0.3\r\n", ""), "");
  // Both waypoints count: the first has no value, and the second has -0.5, which is extracted but
  // which a write-back passes over because of its sign.
  const std::string two = "wp_ptrs=(1,2,3,0)\nwp_galpha=(-0.5)\nwp_ptrs=(1,2,3,0)\n";
  EXPECT_EQ(CheckExtractLaws(two, "-0.5\r\n",
                             "vantrel: 2 racing-line waypoints have no value a write-back would "
                             "read (the first is racing-line waypoint 1, AIW line 1): written "
                             "back, the later values would move to earlier waypoints\n"),
            "");
}

Track ReadTrackOf(const std::string& aiw) {
  StringInputFile file(aiw);
  Track track;
  // EXPECT is used because ASSERT needs a function returning void; after a failed read the track
  // is still returned, and the test goes on.
  EXPECT_TRUE(ReadTrack(file, &track).ok());
  return track;
}

TEST(UsageLawsTest, TrackLawsCatchAWrongTrack) {
  // The added text ends kAiw's last line and leaves a galpha line with no ptrs line after it.
  const std::string aiw = std::string(kAiw) + "\nwp_galpha=(x)\n";
  const Track right = ReadTrackOf(aiw);
  EXPECT_EQ(CheckTrackLaws(aiw, right), "");
  const std::vector<std::pair<std::string, void (*)(Track*)>> wrongs = {
      {"a value dropped", [](Track* t) { t->racing[0].has_value = false; }},
      {"another text", [](Track* t) { t->texts[0] = '9'; }},
      {"a number read wrong", [](Track* t) { t->racing[1].value = 0.5f; }},
      {"not a number", [](Track* t) { t->racing[0].value_is_number = false; }},
      {"a waypoint more", [](Track* t) { t->racing.push_back(RacingWaypoint()); }},
      {"galpha lines off the racing line", [](Track* t) { ++t->galpha_lines_off_racing_line; }},
      {"line ends", [](Track* t) { ++t->lines_without_crlf; }},
      {"round-trip gaps", [](Track* t) { ++t->round_trip_gaps.count; }},
      {"the first gap", [](Track* t) { ++t->round_trip_gaps.first_line; }},
  };
  for (const auto& [what, change] : wrongs) {
    // A fresh copy for each change keeps the faults apart, so one that goes unnoticed cannot hide
    // behind another.
    Track wrong = right;
    change(&wrong);
    EXPECT_NE(CheckTrackLaws(aiw, wrong), "") << what;
  }
}

TEST(UsageLawsTest, WriteBackLawsCatchWrongRewrites) {
  // There are four values for three racing-line waypoints, so the last is left over and the status
  // is still Ok. 0.15625 lies exactly half-way between 0.1562 and 0.1563 and must round up. The
  // third waypoint, which had no galpha line, gains one.
  const std::string values = "0.15625\n7\n1\n1\n";
  const std::string right =
      CrLf({"[Waypoint]", "wp_galpha=(0.1563)", "wp_ptrs=(1,2,3,0)", "wp_ptrs=(1,2,3,1)",
            "wp_galpha=(7.0000)", "wp_ptrs=(1,2,3,0)", "wp_galpha=(1.0000)", "wp_ptrs=(1,2,3,0)"});
  EXPECT_EQ(CheckWriteBackLaws(values, kAiw, Status::Ok(), right), "");
  const std::vector<std::string> wrongs = {
      // An exact half rounded to even.
      CrLf({"[Waypoint]", "wp_galpha=(0.1562)", "wp_ptrs=(1,2,3,0)", "wp_ptrs=(1,2,3,1)",
            "wp_galpha=(7.0000)", "wp_ptrs=(1,2,3,0)", "wp_galpha=(1.0000)", "wp_ptrs=(1,2,3,0)"}),
      // A racing-line waypoint left without its value.
      CrLf({"[Waypoint]", "wp_galpha=(0.1563)", "wp_ptrs=(1,2,3,0)", "wp_ptrs=(1,2,3,1)",
            "wp_galpha=(7.0000)", "wp_ptrs=(1,2,3,0)", "wp_ptrs=(1,2,3,0)"}),
      // A value given to the pit lane.
      CrLf({"[Waypoint]", "wp_galpha=(0.1563)", "wp_ptrs=(1,2,3,0)", "wp_galpha=(7.0000)",
            "wp_ptrs=(1,2,3,1)", "wp_galpha=(1.0000)", "wp_ptrs=(1,2,3,0)", "wp_ptrs=(1,2,3,0)"}),
      // An old galpha line kept.
      CrLf({"[Waypoint]", "wp_galpha=(0.1563)", "wp_ptrs=(1,2,3,0)", "wp_galpha=(0.2)",
            "wp_ptrs=(1,2,3,1)", "wp_galpha=(7.0000)", "wp_ptrs=(1,2,3,0)", "wp_galpha=(1.0000)",
            "wp_ptrs=(1,2,3,0)"}),
      // Another line changed, or its case.
      CrLf({"[waypoint]", "wp_galpha=(0.1563)", "wp_ptrs=(1,2,3,0)", "wp_ptrs=(1,2,3,1)",
            "wp_galpha=(7.0000)", "wp_ptrs=(1,2,3,0)", "wp_galpha=(1.0000)", "wp_ptrs=(1,2,3,0)"}),
      // The last line without its CR LF.
      right.substr(0, right.size() - 2),
  };
  for (const std::string& wrong : wrongs) {
    EXPECT_NE(CheckWriteBackLaws(values, kAiw, Status::Ok(), wrong), "")
        << "output '" << ShownText(wrong) << "'";
  }
  // Right bytes do not excuse a reported failure: status and content must agree.
  EXPECT_NE(CheckWriteBackLaws(values, kAiw, Status(Status::Code::kWriteFailed, "x"), right), "");

  // A refused values file or UTF-16 AIW file must be refused, the AIW file
  // unchanged.
  const std::string too_large = "0.5\n3.5e38\n";
  // The second value overflows a float, which refuses the whole file; the valid 0.5 before it must
  // not be written either.
  EXPECT_EQ(CheckWriteBackLaws(too_large, kAiw, Outcome::Refused("r"), kAiw), "");
  EXPECT_NE(CheckWriteBackLaws(too_large, kAiw, Outcome::Refused("r"), right), "");
  EXPECT_NE(CheckWriteBackLaws(too_large, kAiw, Status::Ok(), kAiw), "");
  // The two-byte mark alone is enough for refusal, though the text after it is single-byte.
  const std::string utf16_aiw = "\xFF\xFE" + std::string(kAiw);
  EXPECT_EQ(CheckWriteBackLaws(values, utf16_aiw, Outcome::Refused("r"), utf16_aiw), "");
  EXPECT_NE(CheckWriteBackLaws(values, utf16_aiw, Status::Ok(), utf16_aiw), "");
  // UTF-16 without a mark, recognisable only by the NUL after each character. The length of 18
  // keeps those NULs in the string.
  const std::string unmarked = std::string("[\0W\0a\0y\0\r\0\n\0W\0P\0_\0", 18);
  EXPECT_EQ(CheckWriteBackLaws(values, unmarked, Outcome::Refused("r"), unmarked), "");
  EXPECT_NE(CheckWriteBackLaws(values, unmarked, Status::Ok(), unmarked), "");
}

}  // namespace
}  // namespace vantrel::testing
