// Kills the built program (SIGKILL, TerminateProcess) at random moments while it replaces
// a large file, and checks that the file is always either wholly old or
// wholly new. Slow: kept out of the sanitizer run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "memory_env.h"
#include "run_program.h"
#include "usages/extract_galpha.h"
#include "usages/write_galpha.h"

namespace vantrel::testing {
namespace {

// Kills that must land while the program runs, and the most tries allowed
// for them.
constexpr int kKills = 30;
constexpr int kMaxTries = 150;

// About 28 MB: 200,000 waypoints, every tenth one on the pit lane.
std::string LargeTrack() {
  std::string track = "[TRACK]\r\nname=Kill Test Ring\r\n";
  char line[160];
  for (int i = 0; i < 200000; ++i) {
    std::snprintf(line, sizeof line,
                  "[Waypoint]\r\ntrack_dist=%d.250\r\nwp_pos=(%d.5,1.0,-%d.25)\r\n"
                  "wp_galpha=(0.%04d)\r\nwp_width=(6.5,6.5,2.0,2.0)\r\nwp_ptrs=(%d,%d,-1,%d)\r\n",
                  i * 4, i, i, i % 10000, i + 1, i - 1, i % 10 == 9 ? 1 : 0);
    track += line;
  }
  return track;
}

std::string ManyValues() {
  std::string values;
  for (int i = 0; i < 200000; ++i) values += std::to_string(i % 977) + ".5\n";
  return values;
}

struct KillOutcome {
  int tries = 0;
  int killed_mid_write = 0;  // left the old file and a temporary file

  int old_content = 0;
  int new_content = 0;
  int torn = 0;
  int temporaries_left = 0;
};

// Runs `args` to completion, which must turn `old_content` of `target` into
// `new_content`, to learn the time a run takes; then, until kKills kills have
// landed in the middle of the write (at most kMaxTries times), restores
// `old_content`, starts the program and kills it after a random delay of up
// to 1.2 times that; a try that comes too late shortens the longest delay, so
// that a loaded machine or a slow start still gets its kills. After each
// kill `target` must hold the old or the new content, anything else in the
// folder must be a temporary file named "<target>.vantrel-tmp-XXXXXX", and a
// run to completion must then give the new content.
KillOutcome KillRepeatedly(ScopedTempDir& dir, const std::string& target,
                           const std::string& old_content, const std::string& new_content,
                           const std::vector<std::string>& args,
                           const std::vector<std::string>& other_files) {
  KillOutcome outcome;
  const std::string path = dir.File(target);
  const std::string folder = dir.File("");
  // The shorter of two runs, so that a first run slowed by a cold cache
  // does not push most kills past the end.
  auto full_run = std::chrono::steady_clock::duration::max();
  for (int run = 0; run < 2; ++run) {
    WriteFile(path, old_content);
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(StartedVantrel(folder, args).Wait());
    full_run = std::min(full_run, std::chrono::steady_clock::now() - begin);
  }
  EXPECT_TRUE(ReadFile(path) == new_content) << "a run to completion went wrong";

  // "<target>.vantrel-tmp-" and six letters or digits.
  const std::string prefix = target + ".vantrel-tmp-";
  auto is_temporary = [&prefix](const std::string& name) {
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  };
  std::mt19937 random(20261223);
  auto longest = std::chrono::duration_cast<std::chrono::microseconds>(full_run * 6 / 5);
  for (int kill = 0; outcome.killed_mid_write < kKills && kill < kMaxTries; ++kill) {
    ++outcome.tries;
    WriteFile(path, old_content);
    const std::chrono::microseconds delay(static_cast<std::chrono::microseconds::rep>(
        random() % static_cast<std::uint64_t>(longest.count() + 1)));
    StartedVantrel program(folder, args);
    std::this_thread::sleep_for(delay);
    program.Kill();
    const bool killed = program.Wait();

    const std::string content = ReadFile(path);
    if (content == old_content) {
      ++outcome.old_content;
    } else if (content == new_content) {
      ++outcome.new_content;
    } else {
      ++outcome.torn;
      ADD_FAILURE() << "kill " << kill << " after " << delay.count() << " us left " << target
                    << " with " << content.size() << " bytes, neither old (" << old_content.size()
                    << ") nor new (" << new_content.size() << ")";
    }
    int temporaries = 0;
    for (const std::string& name : dir.Names()) {
      if (name == target ||
          std::find(other_files.begin(), other_files.end(), name) != other_files.end()) {
        continue;
      }
      EXPECT_TRUE(is_temporary(name)) << "kill " << kill << " left " << name;
      ++temporaries;
    }
    outcome.temporaries_left += temporaries;
    // A kill landed in the middle of the write only when it left the old
    // file and a temporary file; one after the rename, or after the end,
    // came late.
    if (killed && content == old_content && temporaries > 0) {
      ++outcome.killed_mid_write;
    } else if (!killed || content == new_content) {
      longest = longest * 4 / 5;
    }

    // The next run is not disturbed by what the killed one left.
    EXPECT_FALSE(StartedVantrel(folder, args).Wait());
    EXPECT_TRUE(ReadFile(path) == new_content) << "run after kill " << kill;
    for (const std::string& name : dir.Names()) {
      if (is_temporary(name)) std::remove(dir.File(name).c_str());
    }
  }
  std::printf(
      "%d tries (%d killed mid-write, up to %lld us): %d old, %d new, %d torn; "
      "%d temporary files left\n",
      outcome.tries, outcome.killed_mid_write, static_cast<long long>(longest.count()),
      outcome.old_content, outcome.new_content, outcome.torn, outcome.temporaries_left);
  return outcome;
}

TEST(CrashConsistencyTest, AKilledWriteBackLeavesTheOldOrTheNewAiwFile) {
  ScopedTempDir dir;
  const std::string values = ManyValues();
  const std::string track = LargeTrack();
  WriteFile(dir.File("values.txt"), values);
  // The new content as the write-back makes it in memory.
  MemoryEnv env;
  env.files = {{"values.txt", values}, {"track.aiw", track}};
  ASSERT_TRUE(WriteGalphaValues(env, "values.txt", "track.aiw").ok());
  ASSERT_NE(env.files["track.aiw"], track);
  KillOutcome outcome = KillRepeatedly(dir, "track.aiw", track, env.files["track.aiw"],
                                       {"values.txt", "track.aiw"}, {"values.txt"});
  EXPECT_EQ(outcome.torn, 0);
  // Kills that land before the temporary file or after the rename prove
  // nothing.
  EXPECT_GE(outcome.killed_mid_write, kKills);
}

TEST(CrashConsistencyTest, AKilledExtractionLeavesTheOldOrTheNewValuesFile) {
  ScopedTempDir dir;
  const std::string track = LargeTrack();
  WriteFile(dir.File("track.aiw"), track);
  // The new content as the extraction makes it in memory.
  MemoryEnv env;
  env.files = {{"track.aiw", track}};
  ASSERT_TRUE(ExtractGalphaValues(env, "track.aiw", nullptr).ok());
  ASSERT_GT(env.out.size(), 1000000u);
  KillOutcome outcome = KillRepeatedly(dir, "values.txt", "0.1\r\n0.2\r\n", env.out,
                                       {"track.aiw", "values.txt"}, {"track.aiw"});
  EXPECT_EQ(outcome.torn, 0);
  EXPECT_GE(outcome.killed_mid_write, kKills);
}

}  // namespace
}  // namespace vantrel::testing
