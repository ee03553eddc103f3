#include "usage_laws.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "env/shown_text.h"
#include "exact_value_text.h"

namespace vantrel::testing {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = Lower(c);
  return lowered;
}

bool StartsWithLowered(std::string_view text, std::string_view key) {
  if (text.size() < key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (Lower(text[i]) != key[i]) return false;
  }
  return true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigitByte(char c) { return c >= '0' && c <= '9'; }

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted.append(ShownText(text)).append("'");
  return quoted;
}

}  // namespace

std::string NumberPrefix(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && IsDigitByte(text[end])) ++end;
  if (end == 0) return "";
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && IsDigitByte(text[end])) ++end;
  }
  std::string number(text.substr(0, end));
  if (end < text.size() && std::string_view("eEdD").find(text[end]) != std::string_view::npos) {
    std::size_t digits = end + 1;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) ++digits;
    std::size_t last = digits;
    while (last < text.size() && IsDigitByte(text[last])) ++last;
    if (last > digits) {
      number.push_back('e');
      number.append(text.substr(end + 1, last - end - 1));
    }
  }
  return number;
}

std::vector<std::string> SplitLines(std::string_view content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = start;
    while (end < content.size() && content[end] != '\n') ++end;
    std::string_view line = content.substr(start, end - start);
    if (end < content.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::optional<std::vector<std::string>> SplitWrittenLines(std::string_view content) {
  std::vector<std::string> lines;
  while (!content.empty()) {
    std::size_t feed = content.find('\n');
    if (feed == std::string_view::npos || feed == 0 || content[feed - 1] != '\r') {
      return std::nullopt;
    }
    lines.emplace_back(content.substr(0, feed - 1));
    content.remove_prefix(feed + 1);
  }
  return lines;
}

bool IsGalpha(std::string_view line) { return StartsWithLowered(line, "wp_galpha"); }

bool IsRacingLinePtrsLine(std::string_view line) {
  constexpr std::string_view kKey = "wp_ptrs=(";
  if (!StartsWithLowered(line, kKey)) return false;
  std::size_t i = kKey.size();
  std::uint64_t fourth = 0;
  for (int n = 0; n < 4; ++n) {
    if (n > 0) {
      if (i >= line.size() || line[i] != ',') return false;
      ++i;
    }
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
    if (i >= line.size() || !IsDigitByte(line[i])) return false;
    // Whether the integer is 0 modulo 2^32 does not depend on its sign.
    std::uint64_t value = 0;
    for (; i < line.size() && IsDigitByte(line[i]); ++i) {
      value = (value * 10 + static_cast<std::uint64_t>(line[i] - '0')) % (std::uint64_t{1} << 32);
    }
    fourth = value;
  }
  return fourth == 0;
}

bool StartsWithUtf16Mark(std::string_view file) {
  return file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF");
}

bool IsUtf16AiwFile(std::string_view file) {
  if (StartsWithUtf16Mark(file)) return true;
  const std::string start = Lowered(file.substr(0, 64 * 1024));
  return start.find(std::string("w\0p\0_\0", 6)) != std::string::npos ||
         start.find(std::string("\0w\0p\0_", 6)) != std::string::npos;
}

std::optional<std::string> DecodedValuesText(std::string_view file) {
  if (file.starts_with("\xEF\xBB\xBF")) return std::string(file.substr(3));
  if (!StartsWithUtf16Mark(file)) return std::string(file);
  const bool big = file[0] == '\xFE';
  if (file.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint32_t> units;
  for (std::size_t i = 2; i < file.size(); i += 2) {
    const auto a = static_cast<unsigned char>(file[i]);
    const auto b = static_cast<unsigned char>(file[i + 1]);
    units.push_back(big ? a * 256u + b : b * 256u + a);
  }
  std::string text;
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t code = units[i];
    if (code >= 0xDC00 && code <= 0xDFFF) return std::nullopt;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) {
        return std::nullopt;
      }
      code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    // UTF-8 by the table of its lengths.
    if (code < 0x80) {
      text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      text.push_back(static_cast<char>(0xC0 + (code >> 6)));
      text.push_back(static_cast<char>(0x80 + (code & 0x3F)));
    } else if (code < 0x10000) {
      text.push_back(static_cast<char>(0xE0 + (code >> 12)));
      text.push_back(static_cast<char>(0x80 + ((code >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 + (code & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xF0 + (code >> 18)));
      text.push_back(static_cast<char>(0x80 + ((code >> 12) & 0x3F)));
      text.push_back(static_cast<char>(0x80 + ((code >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 + (code & 0x3F)));
    }
  }
  return text;
}

std::optional<std::vector<float>> AcceptedValues(std::string_view values_file) {
  const std::optional<std::string> text = DecodedValuesText(values_file);
  if (!text || text->find('\0') != std::string::npos) return std::nullopt;
  std::vector<float> values;
  bool some_text = false;
  // Without a line feed, carriage returns end the lines.
  std::vector<std::string> lines;
  if (text->find('\n') == std::string::npos && text->find('\r') != std::string::npos) {
    std::string cr_text = *text;
    std::replace(cr_text.begin(), cr_text.end(), '\r', '\n');
    lines = SplitLines(cr_text);
  } else {
    lines = SplitLines(*text);
  }
  for (const std::string& line : lines) {
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    const std::string_view rest = std::string_view(line).substr(start);
    if (!rest.empty()) some_text = true;
    std::string number = NumberPrefix(rest);
    if (number.empty()) continue;
    // The number as written is as long as the prefix: only its exponent
    // letter may have been changed.
    const std::size_t end = number.size();
    if (end + 1 < rest.size() && rest[end] == ',' && IsDigitByte(rest[end + 1])) {
      return std::nullopt;  // a decimal comma
    }
    if (end + 1 < rest.size() && rest[end] == '\r' && IsDigitByte(rest[end + 1])) {
      return std::nullopt;  // a carriage return between two numbers
    }
    const float value = static_cast<float>(std::strtod(number.c_str(), nullptr));
    if (std::isinf(value)) return std::nullopt;
    values.push_back(value);
  }
  if (values.empty() && some_text) return std::nullopt;
  return values;
}

std::string CheckExtractLaws(std::string_view aiw, std::string_view written) {
  std::optional<std::vector<std::string>> values = SplitWrittenLines(written);
  if (!values) return "the values do not all end in CR LF: " + Quoted(written);

  // What each galpha line of the folded file offers as a value.
  std::vector<std::string> offered;
  std::size_t racing = 0;
  for (const std::string& line : SplitLines(Lowered(aiw))) {
    if (IsRacingLinePtrsLine(line)) ++racing;
    if (!IsGalpha(line)) continue;
    std::size_t open = line.find('(');
    std::string after = open == std::string::npos ? line : line.substr(open + 1);
    std::size_t close = after.find(')');
    if (close != std::string::npos) offered.push_back(after.substr(0, close));
  }
  if (values->size() > racing) {
    return std::to_string(values->size()) + " values for " + std::to_string(racing) +
           " racing-line ptrs lines";
  }
  // Each galpha line gives at most one value, and the values come in file
  // order: they are a subsequence of what the galpha lines offer.
  std::size_t next = 0;
  for (const std::string& value : *values) {
    if (value.empty()) return "an empty value was written";
    while (next < offered.size() && offered[next] != value) ++next;
    if (next == offered.size()) {
      return "the value " + Quoted(value) +
             " is not the value text of a later galpha line than the value before it";
    }
    ++next;
  }
  return "";
}

std::string CheckWriteBackLaws(std::string_view values, std::string_view aiw_before,
                               const Status& status, std::string_view aiw_after) {
  const std::optional<std::vector<float>> read = AcceptedValues(values);
  if (!read || IsUtf16AiwFile(aiw_before)) {
    if (status.code() != Status::Code::kRefused) {
      return std::string(read ? "a UTF-16 AIW file" : "a values file to refuse") +
             " was not refused: " + status.message();
    }
    if (aiw_after != aiw_before) return "the AIW file changed although the run was refused";
    return "";
  }
  const std::vector<float>& accepted = *read;
  if (!status.ok()) return "the write-back failed: " + status.message();

  std::optional<std::vector<std::string>> written = SplitWrittenLines(aiw_after);
  if (!written) return "the AIW file's lines do not all end in CR LF";

  std::vector<std::string> kept;
  std::size_t racing = 0;
  for (const std::string& line : SplitLines(aiw_before)) {
    if (IsGalpha(line)) continue;
    if (IsRacingLinePtrsLine(line)) ++racing;
    kept.push_back(line);
  }
  const std::size_t expected_inserted = std::min(accepted.size(), racing);

  std::vector<std::string> rest;
  std::size_t inserted = 0;
  std::size_t racing_seen = 0;
  for (std::size_t i = 0; i < written->size(); ++i) {
    const std::string& line = (*written)[i];
    if (IsGalpha(line)) {
      if (inserted >= accepted.size()) return "more galpha lines than values: " + Quoted(line);
      const std::string expected = "wp_galpha=(" + ExactValueText(accepted[inserted]) + ")";
      if (line != expected) {
        return "inserted line " + Quoted(line) + " where " + Quoted(expected) + " belongs";
      }
      if (i + 1 == written->size() || !IsRacingLinePtrsLine((*written)[i + 1])) {
        return "the galpha line " + Quoted(line) + " is not before a racing-line ptrs line";
      }
      ++inserted;
      continue;
    }
    if (IsRacingLinePtrsLine(line)) {
      const bool has_galpha = i > 0 && IsGalpha((*written)[i - 1]);
      if (has_galpha != (racing_seen < expected_inserted)) {
        return "racing-line waypoint " + std::to_string(racing_seen) +
               (has_galpha ? " has" : " lacks") + " a galpha line";
      }
      ++racing_seen;
    }
    rest.push_back(line);
  }
  if (inserted != expected_inserted) {
    return std::to_string(inserted) + " galpha lines inserted, " +
           std::to_string(expected_inserted) + " expected";
  }
  if (rest != kept) return "the lines other than galpha lines changed";
  return "";
}

}  // namespace vantrel::testing
