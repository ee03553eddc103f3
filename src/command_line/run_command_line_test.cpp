/*
 * Runs whole command lines through RunMain against a MemoryEnv and judges what is left behind:
 * exit status, standard output, standard error and files. The large table covers which usage the
 * extensions select; the smaller tests cover refusals, the editor, the fixed texts and failures to
 * open or write. Each run has its own environment, so no case sees another's files.
 */
#include "command_line/run_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line/usage_text.h"
#include "fixtures.h"
#include "memory_env.h"

namespace vantrel {
namespace {

using testing::CrLf;
using testing::kExpectedUsage;
using testing::MemoryEnv;

// What a row of the selection table must leave behind; each row that runs a
// usage shows which one ran by its output.
#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// One command line and its expected traces. `written` and `content` can also name a file that must
// have stayed as it was, as in the row with the missing "nothing.txt".
struct SelectionCase {
  std::vector<std::string> args;
  int status;
  std::string out;      // standard output: the usage text, the values, or nothing
  std::string written;  // the file the usage must have written, "" for none
  std::string content;  // what that file must hold
  std::string named;    // the path a failure's one-line message names
};

TEST(RunMainTest, SelectsTheUsageFromTheExtensions) {
  // One waypoint with the value 0.25. Extracting it prints "0.25"; writing 0.5 over it gives
  // "0.5000", so the two usages cannot be confused.
  const std::string aiw = CrLf({"wp_galpha=(0.25)", "wp_ptrs=(1,2,3,0)"});
  const std::string written_back = CrLf({"wp_galpha=(0.5000)", "wp_ptrs=(1,2,3,0)"});
  const std::string usage(kExpectedUsage);
  std::string help = usage;
  // kOptionsText holds bare line feeds, while the output is expected with a carriage return before
  // each.
  for (char c : kOptionsText) help += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // The first path's extension decides first: "track.aiw" extracts, to standard output or into the
  // second path. Otherwise the second path must be an AIW file for writing back. "track.aiw." and
  // "track.aiw.bak" do not count as AIW files and end in status 2. A third path, "extra", changes
  // nothing.
  const std::vector<SelectionCase> cases = {
      {{}, 0, usage, "", "", ""},
      {{"--help"}, 0, help, "", "", ""},
      {{"-h"}, 0, help, "", "", ""},
      // "/?" is the help on Windows, and a path elsewhere.
      {{"/?"}, kWindows ? 0 : 2, kWindows ? help : usage, "", "", kWindows ? "" : "/?"},
      {{"track.AIW"}, 0, "0.25\r\n", "", "", ""},
      {{"track.aiw", "values.aiw"}, 1, "", "", "", "values.aiw"},
      {{"track.aiw", "values.txt", "extra"}, 0, "", "values.txt", "0.25\r\n", ""},
      {{"values.txt"}, 2, usage, "", "", "values.txt"},
      {{"values.txt", "notes.txt"}, 2, usage, "", "", "values.txt"},
      {{"track.aiw.", "values.txt"}, 2, usage, "", "", "track.aiw."},
      {{"track.aiw.bak"}, 2, usage, "", "", "track.aiw.bak"},
      {{"missing.aiw"}, 1, usage, "", "", "missing.aiw"},
      {{"values.txt", "missing.aiw"}, 1, usage, "", "", "missing.aiw"},
      {{"nothing.txt", "track.aiw"}, 1, usage, "track.aiw", aiw, "nothing.txt"},
      {{"values.txt", "track.aiw", "extra"}, 0, "", "track.aiw", written_back, ""},
      {{"values.txt", "TRACK.AIW"}, 0, "", "TRACK.AIW", written_back, ""},
  };
  for (const SelectionCase& c : cases) {
    MemoryEnv env;
    // Every spelling exists as a file of its own, so a status of 2 for "track.aiw." comes from its
    // name and not from a failed open.
    for (const char* name :
         {"track.aiw", "track.AIW", "track.aiw.", "track.aiw.bak", "TRACK.AIW"}) {
      env.files[name] = aiw;
    }
    env.files["values.txt"] = "0.5\r\n";
    std::vector<std::string> args = {"vantrel"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const std::string& a : c.args) shown += " '" + a + "'";

    EXPECT_EQ(RunMain(args, env), c.status) << "args" << shown;
    EXPECT_EQ(env.out, c.out) << "args" << shown;
    if (c.status == 0) {
      EXPECT_EQ(env.err, "") << "args" << shown;
    } else {
      // Also guards the next check, which an empty message would pass because both of its sides
      // would be npos.
      EXPECT_EQ(env.err.rfind("vantrel: ", 0), 0u) << "args" << shown;
      EXPECT_EQ(env.err.find('\n'), env.err.size() - 1) << "one line, args" << shown;
      // The quotes make sure that the whole path is named, not a longer one containing it.
      EXPECT_NE(env.err.find("'" + c.named + "'"), std::string::npos) << "args" << shown;
    }
    // Rows that fail are checked here too if they name a file: "track.aiw" must still hold 0.25
    // after its values file could not be opened.
    if (!c.written.empty()) {
      EXPECT_EQ(env.files[c.written], c.content) << "args" << shown;
    }
  }
}

TEST(RunMainTest, RefusesToWriteValuesIntoAnAiwFile) {
  // Written out, the values would replace the second track; the refusal
  // comes before either file is opened.
  for (const std::string other : {"Other.aiw", "OTHER.AIW", "dir/Other.Aiw"}) {
    // The name alone must bring the refusal, so it is the same whether or not the target exists.
    for (const bool exists : {true, false}) {
      MemoryEnv env;
      env.files["Track.aiw"] = testing::kTwoWaypointTrack;
      if (exists) env.files[other] = testing::kSampleTrack;
      const std::string shown = other + (exists ? " (existing)" : " (missing)");
      EXPECT_EQ(RunMain({"vantrel", "Track.aiw", other}, env), kExitFileFailed) << shown;
      EXPECT_EQ(env.out, "") << shown;
      EXPECT_EQ(env.err, "vantrel: refusing to write values into an AIW file: '" + other + "'\n")
          << shown;
      // A missing target must not have been created on the way to the refusal.
      EXPECT_EQ(env.files.size(), exists ? 2u : 1u) << shown;
      EXPECT_EQ(env.files["Track.aiw"], testing::kTwoWaypointTrack) << shown;
      if (exists) {
        EXPECT_EQ(env.files[other], testing::kSampleTrack) << shown;
      }
    }
  }
}

// The values file exists and the AIW file does not, so the error must name the AIW file; a mix-up
// of the two paths would show here.
TEST(RunMainTest, HandsTheEditorItsFiles) {
  // Whatever the page writer answers, it answers about the AIW file given.
  MemoryEnv env;
  env.files["values.txt"] = "0.5\r\n";
  EXPECT_EQ(RunMain({"vantrel", "--edit", "values.txt", "missing.aiw"}, env), kExitFileFailed);
  EXPECT_NE(env.err.find("'missing.aiw'"), std::string::npos) << env.err;
  EXPECT_EQ(env.err.find('\n'), env.err.size() - 1) << "one line: " << env.err;
  // Just the values file: the failed run left no page behind.
  EXPECT_EQ(env.files.size(), 1u);
}

TEST(RunMainTest, PrintsTheUsageTextByteForByte) {
  MemoryEnv env;
  // The first argument is the program's name, whatever it is, so this run has no arguments and
  // prints the usage text with status 0.
  EXPECT_EQ(RunMain({"C:\\Tools\\renamed.exe"}, env), 0);
  EXPECT_EQ(env.out, kExpectedUsage);
}

TEST(RunMainTest, PrintsTheVersion) {
  MemoryEnv env;
  EXPECT_EQ(RunMain({"vantrel", "--version"}, env), 0);
  EXPECT_EQ(env.out.rfind("vantrel ", 0), 0u);
  // The version line, too, ends in a carriage return and a line feed.
  EXPECT_EQ(env.out.substr(env.out.size() - 2), "\r\n");
}

TEST(RunMainTest, ReportsAnOpenFailureWithTheUsageText) {
  MemoryEnv env;
  EXPECT_EQ(RunMain({"vantrel", "missing.aiw"}, env), 1);
  EXPECT_EQ(env.out, kExpectedUsage);
  // The reason after the path is the file layer's, here the fake's.
  const std::string start = "vantrel: cannot open AIW file: 'missing.aiw': ";
  EXPECT_EQ(env.err.rfind(start, 0), 0u) << env.err;
  // The 1 accounts for the closing line feed, so at least one character of reason must stand
  // before it.
  EXPECT_GT(env.err.size(), start.size() + 1) << "a reason follows the path: " << env.err;
  EXPECT_EQ(env.err.find('\n'), env.err.size() - 1) << "one line: " << env.err;
}

TEST(RunMainTest, ReportsAFailedWriteToStandardOutput) {
  MemoryEnv env;
  env.files["track.aiw"] = CrLf({"wp_galpha=(0.25)", "wp_ptrs=(1,2,3,0)"});
  // The output "0.25" with its line end takes 6 bytes, so the write fails partway, which means
  // status 3 and not the 1 of a file that cannot be opened.
  env.stdout_limit = 3;
  EXPECT_EQ(RunMain({"vantrel", "track.aiw"}, env), 3);
  EXPECT_NE(env.err.find("standard output"), std::string::npos);
  EXPECT_EQ(env.err.find('\n'), env.err.size() - 1) << "one line: " << env.err;

  MemoryEnv help;
  // The same failure on the other route: the help is printed by RunMain itself, so
  // PrintToStandardOutput has to turn its 0 into 3.
  help.stdout_limit = 10;
  EXPECT_EQ(RunMain({"vantrel", "--help"}, help), 3);
}

}  // namespace
}  // namespace vantrel
