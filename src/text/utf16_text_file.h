#ifndef VANTREL_TEXT_UTF16_TEXT_FILE_H_
#define VANTREL_TEXT_UTF16_TEXT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "env/env.h"
#include "env/status.h"

namespace vantrel {

// Where UTF-16 text stops decoding: what was found, on which line (from 1).
struct Utf16Fault {
  enum class Kind {
    kLowSurrogateAlone,   // a low surrogate without a high one before it
    kHighSurrogateAlone,  // a high surrogate without a low one after it
    kOddByteCount,        // a last byte that is half a unit
  };
  Kind kind;
  std::uint64_t line;
};

// UTF-16 text, as Notepad's "Unicode" and Windows PowerShell save it, read
// as UTF-8. Text that is not UTF-16 ends the reading with a read failure
// (kReadFailed), and fault() then tells what was found and where, for the
// reader to judge.
class Utf16TextFile final : public InputFile {
 public:
  Utf16TextFile(std::unique_ptr<InputFile> file, bool big_endian)
      : file_(std::move(file)), big_endian_(big_endian) {}

  Status Read(char* buffer, std::size_t size, std::size_t* count) override;

  // Where the text stopped decoding, once a Read() failed for it.
  const std::optional<Utf16Fault>& fault() const { return fault_; }

 private:
  // Reads and decodes the next block into decoded_. At the end of the file
  // decoded_ stays empty.
  Status DecodeMore();
  // Decodes the whole units of raw_, keeping a last high surrogate back
  // for the next block unless `at_end`.
  Status DecodeUnits(bool at_end);
  // Notes the fault at the line of the next unit and fails the read.
  Status Fault(Utf16Fault::Kind kind);

  std::unique_ptr<InputFile> file_;
  bool big_endian_;
  std::string raw_;      // bytes read and not yet decoded
  std::string decoded_;  // UTF-8 not yet handed out, from `handed_out_`
  std::size_t handed_out_ = 0;
  // The line feeds and carriage returns decoded so far: the line the next
  // unit is on counts line feeds, or in text without them carriage returns.
  std::uint64_t line_feeds_ = 0;
  std::uint64_t carriage_returns_ = 0;
  std::optional<Utf16Fault> fault_;
};

}  // namespace vantrel

#endif  // VANTREL_TEXT_UTF16_TEXT_FILE_H_
