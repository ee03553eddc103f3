#include "usages/message_line.h"

namespace vantrel {

void WriteMessageLine(Env& env, std::string_view message) {
  std::string line = "vantrel: ";
  line.append(message).append("\n");
  env.WriteStandardError(line);
}

}  // namespace vantrel
