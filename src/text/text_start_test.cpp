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
    for (std::size_t chunk : {SIZE_MAX, std::size_t{1}}) {
      FileWithStart file(std::make_unique<StringInputFile>(c.content, chunk));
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
  file.Skip(MarkLength(MarkAtStart(file.start())));
  EXPECT_EQ(ReadAll(file), "0.5\n");
}

TEST(TextStartTest, FindsUtf16AiwFilesOnly) {
  struct Case {
    std::string content;
    bool utf16;
  };
  const std::vector<Case> cases = {
      {std::string("\xFF\xFE[\0H\0", 6), true},
      {std::string("\xFE\xFF\0[\0H", 6), true},
      {"\xEF\xBB\xBF[HEADER]\r\n", false},
      {"[", false},
      {"", false},
      {std::string("\0\0\0\xFF\xFE", 5), false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<InputFile> aiw = std::make_unique<StringInputFile>(c.content, 1);
    bool utf16 = !c.utf16;
    EXPECT_TRUE(FindUtf16Aiw(&aiw, &utf16).ok()) << ShownText(c.content);
    EXPECT_EQ(utf16, c.utf16) << ShownText(c.content);
    // Every byte is still there for the reader.
    EXPECT_EQ(ReadAll(*aiw), c.content) << ShownText(c.content);
  }
}

TEST(TextStartTest, PassesOnAReadError) {
  FileWithStart file(std::make_unique<StringInputFile>("abc", 1, 1));
  EXPECT_EQ(file.ReadStart(3).code(), Status::Code::kReadFailed);
}

}  // namespace
}  // namespace vantrel
