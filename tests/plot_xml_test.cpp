// The picture is well-formed XML whatever bytes the names of the files and
// the value texts hold: every picture of many random tracks is read by
// Python's XML parser.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "env/shown_text.h"
#include "fixtures.h"
#include "run_program.h"

namespace vantrel::testing {
namespace {

namespace fs = std::filesystem;

// Pieces of text that XML, UTF-8 or a terminal treat specially; random text
// is made of them and of single bytes.
const std::vector<std::string> kPieces = {
    "&",
    "<",
    ">",
    "\"",
    "'",
    "]]>",
    "<!--",
    "\t",
    "\r",
    "\x01",
    "\x1B[2J",
    "\x7F",
    "\xC2\x9B",
    "\xC2\xA0",
    "\xC3\xA9",
    "\xE2\x82\xAC",
    "\xEF\xBF\xBD",
    "\xEF\xBF\xBE",
    "\xEF\xBF\xBF",
    "\xED\xA0\x80",
    "\xF0\x9F\x8F\x81",
    "\xF4\x8F\xBF\xBF",
    "\xF4\x90\x80\x80",
    "\xC0\xAF",
    "\xE2\x82",
    "\xFF",
    ")",
    "(",
    "0.5",
    "-0.5",
    "1e39",
    "wp_",
    ".aiw",
};

// Random text of up to `most` pieces, holding none of the bytes in `not_in`.
std::string RandomText(std::mt19937_64& random, std::size_t most, const std::string& not_in) {
  std::string text;
  const std::size_t pieces = 1 + random() % most;
  for (std::size_t i = 0; i < pieces; ++i) {
    if (random() % 3 == 0) {
      text.push_back(static_cast<char>(1 + random() % 255));
    } else {
      text += kPieces[random() % kPieces.size()];
    }
  }
  std::string kept;
  for (char c : text) {
    if (not_in.find(c) == std::string::npos) kept.push_back(c);
  }
  return kept.empty() ? "x" : kept;
}

// A track of a few racing-line waypoints and one on the pit lane, with
// random value texts and a random name in its header.
std::string RandomTrack(std::mt19937_64& random) {
  std::vector<std::string> lines = {std::string(4, '\0') + "[HEADER]",
                                    "Name=" + RandomText(random, 8, "\n")};
  const int waypoints = 3 + static_cast<int>(random() % 4);
  for (int i = 0; i < waypoints; ++i) {
    lines.push_back("[Waypoint]");
    lines.push_back("wp_pos=(" + std::to_string(10 * i) + ".0,1.0," + std::to_string(i % 3) +
                    ".5)");
    if (random() % 4 != 0) lines.push_back("wp_galpha=(" + RandomText(random, 6, "\n") + ")");
    lines.push_back(i == 1 ? "wp_ptrs=(0,1,-1,1)" : "WP_PTRS=(1,2,-1,0)");
  }
  return CrLf(lines);
}

// The lines Python's XML parser prints for the files at `paths` it cannot
// read, each "<path>: <error>"; empty when it reads them all.
std::string UnreadableXml(const std::vector<std::string>& paths) {
  std::string command =
      "python3 -c 'import sys, xml.etree.ElementTree as E\n"
      "for path in sys.argv[1:]:\n"
      "  try:\n"
      "    E.parse(path)\n"
      "  except Exception as e:\n"
      "    print(path + \": \" + str(e))\n'";
  for (const std::string& path : paths) command += " '" + path + "'";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run python3";
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (::pclose(pipe) != 0) out += "python3 failed";
  return out;
}

class PlotXmlTest : public ScratchFolderTest {};

TEST_F(PlotXmlTest, AnyNamesAndValueTextsGiveWellFormedXml) {
  if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "python3 is not installed";
  std::mt19937_64 random(20261225);
  fs::create_directory(Path("svg"));
  std::vector<std::string> pictures;
  std::vector<std::string> inputs;  // what each picture was drawn from, shown
  for (int i = 0; i < 40; ++i) {
    const std::string folder = Path("case" + std::to_string(i));
    fs::create_directory(fs::u8path(folder));
    // A name holds any byte but "/" and NUL.
    const std::string aiw = RandomText(random, 10, "/") + ".aiw";
    const std::string values = RandomText(random, 10, "/") + ".txt";
    const std::string track = RandomTrack(random);
    WriteFile(folder + "/" + aiw, track);
    WriteFile(folder + "/" + values, "0.5\r\n# " + RandomText(random, 6, "\r\n") + "\r\n0.25\r\n");
    const std::string shown = "AIW file '" + ShownText(aiw) + "', values file '" +
                              ShownText(values) + "', track '" + ShownText(track) + "'";
    for (bool with_values : {false, true}) {
      RunOptions options;
      options.working_dir = folder;
      options.args = {"--plot", "--"};
      if (with_values) options.args.push_back(values);
      options.args.push_back(aiw);
      options.args.push_back("picture.svg");
      const RunResult result = RunVantrel(options);
      ASSERT_EQ(result.exit_status, 0) << shown << ": " << result.err;
      pictures.push_back(Path("svg/" + std::to_string(pictures.size()) + ".svg"));
      fs::rename(fs::u8path(folder + "/picture.svg"), fs::u8path(pictures.back()));
      inputs.push_back(shown + (with_values ? " with values" : ""));
    }
  }
  const std::string unreadable = UnreadableXml(pictures);
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(unreadable.find(pictures[i] + ":"), std::string::npos) << inputs[i];
  }
  EXPECT_EQ(unreadable, "");
}

}  // namespace
}  // namespace vantrel::testing
