#include "usages/extract_galpha.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "aiw/waypoint_lines.h"
#include "text/case_fold.h"
#include "text/line_reader.h"
#include "text/line_writer.h"
#include "usages/file_message.h"
#include "usages/usage_files.h"

namespace vantrel {
namespace {

// Refuses a values path that names the AIW file, links followed.
Status CheckNotTheAiwFile(Env& env, const std::string& aiw_path, const std::string& values_path) {
  FileFacts aiw, values;
  if (!env.GetFacts(aiw_path, &aiw).ok() || !env.GetFacts(values_path, &values).ok() ||
      aiw.type != FileFacts::Type::kRegular || !aiw.SameFileAs(values)) {
    return Status::Ok();
  }
  return Status(Status::Code::kRefused,
                FileMessage("refusing to write the values over the AIW file", values_path,
                            "it is the AIW file itself"));
}

// Writes to `writer` the value of every racing-line waypoint of `reader`:
// the folded value text of the latest usable galpha line before its ptrs
// line.
void WriteRacingLineValues(LineReader& reader, LineWriter& writer) {
  std::string held;  // folded value text of the latest usable galpha line
  std::array<std::int32_t, 4> ptrs;
  reader.ForEachLine([&](std::string_view line) {
    if (IsGalphaLine(line)) {
      std::string_view value;
      if (TakeGalphaValue(line, &value)) {
        held.clear();
        AppendFolded(value, &held);
      }
      return true;
    }
    if (!ReadPtrsLine(line, &ptrs)) return true;
    if (IsRacingLinePtrs(ptrs) && !held.empty()) writer.WriteLine(held);
    held.clear();
    return writer.ok();
  });
}

}  // namespace

Status ExtractGalphaValues(Env& env, const std::string& aiw_path, const std::string* values_path) {
  std::unique_ptr<InputFile> aiw;
  Status status = OpenAiwInput(env, aiw_path, &aiw);
  if (!status.ok()) return status;

  OutputFile* sink = &env.StandardOutput();
  std::unique_ptr<ReplacedFile> values_file;
  if (values_path != nullptr) {
    status = CheckNotTheAiwFile(env, aiw_path, *values_path);
    if (!status.ok()) return status;
    values_file = std::make_unique<ReplacedFile>(env, *values_path, kValuesFile);
    status = values_file->Open(false);
    if (!status.ok()) return status;
    sink = &values_file->file();
  }

  LineWriter writer(*sink);
  LineReader reader(*aiw);
  WriteRacingLineValues(reader, writer);
  if (!reader.status().ok()) return ReadFailure(reader.status(), aiw_path, kAiwFile);
  status = writer.Flush();
  if (!values_file) return Told(status, "cannot write");
  if (!status.ok()) return values_file->WriteFailure(status);
  return values_file->Commit();
}

}  // namespace vantrel
