/*
 * Formats doubles as text: a general form with at most 15 significant digits and a chosen or
 * locale decimal separator, and a shortest round-trip form for finite values.
 */
#include <vek/dodudu/float_text.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale>

namespace vek {

std::string FloatToGeneralStr(double value, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  // 15 significant digits as d.dddddddddddddde±x, then the digits without trailing zeros.
  char buffer[40];
  // Precision 14 after the point gives 15 significant digits.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  const bool negative = text[0] == '-';
  std::string digits;
  for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
    if (c != '.') digits += c;
  // The value is non-zero, so at least one digit survives the trim.
  digits.erase(digits.find_last_not_of('0') + 1);
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

  std::string out = negative ? "-" : "";
  // Traced cases: 1234.5 gives digits "12345" and exponent 3, hence "1234.5"; 0.00012 gives
  // exponent -4, hence "0.00012"; 1e-6 gives "1E-6".
  if (exponent < -5 || exponent >= 15) {
    out += digits[0];
    if (digits.size() > 1) out += decimalSeparator + digits.substr(1);
    out += 'E';
    out += exponent < 0 ? '-' : '+';
    out += std::to_string(std::abs(exponent));
  } else if (exponent < 0) {
    out += '0';
    out += decimalSeparator;
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole);
      out += decimalSeparator;
      out += digits.substr(whole);
    }
  }
  return out;
}

std::string FloatToGeneralStr(double value) {
  // The separator comes from the global C++ locale at the time of the call.
  return FloatToGeneralStr(value, std::use_facet<std::numpunct<char>>(std::locale()).decimal_point());
}

std::string ShortestFloatText(double value) {
  // Non-finite values are written as "0".
  if (!std::isfinite(value)) return "0";
  char buffer[32];
  // Without a format, to_chars writes the shortest text that reads back as the same double.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

}  // namespace vek
