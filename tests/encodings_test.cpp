// End-to-end tests of files as Windows editors and shells save them: marks,
// UTF-16, NUL bytes, decimal commas, and how messages show what they quote.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "env/shown_text.h"
#include "fixtures.h"
#include "run_program.h"
#include "text_encodings.h"

namespace vantrel::testing {
namespace {

// A track in the image of real ones: NUL bytes in its first line, a
// comment on the first waypoint, a pit-lane waypoint between two of the
// racing line.
const std::string kTrack = std::string("\0\0\0\0", 4) + CrLf({
                                                            "[Features]",
                                                            "[Waypoint]",
                                                            "wp_pos=(12.5,0.25,-3.0)",
                                                            "wp_galpha=(0.7500) // first",
                                                            "WP_PTRS=(1,0,-1,0)",
                                                            "[Waypoint]",
                                                            "wp_pos=(14.0,0.25,-3.5)",
                                                            "wp_galpha=(0.7500)",
                                                            "WP_PTRS=(2,0,-1,1)",
                                                            "[Waypoint]",
                                                            "wp_pos=(16.0,0.5,-4.0)",
                                                            "wp_galpha=(0.6509)",
                                                            "wp_branchID=(0)",
                                                            "WP_PTRS=(0,1,-1,0)",
                                                        });

// kTrack after the values 0.5 and 0.65.
const std::string kTrackWritten = std::string("\0\0\0\0", 4) + CrLf({
                                                                   "[Features]",
                                                                   "[Waypoint]",
                                                                   "wp_pos=(12.5,0.25,-3.0)",
                                                                   "wp_galpha=(0.5000)",
                                                                   "WP_PTRS=(1,0,-1,0)",
                                                                   "[Waypoint]",
                                                                   "wp_pos=(14.0,0.25,-3.5)",
                                                                   "WP_PTRS=(2,0,-1,1)",
                                                                   "[Waypoint]",
                                                                   "wp_pos=(16.0,0.5,-4.0)",
                                                                   "wp_branchID=(0)",
                                                                   "wp_galpha=(0.6500)",
                                                                   "WP_PTRS=(0,1,-1,0)",
                                                               });

// Adds the check shared by the refusal cases. It looks at the exit status, both output streams and
// the names in the folder, but not at what the files hold, so a test has to compare contents on
// its own.
class EncodingsTest : public ScratchFolderTest {
 protected:
  // The run refused with exactly `message`, nothing on standard output, and
  // the folder as it was.
  void ExpectRefused(const RunResult& result, const std::string& message,
                     const std::vector<std::string>& names, const std::string& shown) {
    EXPECT_EQ(result.exit_status, 1) << shown;
    // A file that cannot be opened also gives status 1 but prints the usage text; a refusal of
    // what a file holds must leave standard output empty.
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_EQ(result.err, "vantrel: " + message + "\n") << shown;
    EXPECT_EQ(Names(), names) << shown;
  }
};

struct ValuesCase {
  std::string name;
  std::string values;
  std::string error;  // "" when the values are written back
};

TEST_F(EncodingsTest, ReadsValuesFilesAsEditorsSaveThem) {
  const std::string not_utf16 = "cannot decode the values file: 'values.txt': not UTF-16 text: ";
  std::string words;
  // These lines hold no number, and the expected error is the whole of standard error: a single
  // message with the count 412, not a warning for each line.
  for (int i = 0; i < 412; ++i) words += "Groove alpha\r\n";
  // The backslash is doubled in the source, so the message shows the carriage return as the four
  // characters \x0D. The byte case and the UTF-16 case share this text, as both must be refused
  // the same way.
  const std::string mixed =
      "values.txt:3: carriage return inside the line: '0.5\\x0D0.65' (a file with mixed line "
      "ends?)";
  const std::vector<ValuesCase> cases = {
      {"plain", "0.5\r\n0.65\r\n", ""},
      {"UTF-8 with a mark", std::string(kUtf8Mark) + "0.5\r\n0.65\r\n", ""},
      {"UTF-16 LE", Utf16File(u"0.5\r\n0.65\r\n"), ""},
      {"UTF-16 BE", Utf16File(u"0.5\n0.65\n", true), ""},
      {"LF", "0.5\n0.65\n", ""},
      {"CR only", "0.5\r0.65\r", ""},
      {"CR only, no last line end", "0.5\r\r0.65", ""},
      {"UTF-16 CR only", Utf16File(u"0.5\r0.65\r"), ""},
      {"UTF-16 BE CR only", Utf16File(u"0.5\r0.65", true), ""},
      {"mixed", "# values\n\n0.5\r0.65\n", mixed},
      {"UTF-16 mixed", Utf16File(u"# values\r\n\r\n0.5\r0.65\r\n"), mixed},
      {"odd bytes", Utf16File(u"0.5\r\n0.65\r\n") + "\r",
       not_utf16 + "an odd number of bytes on line 3"},
      {"lone surrogate", Utf16File(u"0.5\r\n\xD800\r\n"),
       not_utf16 + "a high surrogate without a low one on line 2"},
      {"UTF-16 without a mark", Utf16File(u"0.5\r\n0.65\r\n").substr(2),
       "cannot read the values file: 'values.txt': line 1 holds a NUL byte (UTF-16 without a "
       "byte-order mark?)"},
      {"no value", words, "no value in the values file: 'values.txt': 412 lines ignored"},
      {"decimal comma", "0.5\r\n# comment\r\n0,65\r\n",
       "values.txt:3: decimal comma: '0,65' (the decimal point is '.')"},
  };
  for (const ValuesCase& c : cases) {
    // Both files are written anew in each turn, since a case that succeeds leaves the track
    // changed for the next.
    Write("track.aiw", kTrack);
    Write("values.txt", c.values);
    RunResult result = Run({"values.txt", "track.aiw"});
    if (c.error.empty()) {
      EXPECT_EQ(result.exit_status, 0) << c.name;
      EXPECT_EQ(result.err, "") << c.name;
      // Every accepted form must end in the same bytes. The new galpha line goes right before the
      // WP_PTRS line, so in the last waypoint it moves below wp_branchID; the comment on the first
      // is dropped, and the pit-lane waypoint loses its line.
      EXPECT_EQ(Read("track.aiw"), kTrackWritten) << c.name;
    } else {
      ExpectRefused(result, c.error, {"track.aiw", "values.txt"}, c.name);
      EXPECT_EQ(Read("track.aiw"), kTrack) << c.name;
    }
    EXPECT_EQ(Read("values.txt"), c.values) << c.name;
  }
}

TEST_F(EncodingsTest, RefusesUtf16AiwFilesBeforeAnythingIsWritten) {
  const std::string message =
      "cannot read the AIW file: 'track.aiw': it is UTF-16 text; save it as ANSI or UTF-8 text";
  for (bool marked : {true, false}) {
    for (bool big_endian : {false, true}) {
      const std::string shown = std::string(big_endian ? "big-endian" : "little-endian") +
                                (marked ? " with a mark" : " without a mark");
      // Widening turns the four NUL bytes at the start of kTrack into eight, so without a mark the
      // first bytes tell neither the encoding nor the byte order. NUL bytes alone prove nothing
      // either: kTrack itself holds four and is read.
      std::string aiw = Utf16File(Widened(kTrack), big_endian);
      if (!marked) aiw.erase(0, 2);
      Write("track.aiw", aiw);
      std::filesystem::remove(Path("values.txt"));
      ExpectRefused(Run({"track.aiw"}), message, {"track.aiw"}, shown);
      // No values file and no picture is created, and no temporary file is
      // left.
      ExpectRefused(Run({"track.aiw", "values.txt"}), message, {"track.aiw"}, shown);
      ExpectRefused(Run({"--plot", "track.aiw"}), message, {"track.aiw"}, shown);
      Write("values.txt", "0.5\r\n0.65\r\n");
      // A values file that already exists must not be emptied or replaced, so the AIW file has to
      // be refused before the output is touched.
      ExpectRefused(Run({"track.aiw", "values.txt"}), message, {"track.aiw", "values.txt"}, shown);
      EXPECT_EQ(Read("values.txt"), "0.5\r\n0.65\r\n") << shown;
      // The values file is read and checked first.
      Write("values.txt", "0,5\r\n");
      ExpectRefused(Run({"values.txt", "track.aiw"}),
                    "values.txt:1: decimal comma: '0,5' (the decimal point is '.')",
                    {"track.aiw", "values.txt"}, shown);
      Write("values.txt", "0.5\r\n0.65\r\n");
      for (const std::vector<std::string>& args :
           {std::vector<std::string>{"values.txt", "track.aiw"},
            std::vector<std::string>{"--dry-run", "values.txt", "track.aiw"},
            std::vector<std::string>{"--plot", "values.txt", "track.aiw"}}) {
        ExpectRefused(Run(args), message, {"track.aiw", "values.txt"}, shown + " " + args[0]);
      }
      EXPECT_EQ(Read("track.aiw"), aiw) << shown;
    }
  }
}

TEST_F(EncodingsTest, KeepsAUtf8MarkOnTheFirstLineOfAnAiwFile) {
  // The mark is part of line 1, which is kept byte for byte.
  Write("track.aiw", std::string(kUtf8Mark) + kTrack);
  RunResult result = Run({"track.aiw", "values.txt"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  // The values come out without the mark, which stays with the track.
  EXPECT_EQ(Read("values.txt"), "0.7500\r\n0.6509\r\n");
  Write("values.txt", "0.5\r\n0.65\r\n");
  result = Run({"values.txt", "track.aiw"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(Read("track.aiw"), std::string(kUtf8Mark) + kTrackWritten);
}

// `vantrel.exe track.aiw > values.txt` in Windows PowerShell 5.1 saves the
// values as UTF-16 LE with a mark; edited and written back, they must give
// what the plain file gives.
TEST_F(EncodingsTest, RoundTripsValuesSavedByPowerShell) {
  Write("track.aiw", kTrack);
  RunResult result = Run({"track.aiw"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  // Stops the test here if the output differs, because the replace below throws std::out_of_range
  // when find gives npos.
  ASSERT_EQ(result.out, "0.7500\r\n0.6509\r\n");
  std::string edited = result.out;
  edited.replace(edited.find("0.6509"), 6, "0.65");

  Write("values.txt", edited);
  ASSERT_EQ(Run({"values.txt", "track.aiw"}).exit_status, 0);
  const std::string from_plain = Read("track.aiw");

  // The write-back above changed the track, so it is put back; otherwise the second run would
  // start from the result it should produce and could pass without writing anything.
  Write("track.aiw", kTrack);
  Write("values.txt", Utf16File(Widened(edited)));
  result = Run({"values.txt", "track.aiw"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Read("track.aiw"), from_plain);
  EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"}));
}

TEST_F(EncodingsTest, MessagesShowWhatTheyQuoteOnOneLine) {
  Write("track.aiw", kTrack);
  // A line to ignore that would clear the screen, and a long one whose cut
  // falls inside a character.
  const std::string long_line = "#" + std::string(58, '-') + "\xC3\xA9" + "tail";
  Write("values.txt", "\x1b[2J\r\n0.5\r\n" + long_line + "\r\n0.65\xff\r\n");
  RunResult result = Run({"values.txt", "track.aiw"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err,
            "vantrel: values.txt:1: ignored: '\\x1B[2J'\n"
            "vantrel: values.txt:3: ignored: '#" +
                std::string(58, '-') + "...'\n");
  EXPECT_EQ(Read("track.aiw"), kTrackWritten);
#ifndef _WIN32
  // Names with control bytes and bytes that are not UTF-8.
  for (const auto& [args, shown] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"new\nline\x1b.aiw"}, "'new\\x0Aline\\x1B.aiw'"},
           {{"values\xe9.txt", "track.aiw"}, "'values\\xE9.txt'"}}) {
    // Neither name exists in the folder, so the run fails on opening it. Only the quoted name is
    // looked for in the message; the rest of its wording is left open.
    RunResult missing = Run(args);
    EXPECT_EQ(missing.exit_status, 1) << shown;
    EXPECT_NE(missing.err.find(shown), std::string::npos) << missing.err;
    // The first line feed found must be the last byte, which a line feed copied raw from the file
    // name would break.
    EXPECT_EQ(missing.err.find('\n'), missing.err.size() - 1) << missing.err;
  }
#endif
}

}  // namespace
}  // namespace vantrel::testing
