#include "env/windows_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel {
namespace {

TEST(IsDeviceNamespaceTest, TellsDevicesFromFilesOnADrive) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"\\\\.\\pipe\\vantrel", true},
      {"\\\\.\\NUL", true},
      {"//./COM1", true},
      {"\\\\./CON", true},
      {"\\\\.\\C:\\track.aiw", false},  // a file, in the device namespace's spelling
      {"\\\\.\\c:", false},
      {"\\\\?\\C:\\track.aiw", false},
      {"\\\\server\\share\\track.aiw", false},
      {"C:\\track.aiw", false},
      {"NUL", false},  // a DOS device name: opened like a file, and harmless to look at
      {"\\\\.", false},
      {"", false},
  };
  for (const auto& [path, device] : cases) {
    EXPECT_EQ(IsDeviceNamespace(Wide(path)), device) << path;
  }
}

TEST(SystemPathTest, LeavesShortPathsAlone) {
  for (const std::string path : {"track.aiw", "C:/tracks/track.aiw", "..\\track.aiw", "NUL",
                                 "\\\\.\\pipe\\vantrel", "\xC3\x89tape.aiw"}) {
    EXPECT_EQ(Narrow(SystemPath(path)), path);
  }
}

TEST(SystemPathTest, GivesLongPathsTheirLongForm) {
  const std::string name(250, 'x');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\tracks\\" + name, "\\\\?\\C:\\tracks\\" + name},
      // Made absolute first: the long form takes no "/", "." or "..".
      {"C:/tracks/./old/../" + name, "\\\\?\\C:\\tracks\\" + name},
      {"\\\\server\\share\\" + name, "\\\\?\\UNC\\server\\share\\" + name},
      {"\\\\?\\C:\\tracks\\" + name, "\\\\?\\C:\\tracks\\" + name},
      {"\\\\.\\pipe\\" + name, "\\\\.\\pipe\\" + name},
      {"C:\\\xC3\xA9\\" + name, "\\\\?\\C:\\\xC3\xA9\\" + name},
  };
  for (const auto& [path, system] : cases) {
    EXPECT_EQ(Narrow(SystemPath(path)), system) << path;
  }
}

TEST(SystemPathTest, ChoosesTheLongFormFromTheFullPathsLength) {
  // Real Windows enforces MAX_PATH on the full path, which Wine does not:
  // the choice is tested on its own, from a typed path and its full path.
  const std::string deep = "C:\\tracks\\" + std::string(240, 'd') + "\\";
  struct Case {
    std::string typed;
    std::string full;
    std::string system;
  };
  const std::vector<Case> cases = {
      // A short name in a deep current folder.
      {"track.aiw", deep + "track.aiw", "\\\\?\\" + deep + "track.aiw"},
      {"..\\track.aiw", deep + "track.aiw", "\\\\?\\" + deep + "track.aiw"},
      // Short enough with a temporary file's suffix added.
      {"track.aiw", "C:\\tracks\\track.aiw", "track.aiw"},
      {std::string(200, 'x'), "C:\\" + std::string(200, 'x'), std::string(200, 'x')},
      // Too long once the suffix is added.
      {std::string(236, 'x'), "C:\\" + std::string(236, 'x'),
       "\\\\?\\C:\\" + std::string(236, 'x')},
      {"t.aiw", "\\\\server\\share\\" + std::string(250, 's') + "\\t.aiw",
       "\\\\?\\UNC\\server\\share\\" + std::string(250, 's') + "\\t.aiw"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Narrow(ChooseSystemPath(Wide(c.typed), Wide(c.full))), c.system)
        << c.typed << " in " << c.full;
  }
}

}  // namespace
}  // namespace vantrel
