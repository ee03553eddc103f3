// The built program on files that are not what an AIW or values file should
// be: empty, nothing but line ends or NUL bytes, or random binary.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "env/shown_text.h"
#include "fixtures.h"
#include "run_program.h"
#include "usage_laws.h"

namespace vantrel::testing {
namespace {

// The content serves as an AIW file in one test and as a values file in the other; `rewritten`
// matters to the first alone.
struct OddFile {
  std::string content;
  std::string rewritten;  // the AIW file after a write-back
};

// A lone CR is content and not a line end, so "\r" comes back as "\r\r\n", while "\n" becomes
// "\r\n" and an empty file stays empty. Strings with NUL bytes are built with a length, because a
// plain literal would stop at the first NUL: "\0\n\0" is 3 bytes and its rewritten form 6.
const std::vector<OddFile>& OddFiles() {
  static const std::vector<OddFile> files = {
      {"", ""},
      {"\r", "\r\r\n"},
      {"\r\r\r", "\r\r\r\r\n"},
      {"\n", "\r\n"},
      {"\n\n\n", "\r\n\r\n\r\n"},
      {"\r\n\r\n", "\r\n\r\n"},
      {std::string(1, '\0'), std::string(1, '\0') + "\r\n"},
      {std::string(3, '\0'), std::string(3, '\0') + "\r\n"},
      {std::string("\0\n\0", 3), std::string("\0\r\n\0\r\n", 6)},
  };
  return files;
}

class BadInputTest : public ScratchFolderTest {};

TEST_F(BadInputTest, AiwFilesOfNothingButLineEndsOrNulBytes) {
  for (const OddFile& file : OddFiles()) {
    const std::string shown = "AIW file '" + ShownText(file.content) + "'";
    Write("track.aiw", file.content);
    RunResult result = Run({"track.aiw"});
    EXPECT_EQ(result.exit_status, 0) << shown;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_EQ(result.err, "") << shown;

    Write("values.txt", "old\r\n");
    // The order of the arguments sets the direction: the AIW file first extracts into the values
    // file, the values file first writes back. With no values to extract, the old content must
    // give way to an empty file.
    result = Run({"track.aiw", "values.txt"});
    EXPECT_EQ(result.exit_status, 0) << shown;
    EXPECT_EQ(Read("values.txt"), "") << shown;

    Write("values.txt", "0.5\r\n");
    result = Run({"values.txt", "track.aiw"});
    EXPECT_EQ(result.exit_status, 0) << shown;
    EXPECT_EQ(Read("track.aiw"), file.rewritten) << shown;
    EXPECT_EQ(result.err, "vantrel: 1 value for 0 racing-line waypoints\n") << shown;
    // Just the two inputs may remain, so a temporary file left behind fails the test.
    EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"})) << shown;
  }
}

TEST_F(BadInputTest, ValuesFilesOfNothingButLineEndsOrNulBytes) {
  // The track with both galpha lines gone and none added, as a values file without values must
  // leave it.
  const std::string stripped =
      CrLf({"[Waypoint]", "wp_ptrs=(1,2,-1,0)", "[Waypoint]", "wp_ptrs=(0,1,-1,0)"});
  for (const OddFile& file : OddFiles()) {
    const std::string shown = "values file '" + ShownText(file.content) + "'";
    Write("track.aiw", kTwoWaypointTrack);
    Write("values.txt", file.content);
    RunResult result = Run({"values.txt", "track.aiw"});
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_EQ(Read("values.txt"), file.content) << shown;
    if (file.content.find('\0') != std::string::npos) {
      // No editor writes a NUL byte into a list of numbers: refused.
      EXPECT_EQ(result.exit_status, 1) << shown;
      EXPECT_EQ(result.err,
                "vantrel: cannot read the values file: 'values.txt': line 1 holds a NUL byte "
                "(UTF-16 without a byte-order mark?)\n")
          << shown;
      // The refusal comes before any writing, so the track keeps its galpha lines.
      EXPECT_EQ(Read("track.aiw"), kTwoWaypointTrack) << shown;
      continue;
    }
    // Line ends are blank lines: every galpha line goes and none comes.
    EXPECT_EQ(result.exit_status, 0) << shown;
    EXPECT_EQ(Read("track.aiw"), stripped) << shown;
    EXPECT_EQ(result.err, "vantrel: 0 values for 2 racing-line waypoints\n") << shown;
  }
}

// Random bytes, with the keys of the lines the tool reads dropped in among
// them now and then so that some of them are read as such lines.
std::string RandomBinary(std::uint32_t seed, std::size_t size) {
  static const std::vector<std::string> kPieces = {
      "\r\nwp_galpha=(",
      "\nWP_GALPHA=(0.5)\n",
      "\nwp_ptrs=(1,2,3,0)\r\n",
      "\nwp_ptrs=( 1, 2, 3,",
      ")",
      "\n",
      "\r",
      "\nwp_galpha",
  };
  // The standard fixes the output of mt19937 for a given seed, and plain remainders are used
  // instead of the library's distributions, whose results may differ between implementations. A
  // seed named in a failure thus gives the same bytes again.
  std::mt19937 random(seed);
  std::string bytes;
  while (bytes.size() < size) {
    // About one step in 64 adds a whole piece instead of a byte, so the result can run a few bytes
    // past `size`.
    if (random() % 64 == 0) {
      bytes += kPieces[random() % kPieces.size()];
    } else {
      bytes.push_back(static_cast<char>(random() & 0xFF));
    }
  }
  return bytes;
}

TEST_F(BadInputTest, RandomBinaryAiwFilesAreProcessedWithoutHarm) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    const std::string aiw = RandomBinary(seed, 1 << 20);
    Write("track.aiw", aiw);
    RunResult result = Run({"track.aiw"});
    EXPECT_EQ(result.exit_status, 0) << "seed " << seed;
    EXPECT_EQ(CheckExtractLaws(aiw, result.out, result.err), "") << "seed " << seed;
    // Extraction must leave its source untouched, and the write-back below starts from these same
    // bytes.
    EXPECT_EQ(Read("track.aiw"), aiw) << "seed " << seed;

    const std::string values = "0.5\r\n0.15625\r\n7\r\n";
    Write("values.txt", values);
    result = Run({"values.txt", "track.aiw"});
    EXPECT_EQ(result.exit_status, 0) << "seed " << seed;
    // No fixed text can be expected of random input, so the result is held against general laws;
    // an empty string means that none was broken.
    EXPECT_EQ(CheckWriteBackLaws(values, aiw, Status::Ok(), Read("track.aiw")), "")
        << "seed " << seed;
    EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"})) << "seed " << seed;
  }
}

TEST_F(BadInputTest, RandomBinaryValuesFilesAreReadWithoutHarm) {
  for (std::uint32_t seed : {4u, 5u, 6u}) {
    // Digits make some of the lines values; a huge one is refused.
    std::string values = RandomBinary(seed, 1 << 16);
    std::mt19937 random(seed);
    // The literal has 11 characters, the line feed and ten digits, so the remainder by 11 picks
    // one of them and does not reach the closing NUL.
    for (int i = 0; i < 200; ++i) values[random() % values.size()] = "\n0123456789"[random() % 11];
    Write("track.aiw", kTwoWaypointTrack);
    Write("values.txt", values);
    RunResult result = Run({"values.txt", "track.aiw"});
    // Whether the random values are accepted is not known beforehand, so the exit status is turned
    // back into an Outcome: 0 is success, 1 a refusal, and anything else counts as a failed write.
    // The laws then judge the track by that outcome.
    const Outcome status = result.exit_status == 0 ? Outcome::Ok()
                           : result.exit_status == 1
                               ? Outcome::Refused(result.err)
                               : Outcome(Status(Status::Code::kWriteFailed, result.err));
    EXPECT_EQ(CheckWriteBackLaws(values, kTwoWaypointTrack, status, Read("track.aiw")), "")
        << "seed " << seed << ", exit status " << result.exit_status << ": " << result.err;
    EXPECT_EQ(Read("values.txt"), values) << "seed " << seed;
    EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"})) << "seed " << seed;
  }
}

}  // namespace
}  // namespace vantrel::testing
