// Fuzzes the line reader with arbitrary bytes, read in chunks and blocks of
// sizes taken from the input.
//
// The law: let T be the input with every CR LF pair turned into LF (pairs
// found left to right, so "\r\r\n" becomes "\r\n") and then, when T ends in
// LF, that one LF dropped. Joining the delivered lines with LF gives T
// exactly, and the number of lines is the number of LF bytes in the input,
// plus one when the input is not empty and does not end in LF. So the empty
// input gives no line, "\n" gives one empty line, and a lone CR, also one at
// the very end of the input, stays in its line as text. No delivered line
// contains LF, and the reader ends without an error.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "memory_env.h"
#include "text/line_reader.h"

namespace {

std::string Expected(std::string_view input) {
  std::string text;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n') continue;
    text.push_back(input[i]);
  }
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::size_t ExpectedCount(std::string_view input) {
  std::size_t count = 0;
  for (char c : input) count += c == '\n' ? 1 : 0;
  if (!input.empty() && input.back() != '\n') ++count;
  return count;
}

void Check(std::string_view input, std::size_t chunk, std::size_t block) {
  vantrel::testing::StringInputFile file{std::string(input), chunk};
  vantrel::LineReader reader(file, block);
  std::string joined;
  std::size_t count = 0;
  std::string_view line;
  while (reader.Next(&line)) {
    if (line.find('\n') != std::string_view::npos) std::abort();
    if (count > 0) joined.push_back('\n');
    joined.append(line);
    ++count;
  }
  if (!reader.status().ok()) std::abort();
  if (count != ExpectedCount(input)) std::abort();
  if (joined != Expected(input)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    Check({}, 1, 1);
    return 0;
  }
  // The first byte picks the sizes of the reads and of the reader's block.
  const std::size_t chunk = (data[0] & 0x0F) + 1u;
  const std::size_t block = ((data[0] >> 4) & 0x0F) + 1u;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  Check(input, chunk, block);
  Check(input, SIZE_MAX, vantrel::LineReader::kDefaultBlockSize);
  Check(input, SIZE_MAX, 64);
  return 0;
}
