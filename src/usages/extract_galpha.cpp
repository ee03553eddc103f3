/*
 * Streams an AIW file through the waypoint scanner, which calls back into a visitor that writes
 * each non-empty held value as it comes and keeps a tally of the gaps. The AIW file is opened and
 * checked before the output is touched. A values file that is replaced takes its final name only
 * in Commit(), after the scan and the flush have succeeded, so an earlier return drops the
 * temporary file and leaves the old one in place.
 */
#include "usages/extract_galpha.h"

#include <cstdint>
#include <memory>
#include <string_view>

#include "aiw/waypoint_scanner.h"
#include "text/line_reader.h"
#include "text/line_writer.h"
#include "usages/file_message.h"
#include "usages/message_line.h"
#include "usages/usage_files.h"

namespace vantrel {
namespace {

// Refuses a values path that names the AIW file, links followed.
Outcome CheckNotTheAiwFile(Env& env, const std::string& aiw_path, const std::string& values_path) {
  FileFacts aiw, values;
  // Facts that cannot be had are no ground for a refusal; opening the values file comes next and
  // reports its own failure.
  if (!env.GetFacts(aiw_path, &aiw).ok() || !env.GetFacts(values_path, &values).ok() ||
      aiw.type != FileFacts::Type::kRegular || !aiw.SameFileAs(values)) {
    return Outcome::Ok();
  }
  return Outcome::Refused(FileMessage("refusing to write the values over the AIW file", values_path,
                                      "it is the AIW file itself"));
}

// Writes the value of every racing-line waypoint, the folded value text it
// holds, to `writer`, and notes those that have none a write-back reads.
class ValueWriter {
 public:
  explicit ValueWriter(LineWriter& writer) : writer_(writer) {}

  bool OnGalphaLine(const AiwLine&, std::string_view) { return true; }
  bool OnOtherLine(const AiwLine&) { return true; }
  bool OnPtrsLine(const AiwLine& line, const WaypointEnd& end) {
    if (!end.on_racing_line) return true;
    // Noted before the test for an empty value, so a waypoint that gets no line still counts. The
    // increment comes first, so waypoints are numbered from 1.
    gaps_.Note(++racing_waypoints_, line.number, end.held);
    if (!end.held.empty()) writer_.WriteLine(end.held);
    return writer_.ok();
  }

  const RoundTripGaps& gaps() const { return gaps_; }

 private:
  LineWriter& writer_;
  std::uint64_t racing_waypoints_ = 0;
  RoundTripGaps gaps_;
};

}  // namespace

Outcome ExtractGalphaValues(Env& env, const std::string& aiw_path, const std::string* values_path) {
  std::unique_ptr<InputFile> aiw;
  Outcome outcome = OpenAiwInput(env, aiw_path, &aiw);
  if (!outcome.ok()) return outcome;

  OutputFile* sink = &env.StandardOutput();
  // Declared ahead of `writer`, which refers to the file inside it, so that it is destroyed after
  // the writer.
  std::unique_ptr<ReplacedFile> values_file;
  if (values_path != nullptr) {
    outcome = CheckNotTheAiwFile(env, aiw_path, *values_path);
    if (!outcome.ok()) return outcome;
    values_file = std::make_unique<ReplacedFile>(env, *values_path, kValuesFile);
    outcome = values_file->Open(false);
    if (!outcome.ok()) return outcome;
    sink = &values_file->file();
  }

  LineWriter writer(*sink);
  LineReader reader(*aiw);
  ValueWriter values(writer);
  ScanWaypoints(reader, values);
  // Must come before Commit(): a scan ended by a read error would otherwise replace the old file
  // with only part of the values.
  if (!reader.status().ok()) return ReadFailure(reader.status(), aiw_path, kAiwFile);
  Status status = writer.Flush();
  if (!values_file) {
    status = Told(status, "cannot write");
  } else {
    status = status.ok() ? values_file->Commit() : values_file->WriteFailure(status);
  }
  if (status.ok() && values.gaps().count > 0) {
    WriteMessageLine(env, RoundTripWarning(values.gaps()));
  }
  return status;
}

// With the values 0.5, none and 0.25, the values file holds two lines, and a write-back would give
// 0.25 to waypoint 2 instead of waypoint 3.
std::string RoundTripWarning(const RoundTripGaps& gaps) {
  std::string text = std::to_string(gaps.count);
  text.append(gaps.count == 1 ? " racing-line waypoint has" : " racing-line waypoints have");
  text.append(" no value a write-back would read (the first is racing-line waypoint ");
  text.append(std::to_string(gaps.first_waypoint)).append(", AIW line ");
  text.append(std::to_string(gaps.first_line));
  text.append("): written back, the later values would move to earlier waypoints");
  return text;
}

}  // namespace vantrel
