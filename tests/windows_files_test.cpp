// End-to-end tests of what Windows keeps about a file besides its bytes:
// the read-only and hidden attributes, and the sharing modes of another
// program that holds it open.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "env/windows_error.h"
#include "fixtures.h"
#include "run_program.h"
#include "windows_support.h"

namespace vantrel::testing {
namespace {

TEST(WindowsAttributeTest, ReadOnlyFileIsRefusedAndLeftUntouched) {
  // The AIW file of a write-back, and the values file of an extraction.
  struct Case {
    std::string read_only;
    std::string content;
    std::vector<std::string> args;
    std::string what;
  };
  const std::vector<Case> cases = {
      {"track.aiw", kSampleTrack, {"values.txt", "track.aiw"}, "cannot open AIW file for writing"},
      {"values.txt", "old\r\n", {"track.aiw", "values.txt"}, "cannot replace values file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("read-only " + c.read_only);
    ScopedTempDir dir;
    WriteFile(dir.File("track.aiw"), kSampleTrack);
    WriteFile(dir.File("values.txt"), kSampleValues);
    const std::string path = dir.File(c.read_only);
    WriteFile(path, c.content);
    ScopedAttribute read_only(path, FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(read_only.set());

    RunResult result = RunVantrel({dir.File(c.args[0]), dir.File(c.args[1])});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, kExpectedUsage);
    // The reason is the system's: what CreateFileW reports, or the text for
    // a read-only file where the attribute had to be checked apart.
    const std::string start = "vantrel: " + c.what + ": '" + path + "': ";
    EXPECT_TRUE(result.err == start + SystemErrorText(ERROR_ACCESS_DENIED) + "\n" ||
                result.err ==
                    start + SystemErrorText(ERROR_FILE_READ_ONLY, ERROR_ACCESS_DENIED) + "\n")
        << result.err;
    EXPECT_EQ(ReadFile(path), c.content);
    EXPECT_NE(Attributes(path) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(dir.Names(), (Names{"track.aiw", "values.txt"}));
  }
}

TEST(WindowsAttributeTest, HiddenAiwFileStaysHiddenAfterWriteBack) {
  ScopedTempDir dir;
  const std::string aiw = dir.File("track.aiw");
  WriteFile(aiw, kSampleTrack);
  WriteFile(dir.File("values.txt"), kSampleValues);
  ScopedAttribute hidden(aiw, FILE_ATTRIBUTE_HIDDEN);
  if (!hidden.set()) GTEST_SKIP() << "this file system does not keep the hidden attribute";

  RunResult result = RunVantrel({dir.File("values.txt"), aiw});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(ReadFile(aiw), kSampleTrackWritten);
  EXPECT_NE(Attributes(aiw) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST(WindowsSharingTest, AiwFileHeldOpenByAnotherProgramIsLeftUntouched) {
  // How another program may hold the AIW file, and the step that then fails.
  struct Case {
    DWORD share;
    std::string error;
  };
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
    WriteFile(aiw, kSampleTrack);
    WriteFile(dir.File("values.txt"), kSampleValues);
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
    EXPECT_EQ(ReadFile(aiw), kSampleTrack);
    EXPECT_EQ(dir.Names(), (Names{"track.aiw", "values.txt"}));
  }
}

TEST(WindowsSharingTest, AMomentaryHoldDoesNotStopTheWriteBack) {
  // A virus scanner opens a file for a moment, as this thread does once the
  // temporary file appears: the move over the AIW file waits for it rather
  // than failing. (The retries themselves are unit-tested; this shows that
  // the built program makes them.)
  ScopedTempDir dir;
  const std::string aiw = dir.File("track.aiw");
  std::string values;
  const std::string track = Track(200000, &values);  // 7 MB
  WriteFile(aiw, track);
  WriteFile(dir.File("values.txt"), "0.5\r\n");
  bool held = false;
  std::thread hold([&] {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < give_up) {
      const Names names = dir.Names();
      if (std::any_of(names.begin(), names.end(), [](const std::string& name) {
            return name.find(".vantrel-tmp-") != std::string::npos;
          })) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    HANDLE handle =
        ::CreateFileW(Wide(aiw).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    held = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ::CloseHandle(handle);
  });
  RunResult result = RunVantrel({dir.File("values.txt"), aiw});
  hold.join();

  EXPECT_TRUE(held);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "vantrel: 1 value for 200000 racing-line waypoints\n");
  EXPECT_EQ(
      ReadFile(aiw).rfind("wp_galpha=(0.5000)\r\nwp_ptrs=(0,1,-1,0)\r\nwp_ptrs=(1,1,-1,0)\r\n", 0),
      0u);
  EXPECT_EQ(dir.Names(), (Names{"track.aiw", "values.txt"}));
}

// Whether a temporary file is in `dir`.
bool HasTemporary(const ScopedTempDir& dir) {
  const Names names = dir.Names();
  return std::any_of(names.begin(), names.end(), [](const std::string& name) {
    return name.find(".vantrel-tmp-") != std::string::npos;
  });
}

TEST(WindowsInterruptTest, CtrlBreakDuringAWriteBackRemovesTheTemporaryFile) {
  ScopedTempDir dir;
  const std::string aiw = dir.File("track.aiw");
  std::string values;
  const std::string track = Track(400000, &values);  // 14 MB
  WriteFile(aiw, track);
  WriteFile(dir.File("values.txt"), "0.5\r\n");
  // A process group of its own, so that the event reaches it alone.
  std::wstring command = L"\"" + Wide(VantrelBinary()) + L"\" \"" + Wide(dir.File("values.txt")) +
                         L"\" \"" + Wide(aiw) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_EQ(StartProcess(L"", command, false, CREATE_NEW_PROCESS_GROUP, L"", &startup, &process),
            0u);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!HasTemporary(dir) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const bool sent = ::GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, process.dwProcessId) != 0;
  ::WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  if (!sent || code == 0) {
    if (ReadFile(aiw) != track) WriteFile(aiw, track);
    GTEST_SKIP() << "no console here to carry the event (Wine run without one)";
  }
  EXPECT_EQ(code, static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
  EXPECT_TRUE(ReadFile(aiw) == track);
  EXPECT_EQ(dir.Names(), (Names{"track.aiw", "values.txt"}));
}

}  // namespace
}  // namespace vantrel::testing
