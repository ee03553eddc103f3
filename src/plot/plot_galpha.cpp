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
Status RefuseIfSame(Env& env, const std::string& picture, const std::string& path) {
  FileFacts picture_facts, facts;
  bool same = env.GetFacts(picture, &picture_facts).ok() && env.GetFacts(path, &facts).ok() &&
              facts.type == FileFacts::Type::kRegular && picture_facts.SameFileAs(facts);
  if (!same && picture != path) return Status::Ok();
  return Status::Refused(
      FileMessage("refusing to write the picture", picture, "it is '" + path + "' itself"));
}

Status WritePicture(Env& env, const PlotModel& model, const std::string& path) {
  ReplacedFile file(env, path, "picture");
  Status status = file.Open(false);
  if (!status.ok()) return status;
  LineWriter writer(file.file());
  WriteSvg(model, writer);
  status = writer.Flush();
  if (!status.ok()) return file.WriteFailure(status);
  // Not synced: the picture is drawn again in a moment, and the rename
  // alone keeps a viewer from ever opening half of one.
  return file.Commit(false);
}

}  // namespace

Status PlotGalpha(Env& env, const std::string* values_path, const std::string& aiw_path,
                  const std::string& picture_path) {
  ValuesFile values;
  Status status;
  if (values_path != nullptr) {
    status = CheckStandardStreamsAreNot(env, *values_path);
    if (status.ok()) status = ReadValuesFile(env, *values_path, &values);
    if (!status.ok()) return status;
  }
  Track track;
  status = ReadAiwTrack(env, aiw_path, &track);
  if (!status.ok()) return status;
  std::string picture = picture_path;
  if (picture.empty()) status = DefaultOutputPath(aiw_path, kPictureSuffix, "picture", &picture);
  if (status.ok()) status = RefuseIfSame(env, picture, aiw_path);
  if (status.ok() && values_path != nullptr) status = RefuseIfSame(env, picture, *values_path);
  if (!status.ok()) return status;

  const PlotModel model = BuildPlotModel(track, values_path != nullptr ? &values : nullptr,
                                         aiw_path, values_path != nullptr ? *values_path : "");
  const RoundTripGaps gaps = track.round_trip_gaps;
  track = Track();
  status = WritePicture(env, model, picture);
  if (!status.ok()) return status;
  // What the first usage warns of, for the values the picture shows.
  if (values_path == nullptr && gaps.count > 0) WriteMessageLine(env, RoundTripWarning(gaps));
  if (!picture_path.empty()) return status;
  // With standard output closed there is no one to tell.
  if (!env.StandardOutputFacts().exists()) return status;
  LineWriter out(env.StandardOutput());
  out.WriteLine(picture);
  return Told(out.Flush(), "cannot write");
}

}  // namespace vantrel
