#ifndef VANTREL_EDIT_PAGE_OUTPUT_H_
#define VANTREL_EDIT_PAGE_OUTPUT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "env/env.h"
#include "env/status.h"

namespace vantrel {

// The bytes of the page, as they are, handed to `file` in large pieces.
// The first failure is kept: later writes do nothing, and Flush() reports
// it.
class PageOutput {
 public:
  explicit PageOutput(OutputFile& file) : file_(file) {}

  void Append(std::string_view bytes) {
    text_.append(bytes);
    Spill();
  }
  void Append(char byte) {
    text_.push_back(byte);
    Spill();
  }
  void AppendNumber(std::int64_t number);

  // Where to append directly; call Spill() after.
  std::string* text() { return &text_; }
  void Spill() {
    if (text_.size() >= kPiece) Hand();
  }

  Status Flush() {
    Hand();
    return status_;
  }

 private:
  static constexpr std::size_t kPiece = 256 * 1024;

  void Hand();

  OutputFile& file_;
  std::string text_;
  Status status_;
};

}  // namespace vantrel

#endif  // VANTREL_EDIT_PAGE_OUTPUT_H_
