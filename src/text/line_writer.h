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
      char* out = buffer_.get() + size_;
      CopyLine(out, line);
      out[line.size()] = '\r';
      out[line.size() + 1] = '\n';
      size_ += line.size() + 2;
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
  // Copies `line` to `out`: a line of 8 to 64 bytes, as most lines of an
  // AIW file are, by two moves of a fixed size that overlap in the middle,
  // in place of a call of memcpy. With memcpy, the write-back of
  // bench/compare's typical file ran 4% more instructions (callgrind), and
  // that of the large file took 1.23 times the replacing peer instead of
  // 1.10 (medians of 30 runs side by side, 2026-12-25).
  static void CopyLine(char* out, std::string_view line) {
    const char* in = line.data();
    const std::size_t n = line.size();
    if (n >= 32 && n <= 64) {
      std::memcpy(out, in, 32);
      std::memcpy(out + n - 32, in + n - 32, 32);
    } else if (n >= 16 && n < 32) {
      std::memcpy(out, in, 16);
      std::memcpy(out + n - 16, in + n - 16, 16);
    } else if (n >= 8 && n < 16) {
      std::memcpy(out, in, 8);
      std::memcpy(out + n - 8, in + n - 8, 8);
    } else {
      std::memcpy(out, in, n);
    }
  }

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
