#ifndef VANTREL_TEXT_LINE_WRITER_H_
#define VANTREL_TEXT_LINE_WRITER_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "env/env.h"
#include "env/status.h"

namespace vantrel {

// Buffered writing of text whose lines end in CR LF on every platform.
//
// The first failure is kept: later writes do nothing, and status() and
// Flush() report it.
class LineWriter {
 public:
  static constexpr std::size_t kDefaultBufferSize = 256 * 1024;

  explicit LineWriter(OutputFile& file, std::size_t buffer_size = kDefaultBufferSize);

  // Writes `line` followed by CR LF.
  void WriteLine(std::string_view line) {
    if (line.size() + 2 <= capacity_ - size_ && !interactive_) {
      // The common case, inline: the line fits in the buffer.
      std::memcpy(buffer_.get() + size_, line.data(), line.size());
      size_ += line.size();
      buffer_[size_++] = '\r';
      buffer_[size_++] = '\n';
      return;
    }
    WriteLineSlowly(line);
  }

  // Writes `lines` as they are: whole lines, each already ending in CR LF.
  void WriteLines(std::string_view lines) {
    Append(lines);
    LineEnded();
  }

  // Writes `text` with every line feed written as CR LF.
  void WriteText(std::string_view text);

  // Hands everything buffered to the file.
  Status Flush();

  bool ok() const { return status_.ok(); }
  const Status& status() const { return status_; }

 private:
  void WriteLineSlowly(std::string_view line);
  void Append(std::string_view bytes);
  void LineEnded();

  OutputFile& file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  bool interactive_;
  Status status_;
};

}  // namespace vantrel

#endif  // VANTREL_TEXT_LINE_WRITER_H_
