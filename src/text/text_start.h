#ifndef VANTREL_TEXT_TEXT_START_H_
#define VANTREL_TEXT_TEXT_START_H_

// The first bytes of a text file: which byte-order mark, if any, an editor
// put there, read without losing them for the reader that follows.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "env/env.h"
#include "env/status.h"

namespace vantrel {

enum class ByteOrderMark { kNone, kUtf8, kUtf16LittleEndian, kUtf16BigEndian };

// The mark at the start of `start`: EF BB BF, FF FE or FE FF.
ByteOrderMark MarkAtStart(std::string_view start);

// The bytes a mark takes: 3, 2 or 0.
std::size_t MarkLength(ByteOrderMark mark);

// The first bytes of a file, read so that whoever reads the file next still
// gets every byte of it.
class FileWithStart final : public InputFile {
 public:
  explicit FileWithStart(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}

  // Reads until `size` bytes are held or the file ends, whatever the size
  // of each read; start() then holds them.
  Status ReadStart(std::size_t size);
  std::string_view start() const { return std::string_view(start_).substr(handed_out_); }

  // Leaves out the first `count` bytes of start() (a mark), for good.
  void Skip(std::size_t count) { handed_out_ += count; }

  // Hands out the rest of start() first, then reads on in the file.
  Status Read(char* buffer, std::size_t size, std::size_t* count) override;

 private:
  std::unique_ptr<InputFile> file_;
  std::string start_;
  std::size_t handed_out_ = 0;
};

// How far into an AIW file its UTF-16 form without a mark is looked for.
inline constexpr std::size_t kUtf16KeySpan = 64 * 1024;

// Finds whether an AIW file is written in UTF-16, whose lines cannot be
// read or rewritten byte by byte: whether it starts with a UTF-16 mark, or
// its first kUtf16KeySpan bytes hold "wp_", which begins every waypoint
// line, in any case, in UTF-16 of either byte order ("w\0p\0_\0" or
// "\0w\0p\0_"). `*aiw` is wrapped so that its reader still gets the bytes
// read to tell. A failure is the read's.
Status FindUtf16Aiw(std::unique_ptr<InputFile>* aiw, bool* utf16);

}  // namespace vantrel

#endif  // VANTREL_TEXT_TEXT_START_H_
