// The built program on files whose last line is 100 MB long and has no line
// end. Slow: kept out of the sanitizer run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "run_program.h"

namespace vantrel::testing {
namespace {

// 100,000,000 bytes, more than the 67,108,864 the out-of-memory test allows, so a line this long
// cannot be held whole there.
constexpr std::size_t kLong = 100 * 1000 * 1000;

class LongLineTest : public ScratchFolderTest {};

TEST_F(LongLineTest, AiwFileEndingInALongLine) {
  // A galpha line whose value is 100 MB long, and a plain line as long.
  const std::string galpha = std::string("wp_galpha=(").append(kLong, '5').append(")");
  const std::string plain(kLong, 'x');
  // The rounds are told apart by comparing pointers, not strings of 100 MB. The track is written
  // anew in each round because the write-back below changes it.
  for (const std::string* last : {&galpha, &plain}) {
    const std::string shown = last == &galpha ? "galpha line" : "plain line";
    Write("track.aiw", kTwoWaypointTrack + *last);
    RunResult result = Run({"track.aiw"});
    EXPECT_EQ(result.exit_status, 0) << shown;
    // The long value belongs to no ptrs line.
    EXPECT_EQ(result.out, "0.2500\r\n0.7500\r\n") << shown;

    Write("values.txt", "0.5\r\n1\r\n");
    result = Run({"values.txt", "track.aiw"});
    EXPECT_EQ(result.exit_status, 0) << shown;
    // Each value goes in front of its waypoint's ptrs line with four decimals: 0.5 is written as
    // 0.5000 and 1 as 1.0000.
    const std::string rewritten = CrLf({"[Waypoint]", "wp_galpha=(0.5000)", "wp_ptrs=(1,2,-1,0)",
                                        "[Waypoint]", "wp_galpha=(1.0000)", "wp_ptrs=(0,1,-1,0)"});
    const std::string content = Read("track.aiw");
    // The long galpha line has no ptrs line after it, so the write-back drops it. The plain line
    // is kept and gains the CR LF it lacked, hence kLong + 2 bytes more.
    if (last == &galpha) {
      EXPECT_EQ(content, rewritten);
    } else {
      EXPECT_EQ(content.size(), rewritten.size() + kLong + 2);
      // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both long strings on a failure.
      EXPECT_TRUE(content == rewritten + plain + "\r\n") << shown;
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"})) << shown;
  }

  // A long value that a ptrs line follows is written whole.
  Write("track.aiw", std::string("wp_galpha=(").append(kLong, '7').append(")\nwp_ptrs=(1,2,3,0)"));
  RunResult result = Run({"track.aiw"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(result.out == std::string(kLong, '7').append("\r\n"))
      << result.out.size() << " bytes";
}

TEST_F(LongLineTest, ALineLongerThanTheMemoryAllowsIsOutOfMemory) {
#ifdef _WIN32
  GTEST_SKIP() << "address-space limits are POSIX only";
#else
  const std::string track = kTwoWaypointTrack + std::string(kLong, 'x') + "\r\n";
  Write("track.aiw", track);
  Write("values.txt", "0.5\r\n1\r\n");
  // The long line is met once in the AIW file's role and once in the values file's; either way the
  // run must end with status 3 and leave both files as they were.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"values.txt", "track.aiw"},
        std::vector<std::string>{"track.aiw", "values.txt"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    RunOptions options;
    options.args = args;
    options.memory_limit = 64 << 20;
    RunResult result = RunWith(options);
    EXPECT_EQ(result.exit_status, 3);
    EXPECT_EQ(result.err, "vantrel: out of memory\n");
    EXPECT_TRUE(Read("track.aiw") == track);
    EXPECT_EQ(Read("values.txt"), "0.5\r\n1\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"}));
  }
#endif
}

TEST_F(LongLineTest, ValuesFileEndingInALongLine) {
  struct Case {
    std::string name;
    std::string last_line;
    int status;
    std::string err;
    std::string aiw;
  };
  // Messages quote the first 60 bytes of a long text and then three dots; for the large number
  // below these are the 1 and 59 zeros.
  const std::string shown = std::string(60, 'x') + "...";
  // The tiny number rounds to 0.0000 and counts as a value. The number out of range ends the run
  // with status 1 and the track untouched. The text that is no number is skipped with a warning,
  // which leaves one value for two waypoints, so the second ends up without a galpha line.
  const std::vector<Case> cases = {
      {"a number of 100 MB that is almost 0", std::string("0.").append(kLong, '0').append("9"), 0,
       "",
       CrLf({"[Waypoint]", "wp_galpha=(0.5000)", "wp_ptrs=(1,2,-1,0)", "[Waypoint]",
             "wp_galpha=(0.0000)", "wp_ptrs=(0,1,-1,0)"})},
      {"a number of 100 MB digits, too large", std::string("1").append(kLong, '0'), 1,
       std::string("vantrel: values.txt:2: value out of range: '1")
           .append(59, '0')
           .append("...'\n"),
       kTwoWaypointTrack},
      {"a line of 100 MB that is not a number", std::string(kLong, 'x'), 0,
       std::string("vantrel: values.txt:2: ignored: '")
           .append(shown)
           .append("'\nvantrel: 1 value for 2 racing-line waypoints\n"),
       CrLf({"[Waypoint]", "wp_galpha=(0.5000)", "wp_ptrs=(1,2,-1,0)", "[Waypoint]",
             "wp_ptrs=(0,1,-1,0)"})},
  };
  for (const Case& c : cases) {
    Write("track.aiw", kTwoWaypointTrack);
    Write("values.txt", "0.5\r\n" + c.last_line);
    RunResult result = Run({"values.txt", "track.aiw"});
    EXPECT_EQ(result.exit_status, c.status) << c.name;
    EXPECT_EQ(result.err, c.err) << c.name;
    EXPECT_EQ(Read("track.aiw"), c.aiw) << c.name;
    EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"})) << c.name;
  }
}

}  // namespace
}  // namespace vantrel::testing
