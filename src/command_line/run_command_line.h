#ifndef VANTREL_COMMAND_LINE_RUN_COMMAND_LINE_H_
#define VANTREL_COMMAND_LINE_RUN_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "command_line/command.h"
#include "env/env.h"
#include "usages/outcome.h"

namespace vantrel {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileFailed = 1;  // cannot open, create or replace; or refused
inline constexpr int kExitNoUsage = 2;
// A read, write or sync failed in the middle of a file, or memory ran out.
inline constexpr int kExitIoFailed = 3;

// Runs the usage or view that `command` selects (kExtract to kEdit); a
// command the command line answers itself runs nothing.
Outcome RunCommandLine(const Command& command, Env& env);

// The whole run of the tool: the command line parsed, its command run, and
// the answer: the texts, the error message and the usage text where they
// are due. Returns the exit status.
int RunMain(const std::vector<std::string>& args, Env& env);

}  // namespace vantrel

#endif  // VANTREL_COMMAND_LINE_RUN_COMMAND_LINE_H_
