// End-to-end tests of file names on Windows: names outside the ANSI code
// page, paths beyond MAX_PATH, and arguments that need quoting.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "env/utf16.h"
#include "env/windows_error.h"

#include "fixtures.h"
#include "run_program.h"
#include "windows_support.h"

namespace vantrel::testing {
namespace {

TEST(WindowsFileNameTest, NamesOutsideTheAnsiCodePageWorkInBothUsages) {
  struct Case {
    std::string aiw;
    std::string values;
  };
  const std::vector<Case> cases = {
      {"\xC3\x89tape de Spa.aiw", "valeurs \xC3\xA9t\xC3\xA9.txt"},        // Latin
      {"\xE9\x88\xB4\xE9\xB9\xBF.AIW", "\xE5\x80\xA4.txt"},                // CJK
      {"\xD1\x82\xD1\x80\xD0\xB5\xD0\xBA \xF0\x9F\x8F\x81.aiw", "v.txt"},  // outside the BMP
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("AIW file '" + c.aiw + "', values file '" + c.values + "'");
    ScopedTempDir dir;
    WriteFile(dir.File(c.aiw), kSampleTrack);

    // First usage, by names relative to the working folder.
    RunOptions extract;
    extract.args = {c.aiw, c.values};
    extract.working_dir = Utf8(dir.path());
    RunResult result = RunVantrel(extract);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile(dir.File(c.values)), kSampleTrackExtracted);

    // Second usage, by full paths.
    WriteFile(dir.File(c.values), kSampleValues);
    result = RunVantrel({dir.File(c.values), dir.File(c.aiw)});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFile(dir.File(c.aiw)), kSampleTrackWritten);
    Names expected = {c.aiw, c.values};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Names(), expected);
  }
}

// The names in `folder` (ending in a separator), sorted.
Names NamesIn(const std::string& folder) {
  Names names;
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((LongForm(folder) + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") {
      names.push_back(Utf16ToUtf8(std::u16string(name.begin(), name.end())));
    }
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WindowsFileNameTest, PathsLongerThanMaxPathWorkInBothUsages) {
  ScopedTempDir dir;
  // Deep enough that the AIW file's own path, and the temporary file's
  // beside it, pass MAX_PATH (260) characters: Windows needs them in their
  // long "\\?\" form. (Wine has no such limit, so under Wine this checks
  // that the long form names the right files.)
  std::vector<std::string> folders;
  std::string folder = dir.File("");
  for (int depth = 0; depth < 6; ++depth) {
    folder.append(std::string(40, static_cast<char>('a' + depth))).append("\\");
    ASSERT_TRUE(::CreateDirectoryW(LongForm(folder).c_str(), nullptr)) << folder;
    folders.push_back(folder);
  }
  const std::string aiw = folder + "track.aiw";
  const std::string values = folder + "values.txt";
  ASSERT_GT(aiw.size(), static_cast<std::size_t>(MAX_PATH));

  auto write = [](const std::string& path, const std::string& content) {
    HANDLE file = ::CreateFileW(LongForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    ::CloseHandle(file);
    ASSERT_EQ(written, content.size());
  };
  auto read = [](const std::string& path) {
    std::string content;
    HANDLE file = ::CreateFileW(LongForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return content;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      content.append(buffer, got);
    }
    ::CloseHandle(file);
    return content;
  };

  write(aiw, kSampleTrack);
  RunResult result = RunVantrel({aiw, values});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(read(values), kSampleTrackExtracted);

  write(values, kSampleValues);
  result = RunVantrel({values, aiw});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(read(aiw), kSampleTrackWritten);

  // The same-file check sees through the long form too.
  result = RunVantrel({aiw, folder + ".\\track.aiw"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(read(aiw), kSampleTrackWritten);
  EXPECT_EQ(NamesIn(folder), (Names{"track.aiw", "values.txt"}));

  // The C++ library cannot remove what it cannot name.
  ::DeleteFileW(LongForm(aiw).c_str());
  ::DeleteFileW(LongForm(values).c_str());
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
    ::RemoveDirectoryW(LongForm(*it).c_str());
  }
}

TEST(WindowsFileNameTest, NamesAsLongAsTheSystemAllowsWorkInBothUsages) {
  // 250 and 255 characters: a temporary file's name beside them must be
  // cut short to fit in 255.
  ScopedTempDir dir;
  const std::string aiw = std::string(246, 'a') + ".aiw";
  const std::string values = std::string(251, 'v') + ".txt";
  WriteFile(dir.File(aiw), kSampleTrack);
  RunOptions options;
  options.args = {aiw, values};
  options.working_dir = Utf8(dir.path());
  RunResult result = RunVantrel(options);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(ReadFile(dir.File(values)), kSampleTrackExtracted);
  WriteFile(dir.File(values), kSampleValues);
  options.args = {values, aiw};
  result = RunVantrel(options);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(ReadFile(dir.File(aiw)), kSampleTrackWritten);
  EXPECT_EQ(dir.Names(), (Names{aiw, values}));
}

TEST(WindowsFileNameTest, EverySpellingOfTheAiwFileIsRefusedAsValuesPath) {
  ScopedTempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  WriteFile(dir.File("track.aiw"), kSampleTrack);
  // Windows names are case-blind, take "\\" as well and drop a trailing
  // point; the spellings both systems take are the end-to-end tests'. A name
  // that ends in .aiw is refused for its extension, one that does not as the
  // AIW file itself.
  const std::string itself = "refusing to write the values over the AIW file: ";
  const std::string aiw = "refusing to write values into an AIW file: ";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"TRACK.AIW", aiw + "'TRACK.AIW'"},
      {"Track.Aiw", aiw + "'Track.Aiw'"},
      {".\\track.aiw", aiw + "'.\\track.aiw'"},
      {"sub\\..\\track.aiw", aiw + "'sub\\..\\track.aiw'"},
      {"track.aiw.", itself + "'track.aiw.': it is the AIW file itself"},
      {"TRACK.AIW.", itself + "'TRACK.AIW.': it is the AIW file itself"},
  };
  for (const auto& [values, message] : cases) {
    SCOPED_TRACE("values path " + values);
    RunOptions options;
    options.args = {"track.aiw", values};
    options.working_dir = Utf8(dir.path());
    RunResult result = RunVantrel(options);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "vantrel: " + message + "\n");
    EXPECT_EQ(ReadFile(dir.File("track.aiw")), kSampleTrack);
    EXPECT_EQ(dir.Names(), (Names{"sub", "track.aiw"}));
  }
}

TEST(WindowsFileNameTest, ErrorNamesTheFileInUtf8) {
  ScopedTempDir dir;
  const std::string missing = "\xE9\x88\xB4\xE9\xB9\xBF missing.aiw";
  RunResult result = RunVantrel({dir.File(missing)});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, kExpectedUsage);
  std::string prefix = "vantrel: cannot open AIW file: '";
  prefix.append(dir.File(missing)).append("': ");
  EXPECT_EQ(result.err.rfind(prefix, 0), 0u) << result.err;
  // One line: the system's text comes without its own CR LF.
  EXPECT_EQ(result.err.find('\r'), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

TEST(WindowsCommandLineTest, ArgumentsWithBlanksAndQuotesArriveWhole) {
  ScopedTempDir dir;
  // Backslashes before the closing quote of a quoted argument are where a
  // careless command line goes wrong.
  const std::string aiw = dir.File("my track.aiw");
  WriteFile(aiw, kSampleTrack);
  RunResult result = RunVantrel({aiw, dir.File("my values.txt")});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(ReadFile(dir.File("my values.txt")), kSampleTrackExtracted);

  std::filesystem::create_directory(std::filesystem::u8path(dir.File("my folder")));
  RunResult folder = RunVantrel({aiw, dir.File("my folder") + "\\"});
  EXPECT_EQ(folder.exit_status, 1);
  EXPECT_EQ(folder.err, "vantrel: cannot open values file for writing: '" + dir.File("my folder") +
                            "\\': " + SystemErrorText(336, ERROR_ACCESS_DENIED) + "\n");
}
TEST(WindowsCommandLineTest, WildcardsAreNotExpanded) {
  // Expanded, "*.aiw" would become "a.aiw b.aiw": the values of one AIW
  // file written over the other.
  ScopedTempDir dir;
  WriteFile(dir.File("a.aiw"), kSampleTrack);
  WriteFile(dir.File("b.aiw"), kSampleTrack);
  RunOptions options;
  options.args = {"*.aiw"};
  options.working_dir = Utf8(dir.path());
  RunResult result = RunVantrel(options);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err.rfind("vantrel: cannot open AIW file: '*.aiw': ", 0), 0u) << result.err;
  EXPECT_EQ(ReadFile(dir.File("a.aiw")), kSampleTrack);
  EXPECT_EQ(ReadFile(dir.File("b.aiw")), kSampleTrack);
  EXPECT_EQ(dir.Names(), (Names{"a.aiw", "b.aiw"}));
}

}  // namespace
}  // namespace vantrel::testing
