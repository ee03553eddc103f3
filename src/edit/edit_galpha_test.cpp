/*
 * Runs EditGalpha() on files held in memory and compares the data embedded in the page, character
 * for character, with expected JSON. Waypoint() and Track() build the AIW text, and Head() builds
 * the JSON that comes before the coordinates, so a change to those keys or their order has to be
 * made there too. The last test wraps the memory files in an environment that counts file
 * operations and makes chosen ones fail.
 */
#include "edit/edit_galpha.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "edit/page_template.h"
#include "fault_injection_env.h"
#include "fixtures.h"
#include "memory_env.h"

namespace vantrel {
namespace {

using testing::CrLf;
using testing::MemoryEnv;
using testing::PageDataOf;

// A waypoint with the position and galpha line given ("" for none of
// either) on `path`.
std::vector<std::string> Waypoint(const std::string& position, const std::string& galpha,
                                  int path = 0) {
  std::vector<std::string> lines = {"[Waypoint]"};
  if (!position.empty()) lines.push_back("wp_pos=(" + position + ")");
  if (!galpha.empty()) lines.push_back("wp_galpha=(" + galpha + ")");
  // The last number is the path: 0 puts the waypoint on the racing line, another number among the
  // page's "others". This line is written even when position and galpha are not, so a waypoint
  // takes two to four lines, and the AIW line numbers in the expected warnings depend on that.
  lines.push_back("WP_PTRS=(0,0,-1," + std::to_string(path) + ")");
  return lines;
}

std::string Track(const std::vector<std::vector<std::string>>& waypoints) {
  std::vector<std::string> lines = {"[HEADER]"};
  for (const auto& w : waypoints) lines.insert(lines.end(), w.begin(), w.end());
  return CrLf(lines);
}

// What the data of a track's page starts with, up to "unit".
std::string Head(const std::string& aiw, const std::string& stem, const std::string& values = "",
                 const std::string& warning = "", int removed = 0) {
  // The strings go in without escaping, so a test whose names hold markup has to pass them already
  // escaped.
  return "{\"version\":1,\"aiw\":\"" + aiw + "\",\"stem\":\"" + stem + "\",\"source\":\"" +
         (values.empty() ? "aiw" : "values") + "\",\"valuesName\":\"" + values +
         "\",\"warning\":\"" + warning + "\",\"removed\":" + std::to_string(removed) +
         ",\"unit\":0.01,";
}

TEST(EditGalphaTest, TheTemplateHoldsOneDataElement) {
  std::string_view before, after;
  ASSERT_TRUE(SplitAtData(PageTemplate(), &before, &after));
  // The first and the last match being the same proves that the id occurs once before the data;
  // the next check rules it out after them.
  EXPECT_EQ(before.find("id=\"vantrel-data\""), before.rfind("id=\"vantrel-data\""));
  EXPECT_EQ(after.find("id=\"vantrel-data\""), std::string_view::npos);
  EXPECT_EQ(after.rfind("</script>", 0), 0u);
  EXPECT_NE(PageTemplate().find("Content-Security-Policy"), std::string_view::npos);
}

TEST(EditGalphaTest, EmbedsPositionsPathsAndValueTexts) {
  MemoryEnv env;
  // In units of 0.01, the racing line's x positions are 100, 205, none, -300, 400, none and 500. A
  // missing one repeats its predecessor, so the differences are 100, 105, 0, -505, 700, 0 and 100.
  // The three galpha lines on paths 1 and 2 make the removed count 3.
  env.files["Harbour.aiw"] = Track({
      Waypoint("1.004,0.5,2.0", "0.7500"),
      Waypoint("2.05,0.5,-1.0", ""),  // no galpha line
      Waypoint("", "0.15625"),        // no position; half rounded up
      Waypoint("10,0,5", "0.3", 1),   // a pit-lane run of two
      Waypoint("11,0,5", "0.3", 1),
      Waypoint("-3,0,4", "-0.2"),     // ignored by a write-back
      Waypoint("50,0,50", "0.1", 2),  // a stall, its own run
      Waypoint("51,0,50", "", 2),
      Waypoint("", "", 1),        // no position: off the map
      Waypoint("12,0,5", "", 1),  // a new run of the pit lane
      Waypoint("4,0,4", "ABC"),
      Waypoint("1e39,0,0", "1E39"),  // refused by a write-back; no position
      Waypoint("5,0,-4.996", "1"),
  });
  ASSERT_TRUE(EditGalpha(env, nullptr, "Harbour.aiw", "").ok()) << env.err;
  EXPECT_EQ(env.out, "Harbour.galpha.html\r\n");
  // The waypoints without a value and those whose text a write-back
  // ignores, as the first usage counts them; not the one it refuses.
  const std::string warning =
      "3 racing-line waypoints have no value a write-back would read (the first is "
      "racing-line waypoint 2, AIW line 8): written back, the later values would move to "
      "earlier waypoints";
  EXPECT_EQ(env.err, "vantrel: " + warning + "\n");
  // noValue has one index more than the warning counts: 5, the 1E39 that a write-back refuses
  // instead of ignoring. The second run of path 1 starts from 1200 itself, since the differences
  // begin again from 0 with each run.
  EXPECT_EQ(PageDataOf(env.files["Harbour.galpha.html"]),
            Head("Harbour.aiw", "Harbour", "", warning, 3) +
                "\"x\":[100,105,0,-505,700,0,100],"
                "\"z\":[200,-300,0,500,0,0,-900],"
                "\"noPos\":[2,5],"
                "\"text\":[\"0.7500\",\"\",\"0.1563\",\"-0.2\",\"abc\",\"1e39\",\"1.0000\"],"
                "\"noValue\":[1,3,4,5],"
                "\"others\":[{\"path\":1,\"x\":[1000,100],\"z\":[500,0]},"
                "{\"path\":2,\"x\":[5000,100],\"z\":[5000,0]},"
                "{\"path\":1,\"x\":[1200],\"z\":[500]}]}");
  EXPECT_EQ(env.files.size(), 2u);
}

TEST(EditGalphaTest, StartsFromTheValuesOfAValuesFile) {
  MemoryEnv env;
  env.files["t.aiw"] = Track({Waypoint("0,0,0", "0.5"), Waypoint("1,0,0", "abc"),
                              Waypoint("2,0,0", ""), Waypoint("3,0,0", "0.5")});
  // The empty line is passed over silently and 'x' with a message, so the two numbers left go to
  // the first two waypoints. The last two start empty although the AIW file holds 0.5 for the
  // fourth: its own values do not fill in for missing ones.
  const std::string values = CrLf({"0.25", "", "x", "0.12345"});
  env.files["v.txt"] = values;
  const std::string v = "v.txt";
  ASSERT_TRUE(EditGalpha(env, &v, "t.aiw", "p.html").ok()) << env.err;
  EXPECT_EQ(env.out, "");
  EXPECT_EQ(env.err, "vantrel: v.txt:3: ignored: 'x'\n");
  EXPECT_EQ(PageDataOf(env.files["p.html"]),
            Head("t.aiw", "t", "v.txt") +
                "\"x\":[0,100,100,100],\"z\":[0,0,0,0],\"noPos\":[],"
                "\"text\":[\"0.2500\",\"0.1235\",\"\",\"\"],\"noValue\":[2,3],\"others\":[]}");
  EXPECT_EQ(env.files["v.txt"], values);
}

TEST(EditGalphaTest, NoByteOfTheFilesEndsTheScriptOrAddsMarkup) {
  MemoryEnv env;
  const std::string aiw = "<script>alert(1)<!--.aiw";
  // The first value is read up to its first closing parenthesis, which is why the expected text
  // ends in "alert(1". In the third, FF, the C3 that lacks its second byte and both bytes of the
  // cut-off E2 82 give one U+FFFD each, while the complete characters after the space stay as they
  // are.
  env.files[aiw] = Track({Waypoint("0,0,0", "</script><script>alert(1)"),
                          Waypoint("1,0,0", "a&b\xE2\x80\xA8\xE2\x80\xA9 \"\\\t."),
                          Waypoint("2,0,0", "x\xFF\xC3(\xE2\x82 \xC3\xA9\xF0\x9F\x8F\x81")});
  ASSERT_TRUE(EditGalpha(env, nullptr, aiw, "").ok()) << env.err;
  const std::string page_path = "<script>alert(1)<!--.galpha.html";
  EXPECT_EQ(env.out, page_path + "\r\n");
  const std::string data = PageDataOf(env.files[page_path]);
  EXPECT_EQ(data, Head("\\u003cscript\\u003ealert(1)\\u003c!--.aiw",
                       "\\u003cscript\\u003ealert(1)\\u003c!--", "",
                       "3 racing-line waypoints have no value a write-back would read (the "
                       "first is racing-line waypoint 1, AIW line 5): written back, the later "
                       "values would move to earlier waypoints") +
                      "\"x\":[0,100,100],\"z\":[0,0,0],\"noPos\":[],\"text\":["
                      "\"\\u003c/script\\u003e\\u003cscript\\u003ealert(1\","
                      "\"a\\u0026b\\u2028\\u2029 \\\"\\\\\\u0009.\","
                      "\"x\\ufffd\\ufffd(\\ufffd\\ufffd \xC3\xA9\xF0\x9F\x8F\x81\"],"
                      "\"noValue\":[0,1,2],\"others\":[]}");
  for (const char* markup : {"<", ">", "&"}) EXPECT_EQ(data.find(markup), std::string::npos);
}

TEST(EditGalphaTest, RefusesAPageThatIsAFileItReads) {
  const std::string v = "v.txt";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"t.aiw", "refusing to write the page: 't.aiw': it is 't.aiw' itself"},
      {"v.txt", "refusing to write the page: 'v.txt': it is 'v.txt' itself"},
  };
  for (const auto& [page, message] : cases) {
    MemoryEnv env;
    env.files["t.aiw"] = Track({Waypoint("0,0,0", "0.5")});
    env.files["v.txt"] = "0.25\r\n";
    const auto before = env.files;
    const Outcome status = EditGalpha(env, &v, "t.aiw", page);
    EXPECT_TRUE(status.refused()) << page;
    EXPECT_EQ(status.message(), message) << page;
    EXPECT_EQ(env.files, before) << page;
    EXPECT_EQ(env.out, "") << page;
  }
}

TEST(EditGalphaTest, PutsThePageInPlaceByARenameWithoutSyncingIt) {
  MemoryEnv memory;
  memory.files["t.aiw"] = Track({Waypoint("0,0,0", "0.5")});
  memory.files["p.html"] = "old page";
  testing::FaultInjectionEnv env(memory);
  ASSERT_TRUE(EditGalpha(env, nullptr, "t.aiw", "p.html").ok());
  EXPECT_EQ(env.count(testing::FileOp::kCreateTemporary), 1);
  EXPECT_EQ(env.count(testing::FileOp::kRename), 1);
  EXPECT_EQ(env.count(testing::FileOp::kSync), 0);
  EXPECT_EQ(env.count(testing::FileOp::kSyncFolder), 0);
  EXPECT_NE(PageDataOf(memory.files["p.html"]), "not a page");

  // A failed write or rename leaves the old page and no temporary file.
  for (testing::FileOp op : {testing::FileOp::kWrite, testing::FileOp::kRename}) {
    memory.files["p.html"] = "old page";
    testing::FaultInjectionEnv failing(memory);
    failing.Fail(op, 1, 100);
    EXPECT_FALSE(EditGalpha(failing, nullptr, "t.aiw", "p.html").ok());
    EXPECT_EQ(memory.files["p.html"], "old page");
    // These are the AIW file and the old page; a temporary file left behind would be a third.
    EXPECT_EQ(memory.files.size(), 2u);
  }
}

}  // namespace
}  // namespace vantrel
