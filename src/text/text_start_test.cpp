/*
 * Checks that looking at the first bytes of an input tells what kind of text it is and uses none
 * of it up. Each case puts a literal into an in-memory file that hands out its bytes in chunks of
 * a chosen size, looks at the start, then drains the same file and compares the result with the
 * whole literal. The look has to come first and the draining last, since start() holds nothing
 * useful before ReadStart() and a drained file has nothing left to look at.
 */
#include "text/text_start.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "env/shown_text.h"
#include "memory_env.h"

namespace vantrel {
namespace {

using testing::StringInputFile;

// Reads in pieces of at most five bytes, so a longer content takes several calls and crosses from
// the bytes kept by the look to those still in the file: the eleven bytes of three NULs and
// "[HEADER]" need at least three. A failed read ends the loop as the end of the file does, and
// shows in the comparison as missing text.
std::string ReadAll(InputFile& file) {
  std::string content;
  char buffer[5];
  std::size_t count = 0;
  while (file.Read(buffer, sizeof buffer, &count).ok() && count > 0) content.append(buffer, count);
  return content;
}

struct StartCase {
  std::string content;
  ByteOrderMark mark;
};

TEST(TextStartTest, TellsTheMarkAndKeepsEveryByteForTheReader) {
  // A literal is split where a hex digit follows the mark: a hex escape takes in every hex digit
  // after it, so "\xBF0" would be read as one escape.
  const std::vector<StartCase> cases = {
      {"", ByteOrderMark::kNone},
      {"\xEF\xBB", ByteOrderMark::kNone},
      {"\xEF\xBB\xBF", ByteOrderMark::kUtf8},
      {"\xEF\xBB\xBF"
       "0.5\n",
       ByteOrderMark::kUtf8},
      {"\xFF\xFE"
       "0\0",
       ByteOrderMark::kUtf16LittleEndian},
      {"\xFE\xFF\0"
       "0",
       ByteOrderMark::kUtf16BigEndian},
      {"\xFF", ByteOrderMark::kNone},
      {std::string(3, '\0') + "[HEADER]", ByteOrderMark::kNone},
  };
  for (const StartCase& c : cases) {
    // SIZE_MAX lets a read give all that is asked for; with 1 the three bytes of the start have to
    // be gathered over several reads.
    for (std::size_t chunk : {SIZE_MAX, std::size_t{1}}) {
      FileWithStart file(std::make_unique<StringInputFile>(c.content, chunk));
      // Three bytes hold the longest mark tested here, the UTF-8 one. A shorter content is no
      // error: start() is then just as short, as substr(0, 3) is.
      ASSERT_TRUE(file.ReadStart(3).ok());
      const std::string shown =
          "content '" + ShownText(c.content) + "' chunk " + std::to_string(chunk);
      EXPECT_EQ(file.start(), c.content.substr(0, 3)) << shown;
      EXPECT_EQ(MarkAtStart(file.start()), c.mark) << shown;
      EXPECT_EQ(ReadAll(file), c.content) << shown;
    }
  }
}

TEST(TextStartTest, SkipsAMark) {
  FileWithStart file(
      std::make_unique<StringInputFile>("\xEF\xBB\xBF"
                                        "0.5\n",
                                        1));
  ASSERT_TRUE(file.ReadStart(3).ok());
  // The length is taken from start() before anything is skipped. Here it is 3, which leaves the
  // four bytes "0.5\n".
  file.Skip(MarkLength(MarkAtStart(file.start())));
  EXPECT_EQ(ReadAll(file), "0.5\n");
}

TEST(TextStartTest, FindsUtf16AiwFilesOnly) {
  struct Case {
    std::string content;
    bool utf16;
  };
  // The byte counts are given because a string made from a plain literal ends at its first NUL. In
  // the last case the mark comes after three NULs, not at the start, and so does not count.
  const std::vector<Case> cases = {
      {std::string("\xFF\xFE[\0H\0", 6), true},
      {std::string("\xFE\xFF\0[\0H", 6), true},
      {"\xEF\xBB\xBF[HEADER]\r\n", false},
      {"[", false},
      {"", false},
      {std::string("\0\0\0\xFF\xFE", 5), false},
  };
  for (const Case& c : cases) {
    // The pointer itself is handed over by address, so the call can put another file in its place;
    // what is read afterwards has to go through `aiw`.
    std::unique_ptr<InputFile> aiw = std::make_unique<StringInputFile>(c.content, 1);
    // Starts as the wrong answer, so that a call that leaves it unset fails the check.
    bool utf16 = !c.utf16;
    EXPECT_TRUE(FindUtf16Aiw(&aiw, &utf16).ok()) << ShownText(c.content);
    EXPECT_EQ(utf16, c.utf16) << ShownText(c.content);
    // Every byte is still there for the reader.
    EXPECT_EQ(ReadAll(*aiw), c.content) << ShownText(c.content);
  }
}

// `ascii` as UTF-16 without a mark.
std::string Utf16Bytes(std::string_view ascii, bool big_endian) {
  std::string bytes;
  for (char c : ascii) {
    // The zero byte goes first in big-endian text: 'w' becomes 00 77 there and 77 00 in
    // little-endian text.
    bytes.push_back(big_endian ? '\0' : c);
    bytes.push_back(big_endian ? c : '\0');
  }
  return bytes;
}

TEST(TextStartTest, FindsUtf16AiwFilesWithoutAMark) {
  const std::string track = "[Waypoint]\r\nwp_pos=(12.5,0.25,-3.0)\r\nWP_PTRS=(1,0,-1,0)\r\n";
  const std::string nuls(6, '\0');
  // Where the key ends exactly at the end of the span looked at, and a
  // byte past it.
  const std::string to_span(kUtf16KeySpan - 6, 'x');
  // "wp_" takes six bytes as UTF-16. One more byte of filler than in `to_span` puts the last of
  // the six outside the span, and the key must then go unnoticed.
  const std::string past_span(kUtf16KeySpan - 5, 'x');
  struct KeyCase {
    std::string content;
    bool refused;  // as UTF-16
  };
  const std::vector<KeyCase> cases = {
      {Utf16Bytes(track, false), true},
      {Utf16Bytes(track, true), true},
      {Utf16Bytes("WP_PTRS=(1,0,-1,0)", false), true},
      {Utf16Bytes("Wp_BranchID=(0)", true), true},
      {nuls + Utf16Bytes(track, false), true},
      {to_span + Utf16Bytes("wp_", false), true},
      {to_span + Utf16Bytes("wp_", true), true},
      {past_span + Utf16Bytes("wp_", false), false},
      {past_span + Utf16Bytes("wp_", true), false},
      // The NUL bytes of a first line are ordinary bytes, next to a key too.
      {nuls + "\r\n" + track, false},
      {nuls + track, false},
      {"wp_" + nuls + "wp_pos=(1,2,3)\r\n", false},
      {"w" + nuls + "p" + nuls, false},
      // Other UTF-16 text, and parts of the key, are not enough.
      {Utf16Bytes("wp_", false).substr(0, 5), false},
      {Utf16Bytes("wp", false) + "_x", false},
      {Utf16Bytes("wp_", true).substr(1), false},
      {Utf16Bytes("wpx_", false), false},
      {Utf16Bytes("w_p_", true), false},
      {Utf16Bytes("[Waypoint]\r\n", false), false},
  };
  for (const KeyCase& c : cases) {
    // Seven is odd, so reads end in the middle of units and of the key, which must be found all
    // the same.
    for (std::size_t chunk : {SIZE_MAX, std::size_t{7}}) {
      std::unique_ptr<InputFile> aiw = std::make_unique<StringInputFile>(c.content, chunk);
      bool utf16 = !c.refused;
      const Status status = FindUtf16Aiw(&aiw, &utf16);
      const std::string shown =
          "content '" + ShownText(c.content.substr(0, 80)) + "' chunk " + std::to_string(chunk);
      EXPECT_TRUE(status.ok()) << shown << ": " << status.message();
      EXPECT_EQ(utf16, c.refused) << shown;
      EXPECT_EQ(ReadAll(*aiw), c.content) << shown;
    }
  }
}

TEST(TextStartTest, PassesOnAReadError) {
  // A failing read must not pass for the end of a short file, for which ReadStart() succeeds.
  FileWithStart file(std::make_unique<StringInputFile>("abc", 1, 1));
  EXPECT_EQ(file.ReadStart(3).code(), Status::Code::kReadFailed);
}

}  // namespace
}  // namespace vantrel
