#include "fixtures.h"

namespace vantrel::testing {

const std::string kTwoWaypointTrack = CrLf({
    "[Waypoint]",
    "wp_galpha=(0.2500)",
    "wp_ptrs=(1,2,-1,0)",
    "[Waypoint]",
    "wp_galpha=(0.7500)",
    "wp_ptrs=(0,1,-1,0)",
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

}  // namespace vantrel::testing
