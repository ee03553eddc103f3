#include "plot/svg_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vantrel {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at the start of `text`, 0
// when it is not one.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  const std::uint8_t second = byte(1);
  if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
  if (lead == 0xED && second >= 0xA0) return 0;  // surrogate
  if (lead == 0xF0 && second < 0x90) return 0;   // overlong
  if (lead == 0xF4 && second >= 0x90) return 0;  // beyond U+10FFFF
  return length;
}

}  // namespace

void AppendEscaped(std::string_view text, std::string* out) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    switch (c) {
      case '&':
        out->append("&amp;");
        ++i;
        continue;
      case '<':
        out->append("&lt;");
        ++i;
        continue;
      case '>':
        out->append("&gt;");
        ++i;
        continue;
      case '"':
        out->append("&quot;");
        ++i;
        continue;
      case '\'':
        out->append("&apos;");
        ++i;
        continue;
      default:
        break;
    }
    const std::size_t length = Utf8Length(text.substr(i));
    const bool control = length == 1 && static_cast<std::uint8_t>(c) < 0x20 && c != '\t';
    if (length == 0 || control) {
      out->append(kReplacement);
      ++i;
      continue;
    }
    out->append(text.substr(i, length));
    i += length;
  }
}

void AppendNumber(double value, int decimals, std::string* out) {
  if (!std::isfinite(value)) value = 0;
  static constexpr double kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const double scaled =
      decimals >= 0 && decimals <= 6 ? std::nearbyint(value * kScales[decimals]) : 0;
  if (decimals < 0 || decimals > 6 || std::abs(scaled) >= 1e15) {
    // Beyond what the picture needs quickly: the general conversion.
    char buffer[400];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    if (text.find('.') != std::string_view::npos) {
      while (text.back() == '0') text.remove_suffix(1);
      if (text.back() == '.') text.remove_suffix(1);
    }
    out->append(text == "-0" ? "0" : text);
    return;
  }
  // The digits of the scaled whole number, the point put in, trailing zeros
  // of the fraction left out.
  std::uint64_t digits = static_cast<std::uint64_t>(std::abs(scaled));
  char buffer[32];
  char* end = buffer + sizeof buffer;
  char* start = end;
  int place = 0;
  bool fraction_shown = false;
  for (; digits > 0 || place <= decimals; ++place) {
    const char digit = static_cast<char>('0' + digits % 10);
    digits /= 10;
    if (place < decimals && !fraction_shown && digit == '0') continue;
    if (place < decimals) fraction_shown = true;
    if (place == decimals && fraction_shown) *--start = '.';
    *--start = digit;
  }
  if (scaled < 0) *--start = '-';
  out->append(start, static_cast<std::size_t>(end - start));
}

void PointList::Add(double x, double y, bool keep) {
  if (!keep && count_ > 0 && std::abs(x - last_x_) < 0.1 && std::abs(y - last_y_) < 0.1) return;
  if (count_ > 0) out_->push_back(' ');
  AppendNumber(x, 1, out_);
  out_->push_back(',');
  AppendNumber(y, 1, out_);
  last_x_ = x;
  last_y_ = y;
  ++count_;
}

}  // namespace vantrel
