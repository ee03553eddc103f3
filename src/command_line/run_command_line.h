#ifndef VANTREL_COMMAND_LINE_RUN_COMMAND_LINE_H_
#define VANTREL_COMMAND_LINE_RUN_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

#include "env/env.h"
#include "env/status.h"

namespace vantrel {

// The usage text, with "\n" line ends (written as CR LF).
extern const std::string_view kUsageText;

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileFailed = 1;  // cannot open, create or replace; or refused
inline constexpr int kExitNoUsage = 2;
// A read, write or sync failed in the middle of a file, or memory ran out.
inline constexpr int kExitIoFailed = 3;

// The lower-cased text after the last "." of `path` (directory parts
// included), or "" when it has none.
std::string GetFileExtension(std::string_view path);

// Chooses the usage from the arguments (args[0] is the program and is never
// looked at) and runs it: the first usage when the first argument's
// extension is "aiw", else the second usage when the second argument's is.
Status RunCommandLine(const std::vector<std::string>& args, Env& env);

// The whole run of the tool: help and version, the chosen usage, the usage
// text and the error message where they are due. Returns the exit status.
int RunMain(const std::vector<std::string>& args, Env& env);

}  // namespace vantrel

#endif  // VANTREL_COMMAND_LINE_RUN_COMMAND_LINE_H_
