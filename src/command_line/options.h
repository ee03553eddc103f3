#ifndef VANTREL_COMMAND_LINE_OPTIONS_H_
#define VANTREL_COMMAND_LINE_OPTIONS_H_

#include <string>
#include <string_view>
#include <vector>

#include "env/status.h"

namespace vantrel {

enum class Mode {
  kUsages,  // the two usages, chosen by the paths' extensions
  kHelp,
  kVersion,
  kPlot,
  kDryRun,
  kEdit,
};

// A command line taken apart. For kPlot, `values` is empty without a values
// file and `picture` empty when none was named; for kDryRun, `values` and
// `aiw` are set; for kUsages, `paths` holds the arguments after the options.
struct Options {
  Mode mode = Mode::kUsages;
  std::vector<std::string> paths;
  std::string values;
  std::string aiw;
  std::string picture;
};

// The options section that --help prints after the usage text.
extern const std::string_view kOptionsText;

// Reads the options: exact words before the paths ("--" ends them). "--help",
// "-h" and "--version" are options only as the one argument. An option given
// twice, "--plot" with "--dry-run", or paths that do not fit the option are
// a kNoUsage status with the reason.
Status ParseOptions(const std::vector<std::string>& args, Options* options);

}  // namespace vantrel

#endif  // VANTREL_COMMAND_LINE_OPTIONS_H_
