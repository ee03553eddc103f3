/*
 * Turns wide program arguments into UTF-8 strings, in order.
 */
#include "env/windows_args.h"

#include <cwchar>

#include "env/utf16.h"

namespace vantrel {

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    const wchar_t* arg = argv[i];
    // wchar_t and char16_t are distinct types even at equal size, so the units are copied over.
    std::u16string units(arg, arg + std::wcslen(arg));
    args.push_back(Utf16ToUtf8(units));
  }
  return args;
}

}  // namespace vantrel
