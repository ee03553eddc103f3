#ifndef VANTREL_COMMAND_LINE_USAGE_TEXT_H_
#define VANTREL_COMMAND_LINE_USAGE_TEXT_H_

#include <string_view>

namespace vantrel {

// The usage text, with "\n" line ends (written as CR LF).
extern const std::string_view kUsageText;

// The options section that --help prints after the usage text.
extern const std::string_view kOptionsText;

}  // namespace vantrel

#endif  // VANTREL_COMMAND_LINE_USAGE_TEXT_H_
