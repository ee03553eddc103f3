/*
 * Shows what a write-back would do to the AIW file, without writing it. DryRunGalpha() runs the
 * checks and reads both files, PreviewWriteBack() pairs values with racing-line waypoints by
 * position, and the result goes to standard output as a summary followed by the changes. The first
 * check that fails ends the run, before any of that output.
 */
#include "usages/dry_run.h"

#include <algorithm>

#include "aiw/stored_value.h"
#include "aiw/value_text.h"
#include "env/shown_text.h"
#include "text/line_writer.h"
#include "usages/file_message.h"
#include "usages/message_line.h"
#include "usages/usage_files.h"
#include "usages/write_galpha.h"

namespace vantrel {
namespace {

void WriteSummary(LineWriter& out, const std::string& aiw_path, const Track& track,
                  const ValuesFile& values, const WriteBackPreview& preview) {
  out.WriteLine(ShownText(aiw_path) + ": " +
                Counted(track.racing.size(), "racing-line waypoint", "racing-line waypoints") +
                ", " + Counted(values.values.size(), "value", "values"));
  out.WriteLine(Counted(preview.changes.size(), "value changes", "values change") + ", " +
                std::to_string(preview.unchanged) + " stay; " +
                Counted(preview.without_galpha, "racing-line waypoint", "racing-line waypoints") +
                " would have no galpha line; " +
                Counted(track.galpha_lines_off_racing_line, "galpha line", "galpha lines") +
                " off the racing line would be removed");
  out.WriteLine(Counted(track.lines_without_crlf, "line", "lines") +
                " would get a new line end, CR LF");
  out.WriteLine("nothing was written: a full disk or a write error would show only when writing");
}

}  // namespace

WriteBackPreview PreviewWriteBack(const Track& track, const ValuesFile& values) {
  WriteBackPreview preview;
  // The smaller count keeps the index inside both lists. Four values for five waypoints give 4
  // here and one waypoint without a galpha line; values beyond the last waypoint are not
  // previewed.
  const std::size_t used = std::min(track.racing.size(), values.values.size());
  preview.without_galpha = track.racing.size() - used;
  for (std::size_t i = 0; i < used; ++i) {
    const RacingWaypoint& w = track.racing[i];
    // Texts are compared, not numbers: 0.7500 for an old 0.75 is no change, since both come out as
    // the same text.
    std::string new_text = ValueText(values.values[i]);
    if (ValueStays(track, w, new_text)) {
      ++preview.unchanged;
      continue;
    }
    // `lines` runs parallel to `values`, so a change carries its line in the values file, with
    // blank and ignored lines counted. `new_text` is moved only here, after ValueStays() has used
    // it.
    preview.changes.push_back(
        {values.lines[i], std::string(w.has_value ? track.Text(w) : ""), std::move(new_text)});
  }
  return preview;
}

Outcome DryRunGalpha(Env& env, const std::string& values_path, const std::string& aiw_path) {
  Outcome outcome = CheckStandardStreamsAreNot(env, values_path);
  if (!outcome.ok()) return outcome;
  ValuesFile values;
  outcome = ReadValuesFile(env, values_path, &values);
  if (!outcome.ok()) return outcome;
  // As the write-back does, before the AIW file is opened.
  outcome = CheckRewritable(env, aiw_path, kAiwFile);
  if (!outcome.ok()) return outcome;
  Track track;
  outcome = ReadAiwTrack(env, aiw_path, &track);
  if (!outcome.ok()) return outcome;
  outcome = CheckReplaceable(env, aiw_path, kAiwFile);
  if (!outcome.ok()) return outcome;

  const WriteBackPreview preview = PreviewWriteBack(track, values);
  LineWriter out(env.StandardOutput());
  WriteSummary(out, aiw_path, track, values, preview);
  for (const ValueChange& change : preview.changes) {
    // The old text comes from the AIW file and may be anything, so it goes through ShownLine();
    // the new one was made by ValueText().
    out.WriteLine("line " + std::to_string(change.line) + ": " +
                  (change.old_text.empty() ? std::string("(none)") : ShownLine(change.old_text)) +
                  " -> " + change.new_text);
  }
  // The results of the WriteLine() calls are not looked at, so this is where a failure to write is
  // noticed. It also comes before the warning, which is left out if the output failed.
  const Status written = out.Flush();
  if (!written.ok()) return Told(written, "cannot write");
  if (values.values.size() != track.racing.size()) {
    // As the write-back warns.
    WriteMessageLine(env, CountMismatch(values.values.size(), track.racing.size()));
  }
  return Outcome::Ok();
}

}  // namespace vantrel
