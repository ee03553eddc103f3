/*
 * Copies the galpha values of an AIW file's racing line, folded to lower case, one per line to
 * standard output or to a values file. A value is held until the ptrs line that closes its
 * waypoint tells whether it belongs to the racing line. The values file is committed only after
 * the reading and the flush have both succeeded.
 */
#include "galpha/extract_galpha.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "galpha/case_fold.h"
#include "galpha/line_reader.h"
#include "galpha/line_writer.h"
#include "galpha/text_start.h"
#include "galpha/waypoint_lines.h"

namespace vantrel {

Status ExtractGalphaValues(Env& env, const std::string& aiw_path, const std::string* values_path) {
  std::unique_ptr<InputFile> aiw;
  Status status = env.OpenForReading(aiw_path, FileRole::kAiw, &aiw);
  if (!status.ok()) return status;
  status = RefuseUtf16Aiw(aiw_path, &aiw);
  if (!status.ok()) return status;

  OutputFile* sink = &env.StandardOutput();
  std::unique_ptr<OutputFile> values_file;
  if (values_path != nullptr) {
    bool same = false;
    // Must come before OpenForReplacing, so that a values path naming the AIW file is refused
    // before anything is opened for replacement.
    status = env.IsSameFile(aiw_path, *values_path, &same);
    if (!status.ok()) return status;
    if (same) {
      return Status::Refused(FileMessage("refusing to write the values over the AIW file",
                                         *values_path, "it is the AIW file itself"));
    }
    status = env.OpenForReplacing(*values_path, FileRole::kValues, false, &values_file);
    if (!status.ok()) return status;
    sink = values_file.get();
  }

  LineWriter writer(*sink);
  LineReader reader(*aiw);
  std::string held;  // folded value text of the latest usable galpha line
  std::array<std::int32_t, 4> ptrs;
  reader.ForEachLine([&](std::string_view line) {
    if (IsGalphaLine(line)) {
      std::string_view value;
      // A later usable value replaces the held one; a galpha line without a usable value leaves it
      // as it was.
      if (TakeGalphaValue(line, &value)) {
        held.clear();
        AppendFolded(value, &held);
      }
      return true;
    }
    if (!ReadPtrsLine(line, &ptrs)) return true;
    if (IsRacingLinePtrs(ptrs) && !held.empty()) writer.WriteLine(held);
    // Cleared off the racing line too, or the value would pass to the next waypoint.
    held.clear();
    return writer.ok();
  });
  if (!reader.status().ok()) return reader.status();
  status = writer.Flush();
  if (!status.ok()) return status;
  return values_file ? values_file->Commit() : Status::Ok();
}

}  // namespace vantrel
