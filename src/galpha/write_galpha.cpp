#include "galpha/write_galpha.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "galpha/line_reader.h"
#include "galpha/line_writer.h"
#include "galpha/message_line.h"
#include "galpha/text_start.h"
#include "galpha/value_text.h"
#include "galpha/values_file.h"
#include "galpha/waypoint_lines.h"

namespace vantrel {

Status WriteGalphaValues(Env& env, const std::string& values_path, const std::string& aiw_path) {
  std::vector<float> values;
  Status status = ReadValuesFile(env, values_path, &values);
  if (!status.ok()) return status;

  std::unique_ptr<InputFile> aiw;
  status = env.OpenForReading(aiw_path, FileRole::kAiw, &aiw);
  if (!status.ok()) return status;
  status = RefuseUtf16Aiw(aiw_path, &aiw);
  if (!status.ok()) return status;
  std::unique_ptr<OutputFile> replacement;
  status = env.OpenForReplacing(aiw_path, FileRole::kAiw, true, &replacement);
  if (!status.ok()) return status;

  LineWriter writer(*replacement);
  LineReader reader(*aiw);
  std::string galpha_line;
  std::array<std::int32_t, 4> ptrs;
  std::size_t next_value = 0;
  std::uint64_t racing_waypoints = 0;
  reader.ForEachLine([&](std::string_view line) {
    if (IsGalphaLine(line)) return true;
    if (ReadPtrsLine(line, &ptrs) && IsRacingLinePtrs(ptrs)) {
      ++racing_waypoints;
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
  if (!reader.status().ok()) return reader.status();
  // Windows cannot rename over a file that is still open.
  aiw.reset();
  status = writer.Flush();
  if (!status.ok()) return status;
  status = replacement->Commit();
  if (!status.ok()) return status;

  if (values.size() != racing_waypoints) {
    WriteMessageLine(env, std::to_string(values.size()) + " values for " +
                              std::to_string(racing_waypoints) + " racing-line waypoints");
  }
  return Status::Ok();
}

}  // namespace vantrel
