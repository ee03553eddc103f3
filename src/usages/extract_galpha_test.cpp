/*
 * Runs ExtractGalphaValues() against a MemoryEnv, whose `files` map holds the file contents and
 * whose `out` and `err` collect the standard streams. Two tables drive the successful runs, each
 * case once to standard output and once to a values file, and check the values and the warning.
 * The remaining tests cover runs that must fail or be refused, and check that the file already
 * there keeps its content.
 */
#include "usages/extract_galpha.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "memory_env.h"

namespace vantrel {
namespace {

using testing::CrLf;
using testing::MemoryEnv;

// Lines are given without their ends, which the test adds; `name` only labels a failed check.
struct ExtractCase {
  std::string name;
  std::vector<std::string> aiw;
  std::vector<std::string> values;
};

TEST(ExtractGalphaValuesTest, WritesTheHeldValueAtEachRacingLinePtrsLine) {
  // A key counts only at the start of its line: the indented galpha line is passed over, and the
  // indented ptrs line neither writes nor drops 0.5, which the next ptrs line writes. A blank
  // after a comma is accepted but one before a comma is not, so 0.2 is never written. 4294967296
  // is 2 to the 32nd, which wraps to 0 in 32 bits and so means the racing line. The strings with a
  // NUL need an explicit length, and are split after "\0" because "\05" would be read as a single
  // octal escape.
  const std::vector<ExtractCase> cases = {
      {"empty file", {}, {}},
      {"folded keys and value", {"WP_GALPHA=(1.5E-2)", "WP_PTRS=(3,5,-1,0)"}, {"1.5e-2"}},
      {"not on the racing line", {"wp_galpha=(0.25)", "wp_ptrs=(3,5,-1,1)"}, {}},
      {"held value emptied by any ptrs line",
       {"wp_galpha=(0.25)", "wp_ptrs=(3,5,-1,1)", "wp_ptrs=(3,5,-1,0)"},
       {}},
      {"leading blanks",
       {"  wp_galpha=(0.25)", "wp_ptrs=(3,5,-1,0)", "wp_galpha=(0.5)", "  wp_ptrs=(3,5,-1,0)",
        "wp_ptrs=(1,1,1,0)"},
       {"0.5"}},
      {"blanks inside kept", {"wp_galpha=( 0.25 )", "wp_ptrs=(1,2,3,0)"}, {" 0.25 "}},
      {"unusable values keep what was held",
       {"wp_galpha=(0.75)", "wp_galpha=()", "wp_galpha=()0.5)", "wp_galpha=(0.25",
        "wp_ptrs=(1,2,3,0)"},
       {"0.75"}},
      {"no parenthesis", {"wp_galpha=0.25)", "wp_ptrs=(1,2,3,0)"}, {"wp_galpha=0.25"}},
      {"later usable one wins",
       {"wp_galpha=(0.1)", "wp_galpha=(0.2)", "wp_ptrs=(1,2,3,0)"},
       {"0.2"}},
      {"galpha after its ptrs line",
       {"wp_ptrs=(1,2,3,0)", "wp_galpha=(0.3)", "wp_pos=(1,2,3)", "wp_ptrs=(4,5,6,0)"},
       {"0.3"}},
      {"blanks after commas",
       {"wp_galpha=(0.1)", "wp_ptrs=(3, 5, -1, 0)", "wp_galpha=(0.2)", "wp_ptrs=(3 ,5,-1,0)",
        "wp_ptrs=(1,1,1,1)"},
       {"0.1"}},
      {"ptrs before any galpha", {"wp_ptrs=(1,2,3,0)"}, {}},
      {"wrapped zero", {"wp_galpha=(0.9)", "wp_ptrs=(1,2,3,4294967296)"}, {"0.9"}},
      {"bytes above 0x7f kept", {"wp_galpha=(\xC4\xB0x)", "wp_ptrs=(1,2,3,0)"}, {"\xC4\xB0x"}},
      {"NUL and 0x1A are text",
       {std::string("wp_galpha=(0.\0"
                    "5)",
                    16),
        "\x1a", "wp_ptrs=(1,2,3,0)", "wp_galpha=(0.6)", "wp_ptrs=(1,2,3,0)"},
       {std::string("0.\0"
                    "5",
                    4),
        "0.6"}},
  };
  for (const ExtractCase& c : cases) {
    // The line ends of the input must not show in the output, which has CR LF either way.
    for (bool crlf : {true, false}) {
      MemoryEnv env;
      std::string aiw;
      for (const std::string& line : c.aiw) aiw.append(line).append(crlf ? "\r\n" : "\n");
      env.files["track.aiw"] = aiw;
      env.read_chunk = 7;  // lines cross reads
      ASSERT_TRUE(ExtractGalphaValues(env, "track.aiw", nullptr).ok()) << c.name;
      EXPECT_EQ(env.out, CrLf(c.values)) << c.name << (crlf ? " (CR LF)" : " (LF)");

      // The second run reuses the same environment, so the AIW file is compared after both runs.
      const std::string values_path = "values.txt";
      ASSERT_TRUE(ExtractGalphaValues(env, "track.aiw", &values_path).ok()) << c.name;
      EXPECT_EQ(env.files[values_path], CrLf(c.values)) << c.name;
      EXPECT_EQ(env.files["track.aiw"], aiw) << c.name;
    }
  }
}

// An empty `err` means that no warning may appear.
struct WarningCase {
  std::vector<std::string> aiw;
  std::string values;  // what the first usage writes
  std::string err;
};

// `count_and_first` stops just before the closing parenthesis, which is added here. The line ends
// in a line feed alone, unlike the values.
std::string Warning(const std::string& count_and_first) {
  return "vantrel: " + count_and_first +
         "): written back, the later values would move to earlier waypoints\n";
}

// A racing-line waypoint without a value a write-back reads is warned of,
// once, on standard error; the values written stay as they are.
TEST(ExtractGalphaValuesTest, WarnsOfWaypointsARoundTripWouldShift) {
  const std::vector<WarningCase> cases = {
      {{"wp_galpha=(0.5)", "wp_ptrs=(1,2,3,0)", "wp_galpha=( 7.5e-1)", "wp_ptrs=(1,2,3,0)"},
       CrLf({"0.5", " 7.5e-1"}),
       ""},
      {{"[Waypoint]", "wp_galpha=(0.5)", "wp_ptrs=(1,2,3,0)", "[Waypoint]", "wp_galpha=()",
        "wp_ptrs=(1,2,3,0)", "wp_galpha=(0.25)", "wp_ptrs=(1,2,3,0)"},
       CrLf({"0.5", "0.25"}),
       Warning("1 racing-line waypoint has no value a write-back would read (the first is "
               "racing-line waypoint 2, AIW line 6")},
      // Texts that do not begin with a digit after white space, and no
      // galpha line at all; the pit lane does not count.
      {{"wp_galpha=(0.1)", "wp_ptrs=(1,2,3,1)", "wp_galpha=(-0.2)", "wp_ptrs=(1,2,3,0)",
        "wp_galpha=(ABC)", "wp_ptrs=(1,2,3,0)", "wp_galpha=( \t)", "wp_ptrs=(1,2,3,0)",
        "wp_ptrs=(1,2,3,0)", "wp_galpha=(.5)", "wp_ptrs=(1,2,3,0)", "wp_galpha=(0.3)",
        "wp_ptrs=(1,2,3,0)"},
       CrLf({"-0.2", "abc", " \t", ".5", "0.3"}),
       Warning("5 racing-line waypoints have no value a write-back would read (the first is "
               "racing-line waypoint 1, AIW line 4")},
  };
  for (const WarningCase& c : cases) {
    MemoryEnv env;
    env.files["track.aiw"] = CrLf(c.aiw);
    ASSERT_TRUE(ExtractGalphaValues(env, "track.aiw", nullptr).ok()) << CrLf(c.aiw);
    EXPECT_EQ(env.out, c.values) << CrLf(c.aiw);
    EXPECT_EQ(env.err, c.err) << CrLf(c.aiw);

    // A fresh environment, so that `err` holds the warning of this run alone.
    MemoryEnv to_file;
    to_file.files["track.aiw"] = CrLf(c.aiw);
    const std::string values_path = "values.txt";
    ASSERT_TRUE(ExtractGalphaValues(to_file, "track.aiw", &values_path).ok()) << CrLf(c.aiw);
    EXPECT_EQ(to_file.files[values_path], c.values) << CrLf(c.aiw);
    EXPECT_EQ(to_file.err, c.err) << CrLf(c.aiw);
  }
}

// The AIW file is opened first, so the failure comes before the values file is touched.
TEST(ExtractGalphaValuesTest, LeavesTheValuesFileAloneWhenTheAiwFileIsMissing) {
  MemoryEnv env;
  env.files["values.txt"] = "old\r\n";
  const std::string values_path = "values.txt";
  Outcome status = ExtractGalphaValues(env, "missing.aiw", &values_path);
  EXPECT_EQ(status.status().code(), Status::Code::kOpenFailed);
  EXPECT_EQ(env.files["values.txt"], "old\r\n");
}

TEST(ExtractGalphaValuesTest, RefusesToWriteOverTheAiwFile) {
  MemoryEnv env;
  const std::string aiw = CrLf({"wp_galpha=(0.25)", "wp_ptrs=(1,2,3,0)"});
  env.files["track.aiw"] = aiw;
  const std::string values_path = "track.aiw";
  Outcome status = ExtractGalphaValues(env, "track.aiw", &values_path);
  // A refusal is not a system failure: status() stays ok for it, so refused() is what has to be
  // checked.
  EXPECT_TRUE(status.refused());
  EXPECT_EQ(env.files["track.aiw"], aiw);
}

TEST(ExtractGalphaValuesTest, KeepsTheOldValuesFileWhenAWriteFails) {
  std::vector<std::string> lines = {"wp_ptrs=(1,2,3,0)"};  // a waypoint without a value
  // Each value takes 12 bytes with its CR LF, 12,000 in all, which is well past the write limit of
  // 5000 set below.
  for (int i = 0; i < 1000; ++i) {
    lines.push_back("wp_galpha=(0.12345678)");
    lines.push_back("wp_ptrs=(1,2,3,0)");
  }
  MemoryEnv env;
  env.files["track.aiw"] = CrLf(lines);
  env.files["values.txt"] = "old\r\n";
  env.write_limit = 5000;
  const std::string values_path = "values.txt";
  Outcome status = ExtractGalphaValues(env, "track.aiw", &values_path);
  EXPECT_EQ(status.status().code(), Status::Code::kWriteFailed);
  EXPECT_EQ(env.files["values.txt"], "old\r\n");
  // The first waypoint is a gap, so a run that succeeded would have warned here.
  EXPECT_EQ(env.err, "");  // the failure is the one message
}

}  // namespace
}  // namespace vantrel
