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

  // Calls `visit(line)` with each line in turn, without its line end, while
  // it returns true. Each view stays valid until `visit` returns (longer,
  // see SetBeforeRead); `visit` must not read from this reader itself.
  // Returns true when `visit` stopped it, false at the end of the file or
  // after a read error; status() tells which.
  //
  // The usages read their AIW files this way: the reader's place in its
  // buffer is kept in registers from one line to the next.
  template <typename Visit>
  bool ForEachLine(Visit&& visit);

  // Delivers the next line without its line end. The view stays valid until
  // the next call. Returns false at the end of the file or after a read
  // error; status() tells which.
  bool Next(std::string_view* line) {
    return ForEachLine([line](std::string_view next) {
      *line = next;
      return false;
    });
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

  // Called when the line feeds found are used up and fewer bytes than a
  // mask covers are left to scan: reads more of the file or, when there is
  // no more, finds the line feeds of the last few bytes. Returns false when
  // no line feed is left to find; what remains from begin_ to end_ is then
  // the last line, without a line feed.
  bool ScanMore();

  // Finds the line feeds of the last `count` bytes, fewer than a mask
  // covers; the padding behind them is read and its bits cleared.
  void ScanMask(std::size_t count) {
    mask_base_ = scanned_;
    feeds_ = LineFeedMask(buffer_.get() + scanned_) & ((std::uint64_t{1} << count) - 1);
    scanned_ += count;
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

template <typename Visit>
bool LineReader::ForEachLine(Visit&& visit) {
  // Copies of the members, written back before anything else may look at
  // them.
  const char* buffer = buffer_.get();
  std::size_t begin = begin_;
  std::size_t scanned = scanned_;
  std::size_t end = end_;
  std::size_t mask_base = mask_base_;
  std::uint64_t feeds = feeds_;
  auto store = [&] {
    begin_ = begin;
    scanned_ = scanned;
    mask_base_ = mask_base;
    feeds_ = feeds;
  };
  for (;;) {
    while (feeds == 0) {
      if (end - scanned < kMaskBytes) {
        store();
        const bool more = ScanMore();
        buffer = buffer_.get();
        begin = begin_;
        scanned = scanned_;
        end = end_;
        mask_base = mask_base_;
        feeds = feeds_;
        if (more) continue;
        if (!status_.ok() || begin == end) return false;
        // The last line has no line feed; a carriage return ending it is
        // text.
        line_with_end_ = std::string_view(buffer + begin, end - begin);
        begin_ = end;
        return !visit(line_with_end_);
      }
      mask_base = scanned;
      feeds = LineFeedMask(buffer + scanned);
      scanned += kMaskBytes;
    }
    const std::size_t feed = mask_base + static_cast<std::size_t>(std::countr_zero(feeds));
    feeds &= feeds - 1;
    const char* start = buffer + begin;
    std::size_t length = feed - begin;
    line_with_end_ = std::string_view(start, length + 1);
    if (length > 0 && start[length - 1] == '\r') --length;
    begin = feed + 1;
    if (!visit(std::string_view(start, length))) {
      store();
      return true;
    }
  }
}

}  // namespace vantrel

#endif  // VANTREL_GALPHA_LINE_READER_H_
