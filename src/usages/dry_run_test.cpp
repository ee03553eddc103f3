/*
 * Checks the dry run against fixed output and against the real write-back. In-memory files stand
 * for the disk, so a test can set up a track and a values file, run the command and look at the
 * output, the messages and the files afterwards. Where both commands run in one environment the
 * dry run or the preview goes first, because the write-back changes the AIW file that both read. A
 * wrapper that counts file operations shows that the dry run makes none that would change a file.
 */
#include "usages/dry_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aiw/value_text.h"
#include "env/shown_text.h"
#include "fault_injection_env.h"
#include "fixtures.h"
#include "memory_env.h"
#include "usages/usage_files.h"
#include "usages/write_galpha.h"

namespace vantrel {
namespace {

using testing::CrLf;
using testing::MemoryEnv;

// Five racing-line waypoints (the third without a value, the fifth with a
// value that is no number) and two on the pit lane.
const std::vector<std::string> kTrack = {
    "[Waypoint]",         "wp_galpha=(0.75)",   "wp_ptrs=(1,2,-1,0)", "[Waypoint]",
    "WP_GALPHA=(0.2500)", "wp_ptrs=(1,2,-1,1)", "[Waypoint]",         "wp_galpha=(0.5000)",
    "wp_ptrs=(1,2,-1,0)", "[Waypoint]",         "wp_ptrs=(1,2,-1,0)", "[Waypoint]",
    "wp_galpha=(1.5E-1)", "wp_ptrs=(1,2,-1,0)", "[Waypoint]",         "wp_galpha=(junk)",
    "wp_ptrs=(1,2,-1,0)", "[Waypoint]",         "wp_galpha=(0.1)",    "wp_ptrs=(1,2,-1,3)",
};

TEST(DryRunTest, ListsTheChangesAWriteBackMakes) {
  MemoryEnv env;
  env.files["track.aiw"] = CrLf(kTrack);
  // "0.7500" is 0.75 again; the blank and ignored lines count in the numbering.
  env.files["values.txt"] = CrLf({"0.7500", "", "0.25", "words", "0.2", "0.15"});
  ASSERT_TRUE(DryRunGalpha(env, "values.txt", "track.aiw").ok());
  EXPECT_EQ(env.out, CrLf({
                         "track.aiw: 5 racing-line waypoints, 4 values",
                         "2 values change, 2 stay; 1 racing-line waypoint would have no galpha "
                         "line; 2 galpha lines off the racing line would be removed",
                         "0 lines would get a new line end, CR LF",
                         "nothing was written: a full disk or a write error would show only "
                         "when writing",
                         "line 3: 0.5000 -> 0.2500",
                         "line 5: (none) -> 0.2000",
                     }));
  // The ignored line is told while the values file is read, the counts only after the output is
  // written.
  EXPECT_EQ(env.err,
            "vantrel: values.txt:4: ignored: 'words'\n"
            "vantrel: 4 values for 5 racing-line waypoints\n");
  EXPECT_EQ(env.files["track.aiw"], CrLf(kTrack));
  EXPECT_EQ(env.files.size(), 2u);
}

// An old value text that is no value number is listed as the file holds
// it (folded), as any other.
TEST(DryRunTest, ListsAnOldTextThatIsNoValueNumberAsItIs) {
  // None of these equals a text that the write-back could write, so each is listed as a change.
  // "1e39" looks like a number, but is refused in a values file too.
  for (const std::string text : {"-0.5", "abc", "1e39", "ABC"}) {
    MemoryEnv env;
    env.files["track.aiw"] = CrLf({"wp_galpha=(" + text + ")", "wp_ptrs=(1,2,-1,0)"});
    env.files["values.txt"] = "0.5\n";
    ASSERT_TRUE(DryRunGalpha(env, "values.txt", "track.aiw").ok()) << text;
    // Of these texts only "ABC" has capitals for the folding to change.
    std::string folded = text == "ABC" ? "abc" : text;
    // The line ends on both sides make this match a whole line, not a part of one.
    EXPECT_NE(env.out.find("\r\nline 1: " + folded + " -> 0.5000\r\n"), std::string::npos)
        << env.out;
  }
}

TEST(DryRunTest, ItsCountsAreWhatTheWriteBackDoes) {
  const std::vector<std::string> value_files = {"", "0.75\n0.1\n0.1\n0.15\n0.9\n0.3\n",
                                                "0.75\n0.5\n\n0.15\n", "1\n2\n3\n4\n5\n"};
  for (const std::string& values : value_files) {
    MemoryEnv env;
    env.files["track.aiw"] = CrLf(kTrack);
    env.files["values.txt"] = values;
    ValuesFile read;
    ASSERT_TRUE(ReadValuesFile(env, "values.txt", &read).ok());
    Track old_track;
    ASSERT_TRUE(ReadAiwTrack(env, "track.aiw", &old_track).ok());
    // Taken before the write-back below, which rewrites track.aiw. `old_track` stays as the record
    // of what the file held.
    const WriteBackPreview preview = PreviewWriteBack(old_track, read);

    ASSERT_TRUE(WriteGalphaValues(env, "values.txt", "track.aiw").ok());
    Track written;
    ASSERT_TRUE(ReadAiwTrack(env, "track.aiw", &written).ok());
    ASSERT_EQ(written.racing.size(), old_track.racing.size());
    std::uint64_t without = 0;
    std::vector<std::string> changed;  // "line: new text" of each waypoint whose text moved
    for (std::size_t i = 0; i < written.racing.size(); ++i) {
      const RacingWaypoint& w = written.racing[i];
      // After the write-back, only a waypoint that no value reached is without one.
      if (!w.has_value) {
        ++without;
        continue;
      }
      const RacingWaypoint& old = old_track.racing[i];
      // The old value in the form the write-back gives every value.
      const std::string old_text = !old.has_value        ? ""
                                   : old.value_is_number ? ValueText(old.value)
                                                         : "?";
      if (old_text != written.Text(w)) {
        changed.push_back(std::to_string(read.lines[i]) + ": " + std::string(written.Text(w)));
      }
    }
    std::vector<std::string> previewed;
    for (const ValueChange& c : preview.changes) {
      previewed.push_back(std::to_string(c.line) + ": " + c.new_text);
    }
    EXPECT_EQ(previewed, changed) << values;
    EXPECT_EQ(preview.without_galpha, without) << values;
    // Each waypoint falls into exactly one of the three groups. With the three values 0.75, 0.5
    // and 0.15, two stay, one changes and two are left without: 2 + 1 + 2 = 5.
    EXPECT_EQ(preview.unchanged + preview.changes.size() + without, written.racing.size())
        << values;
    // The write-back removes the galpha lines of the pit lane as well, which the summary
    // announces.
    EXPECT_EQ(written.galpha_lines_off_racing_line, 0u);
  }
}

// The write-back ends every line it keeps in CR LF.
TEST(DryRunTest, CountsTheLinesThatWouldGetANewLineEnd) {
  // Only CR LF counts as the right end. In the last case the empty line that ends in LF and the
  // final line, with a bare CR, are the two; "\r\r\n" does end in CR LF, and the galpha line goes.
  // A last line with no end at all counts too, as the third case shows.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {CrLf({"[Waypoint]", "wp_galpha=(0.5)", "wp_ptrs=(1,2,-1,0)"}),
       "0 lines would get a new line end, CR LF"},
      // The galpha line goes: only the other two count.
      {"[Waypoint]\nwp_galpha=(0.5)\nwp_ptrs=(1,2,-1,0)\n",
       "2 lines would get a new line end, CR LF"},
      {"[Waypoint]\r\nwp_galpha=(0.5)\r\nwp_ptrs=(1,2,-1,0)",
       "1 line would get a new line end, CR LF"},
      {"[Waypoint]\r\n\n\r\r\nwp_galpha=(0.5)\nwp_ptrs=(1,2,-1,0)\r",
       "2 lines would get a new line end, CR LF"},
  };
  for (const auto& [aiw, line] : cases) {
    MemoryEnv env;
    env.files["track.aiw"] = aiw;
    env.files["values.txt"] = "0.5\n";
    ASSERT_TRUE(DryRunGalpha(env, "values.txt", "track.aiw").ok()) << aiw;
    // The count is looked for as a whole line, so that "2 lines" is not found inside "12 lines".
    EXPECT_NE(env.out.find("\r\n" + line + "\r\n"), std::string::npos)
        << "AIW file '" << ShownText(aiw) << "': " << env.out;
  }
}

TEST(DryRunTest, WarnsAboutTheCountsAsTheWriteBackDoes) {
  const std::string racing = "wp_ptrs=(1,2,-1,0)";
  const std::string pit = "wp_ptrs=(1,2,-1,1)";
  // The counts differ in each case: two values for one waypoint, one for two, none for one, and
  // one for none, as a pit-lane waypoint takes no value.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"0.5\n0.25\n", {racing, pit}},  // one racing-line waypoint
      {"0.5\n", {racing, racing}},
      {"", {racing}},
      {"0.5\n", {pit}},
  };
  for (const auto& [values, lines] : cases) {
    MemoryEnv env;
    env.files["track.aiw"] = CrLf(lines);
    env.files["values.txt"] = values;
    ASSERT_TRUE(DryRunGalpha(env, "values.txt", "track.aiw").ok()) << values;
    const std::string dry_run = env.err;
    // Both commands write to the same `err`, so it is emptied in between; otherwise the second
    // text would hold the first as well.
    env.err.clear();
    ASSERT_TRUE(WriteGalphaValues(env, "values.txt", "track.aiw").ok()) << values;
    // Without this, two runs that both say nothing would pass as equal.
    EXPECT_NE(dry_run, "") << values;
    EXPECT_EQ(dry_run, env.err) << values;
  }
}

TEST(DryRunTest, CreatesAndChangesNoFile) {
  MemoryEnv memory;
  memory.files["track.aiw"] = CrLf(kTrack);
  memory.files["values.txt"] = "0.1\n0.2\n";
  testing::FaultInjectionEnv env(memory);
  ASSERT_TRUE(DryRunGalpha(env, "values.txt", "track.aiw").ok());
  // Whether the AIW file can be written is asked once. This also shows that the wrapper sees the
  // calls, without which the zeros below would prove nothing.
  EXPECT_EQ(env.count(testing::FileOp::kCheckWritable), 1);
  for (testing::FileOp op :
       {testing::FileOp::kCreateTemporary, testing::FileOp::kWrite, testing::FileOp::kRename,
        testing::FileOp::kSetAttributes, testing::FileOp::kRemove, testing::FileOp::kOpenDevice}) {
    EXPECT_EQ(env.count(op), 0) << testing::FileOpName(op);
  }
  EXPECT_EQ(memory.files.size(), 2u);
  EXPECT_EQ(memory.files["track.aiw"], CrLf(kTrack));
}

TEST(DryRunTest, MakesTheChecksOfTheWriteBack) {
  struct Case {
    std::string values;
    bool aiw_exists;
    bool refused;
    Status::Code code;  // of a failure of the system
  };
  // A refusal and a failure of the system are told apart: the value 1e39 is refused while the
  // status stays kOk, and a missing AIW file is not a refusal but gives kOpenFailed. The values
  // are empty there, which is allowed, so that the failure can come only from the AIW file.
  const std::vector<Case> cases = {
      {"0.5\n", true, false, Status::Code::kOk},
      {"1e39\n", true, true, Status::Code::kOk},
      {"", false, false, Status::Code::kOpenFailed},
  };
  for (const Case& c : cases) {
    MemoryEnv env;
    if (c.aiw_exists) env.files["track.aiw"] = CrLf(kTrack);
    env.files["values.txt"] = c.values;
    const Outcome outcome = DryRunGalpha(env, "values.txt", "track.aiw");
    EXPECT_EQ(outcome.refused(), c.refused) << c.values;
    EXPECT_EQ(outcome.status().code(), c.code) << c.values;
    // With no files at all, the values file is already missing, and that fails in the same way.
    MemoryEnv missing;
    EXPECT_EQ(DryRunGalpha(missing, "values.txt", "track.aiw").status().code(),
              Status::Code::kOpenFailed);
  }
}

}  // namespace
}  // namespace vantrel
