/*
 * Checks option parsing from two sides. Accepted command lines go straight to ParseOptions and the
 * resulting fields are compared; refused ones, and the help, go through RunMain with a MemoryEnv,
 * so that exit status, printed texts and files are judged together. The tables leave out the
 * program's name, which the loops put in front of each row.
 */
#include "command_line/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line/run_command_line.h"
#include "fixtures.h"
#include "memory_env.h"

namespace vantrel {
namespace {

using testing::kExpectedUsage;
using testing::MemoryEnv;

// Quotes each argument, so that a failure message shows where one ends and an empty one stays
// visible.
std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const std::string& a : args) shown += " '" + a + "'";
  return shown;
}

// One accepted command line. The meaning of `paths` depends on `mode`: for plot and dry run it has
// three places, with "" for a field that must stay empty.
struct ParseCase {
  std::vector<std::string> args;  // after the program's name
  Mode mode;
  std::vector<std::string> paths;  // kUsages: the paths; else values, aiw, picture
};

// The rows cover where option reading stops: at the first path, after "--", and at a word in the
// wrong case such as "--PLOT". Extensions, by contrast, must match in either case, as "Track.AIW"
// and "pic.SVG" show.
TEST(ParseOptionsTest, TakesOptionWordsBeforeThePaths) {
  const std::vector<ParseCase> cases = {
      {{"--help"}, Mode::kHelp, {}},
      {{"-h"}, Mode::kHelp, {}},
      {{"--version"}, Mode::kVersion, {}},
      // Standing with other arguments, --help and --version are paths.
      {{"--help", "track.aiw"}, Mode::kUsages, {"--help", "track.aiw"}},
      {{"--version", "x.aiw"}, Mode::kUsages, {"--version", "x.aiw"}},
      {{"track.aiw", "--plot"}, Mode::kUsages, {"track.aiw", "--plot"}},
      {{"--", "-n", "track.aiw"}, Mode::kUsages, {"-n", "track.aiw"}},
      {{"--", "--"}, Mode::kUsages, {"--"}},
      {{"--PLOT", "track.aiw"}, Mode::kUsages, {"--PLOT", "track.aiw"}},
      {{"--plot", "track.aiw"}, Mode::kPlot, {"", "track.aiw", ""}},
      {{"--plot", "Track.AIW", "pic.SVG"}, Mode::kPlot, {"", "Track.AIW", "pic.SVG"}},
      {{"--plot", "v.txt", "t.aiw"}, Mode::kPlot, {"v.txt", "t.aiw", ""}},
      {{"--plot", "v.txt", "t.aiw", "p.svg"}, Mode::kPlot, {"v.txt", "t.aiw", "p.svg"}},
      {{"--plot", "--", "-n", "t.aiw"}, Mode::kPlot, {"-n", "t.aiw", ""}},
      {{"--dry-run", "v.txt", "t.aiw"}, Mode::kDryRun, {"v.txt", "t.aiw", ""}},
      {{"-n", "v.txt", "t.aiw"}, Mode::kDryRun, {"v.txt", "t.aiw", ""}},
  };
  for (const ParseCase& c : cases) {
    std::vector<std::string> args = {"vantrel"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Options options;
    // ASSERT, because the fields mean nothing to the checks below once parsing has failed.
    ASSERT_TRUE(ParseOptions(args, &options).ok()) << "args" << Shown(c.args);
    EXPECT_EQ(options.mode, c.mode) << "args" << Shown(c.args);
    if (c.mode == Mode::kUsages) {
      EXPECT_EQ(options.paths, c.paths) << "args" << Shown(c.args);
    } else if (!c.paths.empty()) {
      // The help and version rows have no paths and skip this. The extra parentheses keep the
      // macro from splitting the braced list at its commas.
      EXPECT_EQ((std::vector<std::string>{options.values, options.aiw, options.picture}), c.paths)
          << "args" << Shown(c.args);
    }
  }
}

// Goes through RunMain rather than ParseOptions, since the exit status and the usage text are
// decided there. The reasons are matched in part, but where the option's own spelling matters the
// row includes it, as in "'-n': a values file".
TEST(ParseOptionsTest, RefusesWhatDoesNotFitWithExitTwoAndTheUsageText) {
  // The arguments, and a part of the reason given.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--plot", "--plot", "t.aiw"}, "twice"},
      {{"-n", "--dry-run", "v.txt", "t.aiw"}, "twice"},
      {{"--plot", "-n", "v.txt", "t.aiw"}, "cannot be combined"},
      {{"--dry-run", "--plot", "t.aiw"}, "cannot be combined"},
      {{"--plot"}, "an AIW file is needed"},
      {{"--plot", "--"}, "an AIW file is needed"},
      {{"--plot", "v.txt"}, "is an .aiw file"},
      {{"--plot", "v.txt", "notes.txt"}, "is an .aiw file"},
      // Would replace a values file with a picture.
      {{"--plot", "t.aiw", "values.txt"}, "must end in .svg"},
      {{"--plot", "t.aiw", "t.aiw"}, "must end in .svg"},
      {{"--plot", "t.aiw", "pic.svg.bak"}, "must end in .svg"},
      {{"--plot", "v.txt", "t.aiw", "p.svg", "extra"}, "one path too many"},
      {{"--dry-run", "t.aiw", "v.txt"}, "values file first"},
      {{"--dry-run", "t.aiw"}, "values file first"},
      {{"--dry-run", "v.txt"}, "are needed"},
      // The option as it was typed.
      {{"-n"}, "'-n': a values file and then an AIW file are needed"},
      {{"-n", "t.aiw"}, "'t.aiw': -n takes the values file first"},
      {{"--dry-run"}, "'--dry-run': a values file and then an AIW file are needed"},
      {{"-n", "v.txt", "t.aiw", "extra"}, "one path too many"},
  };
  for (const auto& [c, reason] : cases) {
    // A fresh environment with both files present, so that a refusal cannot be mistaken for a
    // missing file.
    MemoryEnv env;
    env.files["t.aiw"] = testing::kTwoWaypointTrack;
    env.files["v.txt"] = "0.5\r\n";
    std::vector<std::string> args = {"vantrel"};
    args.insert(args.end(), c.begin(), c.end());
    EXPECT_EQ(RunMain(args, env), kExitNoUsage) << "args" << Shown(c);
    EXPECT_EQ(env.out, kExpectedUsage) << "args" << Shown(c);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // It also rules out an empty message, which the next check would let through: find gives npos,
    // and size() - 1 wraps round to the same value.
    EXPECT_EQ(env.err.rfind("vantrel: ", 0), 0u) << "args" << Shown(c);
    // The first line feed is the last character, so the message is exactly one line.
    EXPECT_EQ(env.err.find('\n'), env.err.size() - 1) << "args" << Shown(c) << ": " << env.err;
    EXPECT_NE(env.err.find(reason), std::string::npos) << "args" << Shown(c) << ": " << env.err;
    // Still the two files put in above: no picture was created and nothing was removed.
    EXPECT_EQ(env.files.size(), 2u) << "args" << Shown(c);
    EXPECT_EQ(env.files["v.txt"], "0.5\r\n") << "args" << Shown(c);
  }
}

TEST(ParseOptionsTest, HelpExplainsEachOptionWithAnExample) {
  MemoryEnv env;
  ASSERT_EQ(RunMain({"vantrel", "--help"}, env), 0);
  ASSERT_EQ(env.out.rfind(kExpectedUsage, 0), 0u);
  // Cuts off the usage text, so that a word found below must come from the options section. The
  // ASSERT above makes the cut valid.
  const std::string options = env.out.substr(kExpectedUsage.size());
  for (const char* word :
       {" --plot ", " --dry-run,", " -n ", " --help,", " -h", " --version ", " -- "}) {
    EXPECT_NE(options.find(word), std::string::npos) << word;
  }
  for (const char* example :
       {"Vantrel --plot ", "Vantrel --dry-run ", "Vantrel --version", "Vantrel -- -n "}) {
    EXPECT_NE(options.find(example), std::string::npos) << example;
  }
  // "/?" is the help word of Windows programs; elsewhere it is a path.
#ifdef _WIN32
  EXPECT_NE(options.find(" --help, -h, /?\r\n"), std::string::npos);
  EXPECT_NE(options.find("Vantrel /?\r\n"), std::string::npos);
#else
  EXPECT_NE(options.find("Vantrel --help\r\n"), std::string::npos);
  // The help must not offer a word that is read as a path on this system.
  EXPECT_EQ(options.find("/?"), std::string::npos);
#endif
  // Every line feed must follow a carriage return. The increment moves past the one just found.
  // Reading options[i - 1] needs i to be at least 1, which holds while the section opens with a
  // carriage return and line feed.
  for (std::size_t i = 0; (i = options.find('\n', i)) != std::string::npos; ++i) {
    EXPECT_EQ(options[i - 1], '\r') << "a bare line feed at " << i;
  }
}

}  // namespace
}  // namespace vantrel
