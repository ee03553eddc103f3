/*
 * Combines a track and an optional values file into the flat model the picture is drawn from. One
 * pass over the racing line pairs waypoint i with value i and sets its line number, old value and
 * new value. Labels are picked afterwards, because their spacing depends on how many waypoints got
 * a line. Old texts that are no number go into a side list in waypoint order, which the binary
 * search in OldText() relies on.
 */
#include "plot/plot_model.h"

#include <algorithm>

#include "aiw/stored_value.h"
#include "aiw/value_text.h"
#include "plot/label_steps.h"
#include "usages/default_output_path.h"

namespace vantrel {
namespace {

void MarkLabelled(std::vector<PlotWaypoint>* racing) {
  std::size_t numbered = 0;
  for (const PlotWaypoint& w : *racing) {
    if (w.line != 0) ++numbered;
  }
  // The step depends on the total, so counting takes a pass of its own. Ordinals advance on
  // numbered waypoints alone.
  const std::size_t step = LabelStep(numbered);
  std::size_t ordinal = 0;
  for (PlotWaypoint& w : *racing) {
    if (w.line != 0) w.labelled = IsLabelled(ordinal++, step);
  }
}

}  // namespace

std::string_view PlotModel::OldText(std::size_t i) const {
  // The flag is set together with an entry in `old_texts`, so the search below finds one and needs
  // no check against end().
  if (!racing[i].old_is_text) return {};
  const auto text = std::lower_bound(old_texts.begin(), old_texts.end(), i,
                                     [](const std::pair<std::size_t, std::string>& t,
                                        std::size_t index) { return t.first < index; });
  return text->second;
}

PlotModel BuildPlotModel(const Track& track, const ValuesFile* values, const std::string& aiw_path,
                         const std::string& values_path) {
  PlotModel model;
  model.with_values = values != nullptr;
  model.aiw_name = BaseName(aiw_path);
  if (values != nullptr) model.values_name = BaseName(values_path);
  if (values != nullptr && model.values_name.empty()) model.values_name = values_path;
  model.others = track.others;
  model.other_waypoints = track.other_waypoints;
  model.has_positions = track.has_positions;
  model.values = values != nullptr ? values->values.size() : track.values;
  model.racing.reserve(track.racing.size());
  std::uint64_t written = 0;  // values the first usage has written so far
  for (std::size_t i = 0; i < track.racing.size(); ++i) {
    const RacingWaypoint& w = track.racing[i];
    PlotWaypoint p;
    p.x = w.x;
    p.z = w.z;
    p.has_position = w.has_position;
    p.has_old = HoldsValueNumber(w);
    p.old_value = w.value;
    p.old_is_text = w.has_value && !p.has_old;
    if (p.old_is_text) model.old_texts.emplace_back(i, track.Text(w));
    if (w.has_value) ++written;
    if (values == nullptr) {
      p.line = w.has_value ? written : 0;
    } else if (i < values->values.size()) {
      p.has_new = true;
      p.new_value = values->values[i];
      p.line = values->lines[i];
      p.changed = !ValueStays(track, w, ValueText(p.new_value));
      if (p.changed) ++model.changed;
    }
    model.racing.push_back(p);
  }
  MarkLabelled(&model.racing);
  return model;
}

}  // namespace vantrel
