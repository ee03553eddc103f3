// End-to-end tests: the built program run on files in a scratch folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "run_program.h"

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;

// A one-line message on standard error that names `path`.
void ExpectOneLineError(const RunResult& result, const std::string& path) {
  EXPECT_EQ(result.err.rfind("vantrel: ", 0), 0u) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_NE(result.err.find("'" + path + "'"), std::string::npos) << result.err;
}

class EndToEndTest : public ScratchFolderTest {};

#ifdef _WIN32
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

TEST_F(EndToEndTest, AnswersArgumentsThatSelectNoUsage) {
  // Which arguments select which usage is the unit tests' table; this shows
  // that the built program hands its arguments over and exits with the
  // status chosen, the usage text reaching standard output byte for byte.
  Write("values.txt", "0.5\r\n");
  RunResult result = Run({});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, kExpectedUsage);
  EXPECT_EQ(result.err, "");

  result = Run({"values.txt"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out, kExpectedUsage);
  ExpectOneLineError(result, "values.txt");

  if (!kWindows) {
    // "/?" is the help on Windows only; elsewhere it is a path.
    result = Run({"/?"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.out, kExpectedUsage);
    ExpectOneLineError(result, "/?");
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"values.txt"}));
}

TEST_F(EndToEndTest, HelpPrintsTheUsageTextAndThenTheOptions) {
  std::vector<std::string> words = {"--help", "-h"};
  if (kWindows) words.push_back("/?");
  for (const std::string& help : words) {
    RunResult result = Run({help});
    EXPECT_EQ(result.exit_status, 0) << help;
    EXPECT_EQ(result.out.rfind(kExpectedUsage + "\r\nOptions", 0), 0u) << help << result.out;
    EXPECT_EQ(result.err, "") << help;
  }
}

TEST_F(EndToEndTest, PrintsTheVersion) {
  RunResult result = Run({"--version"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "vantrel " VANTREL_VERSION "\r\n");
}

TEST_F(EndToEndTest, ExtractsToTheConsole) {
  Write("track.AIW", kSampleTrack);
  RunResult result = Run({"track.AIW"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, kSampleTrackExtracted);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Read("track.AIW"), kSampleTrack);
}

TEST_F(EndToEndTest, ExtractsTheExampleTrack) {
  RunOptions options;
  options.args = {VANTREL_EXAMPLE_AIW};
  RunResult result = RunVantrel(options);
  EXPECT_EQ(result.exit_status, 0);
  // 34 waypoints on the racing line; the 6 of the pit lane give nothing.
  std::size_t lines = 0;
  for (std::size_t i = 0; (i = result.out.find("\r\n", i)) != std::string::npos; i += 2) ++lines;
  EXPECT_EQ(lines, 34u);
  EXPECT_EQ(result.out.rfind("0.6509\r\n", 0), 0u);
}

TEST_F(EndToEndTest, ExtractsToAValuesFileAndReplacesAnOldOne) {
  Write("track.aiw", kSampleTrack);
  Write("values.csv", "old values\r\n");
  // The second argument is the values file, whatever its extension but
  // .aiw; what follows it is not read.
  RunResult result = Run({"track.aiw", "values.csv", "ignored extra"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Read("values.csv"), kSampleTrackExtracted);
  EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.csv"}));
}

TEST_F(EndToEndTest, RefusesToWriteValuesIntoAnotherAiwFile) {
  Write("Track.aiw", kSampleTrack);
  Write("Other.aiw", kTwoWaypointTrack);
  for (const std::string other : {"Other.aiw", "OTHER.AIW", "New.Aiw"}) {
    if (kWindows && other == "OTHER.AIW") continue;  // the same file there
    RunResult result = Run({"Track.aiw", other});
    EXPECT_EQ(result.exit_status, 1) << other;
    EXPECT_EQ(result.out, "") << other;
    EXPECT_EQ(result.err, "vantrel: refusing to write values into an AIW file: '" + other + "'\n");
    EXPECT_EQ(Read("Track.aiw"), kSampleTrack) << other;
    EXPECT_EQ(Read("Other.aiw"), kTwoWaypointTrack) << other;
    EXPECT_EQ(Names(), (std::vector<std::string>{"Other.aiw", "Track.aiw"})) << other;
  }
}

TEST_F(EndToEndTest, RefusesOptionsAfterTheFileNames) {
  // Each would have written a file: the track back, or a values file named
  // like the option.
  Write("track.aiw", kSampleTrack);
  Write("values.txt", kSampleValues);
  // The arguments, and the option word refused.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"values.txt", "track.aiw", "--dry-run"}, "--dry-run"},
      {{"track.aiw", "--plot"}, "--plot"},
      {{"track.aiw", "--", "--plot"}, "--"},
      {{"--plot", "track.aiw", "-n"}, "-n"},
  };
  for (const auto& [args, word] : cases) {
    RunResult result = Run(args);
    EXPECT_EQ(result.exit_status, 2) << word;
    EXPECT_EQ(result.out, kExpectedUsage) << word;
    EXPECT_EQ(result.err, "vantrel: cannot use the options: '" + word +
                              "': options go before the file names\n");
    EXPECT_EQ(Read("track.aiw"), kSampleTrack) << word;
    EXPECT_EQ(Read("values.txt"), kSampleValues) << word;
    EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"})) << word;
  }
  // After "--" an option word is a name like any other.
  RunResult result = Run({"--dry-run", "--", "values.txt", "track.aiw"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(Read("track.aiw"), kSampleTrack);
}

TEST_F(EndToEndTest, WritesValuesBackAndRoundTrips) {
  Write("track.aiw", kSampleTrack);
  ASSERT_EQ(Run({"track.aiw", "values.txt"}).exit_status, 0);
  Write("values.txt", kSampleValues);
  RunResult result = Run({"values.txt", "track.aiw"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Read("track.aiw"), kSampleTrackWritten);
  EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"}));

  // Extracting again gives the values as written.
  result = Run({"track.aiw"});
  EXPECT_EQ(result.out, "0.5000\r\n0.1563\r\n");
}

// Written back unedited, the values of a track with a waypoint that has no
// value, or a text the write-back ignores, would move up one waypoint: the
// first usage warns, once, and writes the values as ever.
TEST_F(EndToEndTest, WarnsOfARoundTripThatWouldShiftValues) {
  const std::string track =
      CrLf({"[Waypoint]", "wp_galpha=(0.5000) // first", "WP_PTRS=(1,0,-1,0)", "[Waypoint]",
            "WP_PTRS=(0,2,-1,0)", "[Waypoint]", "wp_galpha=(-0.2)", "WP_PTRS=(1,3,-1,0)",
            "[Waypoint]", "wp_galpha=(0.2500)", "WP_PTRS=(2,0,-1,0)"});
  Write("track.aiw", track);
  RunResult result = Run({"track.aiw", "values.txt"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "vantrel: 2 racing-line waypoints have no value a write-back would read (the first "
            "is racing-line waypoint 2, AIW line 5): written back, the later values would move "
            "to earlier waypoints\n");
  EXPECT_EQ(Read("values.txt"), "0.5000\r\n-0.2\r\n0.2500\r\n");

  // What it warns of: the last value lands on the second waypoint.
  result = Run({"values.txt", "track.aiw"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_NE(Read("track.aiw").find("wp_galpha=(0.2500)\r\nWP_PTRS=(0,2,-1,0)"), std::string::npos);
}

TEST_F(EndToEndTest, WritesBackATrackLargerThanTheSyncStep) {
  // About 36 MB: a long replacement is synced on a thread of its own while
  // it is written (every 16 MiB), which no small file starts.
  const std::string filler = "wp_width=(6.5000,6.5000,2.0000,2.0000)" + std::string(60, ' ');
  const int waypoints = 200000;
  std::string track, written, values;
  for (int i = 0; i < waypoints; ++i) {
    const std::string head =
        CrLf({"[Waypoint]", "wp_pos=(" + std::to_string(i) + ",0.0,2.0)", filler});
    track += head + CrLf({"wp_galpha=(0.7500)", "WP_PTRS=(1,2,-1,0)"});
    written += head + CrLf({"wp_galpha=(0.2500)", "WP_PTRS=(1,2,-1,0)"});
    values += "0.25\n";
  }
  Write("track.aiw", track);
  Write("values.txt", values);
  RunResult result = Run({"values.txt", "track.aiw"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(Read("track.aiw") == written) << "the rewritten track differs";
  EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"}));
}

TEST_F(EndToEndTest, RewritesLfLinesWithCrLf) {
  std::string lf = kSampleTrack;
  for (std::size_t i; (i = lf.find("\r\n")) != std::string::npos;) lf.erase(i, 1);
  lf.pop_back();  // and no line end on the last line
  Write("track.aiw", lf);
  Write("values.txt", "0.5\n0.15625");
  ASSERT_EQ(Run({"values.txt", "track.aiw"}).exit_status, 0);
  EXPECT_EQ(Read("track.aiw"), kSampleTrackWritten);
}

TEST_F(EndToEndTest, WarnsAboutIgnoredValuesAndACountMismatch) {
  Write("track.aiw", kSampleTrack);
  Write("values.txt", "0.5\r\n\r\n  \r\n-0.5\r\n.5\r\n");
  RunResult result = Run({"values.txt", "track.aiw"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "vantrel: values.txt:4: ignored: '-0.5'\n"
            "vantrel: values.txt:5: ignored: '.5'\n"
            "vantrel: 1 value for 2 racing-line waypoints\n");
}

TEST_F(EndToEndTest, CountsOneRacingLineWaypointInTheSingular) {
  const std::string track =
      CrLf({"[Waypoint]", "wp_pos=(1.0,0.0,2.0)", "wp_galpha=(0.7500)", "WP_PTRS=(1,1,-1,0)",
            "[Waypoint]", "wp_pos=(2.0,0.0,3.0)", "wp_galpha=(0.7500)", "WP_PTRS=(0,0,-1,1)"});
  Write("track.aiw", track);
  Write("values.txt", "0.5\r\n0.25\r\n");
  const std::string warning = "vantrel: 2 values for 1 racing-line waypoint\n";
  RunResult result = Run({"--dry-run", "values.txt", "track.aiw"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, warning);
  EXPECT_EQ(Read("track.aiw"), track);
  result = Run({"values.txt", "track.aiw"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, warning);
}

TEST_F(EndToEndTest, RefusesAValueOutOfRange) {
  Write("track.aiw", kSampleTrack);
  Write("values.txt", "0.5\r\n1e39\r\n");
  RunResult result = Run({"values.txt", "track.aiw"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "vantrel: values.txt:2: value out of range: '1e39'\n");
  EXPECT_EQ(Read("track.aiw"), kSampleTrack);
  EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"}));
}

TEST_F(EndToEndTest, ReportsFilesThatCannotBeOpened) {
  Write("track.aiw", kSampleTrack);
  Write("values.txt", "0.5\r\n");
  Write("old.txt", "old\r\n");
  fs::create_directory(Path("folder.aiw"));
  fs::create_directory(Path("folder.txt"));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"missing.aiw"}, "missing.aiw"},
      {{"missing.aiw", "old.txt"}, "missing.aiw"},
      {{"folder.aiw"}, "folder.aiw"},
      {{"track.aiw", "folder.txt"}, "folder.txt"},
      {{"track.aiw", "no-such-folder/values.txt"}, "no-such-folder/values.txt"},
      {{"missing.txt", "track.aiw"}, "missing.txt"},
      {{"folder.txt", "track.aiw"}, "folder.txt"},
      {{"values.txt", "missing.aiw"}, "missing.aiw"},
      {{"values.txt", "folder.aiw"}, "folder.aiw"},
  };
  for (const auto& [args, path] : cases) {
    RunResult result = Run(args);
    EXPECT_EQ(result.exit_status, 1) << "path " << path;
    EXPECT_EQ(result.out, kExpectedUsage) << "path " << path;
    ExpectOneLineError(result, path);
  }
  EXPECT_EQ(Read("track.aiw"), kSampleTrack);
  EXPECT_EQ(Read("old.txt"), "old\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder.aiw", "folder.txt", "old.txt", "track.aiw",
                                               "values.txt"}));
  EXPECT_TRUE(fs::is_empty(Path("folder.aiw")));
  EXPECT_TRUE(fs::is_empty(Path("folder.txt")));
}

TEST_F(EndToEndTest, RefusesToWriteValuesOverTheAiwFile) {
  // A name that ends in .aiw is refused for its extension; one that does not
  // is refused as the AIW file itself (here a link). The Windows tests add
  // the spellings only Windows takes.
  Write("track.aiw", kSampleTrack);
  fs::create_directory(Path("sub"));
  fs::create_hard_link(Path("track.aiw"), Path("hard-link.txt"));
  std::vector<std::pair<std::string, std::string>> cases = {
      {"track.aiw", "refusing to write values into an AIW file: 'track.aiw'"},
      {"./track.aiw", "refusing to write values into an AIW file: './track.aiw'"},
      {"sub/../track.aiw", "refusing to write values into an AIW file: 'sub/../track.aiw'"},
      {Path("track.aiw"), "refusing to write values into an AIW file: '" + Path("track.aiw") + "'"},
      {"hard-link.txt",
       "refusing to write the values over the AIW file: 'hard-link.txt': it is the AIW file "
       "itself"},
  };
  std::vector<std::string> names = {"hard-link.txt", "sub", "track.aiw"};
  if (!kWindows) {
    fs::create_symlink("track.aiw", Path("link.txt"));
    cases.push_back({"link.txt",
                     "refusing to write the values over the AIW file: 'link.txt': it is the AIW "
                     "file itself"});
    names.insert(names.begin() + 1, "link.txt");
  }
  for (const auto& [values, message] : cases) {
    RunResult result = Run({"track.aiw", values});
    EXPECT_EQ(result.exit_status, 1) << "values path " << values;
    EXPECT_EQ(result.out, "") << "values path " << values;
    EXPECT_EQ(result.err, "vantrel: " + message + "\n") << "values path " << values;
    EXPECT_EQ(Read("track.aiw"), kSampleTrack) << "values path " << values;
  }
  EXPECT_EQ(Names(), names);
}

TEST_F(EndToEndTest, RefusesStandardOutputThatIsTheValuesFile) {
  // "vantrel values.txt track.aiw > values.txt": the shell has emptied the
  // values file, and writing it back would strip every galpha line. The
  // POSIX tests add ">>", "2>" and closed descriptors.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"values.txt", "track.aiw"},
        std::vector<std::string>{"--dry-run", "values.txt", "track.aiw"},
        std::vector<std::string>{"--plot", "values.txt", "track.aiw"},
        std::vector<std::string>{"--edit", "values.txt", "track.aiw"}}) {
    Write("track.aiw", kSampleTrack);
    Write("values.txt", kSampleValues);
    RunResult result = Run(args, 0, Path("values.txt"));
    EXPECT_EQ(result.exit_status, 1) << args[0];
    EXPECT_EQ(result.err,
              "vantrel: refusing to use the values file: 'values.txt': it is standard output "
              "itself (a shell's '>' empties it before the tool starts; with '>>' it is left as "
              "it was)\n")
        << args[0];
    EXPECT_EQ(Read("track.aiw"), kSampleTrack) << args[0];
    EXPECT_EQ(Read("values.txt"), "") << args[0];
    EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"})) << args[0];
  }
}

}  // namespace
}  // namespace vantrel::testing
