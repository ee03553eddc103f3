/*
 * Carries a command line through to an exit status. RunMain has it parsed, answers help, version,
 * usage and refusals itself, and passes the other actions through RunGuarded to RunCommandLine,
 * which picks the function that does the work. A failed outcome is first told on standard error;
 * AnswerFailure then chooses the exit status and whether the usage text follows.
 */
#include "command_line/run_command_line.h"

#include <new>
#include <string_view>

#include "command_line/usage_text.h"
#include "edit/edit_galpha.h"
#include "plot/plot_galpha.h"
#include "text/line_writer.h"
#include "usages/dry_run.h"
#include "usages/extract_galpha.h"
#include "usages/file_message.h"
#include "usages/message_line.h"
#include "usages/write_galpha.h"

namespace vantrel {
namespace {

// Writes `text` to standard output; a failure is reported and becomes the
// exit status.
int PrintToStandardOutput(Env& env, std::string_view text, int status) {
  LineWriter writer(env.StandardOutput());
  writer.WriteText(text);
  // The writer's result is read here, once the whole text has been handed over.
  Status written = writer.Flush();
  if (!written.ok()) {
    WriteMessageLine(env, Told(written, "cannot write").message());
    // Replaces the status asked for: a usage text due with exit status 2 ends in 3 if it cannot be
    // written.
    return kExitIoFailed;
  }
  return status;
}

// The exit status for a failed run, and the usage text where it is due.
int AnswerFailure(Env& env, const Outcome& outcome) {
  // A refusal is settled before the status code is looked at, and gets no usage text.
  if (outcome.refused()) return kExitFileFailed;
  switch (outcome.status().code()) {
    case Status::Code::kOpenFailed:
    case Status::Code::kCreateFailed:
    case Status::Code::kRenameFailed:
    case Status::Code::kFileInUse:
      // The file could not be opened, created or replaced, which a mistyped command line may
      // explain, so the usage text follows the message.
      return PrintToStandardOutput(env, kUsageText, kExitFileFailed);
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

const std::string* ValuesOf(const Command& command) {
  // Null stands for "no values file". The pointer leads into `command`, so it must not outlive it.
  return command.values ? &*command.values : nullptr;
}

// The run of `command`, with running out of memory told as any failure is.
Outcome RunGuarded(const Command& command, Env& env) {
  try {
    return RunCommandLine(command, env);
  } catch (const std::bad_alloc&) {
    // Thrown past the usage, whose files are closed and whose temporary
    // file is removed on the way.
    return Status(Status::Code::kOutOfMemory, "out of memory");
  }
}

}  // namespace

Outcome RunCommandLine(const Command& command, Env& env) {
  switch (command.action) {
    case Action::kExtract:
      return ExtractGalphaValues(env, command.aiw, ValuesOf(command));
    case Action::kWriteBack:
      // Dereferenced without a test: a kWriteBack command must carry values, and so must kDryRun
      // below. The actions that can do without them go through ValuesOf.
      return WriteGalphaValues(env, *command.values, command.aiw);
    case Action::kPlot:
      return PlotGalpha(env, ValuesOf(command), command.aiw, command.output);
    case Action::kDryRun:
      return DryRunGalpha(env, *command.values, command.aiw);
    case Action::kEdit:
      return EditGalpha(env, ValuesOf(command), command.aiw, command.output);
    case Action::kUsageText:
    case Action::kHelp:
    case Action::kVersion:
    case Action::kNoUsage:
    case Action::kRefused:
      break;
  }
  // Reached by the actions RunMain answers itself; success here means that nothing was run.
  return Outcome::Ok();
}

int RunMain(const std::vector<std::string>& args, Env& env) {
  const Command command = ParseCommandLine(args);
  switch (command.action) {
    case Action::kUsageText:
      return PrintToStandardOutput(env, kUsageText, kExitOk);
    case Action::kHelp:
      // The joined string is a temporary that lives until the call returns, long enough for the
      // string_view parameter.
      return PrintToStandardOutput(env, std::string(kUsageText) + std::string(kOptionsText),
                                   kExitOk);
    case Action::kVersion:
      return PrintToStandardOutput(env, "vantrel " VANTREL_VERSION "\n", kExitOk);
    case Action::kNoUsage:
      // The reason goes to standard error and the usage text to standard output, so redirecting
      // one leaves the other readable.
      WriteMessageLine(env, command.message);
      return PrintToStandardOutput(env, kUsageText, kExitNoUsage);
    case Action::kRefused:
      WriteMessageLine(env, command.message);
      return kExitFileFailed;
    default:
      break;
  }
  const Outcome outcome = RunGuarded(command, env);
  if (outcome.ok()) return kExitOk;
  // Told before AnswerFailure, which may print the usage text and, if that fails, adds a message
  // of its own.
  WriteMessageLine(env, outcome.message());
  return AnswerFailure(env, outcome);
}

}  // namespace vantrel
