#include "command_line/run_command_line.h"

#include "env/shown_text.h"
#include "galpha/case_fold.h"
#include "galpha/extract_galpha.h"
#include "galpha/line_writer.h"
#include "galpha/message_line.h"
#include "galpha/write_galpha.h"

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
    WriteMessageLine(env, written.message());
    return kExitIoFailed;
  }
  return status;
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
    return Status::NoUsage("no usage selected: '': an AIW file is needed");
  }
  if (GetFileExtension(args[1]) == kAiwExtension) {
    return ExtractGalphaValues(env, args[1], args.size() > 2 ? &args[2] : nullptr);
  }
  if (args.size() < 3) {
    return Status::NoUsage(
        FileMessage("no usage selected", args[1], "not an .aiw file, and no AIW file follows it"));
  }
  if (GetFileExtension(args[2]) == kAiwExtension) {
    return WriteGalphaValues(env, args[1], args[2]);
  }
  return Status::NoUsage(FileMessage(
      "no usage selected", args[1], "neither it nor '" + ShownText(args[2]) + "' is an .aiw file"));
}

int RunMain(const std::vector<std::string>& args, Env& env) {
  if (args.size() < 2) return PrintToStandardOutput(env, kUsageText, kExitOk);
  if (args.size() == 2 && (args[1] == "--help" || args[1] == "-h")) {
    return PrintToStandardOutput(env, kUsageText, kExitOk);
  }
  if (args.size() == 2 && args[1] == "--version") {
    return PrintToStandardOutput(env, "vantrel " VANTREL_VERSION "\n", kExitOk);
  }

  Status status = RunCommandLine(args, env);
  if (status.ok()) return kExitOk;
  WriteMessageLine(env, status.message());
  switch (status.code()) {
    case Status::Code::kNoUsage:
      return PrintToStandardOutput(env, kUsageText, kExitNoUsage);
    case Status::Code::kOpenFailed:
      return PrintToStandardOutput(env, kUsageText, kExitFileFailed);
    case Status::Code::kRefused:
      return kExitFileFailed;
    case Status::Code::kIoFailed:
    case Status::Code::kOk:
      break;
  }
  return kExitIoFailed;
}

}  // namespace vantrel
