#ifndef VANTREL_GALPHA_LINE_READER_H_
#define VANTREL_GALPHA_LINE_READER_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "env/env.h"
#include "env/status.h"

namespace vantrel {

// Reads a file line by line in large blocks.
//
// A line is everything up to the next line feed; a carriage return directly
// before that line feed is dropped with it, and any other carriage return is
// text. A last line without a line feed is still a line, and a final line
// feed makes no extra empty line. Every other byte, NUL and 0x1A included, is
// text. Lines have no length limit: memory grows with the longest line, never
// with the file.
class LineReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = 256 * 1024;

  explicit LineReader(InputFile& file, std::size_t block_size = kDefaultBlockSize);

  // Delivers the next line without its line end. The view stays valid until
  // the next call. Returns false at the end of the file or after a read
  // error; status() tells which.
  bool Next(std::string_view* line);

  const Status& status() const { return status_; }

 private:
  // Reads more of the file behind the unread bytes, first moving them to the
  // front of the buffer and growing it when they fill it. Returns false when
  // nothing more could be read.
  bool Fill();

  InputFile& file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;    // start of the unread bytes
  std::size_t scanned_ = 0;  // bytes from begin_ known to hold no line feed
  std::size_t end_ = 0;      // end of the bytes read
  bool at_end_ = false;
  Status status_;
};

}  // namespace vantrel

#endif  // VANTREL_GALPHA_LINE_READER_H_
