// The file guarantees under failure: a size limit or a full device hit in
// the middle of a write, links, permission bits and devices as paths.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "run_program.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// GTEST_SKIP returns from the function it stands in, so this must be used directly in a test body;
// inside a helper it would leave only the helper and the test would run on.
#define SKIP_UNLESS_POSIX(reason) GTEST_SKIP() << reason
#else
#define SKIP_UNLESS_POSIX(reason) static_cast<void>(0)
#endif

// A track of `waypoints` racing-line waypoints, each with a long galpha value.
std::string Track(int waypoints) {
  std::vector<std::string> lines = {"[HEADER]"};
  for (int i = 0; i < waypoints; ++i) {
    lines.push_back("[Waypoint]");
    lines.push_back("wp_pos=(" + std::to_string(i) + ".0,0.0,1.0)");
    lines.push_back("wp_galpha=(0.1234567890123)");
    lines.push_back("wp_ptrs=(" + std::to_string(i) + ",1,-1,0)");
  }
  return CrLf(lines);
}

class FailureTest : public ScratchFolderTest {};

// Expects exit status 3, empty standard output and a single error line naming the path in quotes.
// An empty error text would pass the newline check, because npos equals size() - 1 when the size
// is 0; the prefix check is what catches it.
void ExpectMidFileError(const RunResult& result, const std::string& path) {
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.rfind("vantrel: ", 0), 0u) << result.err;
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_NE(result.err.find("'" + path + "'"), std::string::npos) << result.err;
}

TEST_F(FailureTest, SizeLimitWhileWritingTheAiwFileKeepsItWhole) {
  SKIP_UNLESS_POSIX("file size limits are POSIX only");
  const std::string track = Track(3000);  // 265 KB, and 178 KB once rewritten
  Write("track.aiw", track);
  Write("values.txt", "0.5\r\n0.25\r\n");
  // The limits stop the write at its first byte, at two points further on, and close to its end:
  // the last one is about 165 KB, still below the 178 KB of the rewritten file. A limit above that
  // size would let the run succeed.
  for (std::uint64_t limit : {std::uint64_t{1}, std::uint64_t{4096}, std::uint64_t{65536},
                              std::uint64_t{track.size() - 100000}}) {
    RunResult result = Run({"values.txt", "track.aiw"}, limit);
    ExpectMidFileError(result, "track.aiw");
    EXPECT_NE(result.err.find("too large"), std::string::npos) << result.err;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two texts of 265 KB.
    EXPECT_TRUE(Read("track.aiw") == track) << "limit " << limit;
    // The exact list of names also shows that no temporary file stays behind.
    EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"})) << "limit " << limit;
  }
  // Without the limit the same run succeeds.
  EXPECT_EQ(Run({"values.txt", "track.aiw"}).exit_status, 0);
  // This shows that the limit, and not the input, made the runs above fail.
  EXPECT_NE(Read("track.aiw"), track);
}

TEST_F(FailureTest, SizeLimitWhileWritingTheValuesFileKeepsTheOldOne) {
  SKIP_UNLESS_POSIX("file size limits are POSIX only");
  Write("track.aiw", Track(20000));  // 20000 values of 17 bytes
  Write("values.txt", "old\r\n");
  // The output would take 20000 * 17 = 340000 bytes, so a limit of 100000 is reached after some
  // 5900 values, in the middle of the file.
  RunResult result = Run({"track.aiw", "values.txt"}, 100000);
  ExpectMidFileError(result, "values.txt");
  EXPECT_EQ(Read("values.txt"), "old\r\n");
  EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"}));

  // A values file that did not exist is not left behind half-written.
  result = Run({"track.aiw", "new.txt"}, 100000);
  ExpectMidFileError(result, "new.txt");
  EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"}));
}

TEST_F(FailureTest, FullStandardOutputIsAnError) {
  SKIP_UNLESS_POSIX("/dev/full is POSIX only; the Windows tests cut a pipe instead");
  // Not every POSIX system has this device, so its absence skips the test.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  Write("track.aiw", Track(10));
  // Writes to /dev/full fail with ENOSPC, so even ten short values cannot be delivered, and the
  // exit status has to show it.
  RunResult result = Run({"track.aiw"}, 0, "/dev/full");
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.err, "vantrel: cannot write standard output: No space left on device\n");
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;

  // The usage text too.
  result = Run({}, 0, "/dev/full");
  EXPECT_EQ(result.exit_status, 3);
}

TEST_F(FailureTest, WritesThroughASymbolicLinkAndKeepsIt) {
  SKIP_UNLESS_POSIX("symbolic links need privileges on Windows");
  fs::create_directory(Path("real"));
  const std::string track = Track(2);
  Write("real/track.aiw", track);
  // A relative link target is resolved from the folder that holds the link, so this one leads to
  // the track written above.
  fs::create_symlink("real/track.aiw", Path("link.aiw"));
  Write("values.txt", "0.5\r\n0.25\r\n");
  ASSERT_EQ(Run({"values.txt", "link.aiw"}).exit_status, 0);
  EXPECT_TRUE(fs::is_symlink(Path("link.aiw")));
  // The link must keep its own target text as well; a link made anew with an absolute path would
  // fail here.
  EXPECT_EQ(fs::read_symlink(Path("link.aiw")), fs::path("real/track.aiw"));
  EXPECT_NE(Read("real/track.aiw"), track);
  EXPECT_NE(Read("real/track.aiw").find("wp_galpha=(0.2500)"), std::string::npos);
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.aiw", "real", "values.txt"}));
  // The target's folder must hold the track alone, since a leftover temporary file could lie there
  // as well as beside the link.
  EXPECT_EQ(std::distance(fs::directory_iterator(Path("real")), fs::directory_iterator()), 1);

  // A values file behind a link is replaced the same way.
  fs::create_symlink("real/values.txt", Path("values-link.txt"));
  Write("real/values.txt", "old\r\n");
  // The input is the track rewritten above, read through its link, so the values come back as
  // 0.5000 and 0.2500, with the four decimals they were written with.
  ASSERT_EQ(Run({"link.aiw", "values-link.txt"}).exit_status, 0);
  EXPECT_TRUE(fs::is_symlink(Path("values-link.txt")));
  EXPECT_EQ(Read("real/values.txt"), "0.5000\r\n0.2500\r\n");
}

TEST_F(FailureTest, KeepsPermissionBits) {
  SKIP_UNLESS_POSIX("permission bits are POSIX only; the Windows tests check attributes");
  Write("track.aiw", Track(2));
  Write("values.txt", "0.5\r\n");
  // This is mode 0646. A usual umask such as 022 takes the write bit for others from a new file,
  // so a replacement file matches only if the mode is copied to it.
  const auto aiw_mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read | fs::perms::others_write;
  // Mode 0600 covers the opposite case: a replacement with the usual default mode would open the
  // file to other users.
  const auto values_mode = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(Path("track.aiw"), aiw_mode);
  fs::permissions(Path("values.txt"), values_mode);
  ASSERT_EQ(Run({"values.txt", "track.aiw"}).exit_status, 0);
  EXPECT_EQ(fs::status(Path("track.aiw")).permissions(), aiw_mode);
  // The second run goes the other way, so that both kinds of output file are checked.
  ASSERT_EQ(Run({"track.aiw", "values.txt"}).exit_status, 0);
  EXPECT_EQ(fs::status(Path("values.txt")).permissions(), values_mode);
}

// The platform check is an #ifdef around the whole body because chown and the headers it needs are
// there only in the POSIX build; the skip macro would still leave the code to be compiled.
TEST_F(FailureTest, KeepsTheOwnerWhenAllowedTo) {
#ifdef _WIN32
  GTEST_SKIP() << "owners are POSIX only";
#else
  Write("track.aiw", Track(2));
  Write("values.txt", "0.5\r\n");
  // Giving a file to another user normally takes root, so a refusal here skips the test. The ids
  // only have to differ from those a new file would get.
  if (::chown(Path("track.aiw").c_str(), 4321, 4322) != 0) {
    GTEST_SKIP() << "changing a file's owner needs privileges";
  }
  ASSERT_EQ(Run({"values.txt", "track.aiw"}).exit_status, 0);
  struct stat st;
  ASSERT_EQ(::stat(Path("track.aiw").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
#endif
}

// Both names lead to the same data, so writing the values to one could destroy the track read
// through the other. Status 1, unlike the 3 of a failed write, goes with a refusal that leaves
// both names reading as before.
TEST_F(FailureTest, RefusesAHardLinkOfTheAiwFileAsValuesFile) {
  const std::string track = Track(2);
  Write("track.aiw", track);
  fs::create_hard_link(Path("track.aiw"), Path("values.txt"));
  RunResult result = Run({"track.aiw", "values.txt"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("'values.txt'"), std::string::npos) << result.err;
  EXPECT_EQ(Read("track.aiw"), track);
  EXPECT_EQ(Read("values.txt"), track);
#ifndef _WIN32
  // The C++ library on Windows always counts one link.
  EXPECT_EQ(fs::hard_link_count(Path("track.aiw")), 2u);
#endif
}

TEST_F(FailureTest, WritesToADeviceDirectly) {
  SKIP_UNLESS_POSIX("/dev/null is POSIX only; the Windows tests cover NUL");
  Write("track.aiw", Track(2));
  RunResult result = Run({"track.aiw", "/dev/null"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  // Replacing the path by renaming a temporary file over it would leave a regular file where the
  // device was.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw"}));
}

}  // namespace
}  // namespace vantrel::testing
