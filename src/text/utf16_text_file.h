#ifndef VANTREL_TEXT_UTF16_TEXT_FILE_H_
#define VANTREL_TEXT_UTF16_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "env/env.h"
#include "env/status.h"

namespace vantrel {

// UTF-16 text, as Notepad's "Unicode" and Windows PowerShell save it, read
// as UTF-8. Text that is not UTF-16 (an odd number of bytes, a surrogate
// without its partner) ends the reading with kRefused, its message telling
// what was found and on which line ("not UTF-16 text: an odd number of
// bytes on line 3"), for the reader to put in its words.
class Utf16TextFile final : public InputFile {
 public:
  Utf16TextFile(std::unique_ptr<InputFile> file, bool big_endian)
      : file_(std::move(file)), big_endian_(big_endian) {}

  Status Read(char* buffer, std::size_t size, std::size_t* count) override;

 private:
  // Reads and decodes the next block into decoded_. At the end of the file
  // decoded_ stays empty.
  Status DecodeMore();
  // Decodes the whole units of raw_, keeping a last high surrogate back
  // for the next block unless `at_end`.
  Status DecodeUnits(bool at_end);
  Status Refuse(std::string_view reason) const;

  std::unique_ptr<InputFile> file_;
  bool big_endian_;
  std::string raw_;      // bytes read and not yet decoded
  std::string decoded_;  // UTF-8 not yet handed out, from `handed_out_`
  std::size_t handed_out_ = 0;
  // The line feeds and carriage returns decoded so far: the line the next
  // unit is on counts line feeds, or in text without them carriage returns.
  std::uint64_t line_feeds_ = 0;
  std::uint64_t carriage_returns_ = 0;
};

}  // namespace vantrel

#endif  // VANTREL_TEXT_UTF16_TEXT_FILE_H_
