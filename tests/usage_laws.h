#ifndef VANTREL_TESTS_USAGE_LAWS_H_
#define VANTREL_TESTS_USAGE_LAWS_H_

// Laws that every run of the two usages must obey, whatever the input,
// checked with helpers written apart from the tool's own line code. Each
// check returns "" when the laws hold and a description of the first broken
// one otherwise.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aiw/track.h"
#include "usages/outcome.h"

namespace vantrel::testing {

// The value number at the start of `text` by its grammar, "" when there is
// none: digits, optionally "." and digits, optionally an exponent letter
// ("e", "E", "d" or "D"), an optional sign and at least one digit. The
// exponent letter comes back as "e", so that strtod reads it; the length is
// that of the number in `text`.
std::string NumberPrefix(std::string_view text);

// The lines of `content` by the reading rules: split at each line feed, a
// carriage return right before it dropped, a last line without a line feed
// kept, no line after a final line feed.
std::vector<std::string> SplitLines(std::string_view content);

// The lines of text the tool wrote, or nothing when some line does not end
// in CR LF.
std::optional<std::vector<std::string>> SplitWrittenLines(std::string_view content);

// Whether the line begins with "wp_galpha" in any case.
bool IsGalpha(std::string_view line);

// Whether the line reads as "wp_ptrs=(%d,%d,%d,%d)" (keys in any case) with a
// fourth integer that is 0 modulo 2^32.
bool IsRacingLinePtrsLine(std::string_view line);

// A waypoint of an AIW file by the rules: each ptrs line ends one.
struct ModelWaypoint {
  bool racing = false;
  // The folded value text of the latest galpha line since the ptrs line
  // before whose text after its first "(" (the whole line without one) has
  // a ")" that is not its first byte: the text up to that ")". "" for none.
  std::string held;
  std::size_t ptrs_line = 0;     // from 1
  std::size_t galpha_lines = 0;  // since the ptrs line before
};

// The waypoints of an AIW file, the galpha lines after the last ptrs line,
// and the lines but galpha lines that do not end in CR LF.
struct ModelTrack {
  std::vector<ModelWaypoint> waypoints;
  std::size_t trailing_galpha_lines = 0;
  std::size_t lines_without_crlf = 0;
};
ModelTrack ModelOfTrack(std::string_view aiw);

// The warning line (with "vantrel: " and its line feed) about the
// racing-line waypoints whose held text, after its leading white space,
// does not begin with a digit: "" when there are none.
std::string ExpectedRoundTripWarning(const ModelTrack& model);

// Whether a file starts with a UTF-16 byte-order mark, in either order.
bool StartsWithUtf16Mark(std::string_view file);

// Whether an AIW file is refused as UTF-16: it starts with a UTF-16 mark,
// or its first 64 KiB hold "wp_" (in any case) in UTF-16 of either order.
bool IsUtf16AiwFile(std::string_view file);

// The text of a values file: after a UTF-8 mark, or decoded from UTF-16
// when it starts with a UTF-16 mark; nothing when that UTF-16 is broken.
std::optional<std::string> DecodedValuesText(std::string_view file);

// The values the second usage accepts from a values file, converted by the C
// library's strtod (the neutral locale) and rounded to float; nothing when
// the file is refused: its text cannot be decoded or holds a NUL byte, a
// value is too large for a float or has a decimal comma ("0,5") or a
// carriage return and a digit after it ("0.7\r0.6"), or lines that are not
// blank give not a single value. A text without a line feed has its lines
// end at carriage returns.
std::optional<std::vector<float>> AcceptedValues(std::string_view values_file);

// First usage: `written` is what it wrote for the AIW file `aiw`, `err` what
// it wrote on standard error. The values are the held texts of the
// racing-line waypoints that hold one, in order, each a line ended by CR
// LF; the warning is ExpectedRoundTripWarning's.
std::string CheckExtractLaws(std::string_view aiw, std::string_view written, std::string_view err);

// The track model of `aiw` (read with ReadTrack) against the rules: the
// racing-line waypoints and the texts they hold (a value number where the
// text after its white space begins with a digit), the waypoints on other
// paths, the galpha lines off the racing line that the write-back removes
// with none put in their place, the round-trip gaps and the line ends the
// write-back changes.
std::string CheckTrackLaws(std::string_view aiw, const Track& track);

// Second usage on `values` and `aiw_before`, whose outcome is `status` and which left
// `aiw_after`. A values file that AcceptedValues refuses, and an AIW file
// that IsUtf16AiwFile, are refused with the AIW file unchanged.
// Otherwise: the lines of the input without its galpha lines are the lines
// of the output without its galpha lines; each galpha line of the output is
// one inserted with the next value's exact text directly before a
// racing-line ptrs line; and the first min(values, racing-line waypoints)
// racing-line ptrs lines, no others, have one.
std::string CheckWriteBackLaws(std::string_view values, std::string_view aiw_before,
                               const Outcome& status, std::string_view aiw_after);

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_USAGE_LAWS_H_
