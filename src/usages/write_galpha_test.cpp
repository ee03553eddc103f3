/*
 * Runs WriteGalphaValues on files held in a MemoryEnv and checks the whole AIW file that results,
 * the warning or the status code. A table of small cases settles which lines are dropped, added or
 * kept, and a large generated file repeats this across many reads. The later tests limit the
 * writes or leave out an input, and expect the AIW file to stay as it was.
 */
#include "usages/write_galpha.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "fixtures.h"
#include "memory_env.h"
#include "usage_laws.h"

namespace vantrel {
namespace {

using testing::CrLf;
using testing::MemoryEnv;

// Lines are given without their ends, which the test adds, so that each case runs once with CR LF
// and once with LF.
struct WriteCase {
  std::string name;
  std::vector<std::string> values;
  std::vector<std::string> aiw;
  std::vector<std::string> expected;
};

TEST(WriteGalphaValuesTest, ReplacesTheGalphaLinesOfTheRacingLine) {
  // Some expected texts follow from the values being floats. The float nearest 0.99995 lies just
  // below it and gives 0.9999, while the one nearest 9.99995 lies just above and gives 10.0000;
  // 0.15625 is exact, and its tie goes up to 0.1563. In "1d2" the d marks an exponent, hence 100.
  // In the case with trailing text, "-0.5", "+0.5", ".5" and "words" yield no value, so the third
  // waypoint gets no galpha line.
  const std::vector<WriteCase> cases = {
      {"two waypoints",
       {"0.5", "0.25"},
       {"[Waypoint]", "wp_galpha=(0.0000)", "wp_ptrs=(1,2,-1,0)", "[Waypoint]",
        "wp_galpha=(0.0000)", "wp_ptrs=(0,3,-1,0)"},
       {"[Waypoint]", "wp_galpha=(0.5000)", "wp_ptrs=(1,2,-1,0)", "[Waypoint]",
        "wp_galpha=(0.2500)", "wp_ptrs=(0,3,-1,0)"}},
      {"value texts",
       {"1e-3", "12.5", "0", "0.15625", "0.99995", "0.00005", "9.99995", "1d2"},
       {"wp_ptrs=(1,1,1,0)", "wp_ptrs=(1,1,1,0)", "wp_ptrs=(1,1,1,0)", "wp_ptrs=(1,1,1,0)",
        "wp_ptrs=(1,1,1,0)", "wp_ptrs=(1,1,1,0)", "wp_ptrs=(1,1,1,0)", "wp_ptrs=(1,1,1,0)"},
       {"wp_galpha=(0.0010)", "wp_ptrs=(1,1,1,0)", "wp_galpha=(12.5000)", "wp_ptrs=(1,1,1,0)",
        "wp_galpha=(0.0000)", "wp_ptrs=(1,1,1,0)", "wp_galpha=(0.1563)", "wp_ptrs=(1,1,1,0)",
        "wp_galpha=(0.9999)", "wp_ptrs=(1,1,1,0)", "wp_galpha=(0.0000)", "wp_ptrs=(1,1,1,0)",
        "wp_galpha=(10.0000)", "wp_ptrs=(1,1,1,0)", "wp_galpha=(100.0000)", "wp_ptrs=(1,1,1,0)"}},
      {"empty values file",
       {},
       {"wp_galpha=(0.1)", "wp_ptrs=(1,1,1,0)", "wp_galpha=(0.2)", "wp_ptrs=(1,1,1,1)"},
       {"wp_ptrs=(1,1,1,0)", "wp_ptrs=(1,1,1,1)"}},
      {"leading blanks and trailing text",
       {" 0.75", "\t0.8 extra", "", "   ", "-0.5", "+0.5", ".5", "words"},
       {"wp_ptrs=(1,1,1,0)", "wp_ptrs=(1,1,1,0)", "wp_ptrs=(1,1,1,0)"},
       {"wp_galpha=(0.7500)", "wp_ptrs=(1,1,1,0)", "wp_galpha=(0.8000)", "wp_ptrs=(1,1,1,0)",
        "wp_ptrs=(1,1,1,0)"}},
      {"other waypoints lose their galpha line and use no value",
       {"0.1", "0.2"},
       {"wp_galpha=(0.5)", "wp_ptrs=(7,8,-1,1)", "wp_galpha=(0.5)", "wp_ptrs=(7,8,-1,0)"},
       {"wp_ptrs=(7,8,-1,1)", "wp_galpha=(0.1000)", "wp_ptrs=(7,8,-1,0)"}},
      {"folded galpha removed, indented kept",
       {"0.3"},
       {"Wp_GAlpha=(0.3)", "  wp_galpha=(0.3)", "WP_PTRS=(1,2,3,0)"},
       {"  wp_galpha=(0.3)", "wp_galpha=(0.3000)", "WP_PTRS=(1,2,3,0)"}},
      {"no ptrs lines",
       {"0.3"},
       {"header", "wp_galpha=(0.3)", "wp_pos=(1,2,3)"},
       {"header", "wp_pos=(1,2,3)"}},
      {"new line goes directly before the ptrs line",
       {"0.4"},
       {"wp_galpha=(0.1)", "wp_pos=(1,2,3)", "wp_ptrs=(1,2,3,0)", "wp_width=(1)"},
       {"wp_pos=(1,2,3)", "wp_galpha=(0.4000)", "wp_ptrs=(1,2,3,0)", "wp_width=(1)"}},
      {"more waypoints than values",
       {"0.4"},
       {"wp_ptrs=(1,2,3,0)", "wp_galpha=(0.1)", "wp_ptrs=(1,2,3,0)"},
       {"wp_galpha=(0.4000)", "wp_ptrs=(1,2,3,0)", "wp_ptrs=(1,2,3,0)"}},
      {"other lines kept byte for byte",
       {},
       {"Mixed Case\rWith CR", std::string("nul\0byte", 8), "\x1a", "\xE9t\xE9", ""},
       {"Mixed Case\rWith CR", std::string("nul\0byte", 8), "\x1a", "\xE9t\xE9", ""}},
  };
  for (const WriteCase& c : cases) {
    for (bool crlf : {true, false}) {
      MemoryEnv env;
      std::string values;
      for (const std::string& line : c.values) values.append(line).append(crlf ? "\r\n" : "\n");
      std::string aiw;
      for (const std::string& line : c.aiw) aiw.append(line).append(crlf ? "\r\n" : "\n");
      env.files["values.txt"] = values;
      env.files["track.aiw"] = aiw;
      // A key such as "wp_ptrs=" has eight characters, so with chunks of 5 bytes it has to be put
      // together from more than one read.
      env.read_chunk = 5;
      Outcome status = WriteGalphaValues(env, "values.txt", "track.aiw");
      ASSERT_TRUE(status.ok()) << c.name << ": " << status.message();
      // The expected text has CR LF in both rounds, since LF input is given CR LF ends too.
      EXPECT_EQ(env.files["track.aiw"], CrLf(c.expected))
          << c.name << (crlf ? " (CR LF)" : " (LF)");
      EXPECT_EQ(env.files["values.txt"], values) << c.name;
      // Standard error is not compared here, because several cases have unequal counts and so draw
      // the warning.
      EXPECT_EQ(env.out, "") << c.name;
    }
  }
}

TEST(WriteGalphaValuesTest, GivesTheLastLineALineEnd) {
  MemoryEnv env;
  // The value has no line end either, and must still be read as a value.
  env.files["values.txt"] = "0.5";
  env.files["track.aiw"] = "wp_galpha=(0.1)\nwp_ptrs=(1,2,3,0)";
  ASSERT_TRUE(WriteGalphaValues(env, "values.txt", "track.aiw").ok());
  EXPECT_EQ(env.files["track.aiw"], "wp_galpha=(0.5000)\r\nwp_ptrs=(1,2,3,0)\r\n");
}

TEST(WriteGalphaValuesTest, KeepsLongRunsOfLinesAcrossReads) {
  // Lines kept as read are copied in runs straight from the reader's buffer;
  // a file much larger than the buffer, with LF-only lines and lone CRs
  // among the CR LF ones, must come out as line-by-line rewriting gives it.
  std::string aiw;
  // The periods 7, 11 and 10 share no factor, so every mix of LF-only line, lone CR and pit
  // waypoint comes up within 770 rounds. Where i is a multiple of 11 the waypoint has no galpha
  // line to begin with, as at i = 0, which must still receive the first value.
  for (int i = 0; i < 15000; ++i) {
    const std::string n = std::to_string(i);
    aiw += "[Waypoint]\r\nwp_pos=(" + n + ",1.5,2.25)\r\n";
    aiw += (i % 7 == 0) ? "wp_width=(6.5,6.5)\n" : "wp_width=(6.5,6.5)\r\n";
    aiw += (i % 11 == 0) ? "text\rwith a lone CR\r\n" : "wp_galpha=(0.1)\r\n";
    aiw += "wp_cname=(GENERAL)\r\nwp_ptrs=(" + n + ",1,-1," + (i % 10 == 9 ? "1" : "0") + ")\r\n";
  }
  aiw += "[TRACK_END]";  // and a last line without a line end
  const std::string values = "0.25\n0.5\n0.75\n";

  std::string expected;
  int used = 0;
  // The expected file is worked out one line at a time with the test helpers. The three values go
  // to waypoints 0, 1 and 2; from there on galpha lines are just left out.
  for (const std::string& line : testing::SplitLines(aiw)) {
    if (testing::IsGalpha(line)) continue;
    if (testing::IsRacingLinePtrsLine(line) && used < 3) {
      expected +=
          std::vector<std::string>{"wp_galpha=(0.2500)\r\n", "wp_galpha=(0.5000)\r\n",
                                   "wp_galpha=(0.7500)\r\n"}[static_cast<std::size_t>(used++)];
    }
    expected += line + "\r\n";
  }
  // SIZE_MAX sets no practical bound on a read. 4093 is odd, so the ends of the reads keep
  // shifting against any power-of-two boundary, while 65536 falls on such boundaries.
  for (std::size_t chunk : {SIZE_MAX, std::size_t{4093}, std::size_t{65536}}) {
    MemoryEnv env;
    env.files["values.txt"] = values;
    env.files["track.aiw"] = aiw;
    env.read_chunk = chunk;
    ASSERT_TRUE(WriteGalphaValues(env, "values.txt", "track.aiw").ok()) << "chunk " << chunk;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts, each over a megabyte,
    // on a failure.
    EXPECT_TRUE(env.files["track.aiw"] == expected) << "chunk " << chunk;
    EXPECT_EQ(testing::CheckWriteBackLaws(values, aiw, Status::Ok(), env.files["track.aiw"]), "");
  }
}

TEST(WriteGalphaValuesTest, WarnsWhenTheCountsDiffer) {
  // The ignored lines of a values file are the values file's tests; this is
  // the count of values against the racing-line waypoints, after the write.
  const std::string racing = "wp_ptrs=(1,2,3,0)";
  // Differs from the racing line's text in the last field alone: 0 there makes a waypoint count, 1
  // does not.
  const std::string pit = "wp_ptrs=(1,2,3,1)";
  const std::vector<std::tuple<std::string, std::vector<std::string>, std::string>> cases = {
      {"0.5\r\n0.25\r\n",
       {racing, racing, racing},
       "vantrel: 2 values for 3 racing-line waypoints\n"},
      {"0.5\r\n", {racing, racing}, "vantrel: 1 value for 2 racing-line waypoints\n"},
      {"0.5\r\n0.25\r\n", {racing}, "vantrel: 2 values for 1 racing-line waypoint\n"},
      {"", {racing, pit}, "vantrel: 0 values for 1 racing-line waypoint\n"},
      {"0.5\r\n", {pit}, "vantrel: 1 value for 0 racing-line waypoints\n"},
      {"0.5\r\n", {racing, pit}, ""},
  };
  for (const auto& [values, lines, warning] : cases) {
    MemoryEnv env;
    env.files["values.txt"] = values;
    env.files["track.aiw"] = CrLf(lines);
    ASSERT_TRUE(WriteGalphaValues(env, "values.txt", "track.aiw").ok()) << values;
    // In the last case one value meets one racing-line and one pit waypoint. The counts agree, as
    // the pit waypoint is left out, so nothing may be printed.
    EXPECT_EQ(env.err, warning) << values << " for " << lines.size() << " lines";
  }
}

// A failed read, and every other step failing, are proven on the real file
// layer in usage_files_test.cpp.
TEST(WriteGalphaValuesTest, KeepsTheAiwFileWhenAWriteFailsAtAnyPoint) {
  std::vector<std::string> lines;
  for (int i = 0; i < 2000; ++i) {
    lines.push_back("wp_galpha=(0.1)");
    lines.push_back("wp_ptrs=(1,2,3,0)");
  }
  const std::string aiw = CrLf(lines);
  // The new file holds one galpha line and the 2000 ptrs lines.
  const std::size_t new_size = 20 + 2000 * 19;
  for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, new_size - 1}) {
    MemoryEnv env;
    env.files["values.txt"] = "0.5\n";
    env.files["track.aiw"] = aiw;
    env.write_limit = limit;
    Outcome status = WriteGalphaValues(env, "values.txt", "track.aiw");
    EXPECT_EQ(status.status().code(), Status::Code::kWriteFailed) << "limit " << limit;
    EXPECT_TRUE(env.files["track.aiw"] == aiw) << "limit " << limit;
  }
  MemoryEnv env;
  env.files["values.txt"] = "0.5\n";
  env.files["track.aiw"] = aiw;
  // The exact size must be enough, which shows that the failures above came from the limit and not
  // from something else in the setup.
  env.write_limit = new_size;
  ASSERT_TRUE(WriteGalphaValues(env, "values.txt", "track.aiw").ok());
  EXPECT_EQ(env.files["track.aiw"].size(), new_size);
}

TEST(WriteGalphaValuesTest, LeavesTheAiwFileWhenAFileCannotBeOpened) {
  MemoryEnv env;
  env.files["track.aiw"] = "wp_ptrs=(1,2,3,0)\n";
  // The values file does not exist yet at this point; it is added below, so that the second call
  // fails on the AIW file instead.
  EXPECT_EQ(WriteGalphaValues(env, "missing.txt", "track.aiw").status().code(),
            Status::Code::kOpenFailed);
  env.files["values.txt"] = "0.5\n";
  EXPECT_EQ(WriteGalphaValues(env, "values.txt", "missing.aiw").status().code(),
            Status::Code::kOpenFailed);
  EXPECT_EQ(env.files["track.aiw"], "wp_ptrs=(1,2,3,0)\n");
  // Uses count(), since looking the name up with [] would itself insert the entry. A failed open
  // must not leave a new file behind.
  EXPECT_EQ(env.files.count("missing.aiw"), 0u);
}

}  // namespace
}  // namespace vantrel
