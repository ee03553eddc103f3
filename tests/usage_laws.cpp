/*
 * Works out from the raw input what a run should have produced and compares it with what it did
 * produce. ModelOfTrack turns an AIW text into waypoints, from which the extract and track checks
 * derive the expected values, counts and warning. The write-back check instead compares the file's
 * lines before and after, using the numbers from AcceptedValues. GivesValue decides both the gaps
 * in the warning and the number flags of the track check, so a change to it shifts both. No state
 * is kept between calls.
 */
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

// Folds ASCII letters only and ignores the locale, so lengths and offsets stay the same and other
// bytes pass unchanged.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = Lower(c);
  return lowered;
}

// Only the text is folded, so the key must already be in lower case.
bool StartsWithLowered(std::string_view text, std::string_view key) {
  if (text.size() < key.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (Lower(text[i]) != key[i]) return false;
  }
  return true;
}

// The bytes isspace accepts in the C locale, spelled out so that neither the locale nor a negative
// char matters.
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

// "0.25D+3x" gives "0.25e+3", "5." stays "5.", and ".5" or "-1" give "" because a digit must come
// first.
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
    // The exponent counts only if a digit follows, so "1e+" gives "1". For "0.25D+3x", end is 4,
    // digits 6 and last 7, and the two bytes "+3" are appended after the "e".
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
    // A carriage return goes only when a line feed follows it: "a\r\nb\r" gives "a" and "b\r".
    if (end < content.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    // After a final line feed start equals the size, so no empty line is added; after an unended
    // last line it is one past the size, which also ends the loop.
    start = end + 1;
  }
  return lines;
}

std::optional<std::vector<std::string>> SplitWrittenLines(std::string_view content) {
  std::vector<std::string> lines;
  while (!content.empty()) {
    std::size_t feed = content.find('\n');
    // The test for 0 must come before the look at the byte in front of the feed. Empty content
    // never gets here and gives an empty list, not nothing.
    if (feed == std::string_view::npos || feed == 0 || content[feed - 1] != '\r') {
      return std::nullopt;
    }
    lines.emplace_back(content.substr(0, feed - 1));
    content.remove_prefix(feed + 1);
  }
  return lines;
}

bool IsGalpha(std::string_view line) { return StartsWithLowered(line, "wp_galpha"); }

namespace {

// Reads a line as "wp_ptrs=(%d,%d,%d,%d)" (keys in any case): its fourth
// integer modulo 2^32, or nothing when it is no ptrs line.
std::optional<std::uint64_t> PtrsFourth(std::string_view line) {
  // The bracket is part of the key, so no blank may stand before it. What follows the fourth
  // integer is not looked at, not even the closing bracket.
  constexpr std::string_view kKey = "wp_ptrs=(";
  if (!StartsWithLowered(line, kKey)) return std::nullopt;
  std::size_t i = kKey.size();
  std::uint64_t fourth = 0;
  for (int n = 0; n < 4; ++n) {
    if (n > 0) {
      // Blanks are skipped after a comma but not before one: "1, 2" reads on, "1 ,2" does not.
      if (i >= line.size() || line[i] != ',') return std::nullopt;
      ++i;
    }
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
    if (i >= line.size() || !IsDigitByte(line[i])) return std::nullopt;
    // Whether the integer is 0 modulo 2^32 does not depend on its sign.
    std::uint64_t value = 0;
    for (; i < line.size() && IsDigitByte(line[i]); ++i) {
      // Reducing at each digit keeps the product far below 64 bits however long the number is.
      // 4294967296 comes out as 0 and so counts as the racing line.
      value = (value * 10 + static_cast<std::uint64_t>(line[i] - '0')) % (std::uint64_t{1} << 32);
    }
    fourth = value;
  }
  return fourth;
}

// The text after the leading white space.
std::string_view AfterBlanks(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  return text.substr(start);
}

// Whether a values file line with this text gives the write-back a value.
bool GivesValue(std::string_view text) {
  // A sign or a point in front means no value, so "-0.5" and ".5" count as gaps.
  const std::string_view rest = AfterBlanks(text);
  return !rest.empty() && IsDigitByte(rest[0]);
}

}  // namespace

bool IsRacingLinePtrsLine(std::string_view line) {
  const std::optional<std::uint64_t> fourth = PtrsFourth(line);
  return fourth && *fourth == 0;
}

// Galpha lines collect in next until a ptrs line closes it as a waypoint. "wp_galpha=(0.2500)"
// followed by "wp_ptrs=(1,2,-1,0)" gives a racing waypoint that holds "0.2500" and has one galpha
// line.
ModelTrack ModelOfTrack(std::string_view aiw) {
  ModelTrack model;
  ModelWaypoint next;
  std::size_t number = 0;
  for (std::size_t start = 0; start < aiw.size();) {
    const std::size_t feed = aiw.find('\n', start);
    std::string_view line = aiw.substr(start, feed == std::string_view::npos ? feed : feed - start);
    // A carriage return at the very end of the file, with no line feed after it, stays in the
    // line, which then counts as lacking CR LF.
    const bool crlf = feed != std::string_view::npos && !line.empty() && line.back() == '\r';
    if (crlf) line.remove_suffix(1);
    start = feed == std::string_view::npos ? aiw.size() : feed + 1;
    // Galpha lines are numbered too, so ptrs_line is the line's position in the file itself.
    ++number;
    const std::string folded = Lowered(line);
    if (IsGalpha(folded)) {
      ++next.galpha_lines;
      const std::size_t open = folded.find('(');
      const std::string after = open == std::string::npos ? folded : folded.substr(open + 1);
      const std::size_t close = after.find(')');
      // A galpha line with "()" or without a ")" leaves the earlier text in place: "(0.5)" and
      // then "()" still holds "0.5".
      if (close != std::string::npos && close > 0) next.held = after.substr(0, close);
      continue;
    }
    // Galpha lines have been skipped by now: the write-back drops them, so their line ends are not
    // ones it changes.
    if (!crlf) ++model.lines_without_crlf;
    const std::optional<std::uint64_t> fourth = PtrsFourth(folded);
    if (!fourth) continue;
    next.racing = *fourth == 0;
    next.ptrs_line = number;
    model.waypoints.push_back(next);
    // Starting afresh keeps one waypoint's text from reaching the next, which may have no galpha
    // line of its own.
    next = ModelWaypoint();
  }
  model.trailing_galpha_lines = next.galpha_lines;
  return model;
}

namespace {

// The racing-line waypoints that hold no text a write-back reads as a value:
// how many, the first of them (from 1) and its ptrs line.
struct ModelGaps {
  std::size_t count = 0;
  std::size_t first = 0;
  std::size_t first_line = 0;
};

// Positions count racing waypoints only. If three of them hold "0.5", "" and "x", the count is 2
// and the first gap is waypoint 2.
ModelGaps GapsOf(const ModelTrack& model) {
  ModelGaps gaps;
  std::size_t racing = 0;
  for (const ModelWaypoint& w : model.waypoints) {
    if (!w.racing) continue;
    ++racing;
    if (GivesValue(w.held)) continue;
    // The old count is tested, so only the first gap sets the position and line.
    if (gaps.count++ == 0) {
      gaps.first = racing;
      gaps.first_line = w.ptrs_line;
    }
  }
  return gaps;
}

}  // namespace

// CheckExtractLaws compares this text byte for byte with standard error, so wording, plural and
// line feed all matter.
std::string ExpectedRoundTripWarning(const ModelTrack& model) {
  const ModelGaps gaps = GapsOf(model);
  if (gaps.count == 0) return "";
  return "vantrel: " + std::to_string(gaps.count) +
         (gaps.count == 1 ? " racing-line waypoint has" : " racing-line waypoints have") +
         " no value a write-back would read (the first is racing-line waypoint " +
         std::to_string(gaps.first) + ", AIW line " + std::to_string(gaps.first_line) +
         "): written back, the later values would move to earlier waypoints\n";
}

bool StartsWithUtf16Mark(std::string_view file) {
  return file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF");
}

bool IsUtf16AiwFile(std::string_view file) {
  if (StartsWithUtf16Mark(file)) return true;
  // Folding byte by byte also works on UTF-16, because the zero halves of ASCII letters are left
  // alone.
  const std::string start = Lowered(file.substr(0, 64 * 1024));
  // The explicit length 6 is needed: without it the strings would end at their first NUL byte.
  return start.find(std::string("w\0p\0_\0", 6)) != std::string::npos ||
         start.find(std::string("\0w\0p\0_", 6)) != std::string::npos;
}

// Bytes after a UTF-8 mark, or in a file with no mark, are passed on as they stand, without a
// check that they are valid UTF-8.
std::optional<std::string> DecodedValuesText(std::string_view file) {
  if (file.starts_with("\xEF\xBB\xBF")) return std::string(file.substr(3));
  if (!StartsWithUtf16Mark(file)) return std::string(file);
  const bool big = file[0] == '\xFE';
  // The mark takes two bytes, so an odd size means the last unit is cut in half.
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
    // A low surrogate that belongs to a pair is consumed with its high one below, so one met here
    // stands alone.
    if (code >= 0xDC00 && code <= 0xDFFF) return std::nullopt;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) {
        return std::nullopt;
      }
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The increment steps over the
      // second unit.
      code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
    }
    // UTF-8 by the table of its lengths.
    if (code < 0x80) {
      text.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      text.push_back(static_cast<char>(0xC0 + (code >> 6)));
      text.push_back(static_cast<char>(0x80 + (code & 0x3F)));
    } else if (code < 0x10000) {
      // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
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
  // Only text without any line feed is treated this way. Otherwise a lone carriage return stays
  // inside its line, where the check further down can meet it.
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
    // For "0,5" the number is "0", with a comma and a digit next, so the file is refused. "0, 5"
    // passes and gives 0.
    if (end + 1 < rest.size() && rest[end] == ',' && IsDigitByte(rest[end + 1])) {
      return std::nullopt;  // a decimal comma
    }
    if (end + 1 < rest.size() && rest[end] == '\r' && IsDigitByte(rest[end + 1])) {
      return std::nullopt;  // a carriage return between two numbers
    }
    const float value = static_cast<float>(std::strtod(number.c_str(), nullptr));
    // 1e39 fits a double but not a float, so it ends up infinite here. A number too small for a
    // float is accepted as it rounds.
    if (std::isinf(value)) return std::nullopt;
    values.push_back(value);
  }
  // An empty or blank file is accepted with no values, and a write-back of it then has to remove
  // the galpha lines and insert none.
  if (values.empty() && some_text) return std::nullopt;
  return values;
}

std::string CheckExtractLaws(std::string_view aiw, std::string_view written, std::string_view err) {
  std::optional<std::vector<std::string>> values = SplitWrittenLines(written);
  if (!values) return "the values do not all end in CR LF: " + Quoted(written);
  const ModelTrack model = ModelOfTrack(aiw);
  std::vector<std::string> held;
  for (const ModelWaypoint& w : model.waypoints) {
    // Text that is not a number is expected in the output too; only waypoints holding nothing are
    // passed over.
    if (w.racing && !w.held.empty()) held.push_back(w.held);
  }
  // Running to the longer length finds both extra and missing values. The two size checks must
  // come before the elements are read.
  for (std::size_t i = 0; i < std::max(held.size(), values->size()); ++i) {
    if (i == held.size()) return "a value more than the racing line holds: " + Quoted((*values)[i]);
    if (i == values->size()) return "the held value " + Quoted(held[i]) + " was not written";
    if ((*values)[i] != held[i]) {
      return "value " + std::to_string(i + 1) + " is " + Quoted((*values)[i]) + ", not the " +
             Quoted(held[i]) + " its waypoint holds";
    }
  }
  const std::string warning = ExpectedRoundTripWarning(model);
  if (err != warning) return "standard error is " + Quoted(err) + ", not " + Quoted(warning);
  return "";
}

std::string CheckTrackLaws(std::string_view aiw, const Track& track) {
  const ModelTrack model = ModelOfTrack(aiw);
  std::vector<std::string> held;
  std::size_t others = 0, off_racing_line = model.trailing_galpha_lines;
  for (const ModelWaypoint& w : model.waypoints) {
    // Empty texts are kept here, unlike in CheckExtractLaws, so that index i means the same
    // waypoint in held and in track.racing.
    if (w.racing) held.push_back(w.held);
    if (!w.racing) ++others;
    if (!w.racing) off_racing_line += w.galpha_lines;
  }
  if (track.racing.size() != held.size()) {
    return "the track has " + std::to_string(track.racing.size()) + " racing-line waypoints, not " +
           std::to_string(held.size());
  }
  std::size_t values = 0;
  for (std::size_t i = 0; i < held.size(); ++i) {
    const RacingWaypoint& w = track.racing[i];
    const std::string at = "racing-line waypoint " + std::to_string(i + 1);
    const std::string text = w.has_value ? std::string(track.Text(w)) : "";
    // The first comparison is true exactly when the track and the model disagree on whether there
    // is a value.
    if (w.has_value == held[i].empty() || text != held[i]) {
      return at + " holds " + Quoted(text) + ", not " + Quoted(held[i]);
    }
    if (!held[i].empty()) ++values;
    if (w.value_is_number != GivesValue(held[i])) return at + ": wrong whether it is a number";
    if (!w.value_is_number) continue;
    // Cannot be empty: the check above has made sure that the held text starts with a digit after
    // its blanks.
    const std::string number = NumberPrefix(AfterBlanks(held[i]));
    const auto expected = static_cast<float>(std::strtod(number.c_str(), nullptr));
    // No tolerance: the track must reach the same float as strtod followed by rounding.
    if (w.value != expected) return at + ": the value of " + Quoted(held[i]) + " is wrong";
  }
  if (track.values != values) return "the track counts " + std::to_string(track.values) + " values";
  if (track.other_waypoints != others) return "wrong count of waypoints on other paths";
  if (track.galpha_lines_off_racing_line != off_racing_line) {
    return "the track counts " + std::to_string(track.galpha_lines_off_racing_line) +
           " galpha lines off the racing line, not " + std::to_string(off_racing_line);
  }
  if (track.lines_without_crlf != model.lines_without_crlf) {
    return "the track counts " + std::to_string(track.lines_without_crlf) +
           " lines without CR LF, not " + std::to_string(model.lines_without_crlf);
  }
  const ModelGaps gaps = GapsOf(model);
  const RoundTripGaps& found = track.round_trip_gaps;
  // With no gaps the first positions mean nothing and are not compared.
  if (found.count != gaps.count || (gaps.count > 0 && (found.first_waypoint != gaps.first ||
                                                       found.first_line != gaps.first_line))) {
    return "the track finds " + std::to_string(found.count) +
           " round-trip gaps, the first at racing-line waypoint " +
           std::to_string(found.first_waypoint) + ", AIW line " + std::to_string(found.first_line) +
           "; the rules " + std::to_string(gaps.count) + ", " + std::to_string(gaps.first) + ", " +
           std::to_string(gaps.first_line);
  }
  return "";
}

std::string CheckWriteBackLaws(std::string_view values, std::string_view aiw_before,
                               const Outcome& status, std::string_view aiw_after) {
  const std::optional<std::vector<float>> read = AcceptedValues(values);
  // Either reason alone demands a refusal, and the file must then match its old bytes exactly,
  // line ends included.
  if (!read || IsUtf16AiwFile(aiw_before)) {
    if (!status.refused()) {
      return std::string(read ? "a UTF-16 AIW file" : "a values file to refuse") +
             " was not refused: " + status.message();
    }
    if (aiw_after != aiw_before) return "the AIW file changed although the run was refused";
    return "";
  }
  const std::vector<float>& accepted = *read;
  if (!status.ok()) return "the write-back failed: " + status.message();

  // Lines that lacked CR LF before the run must have gained it, the last one included.
  std::optional<std::vector<std::string>> written = SplitWrittenLines(aiw_after);
  if (!written) return "the AIW file's lines do not all end in CR LF";

  std::vector<std::string> kept;
  std::size_t racing = 0;
  for (const std::string& line : SplitLines(aiw_before)) {
    if (IsGalpha(line)) continue;
    if (IsRacingLinePtrsLine(line)) ++racing;
    kept.push_back(line);
  }
  // Surplus values are ignored and surplus waypoints get no line: 3 values and 2 waypoints make 2
  // insertions.
  const std::size_t expected_inserted = std::min(accepted.size(), racing);

  std::vector<std::string> rest;
  std::size_t inserted = 0;
  std::size_t racing_seen = 0;
  for (std::size_t i = 0; i < written->size(); ++i) {
    const std::string& line = (*written)[i];
    if (IsGalpha(line)) {
      // Must come before accepted is indexed by inserted.
      if (inserted >= accepted.size()) return "more galpha lines than values: " + Quoted(line);
      const std::string expected = "wp_galpha=(" + ExactValueText(accepted[inserted]) + ")";
      if (line != expected) {
        return "inserted line " + Quoted(line) + " where " + Quoted(expected) + " belongs";
      }
      // Requiring a ptrs line directly after each galpha line also rules out two galpha lines in a
      // row.
      if (i + 1 == written->size() || !IsRacingLinePtrsLine((*written)[i + 1])) {
        return "the galpha line " + Quoted(line) + " is not before a racing-line ptrs line";
      }
      ++inserted;
      continue;
    }
    if (IsRacingLinePtrsLine(line)) {
      const bool has_galpha = i > 0 && IsGalpha((*written)[i - 1]);
      // With 1 value and 2 waypoints, the first must have a line and the second must not. The
      // message counts waypoints from 0, unlike CheckTrackLaws.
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
  // Compares content and order. Both sides were split with their line ends removed, so a changed
  // ending does not show up here.
  if (rest != kept) return "the lines other than galpha lines changed";
  return "";
}

}  // namespace vantrel::testing
