#include "edit/edit_galpha.h"

#include "aiw/track.h"
#include "edit/page_data.h"
#include "edit/page_output.h"
#include "edit/page_template.h"
#include "text/line_writer.h"
#include "usages/extract_galpha.h"
#include "usages/file_message.h"
#include "usages/usage_files.h"
#include "usages/values_file.h"
#include "usages/view_files.h"

namespace vantrel {
namespace {

Outcome WritePage(Env& env, const PageSource& source, const std::string& path) {
  std::string_view before, after;
  if (!SplitAtData(PageTemplate(), &before, &after)) {
    return Outcome::Refused("the built-in page has no data element");
  }
  ReplacedFile file(env, path, "page");
  Outcome opened = file.Open(false);
  if (!opened.ok()) return opened;
  PageOutput out(file.file());
  out.Append(before);
  WritePageData(source, out);
  out.Append(after);
  Status status = out.Flush();
  if (!status.ok()) return file.WriteFailure(status);
  // Not synced: the page is written again in a moment, and the rename
  // alone keeps a browser from ever opening half of one.
  return file.Commit(false);
}

}  // namespace

Outcome EditGalpha(Env& env, const std::string* values_path, const std::string& aiw_path,
                   const std::string& page_path) {
  ViewFiles files;
  Outcome outcome =
      ReadViewFiles(env, values_path, aiw_path, page_path, kPageSuffix, "page", &files);
  if (!outcome.ok()) return outcome;
  PageSource source;
  source.track = &files.track;
  source.values = values_path != nullptr ? &files.values : nullptr;
  source.aiw_path = aiw_path;
  if (values_path != nullptr) source.values_path = *values_path;
  // The first usage's warning, for the values the page starts from.
  if (values_path == nullptr && files.gaps.count > 0) source.warning = RoundTripWarning(files.gaps);
  outcome = WritePage(env, source, files.output);
  if (!outcome.ok()) return outcome;
  return TellViewWritten(env, values_path, page_path, files);
}

}  // namespace vantrel
