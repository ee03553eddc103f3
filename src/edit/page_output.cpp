/*
 * Turns numbers into decimal text and passes the collected bytes on to the file.
 */
#include "edit/page_output.h"

#include <charconv>

namespace vantrel {

void PageOutput::AppendNumber(std::int64_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  Append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void PageOutput::Hand() {
  if (status_.ok() && !text_.empty()) status_ = file_.Write(text_);
  // Cleared after a failure too, so that the text cannot pile up in memory.
  text_.clear();
}

}  // namespace vantrel
