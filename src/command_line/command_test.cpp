/*
 * Tests how a command line is taken apart, first through the parser alone and then through whole
 * runs in an in-memory environment. Accepted command lines are compared field by field with a
 * table of expected commands. Refused ones are run to the end, so that exit code, usage text,
 * one-line reason and untouched files are checked together. The tables leave out the program's
 * name, which a helper puts in front. The last test checks the help text and its line ends.
 */
#include "command_line/command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command_line/run_command_line.h"
#include "command_line/usage_text.h"
#include "fixtures.h"
#include "memory_env.h"

namespace vantrel {
namespace {

using testing::kExpectedUsage;
using testing::MemoryEnv;

#ifdef _WIN32
// Tells the tests at run time what command.cpp decides by the same macro: whether "/?" is a help
// word.
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

// The arguments for a failure message, each in quotes so that an empty one stays visible:
// {"track.aiw", ""} gives " 'track.aiw' ''".
std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const std::string& a : args) shown += " '" + a + "'";
  return shown;
}

// The parser starts at index 1, so without a name in front the first real argument would be
// skipped.
std::vector<std::string> WithProgram(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"vantrel"};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// Only the last point counts and directory parts are not split off, so "dir.aiw/track" gives
// "aiw/track", which does not pass for an AIW file. A point at the end gives an empty extension.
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

// One command line and the command it must give. The message is left out, since none of these rows
// is refused.
struct ParseCase {
  std::vector<std::string> args;  // after the program's name
  Action action;
  std::string aiw;
  // Empty when no values file is named, which differs from a file named "": {"track.aiw", ""} must
  // give the latter.
  std::optional<std::string> values;
  std::string output;
};

// Option words match exactly, so "--PLOT" is a path. "-np" is no option word either, so as a third
// argument it is ignored like "extra".
TEST(ParseCommandLineTest, ResolvesWhatRunsAndOnWhichFiles) {
  const std::optional<std::string> none;
  const std::vector<ParseCase> cases = {
      {{}, Action::kUsageText, "", none, ""},
      {{"--help"}, Action::kHelp, "", none, ""},
      {{"-h"}, Action::kHelp, "", none, ""},
      {{"--version"}, Action::kVersion, "", none, ""},
      // The usages, by the extensions; what follows the second is not read.
      {{"track.AIW"}, Action::kExtract, "track.AIW", none, ""},
      {{".aiw"}, Action::kExtract, ".aiw", none, ""},
      {{"track.aiw", "values.txt", "extra"}, Action::kExtract, "track.aiw", "values.txt", ""},
      {{"track.aiw", ""}, Action::kExtract, "track.aiw", "", ""},
      {{"values.txt", "TRACK.AIW", "extra"}, Action::kWriteBack, "TRACK.AIW", "values.txt", ""},
      // Standing with other arguments, --help and --version are paths.
      {{"--help", "track.aiw"}, Action::kWriteBack, "track.aiw", "--help", ""},
      {{"--version", "x.aiw"}, Action::kWriteBack, "x.aiw", "--version", ""},
      {{"--PLOT", "track.aiw"}, Action::kWriteBack, "track.aiw", "--PLOT", ""},
      // After "--" every argument is a path, option words included.
      {{"--", "-n", "track.aiw"}, Action::kWriteBack, "track.aiw", "-n", ""},
      {{"--", "track.aiw", "--plot"}, Action::kExtract, "track.aiw", "--plot", ""},
      {{"--", "track.aiw", "--"}, Action::kExtract, "track.aiw", "--", ""},
      {{"--dry-run", "--", "values.txt", "-n.aiw"}, Action::kDryRun, "-n.aiw", "values.txt", ""},
      {{"track.aiw", "values.txt", "-np"}, Action::kExtract, "track.aiw", "values.txt", ""},
      // The options.
      {{"--plot", "track.aiw"}, Action::kPlot, "track.aiw", none, ""},
      {{"--plot", "Track.AIW", "pic.SVG"}, Action::kPlot, "Track.AIW", none, "pic.SVG"},
      {{"--plot", "v.txt", "t.aiw"}, Action::kPlot, "t.aiw", "v.txt", ""},
      {{"--plot", "v.txt", "t.aiw", "p.svg"}, Action::kPlot, "t.aiw", "v.txt", "p.svg"},
      {{"--plot", "--", "-n", "t.aiw"}, Action::kPlot, "t.aiw", "-n", ""},
      {{"--plot", "", "t.aiw"}, Action::kPlot, "t.aiw", "", ""},
      {{"--dry-run", "v.txt", "t.aiw"}, Action::kDryRun, "t.aiw", "v.txt", ""},
      {{"-n", "v.txt", "t.aiw"}, Action::kDryRun, "t.aiw", "v.txt", ""},
      {{"--edit", "track.aiw"}, Action::kEdit, "track.aiw", none, ""},
      {{"--edit", "v.txt", "t.aiw"}, Action::kEdit, "t.aiw", "v.txt", ""},
      {{"--edit", "t.aiw", "page.html"}, Action::kEdit, "t.aiw", none, "page.html"},
      {{"--edit", "v.txt", "t.AIW", "Page.HTM"}, Action::kEdit, "t.AIW", "v.txt", "Page.HTM"},
      {{"--edit", "t.aiw", "a.aiw.html"}, Action::kEdit, "t.aiw", none, "a.aiw.html"},
      {{"--edit", "--", "--plot", "t.aiw"}, Action::kEdit, "t.aiw", "--plot", ""},
  };
  for (const ParseCase& c : cases) {
    const Command command = ParseCommandLine(WithProgram(c.args));
    // A command line refused by mistake carries its reason in the message, so it is printed with
    // the mismatch.
    EXPECT_EQ(command.action, c.action) << "args" << Shown(c.args) << ": " << command.message;
    EXPECT_EQ(command.aiw, c.aiw) << "args" << Shown(c.args);
    EXPECT_EQ(command.values, c.values) << "args" << Shown(c.args);
    EXPECT_EQ(command.output, c.output) << "args" << Shown(c.args);
  }
}

// The rows go through RunMain because the parser alone gives neither an exit code nor output.
// Reasons that quote an argument also pin down which word is blamed: for "--plot -n" it is "-n",
// the second of the two.
TEST(ParseCommandLineTest, RefusesWhatDoesNotFitWithExitTwoAndTheUsageText) {
  // The arguments, and a part of the reason given.
  std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--plot", "--plot", "t.aiw"}, "'--plot': the option is given twice"},
      {{"-n", "--dry-run", "v.txt", "t.aiw"}, "twice"},
      {{"--edit", "--edit", "t.aiw"}, "'--edit': the option is given twice"},
      {{"--plot", "-n", "v.txt", "t.aiw"}, "'-n': cannot be combined with --plot"},
      {{"--dry-run", "--plot", "t.aiw"}, "cannot be combined"},
      {{"--edit", "--plot", "t.aiw"}, "'--plot': cannot be combined with --edit"},
      {{"--plot", "--edit", "t.aiw"}, "'--edit': cannot be combined with --plot"},
      {{"-n", "--edit", "v.txt", "t.aiw"}, "'--edit': cannot be combined with -n"},
      {{"--edit", "--dry-run", "v.txt", "t.aiw"}, "cannot be combined"},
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
      {{"--edit"}, "'--edit': an AIW file is needed"},
      {{"--edit", "v.txt"}, "'--edit': neither of the first two paths is an .aiw file"},
      // Would replace a values file, or another track, with a page.
      {{"--edit", "t.aiw", "v.txt"}, "'v.txt': the page's name must end in .html or .htm"},
      {{"--edit", "t.aiw", "other.aiw"}, "must end in .html or .htm"},
      {{"--edit", "t.aiw", "page.html.bak"}, "must end in .html or .htm"},
      {{"--edit", "t.aiw", "page.xhtml"}, "must end in .html or .htm"},
      {{"--edit", "v.txt", "t.aiw", "p.html", "extra"}, "'extra': one path too many"},
      // An option word after a path, in the usages and the options alike.
      {{"t.aiw", "--plot"}, "'--plot': options go before the file names"},
      {{"v.txt", "t.aiw", "--dry-run"}, "'--dry-run': options go before the file names"},
      {{"v.txt", "t.aiw", "-n"}, "'-n': options go before"},
      {{"t.aiw", "--edit"}, "'--edit': options go before"},
      {{"t.aiw", "--help"}, "'--help': options go before"},
      {{"t.aiw", "-h"}, "'-h': options go before"},
      {{"t.aiw", "--version"}, "'--version': options go before"},
      {{"t.aiw", "--", "--plot"}, "'--': options go before"},
      {{"t.aiw", "v.txt", "--"}, "'--': options go before"},
      {{"--help", "-h"}, "'-h': options go before"},
      {{"--plot", "t.aiw", "--plot"}, "'--plot': options go before"},
      {{"--plot", "t.aiw", "p.svg", "-n"}, "'-n': options go before"},
      {{"-n", "v.txt", "t.aiw", "--"}, "'--': options go before"},
      {{"--edit", "t.aiw", "--edit"}, "'--edit': options go before"},
      {{"--edit", "t.aiw", "page.html", "--plot"}, "'--plot': options go before"},
  };
  // Elsewhere "/?" is a path, and {"t.aiw", "/?"} would select the first usage with "/?" as its
  // values file instead of being refused.
  if (kWindows) {
    cases.push_back({{"t.aiw", "/?"}, "'/?': options go before the file names"});
    cases.push_back({{"v.txt", "t.aiw", "/?"}, "'/?': options go before the file names"});
  }
  for (const auto& [c, reason] : cases) {
    MemoryEnv env;
    // The track and the values file exist, so that a refusal comes from the arguments and not from
    // a missing file, and so that a change to either is noticed below.
    env.files["t.aiw"] = testing::kTwoWaypointTrack;
    env.files["v.txt"] = "0.5\r\n";
    EXPECT_EQ(RunMain(WithProgram(c), env), kExitNoUsage) << "args" << Shown(c);
    EXPECT_EQ(env.out, kExpectedUsage) << "args" << Shown(c);
    // A backward search that may begin only at 0 finds the prefix just when the text starts with
    // it.
    EXPECT_EQ(env.err.rfind("vantrel: ", 0), 0u) << "args" << Shown(c);
    // The first line feed must be the last character, so the reason is exactly one line. With an
    // empty text both sides would be npos, a case the check above already fails.
    EXPECT_EQ(env.err.find('\n'), env.err.size() - 1) << "args" << Shown(c) << ": " << env.err;
    EXPECT_NE(env.err.find(reason), std::string::npos) << "args" << Shown(c) << ": " << env.err;
    // Still the two files from above: a refused command must not create an output such as "p.svg"
    // or "page.html".
    EXPECT_EQ(env.files.size(), 2u) << "args" << Shown(c);
    EXPECT_EQ(env.files["t.aiw"], testing::kTwoWaypointTrack) << "args" << Shown(c);
    EXPECT_EQ(env.files["v.txt"], "0.5\r\n") << "args" << Shown(c);
  }
}

TEST(ParseCommandLineTest, HelpExplainsEachOptionWithAnExample) {
  MemoryEnv env;
  ASSERT_EQ(RunMain({"vantrel", "--help"}, env), 0);
  // Fatal, because the cut below would otherwise start at the wrong place, or throw when the
  // output is shorter than the usage text.
  ASSERT_EQ(env.out.rfind(kExpectedUsage, 0), 0u);
  const std::string options = env.out.substr(kExpectedUsage.size());
  // The spaces around a short word such as " -n " keep it from being found inside a longer one.
  for (const char* word :
       {" --plot ", " --dry-run,", " -n ", " --edit ", " --help,", " -h", " --version ", " -- "}) {
    EXPECT_NE(options.find(word), std::string::npos) << word;
  }
  for (const char* example : {"Vantrel --plot ", "Vantrel --dry-run ", "Vantrel --edit ",
                              "Vantrel --version", "Vantrel -- -n "}) {
    EXPECT_NE(options.find(example), std::string::npos) << example;
  }
  EXPECT_NE(options.find(".html or .htm"), std::string::npos);
  // "/?" is the help word of Windows programs; elsewhere it is a path.
#ifdef _WIN32
  EXPECT_NE(options.find(" --help, -h, /?\r\n"), std::string::npos);
  EXPECT_NE(options.find("Vantrel /?\r\n"), std::string::npos);
#else
  EXPECT_NE(options.find("Vantrel --help\r\n"), std::string::npos);
  // Here "/?" would be read as a path, so the help must not offer it.
  EXPECT_EQ(options.find("/?"), std::string::npos);
#endif
  // Visits each line feed in turn; ++i steps past the one just found, or find would return it
  // again for ever.
  for (std::size_t i = 0; (i = options.find('\n', i)) != std::string::npos; ++i) {
    EXPECT_EQ(options[i - 1], '\r') << "a bare line feed at " << i;
  }
}

}  // namespace
}  // namespace vantrel
