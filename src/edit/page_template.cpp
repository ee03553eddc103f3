/*
 * Finds the place in the page where the data go.
 */
#include "edit/page_template.h"

namespace vantrel {

bool SplitAtData(std::string_view page, std::string_view* before, std::string_view* after) {
  constexpr std::string_view kOpen = "<script id=\"vantrel-data\" type=\"application/json\">";
  constexpr std::string_view kEmpty = "{}</script>";
  const std::size_t open = page.find(kOpen);
  if (open == std::string_view::npos) return false;
  const std::size_t data = open + kOpen.size();
  // Only an element holding exactly "{}" is accepted, so the 2 added below skips just those two
  // characters and leaves the closing tag to *after.
  if (page.substr(data, kEmpty.size()) != kEmpty) return false;
  *before = page.substr(0, data);
  *after = page.substr(data + 2);
  return true;
}

}  // namespace vantrel
