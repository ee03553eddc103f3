// Fuzzes the first usage with arbitrary AIW bytes, run in memory both to
// standard output and to a values file.
//
// The law: an AIW file in UTF-16 (with a mark, or "wp_" in UTF-16 in its
// first 64 KiB) is refused with nothing written. Otherwise the usage succeeds; what it writes is
// the same on both sinks; it is a series of values each ended by CR LF; every value is not empty
// and is the text of some galpha line of the folded AIW file between the first "(" of the line and
// the next ")" or, on a galpha line without any "(", the line before its first ")"; the galpha
// lines of successive values follow one another in the file, each giving one value at most; and
// there are no more values than racing-line ptrs lines.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "env/shown_text.h"
#include "fuzz_target.h"
#include "memory_env.h"
#include "usage_laws.h"
#include "usages/extract_galpha.h"

namespace {

void Fail(const std::string& what, const std::string& aiw) {
  std::fprintf(stderr, "law broken: %s\nAIW file: %s\n", what.c_str(),
               vantrel::ShownText(aiw).c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string aiw(reinterpret_cast<const char*>(data), size);
  // Reads of a few bytes at a time cross every line boundary.
  const std::size_t chunk = size > 0 ? (data[0] & 0x07) + 1u : 1u;

  vantrel::testing::MemoryEnv to_console;
  to_console.files["track.aiw"] = aiw;
  vantrel::Status status = vantrel::ExtractGalphaValues(to_console, "track.aiw", nullptr);
  const bool utf16 = vantrel::testing::IsUtf16AiwFile(aiw);
  if (utf16) {
    if (status.code() != vantrel::Status::Code::kRefused) Fail("UTF-16 not refused", aiw);
    if (!to_console.out.empty()) Fail("values written from UTF-16", aiw);
  } else if (!status.ok()) {
    Fail("to the console: " + status.message(), aiw);
  }

  vantrel::testing::MemoryEnv to_file;
  to_file.files["track.aiw"] = aiw;
  to_file.files["values.txt"] = "old values\r\n";
  to_file.read_chunk = chunk;
  const std::string values_path = "values.txt";
  status = vantrel::ExtractGalphaValues(to_file, "track.aiw", &values_path);
  if (utf16) {
    if (status.code() != vantrel::Status::Code::kRefused) Fail("UTF-16 not refused", aiw);
    if (to_file.files["values.txt"] != "old values\r\n") Fail("values file replaced", aiw);
    return 0;
  }
  if (!status.ok()) Fail("to a values file: " + status.message(), aiw);
  if (!to_file.out.empty()) Fail("standard output written beside the values file", aiw);
  if (to_file.files["values.txt"] != to_console.out) Fail("the two sinks differ", aiw);
  if (to_file.files["track.aiw"] != aiw) Fail("the AIW file changed", aiw);

  const std::string broken = vantrel::testing::CheckExtractLaws(aiw, to_console.out);
  if (!broken.empty()) Fail(broken, aiw);
  return 0;
}
