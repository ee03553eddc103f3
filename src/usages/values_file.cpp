#include "usages/values_file.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>

#include "aiw/value_number.h"
#include "env/shown_text.h"
#include "text/char_class.h"
#include "text/line_reader.h"
#include "text/text_start.h"
#include "text/utf16_text_file.h"
#include "usages/file_message.h"
#include "usages/message_line.h"
#include "usages/outcome.h"
#include "usages/usage_files.h"

namespace vantrel {
namespace {

// Warnings held until the file is accepted; past these, only a count.
constexpr std::size_t kHeldWarnings = 100;

std::string_view SkipLeadingSpace(std::string_view line) { return line.substr(SkipSpace(line, 0)); }

// Opens the values file as UTF-8 text: its UTF-8 mark skipped, or the
// UTF-16 it holds decoded by `*utf16` (left null for other text).
Status OpenValuesText(Env& env, const std::string& path, std::unique_ptr<InputFile>* text,
                      const Utf16TextFile** utf16) {
  std::unique_ptr<InputFile> raw;
  Status status = OpenInput(env, path, kValuesFile, &raw);
  if (!status.ok()) return status;
  auto file = std::make_unique<FileWithStart>(std::move(raw));
  status = file->ReadStart(3);
  if (!status.ok()) return ReadFailure(status, path, kValuesFile);
  const ByteOrderMark mark = MarkAtStart(file->start());
  file->Skip(MarkLength(mark));
  if (mark == ByteOrderMark::kUtf16LittleEndian || mark == ByteOrderMark::kUtf16BigEndian) {
    auto decoded =
        std::make_unique<Utf16TextFile>(std::move(file), mark == ByteOrderMark::kUtf16BigEndian);
    *utf16 = decoded.get();
    *text = std::move(decoded);
  } else {
    *text = std::move(file);
  }
  return Status::Ok();
}

// What the lines of a values file gave so far.
struct ValuesRead {
  std::vector<float>* values = nullptr;
  std::vector<std::uint64_t>* lines = nullptr;  // or none
  std::uint64_t ignored = 0;                    // lines neither blank nor accepted
  std::vector<std::string> warnings;
  bool utf16 = false;  // decoded from UTF-16 with a byte-order mark
};

// Why UTF-16 text did not decode, as in "not UTF-16 text: an odd number of
// bytes on line 3".
std::string Utf16FaultReason(const Utf16Fault& fault) {
  std::string reason = "not UTF-16 text: ";
  switch (fault.kind) {
    case Utf16Fault::Kind::kLowSurrogateAlone:
      reason += "a low surrogate without a high one";
      break;
    case Utf16Fault::Kind::kHighSurrogateAlone:
      reason += "a high surrogate without a low one";
      break;
    case Utf16Fault::Kind::kOddByteCount:
      reason += "an odd number of bytes";
      break;
  }
  return reason.append(" on line ").append(std::to_string(fault.line));
}

// Reads line `number` into `read`; a line that makes the file refused is
// the outcome.
Outcome ReadValueLine(const std::string& path, std::uint64_t number, std::string_view line,
                      ValuesRead* read) {
  float value = 0.0f;
  const std::string_view text = SkipLeadingSpace(line);
  switch (ReadValueLineText(line, &value)) {
    case ValueLine::kBlank:
      return Outcome::Ok();
    case ValueLine::kIgnored:
      if (++read->ignored <= kHeldWarnings) {
        read->warnings.push_back(LineMessage(path, number, "ignored", text));
      }
      return Outcome::Ok();
    case ValueLine::kNulByte:
      // Without a mark, NUL bytes are most likely the other halves of UTF-16
      // units.
      return Outcome::Refused(
          FileMessage("cannot read the values file", path,
                      "line " + std::to_string(number) + " holds a NUL byte" +
                          (read->utf16 ? "" : " (UTF-16 without a byte-order mark?)")));
    case ValueLine::kDecimalComma:
      return Outcome::Refused(LineMessage(path, number, "decimal comma", text) +
                              " (the decimal point is '.')");
    case ValueLine::kCarriageReturn:
      return Outcome::Refused(LineMessage(path, number, "carriage return inside the line", text) +
                              " (a file with mixed line ends?)");
    case ValueLine::kOutOfRange:
      return Outcome::Refused(LineMessage(path, number, "value out of range", text));
    case ValueLine::kValue:
      break;
  }
  read->values->push_back(value);
  if (read->lines != nullptr) read->lines->push_back(number);
  return Outcome::Ok();
}

void PrintWarnings(Env& env, const std::string& path, const ValuesRead& read) {
  for (const std::string& warning : read.warnings) {
    WriteMessageLine(env, warning);
  }
  const std::uint64_t more = read.ignored - read.warnings.size();
  if (more > 0) {
    WriteMessageLine(env, ShownText(path) + ": " + std::to_string(more) +
                              (more == 1 ? " more line" : " more lines") + " ignored");
  }
}

Outcome ReadValues(Env& env, const std::string& path, std::vector<float>* values,
                   std::vector<std::uint64_t>* lines) {
  std::unique_ptr<InputFile> text;
  const Utf16TextFile* utf16 = nullptr;
  Status opened = OpenValuesText(env, path, &text, &utf16);
  if (!opened.ok()) return opened;
  LineReader reader(*text);
  ValuesRead read;
  read.values = values;
  read.lines = lines;
  read.utf16 = utf16 != nullptr;
  std::uint64_t number = 0;
  Outcome outcome;
  reader.ForEachLineOfAnyEnd([&](std::string_view line) {
    outcome = ReadValueLine(path, ++number, line, &read);
    return outcome.ok();
  });
  if (!outcome.ok()) return outcome;
  if (utf16 != nullptr && utf16->fault()) {
    return Outcome::Refused(
        FileMessage("cannot decode the values file", path, Utf16FaultReason(*utf16->fault())));
  }
  if (!reader.status().ok()) return ReadFailure(reader.status(), path, kValuesFile);
  if (values->empty() && read.ignored > 0) {
    return Outcome::Refused(FileMessage(
        "no value in the values file", path,
        std::to_string(read.ignored) + (read.ignored == 1 ? " line" : " lines") + " ignored"));
  }
  PrintWarnings(env, path, read);
  return Outcome::Ok();
}

}  // namespace

ValueLine ReadValueLineText(std::string_view line, float* value) {
  if (line.find('\0') != std::string_view::npos) return ValueLine::kNulByte;
  const std::string_view text = SkipLeadingSpace(line);
  if (text.empty()) return ValueLine::kBlank;
  if (!ParseValueNumber(text, value)) return ValueLine::kIgnored;
  const std::size_t end = ValueNumberLength(text);
  const bool digit_next = end + 1 < text.size() && IsDigit(text[end + 1]);
  if (digit_next && text[end] == ',') return ValueLine::kDecimalComma;
  // A carriage return is text in a file with line feeds; one between two
  // numbers is most likely a line end of another kind.
  if (digit_next && text[end] == '\r') return ValueLine::kCarriageReturn;
  if (std::isinf(*value)) return ValueLine::kOutOfRange;
  return ValueLine::kValue;
}

Outcome ReadValuesFile(Env& env, const std::string& path, std::vector<float>* values) {
  return ReadValues(env, path, values, nullptr);
}

Outcome ReadValuesFile(Env& env, const std::string& path, ValuesFile* values) {
  return ReadValues(env, path, &values->values, &values->lines);
}

}  // namespace vantrel
