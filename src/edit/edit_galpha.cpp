#include "edit/edit_galpha.h"

#include "aiw/track.h"
#include "edit/page_data.h"
#include "edit/page_output.h"
#include "edit/page_template.h"
#include "text/line_writer.h"
#include "usages/default_output_path.h"
#include "usages/extract_galpha.h"
#include "usages/file_message.h"
#include "usages/message_line.h"
#include "usages/usage_files.h"
#include "usages/values_file.h"

namespace vantrel {
namespace {

// Refuses a page path that names `path`, a file the tool reads, by name or
// as the same file (links followed).
Outcome RefuseIfSame(Env& env, const std::string& page, const std::string& path) {
  FileFacts page_facts, facts;
  bool same = env.GetFacts(page, &page_facts).ok() && env.GetFacts(path, &facts).ok() &&
              facts.type == FileFacts::Type::kRegular && page_facts.SameFileAs(facts);
  if (!same && page != path) return Outcome::Ok();
  return Outcome::Refused(
      FileMessage("refusing to write the page", page, "it is '" + path + "' itself"));
}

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
  ValuesFile values;
  Outcome outcome;
  if (values_path != nullptr) {
    outcome = CheckStandardStreamsAreNot(env, *values_path);
    if (outcome.ok()) outcome = ReadValuesFile(env, *values_path, &values);
    if (!outcome.ok()) return outcome;
  }
  Track track;
  outcome = ReadAiwTrack(env, aiw_path, &track);
  if (!outcome.ok()) return outcome;
  std::string page = page_path;
  if (page.empty()) outcome = DefaultOutputPath(aiw_path, kPageSuffix, "page", &page);
  if (outcome.ok()) outcome = RefuseIfSame(env, page, aiw_path);
  if (outcome.ok() && values_path != nullptr) outcome = RefuseIfSame(env, page, *values_path);
  if (!outcome.ok()) return outcome;

  PageSource source;
  source.track = &track;
  source.values = values_path != nullptr ? &values : nullptr;
  source.aiw_path = aiw_path;
  if (values_path != nullptr) source.values_path = *values_path;
  // The first usage's warning, for the values the page starts from.
  if (values_path == nullptr && track.round_trip_gaps.count > 0) {
    source.warning = RoundTripWarning(track.round_trip_gaps);
  }
  outcome = WritePage(env, source, page);
  if (!outcome.ok()) return outcome;
  if (!source.warning.empty()) WriteMessageLine(env, source.warning);
  if (!page_path.empty()) return outcome;
  // With standard output closed there is no one to tell.
  if (!env.StandardOutputFacts().exists()) return outcome;
  LineWriter out(env.StandardOutput());
  out.WriteLine(page);
  return Told(out.Flush(), "cannot write");
}

}  // namespace vantrel
