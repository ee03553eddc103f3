#include "plot/plot_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

// A track of racing-line waypoints, each with the value text given ("" for
// none).
Track TrackOf(const std::vector<std::string>& texts) {
  Track track;
  for (const std::string& text : texts) {
    RacingWaypoint w;
    if (!text.empty()) {
      w.has_value = true;
      w.value_is_number = true;
      w.value = std::stof(text);
      w.text_begin = track.texts.size();
      w.text_size = text.size();
      track.texts.append(text);
      ++track.values;
    }
    track.racing.push_back(w);
  }
  return track;
}

std::vector<std::uint64_t> Lines(const PlotModel& model) {
  std::vector<std::uint64_t> lines;
  for (const PlotWaypoint& w : model.racing) lines.push_back(w.line);
  return lines;
}

// Without a values file, a waypoint's line is the one the first usage
// writes its value on; a waypoint without a value has none, and the values
// after it move up.
TEST(BuildPlotModelTest, NumbersTheLinesOfTheFirstUsage) {
  const Track track = TrackOf({"0.5", "", "", "0.25", "0.75", ""});
  const PlotModel model = BuildPlotModel(track, nullptr, "t.aiw", "");
  EXPECT_EQ(Lines(model), (std::vector<std::uint64_t>{1, 0, 0, 2, 3, 0}));
  EXPECT_EQ(model.values, 3u);
}

// With one, it is the values-file line of the value the waypoint gets.
TEST(BuildPlotModelTest, NumbersTheLinesOfTheValuesFile) {
  const Track track = TrackOf({"0.5", "", "0.25"});
  ValuesFile values;
  values.values = {0.5f, 0.1f};
  values.lines = {2, 5};
  const PlotModel model = BuildPlotModel(track, &values, "t.aiw", "v.txt");
  EXPECT_EQ(Lines(model), (std::vector<std::uint64_t>{2, 5, 0}));
  EXPECT_EQ(model.changed, 1u);
}

}  // namespace
}  // namespace vantrel
