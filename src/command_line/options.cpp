/*
 * Turns the argument list into an Options record. ParseOptions first looks for a lone help or
 * version word; otherwise TakeOptionWords consumes the option words at the front, and the mode it
 * settles on decides how the remaining paths are sorted. Plot and dry run get their paths in named
 * fields, while plain usages get them as a list in the order typed. A refusal comes back as a
 * status with its reason. No file is opened here, so paths are judged by their extensions alone.
 */
#include "command_line/options.h"

#include "command_line/run_command_line.h"
#include "usages/file_message.h"

namespace vantrel {
namespace {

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

Status Refuse(std::string_view arg, std::string_view reason) {
  return Status::NoUsage(FileMessage("cannot use the options", arg, reason));
}

// Takes the option words from the front of `args`; `*first_path` is the
// index of the first path, and `*word` the option as typed.
Status TakeOptionWords(const std::vector<std::string>& args, Mode* mode, std::size_t* first_path,
                       std::string* word_typed) {
  // Index 0 is the program's name. The loop stops at the first word that is not an option, so
  // "track.aiw --plot" yields two paths and no option.
  std::size_t i = 1;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    Mode word;
    if (arg == "--") {
      // Steps over the "--" itself, so that the next argument is the first path even if it looks
      // like an option.
      ++i;
      break;
    } else if (arg == "--plot") {
      word = Mode::kPlot;
    } else if (arg == "--dry-run" || arg == "-n") {
      word = Mode::kDryRun;
    } else {
      break;
    }
    // kUsages doubles as "no option taken yet". This test must come before the next one, which
    // would also catch a repeated option but give the wrong reason. "-n --dry-run" counts as a
    // repeat, since both words mean kDryRun.
    if (*mode == word) return Refuse(arg, "the option is given twice");
    if (*mode != Mode::kUsages) return Refuse(arg, "--plot and --dry-run cannot be combined");
    *mode = word;
    *word_typed = arg;
  }
  *first_path = i;
  return Status::Ok();
}

Status TakePlotPaths(const std::vector<std::string>& paths, Options* options) {
  // Index of the first path not yet used, which would be the picture: 1 after a lone AIW file, 2
  // after values and AIW.
  std::size_t next = 0;
  // An AIW file in first place settles the order, so in "a.aiw b.aiw" the second is taken as the
  // picture and refused below.
  if (!paths.empty() && GetFileExtension(paths[0]) == kAiwExtension) {
    options->aiw = paths[0];
    next = 1;
  } else if (paths.size() >= 2 && GetFileExtension(paths[1]) == kAiwExtension) {
    options->values = paths[0];
    options->aiw = paths[1];
    next = 2;
  } else {
    return Refuse("--plot", paths.empty() ? "an AIW file is needed"
                                          : "neither of the first two paths is an .aiw file");
  }
  if (next < paths.size()) {
    options->picture = paths[next];
    if (GetFileExtension(options->picture) != "svg") {
      return Refuse(options->picture, "the picture's name must end in .svg");
    }
  }
  // With "v.txt t.aiw p.svg extra", next is 2 and the path at index 3 is refused.
  if (next + 1 < paths.size()) return Refuse(paths[next + 1], "one path too many");
  return Status::Ok();
}

// `option` is the word typed: "--dry-run" or "-n".
Status TakeDryRunPaths(const std::vector<std::string>& paths, std::string_view option,
                       Options* options) {
  // Tested before the count, so that "t.aiw" alone or "t.aiw v.txt" is told about the order rather
  // than about a missing file.
  if (!paths.empty() && GetFileExtension(paths[0]) == kAiwExtension) {
    return Refuse(paths[0],
                  std::string(option) + " takes the values file first, then the AIW file");
  }
  // The count is tested first because paths[1] may not exist.
  if (paths.size() < 2 || GetFileExtension(paths[1]) != kAiwExtension) {
    return Refuse(option, "a values file and then an AIW file are needed");
  }
  if (paths.size() > 2) return Refuse(paths[2], "one path too many");
  options->values = paths[0];
  options->aiw = paths[1];
  return Status::Ok();
}

}  // namespace

// Appended directly to the usage text, hence the leading line feed. The help entry's two forms
// must stay in step with kSlashQuestionMarkIsHelp.
const std::string_view kOptionsText =
    "\nOptions (given before the file names; -- ends them):\n"
    "  --plot        Draws the racing line's groove as an SVG picture; with a text file first,\n"
    "                as writing its values would make it. The picture goes beside the .aiw file\n"
    "                unless a name ending in .svg follows.\n"
    "                Example: Vantrel --plot values.txt track.aiw\n"
    "  --dry-run, -n Makes every check of the second usage and lists the values that would\n"
    "                change, writing nothing.\n"
    "                Example: Vantrel --dry-run values.txt track.aiw\n"
#ifdef _WIN32
    "  --help, -h, /?\n"
    "                Shows this text.\n"
    "                Example: Vantrel /?\n"
#else
    "  --help, -h    Shows this text.\n"
    "                Example: Vantrel --help\n"
#endif
    "  --version     Shows the version.\n"
    "                Example: Vantrel --version\n"
    "  --            Ends the options, so that a file may be named like one.\n"
    "                Example: Vantrel -- -n track.aiw\n";

Status ParseOptions(const std::vector<std::string>& args, Options* options) {
  *options = Options();
  // A size of 2 means the program's name and one argument. "--help track.aiw" has size 3, and
  // TakeOptionWords does not know "--help", so both words end up as paths.
  if (args.size() == 2 && IsHelpWord(args[1])) {
    options->mode = Mode::kHelp;
    return Status::Ok();
  }
  if (args.size() == 2 && args[1] == "--version") {
    options->mode = Mode::kVersion;
    return Status::Ok();
  }
  std::size_t first_path = 1;
  std::string option;
  Status status = TakeOptionWords(args, &options->mode, &first_path, &option);
  if (!status.ok()) return status;
  // For "vantrel --plot v.txt t.aiw" first_path is 2, which leaves the two file names.
  std::vector<std::string> paths(args.begin() + static_cast<std::ptrdiff_t>(first_path),
                                 args.end());
  switch (options->mode) {
    case Mode::kPlot:
      return TakePlotPaths(paths, options);
    case Mode::kDryRun:
      return TakeDryRunPaths(paths, option, options);
    default:
      options->paths = std::move(paths);
      return Status::Ok();
  }
}

}  // namespace vantrel
