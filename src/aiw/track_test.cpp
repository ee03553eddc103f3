#include "aiw/track.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures.h"
#include "memory_env.h"

namespace vantrel {
namespace {

using testing::CrLf;
using testing::MemoryEnv;

Track Read(const std::vector<std::string>& lines) {
  MemoryEnv env;
  env.files["track.aiw"] = CrLf(lines);
  std::unique_ptr<InputFile> file;
  EXPECT_TRUE(env.OpenForReading("track.aiw", &file).ok());
  Track track;
  EXPECT_TRUE(ReadTrack(*file, &track).ok());
  return track;
}

TEST(ReadTrackTest, PairsPositionsAndValuesWithTheNextPtrsLine) {
  const Track track = Read({
      "wp_pos=(1,0,2)",
      "wp_pos=(3,0,4)",  // the later position counts
      "wp_galpha=(0.25)",
      "wp_ptrs=(1,2,3,0)",
      "wp_pos=(9,9,9",
      "wp_galpha=( 0.5 )",  // the position line stands after the value
      "WP_PTRS=(1,2,3,0)",
      "wp_pos=(1,2)",  // no position line: the waypoint has none
      "wp_galpha=()",
      "wp_ptrs=(1,2,3,0)",  // no usable value either
      "wp_galpha=(abc)",
      "wp_ptrs=(1,2,3,0)",
  });
  ASSERT_EQ(track.racing.size(), 4u);
  EXPECT_TRUE(track.racing[0].has_position);
  EXPECT_EQ(track.racing[0].x, 3);
  EXPECT_EQ(track.racing[0].z, 4);
  EXPECT_EQ(track.racing[0].value, 0.25f);
  EXPECT_EQ(track.Text(track.racing[0]), "0.25");
  EXPECT_EQ(track.racing[1].x, 9);
  EXPECT_EQ(track.racing[1].value, 0.5f);
  EXPECT_EQ(track.Text(track.racing[1]), " 0.5 ");
  EXPECT_FALSE(track.racing[2].has_position);  // emptied after the ptrs line before it
  EXPECT_FALSE(track.racing[2].has_value);
  EXPECT_TRUE(track.racing[3].has_value);
  EXPECT_FALSE(track.racing[3].value_is_number);
  EXPECT_EQ(track.values, 3u);
  EXPECT_TRUE(track.has_positions);
}

struct HeldCase {
  std::vector<std::string> lines;
  std::vector<std::string> texts;  // of each racing-line waypoint, "" for none
};

// The value a waypoint holds is the one the first usage writes for it.
TEST(ReadTrackTest, HoldsTheValueAsTheFirstUsageDoes) {
  const std::vector<HeldCase> cases = {
      // A galpha line without a usable value keeps what was held.
      {{"wp_galpha=(0.75)", "wp_galpha=()", "wp_ptrs=(1,2,3,0)"}, {"0.75"}},
      {{"wp_galpha=(0.75)", "wp_galpha=()0.5)", "wp_galpha=(0.25", "wp_ptrs=(1,2,3,0)"}, {"0.75"}},
      {{"wp_galpha=(0.1)", "WP_GALPHA=(0.2E-1)", "wp_ptrs=(1,2,3,0)"}, {"0.2e-1"}},
      {{"wp_galpha=0.25)", "wp_ptrs=(1,2,3,0)"}, {"wp_galpha=0.25"}},
      // Every ptrs line empties it, on the racing line or not.
      {{"wp_galpha=(0.25)", "wp_ptrs=(3,5,-1,1)", "wp_ptrs=(3,5,-1,0)"}, {""}},
      {{"wp_galpha=(0.25)", "wp_ptrs=(3,5,-1,0)", "wp_ptrs=(3,5,-1,0)"}, {"0.25", ""}},
      // A galpha line after its waypoint's ptrs line is the next one's.
      {{"wp_ptrs=(1,2,3,0)", "wp_galpha=(0.3)", "wp_pos=(1,2,3)", "wp_ptrs=(4,5,6,0)"},
       {"", "0.3"}},
  };
  for (const HeldCase& c : cases) {
    const Track track = Read(c.lines);
    std::vector<std::string> texts;
    for (const RacingWaypoint& w : track.racing) {
      EXPECT_EQ(w.has_value, !track.Text(w).empty()) << CrLf(c.lines);
      texts.emplace_back(track.Text(w));
    }
    EXPECT_EQ(texts, c.texts) << CrLf(c.lines);
  }
}

TEST(ReadTrackTest, CountsOtherPathsAndTheirGalphaLines) {
  const Track track = Read({
      "wp_pos=(0,0,0)", "wp_galpha=(0.1)", "wp_ptrs=(1,2,3,0)", "wp_pos=(1,0,0)", "wp_galpha=(0.1)",
      "wp_galpha=(0.2)", "wp_ptrs=(1,2,3,1)", "wp_pos=(2,0,0)", "wp_ptrs=(1,2,3,1)",
      "wp_pos=(3,0,0)", "wp_ptrs=(1,2,3,7)",   // another path: a new run
      "wp_galpha=(0.3)", "wp_ptrs=(1,2,3,0)",  // racing line, no position
      "wp_pos=(4,0,0)", "wp_ptrs=(1,2,3,7)",   // after a racing-line waypoint: a new run
      "wp_galpha=(0.9)",                       // after the last ptrs line
  });
  EXPECT_EQ(track.racing.size(), 2u);
  EXPECT_EQ(track.other_waypoints, 4u);
  EXPECT_EQ(track.galpha_lines_off_racing_line, 3u);
  ASSERT_EQ(track.others.size(), 4u);
  EXPECT_TRUE(track.others[0].starts_run);
  EXPECT_FALSE(track.others[1].starts_run);
  EXPECT_TRUE(track.others[2].starts_run);
  EXPECT_EQ(track.others[2].path, 7);
  EXPECT_TRUE(track.others[3].starts_run);
}

TEST(ReadTrackTest, KnowsATrackWithoutPositions) {
  const Track track = Read({"wp_galpha=(0.1)", "wp_ptrs=(1,2,3,0)", "wp_ptrs=(1,2,3,1)"});
  EXPECT_FALSE(track.has_positions);
  EXPECT_EQ(track.racing.size(), 1u);
}

}  // namespace
}  // namespace vantrel
