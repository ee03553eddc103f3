#include "env/windows_path.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "scoped_temp_dir.h"

namespace vantrel {
namespace {

TEST(StoredNameTest, IsTheNameTheFolderHoldsHoweverItIsSpelt) {
  testing::ScopedTempDir dir;
  testing::WriteFile(dir.File("Track.aiw"), "");
  testing::WriteFile(dir.File("Harbour Night Race.aiw"), "");
  std::filesystem::create_directory(dir.path() / "Tracks");
  testing::WriteFile(dir.File("Tracks/Dune.aiw"), "");
  const std::string folder = dir.File("");
  // The 8.3 alias of the long name, where the file system makes one.
  std::wstring alias(MAX_PATH, L'\0');
  alias.resize(::GetShortPathNameW(Wide(dir.File("Harbour Night Race.aiw")).c_str(), alias.data(),
                                   MAX_PATH));
  alias.erase(0, alias.find_last_of(L"\\/") + 1);
  if (alias == L"Harbour Night Race.aiw") alias.clear();
  struct Case {
    std::wstring path;  // in the scratch folder, or long form where it starts with "\\?\"
    std::wstring stored;
  };
  const std::vector<Case> cases = {
      {L"Track.aiw", L"Track.aiw"},
      {L"TRACK.AIW", L"Track.aiw"},
      {L"track.aiw", L"Track.aiw"},
      {L"HARBOUR NIGHT RACE.AIW", L"Harbour Night Race.aiw"},
      {alias, L"Harbour Night Race.aiw"},
      // Only the last part is the file's name; the folders are left as typed.
      {L"TRACKS\\DUNE.AIW", L"Dune.aiw"},
      {L"tracks/dune.aiw", L"Dune.aiw"},
      {L"\\\\?\\" + Wide(folder) + L"TRACK.AIW", L"Track.aiw"},
      // No such file: the name as typed, for a file yet to be made.
      {L"Values.TXT", L"Values.TXT"},
      {L"MISSING\\Track.aiw", L"Track.aiw"},
      // A wildcard is no name to search for.
      {L"Tr?ck.aiw", L"Tr?ck.aiw"},
      {L"*.aiw", L"*.aiw"},
  };
  for (const Case& c : cases) {
    if (c.path.empty()) continue;  // no 8.3 alias here
    std::wstring path = c.path.rfind(L"\\\\?\\", 0) == 0 ? c.path : Wide(folder) + c.path;
    if (path.rfind(L"\\\\?\\", 0) == 0) std::replace(path.begin(), path.end(), L'/', L'\\');
    EXPECT_EQ(Narrow(StoredName(path)), Narrow(c.stored)) << Narrow(path);
  }
}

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
