#include "galpha/write_galpha.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "galpha/case_fold.h"
#include "galpha/line_reader.h"
#include "galpha/line_writer.h"
#include "galpha/text_start.h"
#include "galpha/usage_files.h"
#include "galpha/value_text.h"
#include "galpha/values_file.h"
#include "galpha/waypoint_lines.h"

namespace vantrel {
namespace {

void Warn(Env& env, std::string_view message) {
  std::string line = "vantrel: ";
  line.append(message).append("\n");
  env.WriteStandardError(line);
}

// Refuses an AIW path that is not a regular file (a pipe, a device, a link
// to one) before it is opened: reading it could wait for ever, and what was
// read could not be put back in its place.
Status CheckRegularAiwFile(Env& env, const std::string& path) {
  FileFacts facts;
  if (!env.GetFacts(path, &facts).ok() || facts.type != FileFacts::Type::kOther) {
    return Status::Ok();
  }
  return Status(Status::Code::kRefused,
                FileMessage("refusing to rewrite the AIW file", path, "it is not a regular file"));
}

}  // namespace

std::string CountMismatch(std::size_t values, std::uint64_t waypoints) {
  std::string text = std::to_string(values);
  text.append(values == 1 ? " value for " : " values for ");
  text.append(std::to_string(waypoints)).append(" racing-line waypoints");
  return text;
}

Status WriteGalphaValues(Env& env, const std::string& values_path, const std::string& aiw_path) {
  std::vector<float> values;
  Status status = ReadValuesFile(env, values_path, &values);
  if (!status.ok()) return status;

  status = CheckRegularAiwFile(env, aiw_path);
  if (!status.ok()) return status;
  std::unique_ptr<InputFile> aiw;
  status = OpenInput(env, aiw_path, kAiwFile, &aiw);
  if (!status.ok()) return status;
  status = RefuseUtf16Aiw(aiw_path, &aiw);
  if (!status.ok()) return ReadFailure(status, aiw_path, kAiwFile);
  status = CheckStandardOutputIsNot(env, aiw_path);
  if (!status.ok()) return status;
  ReplacedFile replacement(env, aiw_path, kAiwFile);
  status = replacement.Open(true);
  if (!status.ok()) return status;

  LineWriter writer(replacement.file());
  LineReader reader(*aiw);
  // Lines kept as they are and already ending in CR LF are not copied one by
  // one: `run` spans those read since the last change, still in the
  // reader's buffer, and is written at the next change or before the reader
  // reads on.
  std::string_view run;
  auto write_run = [&] {
    writer.WriteLines(run);
    run = {};
  };
  reader.SetBeforeRead(write_run);
  std::string galpha_line;
  std::array<std::int32_t, 4> ptrs;
  std::size_t next_value = 0;
  std::uint64_t racing_waypoints = 0;
  reader.ForEachLine([&](std::string_view line) {
    // Both keys begin with "w": most lines are kept on their first byte.
    if (!line.empty() && FoldByte(line[0]) == 'w') {
      if (IsGalphaLine(line)) {
        write_run();
        return writer.ok();
      }
      if (ReadPtrsLine(line, &ptrs) && IsRacingLinePtrs(ptrs)) {
        ++racing_waypoints;
        if (next_value < values.size()) {
          write_run();
          galpha_line.assign("wp_galpha=(");
          AppendValueText(values[next_value++], &galpha_line);
          galpha_line.push_back(')');
          writer.WriteLine(galpha_line);
        }
      }
    }
    const std::string_view with_end = reader.LineWithEnd();
    if (with_end.size() == line.size() + 2) {  // it ends in CR LF
      run = run.empty() ? with_end : std::string_view(run.data(), run.size() + with_end.size());
      return true;
    }
    write_run();
    writer.WriteLine(line);
    return writer.ok();
  });
  write_run();
  if (!reader.status().ok()) return ReadFailure(reader.status(), aiw_path, kAiwFile);
  // Windows cannot rename over a file that is still open.
  aiw.reset();
  status = writer.Flush();
  if (!status.ok()) return replacement.WriteFailure(status);
  status = replacement.Commit();
  if (!status.ok()) return status;

  if (values.size() != racing_waypoints) Warn(env, CountMismatch(values.size(), racing_waypoints));
  return Status::Ok();
}

}  // namespace vantrel
