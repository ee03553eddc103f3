#include "command_line/run_command_line.h"

#include <new>

#include "command_line/options.h"
#include "env/shown_text.h"
#include "plot/plot_galpha.h"
#include "text/case_fold.h"
#include "text/line_writer.h"
#include "usages/dry_run.h"
#include "usages/extract_galpha.h"
#include "usages/file_message.h"
#include "usages/message_line.h"
#include "usages/write_galpha.h"

namespace vantrel {
namespace {

constexpr std::string_view kAiwExtension = "aiw";

// Writes `text` to standard output; a failure is reported and becomes the
// exit status.
int PrintToStandardOutput(Env& env, std::string_view text, int status) {
  LineWriter writer(env.StandardOutput());
  writer.WriteText(text);
  Status written = writer.Flush();
  if (!written.ok()) {
    WriteMessageLine(env, Told(written, "cannot write").message());
    return kExitIoFailed;
  }
  return status;
}

// The exit status for a failure, and the usage text where it is due.
int AnswerFailure(Env& env, Status::Code code) {
  switch (code) {
    case Status::Code::kNoUsage:
      return PrintToStandardOutput(env, kUsageText, kExitNoUsage);
    case Status::Code::kOpenFailed:
    case Status::Code::kCreateFailed:
    case Status::Code::kRenameFailed:
    case Status::Code::kFileInUse:
      return PrintToStandardOutput(env, kUsageText, kExitFileFailed);
    case Status::Code::kRefused:
    case Status::Code::kLinkNotFollowed:
      return kExitFileFailed;
    case Status::Code::kReadFailed:
    case Status::Code::kWriteFailed:
    case Status::Code::kSyncFailed:
    case Status::Code::kCloseFailed:
    case Status::Code::kSetAttributesFailed:
    case Status::Code::kOutOfMemory:
    case Status::Code::kOk:
      break;
  }
  return kExitIoFailed;
}

}  // namespace

const std::string_view kUsageText =
    "Vantrel  a program to help in the editing of Groove Alpha values in an .AIW file\n"
    "\nFirst Usage:- Vantrel <aiw filename> [Text File] Outputs the wp_galpha values of the "
    "racing line. If the text file is not given, output will be to the console\n\n"
    "Second Usage:- Vantrel <Text File> <aiw filename> Write the wp_galpha values present in "
    "the text file to the .aiw file\n\n"
    "Which argument has the .aiw extension determines the useage.\n";

std::string GetFileExtension(std::string_view path) {
  std::string folded = Folded(path);
  std::string::size_type point = folded.rfind('.');
  if (point == std::string::npos) return std::string();
  return folded.substr(point + 1);
}

Status RunCommandLine(const std::vector<std::string>& args, Env& env) {
  if (args.size() < 2) {
    return Status(Status::Code::kNoUsage, "no usage selected: '': an AIW file is needed");
  }
  if (GetFileExtension(args[1]) == kAiwExtension) {
    return ExtractGalphaValues(env, args[1], args.size() > 2 ? &args[2] : nullptr);
  }
  if (args.size() < 3) {
    return Status(
        Status::Code::kNoUsage,
        FileMessage("no usage selected", args[1], "not an .aiw file, and no AIW file follows it"));
  }
  if (GetFileExtension(args[2]) == kAiwExtension) {
    return WriteGalphaValues(env, args[1], args[2]);
  }
  return Status::NoUsage(FileMessage(
      "no usage selected", args[1], "neither it nor '" + ShownText(args[2]) + "' is an .aiw file"));
}

namespace {

// Runs what the options ask for, or the usage the paths choose.
Status RunChosen(const std::vector<std::string>& args, const Options& options, Env& env) {
  switch (options.mode) {
    case Mode::kPlot:
      return PlotGalpha(env, options.values.empty() ? nullptr : &options.values, options.aiw,
                        options.picture);
    case Mode::kDryRun:
      return DryRunGalpha(env, options.values, options.aiw);
    default:
      break;
  }
  std::vector<std::string> usage_args = {args[0]};
  usage_args.insert(usage_args.end(), options.paths.begin(), options.paths.end());
  return RunCommandLine(usage_args, env);
}

}  // namespace

int RunMain(const std::vector<std::string>& args, Env& env) {
  if (args.size() < 2) return PrintToStandardOutput(env, kUsageText, kExitOk);
  Options options;
  Status status = ParseOptions(args, &options);
  if (status.ok() && options.mode == Mode::kHelp) {
    return PrintToStandardOutput(env, std::string(kUsageText) + std::string(kOptionsText), kExitOk);
  }
  if (status.ok() && options.mode == Mode::kVersion) {
    return PrintToStandardOutput(env, "vantrel " VANTREL_VERSION "\n", kExitOk);
  }
  if (status.ok()) {
    try {
      status = RunChosen(args, options, env);
    } catch (const std::bad_alloc&) {
      // Thrown past the usage, whose files are closed and whose temporary
      // file is removed on the way.
      status = Status(Status::Code::kOutOfMemory, "out of memory");
    }
  }
  if (status.ok()) return kExitOk;
  WriteMessageLine(env, status.message());
  return AnswerFailure(env, status.code());
}

}  // namespace vantrel
