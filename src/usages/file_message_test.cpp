#include "usages/file_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

using Code = Status::Code;

TEST(FileMessageTest, TellsAFactOfTheFileLayerInOneForm) {
  struct Case {
    Status status;
    std::string what;
    bool typed_path;   // the path the user gave, else the file layer's own
    std::string path;  // as the user gave it
    std::string message;
  };
  const std::vector<Case> cases = {
      {Status::System(Code::kOpenFailed, "tracks/real.aiw", "No such file or directory"),
       "cannot open AIW file", false, "",
       "cannot open AIW file: 'tracks/real.aiw': No such file or directory"},
      // The path as typed, not the one links led to.
      {Status::System(Code::kOpenFailed, "tracks/real.aiw", "Permission denied"),
       "cannot open AIW file for writing", true, "link.aiw",
       "cannot open AIW file for writing: 'link.aiw': Permission denied"},
      // Standard output has no path.
      {Status::System(Code::kWriteFailed, "", "No space left on device"), "cannot write", false, "",
       "cannot write standard output: No space left on device"},
      // An empty path typed is still a path.
      {Status::System(Code::kOpenFailed, "", "Is a directory"),
       "cannot open values file for writing", true, "",
       "cannot open values file for writing: '': Is a directory"},
      // Control bytes keep the message on one line.
      {Status::System(Code::kCreateFailed, "a\nb.txt", "Read-only file system\r"),
       "cannot create values file", false, "",
       "cannot create values file: 'a\\x0Ab.txt': Read-only file system\\x0D"},
  };
  for (const Case& c : cases) {
    const Status told = c.typed_path ? Told(c.status, c.what, c.path) : Told(c.status, c.what);
    EXPECT_EQ(told.message(), c.message) << c.what;
    EXPECT_EQ(told.code(), c.status.code()) << c.what;
  }
  EXPECT_TRUE(Told(Status::Ok(), "cannot write").ok());
  EXPECT_EQ(LineMessage("values.txt", 3, "decimal comma", "0,65\x1B"),
            "values.txt:3: decimal comma: '0,65\\x1B'");
}

}  // namespace
}  // namespace vantrel
