/*
 * Collects output in one buffer and passes it to the file when the next piece does not fit, when
 * Flush() is called, or when a line ends on an interactive file. Destruction writes nothing, so
 * callers must finish with Flush().
 */
#include "text/line_writer.h"

#include <cstring>

namespace vantrel {

LineWriter::LineWriter(OutputFile& file, std::size_t buffer_size)
    : file_(file),
      buffer_(new char[buffer_size]),
      capacity_(buffer_size),
      interactive_(file.IsInteractive()) {}

void LineWriter::WriteLineSlowly(std::string_view line) {
  Append(line);
  Append("\r\n");
  LineEnded();
}

void LineWriter::WriteText(std::string_view text) {
  for (;;) {
    std::size_t feed = text.find('\n');
    // Text after the last line feed gets no CR LF, so the next write continues that line.
    if (feed == std::string_view::npos) {
      Append(text);
      return;
    }
    WriteLine(text.substr(0, feed));
    text.remove_prefix(feed + 1);
  }
}

Status LineWriter::Flush() {
  if (status_.ok() && size_ > 0) {
    status_ = file_.Write(std::string_view(buffer_.get(), size_));
    size_ = 0;
  }
  return status_;
}

void LineWriter::Append(std::string_view bytes) {
  if (!status_.ok() || bytes.empty()) return;
  if (bytes.size() > capacity_ - size_) {
    if (!Flush().ok()) return;
    // The flush above already sent the earlier bytes, so writing past the buffer keeps their
    // order.
    if (bytes.size() > capacity_) {
      status_ = file_.Write(bytes);
      return;
    }
  }
  std::memcpy(buffer_.get() + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
}

void LineWriter::LineEnded() {
  // A terminal shows each line as soon as it is written.
  if (interactive_) Flush();
}

}  // namespace vantrel
