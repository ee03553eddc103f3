/*
 * Turns UTF-16 into UTF-8 block by block, as the reader asks for bytes. Read() hands out decoded_
 * and refills it when it is used up: DecodeMore() appends a block to raw_, and DecodeUnits()
 * converts the whole units there and leaves a split unit or pair for the next round. The first
 * fault is kept, so every later read fails too.
 */
#include "text/utf16_text_file.h"

#include <algorithm>
#include <cstring>

#include "env/utf8.h"

namespace vantrel {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

Status Utf16TextFile::Read(char* buffer, std::size_t size, std::size_t* count) {
  if (fault_) return Fault(fault_->kind);
  if (handed_out_ == decoded_.size()) {
    decoded_.clear();
    handed_out_ = 0;
    Status status = DecodeMore();
    if (!status.ok()) return status;
  }
  *count = std::min(size, decoded_.size() - handed_out_);
  std::memcpy(buffer, decoded_.data() + handed_out_, *count);
  handed_out_ += *count;
  return Status::Ok();
}

Status Utf16TextFile::DecodeMore() {
  // A block may yield no text, as when a single byte arrives. Returning then would give the reader
  // a count of 0, which means the end of the file.
  while (decoded_.empty()) {
    const std::size_t kept = raw_.size();
    raw_.resize(kept + kBlockSize);
    std::size_t count = 0;
    Status status = file_->Read(raw_.data() + kept, kBlockSize, &count);
    raw_.resize(kept + count);
    if (!status.ok()) return status;
    const bool at_end = count == 0;
    // Called at the end as well, though no bytes came: what is still in raw_ has no partner to
    // wait for and becomes a fault.
    status = DecodeUnits(at_end);
    if (!status.ok() || at_end) return status;
  }
  return Status::Ok();
}

Status Utf16TextFile::DecodeUnits(bool at_end) {
  const auto unit_at = [this](std::size_t i) {
    const auto first = static_cast<unsigned char>(raw_[i]);
    const auto second = static_cast<unsigned char>(raw_[i + 1]);
    return static_cast<char32_t>(big_endian_ ? (first << 8) | second : (second << 8) | first);
  };
  std::size_t i = 0;
  for (; i + 2 <= raw_.size(); i += 2) {
    const char32_t unit = unit_at(i);
    if (IsLowSurrogate(unit)) return Fault(Utf16Fault::Kind::kLowSurrogateAlone);
    if (!IsHighSurrogate(unit)) {
      // Both are counted, since only a fault settles which one tells the line. After two CR LF
      // ends the line is 1 + 2 = 3, not 5.
      if (unit == '\n') ++line_feeds_;
      if (unit == '\r') ++carriage_returns_;
      AppendUtf8(unit, &decoded_);
      continue;
    }
    if (i + 4 > raw_.size()) {
      if (at_end) return Fault(Utf16Fault::Kind::kHighSurrogateAlone);
      break;  // its partner comes with the next block
    }
    const char32_t low = unit_at(i + 2);
    if (!IsLowSurrogate(low)) return Fault(Utf16Fault::Kind::kHighSurrogateAlone);
    // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), &decoded_);
    i += 2;
  }
  // After the break above, `i` is still at the high surrogate, so it stays for the next block.
  raw_.erase(0, i);
  if (at_end && !raw_.empty()) return Fault(Utf16Fault::Kind::kOddByteCount);
  return Status::Ok();
}

Status Utf16TextFile::Fault(Utf16Fault::Kind kind) {
  if (!fault_) {
    fault_ = Utf16Fault{kind, 1 + (line_feeds_ > 0 ? line_feeds_ : carriage_returns_)};
  }
  return Status::System(Status::Code::kReadFailed, "", "not UTF-16 text");
}

}  // namespace vantrel
