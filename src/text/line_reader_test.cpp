#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env/shown_text.h"
#include "memory_env.h"

namespace vantrel {
namespace {

using testing::StringInputFile;

std::vector<std::string> ReadAll(const std::string& content, std::size_t chunk, std::size_t block) {
  StringInputFile file(content, chunk);
  LineReader reader(file, block);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(&line)) lines.emplace_back(line);
  EXPECT_TRUE(reader.status().ok()) << reader.status().message();
  return lines;
}

struct LineCase {
  std::string input;
  std::vector<std::string> lines;
};

TEST(LineReaderTest, SplitsLinesByTheReadingRules) {
  const std::vector<LineCase> cases = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"\n", {""}},
      {"\n\n", {"", ""}},
      {"\r\n\r\n", {"", ""}},
      {"a\rb\n", {"a\rb"}},  // a lone CR is text
      {"a\r", {"a\r"}},      // also as the last byte of the file
      {"\r", {"\r"}},
      {"\r\r\n", {"\r"}},  // only the CR right before LF goes
      {"a\n\r", {"a", "\r"}},
      {"a\r\r\nb", {"a\r", "b"}},
      {std::string("a\0b\n\0\n", 6), {std::string("a\0b", 3), std::string("\0", 1)}},
      {"a\x1a"
       "b\n\x1a",
       {"a\x1a"
        "b",
        "\x1a"}},  // 0x1A is an ordinary byte
      {"\xff\xfe\n", {"\xff\xfe"}},
  };
  for (const LineCase& c : cases) {
    // Every chunking of the reads and a block smaller than the lines must
    // give the same lines.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, SIZE_MAX}) {
      for (std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
        EXPECT_EQ(ReadAll(c.input, chunk, block), c.lines)
            << "input '" << ShownText(c.input) << "' chunk " << chunk << " block " << block;
      }
    }
  }
}

// How each line ended, one letter a line: "L" for LF, "C" for CR LF, "-"
// for none.
std::string LineEnds(const std::string& content, std::size_t chunk, std::size_t block) {
  StringInputFile file(content, chunk);
  LineReader reader(file, block);
  std::string ends;
  reader.ForEachLine([&](std::string_view, LineEnd end) {
    ends.push_back(end == LineEnd::kLf ? 'L' : end == LineEnd::kCrLf ? 'C' : '-');
    return true;
  });
  return ends;
}

TEST(LineReaderTest, TellsHowEachLineEnded) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},        {"a", "-"},   {"a\n", "L"},       {"a\r\n", "C"},   {"\r\n\n", "CL"},
      {"\r\r\n", "C"}, {"a\r", "-"}, {"a\rb\n\r", "L-"}, {"\n\r\n", "LC"}, {"a\r\nb", "C-"},
  };
  for (const auto& [input, ends] : cases) {
    for (std::size_t chunk : {std::size_t{1}, SIZE_MAX}) {
      for (std::size_t block : {std::size_t{1}, std::size_t{4096}}) {
        EXPECT_EQ(LineEnds(input, chunk, block), ends)
            << "input '" << ShownText(input) << "' chunk " << chunk << " block " << block;
      }
    }
  }
  // Lines across the 64-byte masks: the byte behind each is its line end.
  std::string input, ends;
  for (int i = 0; i < 100; ++i) {
    input.append(std::string(static_cast<std::size_t>(i % 70), 'x')).append(i % 3 ? "\n" : "\r\n");
    ends.push_back(i % 3 ? 'L' : 'C');
  }
  EXPECT_EQ(LineEnds(input, SIZE_MAX, 4096), ends);
  EXPECT_EQ(LineEnds(input, 5, 64), ends);
}

TEST(LineReaderTest, EndsLinesAtCarriageReturnsOnlyInAFileWithoutLineFeeds) {
  const std::vector<LineCase> cases = {
      {"", {}},
      {"ab", {"ab"}},
      {"a\rb\r", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"\r", {""}},
      {"\r\r", {"", ""}},
      {"a\r\rb\r", {"a", "", "b"}},
      // A line feed anywhere makes carriage returns text, as ForEachLine reads them.
      {"a\rb\n", {"a\rb"}},
      {"a\r\nb\rc", {"a", "b\rc"}},
      {"a\rb\nc\r", {"a\rb", "c\r"}},
      {"\n\r", {"", "\r"}},
  };
  for (const LineCase& c : cases) {
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, SIZE_MAX}) {
      StringInputFile file(c.input, chunk);
      LineReader reader(file, 2);
      std::vector<std::string> lines;
      EXPECT_FALSE(reader.ForEachLineOfAnyEnd([&](std::string_view line) {
        lines.emplace_back(line);
        return true;
      }));
      EXPECT_EQ(lines, c.lines) << "input '" << ShownText(c.input) << "' chunk " << chunk;
    }
  }
  // A visit that stops ends the lines of carriage returns too.
  StringInputFile file("a\rb\rc\r");
  LineReader reader(file);
  std::vector<std::string> lines;
  EXPECT_TRUE(reader.ForEachLineOfAnyEnd([&](std::string_view line) {
    lines.emplace_back(line);
    return lines.size() < 2;
  }));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

TEST(LineReaderTest, DeliversALineLongerThanManyBlocks) {
  std::string longest(1 << 20, 'x');
  longest[12345] = '\r';
  std::string input = "short\r\n" + longest + "\r\nend";
  EXPECT_EQ(ReadAll(input, 1000, 64), (std::vector<std::string>{"short", longest, "end"}));
}

TEST(LineReaderTest, StopsWithTheErrorOfAFailedRead) {
  StringInputFile file("one\ntwo\nthree\n", SIZE_MAX, 6);
  LineReader reader(file, 4);
  std::string_view line;
  ASSERT_TRUE(reader.Next(&line));
  EXPECT_EQ(line, "one");
  EXPECT_FALSE(reader.Next(&line));  // "tw" was read, then the read failed
  EXPECT_EQ(reader.status().code(), Status::Code::kReadFailed);
  EXPECT_FALSE(reader.Next(&line));
}

}  // namespace
}  // namespace vantrel
