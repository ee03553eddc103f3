// End-to-end tests of --edit: the built program run on files in a scratch
// folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "run_program.h"

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;

// Three racing-line waypoints, the second without a galpha line, and two
// on the pit lane, whose galpha lines a write-back removes.
const std::string kTrack = CrLf({
    "[HEADER]",
    "[Waypoint]",
    "wp_pos=(0.0,1.0,0.0)",
    "wp_galpha=(0.7500)  // first waypoint",
    "wp_ptrs=(2,1,-1,0)",
    "[Waypoint]",
    "wp_pos=(100.0,1.0,0.0)",
    "wp_ptrs=(0,2,-1,0)",
    "[Waypoint]",
    "wp_pos=(50.0,1.0,80.0)",
    "WP_GALPHA=(0.1000)",
    "WP_PTRS=(1,0,-1,0)",
    "[Waypoint]",
    "wp_pos=(10.0,1.0,10.0)",
    "wp_galpha=(0.3)",
    "wp_ptrs=(1,4,-1,1)",
    "[Waypoint]",
    "wp_pos=(60.0,1.0,10.0)",
    "wp_galpha=(0.3)",
    "wp_ptrs=(3,0,-1,1)",
});

class EditTest : public ScratchFolderTest {};

TEST_F(EditTest, WritesThePageOfTheExampleTrackBesideIt) {
  // The page lands beside the AIW file it is made from, so the test works on a copy and the
  // example's own folder gains nothing.
  fs::copy_file(VANTREL_EXAMPLE_AIW, Path("sample.aiw"));
  const std::string aiw = Read("sample.aiw");
  RunResult result = Run({"--edit", "sample.aiw"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  // No page name was given, so the program makes one from the AIW name, sample.aiw giving
  // sample.galpha.html, and prints it. A run that is given the name prints nothing, as a later
  // test checks.
  EXPECT_EQ(result.out, "sample.galpha.html\r\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"sample.aiw", "sample.galpha.html"}));
  EXPECT_EQ(Read("sample.aiw"), aiw);
  const std::string data = PageDataOf(Read("sample.galpha.html"));
  EXPECT_EQ(data.rfind("{\"version\":1,\"aiw\":\"sample.aiw\",\"stem\":\"sample\",", 0), 0u)
      << data;
  EXPECT_NE(data.find("\"text\":[\"0.6509\",\"0.0375\","), std::string::npos) << data;
  EXPECT_NE(data.find("\"noValue\":[],\"others\":[{\"path\":1,"), std::string::npos) << data;
}

TEST_F(EditTest, WarnsOfTheRoundTripAsTheFirstUsageDoes) {
  Write("track.aiw", kTrack);
  RunResult extract = Run({"track.aiw"});
  RunResult result = Run({"--edit", "track.aiw"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "track.galpha.html\r\n");
  const std::string warning =
      "1 racing-line waypoint has no value a write-back would read (the first is racing-line "
      "waypoint 2, AIW line 8): written back, the later values would move to earlier waypoints";
  EXPECT_EQ(result.err, "vantrel: " + warning + "\n");
  EXPECT_EQ(result.err, extract.err);
  const std::string data = PageDataOf(Read("track.galpha.html"));
  EXPECT_NE(data.find(",\"warning\":\"" + warning + "\","), std::string::npos) << data;
  // "text" keeps an empty entry for the waypoint without a value, so its places still match the
  // waypoints. "noValue" counts from 0 and the warning from 1: index 1 here is waypoint 2 there.
  EXPECT_NE(data.find(",\"text\":[\"0.7500\",\"\",\"0.1000\"],\"noValue\":[1],"), std::string::npos)
      << data;
}

TEST_F(EditTest, StartsFromAValuesFileReadAsTheWriteBackReadsIt) {
  Write("track.aiw", kTrack);
  Write("values.txt", "0.5\r\nnote\r\n");
  RunResult result = Run({"--edit", "values.txt", "track.aiw", "Page.HTM"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  // One value for three waypoints brings no count warning here, unlike a write-back; the page
  // lists the waypoints left without one in "noValue" instead.
  EXPECT_EQ(result.err, "vantrel: values.txt:2: ignored: 'note'\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Page.HTM", "track.aiw", "values.txt"}));
  // Positions are whole numbers of "unit", the first absolute and the later ones differences: x of
  // 0.0, 100.0 and 50.0 gives 0, 10000, -5000, and the pit-lane x of 10.0 and 60.0 gives 1000,
  // 5000. "removed" counts the two pit-lane galpha lines a write-back would drop.
  EXPECT_EQ(PageDataOf(Read("Page.HTM")),
            "{\"version\":1,\"aiw\":\"track.aiw\",\"stem\":\"track\",\"source\":\"values\","
            "\"valuesName\":\"values.txt\",\"warning\":\"\",\"removed\":2,\"unit\":0.01,"
            "\"x\":[0,10000,-5000],\"z\":[0,0,8000],\"noPos\":[],"
            "\"text\":[\"0.5000\",\"\",\"\"],\"noValue\":[1,2],"
            "\"others\":[{\"path\":1,\"x\":[1000,5000],\"z\":[1000,0]}]}");

  // A values file the write-back refuses: the same refusal, and no page.
  Write("values.txt", "0.5\r\n0,65\r\n");
  result = Run({"--edit", "values.txt", "track.aiw", "Other.html"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err,
            "vantrel: values.txt:2: decimal comma: '0,65' (the decimal point is '.')\n");
  result = Run({"--edit", "missing.txt", "track.aiw", "Other.html"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Page.HTM", "track.aiw", "values.txt"}));
  EXPECT_EQ(Read("track.aiw"), kTrack);
}

TEST_F(EditTest, RefusesPagePathsThatWouldReplaceItsInputs) {
  Write("track.aiw", kTrack);
  Write("values.html", "0.5\r\n");
  // Not an .html name: a usage error before any file is read.
  Write("values.txt", "0.5\r\n");
  // With the AIW file first, the next name is the page to write, so values.txt is not taken as
  // values here.
  RunResult result = Run({"--edit", "track.aiw", "values.txt"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out, kExpectedUsage);
  // The values file itself, by its name.
  result = Run({"--edit", "values.html", "track.aiw", "values.html"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "vantrel: refusing to write the page: 'values.html': it is 'values.html' itself\n");
#ifndef _WIN32
  // Or through a link, soft or hard, to either file.
  fs::create_symlink("track.aiw", Path("track.html"));
  fs::create_hard_link(Path("values.html"), Path("hard.html"));
  // Both names end in .html and so pass the check of the extension; only comparing the files
  // themselves, not their names, can tell that they are inputs.
  for (const char* page : {"track.html", "hard.html"}) {
    result = Run({"--edit", "values.html", "track.aiw", page});
    EXPECT_EQ(result.exit_status, 1) << page;
    EXPECT_NE(result.err.find("refusing to write the page"), std::string::npos) << result.err;
  }
  // is_symlink does not follow the link, so this fails if a page has replaced the link by an
  // ordinary file, which the comparisons of contents below would not notice.
  EXPECT_TRUE(fs::is_symlink(Path("track.html")));
#endif
  EXPECT_EQ(Read("values.html"), "0.5\r\n");
  EXPECT_EQ(Read("values.txt"), "0.5\r\n");
  EXPECT_EQ(Read("track.aiw"), kTrack);
}

}  // namespace
}  // namespace vantrel::testing
