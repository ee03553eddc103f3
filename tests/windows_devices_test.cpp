// End-to-end tests of devices and pipes on Windows: NUL and named pipes as
// the values path, written directly; a pipe whose reader goes away in the
// middle; and standard output that must not turn CR LF into CR CR LF.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "run_program.h"
#include "windows_support.h"

namespace vantrel::testing {
namespace {

TEST(WindowsDeviceTest, NulAsValuesPathIsWrittenDirectly) {
  for (const std::string device : {"NUL", "nul", "\\\\.\\NUL"}) {
    SCOPED_TRACE("values path " + device);
    ScopedTempDir dir;
    WriteFile(dir.File("track.aiw"), kSampleTrack);
    RunOptions options;
    options.args = {"track.aiw", device};
    options.working_dir = Utf8(dir.path());
    RunResult result = RunVantrel(options);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.Names(), Names{"track.aiw"});
  }
}

TEST(WindowsDeviceTest, NamedPipeAsValuesPathIsWrittenDirectly) {
  ScopedTempDir dir;
  std::string values;
  WriteFile(dir.File("track.aiw"), Track(20000, &values));  // 240 KB of values
  const std::string pipe = PipeName("whole");
  PipeReader reader(pipe, SIZE_MAX);
  ASSERT_TRUE(reader.ok());
  RunResult result = RunVantrel({dir.File("track.aiw"), pipe});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(reader.Received() == values) << reader.Received().size() << " bytes";
  EXPECT_EQ(dir.Names(), Names{"track.aiw"});
}

TEST(WindowsDeviceTest, PipeClosedInTheMiddleIsAWriteError) {
  ScopedTempDir dir;
  std::string values;
  WriteFile(dir.File("track.aiw"), Track(20000, &values));
  const std::string pipe = PipeName("cut");
  PipeReader reader(pipe, 1000);
  ASSERT_TRUE(reader.ok());
  RunResult result = RunVantrel({dir.File("track.aiw"), pipe});
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.out, "");
  std::string prefix = "vantrel: cannot write values file: '";
  prefix.append(pipe).append("': ");
  EXPECT_EQ(result.err.rfind(prefix, 0), 0u) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_EQ(reader.Received(), values.substr(0, 1000));
  EXPECT_EQ(dir.Names(), Names{"track.aiw"});
}

TEST(WindowsStandardOutputTest, PipeClosedInTheMiddleIsAWriteError) {
  // "vantrel.exe big.aiw | more", left early: the reader of standard output
  // goes away. The tool ends at once, with the status of a write error and
  // without a message, as SIGPIPE ends it on POSIX systems. A values file
  // on a pipe is told as a write error instead (WindowsDeviceTest above).
  ScopedTempDir dir;
  std::string values;
  WriteFile(dir.File("track.aiw"), Track(20000, &values));
  const std::string pipe = PipeName("stdout");
  PipeReader reader(pipe, 1000);
  ASSERT_TRUE(reader.ok());
  RunOptions options;
  options.args = {dir.File("track.aiw")};
  options.stdout_path = pipe;
  RunResult result = RunVantrel(options);
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(reader.Received(), values.substr(0, 1000));
  EXPECT_EQ(dir.Names(), Names{"track.aiw"});
}

TEST(WindowsStandardOutputTest, LinesEndInCrLfOnAPipeAndInAFile) {
  ScopedTempDir dir;
  // LF-only line ends in, CR LF out.
  WriteFile(dir.File("track.aiw"),
            "wp_galpha=(0.25)\nwp_ptrs=(1,2,3,0)\nwp_galpha=(0.5)\n"
            "wp_ptrs=(1,2,3,0)\n");
  RunResult piped = RunVantrel({dir.File("track.aiw")});
  EXPECT_EQ(piped.exit_status, 0) << piped.err;
  EXPECT_EQ(piped.out, "0.25\r\n0.5\r\n");

  RunOptions to_file;
  to_file.args = {dir.File("track.aiw")};
  to_file.stdout_path = dir.File("out.txt");
  RunResult redirected = RunVantrel(to_file);
  EXPECT_EQ(redirected.exit_status, 0) << redirected.err;
  EXPECT_EQ(ReadFile(dir.File("out.txt")), "0.25\r\n0.5\r\n");

  RunOptions usage;
  usage.stdout_path = dir.File("usage.txt");
  EXPECT_EQ(RunVantrel(usage).exit_status, 0);
  EXPECT_EQ(ReadFile(dir.File("usage.txt")), kExpectedUsage);
}

}  // namespace
}  // namespace vantrel::testing
