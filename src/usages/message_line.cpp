/*
 * Builds each message as one string and hands it over in a single write; the caller keeps line
 * breaks out of it.
 */
#include "usages/message_line.h"

namespace vantrel {

void WriteMessageLine(Env& env, std::string_view message) {
  std::string line = "vantrel: ";
  line.append(message).append("\n");
  env.WriteStandardError(line);
}

std::string Counted(std::uint64_t n, std::string_view one, std::string_view many) {
  std::string text = std::to_string(n);
  text.append(" ").append(n == 1 ? one : many);
  return text;
}

}  // namespace vantrel
