#ifndef VANTREL_AIW_VALUE_TEXT_H_
#define VANTREL_AIW_VALUE_TEXT_H_

#include <string>

namespace vantrel {

// Appends the text of `value` with four digits after the point ("%4.4f" as
// the tool has always written it), computed from the exact value of the
// float and independent of any locale:
//  - below 10^17 the exact value is rounded to four decimals, an exact half
//    rounded away from zero: 0.15625 gives "0.1563";
//  - from 10^17 on only the first 17 significant digits are kept (the 18th
//    rounds half up), the other digits before the point are "0", and the
//    four decimals are "0000".
// Infinities and NaNs, which the tool never writes, come out as "inf" and
// "nan".
void AppendValueText(float value, std::string* out);

std::string ValueText(float value);

}  // namespace vantrel

#endif  // VANTREL_AIW_VALUE_TEXT_H_
