// End-to-end tests of what only Windows has: UTF-16 file names, file
// attributes, sharing modes, devices such as NUL, and standard output that
// must not turn CR LF into CR CR LF.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "env/utf16.h"
#include "test_support.h"

namespace vantrel::testing {
namespace {

using Names = std::vector<std::string>;

// Three waypoints, with the key of the second in capitals. The tests expect only the first and
// third values, 0.2500 and 0.7500, to be extracted; the second waypoint is the one whose wp_ptrs
// ends in 1 instead of 0.
const std::string kAiw = CrLf({
    "[Waypoint]",
    "trackName=Test",
    "wp_pos=(1.0,2.0,3.0)",
    "wp_galpha=(0.2500)",
    "wp_ptrs=(1,2,-1,0)",
    "wp_pos=(4.0,5.0,6.0)",
    "WP_GALPHA=(0.5000)",
    "wp_ptrs=(2,3,-1,1)",
    "wp_pos=(7.0,8.0,9.0)",
    "wp_galpha=(0.7500)",
    "wp_ptrs=(3,4,-1,0)",
});

// What kAiw must become once the values 0.125 and 1 are written back: both appear with four
// decimals, as 0.1250 and 1.0000, in the first and third waypoints, and the second waypoint loses
// its WP_GALPHA line, which leaves ten lines of eleven.
const std::string kAiwRewritten = CrLf({
    "[Waypoint]",
    "trackName=Test",
    "wp_pos=(1.0,2.0,3.0)",
    "wp_galpha=(0.1250)",
    "wp_ptrs=(1,2,-1,0)",
    "wp_pos=(4.0,5.0,6.0)",
    "wp_ptrs=(2,3,-1,1)",
    "wp_pos=(7.0,8.0,9.0)",
    "wp_galpha=(1.0000)",
    "wp_ptrs=(3,4,-1,0)",
});

// wchar_t has 16 bits on Windows, so the units are copied one for one and a surrogate pair stays
// two units.
std::wstring Wide(const std::string& utf8) {
  std::u16string units = Utf8ToUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

// u8string gives UTF-8 whatever the ANSI code page is, but as char8_t, so the bytes are copied
// into a plain string.
std::string Utf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// On failure this returns INVALID_FILE_ATTRIBUTES, which has every bit set, so compare with that
// value before testing single bits.
DWORD Attributes(const std::string& path) { return ::GetFileAttributesW(Wide(path).c_str()); }

// Sets `attribute` on a file, and clears it again when the test ends so
// that the folder can be removed.
class ScopedAttribute {
 public:
  ScopedAttribute(std::string path, DWORD attribute) : path_(std::move(path)) {
    DWORD old = Attributes(path_);
    // The old bits are kept beside the new one. The attributes are then read back, because a file
    // system may accept the call without keeping the attribute; set() is true only if it is really
    // there.
    set_ = old != INVALID_FILE_ATTRIBUTES &&
           ::SetFileAttributesW(Wide(path_).c_str(), old | attribute) != 0 &&
           (Attributes(path_) & attribute) != 0;
    attribute_ = attribute;
  }
  ~ScopedAttribute() {
    // Read again instead of restoring the old value, so that other bits changed during the test
    // survive. If the file is gone there is nothing to clear.
    DWORD now = Attributes(path_);
    if (now != INVALID_FILE_ATTRIBUTES)
      ::SetFileAttributesW(Wide(path_).c_str(), now & ~attribute_);
  }
  ScopedAttribute(const ScopedAttribute&) = delete;
  ScopedAttribute& operator=(const ScopedAttribute&) = delete;

  // Whether the file system took the attribute.
  bool set() const { return set_; }

 private:
  std::string path_;
  DWORD attribute_ = 0;
  bool set_ = false;
};

TEST(WindowsFileNameTest, NamesOutsideTheAnsiCodePageWorkInBothUsages) {
  struct Case {
    std::string aiw;
    std::string values;
  };
  // The names are spelled as UTF-8 bytes so that they do not depend on the encoding of the source.
  // The last track name holds a four-byte character, which takes two UTF-16 units, and the second
  // has its extension in capitals.
  const std::vector<Case> cases = {
      {"\xC3\x89tape de Spa.aiw", "valeurs \xC3\xA9t\xC3\xA9.txt"},        // Latin
      {"\xE9\x88\xB4\xE9\xB9\xBF.AIW", "\xE5\x80\xA4.txt"},                // CJK
      {"\xD1\x82\xD1\x80\xD0\xB5\xD0\xBA \xF0\x9F\x8F\x81.aiw", "v.txt"},  // outside the BMP
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("AIW file '" + c.aiw + "', values file '" + c.values + "'");
    // Each case gets a folder of its own, so the listing at the end holds nothing from the case
    // before.
    ScopedTempDir dir;
    WriteFile(dir.File(c.aiw), kAiw);

    // First usage, by names relative to the working folder.
    RunOptions extract;
    extract.args = {c.aiw, c.values};
    extract.working_dir = Utf8(dir.path());
    RunResult result = RunVantrel(extract);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFile(dir.File(c.values)), CrLf({"0.2500", "0.7500"}));

    // Second usage, by full paths.
    WriteFile(dir.File(c.values), "0.125\r\n1\r\n");
    // The order of the arguments picks the direction: the AIW file first extracts the values, the
    // values file first writes them back.
    result = RunVantrel({dir.File(c.values), dir.File(c.aiw)});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ReadFile(dir.File(c.aiw)), kAiwRewritten);
    // Sorted by bytes to match the listing, which puts the values file first in these cases: "v"
    // is 0x76 and comes before 0xC3. Comparing the whole list also shows that no temporary file
    // stays behind.
    Names expected = {c.aiw, c.values};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Names(), expected);
  }
}

// The long form of a path, which the C++ library's own functions lack.
std::wstring LongForm(const std::string& path) { return L"\\\\?\\" + Wide(path); }

// The names in `folder` (ending in a separator), sorted.
Names NamesIn(const std::string& folder) {
  Names names;
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((LongForm(folder) + L"*").c_str(), &found);
  // A folder that cannot be listed gives an empty list, which then fails the comparison in the
  // test.
  if (find == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already filled in the first entry, so it is handled before the next one is
  // asked for.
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
  // Names are appended to this directly, so it has to end in a separator.
  std::string folder = dir.File("");
  // Six names of 40 letters, each with its separator, add 246 characters, and "track.aiw" adds 9
  // more. That makes 255 beyond the temporary folder, so a folder path of 6 characters or more
  // passes the check against 260 below.
  for (int depth = 0; depth < 6; ++depth) {
    folder.append(std::string(40, static_cast<char>('a' + depth))).append("\\");
    ASSERT_TRUE(::CreateDirectoryW(LongForm(folder).c_str(), nullptr)) << folder;
    folders.push_back(folder);
  }
  const std::string aiw = folder + "track.aiw";
  const std::string values = folder + "values.txt";
  ASSERT_GT(aiw.size(), static_cast<std::size_t>(MAX_PATH));

  // A failed ASSERT in here leaves only the lambda, not the test, and needs a lambda that returns
  // nothing. The handle is closed before the size is checked, so a short write does not keep the
  // file open.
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
    // A file that cannot be opened reads as empty, so the caller's comparison with the expected
    // content reports it.
    if (file == INVALID_HANDLE_VALUE) return content;
    char buffer[4096];
    DWORD got = 0;
    // A successful read of zero bytes marks the end of the file.
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      content.append(buffer, got);
    }
    ::CloseHandle(file);
    return content;
  };

  write(aiw, kAiw);
  RunResult result = RunVantrel({aiw, values});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(read(values), CrLf({"0.2500", "0.7500"}));

  write(values, "0.125\r\n1\r\n");
  result = RunVantrel({values, aiw});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(read(aiw), kAiwRewritten);

  // The same-file check sees through the long form too.
  result = RunVantrel({aiw, folder + ".\\track.aiw"});
  // The second argument names the same file through a "." part, so the run has to be refused with
  // the track as the step before left it.
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(read(aiw), kAiwRewritten);
  EXPECT_EQ(NamesIn(folder), (Names{"track.aiw", "values.txt"}));

  // The C++ library cannot remove what it cannot name.
  ::DeleteFileW(LongForm(aiw).c_str());
  ::DeleteFileW(LongForm(values).c_str());
  // RemoveDirectoryW takes only empty folders, so the deepest goes first.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
    ::RemoveDirectoryW(LongForm(*it).c_str());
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
  // rfind from position 0 can match only at the start, so this checks how the message begins and
  // leaves the system's own text open.
  EXPECT_EQ(result.err.rfind(prefix, 0), 0u) << result.err;
  // One line: the system's text comes without its own CR LF.
  EXPECT_EQ(result.err.find('\r'), std::string::npos) << result.err;
  // The first line feed must also be the last character, which makes the message exactly one line.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
}

TEST(WindowsAttributeTest, ReadOnlyAiwFileIsRefusedAndLeftUntouched) {
  ScopedTempDir dir;
  const std::string aiw = dir.File("track.aiw");
  WriteFile(aiw, kAiw);
  WriteFile(dir.File("values.txt"), "0.125\r\n1\r\n");
  // Set after the files are written, since the attribute would block the writing. Being declared
  // after dir, this object is destroyed before it, so the attribute is gone when the folder is
  // cleaned up.
  ScopedAttribute read_only(aiw, FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(read_only.set());

  RunResult result = RunVantrel({dir.File("values.txt"), aiw});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, kExpectedUsage);
  EXPECT_EQ(result.err.rfind("vantrel: cannot open AIW file for writing: '" + aiw + "': ", 0), 0u)
      << result.err;
  EXPECT_EQ(ReadFile(aiw), kAiw);
  // The refusal must not have cleared the attribute in an attempt to write.
  EXPECT_NE(Attributes(aiw) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(dir.Names(), (Names{"track.aiw", "values.txt"}));
}

TEST(WindowsAttributeTest, ReadOnlyValuesFileIsRefusedAndLeftUntouched) {
  ScopedTempDir dir;
  const std::string values = dir.File("values.txt");
  WriteFile(dir.File("track.aiw"), kAiw);
  WriteFile(values, "old\r\n");
  // As with the AIW file, the attribute comes after the content and is cleared before dir goes.
  ScopedAttribute read_only(values, FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(read_only.set());

  RunResult result = RunVantrel({dir.File("track.aiw"), values});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, kExpectedUsage);
  EXPECT_NE(result.err.find("cannot open values file for writing"), std::string::npos)
      << result.err;
  // The old content has to survive, so the refusal must come before anything is truncated.
  EXPECT_EQ(ReadFile(values), "old\r\n");
  EXPECT_EQ(dir.Names(), (Names{"track.aiw", "values.txt"}));
}

TEST(WindowsAttributeTest, HiddenAiwFileStaysHiddenAfterWriteBack) {
  ScopedTempDir dir;
  const std::string aiw = dir.File("track.aiw");
  WriteFile(aiw, kAiw);
  WriteFile(dir.File("values.txt"), "0.125\r\n1\r\n");
  ScopedAttribute hidden(aiw, FILE_ATTRIBUTE_HIDDEN);
  // Without the attribute in place the check at the end would say nothing about the program, so
  // the test is skipped, not failed.
  if (!hidden.set()) GTEST_SKIP() << "this file system does not keep the hidden attribute";

  RunResult result = RunVantrel({dir.File("values.txt"), aiw});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(ReadFile(aiw), kAiwRewritten);
  // A write-back moves a new file over the old one, so the attribute survives only if it is
  // carried over to the new file.
  EXPECT_NE(Attributes(aiw) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST(WindowsSharingTest, AiwFileHeldOpenByAnotherProgramIsLeftUntouched) {
  // How another program may hold the AIW file, and the step that then fails.
  struct Case {
    DWORD share;
    std::string error;
  };
  // The share mode of the open handle limits what later opens may ask for: without
  // FILE_SHARE_WRITE an open for writing fails, and without FILE_SHARE_DELETE the file cannot be
  // replaced.
  const std::vector<Case> cases = {
      // An editor that locks its file: it cannot be opened for writing.
      {FILE_SHARE_READ, "vantrel: cannot open AIW file for writing: '"},
      // Writers allowed but not deletion: the new file is written, and the
      // move over the old one fails, so the temporary file must go.
      {FILE_SHARE_READ | FILE_SHARE_WRITE, "vantrel: cannot replace AIW file: '"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("share mode " + std::to_string(c.share));
    ScopedTempDir dir;
    const std::string aiw = dir.File("track.aiw");
    WriteFile(aiw, kAiw);
    WriteFile(dir.File("values.txt"), "0.125\r\n1\r\n");
    // This handle has to stay open for the whole run, and is closed before the checks so that it
    // cannot get in the way of reading the file or removing the folder.
    HANDLE held = ::CreateFileW(Wide(aiw).c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RunResult result = RunVantrel({dir.File("values.txt"), aiw});
    ::CloseHandle(held);

    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, kExpectedUsage);
    std::string prefix = c.error;
    prefix.append(aiw).append("': ");
    EXPECT_EQ(result.err.rfind(prefix, 0), 0u) << result.err;
    EXPECT_EQ(ReadFile(aiw), kAiw);
    EXPECT_EQ(dir.Names(), (Names{"track.aiw", "values.txt"}));
  }
}

TEST(WindowsDeviceTest, NulAsValuesPathIsWrittenDirectly) {
  // The bare name in both cases and the full device path must all be taken as the device, even
  // with a working folder in which a file of that name could be meant.
  for (const std::string device : {"NUL", "nul", "\\\\.\\NUL"}) {
    SCOPED_TRACE("values path " + device);
    ScopedTempDir dir;
    WriteFile(dir.File("track.aiw"), kAiw);
    RunOptions options;
    options.args = {"track.aiw", device};
    options.working_dir = Utf8(dir.path());
    RunResult result = RunVantrel(options);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    // Neither a file named after the device nor a temporary file may appear in the folder.
    EXPECT_EQ(dir.Names(), Names{"track.aiw"});
  }
}

// A track of `waypoints` racing-line waypoints and the values it gives.
std::string Track(int waypoints, std::string* values) {
  std::vector<std::string> lines;
  for (int i = 0; i < waypoints; ++i) {
    // The remainder keeps four digits after the point: i = 0 gives 0.1000, 8999 gives 0.9999 and
    // 9000 starts again at 0.1000. With CR LF each line of values has 8 bytes.
    lines.push_back("wp_galpha=(0." + std::to_string(1000 + i % 9000) + ")");
    // The last number is 0, as in the waypoints of kAiw whose values are extracted.
    lines.push_back("wp_ptrs=(" + std::to_string(i) + ",1,-1,0)");
    // Values are appended, so the caller passes an empty string to get just this track's.
    values->append("0." + std::to_string(1000 + i % 9000) + "\r\n");
  }
  return CrLf(lines);
}

// The server end of a named pipe that reads at most `limit` bytes of what
// a client writes and then closes, in a thread of its own.
class PipeReader {
 public:
  PipeReader(std::string name, std::size_t limit) : name_(std::move(name)) {
    // The pipe is created here and not in the thread, so it exists as soon as the constructor
    // returns and the program under test can open it. It allows a single instance.
    pipe_ = ::CreateNamedPipeW(Wide(name_).c_str(), PIPE_ACCESS_INBOUND,
                               PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                               nullptr);
    // No thread is started then, which is how ok() knows of the failure.
    if (pipe_ == INVALID_HANDLE_VALUE) return;
    thread_ = std::thread([this, limit] {
      // A client that connected before this call gives ERROR_PIPE_CONNECTED, which counts as
      // success. On any other error the handle stays open for the destructor to close.
      if (!::ConnectNamedPipe(pipe_, nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED) return;
      char buffer[4096];
      DWORD got = 0;
      // The loop ends at the limit or when the client closes its end and the read fails. Each read
      // asks for at most what is left: with a limit of 1000, never more than 1000 bytes at once.
      while (received_.size() < limit &&
             ::ReadFile(pipe_, buffer,
                        static_cast<DWORD>(std::min(sizeof buffer, limit - received_.size())), &got,
                        nullptr) &&
             got > 0) {
        received_.append(buffer, got);
      }
      ::CloseHandle(pipe_);
      // Marks the handle as closed so that the destructor does not close it again.
      pipe_ = INVALID_HANDLE_VALUE;
    });
  }
  ~PipeReader() {
    // Join first: until the thread has ended it may still use pipe_ and received_.
    if (thread_.joinable()) thread_.join();
    if (pipe_ != INVALID_HANDLE_VALUE) ::CloseHandle(pipe_);
  }
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  bool ok() const { return thread_.joinable(); }
  // What was read; call once the client has ended.
  const std::string& Received() {
    // The join also makes received_ complete and free to read here. Afterwards ok() is false, so
    // ask it before this call.
    if (thread_.joinable()) thread_.join();
    return received_;
  }

 private:
  std::string name_;
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
  std::thread thread_;
  // Written by the thread alone, and read by others only after the join.
  std::string received_;
};

// The process id keeps test processes that run side by side apart; within one process, pipes open
// at the same time need different words. For process 1234, "cut" gives
// \\.\pipe\vantrel-test-1234-cut.
std::string PipeName(std::string_view what) {
  return "\\\\.\\pipe\\vantrel-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
         std::string(what);
}

TEST(WindowsDeviceTest, NamedPipeAsValuesPathIsWrittenDirectly) {
  ScopedTempDir dir;
  std::string values;
  WriteFile(dir.File("track.aiw"), Track(20000, &values));  // 240 KB of values
  const std::string pipe = PipeName("whole");
  // With no real limit the reader goes on until the program closes the pipe.
  PipeReader reader(pipe, SIZE_MAX);
  ASSERT_TRUE(reader.ok());
  RunResult result = RunVantrel({dir.File("track.aiw"), pipe});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Compared inside EXPECT_TRUE so that a failure prints a byte count and not two very long
  // strings.
  EXPECT_TRUE(reader.Received() == values) << reader.Received().size() << " bytes";
  EXPECT_EQ(dir.Names(), Names{"track.aiw"});
}

TEST(WindowsDeviceTest, PipeClosedInTheMiddleIsAWriteError) {
  ScopedTempDir dir;
  std::string values;
  WriteFile(dir.File("track.aiw"), Track(20000, &values));
  const std::string pipe = PipeName("cut");
  // 1000 bytes are 125 of the 20000 lines, so the reader closes its end while most of the values
  // are still to be written.
  PipeReader reader(pipe, 1000);
  ASSERT_TRUE(reader.ok());
  RunResult result = RunVantrel({dir.File("track.aiw"), pipe});
  // A failure in the middle of writing ends with status 3, unlike the refusals and failed opens in
  // the other tests, which end with 1.
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.out, "");
  std::string prefix = "vantrel: cannot write values file: '";
  prefix.append(pipe).append("': ");
  EXPECT_EQ(result.err.rfind(prefix, 0), 0u) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  // What arrived before the break must be the exact beginning of the values.
  EXPECT_EQ(reader.Received(), values.substr(0, 1000));
  EXPECT_EQ(dir.Names(), Names{"track.aiw"});
}

TEST(WindowsStandardOutputTest, PipeClosedInTheMiddleIsAWriteError) {
  // The Windows counterpart of /dev/full: the reader of a pipe goes away.
  ScopedTempDir dir;
  std::string values;
  WriteFile(dir.File("track.aiw"), Track(20000, &values));
  const std::string pipe = PipeName("stdout");
  PipeReader reader(pipe, 1000);
  ASSERT_TRUE(reader.ok());
  RunOptions options;
  options.args = {dir.File("track.aiw")};
  // Standard output is the pipe here, so the message has to call it 'standard output' and not by
  // the name of the pipe.
  options.stdout_path = pipe;
  RunResult result = RunVantrel(options);
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.err.rfind("vantrel: cannot write: 'standard output': ", 0), 0u) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_EQ(reader.Received(), values.substr(0, 1000));
}

TEST(WindowsStandardOutputTest, LinesEndInCrLfOnAPipeAndInAFile) {
  ScopedTempDir dir;
  // LF-only line ends in, CR LF out.
  WriteFile(dir.File("track.aiw"),
            "wp_galpha=(0.25)\nwp_ptrs=(1,2,3,0)\nwp_galpha=(0.5)\n"
            "wp_ptrs=(1,2,3,0)\n");
  RunResult piped = RunVantrel({dir.File("track.aiw")});
  EXPECT_EQ(piped.exit_status, 0) << piped.err;
  // Extracted values keep the digits they have in the track: 0.25 is not filled up to 0.2500.
  EXPECT_EQ(piped.out, "0.25\r\n0.5\r\n");

  RunOptions to_file;
  to_file.args = {dir.File("track.aiw")};
  to_file.stdout_path = dir.File("out.txt");
  RunResult redirected = RunVantrel(to_file);
  EXPECT_EQ(redirected.exit_status, 0) << redirected.err;
  EXPECT_EQ(ReadFile(dir.File("out.txt")), "0.25\r\n0.5\r\n");

  // Without arguments the program prints its usage text and ends with 0; that text goes through
  // the same redirected output and must match byte for byte.
  RunOptions usage;
  usage.stdout_path = dir.File("usage.txt");
  EXPECT_EQ(RunVantrel(usage).exit_status, 0);
  EXPECT_EQ(ReadFile(dir.File("usage.txt")), kExpectedUsage);
}

TEST(WindowsCommandLineTest, ArgumentsWithBlanksAndQuotesArriveWhole) {
  ScopedTempDir dir;
  // Backslashes before the closing quote of a quoted argument are where a
  // careless command line goes wrong.
  const std::string aiw = dir.File("my track.aiw");
  WriteFile(aiw, kAiw);
  RunResult result = RunVantrel({aiw, dir.File("my values.txt")});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(ReadFile(dir.File("my values.txt")), CrLf({"0.2500", "0.7500"}));

  std::filesystem::create_directory(std::filesystem::u8path(dir.File("my folder")));
  // Quoted because of the blank, this argument ends in a backslash just before the closing quote.
  // Unless that backslash is doubled on the command line, it escapes the quote and the argument
  // arrives changed.
  RunResult folder = RunVantrel({aiw, dir.File("my folder") + "\\"});
  EXPECT_EQ(folder.exit_status, 1);
  // The message repeats the path as the program received it, so the single backslash at its end
  // shows that the argument came through whole.
  EXPECT_EQ(folder.err, "vantrel: cannot open values file for writing: '" + dir.File("my folder") +
                            "\\': Is a directory\n");
}

}  // namespace
}  // namespace vantrel::testing
