#ifndef VANTREL_EDIT_PAGE_TEMPLATE_H_
#define VANTREL_EDIT_PAGE_TEMPLATE_H_

#include <cstddef>
#include <string_view>

namespace vantrel {

// The editor page's template (page.html), built into the program.
extern const std::size_t kPageTemplateSize;
extern const char kPageTemplateBytes[];

inline std::string_view PageTemplate() {
  return std::string_view(kPageTemplateBytes, kPageTemplateSize);
}

// Splits `page` around the "{}" of its data element,
// `<script id="vantrel-data" type="application/json">{}</script>`, which
// the page's data replaces. False when the page has no such element.
bool SplitAtData(std::string_view page, std::string_view* before, std::string_view* after);

}  // namespace vantrel

#endif  // VANTREL_EDIT_PAGE_TEMPLATE_H_
