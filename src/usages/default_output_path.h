#ifndef VANTREL_USAGES_DEFAULT_OUTPUT_PATH_H_
#define VANTREL_USAGES_DEFAULT_OUTPUT_PATH_H_

#include <string>
#include <string_view>

#include "env/temporary_name.h"
#include "usages/outcome.h"

namespace vantrel {

// The name of the file at `path` as a view shows it: without its folders
// ("/" or "\", on every system).
std::string BaseName(const std::string& path);

// Sets `*path` to where a view writes its file when none is named: beside
// the AIW file, its ".aiw" (the last four bytes of `aiw_path`) replaced by
// `suffix` (ASCII), as in ".galpha.svg". A name longer than a file name may be
// (counted in `units`) is refused before any file is touched, in one line
// that names the name tried and suggests a path of the `kind` of file
// ("picture") to give instead: the same name cut short to fit.
Outcome DefaultOutputPath(const std::string& aiw_path, std::string_view suffix,
                          std::string_view kind, std::string* path,
                          NameUnits units = kSystemNameUnits);

}  // namespace vantrel

#endif  // VANTREL_USAGES_DEFAULT_OUTPUT_PATH_H_
