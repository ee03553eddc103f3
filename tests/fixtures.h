#ifndef VANTREL_TESTS_FIXTURES_H_
#define VANTREL_TESTS_FIXTURES_H_

// Texts that many tests share.

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::testing {

// Joins lines, each followed by CR LF.
std::string CrLf(const std::vector<std::string>& lines);

// Two racing-line waypoints with a galpha line each (0.25 and 0.75), CR LF.
extern const std::string kTwoWaypointTrack;

// A small track: two racing-line waypoints and a pit-lane one between them;
// the values the first usage writes for it; values to write back, and what
// they make of the track.
extern const std::string kSampleTrack;
extern const std::string kSampleTrackExtracted;
extern const std::string kSampleValues;
extern const std::string kSampleTrackWritten;

// The usage text as it must reach standard output, byte for byte.
extern const std::string kExpectedUsage;

// Each byte as two hexadecimal digits and a blank, for failure messages.
std::string HexBytes(std::string_view bytes);

// The data of the editor page `page`, or "not a page" when it is not the
// built-in template with data in its data element.
std::string PageDataOf(const std::string& page);

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_FIXTURES_H_
