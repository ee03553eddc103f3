#include "command_line/command.h"

#include <array>
#include <initializer_list>

#include "env/shown_text.h"
#include "env/status.h"
#include "text/case_fold.h"
#include "usages/file_message.h"

namespace vantrel {
namespace {

// The extension that marks a path as an AIW file, in any case.
constexpr std::string_view kAiwExtension = "aiw";

#ifdef _WIN32
// Windows programs answer "/?" with their help, and cmd users type it.
constexpr bool kSlashQuestionMarkIsHelp = true;
#else
constexpr bool kSlashQuestionMarkIsHelp = false;  // a path, like any other
#endif

bool IsHelpWord(std::string_view arg) {
  return arg == "--help" || arg == "-h" || (kSlashQuestionMarkIsHelp && arg == "/?");
}

// The options that choose what runs, by the words that name them.
struct RunOption {
  std::string_view word;
  Action action;
};
constexpr std::array<RunOption, 4> kRunOptions = {{
    {"--plot", Action::kPlot},
    {"--dry-run", Action::kDryRun},
    {"-n", Action::kDryRun},
    {"--edit", Action::kEdit},
}};

const RunOption* FindRunOption(std::string_view arg) {
  for (const RunOption& option : kRunOptions) {
    if (option.word == arg) return &option;
  }
  return nullptr;
}

// Every word that is an option somewhere on a command line.
bool IsOptionWord(std::string_view arg) {
  return arg == "--" || arg == "--version" || IsHelpWord(arg) || FindRunOption(arg) != nullptr;
}

bool IsAiwPath(std::string_view path) { return GetFileExtension(path) == kAiwExtension; }

// A command that only `action` and `message` describe.
Command CommandFor(Action action, std::string message) {
  Command command;
  command.action = action;
  command.message = std::move(message);
  return command;
}

Command Refuse(std::string_view arg, std::string_view reason) {
  return CommandFor(Action::kNoUsage, FileMessage("cannot use the options", arg, reason));
}

Command NoUsage(std::string_view path, std::string_view reason) {
  return CommandFor(Action::kNoUsage, FileMessage("no usage selected", path, reason));
}

// The option words at the front of `args`: `*option` is the one that
// chooses what runs (null for the usages), `*first_path` the index of the
// first path and `*after_dashes` whether "--" came before it. A refusal is
// returned as a verdict.
std::optional<Command> TakeOptionWords(const std::vector<std::string>& args,
                                       const RunOption** option, std::size_t* first_path,
                                       bool* after_dashes) {
  std::size_t i = 1;
  for (; i < args.size(); ++i) {
    if (args[i] == "--") {
      *after_dashes = true;
      ++i;
      break;
    }
    const RunOption* word = FindRunOption(args[i]);
    if (word == nullptr) break;
    if (*option != nullptr && (*option)->action == word->action) {
      return Refuse(args[i], "the option is given twice");
    }
    if (*option != nullptr) {
      return Refuse(args[i], "cannot be combined with " + std::string((*option)->word));
    }
    *option = word;
  }
  *first_path = i;
  return std::nullopt;
}

// The first usage for an AIW file first, else the second usage for an AIW
// file second. Arguments after the second are not looked at.
Command TakeUsagePaths(const std::vector<std::string>& paths) {
  Command command;
  if (paths.empty()) return NoUsage("", "an AIW file is needed");
  if (IsAiwPath(paths[0])) {
    command.action = Action::kExtract;
    command.aiw = paths[0];
    if (paths.size() < 2) return command;
    // Written out, values would replace the other track.
    if (IsAiwPath(paths[1])) {
      return CommandFor(Action::kRefused,
                        "refusing to write values into an AIW file: '" + ShownText(paths[1]) + "'");
    }
    command.values = paths[1];
    return command;
  }
  if (paths.size() < 2) return NoUsage(paths[0], "not an .aiw file, and no AIW file follows it");
  if (!IsAiwPath(paths[1])) {
    return NoUsage(paths[0], "neither it nor '" + ShownText(paths[1]) + "' is an .aiw file");
  }
  command.action = Action::kWriteBack;
  command.values = paths[0];
  command.aiw = paths[1];
  return command;
}

// "[values file] <aiw file> [output]", the output's name ending in one of
// `extensions`; `output_rule` says so when it does not.
Command TakeViewPaths(const RunOption& option, const std::vector<std::string>& paths,
                      std::initializer_list<std::string_view> extensions,
                      std::string_view output_rule) {
  Command command;
  command.action = option.action;
  std::size_t next = 0;
  if (!paths.empty() && IsAiwPath(paths[0])) {
    command.aiw = paths[0];
    next = 1;
  } else if (paths.size() >= 2 && IsAiwPath(paths[1])) {
    command.values = paths[0];
    command.aiw = paths[1];
    next = 2;
  } else {
    return Refuse(option.word, paths.empty() ? "an AIW file is needed"
                                             : "neither of the first two paths is an .aiw file");
  }
  if (next < paths.size()) {
    command.output = paths[next];
    const std::string extension = GetFileExtension(command.output);
    bool fits = false;
    for (std::string_view e : extensions) fits = fits || extension == e;
    if (!fits) return Refuse(command.output, output_rule);
  }
  if (next + 1 < paths.size()) return Refuse(paths[next + 1], "one path too many");
  return command;
}

Command TakeDryRunPaths(const RunOption& option, const std::vector<std::string>& paths) {
  if (!paths.empty() && IsAiwPath(paths[0])) {
    return Refuse(paths[0],
                  std::string(option.word) + " takes the values file first, then the AIW file");
  }
  if (paths.size() < 2 || !IsAiwPath(paths[1])) {
    return Refuse(option.word, "a values file and then an AIW file are needed");
  }
  if (paths.size() > 2) return Refuse(paths[2], "one path too many");
  Command command;
  command.action = Action::kDryRun;
  command.values = paths[0];
  command.aiw = paths[1];
  return command;
}

}  // namespace

std::string GetFileExtension(std::string_view path) {
  std::string folded = Folded(path);
  std::string::size_type point = folded.rfind('.');
  if (point == std::string::npos) return std::string();
  return folded.substr(point + 1);
}

Command ParseCommandLine(const std::vector<std::string>& args) {
  if (args.size() < 2) return Command();
  if (args.size() == 2 && IsHelpWord(args[1])) return CommandFor(Action::kHelp, "");
  if (args.size() == 2 && args[1] == "--version") return CommandFor(Action::kVersion, "");

  const RunOption* option = nullptr;
  std::size_t first_path = 1;
  bool after_dashes = false;
  if (std::optional<Command> refused = TakeOptionWords(args, &option, &first_path, &after_dashes)) {
    return *refused;
  }
  const std::vector<std::string> paths(args.begin() + static_cast<std::ptrdiff_t>(first_path),
                                       args.end());
  // An option word typed after a file name would otherwise be taken for a
  // file, or silently dropped.
  for (std::size_t i = 1; !after_dashes && i < paths.size(); ++i) {
    if (IsOptionWord(paths[i])) return Refuse(paths[i], "options go before the file names");
  }
  if (option == nullptr) return TakeUsagePaths(paths);
  switch (option->action) {
    case Action::kPlot:
      return TakeViewPaths(*option, paths, {"svg"}, "the picture's name must end in .svg");
    case Action::kEdit:
      return TakeViewPaths(*option, paths, {"html", "htm"},
                           "the page's name must end in .html or .htm");
    default:
      return TakeDryRunPaths(*option, paths);
  }
}

}  // namespace vantrel
