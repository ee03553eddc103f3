// End-to-end tests of --plot and --dry-run: the built program run on files
// in a scratch folder.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures.h"
#include "run_program.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;

// Three racing-line waypoints, the second without a galpha line, and two
// on the pit lane.
const std::string kTrack = CrLf({
    "[HEADER]",
    "Name=Test <Loop> & Co",
    "[Waypoint]",
    "wp_pos=(0.0,1.0,0.0)",
    "wp_galpha=(0.7500)  // first waypoint",
    "wp_ptrs=(2,1,-1,0)",
    "[Waypoint]",
    "wp_pos=(100.0,1.0,0.0)",
    "wp_ptrs=(0,2,-1,0)",
    "[Waypoint]",
    "wp_pos=(50.0,1.0,80.0)",
    "WP_GALPHA=(0.1000)",
    "WP_PTRS=(1,0,-1,0)",
    "[Waypoint]",
    "wp_pos=(10.0,1.0,10.0)",
    "wp_galpha=(0.3)",
    "wp_ptrs=(1,4,-1,1)",
    "[Waypoint]",
    "wp_pos=(60.0,1.0,10.0)",
    "wp_galpha=(0.3)",
    "wp_ptrs=(3,0,-1,1)",
});

#ifndef _WIN32
// The text of every <title> and <text> element of the SVG file at `path`,
// each on its own line, as Python's XML parser reads them; "not XML: ..."
// when the file does not parse.
std::string XmlTexts(const std::string& path) {
  // The shell gets the script and the path in single quotes, so neither may contain one; the
  // script uses double quotes throughout. A parse error is printed and not raised, so it ends up
  // in the text returned and in the failure messages of the tests.
  const std::string command =
      "python3 -c 'import sys, xml.etree.ElementTree as E\n"
      "try:\n"
      "  root = E.parse(sys.argv[1]).getroot()\n"
      "except Exception as e:\n"
      "  print(\"not XML:\", e); sys.exit(0)\n"
      "ns = \"{http://www.w3.org/2000/svg}\"\n"
      "for e in root.iter():\n"
      "  if e.tag in (ns + \"title\", ns + \"text\"): print(e.text)\n' '" +
      path + "'";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run python3";
  char buffer[4096];
  // Reads until fread returns 0, appending by count, so output longer than the buffer is joined
  // whole.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

bool HasLine(const std::string& lines, const std::string& line) {
  return ("\n" + lines).find("\n" + line + "\n") != std::string::npos;
}
#endif

class PlotTest : public ScratchFolderTest {};

// With no picture path given, the name is made from the AIW file's, sample.aiw giving
// sample.galpha.svg, and is printed on standard output.
TEST_F(PlotTest, DrawsTheExampleTrack) {
  fs::copy_file(VANTREL_EXAMPLE_AIW, Path("sample.aiw"));
  // Kept to show afterwards that drawing leaves the AIW file unchanged.
  const std::string aiw = Read("sample.aiw");
  RunResult result = Run({"--plot", "sample.aiw"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "sample.galpha.svg\r\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"sample.aiw", "sample.galpha.svg"}));
  EXPECT_EQ(Read("sample.aiw"), aiw);
  const std::string svg = Read("sample.galpha.svg");
  EXPECT_LT(svg.size(), 64u * 1024);
  // Self-contained: nothing to run and nothing to fetch.
  for (const char* outside : {"<script", "href", "url(", "@import", "<image", "<foreignObject"}) {
    EXPECT_EQ(svg.find(outside), std::string::npos) << outside;
  }
#ifndef _WIN32
  // This also tests that the picture is well-formed: if the parser rejects it, the text is only
  // the error and the lines looked for are missing.
  const std::string texts = XmlTexts(Path("sample.galpha.svg"));
  EXPECT_TRUE(HasLine(texts, "34 racing-line waypoints, 34 values, 6 waypoints on other paths"))
      << texts;
  EXPECT_TRUE(HasLine(texts, "line 1: 0.6509")) << texts;
  EXPECT_TRUE(HasLine(texts, "line 2: 0.0375")) << texts;
  EXPECT_TRUE(HasLine(texts, "pit lane (path 1)")) << texts;
  std::size_t labels = 0;
  for (int n = 1; n <= 34; ++n) labels += HasLine(texts, "line " + std::to_string(n)) ? 1u : 0u;
  EXPECT_GE(labels, 20u) << texts;
#endif
}

TEST_F(PlotTest, PreviewsAValuesFileBesideTheCurrentValues) {
  Write("track.aiw", kTrack);
  Write("values.txt", "0.75\r\n\r\n0.5\r\n0.1\r\n");
  // The ending of a picture path is accepted in upper case. As the path is given, nothing is
  // printed on standard output.
  RunResult result = Run({"--plot", "values.txt", "track.aiw", "Preview.SVG"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Preview.SVG", "track.aiw", "values.txt"}));
  EXPECT_EQ(Read("track.aiw"), kTrack);
#ifndef _WIN32
  const std::string texts = XmlTexts(Path("Preview.SVG"));
  EXPECT_TRUE(HasLine(texts, "track.aiw with the values of values.txt")) << texts;
  EXPECT_TRUE(HasLine(texts, "line 1: 0.7500")) << texts;
  // The second waypoint has no galpha line in the track, so its new value is shown both with what
  // it has now and as a change. The other two values equal the ones held, 0.75 being 0.7500, and
  // are shown without a note.
  EXPECT_TRUE(HasLine(texts, "line 3: 0.5000 (now no value)")) << texts;
  EXPECT_TRUE(HasLine(texts, "line 3: (none) -> 0.5000")) << texts;
  EXPECT_TRUE(HasLine(texts, "line 4: 0.1000")) << texts;
  EXPECT_TRUE(HasLine(texts, "new values")) << texts;
#endif
}

TEST_F(PlotTest, WarnsOfTheWaypointsARoundTripWouldShiftAsTheFirstUsageDoes) {
  Write("track.aiw", kTrack);
  const std::string warning =
      "vantrel: 1 racing-line waypoint has no value a write-back would read (the first is "
      "racing-line waypoint 2, AIW line 9): written back, the later values would move to "
      "earlier waypoints\n";
  RunResult result = Run({"--plot", "track.aiw"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.out, "track.galpha.svg\r\n");
  EXPECT_EQ(result.err, warning);
  result = Run({"track.aiw"});
  EXPECT_EQ(result.exit_status, 0);
  // Two values for three waypoints: written back in this order, 0.1000 would go to the second
  // waypoint instead of the third. That is the shift the warning tells of.
  EXPECT_EQ(result.out, "0.7500\r\n0.1000\r\n");
  EXPECT_EQ(result.err, warning);
  EXPECT_EQ(Read("track.aiw"), kTrack);
}

TEST_F(PlotTest, DrawsTheProfileAloneForATrackWithoutPositions) {
  Write("bare.aiw",
        CrLf({"wp_galpha=(0.5)", "wp_ptrs=(1,2,3,0)", "wp_galpha=(0.25)", "wp_ptrs=(1,2,3,0)"}));
  RunResult result = Run({"--plot", "bare.aiw", "bare.svg"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(Names(), (std::vector<std::string>{"bare.aiw", "bare.svg"}));
#ifndef _WIN32
  const std::string texts = XmlTexts(Path("bare.svg"));
  EXPECT_NE(texts.find("bare.aiw has no positions"), std::string::npos) << texts;
  EXPECT_TRUE(HasLine(texts, "line 2")) << texts;
  EXPECT_EQ(texts.find("line 1: "), std::string::npos) << texts;
#endif
}

// A value text that is no value number shows as itself, no value; a
// position beyond a float is no position and leaves the map as it is.
TEST_F(PlotTest, DrawsWhatTheFileHoldsWhereItHoldsNoNumber) {
  // The second waypoint holds a negative value. The third has 1e39 both as a position and as a
  // value, which is beyond the largest float, about 3.4e38. The first and the last are ordinary
  // and must still be drawn as usual.
  Write("odd.aiw",
        CrLf({"[Waypoint]", "wp_pos=(0.0,1.0,0.0)", "wp_galpha=(0.7500)", "wp_ptrs=(1,2,3,0)",
              "[Waypoint]", "wp_pos=(100.0,1.0,0.0)", "wp_galpha=(-0.5)", "wp_ptrs=(1,2,3,0)",
              "[Waypoint]", "wp_pos=(1e39,1.0,80.0)", "wp_galpha=(1e39)", "wp_ptrs=(1,2,3,0)",
              "[Waypoint]", "wp_pos=(50.0,1.0,80.0)", "wp_galpha=(0.2500)", "wp_ptrs=(1,2,3,0)"}));
  RunResult result = Run({"--plot", "odd.aiw", "odd.svg"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  // '-0.5' is a text the write-back would ignore.
  EXPECT_EQ(result.err,
            "vantrel: 1 racing-line waypoint has no value a write-back would read (the first is "
            "racing-line waypoint 2, AIW line 8): written back, the later values would move to "
            "earlier waypoints\n");
  const std::string svg = Read("odd.svg");
  // A coordinate that overflowed would be printed as inf, and a very large one with an exponent.
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  EXPECT_EQ(svg.find("e+"), std::string::npos) << "every point on the map is a plain number";
#ifndef _WIN32
  const std::string texts = XmlTexts(Path("odd.svg"));
  EXPECT_TRUE(HasLine(texts, "line 1: 0.7500")) << texts;
  EXPECT_TRUE(HasLine(texts, "line 2: '-0.5' (no value number)")) << texts;
  EXPECT_TRUE(HasLine(texts, "line 4: 0.2500")) << texts;
  // The third waypoint has no position: it is not drawn, and so neither is
  // its value.
  EXPECT_EQ(texts.find("line 3: "), std::string::npos) << texts;

  Write("values.txt", CrLf({"0.75", "0.5", "0.5", "0.25"}));
  // Draws over the odd.svg of the run before, so an existing picture may be replaced.
  result = Run({"--plot", "values.txt", "odd.aiw", "odd.svg"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  const std::string preview = XmlTexts(Path("odd.svg"));
  EXPECT_TRUE(HasLine(preview, "line 2: 0.5000 (now '-0.5', no value number)")) << preview;
  EXPECT_TRUE(HasLine(preview, "line 2: '-0.5' (no value number) -> 0.5000")) << preview;
  // The third waypoint is missing from the map, but its change is still listed.
  EXPECT_TRUE(HasLine(preview, "line 3: '1e39' (no value number) -> 0.5000")) << preview;
  // Waypoints 1 and 4 already hold 0.7500 and 0.2500, so only the second and the third count as
  // changes.
  EXPECT_TRUE(HasLine(preview,
                      "4 racing-line waypoints, 4 values, 0 waypoints on other paths; "
                      "2 values change"))
      << preview;
#endif
}

// An AIW file whose name is 249 to 255 bytes long has a default picture
// (or page) name too long for a file name: refused, with a shorter one to
// give.
TEST_F(PlotTest, SuggestsAnOutputPathWhereTheDefaultNameIsTooLong) {
#ifdef _WIN32
  const std::string units = "characters";
#else
  const std::string units = "bytes";
#endif
  struct Case {
    std::string option;
    std::string suffix;
    std::string kind;
  };
  const std::vector<Case> cases = {{"--plot", ".galpha.svg", "picture"},
                                   {"--edit", ".galpha.html", "page"}};
  for (const Case& c : cases) {
    for (const std::size_t length : {249u, 255u}) {
      // Four characters are left for ".aiw", so the whole name has exactly the length under test.
      // At 249 the stem has 245 characters, and with the 11 of ".galpha.svg" the picture's name
      // comes to 256, one too many; a name of 248 would still fit.
      const std::string stem(length - 4, 'a');
      Write(stem + ".aiw", kTrack);
      RunResult result = Run({c.option, stem + ".aiw"});
      EXPECT_EQ(result.exit_status, 1) << c.option << " " << length;
      EXPECT_EQ(result.out, "") << c.option << " " << length;
      // The stem is cut so that the suggestion has exactly 255 characters: 244 of the stem and 11
      // of the suffix for a picture, 243 and 12 for a page.
      const std::string suggested = stem.substr(0, 255 - c.suffix.size()) + c.suffix;
      EXPECT_EQ(result.err, "vantrel: cannot name the " + c.kind + " after the AIW file: '" + stem +
                                c.suffix + "': the name is longer than the 255 " + units +
                                " a file name may have; give a " + c.kind +
                                " path after the AIW file, such as '" + suggested + "'\n")
          << c.option << " " << length;
      // The refusal must leave nothing behind, neither a picture nor a temporary file.
      EXPECT_EQ(Names(), (std::vector<std::string>{stem + ".aiw"})) << c.option << " " << length;
      EXPECT_EQ(Read(stem + ".aiw"), kTrack) << c.option << " " << length;

      // The path the message suggests is then used as given, to prove that it works.
      result = Run({c.option, stem + ".aiw", suggested});
      EXPECT_EQ(result.exit_status, 0) << c.option << " " << length << ": " << result.err;
      EXPECT_EQ(Names().size(), 2u) << c.option << " " << length;
      EXPECT_TRUE(fs::exists(Path(suggested))) << c.option << " " << length;
      // Both files go, because the next round expects its AIW file to be alone in the folder.
      fs::remove(Path(stem + ".aiw"));
      fs::remove(Path(suggested));
    }
  }
}

TEST_F(PlotTest, RefusesPicturePathsThatWouldReplaceItsInputs) {
  Write("track.aiw", kTrack);
  // A values file with an .svg name, so that giving it as the picture path passes the check of the
  // ending and gets as far as the comparison with the inputs.
  Write("values.svg", "0.5\r\n");
  // Not an .svg name: a usage error before any file is read.
  RunResult result = Run({"--plot", "track.aiw", "values.txt"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out, kExpectedUsage);
  // The values file itself, by its name and through a link.
  result = Run({"--plot", "values.svg", "track.aiw", "values.svg"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
#ifndef _WIN32
  // The link's target is relative to the folder the link lies in, so it leads to the values file
  // there.
  fs::create_symlink("values.svg", Path("link.svg"));
  result = Run({"--plot", "values.svg", "track.aiw", "link.svg"});
  EXPECT_EQ(result.exit_status, 1);
  // The link must still be a link: the run may neither write through it nor put a picture in its
  // place.
  EXPECT_TRUE(fs::is_symlink(Path("link.svg")));
#endif
  EXPECT_EQ(Read("values.svg"), "0.5\r\n");
  EXPECT_EQ(Read("track.aiw"), kTrack);
}

class DryRunTest : public ScratchFolderTest {};

// Of the two values, 0.75 equals the first waypoint's 0.7500 and stays, and 0.25 is new to the
// second, which is the one change. The third waypoint has no value left and would lose its galpha
// line. The two lines to be removed off the racing line are those of the pit lane.
TEST_F(DryRunTest, CountsWhatTheWriteBackThenDoes) {
  Write("track.aiw", kTrack);
  Write("values.txt", "0.75\r\n0.25\r\n");
  // Compared as well as the content, since a rewrite with the same bytes would leave the content
  // equal but move the time.
  const auto mtime = fs::last_write_time(Path("track.aiw"));
  RunResult dry = Run({"-n", "values.txt", "track.aiw"});
  EXPECT_EQ(dry.exit_status, 0) << dry.err;
  EXPECT_EQ(dry.out, CrLf({
                         "track.aiw: 3 racing-line waypoints, 2 values",
                         "1 value changes, 1 stay; 1 racing-line waypoint would have no galpha "
                         "line; 2 galpha lines off the racing line would be removed",
                         "0 lines would get a new line end, CR LF",
                         "nothing was written: a full disk or a write error would show only "
                         "when writing",
                         "line 2: (none) -> 0.2500",
                     }));
  EXPECT_EQ(dry.err, "vantrel: 2 values for 3 racing-line waypoints\n");
  EXPECT_EQ(Read("track.aiw"), kTrack);
  EXPECT_EQ(fs::last_write_time(Path("track.aiw")), mtime);
  EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"}));

  // The write-back: the same warning, the second waypoint gets 0.2500, the
  // third loses its value and the pit lane its two galpha lines.
  RunResult real = Run({"values.txt", "track.aiw"});
  EXPECT_EQ(real.exit_status, 0);
  EXPECT_EQ(real.err, dry.err);
  const std::string written = Read("track.aiw");
  // The new galpha line stands between the position and the ptrs line of the second waypoint,
  // which had none before.
  EXPECT_NE(written.find("wp_pos=(100.0,1.0,0.0)\r\nwp_galpha=(0.2500)\r\n"), std::string::npos);
  std::size_t galpha_lines = 0;
  // Each search starts one character after the last hit, so no occurrence is counted twice. The
  // two expected are the lines of the first and second waypoints.
  for (std::size_t i = 0; (i = written.find("galpha", i)) != std::string::npos; ++i) ++galpha_lines;
  EXPECT_EQ(galpha_lines, 2u) << written;
  // Run on its own result, the count finds nothing more to do: both values stay and no pit-lane
  // galpha line is left. The third waypoint is still without a value, as there are still only two.
  RunResult again = Run({"--dry-run", "values.txt", "track.aiw"});
  EXPECT_NE(again.out.find("0 values change, 2 stay; 1 racing-line waypoint would have no galpha "
                           "line; 0 galpha lines off"),
            std::string::npos)
      << again.out;
}

TEST_F(DryRunTest, FailsWhereTheWriteBackWould) {
  Write("track.aiw", kTrack);
  // The second value is beyond the range of a float, which is an error and not an ignored line, so
  // the dry run prints no counts.
  Write("values.txt", "0.5\r\n1e39\r\n");
  RunResult result = Run({"--dry-run", "values.txt", "track.aiw"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.out, "");
  result = Run({"--dry-run", "missing.txt", "track.aiw"});
  EXPECT_EQ(result.exit_status, 1);
  // A values file that does not exist brings up the usage text on standard output, with status 1
  // and not the 2 of a usage error.
  EXPECT_EQ(result.out, kExpectedUsage);
  result = Run({"--dry-run", "values.txt", "missing.aiw"});
  EXPECT_EQ(result.exit_status, 1);
#ifndef _WIN32
  // The superuser may write to a file whatever its mode, so the refusal can only be seen as
  // another user.
  if (::geteuid() != 0) {
    // The values are made valid again, so that the mode of the track is the only reason left to
    // fail. The dry run and the write-back must both refuse it.
    Write("values.txt", "0.5\r\n");
    fs::permissions(Path("track.aiw"), fs::perms::owner_read);
    EXPECT_EQ(Run({"--dry-run", "values.txt", "track.aiw"}).exit_status, 1);
    EXPECT_EQ(Run({"values.txt", "track.aiw"}).exit_status, 1);
    fs::permissions(Path("track.aiw"), fs::perms::owner_all);
  }
#endif
  EXPECT_EQ(Read("track.aiw"), kTrack);
  // None of the failed runs may leave a temporary file in the folder.
  EXPECT_EQ(Names(), (std::vector<std::string>{"track.aiw", "values.txt"}));
}

TEST_F(DryRunTest, AFileNamedLikeAnOptionFollowsTheDoubleDash) {
  Write("track.aiw", kTrack);
  Write("-n", "0.5\r\n");
  // After the double dash, "-n" is the values file and not the option for a dry run.
  RunResult result = Run({"--", "-n", "track.aiw"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  // The track has changed, which shows that this was a real write-back; a dry run would have left
  // it alone.
  EXPECT_NE(Read("track.aiw").find("wp_galpha=(0.5000)"), std::string::npos);
}

}  // namespace
}  // namespace vantrel::testing
