/*
 * Defines the sample texts and the helpers that build or inspect them. The strings built with CrLf
 * are filled in during static initialization, so initializers of globals in other source files
 * must not rely on them.
 */
#include "fixtures.h"

#include <cstdio>

#include "edit/page_template.h"

namespace vantrel::testing {

const std::string kTwoWaypointTrack = CrLf({
    "[Waypoint]",
    "wp_galpha=(0.2500)",
    "wp_ptrs=(1,2,-1,0)",
    "[Waypoint]",
    "wp_galpha=(0.7500)",
    "wp_ptrs=(0,1,-1,0)",
});

// The pit-lane waypoint is the one whose last wp_ptrs number is 1. The keys vary in case on
// purpose of matching: WP_GALPHA and Wp_Ptrs must be recognized too.
const std::string kSampleTrack = CrLf({
    "[HEADER]",
    "Name=Test Loop",
    "[Waypoint]",
    "wp_pos=(1.0,0.0,2.0)",
    "WP_GALPHA=(0.1250)",
    "wp_width=(6.5,6.5,2.0,2.0)",
    "wp_ptrs=(2,1,-1,0)",
    "[Waypoint]",
    "wp_pos=(3.0,0.0,4.0)",
    "wp_galpha=(0.9000)",
    "wp_ptrs=(0,2,-1,1)",
    "[Waypoint]",
    "wp_pos=(5.0,0.0,6.0)",
    "wp_galpha=(1.5E-2)",
    "Wp_Ptrs=(1,0,-1,0)",
    "[TRACK_END]",
});

// The pit-lane 0.9000 is absent, and the exponent letter becomes lower case while the digits stay
// as they were.
const std::string kSampleTrackExtracted = CrLf({"0.1250", "1.5e-2"});

const std::string kSampleValues = CrLf({"0.5", "0.15625"});

const std::string kSampleTrackWritten = CrLf({
    "[HEADER]",
    "Name=Test Loop",
    "[Waypoint]",
    "wp_pos=(1.0,0.0,2.0)",
    "wp_width=(6.5,6.5,2.0,2.0)",
    "wp_galpha=(0.5000)",
    "wp_ptrs=(2,1,-1,0)",
    "[Waypoint]",
    "wp_pos=(3.0,0.0,4.0)",
    "wp_ptrs=(0,2,-1,1)",
    "[Waypoint]",
    "wp_pos=(5.0,0.0,6.0)",
    "wp_galpha=(0.1563)",
    "Wp_Ptrs=(1,0,-1,0)",
    "[TRACK_END]",
});

const std::string kExpectedUsage =
    "Vantrel  a program to help in the editing of Groove Alpha values in an .AIW file\r\n"
    "\r\nFirst Usage:- Vantrel <aiw filename> [Text File] Outputs the wp_galpha values of the "
    "racing line. If the text file is not given, output will be to the console\r\n\r\n"
    "Second Usage:- Vantrel <Text File> <aiw filename> Write the wp_galpha values present in "
    "the text file to the .aiw file\r\n\r\n"
    "Which argument has the .aiw extension determines the useage.\r\n";

std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

std::string HexBytes(std::string_view bytes) {
  std::string out;
  for (char byte : bytes) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X ",
                  static_cast<unsigned>(static_cast<unsigned char>(byte)));
    out += buffer;
  }
  return out;
}

std::string PageDataOf(const std::string& page) {
  std::string_view before, after;
  if (!SplitAtData(PageTemplate(), &before, &after)) return "no template";
  // The size check comes first so that the two ends cannot overlap and the length computed below
  // cannot wrap around.
  if (page.size() < before.size() + after.size() || page.compare(0, before.size(), before) != 0 ||
      page.compare(page.size() - after.size(), after.size(), after) != 0) {
    return "not a page";
  }
  return page.substr(before.size(), page.size() - before.size() - after.size());
}

}  // namespace vantrel::testing
