#include "plot/plot_galpha.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fault_injection_env.h"
#include "fixtures.h"
#include "memory_env.h"

namespace vantrel {
namespace {

using testing::CrLf;
using testing::MemoryEnv;

// A racing-line waypoint at (x, z) with the galpha line given ("" for none).
std::vector<std::string> Waypoint(int x, int z, const std::string& galpha, int path = 0) {
  std::vector<std::string> lines = {
      "[Waypoint]", "wp_pos=(" + std::to_string(x) + ",1.5," + std::to_string(z) + ")"};
  if (!galpha.empty()) lines.push_back("wp_galpha=(" + galpha + ")");
  lines.push_back("wp_ptrs=(0,0,-1," + std::to_string(path) + ")");
  return lines;
}

std::string Track(const std::vector<std::vector<std::string>>& waypoints) {
  std::vector<std::string> lines = {"[HEADER]"};
  for (const auto& w : waypoints) lines.insert(lines.end(), w.begin(), w.end());
  return CrLf(lines);
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t i = 0; (i = text.find(part, i)) != std::string::npos; i += part.size()) ++n;
  return n;
}

TEST(PlotGalphaTest, PutsThePictureBesideTheAiwFile) {
  MemoryEnv env;
  env.files["track.aiw"] = Track({Waypoint(0, 0, "0.5"), Waypoint(10, 0, "0.5")});
  ASSERT_TRUE(PlotGalpha(env, nullptr, "track.aiw", "").ok());
  EXPECT_EQ(env.out, "track.galpha.svg\r\n");
  EXPECT_EQ(env.files.size(), 2u);
  EXPECT_EQ(env.files["track.galpha.svg"].rfind("<?xml", 0), 0u);
}

TEST(PlotGalphaTest, PutsThePictureInPlaceByARenameWithoutSyncingIt) {
  MemoryEnv memory;
  memory.files["t.aiw"] = Track({Waypoint(0, 0, "0.5"), Waypoint(10, 0, "0.5")});
  memory.files["p.svg"] = "old picture";
  testing::FaultInjectionEnv env(memory);
  ASSERT_TRUE(PlotGalpha(env, nullptr, "t.aiw", "p.svg").ok());
  EXPECT_EQ(env.count(testing::FileOp::kCreateTemporary), 1);
  EXPECT_EQ(env.count(testing::FileOp::kRename), 1);
  EXPECT_EQ(env.count(testing::FileOp::kSync), 0);
  EXPECT_EQ(env.count(testing::FileOp::kSyncFolder), 0);
  EXPECT_EQ(memory.files["p.svg"].rfind("<?xml", 0), 0u);

  // A failed rename leaves the old picture and no temporary file.
  testing::FaultInjectionEnv failing(memory);
  memory.files["p.svg"] = "old picture";
  failing.Fail(testing::FileOp::kRename, 1, 100);
  EXPECT_FALSE(PlotGalpha(failing, nullptr, "t.aiw", "p.svg").ok());
  EXPECT_EQ(memory.files["p.svg"], "old picture");
  EXPECT_EQ(memory.files.size(), 2u);
}

TEST(PlotGalphaTest, ShowsTheValuesAWriteBackWouldGive) {
  MemoryEnv env;
  env.files["t.aiw"] =
      Track({Waypoint(0, 0, "0.5"), Waypoint(10, 0, "0.7500"), Waypoint(10, 10, ""),
             Waypoint(0, 10, "0.1"), Waypoint(5, 5, "0.9", 1)});
  const std::string values = CrLf({"0.25", "", "0.75", "bad", "0.3"});
  env.files["v.txt"] = values;
  const std::string v = "v.txt";
  ASSERT_TRUE(PlotGalpha(env, &v, "t.aiw", "p.svg").ok());
  EXPECT_EQ(env.out, "");
  EXPECT_EQ(env.err, "vantrel: v.txt:4: ignored: 'bad'\n");
  EXPECT_EQ(env.files["v.txt"], values);
  const std::string& svg = env.files["p.svg"];
  EXPECT_NE(svg.find("t.aiw with the values of v.txt"), std::string::npos);
  EXPECT_NE(svg.find("4 racing-line waypoints, 3 values, 1 waypoint on other paths; 2 values "
                     "change"),
            std::string::npos);
  EXPECT_NE(svg.find("<title>line 1: 0.2500 (now 0.5000)</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>line 3: 0.7500</title>"), std::string::npos);  // 0.7500 stays
  EXPECT_NE(svg.find("<title>line 5: 0.3000 (now no value)</title>"), std::string::npos);
  // The fourth waypoint gets no value: dashed, with its place in the tooltip.
  EXPECT_NE(svg.find("<title>racing-line waypoint 4: no value</title>"), std::string::npos);
  EXPECT_EQ(Occurrences(svg, "stroke-dasharray=\"5 4\""), 2u);  // and the legend's
  EXPECT_NE(svg.find("<title>line 1: 0.5000 -> 0.2500</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>new values</title>"), std::string::npos);
  EXPECT_EQ(env.files.size(), 3u);

  // Without a values file, the third waypoint's missing value is what the
  // first usage warns of.
  env.err.clear();
  ASSERT_TRUE(PlotGalpha(env, nullptr, "t.aiw", "p.svg").ok());
  EXPECT_EQ(env.err,
            "vantrel: 1 racing-line waypoint has no value a write-back would read (the first is "
            "racing-line waypoint 3, AIW line 12): written back, the later values would move to "
            "earlier waypoints\n");
}

// A value text that reads as no value number is drawn as no value, with
// the text (folded, as the first usage reads it) in its tooltips.
TEST(PlotGalphaTest, ShowsAValueTextThatIsNoValueNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"-0.5", "'-0.5'"}, {"abc", "'abc'"},           {"1e39", "'1e39'"},  // beyond a float
      {"ABC", "'abc'"},   {"<&>", "'&lt;&amp;&gt;'"},
  };
  for (const auto& [text, shown] : cases) {
    MemoryEnv env;
    env.files["t.aiw"] =
        Track({Waypoint(0, 0, "0.5"), Waypoint(10, 0, text), Waypoint(10, 10, "0.5")});
    ASSERT_TRUE(PlotGalpha(env, nullptr, "t.aiw", "p.svg").ok()) << text;
    const std::string& svg = env.files["p.svg"];
    EXPECT_NE(
        svg.find("stroke-dasharray=\"5 4\"><title>line 2: " + shown + " (no value number)</title>"),
        std::string::npos)
        << text;
    EXPECT_EQ(svg.find("inf"), std::string::npos) << text;

    env.files["v.txt"] = CrLf({"0.5", "0.25", "0.5"});
    const std::string v = "v.txt";
    ASSERT_TRUE(PlotGalpha(env, &v, "t.aiw", "p.svg").ok()) << text;
    const std::string& with_values = env.files["p.svg"];
    EXPECT_NE(
        with_values.find("<title>line 2: 0.2500 (now " + shown + ", no value number)</title>"),
        std::string::npos)
        << text;
    EXPECT_NE(with_values.find("<title>line 2: " + shown + " (no value number) -> 0.2500</title>"),
              std::string::npos)
        << text;
  }
}

// A position beyond the range of a float is no position.
TEST(PlotGalphaTest, DrawsAPositionBeyondAFloatAsNone) {
  const auto track = [](const std::string& position) {
    std::vector<std::string> far = {"[Waypoint]", position, "wp_galpha=(0.5)",
                                    "wp_ptrs=(0,0,-1,0)"};
    if (position.empty()) far.erase(far.begin() + 1);
    return Track({Waypoint(0, 0, "0.5"), far, Waypoint(10, 10, "0.25"), Waypoint(0, 10, "0.5")});
  };
  MemoryEnv env;
  env.files["none.aiw"] = track("");
  ASSERT_TRUE(PlotGalpha(env, nullptr, "none.aiw", "none.svg").ok());
  for (const char* position :
       {"wp_pos=(1e39,1.5,0)", "wp_pos=(0,1.5,-4e38)", "wp_pos=(0,1e39,0)"}) {
    env.files["t.aiw"] = track(position);
    ASSERT_TRUE(PlotGalpha(env, nullptr, "t.aiw", "t.svg").ok()) << position;
    std::string expected = env.files["none.svg"];
    for (std::size_t at; (at = expected.find("none.aiw")) != std::string::npos;) {
      expected.replace(at, 8, "t.aiw");
    }
    EXPECT_EQ(env.files["t.svg"], expected) << position;
  }
}

TEST(PlotGalphaTest, DrawsNeighboursOfEqualValueAsOneStretch) {
  MemoryEnv env;
  env.files["t.aiw"] = Track({Waypoint(0, 0, "0.5"), Waypoint(10, 0, "0.50"),
                              Waypoint(10, 10, "0.5000"), Waypoint(0, 10, "0.25")});
  ASSERT_TRUE(PlotGalpha(env, nullptr, "t.aiw", "p.svg").ok());
  const std::string& svg = env.files["p.svg"];
  EXPECT_NE(svg.find("<title>lines 1-3: 0.5000</title>"), std::string::npos);
  EXPECT_NE(svg.find("<title>line 4: 0.2500</title>"), std::string::npos);
  EXPECT_EQ(Occurrences(svg, " opacity=\"0.5\"><title>"), 1u);
  EXPECT_EQ(Occurrences(svg, " opacity=\"0.25\"><title>"), 1u);
}

TEST(PlotGalphaTest, StaysBoundedOnAHugeTrack) {
  std::vector<std::vector<std::string>> waypoints;
  for (int i = 0; i < 60000; ++i) {
    const double angle = i * 6.283185 / 60000;
    waypoints.push_back(Waypoint(static_cast<int>(5000 * std::cos(angle)),
                                 static_cast<int>(3000 * std::sin(angle)),
                                 std::to_string((i * 7919) % 100 / 100.0)));
  }
  MemoryEnv env;
  env.files["t.aiw"] = Track(waypoints);
  ASSERT_TRUE(PlotGalpha(env, nullptr, "t.aiw", "p.svg").ok());
  const std::string& svg = env.files["p.svg"];
  EXPECT_LE(Occurrences(svg, "<path d=\"M"), 20000u);
  EXPECT_GE(Occurrences(svg, "<path d=\"M"), 15000u);
  EXPECT_NE(svg.find("<title>lines 1-3: 0.0000 to 0.3800</title>"), std::string::npos)
      << svg.substr(svg.find("<g fill=\"none\" stroke=\"#262626\""), 400);
  // Every stretch keeps two points, however short it is.
  for (std::size_t i = 0; (i = svg.find("<path d=\"M", i)) != std::string::npos; ++i) {
    const std::string points = svg.substr(i, svg.find('"', i + 10) - i);
    ASSERT_NE(points.find(' '), std::string::npos) << points;
  }
  EXPECT_LT(svg.size(), 4u << 20);
}

// A track of `count` racing-line waypoints zigzagging round a loop, in
// pairs of equal value (so that groups and thinning do not line up), and
// after every other one a waypoint of the pit lane: every point lies pixels
// away from the last.
std::string ZigzagTrack(int count) {
  std::string text = "[HEADER]\r\n";
  auto add = [&text](double x, double z, const std::string& galpha, int path) {
    text += "wp_pos=(" + std::to_string(x) + ",1.5," + std::to_string(z) + ")\r\n";
    if (!galpha.empty()) text += "wp_galpha=(" + galpha + ")\r\n";
    text += "wp_ptrs=(0,0,-1," + std::to_string(path) + ")\r\n";
  };
  for (int i = 0; i < count; ++i) {
    const double angle = i * 6.283185 / count;
    const double r = i % 2 == 0 ? 4700 : 5300;
    add(r * std::cos(angle), r * std::sin(angle), std::to_string((i / 2 * 7919) % 100 / 100.0), 0);
    if (i % 2 == 0) add(0.7 * r * std::cos(angle), 0.7 * r * std::sin(angle), "", 1);
  }
  return text;
}

// The text from `begin` up to the end of the line it is on.
std::string LineFrom(const std::string& svg, const std::string& begin) {
  const std::size_t at = svg.find(begin);
  if (at == std::string::npos) return "";
  return svg.substr(at, svg.find('\n', at) - at);
}

// The text from `begin` up to the next "</g>".
std::string GroupFrom(const std::string& svg, const std::string& begin) {
  const std::size_t at = svg.find(begin);
  if (at == std::string::npos) return "";
  return svg.substr(at, svg.find("</g>", at) - at);
}

// Twice the waypoints, the same bounds: the lines are thinned out.
TEST(PlotGalphaTest, KeepsThePictureSmallWhateverTheNumberOfWaypoints) {
  for (const int count : {50000, 100000}) {
    MemoryEnv env;
    env.files["t.aiw"] = ZigzagTrack(count);
    ASSERT_TRUE(PlotGalpha(env, nullptr, "t.aiw", "p.svg").ok()) << count;
    const std::string& svg = env.files["p.svg"];
    const std::string ribbon = LineFrom(svg, "<polyline fill=\"none\" stroke=\"#dfe4ea\"");
    const std::string others = GroupFrom(svg, "<g fill=\"none\" stroke=\"#8f8f8f\"");
    const std::string groove = GroupFrom(svg, "<g fill=\"none\" stroke=\"#262626\"");
    EXPECT_LT(ribbon.size(), 320u << 10) << count;
    EXPECT_LT(others.size(), 2u << 20) << count;
    EXPECT_LT(groove.size(), 2560u << 10) << count;
    EXPECT_LT(svg.size(), 5u << 20) << count;
    EXPECT_LE(Occurrences(others, "<polyline"), 20001u) << count;
    for (std::size_t i = 0; (i = others.find("points=\"", i)) != std::string::npos; ++i) {
      const std::string points = others.substr(i, others.find('"', i + 8) - i);
      ASSERT_NE(points.find(' '), std::string::npos) << count << ": " << points;
    }
    // Thinned out, every stretch still has two points and ends where the
    // next one begins.
    std::string end_before;
    for (std::size_t i = 0; (i = groove.find("<path d=\"M", i)) != std::string::npos; ++i) {
      const std::size_t begin = i + 10;
      const std::string points = groove.substr(begin, groove.find('"', begin) - begin);
      ASSERT_NE(points.find(' '), std::string::npos) << count << ": " << points;
      if (!end_before.empty()) {
        ASSERT_EQ(points.substr(0, points.find(' ')), end_before) << count;
      }
      end_before = points.substr(points.rfind(' ') + 1);
    }
  }
}

TEST(PlotGalphaTest, DrawsTheProfileAloneWithoutPositions) {
  MemoryEnv env;
  env.files["t.aiw"] =
      CrLf({"wp_galpha=(0.5)", "wp_ptrs=(0,0,-1,0)", "wp_galpha=(0.25)", "wp_ptrs=(0,0,-1,0)"});
  ASSERT_TRUE(PlotGalpha(env, nullptr, "t.aiw", "p.svg").ok());
  const std::string& svg = env.files["p.svg"];
  EXPECT_NE(svg.find("has no positions"), std::string::npos);
  EXPECT_EQ(svg.find("<polyline"), std::string::npos);
  EXPECT_EQ(svg.find(" opacity=\""), std::string::npos) << "no groove";
  EXPECT_NE(svg.find("<title>current values</title>"), std::string::npos);
  EXPECT_NE(svg.find(">line 2</text>"), std::string::npos);
}

TEST(PlotGalphaTest, EscapesTheFileNames) {
  MemoryEnv env;
  env.files["<&>.aiw"] = Track({Waypoint(0, 0, "0.5")});
  ASSERT_TRUE(PlotGalpha(env, nullptr, "<&>.aiw", "p.svg").ok());
  const std::string& svg = env.files["p.svg"];
  EXPECT_NE(svg.find("&lt;&amp;&gt;.aiw"), std::string::npos);
  EXPECT_EQ(svg.find("<&>"), std::string::npos);
}

TEST(PlotGalphaTest, RefusesToWriteOverTheFilesItReads) {
  MemoryEnv env;
  const std::string track = Track({Waypoint(0, 0, "0.5")});
  env.files["t.aiw"] = track;
  env.files["v.svg"] = "0.5\r\n";
  const std::string v = "v.svg";
  Outcome status = PlotGalpha(env, &v, "t.aiw", "v.svg");
  EXPECT_TRUE(status.refused());
  EXPECT_EQ(status.message(), "refusing to write the picture: 'v.svg': it is 'v.svg' itself");
  EXPECT_EQ(env.files["v.svg"], "0.5\r\n");

  // A values file the write-back refuses gives no picture.
  env.files["v.txt"] = "1e39\r\n";
  const std::string refused = "v.txt";
  EXPECT_TRUE(PlotGalpha(env, &refused, "t.aiw", "p.svg").refused());
  EXPECT_EQ(env.files.count("p.svg"), 0u);
  EXPECT_EQ(env.files["t.aiw"], track);
}

}  // namespace
}  // namespace vantrel
