#ifndef VANTREL_USAGES_FILE_MESSAGE_H_
#define VANTREL_USAGES_FILE_MESSAGE_H_

// The words of every message about a file: "<what>: '<path>': <reason>",
// as in "cannot open AIW file: 'track.aiw': No such file or directory", or,
// about one line of it, "<path>:<line>: <what>: '<text>'".
// The file layer tells only facts (an operation, a path, the system's
// reason); the usages, the views and the command line put them, and their
// own refusals, in this form here and nowhere else.

#include <cstdint>
#include <string>
#include <string_view>

#include "env/status.h"

namespace vantrel {

// "<what>: '<path>': <reason>", the path and the reason shown as
// ShownText() shows them, so that the message stays one line.
std::string FileMessage(std::string_view what, std::string_view path, std::string_view reason);

// "<path>:<line>: <what>: '<text>'", about a line of a file as an editor
// numbers its lines (from 1), the text cut short when it is long.
std::string LineMessage(std::string_view path, std::uint64_t line, std::string_view what,
                        std::string_view text);

// A failure of the file layer in the user's words, "<what>: '<path>':
// <reason>", the path as the user gave it. Keeps the status's code; an ok
// status stays as it is.
Status Told(const Status& status, std::string_view what, std::string_view path);

// The same with the path the file layer was given, or "<what> standard
// output: <reason>" for a failure on standard output, which has none.
Status Told(const Status& status, std::string_view what);

}  // namespace vantrel

#endif  // VANTREL_USAGES_FILE_MESSAGE_H_
