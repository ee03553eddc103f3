// The program's entry point: hands the arguments to RunMain, on Windows
// converted to UTF-8 from the UTF-16 the system gives, elsewhere as the bytes
// the system gives.

#include <string>
#include <vector>

#include "command_line/run_command_line.h"
#include "env/env.h"

#ifdef _WIN32
#include "env/windows_args.h"

#ifdef __MINGW32__
// Arguments reach the tool as typed: the run-time library must not expand
// "*.aiw" into file names, which would turn one AIW file into the values
// file of another.
extern "C" {
extern int _dowildcard;
int _dowildcard = 0;
}
#endif

int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
  return vantrel::RunMain(vantrel::Utf8Arguments(argc, argv), vantrel::Env::Default());
}
#else
int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  return vantrel::RunMain(args, vantrel::Env::Default());
}
#endif
