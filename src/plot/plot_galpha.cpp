#include "plot/plot_galpha.h"

#include <memory>

#include "aiw/track.h"
#include "plot/plot_model.h"
#include "plot/svg_document.h"
#include "text/line_writer.h"
#include "usages/extract_galpha.h"
#include "usages/file_message.h"
#include "usages/usage_files.h"
#include "usages/values_file.h"
#include "usages/view_files.h"

namespace vantrel {
namespace {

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
  ViewFiles files;
  Outcome outcome =
      ReadViewFiles(env, values_path, aiw_path, picture_path, kPictureSuffix, "picture", &files);
  if (!outcome.ok()) return outcome;
  const PlotModel model =
      BuildPlotModel(files.track, values_path != nullptr ? &files.values : nullptr, aiw_path,
                     values_path != nullptr ? *values_path : "");
  // The model holds what the picture shows: the track can go.
  files.track = Track();
  outcome = WritePicture(env, model, files.output);
  if (!outcome.ok()) return outcome;
  return TellViewWritten(env, values_path, picture_path, files);
}

}  // namespace vantrel
