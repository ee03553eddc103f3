/*
 * Folds text by appending it and lowering only the new bytes in place; Folded() does so on an
 * empty string.
 */
#include "text/case_fold.h"

namespace vantrel {

void AppendFolded(std::string_view text, std::string* out) {
  std::size_t start = out->size();
  out->append(text);
  for (std::size_t i = start; i < out->size(); ++i) (*out)[i] = FoldByte((*out)[i]);
}

std::string Folded(std::string_view text) {
  std::string folded;
  AppendFolded(text, &folded);
  return folded;
}

}  // namespace vantrel
