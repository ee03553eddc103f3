// End-to-end tests of what POSIX systems bring to a file: signals and
// limits during a write, names and paths at the system's limits, links,
// pipes and devices, permission bits, and standard output that is a file.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "other_user_program.h"
#include "run_program.h"

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;
using NameList = std::vector<std::string>;

// A track of `waypoints` racing-line waypoints, about 110 bytes each.
std::string Track(int waypoints) {
  // Lines end in CRLF, and the index goes into the position and pointers, so no two waypoints are
  // alike. For i = 2 the position reads (2.5,1.0,-2.25), while wp_galpha is 0.7500 in every
  // waypoint. With 0 waypoints only the header is returned.
  std::string track = "[TRACK]\r\nname=Signal Park\r\n";
  for (int i = 0; i < waypoints; ++i) {
    const std::string n = std::to_string(i);
    track += "[Waypoint]\r\nwp_pos=(" + n + ".5,1.0,-" + n + ".25)\r\nwp_galpha=(0.7500)\r\n";
    track += "wp_width=(6.5,6.5,2.0,2.0)\r\nwp_ptrs=(" + n + ",1,-1,0)\r\n";
  }
  return track;
}

// Matches the marker anywhere in the name. The tests that wait for a temporary file depend on it:
// if the tool named its file otherwise, their loops would run to the ten-second limit.
bool IsTemporary(const std::string& name) {
  return name.find(".vantrel-tmp-") != std::string::npos;
}

// The first temporary file in `dir`, or "".
std::string FindTemporary(const ScopedTempDir& dir) {
  // An empty result means none was there when the folder was listed. The file may be gone again by
  // the time the caller uses the name.
  for (const std::string& name : dir.Names()) {
    if (IsTemporary(name)) return name;
  }
  return "";
}

class PosixFilesTest : public ScratchFolderTest {};

TEST_F(PosixFilesTest, AnInterruptDuringAWriteBackRemovesTheTemporaryFile) {
  // The size makes the write last long enough for a poll every 200 microseconds to catch the
  // temporary file.
  const std::string track = Track(300000);  // 33 MB
  Write("track.aiw", track);
  Write("values.txt", "0.5\r\n");
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE("signal " + std::to_string(signal_number));
    // Until the signal lands while the temporary file exists: a run that
    // ends first proves nothing.
    bool landed = false;
    // One attempt that lands is enough for a signal, and the loop stops there. Five misses in a
    // row fail the test.
    for (int attempt = 0; attempt < 5 && !landed; ++attempt) {
      StartedVantrel program(Path(""), {"values.txt", "track.aiw"});
      std::string temporary;
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      // Ends as soon as a temporary file shows up, or after ten seconds with the name still empty,
      // which makes `seen` false below.
      while ((temporary = FindTemporary(dir_)).empty() &&
             std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      struct stat st;
      // The stat fails if the file was renamed or removed after the folder was listed. The attempt
      // then counts as a miss and the mode is not checked.
      const bool seen = !temporary.empty() && ::stat(Path(temporary).c_str(), &st) == 0;
      if (seen) {
        // Readable by its owner alone while it is written.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
      }
      program.Signal(signal_number);
      program.Wait();
      const bool old = Read("track.aiw") == track;
      // All three must hold: the temporary file was seen, the track is unchanged, and the process
      // died of this very signal. If the rename wins the race, `old` is false, the track is put
      // back and the next attempt starts from the same state.
      landed = seen && old && program.end_signal() == signal_number;
      if (!old) Write("track.aiw", track);
      // Holds whether or not the signal landed: a finished run has renamed its temporary file and
      // an interrupted one has removed it.
      EXPECT_EQ(Names(), (NameList{"track.aiw", "values.txt"}));
    }
    EXPECT_TRUE(landed) << "the signal never landed during the write";
  }
}

TEST_F(PosixFilesTest, AnInterruptIgnoredAtTheStartStaysIgnored) {
  const std::string track = Track(300000);
  Write("track.aiw", track);
  Write("values.txt", "0.5\r\n");
  // An ignored signal stays ignored across exec, so the tool starts with SIGTERM ignored.
  // Installing its clean-up handler regardless would make the signal end the run after all.
  StartedVantrel program(Path(""), {"values.txt", "track.aiw"}, {SIGTERM});
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (FindTemporary(dir_).empty() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  program.Signal(SIGTERM);
  program.Wait();
  // 0 stands for a process that no signal ended. The changed track below shows that the write-back
  // also ran to its end.
  EXPECT_EQ(program.end_signal(), 0);
  EXPECT_NE(Read("track.aiw"), track);
  EXPECT_EQ(Names(), (NameList{"track.aiw", "values.txt"}));
}

TEST_F(PosixFilesTest, ASizeLimitIsAWriteErrorWhateverTheShellDidWithItsSignal) {
  // 3000 waypoints of about 110 bytes make some 330,000 bytes, about five times the limit of
  // 65536, so the write is sure to cross it.
  const std::string track = Track(3000);
  Write("track.aiw", track);
  Write("values.txt", "0.5\r\n");
  // At its default SIGXFSZ kills the process, while ignored it lets the write fail with EFBIG. The
  // same message and status are expected both ways, so the tool may not rely on what it inherits.
  for (bool ignored : {true, false}) {
    SCOPED_TRACE(ignored ? "SIGXFSZ ignored" : "SIGXFSZ at its default");
    RunOptions options;
    options.args = {"values.txt", "track.aiw"};
    options.file_size_limit = 65536;
    options.ignore_size_signal = ignored;
    RunResult result = RunWith(options);
    EXPECT_EQ(result.exit_status, 3);
    EXPECT_EQ(result.err, "vantrel: cannot write AIW file: 'track.aiw': File too large\n");
    // Compared as a bool, so a failure does not print two texts of 330,000 bytes.
    EXPECT_TRUE(Read("track.aiw") == track);
    EXPECT_EQ(Names(), (NameList{"track.aiw", "values.txt"}));
  }
}

TEST_F(PosixFilesTest, NamesAsLongAsTheSystemAllows) {
  // The marker ".vantrel-tmp-" is 13 bytes, so adding it to this name would give 263, over the
  // usual limit of 255 for one name. The temporary name therefore cannot be the whole target name
  // with something added.
  const std::string aiw = std::string(246, 'a') + ".aiw";     // 250 bytes
  const std::string values = std::string(251, 'v') + ".txt";  // 255 bytes
  Write(aiw, kTwoWaypointTrack);
  RunResult result = Run({aiw, values});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(Read(values), "0.2500\r\n0.7500\r\n");
  // Replaces what the first run wrote, so that the second run has values to carry back that differ
  // from the track's own.
  Write(values, "0.5\r\n0.125\r\n");
  result = Run({values, aiw});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  // 0.125 is the second value and is written with four decimals, so finding it shows that the
  // values reached the second waypoint too.
  EXPECT_NE(Read(aiw).find("wp_galpha=(0.1250)"), std::string::npos);
  NameList expected = {aiw, values};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
}

TEST_F(PosixFilesTest, AFileWhoseFullPathIsJustUnderTheLimit) {
  // Folders of 200 bytes down to a full path of PATH_MAX - 6 bytes.
  std::string relative;
  // With a PATH_MAX of 4096 and a base of 30 bytes, the loop adds twenty folders of 201 bytes,
  // 4020 in all. The file name takes the other 40 bytes, 36 letters and ".aiw", for a total of
  // 4090. The loop condition keeps that last name between 11 and 211 bytes, so it is a valid name
  // for any base that leaves the loop room.
  const std::size_t base = Path("").size();
  while (base + relative.size() + 201 + 10 < PATH_MAX - 6) relative += std::string(200, 'd') + "/";
  relative += std::string(PATH_MAX - 6 - base - relative.size() - 4, 't') + ".aiw";
  // PATH_MAX counts the terminating null, so a path of this length still fits in one system call,
  // with little room for anything longer beside it.
  ASSERT_EQ(Path(relative).size(), static_cast<std::size_t>(PATH_MAX - 6));
  fs::create_directories(fs::path(Path(relative)).parent_path());
  Write(relative, kTwoWaypointTrack);
  Write("values.txt", "0.5\r\n0.125\r\n");
  RunResult result = Run({"values.txt", relative});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_NE(Read(relative).find("wp_galpha=(0.1250)"), std::string::npos);
  // The other direction: the long path is now the input, and the values come back as the first run
  // stored them, with four decimals.
  result = Run({relative, "values.txt"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(Read("values.txt"), "0.5000\r\n0.1250\r\n");
}

// Removes the folder `name` in `parent` and all in it, however deep.
void RemoveTree(int parent, const std::string& name) {
  // Each call gets a single name relative to an open folder, so the depth never runs into
  // PATH_MAX. O_NOFOLLOW makes the open fail on a link, which is then unlinked rather than
  // entered.
  int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (fd < 0) {
    ::unlinkat(parent, name.c_str(), 0);
    // Also ends the recursion: the deepest folder has no child of this name, so the open fails and
    // the unlink does nothing.
    return;
  }
  // Only these names and the 250-byte child folder are removed. A test that puts another file in
  // the tree must add it here, or removing its folder fails because it is not empty.
  for (const std::string& entry :
       {std::string("link.aiw"), std::string("real.aiw"), std::string("values.txt")}) {
    ::unlinkat(fd, entry.c_str(), 0);
  }
  // The child goes first, since a folder must be empty to be removed. Each level keeps one
  // descriptor open until the levels below it are done.
  RemoveTree(fd, std::string(250, 'd'));
  ::close(fd);
  ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

TEST_F(PosixFilesTest, ALinkedAiwFileInAFolderPastThePathLimit) {
  // Twenty folders of 250 bytes: 5 KB of path, more than PATH_MAX.
  const std::string part(250, 'd');
  int fd = ::open(Path("").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  std::string deep = Path("");
  for (int i = 0; i < 20; ++i) {
    // The tree is built one level at a time from a descriptor. 20 times 251 is 5020 bytes, which
    // no single mkdir call could take as a path.
    ASSERT_EQ(::mkdirat(fd, part.c_str(), 0755), 0);
    // The child is opened before its parent is closed because the lookup needs the parent's
    // descriptor. After the loop `fd` stands in the deepest folder.
    int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY);
    ::close(fd);
    ASSERT_GE(next, 0);
    fd = next;
    deep += part + "/";
  }
  // Captures `fd` by value after the loop, so it writes in the deepest folder. A failed ASSERT in
  // here leaves the lambda only, not the test.
  auto write_at = [fd](const char* name, const std::string& content) {
    int file = ::openat(fd, name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ::close(file);
  };
  write_at("real.aiw", kTwoWaypointTrack);
  write_at("values.txt", "0.5\r\n0.125\r\n");
  // The target is relative, so it is looked up in the link's own folder and stays short however
  // deep that is.
  ASSERT_EQ(::symlinkat("real.aiw", fd, "link.aiw"), 0);

  RunOptions options;
  options.args = {"values.txt", "link.aiw"};
  // Starting in the deep folder lets the short names in the arguments reach files whose absolute
  // path is over the limit.
  options.working_dir = deep;
  RunResult result = RunVantrel(options);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  struct stat st;
  // Looks at the link itself. Had the tool renamed its new file over the link, this would be a
  // regular file and real.aiw would still hold the old values.
  ASSERT_EQ(::fstatat(fd, "link.aiw", &st, AT_SYMLINK_NOFOLLOW), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  char content[4096] = {};
  int real = ::openat(fd, "real.aiw", O_RDONLY);
  ASSERT_GE(real, 0);
  ssize_t n = ::read(real, content, sizeof content - 1);
  ::close(real);
  // A failed read returns -1, which as a size would become a huge length. Raised to 0 it gives an
  // empty string, and the check fails in the normal way.
  EXPECT_NE(std::string(content, static_cast<std::size_t>(std::max<ssize_t>(n, 0)))
                .find("wp_galpha=(0.1250)"),
            std::string::npos);
  ::close(fd);
  // `fd` stands at the bottom of the tree, and RemoveTree needs the folder that holds the first
  // part.
  int top = ::open(Path("").c_str(), O_RDONLY | O_DIRECTORY);
  RemoveTree(top, part);
  ::close(top);
}

TEST_F(PosixFilesTest, TheSecondUsageRefusesAnAiwPathThatIsNotARegularFile) {
  // Opening a pipe for reading waits until someone opens it for writing, and nobody does here. The
  // tool has to refuse it without such an open.
  ASSERT_EQ(::mkfifo(Path("pipe.aiw").c_str(), 0644), 0);
  fs::create_symlink("/dev/stdin", Path("stdin.aiw"));
  fs::create_symlink("/dev/null", Path("null.aiw"));
  Write("values.txt", "0.5\r\n");
  for (const std::string aiw : {"pipe.aiw", "stdin.aiw", "null.aiw"}) {
    // A dry run makes the same check, as early.
    for (const std::string option : {"--", "--dry-run"}) {
      RunOptions options;
      // "--" only ends the options, so both passes have the same shape and differ in nothing but
      // the dry run.
      options.args = {option, "values.txt", aiw};
      options.timeout_seconds = 10;  // a regression fails instead of hanging
      RunResult result = RunWith(options);
      EXPECT_EQ(result.exit_status, 1) << option << " " << aiw << ": " << result.err;
      EXPECT_EQ(result.out, "") << option << " " << aiw;
      EXPECT_EQ(result.err, "vantrel: refusing to rewrite the AIW file: '" + aiw +
                                "': it is not a regular file\n");
    }
  }
  // The pipe and both links are still there under their names, and no temporary file was left
  // beside them.
  EXPECT_EQ(Names(), (NameList{"null.aiw", "pipe.aiw", "stdin.aiw", "values.txt"}));
}

TEST_F(PosixFilesTest, TheFirstUsageReadsAPipe) {
  ASSERT_EQ(::mkfifo(Path("pipe.aiw").c_str(), 0644), 0);
  // Opening the pipe for writing waits for a reader, so it has to happen on another thread while
  // the tool runs.
  std::thread writer([this] { Write("pipe.aiw", kTwoWaypointTrack); });
  RunOptions options;
  options.args = {"pipe.aiw"};
  options.timeout_seconds = 10;
  RunResult result = RunWith(options);
  writer.join();
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "0.2500\r\n0.7500\r\n");
}

TEST_F(PosixFilesTest, ADanglingLinkAsValuesPathCreatesTheFileItNames) {
  Write("track.aiw", kTwoWaypointTrack);
  fs::create_directory(Path("real"));
  // The target is relative to the folder of the link. real/ exists but the file in it does not, so
  // the tool must create it there and leave the link in place.
  fs::create_symlink("real/values.txt", Path("values.txt"));
  RunResult result = Run({"track.aiw", "values.txt"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_TRUE(fs::is_symlink(Path("values.txt")));
  EXPECT_EQ(Read("real/values.txt"), "0.2500\r\n0.7500\r\n");
  EXPECT_EQ(Names(), (NameList{"real", "track.aiw", "values.txt"}));
  EXPECT_EQ(dir_.Names().size(), 3u);
}

TEST_F(PosixFilesTest, KeepsTheSetgidAndSetuidBits) {
  // One mode with setgid, one with setuid and one with neither. The temporary file is 0600 while
  // it is written, so the first two come out right only if the tool sets the mode again.
  for (mode_t mode : {mode_t{02755}, mode_t{04750}, mode_t{0600}}) {
    Write("track.aiw", kTwoWaypointTrack);
    Write("values.txt", "0.5\r\n0.125\r\n");
    ASSERT_EQ(::chmod(Path("track.aiw").c_str(), mode), 0);
    RunResult result = Run({"values.txt", "track.aiw"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    struct stat st;
    ASSERT_EQ(::stat(Path("track.aiw").c_str(), &st), 0);
    // The mask has to be 07777: with 0777 a lost setgid bit would pass, since 02755 and 0755 look
    // the same under it.
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
  }
}

TEST_F(PosixFilesTest, ANewValuesFileGetsTheModeTheUmaskAllows) {
  Write("track.aiw", kTwoWaypointTrack);
  // The tool inherits the umask of this process. It is put back right after the run, before any
  // check can leave the test early.
  const mode_t mask = ::umask(027);
  RunResult result = Run({"track.aiw", "values.txt"});
  ::umask(mask);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  struct stat st;
  ASSERT_EQ(::stat(Path("values.txt").c_str(), &st), 0);
  // 0666 without the bits of 027 is 0640: the group loses write and others lose everything.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(PosixFilesTest, ADescriptorOfTheProcessIsWrittenWhereItStands) {
  Write("track.aiw", kTwoWaypointTrack);
  fs::create_symlink("/dev/stdout", Path("out-link.txt"));
  for (const std::string values : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1", "out-link.txt"}) {
    // Systems differ in which of these paths they have, so an absent one is skipped. The link has
    // a relative name and is tried every time.
    if (values[0] == '/' && !fs::exists(values)) continue;
    Write("log.txt", "earlier line\r\n");
    RunOptions options;
    options.args = {"track.aiw", values};
    options.stdout_path = Path("log.txt");
    options.append_stdout = true;
    RunResult result = RunWith(options);
    EXPECT_EQ(result.exit_status, 0) << values << ": " << result.err;
    // The earlier line survives only if the tool neither truncates the log nor renames a new file
    // over it, but writes on through the open descriptor.
    EXPECT_EQ(Read("log.txt"), "earlier line\r\n0.2500\r\n0.7500\r\n") << values;
    EXPECT_TRUE(fs::is_symlink(Path("out-link.txt")));
  }
  EXPECT_EQ(Names(), (NameList{"log.txt", "out-link.txt", "track.aiw"}));
}

TEST_F(PosixFilesTest, RefusesStandardOutputThatIsTheAiwFile) {
  const std::string message =
      "vantrel: refusing to use the AIW file: 'track.aiw': it is standard output itself (a "
      "shell's '>' empties it before the tool starts; with '>>' it is left as it was)\n";
  Write("values.txt", "0.5\r\n");
  const std::vector<std::vector<std::string>> runs = {
      {"track.aiw"},
      {"values.txt", "track.aiw"},
      {"--dry-run", "values.txt", "track.aiw"},
      {"--plot", "track.aiw"},
      {"--plot", "values.txt", "track.aiw"},
  };
  for (const std::vector<std::string>& args : runs) {
    for (bool append : {true, false}) {
      std::string shown;
      for (const std::string& arg : args) shown += arg + " ";
      SCOPED_TRACE(shown + (append ? ">>" : ">"));
      // Written afresh for each pass because the ">" pass empties the file before the tool starts.
      Write("track.aiw", kTwoWaypointTrack);
      RunOptions options;
      options.args = args;
      options.stdout_path = Path("track.aiw");
      options.append_stdout = append;
      RunResult result = RunWith(options);
      EXPECT_EQ(result.exit_status, 1);
      EXPECT_EQ(result.err, message);
      // What the shell left of it, and nothing more: no picture either.
      EXPECT_EQ(Read("track.aiw"), append ? kTwoWaypointTrack : "");
      // A picture from the --plot runs, or a temporary file, would show up here as a third name.
      EXPECT_EQ(Names(), (NameList{"track.aiw", "values.txt"}));
    }
  }
}

TEST_F(PosixFilesTest, NamesAFolderThatTakesNoNewFile) {
  OtherUserProgram other;
  std::string why_not;
  // Permission bits do not stop the superuser, so the run has to be another user's. Where that
  // cannot be arranged the test is skipped.
  if (!other.Arrange(dir_, &why_not)) GTEST_SKIP() << why_not;
  fs::create_directory(Path("tracks"));
  Write("tracks/track.aiw", kTwoWaypointTrack);
  Write("values.txt", "0.5\r\n");
  // The file itself is open to everyone. That leaves the folder, at 0555, as the only thing that
  // can refuse the write-back.
  ASSERT_EQ(::chmod(Path("tracks/track.aiw").c_str(), 0666), 0);
  ASSERT_EQ(::chmod(Path("tracks").c_str(), 0555), 0);
  ASSERT_EQ(::chmod(Path("").c_str(), 0755), 0);
  RunOptions options = other.Options({});
  // A dry run finds it without making one.
  for (const std::string option : {"--", "--dry-run"}) {
    SCOPED_TRACE(option);
    options.args = {option, "values.txt", "tracks/track.aiw"};
    RunResult result = RunWith(options);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, kExpectedUsage);
    EXPECT_EQ(
        result.err,
        "vantrel: cannot create a temporary file in the folder: 'tracks/': Permission denied\n");
    EXPECT_EQ(Read("tracks/track.aiw"), kTwoWaypointTrack);
    EXPECT_EQ(Names(), (NameList{"tracks", "values.txt"}));
  }
  // A folder that does not exist is named as part of the file's path.
  options.args = {"tracks/track.aiw", "missing/values.txt"};
  RunResult result = RunWith(options);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(
      result.err,
      "vantrel: cannot create values file: 'missing/values.txt': No such file or directory\n");
  ::chmod(Path("tracks").c_str(), 0755);
}

TEST_F(PosixFilesTest, NamesAFileTheUserMayNotWrite) {
  OtherUserProgram other;
  std::string why_not;
  if (!other.Arrange(dir_, &why_not)) GTEST_SKIP() << why_not;
  // Each file is the superuser's, 0644, in a folder anyone may write in.
  struct Case {
    std::vector<std::string> args;
    std::string file;
    std::string err;
  };
  const std::vector<Case> cases = {
      // An output only: the tool would replace it.
      {{"track.aiw", "values.txt"},
       "values.txt",
       "vantrel: cannot replace values file: 'values.txt': Permission denied\n"},
      // Read first, then rewritten: it opened for reading, not for writing.
      {{"values.txt", "track.aiw"},
       "track.aiw",
       "vantrel: cannot open AIW file for writing: 'track.aiw': Permission denied\n"},
  };
  // Anyone may create and rename in this folder, so a rename over either file would succeed. The
  // refusal must come from the tool looking at the file's own mode.
  ASSERT_EQ(::chmod(Path("").c_str(), 0777), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write("track.aiw", kTwoWaypointTrack);
    Write("values.txt", "0.5\r\n");
    const std::string before = Read(c.file);
    for (const char* name : {"track.aiw", "values.txt"}) {
      ASSERT_EQ(::chmod(Path(name).c_str(), 0644), 0);
    }
    RunResult result = RunWith(other.Options(c.args));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, kExpectedUsage);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(Read(c.file), before);
    EXPECT_EQ(Names(), (NameList{"track.aiw", "values.txt"}));
  }
  ::chmod(Path("").c_str(), 0755);
}

TEST_F(PosixFilesTest, AReplacementIsANewFileUnderTheOldName) {
  // A hard link keeps the old content; a file another user may write
  // becomes the writer's when only the superuser could give it away.
  Write("track.aiw", kTwoWaypointTrack);
  Write("values.txt", "0.5\r\n0.125\r\n");
  // Both names share one file at first. Writing in place would change the content under both,
  // while a rename moves only track.aiw to the new file.
  fs::create_hard_link(Path("track.aiw"), Path("link.aiw"));
  RunOptions options;
  options.args = {"values.txt", "track.aiw"};
  // As the superuser, also as another user.
  const bool other_user = ::geteuid() == 0;
  OtherUserProgram other;
  if (other_user) {
    std::string why_not;
    if (!other.Arrange(dir_, &why_not)) GTEST_SKIP() << why_not;
    ASSERT_EQ(::chown(Path("track.aiw").c_str(), 4321, 4321), 0);
    ASSERT_EQ(::chmod(Path("track.aiw").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(Path("").c_str(), 0777), 0);
    // Takes the arguments set above and replaces the options as a whole, so anything set earlier
    // must be passed through here to survive.
    options = other.Options(options.args);
  }
  RunResult result = RunWith(options);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_NE(Read("track.aiw"), kTwoWaypointTrack);
  EXPECT_EQ(Read("link.aiw"), kTwoWaypointTrack);
  if (other_user) {
    struct stat st;
    ASSERT_EQ(::stat(Path("track.aiw").c_str(), &st), 0);
    // An ordinary user cannot give a file to user 4321, so the new file stays with the user who
    // ran the tool. The mode can still be carried over.
    EXPECT_EQ(st.st_uid, kOtherUser);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
  }
}

TEST_F(PosixFilesTest, AbsolutePathsWorkFromAFolderTheUserCannotEnter) {
  // The shell has left the user in a folder that has since lost every
  // permission (as after "sudo -u user" from a private home): absolute
  // paths name files elsewhere, which the tool reaches without it.
  RunOptions options;
  options.program = "/bin/sh";
  std::string program = VantrelBinary();
  OtherUserProgram other;
  if (::geteuid() == 0) {
    // The superuser enters any folder, whatever its mode.
    std::string why_not;
    if (!other.Arrange(dir_, &why_not)) GTEST_SKIP() << why_not;
    program = other.Options({}).program;
    options.user = kOtherUser;
    ASSERT_EQ(::chmod(Path("").c_str(), 0777), 0);
  }
  fs::create_directory(Path("closed"));
  // The script runs chmod on this folder, which only its owner or the superuser may do, so it must
  // belong to whoever runs the shell. A user of 0 in the options means that no other user was set.
  ASSERT_EQ(::chown(Path("closed").c_str(), options.user == 0 ? ::geteuid() : kOtherUser,
                    options.user == 0 ? ::getegid() : kOtherUser),
            0);
  Write("values.txt", "0.5\r\n0.125\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string file;  // written, or read
    std::string text;  // in it afterwards
  };
  // The dry run must leave the track's own 0.2500 in place, where the real write-back turns the
  // second value into 0.1250.
  const std::vector<Case> cases = {
      {{"track.aiw", "out.txt"}, "out.txt", "0.2500\r\n0.7500\r\n"},
      {{"values.txt", "track.aiw"}, "track.aiw", "wp_galpha=(0.1250)"},
      {{"--dry-run", "values.txt", "track.aiw"}, "track.aiw", "wp_galpha=(0.2500)"},
      {{"--plot", "values.txt", "track.aiw", "picture.svg"}, "picture.svg", "</svg>"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    Write("track.aiw", kTwoWaypointTrack);
    ::chmod(Path("track.aiw").c_str(), 0666);
    // The order matters: once the mode is 0 the shell could no longer enter. After "-c" and the
    // script, the next argument becomes $0, the program, and the rest become "$@". exec keeps the
    // closed folder as the working folder.
    options.args = {"-c", "cd closed && chmod 0 . && exec \"$0\" \"$@\"", program};
    for (const std::string& arg : c.args) {
      // Options go through as they are, and every other argument becomes an absolute path, the
      // only kind that can work from the closed folder.
      options.args.push_back(arg[0] == '-' ? arg : Path(arg));
    }
    RunResult result = RunWith(options);
    ::chmod(Path("closed").c_str(), 0755);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    // A missing file is read as empty text, so the check below fails with a message of its own.
    const std::string after = fs::exists(Path(c.file)) ? Read(c.file) : "";
    EXPECT_NE(after.find(c.text), std::string::npos) << after;
  }
}

TEST_F(PosixFilesTest, AReaderThatStopsEndsTheToolQuietlyBySigpipe) {
  // As "vantrel big.aiw | head -1" does.
  Write("track.aiw", Track(100000));
  // 100,000 lines of 8 bytes make 800,000 bytes of output, far more than the 64 KiB a Linux pipe
  // holds by default. The tool is therefore still writing when the reader goes away.
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child drops both original pipe ends once standard output is the copy: an open read end of
  // its own would keep SIGPIPE from ever coming. The signal goes back to its default because an
  // ignored one would stay ignored across exec.
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::signal(SIGPIPE, SIG_DFL);
    const std::string binary = VantrelBinary();
    const std::string aiw = Path("track.aiw");
    ::execl(binary.c_str(), binary.c_str(), aiw.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  char first[8];
  // Eight bytes are exactly one line, "0.7500" and its CRLF. The read waits for output, so the
  // pipe is closed only after the tool has begun to write.
  EXPECT_EQ(::read(out[0], first, sizeof first), static_cast<ssize_t>(sizeof first));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Death by the signal is required. An exit status, even a failing one, would mean that the tool
  // had caught the broken pipe and ended in its own way.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "wait status " << status;
}

}  // namespace
}  // namespace vantrel::testing
