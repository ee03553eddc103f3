// The parts of running the built program that every platform shares.

#include "run_program.h"

namespace vantrel::testing {

std::string VantrelBinary() { return VANTREL_BINARY; }

RunResult RunVantrel(std::vector<std::string> args) {
  RunOptions options;
  options.args = std::move(args);
  return RunVantrel(options);
}

}  // namespace vantrel::testing
