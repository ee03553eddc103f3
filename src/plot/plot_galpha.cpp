#include "plot/plot_galpha.h"

#include <memory>

#include "aiw/track.h"
#include "plot/plot_model.h"
#include "plot/svg_document.h"
#include "text/line_writer.h"
#include "usages/default_output_path.h"
#include "usages/extract_galpha.h"
#include "usages/file_message.h"
#include "usages/message_line.h"
#include "usages/usage_files.h"
#include "usages/values_file.h"

namespace vantrel {
namespace {

// Refuses a picture path that names `path`, a file the tool reads.
Outcome RefuseIfSame(Env& env, const std::string& picture, const std::string& path) {
  FileFacts picture_facts, facts;
  bool same = env.GetFacts(picture, &picture_facts).ok() && env.GetFacts(path, &facts).ok() &&
              facts.type == FileFacts::Type::kRegular && picture_facts.SameFileAs(facts);
  if (!same && picture != path) return Outcome::Ok();
  return Outcome::Refused(
      FileMessage("refusing to write the picture", picture, "it is '" + path + "' itself"));
}

Outcome WritePicture(Env& env, const PlotModel& model, const std::string& path) {
  ReplacedFile file(env, path, "picture");
  Outcome opened = file.Open(false);
  if (!opened.ok()) return opened;
  LineWriter writer(file.file());
  WriteSvg(model, writer);
  Status status = writer.Flush();
  if (!status.ok()) return file.WriteFailure(status);
  // Not synced: the picture is drawn again in a moment, and the rename
  // alone keeps a viewer from ever opening half of one.
  return file.Commit(false);
}

}  // namespace

Outcome PlotGalpha(Env& env, const std::string* values_path, const std::string& aiw_path,
                   const std::string& picture_path) {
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
  std::string picture = picture_path;
  if (picture.empty()) outcome = DefaultOutputPath(aiw_path, kPictureSuffix, "picture", &picture);
  if (outcome.ok()) outcome = RefuseIfSame(env, picture, aiw_path);
  if (outcome.ok() && values_path != nullptr) outcome = RefuseIfSame(env, picture, *values_path);
  if (!outcome.ok()) return outcome;

  const PlotModel model = BuildPlotModel(track, values_path != nullptr ? &values : nullptr,
                                         aiw_path, values_path != nullptr ? *values_path : "");
  const RoundTripGaps gaps = track.round_trip_gaps;
  track = Track();
  outcome = WritePicture(env, model, picture);
  if (!outcome.ok()) return outcome;
  // What the first usage warns of, for the values the picture shows.
  if (values_path == nullptr && gaps.count > 0) WriteMessageLine(env, RoundTripWarning(gaps));
  if (!picture_path.empty()) return outcome;
  // With standard output closed there is no one to tell.
  if (!env.StandardOutputFacts().exists()) return outcome;
  LineWriter out(env.StandardOutput());
  out.WriteLine(picture);
  return Told(out.Flush(), "cannot write");
}

}  // namespace vantrel
