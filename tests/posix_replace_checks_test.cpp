// End-to-end tests of the checks a replacement makes before it writes, on
// POSIX systems: links another user put in a shared folder, another user's
// file in a sticky folder, a file mounted on its own, a path that names one
// of the tool's own descriptors, standard streams that are the values file
// or were closed. Each refusal leaves every file as it was and no temporary
// file behind; a dry run makes the same checks.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "other_user_program.h"
#include "run_program.h"

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;
using NameList = std::vector<std::string>;

// A third user, who owns the shared folder.
constexpr unsigned kFolderOwner = 4321;

std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const std::string& arg : args) shown += arg + " ";
  return shown;
}

class ReplaceChecksTest : public ScratchFolderTest {
 protected:
  // Every file of the scratch folder and of `folder` in it, by name, with
  // its content, links shown by their target.
  std::vector<std::string> Snapshot() const {
    std::vector<std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(Path(""))) {
      std::string line = entry.path().string();
      if (entry.is_symlink()) {
        line += " -> " + fs::read_symlink(entry.path()).string();
      } else if (entry.is_regular_file()) {
        line += ": " + ReadFile(entry.path().string());
      }
      all.push_back(line);
    }
    std::sort(all.begin(), all.end());
    return all;
  }

  void Link(const std::string& target, const std::string& name, unsigned owner) {
    fs::create_symlink(target, Path(name));
    ASSERT_EQ(::lchown(Path(name).c_str(), owner, owner), 0) << std::strerror(errno);
  }
};

TEST_F(ReplaceChecksTest, ALinkOfAnotherUserInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user";
  // shared/ is anyone's to write in, sticky, and belongs to a third user;
  // the links in it point into mine/, which holds the user's own files.
  fs::create_directory(Path("shared"));
  fs::create_directory(Path("mine"));
  ASSERT_EQ(::chown(Path("shared").c_str(), kFolderOwner, kFolderOwner), 0);
  ASSERT_EQ(::chmod(Path("shared").c_str(), 01777), 0);
  Write("mine/values.txt", "0.5\r\n0.125\r\n");
  Write("mine/track.aiw", kTwoWaypointTrack);
  Write("mine/picture.svg", "<svg/>");
  Write("track.aiw", kTwoWaypointTrack);
  Write("values.txt", "0.5\r\n0.125\r\n");
  Link("../mine/values.txt", "shared/values.txt", kOtherUser);
  Link("../mine/track.aiw", "shared/track.aiw", kOtherUser);
  Link("../mine/picture.svg", "shared/picture.svg", kOtherUser);
  Link("../mine", "shared/folder", kOtherUser);
  Link("/dev/null", "shared/null.txt", kOtherUser);
  const std::string refused =
      "': it is another user's link in a sticky folder that anyone may "
      "write in\n";
  // Where the system applies the same rule itself, the AIW file is not
  // even opened for reading through such a link.
  const bool system_refuses = ReadFile("/proc/sys/fs/protected_symlinks") == "1\n";
  struct Case {
    std::vector<std::string> args;
    std::string link;  // the link named in the message
  };
  const std::vector<Case> cases = {
      {{"track.aiw", "shared/values.txt"}, "shared/values.txt"},
      {{"track.aiw", "shared/folder/values.txt"}, "shared/folder"},
      {{"track.aiw", "shared/null.txt"}, "shared/null.txt"},
      {{"values.txt", "shared/track.aiw"}, "shared/track.aiw"},
      {{"--dry-run", "values.txt", "shared/track.aiw"}, "shared/track.aiw"},
      {{"--plot", "track.aiw", "shared/picture.svg"}, "shared/picture.svg"},
      {{"--plot", "track.aiw", "shared/folder/picture.svg"}, "shared/folder"},
  };
  const std::vector<std::string> before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    RunResult result = Run(c.args);
    EXPECT_EQ(result.exit_status, 1);
    if (system_refuses && c.link == "shared/track.aiw") {
      EXPECT_EQ(result.err, "vantrel: cannot open AIW file: '" + c.link + "': Permission denied\n");
    } else {
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "vantrel: refusing to follow the link: '" + c.link + refused);
    }
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(ReplaceChecksTest, ALinkOfTheUserOrTheFolderOwnerIsFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user";
  struct Case {
    std::string name;
    mode_t folder_mode;
    unsigned link_owner;
  };
  const std::vector<Case> cases = {
      {"the user's own link in a shared folder", 01777, 0},
      {"the folder owner's link in a shared folder", 01777, kFolderOwner},
      {"another user's link in a folder without the sticky bit", 0777, kOtherUser},
      {"another user's link in a sticky folder not anyone may write in", 01775, kOtherUser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Path("shared"));
    fs::create_directory(Path("shared"));
    ASSERT_EQ(::chown(Path("shared").c_str(), kFolderOwner, kFolderOwner), 0);
    ASSERT_EQ(::chmod(Path("shared").c_str(), c.folder_mode), 0);
    Write("track.aiw", kTwoWaypointTrack);
    Write("values.txt", "");
    Link("../values.txt", "shared/values.txt", c.link_owner);
    RunResult result = Run({"track.aiw", "shared/values.txt"});
    EXPECT_EQ(result.exit_status, 0) << result.err;
    EXPECT_EQ(Read("values.txt"), "0.2500\r\n0.7500\r\n");
    EXPECT_TRUE(fs::is_symlink(Path("shared/values.txt")));
  }
}

TEST_F(ReplaceChecksTest, AnotherUsersFileInAStickyFolderIsNotReplaced) {
  OtherUserProgram other;
  std::string why_not;
  if (!other.Arrange(dir_, &why_not)) GTEST_SKIP() << why_not;
  // The superuser's files, mode 666, in a sticky folder anyone may write
  // in: the user may write them but not rename over them.
  ASSERT_EQ(::chmod(Path("").c_str(), 0755), 0);
  fs::create_directory(Path("shared"));
  ASSERT_EQ(::chmod(Path("shared").c_str(), 01777), 0);
  Write("shared/track.aiw", kTwoWaypointTrack);
  Write("shared/values.txt", "0.5\r\n0.125\r\n");
  for (const char* name : {"shared/track.aiw", "shared/values.txt"}) {
    ASSERT_EQ(::chmod(Path(name).c_str(), 0666), 0);
  }
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"shared/values.txt", "shared/track.aiw"},
       "vantrel: cannot replace AIW file: 'shared/track.aiw': it is another user's file in a "
       "sticky folder\n"},
      {{"--dry-run", "shared/values.txt", "shared/track.aiw"},
       "vantrel: cannot replace AIW file: 'shared/track.aiw': it is another user's file in a "
       "sticky folder\n"},
      {{"shared/track.aiw", "shared/values.txt"},
       "vantrel: cannot replace values file: 'shared/values.txt': it is another user's file in "
       "a sticky folder\n"},
  };
  const std::vector<std::string> before = Snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    RunResult result = RunWith(other.Options(c.args));
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(Snapshot(), before);
  }
  // A file of the user's own there is replaced.
  ASSERT_EQ(::chown(Path("shared/track.aiw").c_str(), kOtherUser, kOtherUser), 0);
  RunResult result = RunWith(other.Options({"shared/values.txt", "shared/track.aiw"}));
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_NE(Read("shared/track.aiw").find("wp_galpha=(0.1250)"), std::string::npos);
}

// Mounts `source` on `target` in a mount namespace of the test's own
// process, which the program it runs inherits; the reason when the system
// does not allow it.
std::string BindMount(const std::string& source, const std::string& target) {
  if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return std::string("making mounts private: ") + std::strerror(errno);
  }
  if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    return std::string("bind mount: ") + std::strerror(errno);
  }
  return "";
}

TEST_F(ReplaceChecksTest, AFileMountedOnItsOwnIsNotReplaced) {
  Write("track.aiw", kTwoWaypointTrack);
  Write("values.txt", "0.5\r\n0.125\r\n");
  Write("source.txt", "");
  const std::string not_allowed = BindMount(Path("source.txt"), Path("track.aiw"));
  if (!not_allowed.empty()) GTEST_SKIP() << "mounting is not allowed here: " << not_allowed;
  // The values file is the mounted one for the first usage.
  const std::string mounted = "': it is mounted on its own\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"values.txt", "track.aiw"}, "vantrel: cannot replace AIW file: 'track.aiw" + mounted},
      {{"--dry-run", "values.txt", "track.aiw"},
       "vantrel: cannot replace AIW file: 'track.aiw" + mounted},
  };
  // What the mount shows: the source's content.
  Write("source.txt", kTwoWaypointTrack);
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    RunResult result = Run(c.args);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(Read("track.aiw"), kTwoWaypointTrack);
    EXPECT_EQ(Names(), (NameList{"source.txt", "track.aiw", "values.txt"}));
  }
  ::umount2(Path("track.aiw").c_str(), MNT_DETACH);
  // And as values file.
  ASSERT_TRUE(BindMount(Path("source.txt"), Path("values.txt")).empty());
  RunResult result = Run({"track.aiw", "values.txt"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "vantrel: cannot replace values file: 'values.txt" + mounted);
  EXPECT_EQ(Read("values.txt"), kTwoWaypointTrack);
  ::umount2(Path("values.txt").c_str(), MNT_DETACH);
}

TEST_F(ReplaceChecksTest, AnAiwPathThatNamesADescriptorIsReadButNotRewritten) {
  // As "vantrel values.txt x.aiw 3<>real.aiw" with x.aiw a link to
  // /dev/fd/3: written in place, the file would keep stale bytes at its end.
  Write("real.aiw", kTwoWaypointTrack);
  Write("values.txt", "0.5\r\n");
  fs::create_symlink("/dev/fd/0", Path("fd.aiw"));
  fs::create_symlink("/dev/stdin", Path("stdin.aiw"));
  struct Case {
    std::vector<std::string> args;
    int exit_status;
    std::string out;
  };
  const std::vector<Case> cases = {
      {{"values.txt", "fd.aiw"}, 1, ""},
      {{"values.txt", "stdin.aiw"}, 1, ""},
      {{"--dry-run", "values.txt", "fd.aiw"}, 1, ""},
      {{"fd.aiw"}, 0, "0.2500\r\n0.7500\r\n"},
      {{"--plot", "stdin.aiw", "picture.svg"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.args));
    RunOptions options;
    options.args = c.args;
    options.stdin_path = Path("real.aiw");
    RunResult result = RunWith(options);
    EXPECT_EQ(result.exit_status, c.exit_status) << result.err;
    EXPECT_EQ(result.out, c.out);
    if (c.exit_status != 0) {
      EXPECT_EQ(result.err, "vantrel: refusing to rewrite the AIW file: '" + c.args.back() +
                                "': it names a descriptor of the tool's own, not a file\n");
    }
    EXPECT_EQ(Read("real.aiw"), kTwoWaypointTrack);
  }
  EXPECT_TRUE(fs::exists(Path("picture.svg")));
  fs::remove(Path("picture.svg"));
  EXPECT_EQ(Names(), (NameList{"fd.aiw", "real.aiw", "stdin.aiw", "values.txt"}));
}

TEST_F(ReplaceChecksTest, StandardOutputOrErrorThatIsTheValuesFileIsRefused) {
  // As "vantrel values.txt track.aiw > values.txt": the shell has emptied
  // the values file, and the write-back would strip every galpha line.
  const std::string values = "0.5\r\n0.125\r\n";
  const std::vector<std::vector<std::string>> runs = {
      {"values.txt", "track.aiw"},
      {"--dry-run", "values.txt", "track.aiw"},
      {"--plot", "values.txt", "track.aiw"},
      {"--edit", "values.txt", "track.aiw"},
  };
  for (const std::vector<std::string>& args : runs) {
    for (bool error_stream : {false, true}) {
      for (bool append : {false, true}) {
        const std::string redirect = std::string(error_stream ? "2" : "") + (append ? ">>" : ">");
        SCOPED_TRACE(Shown(args) + redirect + " values.txt");
        Write("track.aiw", kTwoWaypointTrack);
        Write("values.txt", values);
        RunOptions options;
        options.args = args;
        (error_stream ? options.stderr_path : options.stdout_path) = Path("values.txt");
        (error_stream ? options.append_stderr : options.append_stdout) = append;
        RunResult result = RunWith(options);
        const std::string message =
            std::string("vantrel: refusing to use the values file: 'values.txt': it is standard ") +
            (error_stream ? "error itself (a shell's '2>' empties it before the tool starts; with "
                            "'2>>' it is left as it was)\n"
                          : "output itself (a shell's '>' empties it before the tool starts; "
                            "with '>>' it is left as it was)\n");
        EXPECT_EQ(result.exit_status, 1);
        // The message goes where standard error goes, and nothing else is
        // written anywhere.
        EXPECT_EQ(result.err, error_stream ? "" : message);
        EXPECT_EQ(Read("values.txt"),
                  (append ? values : "") + (error_stream ? message : std::string()));
        EXPECT_EQ(Read("track.aiw"), kTwoWaypointTrack);
        EXPECT_EQ(Names(), (NameList{"track.aiw", "values.txt"}));
      }
    }
  }
  // A device is not compared: /dev/null as both is an empty values file.
  Write("track.aiw", kTwoWaypointTrack);
  RunOptions options;
  options.args = {"/dev/null", "track.aiw"};
  options.stdout_path = "/dev/null";
  options.stderr_path = "/dev/null";
  RunResult result = RunWith(options);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(Read("track.aiw"),
            CrLf({"[Waypoint]", "wp_ptrs=(1,2,-1,0)", "[Waypoint]", "wp_ptrs=(0,1,-1,0)"}));
}

TEST_F(ReplaceChecksTest, AClosedStandardDescriptorBehavesAsClosed) {
  struct Case {
    std::vector<std::string> args;
    int closed;
    int exit_status;
    std::string err;
    bool aiw_written;
  };
  const std::vector<Case> cases = {
      // No file opens on descriptor 1 to be taken for standard output.
      {{"track.aiw"}, 1, 3, "vantrel: cannot write standard output: Bad file descriptor\n", false},
      {{"values.txt", "track.aiw"}, 1, 0, "", true},
      {{"/dev/stdin", "track.aiw"},
       0,
       1,
       "vantrel: cannot open values file: '/dev/stdin': No such file or directory\n",
       false},
      {{"--plot", "track.aiw"}, 1, 0, "", false},
      {{"--edit", "track.aiw"}, 1, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Shown(c.args) + std::to_string(c.closed) + ">&-");
    Write("track.aiw", kTwoWaypointTrack);
    Write("values.txt", "0.5\r\n0.125\r\n");
    RunOptions options;
    options.args = c.args;
    options.closed_fds = {c.closed};
    RunResult result = RunWith(options);
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(Read("track.aiw") != kTwoWaypointTrack, c.aiw_written);
  }
  // The picture and the page are written; only the line that names each
  // is left out.
  for (const char* name : {"track.galpha.svg", "track.galpha.html"}) {
    EXPECT_TRUE(fs::exists(Path(name))) << name;
    fs::remove(Path(name));
  }
  EXPECT_EQ(Names(), (NameList{"track.aiw", "values.txt"}));
}

}  // namespace
}  // namespace vantrel::testing
