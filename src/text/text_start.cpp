#include "text/text_start.h"

#include <algorithm>
#include <cstring>

#include "text/case_fold.h"

namespace vantrel {

ByteOrderMark MarkAtStart(std::string_view start) {
  if (start.starts_with("\xEF\xBB\xBF")) return ByteOrderMark::kUtf8;
  if (start.starts_with("\xFF\xFE")) return ByteOrderMark::kUtf16LittleEndian;
  if (start.starts_with("\xFE\xFF")) return ByteOrderMark::kUtf16BigEndian;
  return ByteOrderMark::kNone;
}

std::size_t MarkLength(ByteOrderMark mark) {
  switch (mark) {
    case ByteOrderMark::kUtf8:
      return 3;
    case ByteOrderMark::kUtf16LittleEndian:
    case ByteOrderMark::kUtf16BigEndian:
      return 2;
    case ByteOrderMark::kNone:
      break;
  }
  return 0;
}

Status FileWithStart::ReadStart(std::size_t size) {
  std::size_t held = start_.size();
  if (held >= size) return Status::Ok();
  start_.resize(size);
  Status status = Status::Ok();
  while (held < size) {
    std::size_t count = 0;
    status = file_->Read(start_.data() + held, size - held, &count);
    if (!status.ok() || count == 0) break;
    held += count;
  }
  start_.resize(held);
  return status;
}

Status FileWithStart::Read(char* buffer, std::size_t size, std::size_t* count) {
  if (handed_out_ < start_.size()) {
    *count = std::min(size, start_.size() - handed_out_);
    std::memcpy(buffer, start_.data() + handed_out_, *count);
    handed_out_ += *count;
    return Status::Ok();
  }
  return file_->Read(buffer, size, count);
}

namespace {

// Whether `text` holds "wp_" in UTF-16, as FindUtf16Aiw looks for it.
bool HoldsUtf16Key(std::string_view text) {
  const auto is = [&](std::size_t i, char lower) { return FoldByte(text[i]) == lower; };
  // Every "wp_" in UTF-16 has a NUL byte at the place of the first NUL of
  // one of the two forms: look only there. The first line of an AIW file
  // may hold a run of NUL bytes; other text holds none.
  for (std::size_t nul = text.find('\0'); nul != std::string_view::npos;
       nul = text.find('\0', nul + 1)) {
    // "w\0p\0_\0", its first NUL at 1.
    if (nul >= 1 && nul + 4 < text.size() && is(nul - 1, 'w') && is(nul + 1, 'p') &&
        text[nul + 2] == '\0' && text[nul + 3] == '_' && text[nul + 4] == '\0') {
      return true;
    }
    // "\0w\0p\0_", its first NUL at 0.
    if (nul + 5 < text.size() && is(nul + 1, 'w') && text[nul + 2] == '\0' && is(nul + 3, 'p') &&
        text[nul + 4] == '\0' && text[nul + 5] == '_') {
      return true;
    }
  }
  return false;
}

}  // namespace

Status FindUtf16Aiw(std::unique_ptr<InputFile>* aiw, bool* utf16) {
  auto file = std::make_unique<FileWithStart>(std::move(*aiw));
  Status status = file->ReadStart(kUtf16KeySpan);
  const ByteOrderMark mark = MarkAtStart(file->start());
  *utf16 = mark == ByteOrderMark::kUtf16LittleEndian || mark == ByteOrderMark::kUtf16BigEndian ||
           HoldsUtf16Key(file->start());
  *aiw = std::move(file);
  return status;
}

}  // namespace vantrel
