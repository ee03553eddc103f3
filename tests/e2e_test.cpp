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
  Write("values.aiw", "old values\r\n");
  // The second argument is the values file, whatever its extension.
  RunResult result = Run({"track.aiw", "values.aiw", "ignored extra"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Read("values.aiw"), kSampleTrackExtracted);
  EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.aiw"}));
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
  // Every spelling of the AIW file's path that both systems take; the
  // Windows tests add those only Windows takes.
  Write("track.aiw", kSampleTrack);
  fs::create_directory(Path("sub"));
  for (const std::string& values : {std::string("track.aiw"), std::string("./track.aiw"),
                                    std::string("sub/../track.aiw"), Path("track.aiw")}) {
    RunResult result = Run({"track.aiw", values});
    EXPECT_EQ(result.exit_status, 1) << "values path " << values;
    EXPECT_EQ(result.out, "") << "values path " << values;
    EXPECT_EQ(result.err, "vantrel: refusing to write the values over the AIW file: '" + values +
                              "': it is the AIW file itself\n")
        << "values path " << values;
    EXPECT_EQ(Read("track.aiw"), kSampleTrack) << "values path " << values;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"sub", "track.aiw"}));
}

}  // namespace
}  // namespace vantrel::testing
