#include "text/utf16_text_file.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "env/shown_text.h"
#include "memory_env.h"

namespace vantrel {
namespace {

using testing::StringInputFile;

// Little-endian UTF-16 of the ASCII `text`.
std::string Utf16(std::string_view text) {
  std::string units;
  for (char c : text) {
    units.push_back(c);
    units.push_back('\0');
  }
  return units;
}

struct FaultCase {
  std::string content;  // little-endian, without a mark
  Utf16Fault::Kind kind;
  std::uint64_t line;
};

TEST(Utf16TextFileTest, FailsTheReadAndTellsWhereTheTextStopsDecoding) {
  using Kind = Utf16Fault::Kind;
  const std::vector<FaultCase> cases = {
      {Utf16("0.5\n") + std::string("\x00\xDC", 2), Kind::kLowSurrogateAlone, 2},
      {Utf16("0.5\n0.6\n") + std::string("\x3D\xD8", 2), Kind::kHighSurrogateAlone, 3},
      {std::string("\x3D\xD8", 2) + Utf16("0\n"), Kind::kHighSurrogateAlone, 1},
      {Utf16("0.5\n") + "7", Kind::kOddByteCount, 2},
      // Without line feeds, lines end at carriage returns.
      {Utf16("0.5\r0.6\r") + "7", Kind::kOddByteCount, 3},
      {Utf16("0.5\r\n0.6\r\n") + "7", Kind::kOddByteCount, 3},
      // A pair read in two parts stays a pair.
      {std::string("\x3D\xD8\x00\xDE", 4) + Utf16("\n") + "7", Kind::kOddByteCount, 2},
  };
  for (const FaultCase& c : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, SIZE_MAX}) {
      const std::string shown =
          "content '" + ShownText(c.content) + "' chunk " + std::to_string(chunk);
      Utf16TextFile file(std::make_unique<StringInputFile>(c.content, chunk), false);
      char buffer[64];
      std::size_t count = 0;
      Status status;
      // Bounded: a file that hands out its text again never ends.
      for (int reads = 0; reads < 1000; ++reads) {
        status = file.Read(buffer, sizeof buffer, &count);
        if (!status.ok() || count == 0) break;
      }
      // Never an end of the file: a reader that does not ask for the fault
      // fails, and does not take the text for complete.
      EXPECT_EQ(status.code(), Status::Code::kReadFailed) << shown;
      ASSERT_TRUE(file.fault().has_value()) << shown;
      EXPECT_EQ(file.fault()->kind, c.kind) << shown;
      EXPECT_EQ(file.fault()->line, c.line) << shown;
      EXPECT_EQ(file.Read(buffer, sizeof buffer, &count).code(), Status::Code::kReadFailed)
          << shown;
    }
  }
}

}  // namespace
}  // namespace vantrel
