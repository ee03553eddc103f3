#ifndef VANTREL_ENV_WINDOWS_ARGS_H_
#define VANTREL_ENV_WINDOWS_ARGS_H_

// The arguments of wmain, as the UTF-8 strings the rest of the tool takes.

#include <string>
#include <vector>

namespace vantrel {

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);

}  // namespace vantrel

#endif  // VANTREL_ENV_WINDOWS_ARGS_H_
