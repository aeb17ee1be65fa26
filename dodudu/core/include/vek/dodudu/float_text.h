#pragma once
// General float-to-text conversion with the decimal separator of the host's locale, as the line
// values of calibration files are written.

#include <vek/dodudu/core_export.h>
#include <string>

namespace vek {

/// The value in the general format: the shortest text that holds it rounded to 15 significant
/// digits; fixed-point notation for 10⁻⁵ ≤ |value| < 10¹⁵ (and 0), otherwise the exponent form
/// mantissa 'E' sign digits ("1.5E-6", "2E+20"). No trailing zeros, no '+' for positive values.
/// The decimal separator is decimalSeparator. NaN gives "NAN", infinities "INF" and "-INF".
VEK_DODUDU_CORE_EXPORT std::string FloatToGeneralStr(double value, char decimalSeparator);

/// FloatToGeneralStr with the decimal separator of the C++ global locale (std::locale(), its
/// numpunct facet): a host that installs a locale with a decimal comma gets commas.
VEK_DODUDU_CORE_EXPORT std::string FloatToGeneralStr(double value);

/// The shortest decimal text ('.' separator, exponent form where shorter) that reads back as the
/// same Double; "0" for NaN and infinities.
VEK_DODUDU_CORE_EXPORT std::string ShortestFloatText(double value);

}  // namespace vek
