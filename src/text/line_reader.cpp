#include "text/line_reader.h"

#include <cstring>

namespace vantrel {
namespace {

// A buffer of `size` bytes and the padding a mask may read past its end.
std::unique_ptr<char[]> NewBuffer(std::size_t size) {
  return std::unique_ptr<char[]>(new char[size + kMaskBytes]);
}

}  // namespace

LineReader::LineReader(InputFile& file, std::size_t block_size)
    : file_(file), buffer_(NewBuffer(block_size)), capacity_(block_size) {}

bool LineReader::ScanMore() {
  for (;;) {
    const std::size_t unscanned = end_ - scanned_;
    if (unscanned >= kMaskBytes) return true;
    if (Fill()) continue;
    // Nothing more to read, at the end of the file or after a read error:
    // the lines already read are still delivered.
    if (unscanned == 0) return false;
    ScanMask(unscanned);
    if (feeds_ != 0) return true;
  }
}

bool LineReader::Fill() {
  if (at_end_ || !status_.ok()) return false;
  const std::size_t unread = end_ - begin_;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, unread);
    scanned_ -= begin_;
    begin_ = 0;
    end_ = unread;
  }
  if (end_ == capacity_) {
    std::size_t grown = capacity_ * 2;
    std::unique_ptr<char[]> bigger = NewBuffer(grown);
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
