#ifndef VANTREL_COMMAND_LINE_COMMAND_H_
#define VANTREL_COMMAND_LINE_COMMAND_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// What a command line asks for.
enum class Action {
  // Answered by the command line itself.
  kUsageText,  // no arguments: the usage text alone
  kHelp,
  kVersion,
  kNoUsage,  // the arguments select nothing that can run
  kRefused,  // refused before any file is opened
  // Runs of the usages and views.
  kExtract,    // the first usage
  kWriteBack,  // the second usage
  kPlot,
  kDryRun,
  kEdit,
};

// A command line taken apart once: what runs, on which files.
struct Command {
  Action action = Action::kUsageText;
  std::string aiw;
  // The values file, when one is named (for kExtract, where the values go;
  // without one, to standard output).
  std::optional<std::string> values;
  // kPlot and kEdit: the picture or page named, "" for the default name.
  std::string output;
  // kNoUsage and kRefused: the one-line reason.
  std::string message;
};

// The lower-cased text after the last "." of `path` (directory parts
// included), or "" when it has none.
std::string GetFileExtension(std::string_view path);

// Decides what `args` ask for (args[0] is the program and is never looked
// at). Options are exact words before the paths; "--" ends them, and after
// it every argument is a path. "--help", "-h" and "--version" are options
// only as the one argument. An option word after a path, an option given
// twice or with another, or paths that do not fit are kNoUsage. Without
// options, the first path's extension "aiw" selects the first usage, else
// the second path's selects the second usage.
Command ParseCommandLine(const std::vector<std::string>& args);

}  // namespace vantrel

#endif  // VANTREL_COMMAND_LINE_COMMAND_H_
