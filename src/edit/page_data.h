#ifndef VANTREL_EDIT_PAGE_DATA_H_
#define VANTREL_EDIT_PAGE_DATA_H_

#include <string>
#include <string_view>

#include "aiw/track.h"
#include "edit/page_output.h"
#include "usages/values_file.h"

namespace vantrel {

// Coordinates go into the page as whole multiples of this many metres: a
// tenth of the smallest step the map shows, zoomed in fully (10 pixels a
// metre).
inline constexpr double kPageUnit = 0.01;
inline constexpr std::string_view kPageUnitText = "0.01";

// What the editor page starts from.
struct PageSource {
  const Track* track = nullptr;
  const ValuesFile* values = nullptr;  // none: the AIW file's values
  std::string aiw_path;                // as typed
  std::string values_path;             // as typed, "" without a values file
  std::string warning;                 // the round-trip warning, or ""
};

// The text a racing-line waypoint starts with on the page, and whether it
// has a value: the text the write-back writes for its value, or, for a
// waypoint without one a write-back reads as it stands, its raw value text
// ("" for none).
bool StartingText(const PageSource& source, std::size_t index, std::string* text);

// Writes the page's data: one JSON object (see the page's template).
void WritePageData(const PageSource& source, PageOutput& out);

// The name of the file at `path` without its folders ("/" or "\") and its
// last extension.
std::string Stem(const std::string& path);

}  // namespace vantrel

#endif  // VANTREL_EDIT_PAGE_DATA_H_
