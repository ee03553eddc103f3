#ifndef VANTREL_GALPHA_LINE_READER_H_
#define VANTREL_GALPHA_LINE_READER_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "env/env.h"
#include "env/status.h"
#include "galpha/line_feed_mask.h"

namespace vantrel {

// Reads a file line by line in large blocks.
//
// A line is everything up to the next line feed; a carriage return directly
// before that line feed is dropped with it, and any other carriage return is
// text. A last line without a line feed is still a line, and a final line
// feed makes no extra empty line. Every other byte, NUL and 0x1A included, is
// text. Lines have no length limit: memory grows with the longest line, never
// with the file.
//
// The line feeds of each 64 bytes read are found at once, as a bit mask
// (see line_feed_mask.h); a line then costs a few instructions.
class LineReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = 256 * 1024;

  explicit LineReader(InputFile& file, std::size_t block_size = kDefaultBlockSize);

  // Delivers the next line without its line end. The view stays valid until
  // the next call. Returns false at the end of the file or after a read
  // error; status() tells which.
  bool Next(std::string_view* line) {
    while (feeds_ == 0) {
      if (end_ - scanned_ < kMaskBytes) return ReadAndNext(line);
      ScanMask(kMaskBytes);
    }
    std::size_t feed = mask_base_ + static_cast<std::size_t>(std::countr_zero(feeds_));
    feeds_ &= feeds_ - 1;
    Deliver(feed, line);
    return true;
  }

  // The line last delivered followed by its line end as read: CR LF, LF, or
  // nothing for a last line without a line feed. Valid as long as the line.
  std::string_view LineWithEnd() const { return line_with_end_; }

  // Has `hook` called before each read of the file that may move or
  // overwrite the bytes of lines already delivered. Until then the views of
  // all lines delivered since the last call stay valid, and consecutive
  // lines with their ends lie next to each other: a caller can copy a run of
  // them at once.
  void SetBeforeRead(std::function<void()> hook) { before_read_ = std::move(hook); }

  const Status& status() const { return status_; }

 private:
  // Reads more of the file behind the unread bytes, first moving them to the
  // front of the buffer and growing it when they fill it. Returns false when
  // nothing more could be read.
  bool Fill();

  // Next() once the bytes read hold no more whole mask: reads more of the
  // file, or scans its last bytes, or delivers its last line.
  bool ReadAndNext(std::string_view* line);

  // Finds the line feeds of the `count` bytes from scanned_ (at most a
  // mask's; any padding behind them is read, its bits cleared).
  void ScanMask(std::size_t count) {
    mask_base_ = scanned_;
    feeds_ = LineFeedMask(buffer_.get() + scanned_);
    if (count < kMaskBytes) feeds_ &= (std::uint64_t{1} << count) - 1;
    scanned_ += count;
  }

  // Hands out the bytes from begin_ up to the line feed at `feed`.
  void Deliver(std::size_t feed, std::string_view* line) {
    const char* start = buffer_.get() + begin_;
    std::size_t length = feed - begin_;
    line_with_end_ = std::string_view(start, length + 1);
    if (length > 0 && start[length - 1] == '\r') --length;
    *line = std::string_view(start, length);
    begin_ = feed + 1;
  }

  InputFile& file_;
  std::unique_ptr<char[]> buffer_;  // capacity_ bytes and kMaskBytes of padding
  std::size_t capacity_;
  std::size_t begin_ = 0;      // start of the unread bytes
  std::size_t scanned_ = 0;    // end of the bytes whose line feeds are known
  std::size_t mask_base_ = 0;  // the byte of bit 0 of feeds_
  std::uint64_t feeds_ = 0;    // line feeds found and not yet delivered
  std::size_t end_ = 0;        // end of the bytes read
  bool at_end_ = false;
  std::string_view line_with_end_;
  std::function<void()> before_read_;
  Status status_;
};

}  // namespace vantrel

#endif  // VANTREL_GALPHA_LINE_READER_H_
