/*
 * Streams an AIW file through a rewriter into a replacement file that takes its place at the end.
 * WriteGalphaValues makes its checks and opens both files, then WriteReplacement runs
 * ScanWaypoints, which calls back a LineRewriter that drops, adds or passes on lines. The order at
 * the end matters: the AIW input is closed before Commit, and the warning about counts waits until
 * Commit has succeeded.
 */
#include "usages/write_galpha.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "aiw/value_text.h"
#include "aiw/waypoint_scanner.h"
#include "text/line_reader.h"
#include "text/line_writer.h"
#include "usages/message_line.h"
#include "usages/usage_files.h"
#include "usages/values_file.h"

namespace vantrel {
namespace {

// Writes every line to `writer` but the galpha lines, and before each
// racing-line ptrs line, while values remain, a new galpha line made from
// the next value. Counts the racing-line waypoints.
class LineRewriter {
 public:
  LineRewriter(const std::vector<float>& values, LineWriter& writer)
      : values_(values), writer_(writer) {}

  // Galpha lines are dropped whatever they hold.
  static constexpr bool kSkipsValues = true;

  // Writing nothing is what drops the line. With no write there is no failure to pass on, hence
  // the plain true.
  bool OnGalphaLine(const AiwLine&, std::string_view) { return true; }
  bool OnOtherLine(const AiwLine& line) {
    writer_.WriteLine(line.text);
    return writer_.ok();
  }
  bool OnPtrsLine(const AiwLine& line, const WaypointEnd& end) {
    if (end.on_racing_line) {
      // Counts on after the values have run out: with one value and two racing-line waypoints this
      // reaches 2 while next_value_ stops at 1. The warning about counts depends on that.
      ++racing_waypoints_;
      if (next_value_ < values_.size()) {
        galpha_line_.assign("wp_galpha=(");
        AppendValueText(values_[next_value_++], &galpha_line_);
        galpha_line_.push_back(')');
        writer_.WriteLine(galpha_line_);
      }
    }
    return OnOtherLine(line);
  }

  std::uint64_t racing_waypoints() const { return racing_waypoints_; }

 private:
  // Held by reference, like the writer, so both must outlive the rewriter.
  const std::vector<float>& values_;
  LineWriter& writer_;
  std::string galpha_line_;
  std::size_t next_value_ = 0;
  std::uint64_t racing_waypoints_ = 0;
};

// Writes the rewritten AIW file into its replacement, and closes the AIW
// file: Windows cannot rename over a file that is still open.
Status WriteReplacement(std::unique_ptr<InputFile> aiw, const std::string& aiw_path,
                        const std::vector<float>& values, ReplacedFile& replacement,
                        std::uint64_t* racing_waypoints) {
  LineWriter writer(replacement.file());
  LineReader reader(*aiw);
  LineRewriter rewriter(values, writer);
  ScanWaypoints(reader, rewriter);
  *racing_waypoints = rewriter.racing_waypoints();
  // A read error also ends the scan, with the replacement cut short, so it must be ruled out
  // before the content can count as complete.
  if (!reader.status().ok()) return ReadFailure(reader.status(), aiw_path, kAiwFile);
  // The reader still refers to the file destroyed here, so nothing may use it from now on.
  aiw.reset();
  Status status = writer.Flush();
  if (!status.ok()) return replacement.WriteFailure(status);
  return Status::Ok();
}

}  // namespace

std::string CountMismatch(std::size_t values, std::uint64_t waypoints) {
  // Exactly 1 takes the singular, so zero reads "0 values for 1 racing-line waypoint".
  std::string text = std::to_string(values);
  text.append(values == 1 ? " value for " : " values for ");
  text.append(std::to_string(waypoints));
  text.append(waypoints == 1 ? " racing-line waypoint" : " racing-line waypoints");
  return text;
}

Outcome WriteGalphaValues(Env& env, const std::string& values_path, const std::string& aiw_path) {
  Outcome outcome = CheckStandardStreamsAreNot(env, values_path);
  if (!outcome.ok()) return outcome;
  std::vector<float> values;
  outcome = ReadValuesFile(env, values_path, &values);
  if (!outcome.ok()) return outcome;
  outcome = CheckRewritable(env, aiw_path, kAiwFile);
  if (!outcome.ok()) return outcome;
  std::unique_ptr<InputFile> aiw;
  outcome = OpenAiwInput(env, aiw_path, &aiw);
  if (!outcome.ok()) return outcome;
  ReplacedFile replacement(env, aiw_path, kAiwFile);
  outcome = replacement.Open(true);
  if (!outcome.ok()) return outcome;

  std::uint64_t racing_waypoints = 0;
  // Ownership of the input moves into the call, so on success the file is closed by the time
  // Commit runs.
  outcome = WriteReplacement(std::move(aiw), aiw_path, values, replacement, &racing_waypoints);
  if (!outcome.ok()) return outcome;
  outcome = replacement.Commit();
  if (!outcome.ok()) return outcome;
  // A mismatch is no failure: 2 values for 3 waypoints fill the first two, warn, and still return
  // Ok.
  if (values.size() != racing_waypoints) {
    WriteMessageLine(env, CountMismatch(values.size(), racing_waypoints));
  }
  return Outcome::Ok();
}

}  // namespace vantrel
