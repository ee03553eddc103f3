#ifndef VANTREL_USAGES_VALUES_FILE_H_
#define VANTREL_USAGES_VALUES_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "env/env.h"
#include "usages/outcome.h"

namespace vantrel {

// Reads the values of a values file, in order: each line whose first byte
// after its leading white space is a digit gives the value number it starts
// with, rounded to a float.
//
// The file may be saved as editors and shells save text: a UTF-8 byte-order
// mark is skipped, and a file that starts with a UTF-16 mark (either byte
// order) is read as the UTF-8 it decodes to; line numbers count its lines.
// Lines end at each line feed (a carriage return before it dropped), or, in
// a file that holds no line feed but a carriage return, at each carriage
// return.
//
// Refused, before anything else is touched: UTF-16 that does not decode, a
// NUL byte in the text, a value too large for a float, a decimal comma
// ("0,65": a value number directly followed by "," and a digit), a value
// number directly followed by a carriage return and a digit ("0.7\r0.6", in
// a file with mixed line ends), and a file with lines that are not blank but
// not a single value. An empty or all-blank file gives no values.
//
// The lines ignored although not blank are warned about on standard error,
// only once the file has been accepted, so that a refusal is one line.
Outcome ReadValuesFile(Env& env, const std::string& path, std::vector<float>* values);

// The accepted values of a values file, in order, and the line (from 1,
// blank and ignored lines counted, as an editor numbers them) each stands
// on.
struct ValuesFile {
  std::vector<float> values;
  std::vector<std::uint64_t> lines;
};

// ReadValuesFile, keeping the line of each value as well.
Outcome ReadValuesFile(Env& env, const std::string& path, ValuesFile* values);

// What ReadValuesFile makes of one line: nothing (blank), a warning
// (ignored), a value, or a refusal of the whole file for the reason named.
enum class ValueLine {
  kBlank,
  kIgnored,
  kValue,
  kNulByte,
  kDecimalComma,
  kCarriageReturn,  // between two numbers: "0.7\r0.6"
  kOutOfRange,
};

// Reads one line of a values file as ReadValuesFile does; `*value` is set
// for kValue.
ValueLine ReadValueLineText(std::string_view line, float* value);

}  // namespace vantrel

#endif  // VANTREL_USAGES_VALUES_FILE_H_
