#include "env/write_behind_posix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>
#include <vector>

namespace vantrel {
namespace {

// Blocks of a few bytes each, told apart by their number.
std::vector<std::string> Blocks(int count) {
  std::vector<std::string> blocks;
  for (int i = 0; i < count; ++i) {
    std::string block = "<";
    block.append(std::to_string(i)).append(">");
    blocks.push_back(block);
  }
  return blocks;
}

TEST(WriteBehindTest, WritesEveryBlockInOrderBeforeAndAfterItsThreadStarts) {
  for (std::size_t threshold : {std::size_t{0}, std::size_t{40}, std::size_t{1} << 20}) {
    std::string file;
    std::thread::id caller = std::this_thread::get_id();
    bool on_caller = false, elsewhere = false;
    WriteBehind writer(
        [&](std::string_view block) {
          (std::this_thread::get_id() == caller ? on_caller : elsewhere) = true;
          file.append(block);
          return 0;
        },
        threshold);
    std::string expected;
    for (const std::string& block : Blocks(200)) {
      std::string copy = block;
      ASSERT_EQ(writer.Write(copy), 0);
      copy.assign(copy.size(), '#');  // the writer keeps its own copy
      expected += block;
    }
    ASSERT_EQ(writer.Finish(), 0);
    EXPECT_EQ(file, expected) << "threshold " << threshold;
    EXPECT_EQ(on_caller, threshold > 0) << "threshold " << threshold;
    EXPECT_EQ(elsewhere, threshold < expected.size()) << "threshold " << threshold;
  }
}

TEST(WriteBehindTest, ReportsAFailedWriteAndWritesNothingAfterIt) {
  for (std::size_t threshold : {std::size_t{0}, std::size_t{1} << 20}) {
    std::string file;
    WriteBehind writer(
        [&](std::string_view block) {
          if (block == "<5>") return ENOSPC;
          file.append(block);
          return 0;
        },
        threshold);
    int first_error = 0;
    for (const std::string& block : Blocks(50)) {
      const int error = writer.Write(block);
      if (first_error == 0) first_error = error;
      if (first_error != 0) {
        EXPECT_EQ(error, ENOSPC);
      }
    }
    EXPECT_EQ(writer.Finish(), ENOSPC) << "threshold " << threshold;
    EXPECT_EQ(writer.Finish(), ENOSPC);
    EXPECT_EQ(file, "<0><1><2><3><4>") << "threshold " << threshold;
  }
}

}  // namespace
}  // namespace vantrel
