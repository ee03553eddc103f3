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

struct ExtractCase {
  std::string name;
  std::vector<std::string> aiw;
  std::vector<std::string> values;
};

TEST(ExtractGalphaValuesTest, WritesTheHeldValueAtEachRacingLinePtrsLine) {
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
    for (bool crlf : {true, false}) {
      MemoryEnv env;
      std::string aiw;
      for (const std::string& line : c.aiw) aiw.append(line).append(crlf ? "\r\n" : "\n");
      env.files["track.aiw"] = aiw;
      env.read_chunk = 7;  // lines cross reads
      ASSERT_TRUE(ExtractGalphaValues(env, "track.aiw", nullptr).ok()) << c.name;
      EXPECT_EQ(env.out, CrLf(c.values)) << c.name << (crlf ? " (CR LF)" : " (LF)");

      const std::string values_path = "values.txt";
      ASSERT_TRUE(ExtractGalphaValues(env, "track.aiw", &values_path).ok()) << c.name;
      EXPECT_EQ(env.files[values_path], CrLf(c.values)) << c.name;
      EXPECT_EQ(env.files["track.aiw"], aiw) << c.name;
    }
  }
}

TEST(ExtractGalphaValuesTest, LeavesTheValuesFileAloneWhenTheAiwFileIsMissing) {
  MemoryEnv env;
  env.files["values.txt"] = "old\r\n";
  const std::string values_path = "values.txt";
  Status status = ExtractGalphaValues(env, "missing.aiw", &values_path);
  EXPECT_EQ(status.code(), Status::Code::kOpenFailed);
  EXPECT_EQ(env.files["values.txt"], "old\r\n");
}

TEST(ExtractGalphaValuesTest, RefusesToWriteOverTheAiwFile) {
  MemoryEnv env;
  const std::string aiw = CrLf({"wp_galpha=(0.25)", "wp_ptrs=(1,2,3,0)"});
  env.files["track.aiw"] = aiw;
  const std::string values_path = "track.aiw";
  Status status = ExtractGalphaValues(env, "track.aiw", &values_path);
  EXPECT_EQ(status.code(), Status::Code::kRefused);
  EXPECT_EQ(env.files["track.aiw"], aiw);
}

TEST(ExtractGalphaValuesTest, KeepsTheOldValuesFileWhenAWriteFails) {
  std::vector<std::string> lines;
  for (int i = 0; i < 1000; ++i) {
    lines.push_back("wp_galpha=(0.12345678)");
    lines.push_back("wp_ptrs=(1,2,3,0)");
  }
  MemoryEnv env;
  env.files["track.aiw"] = CrLf(lines);
  env.files["values.txt"] = "old\r\n";
  env.write_limit = 5000;
  const std::string values_path = "values.txt";
  Status status = ExtractGalphaValues(env, "track.aiw", &values_path);
  EXPECT_EQ(status.code(), Status::Code::kWriteFailed);
  EXPECT_EQ(env.files["values.txt"], "old\r\n");
}

}  // namespace
}  // namespace vantrel
