/*
 * Gathers what a view of an AIW file needs and, once the view is written, says so. ReadViewFiles
 * goes through its steps in a fixed order and stops at the first that fails: values file, track,
 * output path, then a comparison of that path with each input. TellViewWritten comes after the
 * caller's own writing and takes the gaps and the settled path from the same ViewFiles, not the
 * track.
 */
#include "usages/view_files.h"

#include "text/line_writer.h"
#include "usages/default_output_path.h"
#include "usages/extract_galpha.h"
#include "usages/file_message.h"
#include "usages/message_line.h"
#include "usages/usage_files.h"

namespace vantrel {
namespace {

// Refuses an output path that names `path`, a file the tool reads.
Outcome RefuseIfSame(Env& env, const std::string& output, std::string_view kind,
                     const std::string& path) {
  FileFacts output_facts, facts;
  // This needs the facts of both paths and a regular input file. Where a lookup fails, `same` is
  // false and the plain comparison of the two names below still decides.
  bool same = env.GetFacts(output, &output_facts).ok() && env.GetFacts(path, &facts).ok() &&
              facts.type == FileFacts::Type::kRegular && output_facts.SameFileAs(facts);
  if (!same && output != path) return Outcome::Ok();
  return Outcome::Refused(FileMessage("refusing to write the " + std::string(kind), output,
                                      "it is '" + path + "' itself"));
}

}  // namespace

Outcome ReadViewFiles(Env& env, const std::string* values_path, const std::string& aiw_path,
                      const std::string& output_path, std::string_view suffix,
                      std::string_view kind, ViewFiles* files) {
  Outcome outcome;
  if (values_path != nullptr) {
    outcome = CheckStandardStreamsAreNot(env, *values_path);
    if (outcome.ok()) outcome = ReadValuesFile(env, *values_path, &files->values);
    if (!outcome.ok()) return outcome;
  }
  outcome = ReadAiwTrack(env, aiw_path, &files->track);
  if (!outcome.ok()) return outcome;
  files->gaps = files->track.round_trip_gaps;
  files->output = output_path;
  if (files->output.empty()) {
    outcome = DefaultOutputPath(aiw_path, suffix, kind, &files->output);
  }
  // A failed DefaultOutputPath falls through to here and is returned as it is, with no comparison
  // made.
  if (outcome.ok()) outcome = RefuseIfSame(env, files->output, kind, aiw_path);
  if (outcome.ok() && values_path != nullptr) {
    outcome = RefuseIfSame(env, files->output, kind, *values_path);
  }
  return outcome;
}

Status TellViewWritten(Env& env, const std::string* values_path, const std::string& output_path,
                       const ViewFiles& files) {
  if (values_path == nullptr && files.gaps.count > 0) {
    WriteMessageLine(env, RoundTripWarning(files.gaps));
  }
  // Tests the caller's argument, not files.output, which holds a path in both cases: a caller that
  // named the file is not told its name again.
  if (!output_path.empty()) return Status::Ok();
  // With standard output closed there is no one to tell.
  if (!env.StandardOutputFacts().exists()) return Status::Ok();
  LineWriter out(env.StandardOutput());
  out.WriteLine(files.output);
  return Told(out.Flush(), "cannot write");
}

}  // namespace vantrel
