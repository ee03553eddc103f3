#include "command_line/run_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "memory_env.h"

namespace vantrel {
namespace {

using testing::CrLf;
using testing::kExpectedUsage;
using testing::MemoryEnv;

TEST(GetFileExtensionTest, IsTheFoldedTextAfterTheLastPoint) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"track.aiw", "aiw"},
      {"track.AIW", "aiw"},
      {"Track.Aiw", "aiw"},
      {"track.aiw.", ""},
      {"track", ""},
      {"", ""},
      {".aiw", "aiw"},
      {"track.aiw.bak", "bak"},
      {"dir.aiw\\track", "aiw\\track"},
      {"dir.aiw/track", "aiw/track"},
      {"../tracks/monza.aiw", "aiw"},
      {"a.b.c.AiW", "aiw"},
  };
  for (const auto& [path, extension] : cases) {
    EXPECT_EQ(GetFileExtension(path), extension) << "path '" << path << "'";
  }
}

struct SelectionCase {
  std::vector<std::string> args;
  int status;
  bool usage_text;
  std::string out_file;  // the file that must hold the values, "" for none
};

TEST(RunMainTest, SelectsTheUsageFromTheExtensions) {
  const std::string aiw = CrLf({"wp_galpha=(0.25)", "wp_ptrs=(1,2,3,0)"});
  const std::vector<SelectionCase> cases = {
      {{}, 0, true, ""},
      {{"--help"}, 0, true, ""},
      {{"-h"}, 0, true, ""},
      {{"track.AIW"}, 0, false, ""},
      {{"track.aiw", "values.aiw"}, 0, false, "values.aiw"},
      {{"track.aiw", "values.txt", "extra"}, 0, false, "values.txt"},
      {{"values.txt"}, 2, true, ""},
      {{"values.txt", "notes.txt"}, 2, true, ""},
      {{"track.aiw.", "values.txt"}, 2, true, ""},
      {{"track.aiw.bak"}, 2, true, ""},
      {{"missing.aiw"}, 1, true, ""},
      {{"values.txt", "missing.aiw"}, 1, true, ""},
      {{"nothing.txt", "track.aiw"}, 1, true, ""},
      {{"values.txt", "track.aiw", "extra"}, 0, false, ""},
      {{"values.txt", "TRACK.AIW"}, 0, false, ""},
  };
  for (const SelectionCase& c : cases) {
    MemoryEnv env;
    env.files["track.aiw"] = aiw;
    env.files["track.AIW"] = aiw;
    env.files["track.aiw."] = aiw;
    env.files["track.aiw.bak"] = aiw;
    env.files["TRACK.AIW"] = aiw;
    env.files["values.txt"] = "0.5\r\n";
    std::vector<std::string> args = {"vantrel"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const std::string& a : c.args) shown += " '" + a + "'";

    EXPECT_EQ(RunMain(args, env), c.status) << "args" << shown;
    bool printed_usage = env.out.find(kExpectedUsage) != std::string::npos;
    EXPECT_EQ(printed_usage, c.usage_text) << "args" << shown;
    if (c.status == 0) {
      EXPECT_EQ(env.err, "") << "args" << shown;
    } else {
      EXPECT_EQ(env.err.rfind("vantrel: ", 0), 0u) << "args" << shown;
    }
    if (!c.out_file.empty()) {
      EXPECT_EQ(env.files[c.out_file], "0.25\r\n") << "args" << shown;
    }
  }
}

TEST(RunMainTest, PrintsTheUsageTextByteForByte) {
  MemoryEnv env;
  EXPECT_EQ(RunMain({"C:\\Tools\\renamed.exe"}, env), 0);
  EXPECT_EQ(env.out, kExpectedUsage);
}

TEST(RunMainTest, PrintsTheVersion) {
  MemoryEnv env;
  EXPECT_EQ(RunMain({"vantrel", "--version"}, env), 0);
  EXPECT_EQ(env.out.rfind("vantrel ", 0), 0u);
  EXPECT_EQ(env.out.substr(env.out.size() - 2), "\r\n");
}

TEST(RunMainTest, ReportsAnOpenFailureWithTheUsageText) {
  MemoryEnv env;
  EXPECT_EQ(RunMain({"vantrel", "missing.aiw"}, env), 1);
  EXPECT_EQ(env.out, kExpectedUsage);
  EXPECT_EQ(env.err, "vantrel: cannot open AIW file: 'missing.aiw': No such file or directory\n");
}

TEST(RunMainTest, ReportsAFailedWriteToStandardOutput) {
  MemoryEnv env;
  env.files["track.aiw"] = CrLf({"wp_galpha=(0.25)", "wp_ptrs=(1,2,3,0)"});
  env.stdout_limit = 3;
  EXPECT_EQ(RunMain({"vantrel", "track.aiw"}, env), 3);
  EXPECT_NE(env.err.find("standard output"), std::string::npos);
  EXPECT_EQ(env.err.find('\n'), env.err.size() - 1) << "one line: " << env.err;

  MemoryEnv help;
  help.stdout_limit = 10;
  EXPECT_EQ(RunMain({"vantrel", "--help"}, help), 3);
}

}  // namespace
}  // namespace vantrel
