#include "usages/write_galpha.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "aiw/value_text.h"
#include "aiw/waypoint_lines.h"
#include "text/line_reader.h"
#include "text/line_writer.h"
#include "usages/message_line.h"
#include "usages/usage_files.h"
#include "usages/values_file.h"

namespace vantrel {
namespace {

// Writes every line of `reader` to `writer` but the galpha lines, and before
// each racing-line ptrs line, while values remain, a new galpha line made
// from the next value. Counts the racing-line waypoints.
void RewriteLines(LineReader& reader, const std::vector<float>& values, LineWriter& writer,
                  std::uint64_t* racing_waypoints) {
  std::string galpha_line;
  std::array<std::int32_t, 4> ptrs;
  std::size_t next_value = 0;
  reader.ForEachLine([&](std::string_view line) {
    if (IsGalphaLine(line)) return true;
    if (ReadPtrsLine(line, &ptrs) && IsRacingLinePtrs(ptrs)) {
      ++*racing_waypoints;
      if (next_value < values.size()) {
        galpha_line.assign("wp_galpha=(");
        AppendValueText(values[next_value++], &galpha_line);
        galpha_line.push_back(')');
        writer.WriteLine(galpha_line);
      }
    }
    writer.WriteLine(line);
    return writer.ok();
  });
}

// Writes the rewritten AIW file into its replacement, and closes the AIW
// file: Windows cannot rename over a file that is still open.
Status WriteReplacement(std::unique_ptr<InputFile> aiw, const std::string& aiw_path,
                        const std::vector<float>& values, ReplacedFile& replacement,
                        std::uint64_t* racing_waypoints) {
  LineWriter writer(replacement.file());
  LineReader reader(*aiw);
  RewriteLines(reader, values, writer, racing_waypoints);
  if (!reader.status().ok()) return ReadFailure(reader.status(), aiw_path, kAiwFile);
  aiw.reset();
  Status status = writer.Flush();
  if (!status.ok()) return replacement.WriteFailure(status);
  return Status::Ok();
}

}  // namespace

std::string CountMismatch(std::size_t values, std::uint64_t waypoints) {
  std::string text = std::to_string(values);
  text.append(values == 1 ? " value for " : " values for ");
  text.append(std::to_string(waypoints));
  text.append(waypoints == 1 ? " racing-line waypoint" : " racing-line waypoints");
  return text;
}

Status WriteGalphaValues(Env& env, const std::string& values_path, const std::string& aiw_path) {
  Status status = CheckStandardStreamsAreNot(env, values_path);
  if (!status.ok()) return status;
  std::vector<float> values;
  status = ReadValuesFile(env, values_path, &values);
  if (!status.ok()) return status;
  status = CheckRewritable(env, aiw_path, kAiwFile);
  if (!status.ok()) return status;
  std::unique_ptr<InputFile> aiw;
  status = OpenAiwInput(env, aiw_path, &aiw);
  if (!status.ok()) return status;
  ReplacedFile replacement(env, aiw_path, kAiwFile);
  status = replacement.Open(true);
  if (!status.ok()) return status;

  std::uint64_t racing_waypoints = 0;
  status = WriteReplacement(std::move(aiw), aiw_path, values, replacement, &racing_waypoints);
  if (!status.ok()) return status;
  status = replacement.Commit();
  if (!status.ok()) return status;
  if (values.size() != racing_waypoints) {
    WriteMessageLine(env, CountMismatch(values.size(), racing_waypoints));
  }
  return Status::Ok();
}

}  // namespace vantrel
