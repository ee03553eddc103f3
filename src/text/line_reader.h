#ifndef VANTREL_TEXT_LINE_READER_H_
#define VANTREL_TEXT_LINE_READER_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "env/env.h"
#include "env/status.h"
#include "text/line_feed_mask.h"

namespace vantrel {

// How a line ended: a last line without a line feed has none.
enum class LineEnd { kLf, kCrLf, kNone };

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
  // it returns true; a `visit` that takes a LineEnd as well is told how the
  // line ended. Each view stays valid until `visit` returns; `visit` must
  // not read from this reader itself.
  // Returns true when `visit` stopped it, false at the end of the file or
  // after a read error; status() tells which.
  //
  // The usages read their AIW files this way: the reader's place in its
  // buffer is kept in registers from one line to the next.
  //
  template <typename Visit>
  bool ForEachLine(Visit&& visit);

  // ForEachLine, but a file that holds no line feed and at least one
  // carriage return, as old Mac editors save text, has its lines end at
  // each carriage return (a final one makes no extra empty line). Such a
  // file is one line to the reader, so it is held in memory whole.
  template <typename Visit>
  bool ForEachLineOfAnyEnd(Visit&& visit);

  // Delivers the next line without its line end. The view stays valid until
  // the next call. Returns false at the end of the file or after a read
  // error; status() tells which.
  bool Next(std::string_view* line) {
    return ForEachLine([line](std::string_view next) {
      *line = next;
      return false;
    });
  }

  const Status& status() const { return status_; }

 private:
  // The reader's place, copied out of the members for the loop of
  // ForEachLine so that it stays in registers, and written back before
  // anything else may look at it.
  struct Place {
    const char* buffer;
    std::size_t begin;      // start of the unread bytes
    std::size_t scanned;    // end of the bytes whose line feeds are known
    std::size_t end;        // end of the bytes read
    std::size_t mask_base;  // the byte of bit 0 of feeds
    std::uint64_t feeds;    // line feeds found and not yet delivered
  };
  Place Load() const { return {buffer_.get(), begin_, scanned_, end_, mask_base_, feeds_}; }
  void Store(const Place& place) {
    begin_ = place.begin;
    scanned_ = place.scanned;
    mask_base_ = place.mask_base;
    feeds_ = place.feeds;
  }

  // Finds the line feeds of the next 64 bytes, when as many have been read.
  static bool ScanBlock(Place* place) {
    if (place->end - place->scanned < kMaskBytes) return false;
    place->mask_base = place->scanned;
    place->feeds = LineFeedMask(place->buffer + place->scanned);
    place->scanned += kMaskBytes;
    return true;
  }

  // ScanMore() from `*place`. Returns false when no line feed is left to find.
  bool Refill(Place* place) {
    Store(*place);
    const bool more = ScanMore();
    *place = Load();
    return more;
  }

  // The line that ends at the first line feed of `place->feeds`.
  static std::string_view TakeLineToFeed(Place* place) {
    const char* start = place->buffer + place->begin;
    const std::size_t feed =
        place->mask_base + static_cast<std::size_t>(std::countr_zero(place->feeds));
    place->feeds &= place->feeds - 1;
    std::size_t length = feed - place->begin;
    if (length > 0 && start[length - 1] == '\r') --length;
    place->begin = feed + 1;
    return std::string_view(start, length);
  }

  // The last line of the file, without a line feed; a carriage return ending
  // it is text.
  static std::string_view TakeLastLine(Place* place) {
    const std::string_view line(place->buffer + place->begin, place->end - place->begin);
    place->begin = place->end;
    return line;
  }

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
  // covers. The bytes behind them, never read into, are zeroed first so
  // that the mask reads no undefined byte; their bits are cleared.
  void ScanMask(std::size_t count) {
    std::memset(buffer_.get() + end_, 0, kMaskBytes - count);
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
  Status status_;
};

template <typename Visit>
bool LineReader::ForEachLine(Visit&& visit) {
  Place place = Load();
  for (;;) {
    bool last_line = false;  // the last line of the file, without a line feed
    while (place.feeds == 0) {
      if (ScanBlock(&place) || Refill(&place)) continue;
      if (!status_.ok() || place.begin == place.end) return false;
      last_line = true;
      break;
    }
    const std::string_view line = last_line ? TakeLastLine(&place) : TakeLineToFeed(&place);
    // The only call of `visit`, so that the compiler puts it inline.
    bool go_on;
    if constexpr (std::is_invocable_v<Visit&, std::string_view, LineEnd>) {
      // Behind a line that ends at a line feed stands its CR or the feed.
      const LineEnd end = last_line                          ? LineEnd::kNone
                          : line.data()[line.size()] == '\r' ? LineEnd::kCrLf
                                                             : LineEnd::kLf;
      go_on = visit(line, end);
    } else {
      go_on = visit(line);
    }
    if (!go_on) {
      Store(place);
      return true;
    }
  }
}

template <typename Visit>
bool LineReader::ForEachLineOfAnyEnd(Visit&& visit) {
  bool first = true;
  return ForEachLine([&](std::string_view line, LineEnd line_end) {
    // Only a first line that is also the last holds every byte of the file.
    const bool whole_file = first && line_end == LineEnd::kNone;
    first = false;
    if (!whole_file) return visit(line);
    while (!line.empty()) {
      const std::size_t end = line.find('\r');
      if (!visit(line.substr(0, end))) return false;
      if (end == std::string_view::npos) break;
      line.remove_prefix(end + 1);
    }
    return true;
  });
}

}  // namespace vantrel

#endif  // VANTREL_TEXT_LINE_READER_H_
