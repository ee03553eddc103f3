// The order and failure rules of both usages, proven on the real file layer
// through a wrapper that logs its operations and fails any one of them.

#include "usages/usage_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "fault_injection_env.h"
#include "scoped_temp_dir.h"
#include "usages/extract_galpha.h"
#include "usages/write_galpha.h"

namespace vantrel {
namespace {

using testing::FaultInjectionEnv;
using testing::FileOp;
using testing::ScopedTempDir;

using Names = std::vector<std::string>;

// A track of `waypoints` racing-line waypoints, large enough at a few
// thousand for several reads and writes.
std::string Track(int waypoints) {
  std::string track = "[TRACK]\r\nname=Fault Ring\r\n";
  for (int i = 0; i < waypoints; ++i) {
    const std::string n = std::to_string(i);
    track += "[Waypoint]\r\nwp_pos=(" + n + ".5,1.0,-" + n + ".25)\r\nwp_galpha=(0.7500)\r\n";
    track += "wp_width=(6.5,6.5,2.0,2.0)\r\nwp_ptrs=(" + n + ",1,-1,0)\r\n";
  }
  return track;
}

// Where a log line stands in the log, or the log's size when it is absent.
std::size_t Position(const std::vector<std::string>& log, const std::string& line) {
  return static_cast<std::size_t>(std::find(log.begin(), log.end(), line) - log.begin());
}

bool Contains(const std::vector<std::string>& log, std::string_view op) {
  return std::any_of(log.begin(), log.end(),
                     [op](const std::string& line) { return line.rfind(op, 0) == 0; });
}

std::string Shown(const std::vector<std::string>& log) {
  std::string text;
  for (const std::string& line : log) text.append("\n  ").append(line);
  return text;
}

// `log` with every temporary file's name as "<file>.vantrel-tmp-*" and only
// the first read or write of each file: how many there are, and how they
// interleave, depends on the sizes of the buffers.
std::vector<std::string> Condensed(const std::vector<std::string>& log) {
  std::vector<std::string> condensed;
  for (std::string line : log) {
    if (std::string::size_type at = line.find(".vantrel-tmp-"); at != std::string::npos) {
      line.replace(at, std::string::npos, ".vantrel-tmp-*");
    }
    const bool transfer = line.rfind("Read ", 0) == 0 || line.rfind("Write ", 0) == 0;
    if (transfer && std::find(condensed.begin(), condensed.end(), line) != condensed.end()) {
      continue;
    }
    condensed.push_back(line);
  }
  return condensed;
}

// One usage run on a scratch folder that holds a track and a values file.
struct UsageRun {
  std::string name;
  bool write_back;  // the second usage, else the first to a values file
  // The operations of a run without failures, as Condensed() shows them.
  std::vector<std::string> clean_log;
};

const std::vector<UsageRun> kUsages = {
    {"first usage",
     false,
     {"OpenForReading track.aiw", "Read track.aiw", "OpenFolder values.txt",
      "CheckWritable values.txt", "CreateTemporary values.txt", "Write values.txt.vantrel-tmp-*",
      "Sync values.txt.vantrel-tmp-*", "Close values.txt.vantrel-tmp-*",
      "SetAttributes values.txt.vantrel-tmp-*", "Rename values.txt", "SyncFolder "}},
    {"second usage",
     true,
     {"OpenForReading values.txt", "Read values.txt", "OpenForReading track.aiw", "Read track.aiw",
      "OpenFolder track.aiw", "CheckWritable track.aiw", "CreateTemporary track.aiw",
      "Write track.aiw.vantrel-tmp-*", "Sync track.aiw.vantrel-tmp-*",
      "Close track.aiw.vantrel-tmp-*", "SetAttributes track.aiw.vantrel-tmp-*", "Rename track.aiw",
      "SyncFolder "}},
};

Outcome RunUsage(Env& env, const ScopedTempDir& dir, bool write_back) {
  const std::string aiw = dir.File("track.aiw");
  const std::string values = dir.File("values.txt");
  return write_back ? WriteGalphaValues(env, values, aiw) : ExtractGalphaValues(env, aiw, &values);
}

TEST(UsageFilesTest, TheAiwFileIsOpenedBeforeAnyFileIsCreated) {
  for (const UsageRun& usage : kUsages) {
    ScopedTempDir dir;
    testing::WriteFile(dir.File("track.aiw"), Track(3));
    testing::WriteFile(dir.File("values.txt"), "0.5\r\n");
    FaultInjectionEnv env;
    ASSERT_TRUE(RunUsage(env, dir, usage.write_back).ok()) << usage.name;
    const std::size_t opened = Position(env.log(), "OpenForReading track.aiw");
    ASSERT_LT(opened, env.log().size()) << usage.name << Shown(env.log());
    const std::string created = usage.write_back ? "track.aiw" : "values.txt";
    EXPECT_LT(opened, Position(env.log(), "OpenFolder " + created))
        << usage.name << Shown(env.log());
    EXPECT_LT(opened, Position(env.log(), "CreateTemporary " + created))
        << usage.name << Shown(env.log());
  }
}

TEST(UsageFilesTest, ARefusalOpensNothingForWriting) {
  struct Case {
    std::string name;
    std::string values;  // the values file's content
    bool write_back;
    bool values_path_is_aiw;
  };
  const std::vector<Case> cases = {
      {"values path names the AIW file", "", false, true},
      {"a value out of range", "0.5\r\n1e39\r\n", true, false},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    const std::string track = Track(3);
    testing::WriteFile(dir.File("track.aiw"), track);
    testing::WriteFile(dir.File("values.txt"), c.values);
    FaultInjectionEnv env;
    const std::string aiw = dir.File("track.aiw");
    const std::string values = c.values_path_is_aiw ? aiw : dir.File("values.txt");
    Outcome status =
        c.write_back ? WriteGalphaValues(env, values, aiw) : ExtractGalphaValues(env, aiw, &values);
    EXPECT_TRUE(status.refused()) << c.name << ": " << status.message();
    for (std::string_view op :
         {"OpenFolder", "CheckWritable", "CreateTemporary", "OpenDevice", "Write"}) {
      EXPECT_FALSE(Contains(env.log(), op)) << c.name << Shown(env.log());
    }
    EXPECT_EQ(testing::ReadFile(aiw), track) << c.name;
    EXPECT_EQ(dir.Names(), (Names{"track.aiw", "values.txt"})) << c.name;
  }
}

// The steps that can fail, and whether the usage still succeeds when they
// do: a folder that cannot be synced comes after the rename.
struct Step {
  FileOp op;
  bool still_succeeds;
};

const std::vector<Step> kSteps = {
    {FileOp::kOpenForReading, false},
    {FileOp::kRead, false},
    {FileOp::kOpenFolder, false},
    {FileOp::kCheckWritable, false},
    {FileOp::kCreateTemporary, false},
    {FileOp::kWrite, false},
    {FileOp::kSync, false},
    {FileOp::kClose, false},
    {FileOp::kSetAttributes, false},
    {FileOp::kSyncFolder, true},
};

TEST(UsageFilesTest, AFailureAtAnyStepLeavesEveryFileAsItWas) {
  const std::string track = Track(6000);  // about 660 KB
  const std::string old_values = "0.5\r\n0.25\r\n";
  for (const UsageRun& usage : kUsages) {
    // A run without failures tells how often each step happens.
    ScopedTempDir clean;
    testing::WriteFile(clean.File("track.aiw"), track);
    testing::WriteFile(clean.File("values.txt"), old_values);
    FaultInjectionEnv counting;
    ASSERT_TRUE(RunUsage(counting, clean, usage.write_back).ok()) << usage.name;
    // Only the steps a clean run shows are failed below: a step left out
    // (the sync of the folder after the rename) would go unnoticed there.
    EXPECT_EQ(Condensed(counting.log()), usage.clean_log)
        << usage.name << Shown(Condensed(counting.log()));
    const std::string changed = usage.write_back ? "track.aiw" : "values.txt";
    const std::string new_content = testing::ReadFile(clean.File(changed));

    for (const Step& step : kSteps) {
      for (int nth = 1; nth <= counting.count(step.op); ++nth) {
        SCOPED_TRACE(usage.name + ": " + std::string(testing::FileOpName(step.op)) + " " +
                     std::to_string(nth) + " of " + std::to_string(counting.count(step.op)));
        ScopedTempDir dir;
        testing::WriteFile(dir.File("track.aiw"), track);
        testing::WriteFile(dir.File("values.txt"), old_values);
        FaultInjectionEnv env;
        env.Fail(step.op, nth);
        Outcome status = RunUsage(env, dir, usage.write_back);
        EXPECT_EQ(status.ok(), step.still_succeeds) << status.message();
        if (!step.still_succeeds) {
          EXPECT_NE(status.message().find("injected failure"), std::string::npos)
              << status.message();
        }
        const bool changes = step.still_succeeds;
        EXPECT_TRUE(testing::ReadFile(dir.File("track.aiw")) ==
                    (changes && usage.write_back ? new_content : track));
        EXPECT_EQ(testing::ReadFile(dir.File("values.txt")),
                  changes && !usage.write_back ? new_content : old_values);
        EXPECT_EQ(dir.Names(), (Names{"track.aiw", "values.txt"}));
      }
    }
  }
}

TEST(UsageFilesTest, ARenameRefusedForAMomentIsTriedAgain) {
  // Another program holding the file makes the first five of the six tries
  // fail: the sixth puts the file in place. Six refusals are an error that
  // leaves the files as they were.
  for (int refusals : {1, 5, 6}) {
    SCOPED_TRACE(std::to_string(refusals) + " refusals");
    ScopedTempDir dir;
    const std::string track = Track(3);
    testing::WriteFile(dir.File("track.aiw"), track);
    testing::WriteFile(dir.File("values.txt"), "0.5\r\n");
    FaultInjectionEnv env;
    env.Fail(FileOp::kRename, 1, refusals);
    Outcome status = RunUsage(env, dir, true);
    EXPECT_EQ(env.count(FileOp::kRename), std::min(refusals + 1, 6));
    // Waits that double from 10 ms, one after each refusal but the sixth:
    // 310 ms in all before the rename is given up.
    const std::vector<std::chrono::milliseconds> waits = {
        std::chrono::milliseconds(10), std::chrono::milliseconds(20), std::chrono::milliseconds(40),
        std::chrono::milliseconds(80), std::chrono::milliseconds(160)};
    EXPECT_EQ(env.waits(), std::vector<std::chrono::milliseconds>(
                               waits.begin(), waits.begin() + std::min(refusals, 5)));
    EXPECT_EQ(dir.Names(), (Names{"track.aiw", "values.txt"}));
    if (refusals < 6) {
      EXPECT_TRUE(status.ok()) << status.message();
      EXPECT_NE(testing::ReadFile(dir.File("track.aiw")), track);
    } else {
      EXPECT_EQ(status.status().code(), Status::Code::kFileInUse);
      EXPECT_EQ(status.message(),
                "cannot replace AIW file: '" + dir.File("track.aiw") + "': injected failure");
      EXPECT_EQ(testing::ReadFile(dir.File("track.aiw")), track);
    }
  }
}

TEST(UsageFilesTest, APathThatNamesNoFileToReplaceIsToldInTheSystemsWords) {
  ScopedTempDir dir;
  const std::string path = dir.File("gone.aiw");
  std::unique_ptr<InputFile> file;
  const Status opened = Env::Default().OpenForReading(path, &file);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(CheckReplaceable(Env::Default(), path, kAiwFile).message(),
            "cannot open AIW file for writing: '" + path + "': " + opened.reason());
}

TEST(UsageFilesTest, NamesTheStepThatFailed) {
  struct Case {
    FileOp op;
    bool write_back;
    std::string message;  // with <aiw>, <values> and <folder> for the paths
  };
  const std::vector<Case> cases = {
      {FileOp::kOpenForReading, true, "cannot open values file: '<values>'"},
      {FileOp::kRead, false, "cannot read AIW file: '<aiw>'"},
      {FileOp::kCheckWritable, true, "cannot open AIW file for writing: '<aiw>'"},
      {FileOp::kCheckWritable, false, "cannot replace values file: '<values>'"},
      {FileOp::kCreateTemporary, true, "cannot create a temporary file in the folder: '<folder>'"},
      {FileOp::kWrite, false, "cannot write values file: '<values>'"},
      {FileOp::kSync, true, "cannot sync AIW file: '<aiw>'"},
      {FileOp::kClose, true, "cannot write AIW file: '<aiw>'"},
      {FileOp::kSetAttributes, true, "cannot set the permissions of AIW file: '<aiw>'"},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    testing::WriteFile(dir.File("track.aiw"), Track(3));
    testing::WriteFile(dir.File("values.txt"), "0.5\r\n");
    FaultInjectionEnv env;
    env.Fail(c.op);
    std::string expected = c.message;
    for (auto [key, value] : {std::pair<std::string, std::string>{"<aiw>", dir.File("track.aiw")},
                              {"<values>", dir.File("values.txt")},
                              {"<folder>", dir.File("")}}) {
      if (std::string::size_type at = expected.find(key); at != std::string::npos) {
        expected.replace(at, key.size(), value);
      }
    }
    expected += ": injected failure";
    EXPECT_EQ(RunUsage(env, dir, c.write_back).message(), expected);
  }
}

}  // namespace
}  // namespace vantrel
