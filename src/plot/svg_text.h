#ifndef VANTREL_PLOT_SVG_TEXT_H_
#define VANTREL_PLOT_SVG_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// Appends `text` as XML character data or attribute text: "&", "<", ">" and
// quotes become references; each byte that is not part of well-formed
// UTF-8 becomes U+FFFD, and so does each character XML does not allow (the
// control characters but tab, U+FFFE and U+FFFF) and each line end.
void AppendEscaped(std::string_view text, std::string* out);

// Appends `text` between single quotes, escaped as AppendEscaped() does:
// a text of a file quoted in the picture, as messages quote it.
inline void AppendQuoted(std::string_view text, std::string* out) {
  out->push_back('\'');
  AppendEscaped(text, out);
  out->push_back('\'');
}

// Appends `value` with at most `decimals` digits after the point, rounded
// half away from zero, trailing zeros dropped, "." as the point whatever the
// locale. Quick for the numbers of a picture.
void AppendNumber(double value, int decimals, std::string* out);

// The text AppendNumber() appends.
inline std::string Number(double value, int decimals) {
  std::string text;
  AppendNumber(value, decimals, &text);
  return text;
}

// Appends `value` in decimal digits.
void AppendInteger(std::uint64_t value, std::string* out);

// Appends the points of an SVG polyline or path as "x,y" pairs separated by
// blanks, to one decimal, leaving out a point that lies within a tenth of a
// unit of the last one written.
class PointList {
 public:
  explicit PointList(std::string* out) : out_(out) {}

  // Adds a point; with `keep`, even one on top of the last, so that a
  // polyline keeps its last point and has two.
  void Add(double x, double y, bool keep = false);
  std::size_t count() const { return count_; }

 private:
  std::string* out_;
  std::size_t count_ = 0;
  double last_x_ = 0;
  double last_y_ = 0;
};

}  // namespace vantrel

#endif  // VANTREL_PLOT_SVG_TEXT_H_
