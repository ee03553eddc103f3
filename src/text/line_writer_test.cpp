/*
 * Runs the writer against a file held in memory, choosing buffer sizes that either force early
 * writes or hold everything back until Flush().
 */
#include "text/line_writer.h"

#include <gtest/gtest.h>

#include "memory_env.h"

namespace vantrel {
namespace {

using testing::StringOutputFile;

TEST(LineWriterTest, EndsEveryLineInCrLf) {
  StringOutputFile file;
  LineWriter writer(file, 8);
  writer.WriteLine("0.5");
  writer.WriteLine("");
  // The first two lines fill 5 + 2 = 7 of 8 bytes, so these 29 bytes force a flush and bypass the
  // buffer.
  writer.WriteLine("a line longer than the buffer");
  writer.WriteText("x\ny\n\nz");
  // Continues the unended "z", giving "za\rb"; the lone CR stays.
  writer.WriteLine("a\rb");
  ASSERT_TRUE(writer.Flush().ok());
  EXPECT_EQ(file.content(), "0.5\r\n\r\na line longer than the buffer\r\nx\r\ny\r\n\r\nza\rb\r\n");
}

// Lines of every length around the sizes the copy of a line treats apart.
TEST(LineWriterTest, WritesLinesOfEveryLengthWhole) {
  StringOutputFile file;
  LineWriter writer(file);
  std::string expected;
  for (std::size_t n = 0; n <= 130; ++n) {
    std::string line;
    // The first letter shifts with the length, so bytes copied to the wrong place show up.
    for (std::size_t i = 0; i < n; ++i) line.push_back(static_cast<char>('a' + (n + i) % 26));
    writer.WriteLine(line);
    expected.append(line).append("\r\n");
  }
  ASSERT_TRUE(writer.Flush().ok());
  EXPECT_EQ(file.content(), expected);
}

TEST(LineWriterTest, BuffersUntilFlushed) {
  StringOutputFile file;
  LineWriter writer(file, 1024);
  // 100 lines of 6 + 2 bytes make 800, which fits in 1024.
  for (int i = 0; i < 100; ++i) writer.WriteLine("0.1234");
  EXPECT_EQ(file.writes(), 0);
  ASSERT_TRUE(writer.Flush().ok());
  EXPECT_EQ(file.writes(), 1);
  EXPECT_EQ(file.content().size(), 800u);
}

TEST(LineWriterTest, KeepsTheFirstWriteError) {
  StringOutputFile file(10);
  LineWriter writer(file, 4);
  // Eleven bytes exceed the 4-byte buffer, so the write fails here, before any Flush().
  writer.WriteLine("0123456789x");
  EXPECT_FALSE(writer.ok());
  writer.WriteLine("more");
  Status status = writer.Flush();
  EXPECT_EQ(status.code(), Status::Code::kWriteFailed);
  EXPECT_NE(status.message().find("No space left"), std::string::npos);
}

}  // namespace
}  // namespace vantrel
