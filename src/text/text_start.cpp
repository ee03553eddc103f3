#include "text/text_start.h"

#include <algorithm>
#include <cstring>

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
  char buffer[16];
  while (start_.size() < size) {
    std::size_t count = 0;
    Status status = file_->Read(buffer, std::min(sizeof buffer, size - start_.size()), &count);
    if (!status.ok()) return status;
    if (count == 0) break;
    start_.append(buffer, count);
  }
  return Status::Ok();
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

Status FindUtf16Aiw(std::unique_ptr<InputFile>* aiw, bool* utf16) {
  auto file = std::make_unique<FileWithStart>(std::move(*aiw));
  Status status = file->ReadStart(2);
  const ByteOrderMark mark = MarkAtStart(file->start());
  *utf16 = mark == ByteOrderMark::kUtf16LittleEndian || mark == ByteOrderMark::kUtf16BigEndian;
  *aiw = std::move(file);
  return status;
}

}  // namespace vantrel
