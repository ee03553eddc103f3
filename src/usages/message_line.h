#ifndef VANTREL_USAGES_MESSAGE_LINE_H_
#define VANTREL_USAGES_MESSAGE_LINE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "env/env.h"

namespace vantrel {

// Writes "vantrel: <message>" as one line on standard error: the form of
// every error and warning the tool gives. Lines on standard error end in a
// line feed alone.
void WriteMessageLine(Env& env, std::string_view message);

// "1 value", "2 values": `n` and the word for that many, `one` or `many`.
std::string Counted(std::uint64_t n, std::string_view one, std::string_view many);

}  // namespace vantrel

#endif  // VANTREL_USAGES_MESSAGE_LINE_H_
