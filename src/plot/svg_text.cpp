#include "plot/svg_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "env/utf8.h"

namespace vantrel {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Whether `code` may stand in the picture's text: XML allows it, and it is
// no line end, which an attribute would turn into a blank.
bool XmlAllows(char32_t code) {
  return code == '\t' || (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD) ||
         code >= 0x10000;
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
    char32_t code = 0;
    const std::size_t length = DecodeUtf8(text.substr(i), &code);
    if (length == 0) {
      out->append(kReplacement);  // one for each byte that is no character
      ++i;
      continue;
    }
    if (!XmlAllows(code)) {
      out->append(kReplacement);
      i += length;
      continue;
    }
    out->append(text.substr(i, length));
    i += length;
  }
}

namespace {

// Writes the digits of `value` to end just before `end`; returns where
// they start.
char* DigitsBefore(char* end, std::uint64_t value) {
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return end;
}

// The general conversion, for what the quick one does not take.
void AppendNumberSlowly(double value, int decimals, std::string* out) {
  char buffer[400];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  if (text.find('.') != std::string_view::npos) {
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  out->append(text == "-0" ? "0" : text);
}

}  // namespace

namespace {

// Appends `scaled`, a value times 10^kDecimals that is below 10^15, rounded
// half away from zero (a cast is far cheaper than a rounding call) and
// divided again, its trailing zeros dropped. The divisors are constants.
template <int kDecimals>
void AppendScaled(double scaled, std::string* out) {
  constexpr std::uint64_t kScale = [] {
    std::uint64_t scale = 1;
    for (int i = 0; i < kDecimals; ++i) scale *= 10;
    return scale;
  }();
  const auto rounded = static_cast<std::int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
  const std::uint64_t size = static_cast<std::uint64_t>(rounded < 0 ? -rounded : rounded);
  std::uint64_t fraction = size % kScale;
  char buffer[40];
  char* end = buffer + sizeof buffer;
  char* start = end;
  if (fraction != 0) {
    int digits = kDecimals;
    for (; fraction % 10 == 0; fraction /= 10) --digits;
    for (; digits > 0; --digits, fraction /= 10) *--start = static_cast<char>('0' + fraction % 10);
    *--start = '.';
  }
  start = DigitsBefore(start, size / kScale);
  if (rounded < 0) *--start = '-';
  out->append(start, static_cast<std::size_t>(end - start));
}

}  // namespace

void AppendNumber(double value, int decimals, std::string* out) {
  static constexpr double kScales[] = {1, 10, 100, 1000};
  if (!std::isfinite(value)) value = 0;
  const double scaled = decimals >= 0 && decimals <= 3 ? value * kScales[decimals] : 1e300;
  if (!(std::abs(scaled) < 1e15)) {
    AppendNumberSlowly(value, decimals, out);
    return;
  }
  switch (decimals) {
    case 0:
      return AppendScaled<0>(scaled, out);
    case 1:
      return AppendScaled<1>(scaled, out);
    case 2:
      return AppendScaled<2>(scaled, out);
    default:
      return AppendScaled<3>(scaled, out);
  }
}

void AppendInteger(std::uint64_t value, std::string* out) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  char* start = DigitsBefore(end, value);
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
