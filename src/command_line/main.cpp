// The program's entry point: hands the arguments, as UTF-8, to RunMain.

#include <string>
#include <vector>

#include "command_line/run_command_line.h"
#include "env/env.h"

#ifdef _WIN32
#include "env/windows_args.h"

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
