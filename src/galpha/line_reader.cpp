/*
 * Splits a file into lines held in one buffer. Next searches the unread bytes from begin_ to end_
 * for a line feed and calls Fill for more when there is none. Fill may move or replace the buffer,
 * which ends the life of views handed out earlier.
 */
#include "galpha/line_reader.h"

#include <cstring>

namespace vantrel {

LineReader::LineReader(InputFile& file, std::size_t block_size)
    : file_(file), buffer_(new char[block_size]), capacity_(block_size) {}

bool LineReader::Next(std::string_view* line) {
  for (;;) {
    const char* start = buffer_.get() + begin_;
    const std::size_t unread = end_ - begin_;
    // scanned_ counts from begin_, so it stays right when Fill moves the bytes, and a long line is
    // not searched again from its start.
    if (scanned_ < unread) {
      const void* found = std::memchr(start + scanned_, '\n', unread - scanned_);
      if (found != nullptr) {
        std::size_t length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
        begin_ += length + 1;
        scanned_ = 0;
        if (length > 0 && start[length - 1] == '\r') --length;
        *line = std::string_view(start, length);
        return true;
      }
      scanned_ = unread;
    }
    if (!Fill()) {
      // After a read error the unread bytes are not delivered as a line.
      if (!status_.ok() || begin_ == end_) return false;
      // The last line has no line feed; a carriage return ending it is text.
      *line = std::string_view(buffer_.get() + begin_, end_ - begin_);
      begin_ = end_;
      scanned_ = 0;
      return true;
    }
  }
}

bool LineReader::Fill() {
  if (at_end_ || !status_.ok()) return false;
  const std::size_t unread = end_ - begin_;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, unread);
    begin_ = 0;
    end_ = unread;
  }
  // Still full after the move means that one unfinished line fills the whole buffer, so doubling
  // it is the only way to read on.
  if (end_ == capacity_) {
    std::size_t grown = capacity_ * 2;
    std::unique_ptr<char[]> bigger(new char[grown]);
    std::memcpy(bigger.get(), buffer_.get(), end_);
    buffer_ = std::move(bigger);
    capacity_ = grown;
  }
  std::size_t count = 0;
  status_ = file_.Read(buffer_.get() + end_, capacity_ - end_, &count);
  if (!status_.ok()) return false;
  if (count == 0) {
    at_end_ = true;
    return false;
  }
  end_ += count;
  return true;
}

}  // namespace vantrel
