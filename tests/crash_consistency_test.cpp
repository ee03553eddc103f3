// Kills the built program (SIGKILL, TerminateProcess) at random moments while it replaces
// a large file, and checks that the file is always either wholly old or
// wholly new. Slow: kept out of the sanitizer run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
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

// Kills wanted in the middle of a replacement, and the bounds on trying
// for them: a busy machine gets fewer, which says nothing about the files.
constexpr int kKills = 30;
constexpr int kFewestKills = 10;
constexpr int kMaxTries = 150;
constexpr auto kMaxTime = std::chrono::minutes(3);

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

using Clock = std::chrono::steady_clock;

// "<target>.vantrel-tmp-" and six letters or digits.
bool IsTemporaryOf(const std::string& target, const std::string& name) {
  const std::string prefix = target + ".vantrel-tmp-";
  return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
         std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Whether a temporary file of `target` holding at least one byte is in `dir`.
bool TemporaryHasGrown(const ScopedTempDir& dir, const std::string& target) {
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::u8string name = entry.path().filename().u8string();
    if (!IsTemporaryOf(target, std::string(name.begin(), name.end()))) continue;
    std::error_code error;
    const auto size = std::filesystem::file_size(entry.path(), error);
    if (!error && size > 0) return true;
  }
  return false;
}

// Waits until the temporary file of `target` has grown, or until `program`
// has ended or `give_up` has come; whether it grew.
bool AwaitGrownTemporary(const ScopedTempDir& dir, const std::string& target,
                         StartedVantrel& program, Clock::time_point give_up) {
  while (!TemporaryHasGrown(dir, target)) {
    if (!program.Running() || Clock::now() >= give_up) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

// How long a run to completion of `args` takes from the moment its
// temporary file of `target` has grown to its end (the last writes, the
// sync, the rename): the shorter of two runs, so that a run slowed by a cold
// cache does not push most kills past the end.
Clock::duration WriteWindow(ScopedTempDir& dir, const std::string& target,
                            const std::string& old_content, const std::vector<std::string>& args) {
  auto window = Clock::duration::max();
  for (int run = 0; run < 2; ++run) {
    WriteFile(dir.File(target), old_content);
    StartedVantrel program(dir.File(""), args);
    const bool grown =
        AwaitGrownTemporary(dir, target, program, Clock::now() + std::chrono::minutes(1));
    const auto from = Clock::now();
    EXPECT_FALSE(program.Wait());
    if (grown) window = std::min(window, Clock::now() - from);
  }
  // A replacement must go through a temporary file: one written in place
  // would be torn by a kill.
  EXPECT_NE(window, Clock::duration::max())
      << "no run showed a temporary file of " << target << " that held a byte";
  return window == Clock::duration::max() ? Clock::duration::zero() : window;
}

// Until kKills kills have landed in the middle of the replacement, or
// kMaxTries tries or kMaxTime have passed: restores `old_content` of
// `target`, starts the program on `args`, waits until its temporary file
// exists and has grown, and kills it (SIGKILL, TerminateProcess) at a random
// moment of the time a whole run takes from there to its end, so that the
// late steps (the last writes, the sync, the rename) are tried too. After
// each kill `target` must hold the old or the new content, anything else in
// the folder must be a temporary file named "<target>.vantrel-tmp-XXXXXX",
// and a run to completion must then give the new content.
KillOutcome KillRepeatedly(ScopedTempDir& dir, const std::string& target,
                           const std::string& old_content, const std::string& new_content,
                           const std::vector<std::string>& args,
                           const std::vector<std::string>& other_files) {
  KillOutcome outcome;
  const std::string path = dir.File(target);
  const std::string folder = dir.File("");
  const auto window = std::chrono::duration_cast<std::chrono::microseconds>(
      WriteWindow(dir, target, old_content, args));
  EXPECT_TRUE(ReadFile(path) == new_content) << "a run to completion went wrong";

  std::mt19937 random(20261223);
  const auto give_up = Clock::now() + kMaxTime;
  for (int kill = 0;
       outcome.killed_mid_write < kKills && kill < kMaxTries && Clock::now() < give_up; ++kill) {
    ++outcome.tries;
    WriteFile(path, old_content);
    const std::chrono::microseconds delay(static_cast<std::chrono::microseconds::rep>(
        random() % static_cast<std::uint64_t>(window.count() + 1)));
    StartedVantrel program(folder, args);
    if (AwaitGrownTemporary(dir, target, program, give_up)) std::this_thread::sleep_for(delay);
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
      EXPECT_TRUE(IsTemporaryOf(target, name)) << "kill " << kill << " left " << name;
      ++temporaries;
    }
    outcome.temporaries_left += temporaries;
    // A kill landed in the middle of the replacement only when it left the
    // old file and a temporary file; one after the rename, or after the
    // end, came late.
    if (killed && content == old_content && temporaries > 0) ++outcome.killed_mid_write;

    // The next run is not disturbed by what the killed one left.
    EXPECT_FALSE(StartedVantrel(folder, args).Wait());
    EXPECT_TRUE(ReadFile(path) == new_content) << "run after kill " << kill;
    for (const std::string& name : dir.Names()) {
      if (IsTemporaryOf(target, name)) std::remove(dir.File(name).c_str());
    }
  }
  std::printf(
      "%d tries (%d killed mid-write, within %lld us of the temporary file's growth): %d old, "
      "%d new, %d torn; %d temporary files left\n",
      outcome.tries, outcome.killed_mid_write, static_cast<long long>(window.count()),
      outcome.old_content, outcome.new_content, outcome.torn, outcome.temporaries_left);
  return outcome;
}

// Fails on a torn file; skips, with the count, when too few kills landed in
// the middle of the replacement to prove anything.
void CheckOutcome(const KillOutcome& outcome) {
  EXPECT_EQ(outcome.torn, 0);
  if (outcome.killed_mid_write < kFewestKills) {
    GTEST_SKIP() << "only " << outcome.killed_mid_write << " of " << outcome.tries
                 << " kills landed in the middle of the replacement (at least " << kFewestKills
                 << " wanted): the machine was too busy to tell";
  }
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
  CheckOutcome(outcome);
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
  CheckOutcome(outcome);
}

}  // namespace
}  // namespace vantrel::testing
