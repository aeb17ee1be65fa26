/*
 * Text helpers cover fixed-point and boolean formatting, counted substring search, blank trimming,
 * line reading from a stream, and scanners for tag attributes, integers and decimal numbers. The
 * scanners share one convention for position: it is 1-based, raised to 1 when lower, and left just
 * past what was read, so calls can be chained along one text. ScanFloat reads the common forms on
 * a fast path and sends the rest through a state machine. Both routes end in ConvertNumber, which
 * clamps the result to the finite double range.
 */
#include <vek/dodudu/text_helpers.h>

#include <locale.h>

#include <vek/support/ascii.h>
#include <vek/support/rounding.h>
#include <vek/support/streams.h>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "attribute_scan.h"

namespace vek {
namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Index (0-based) of a 1-based position, clamped to at least 0.
inline std::size_t ZeroBased(std::int32_t position) {
  return position < 1 ? 0 : static_cast<std::size_t>(position - 1);
}

// Decimal text of the number grammar of ScanFloat to a Double, limited to the finite range.
double ConvertNumber(std::string_view number) {
  double value = 0;
  const char* first = number.data();
  const char* last = first + number.size();
  // from_chars does not accept a leading '+', so it is skipped here.
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, value);
  // from_chars reports the range error without a usable value; strtod_l gives ±HUGE_VAL on
  // overflow and a tiny or zero value on underflow.
  if (ec == std::errc::result_out_of_range) {
    // Overflow or underflow: let the C library (in the "C" locale) tell which.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    value = strtod_l(std::string(number).c_str(), nullptr, cLocale);
  } else if (ec != std::errc()) {
    // Any other failure, such as text with no digits, gives 0.
    return 0;
  }
  (void)end;  // a trailing "E" or "E-" without digits is ignored
  const double max = std::numeric_limits<double>::max();
  // Infinity from strtod_l is clamped to the largest finite double.
  if (value > max) return max;
  if (value < -max) return -max;
  return value;
}

}  // namespace

std::string FloatToFixStr(double value, std::int32_t width, std::int32_t decimals) {
  if (decimals < 0) decimals = 0;
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("nan");
  // A negative value that rounds to all zeros loses its sign; -0.004 at 2 decimals gives 0.00.
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  // Pads on the left up to width; longer text is not cut.
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

std::string BoolToStyledStr(bool value, std::int32_t style) {
  static const char* const kStyles[8][2] = {{"FALSE", "TRUE"}, {"F", "T"},   {".F.", ".T."}, {"0", "1"},
                                            {"0", "-1"},       {"00", "FF"}, {"NO", "YES"},  {"BAD", "GOOD"}};
  // A style outside 0..7 falls back to FALSE/TRUE.
  if (style < 0 || style > 7) style = 0;
  return kStyles[style][value ? 1 : 0];
}

// Returns the 1-based position of the n-th match at or after start, or 0 when there are fewer
// matches. Matches do not overlap: "aa" in "aaaa" with n = 2 gives 3.
std::int32_t NthPos(std::string_view sub, std::string_view text, std::int32_t start, std::int32_t n, bool ignoreCase) {
  if (n < 1 || sub.empty()) return 0;
  std::string lowerSub, lowerText;
  if (ignoreCase) {
    lowerSub = LowerCase(sub);
    lowerText = LowerCase(text);
    sub = lowerSub;
    text = lowerText;
  }
  // A start below 1 searches from the beginning; a start past the end finds nothing.
  std::size_t from = ZeroBased(start);
  for (std::int32_t found = 0;;) {
    const std::size_t at = text.find(sub, from);
    if (at == std::string_view::npos) return 0;
    if (++found == n) return static_cast<std::int32_t>(at + 1);
    from = at + sub.size();
  }
}

// Only ' ' counts as a blank; tabs are kept.
std::string StripBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string ReadStreamLine(TStream& stream, bool& end, std::int32_t mode) {
  end = false;
  std::string line;
  for (;;) {
    char c;
    if (stream.Read(&c, 1) != 1) {
      // At end of stream the partial line so far is returned with end set.
      end = true;
      return line;
    }
    line += c;
    const char previous = line.size() >= 2 ? line[line.size() - 2] : '\0';
    bool terminated;
    // Mode 1 ends lines at CR, 2 at CR or LF, 3 at LF followed by CR, 4 at CR followed by LF, and
    // any other mode at LF.
    switch (mode) {
      case 1:
        terminated = c == '\r';
        break;
      case 2:
        terminated = c == '\r' || c == '\n';
        break;
      case 3:
        terminated = c == '\r' && previous == '\n';
        break;
      case 4:
        terminated = c == '\n' && previous == '\r';
        break;
      default:
        terminated = c == '\n';
        break;
    }
    if (terminated) {
      // Removes up to two trailing CR or LF characters. In mode 2 the text "ab\r\n" ends a line at
      // the CR as "ab" and then yields an empty line at the LF.
      for (int i = 0; i < 2 && !line.empty() && (line.back() == '\r' || line.back() == '\n'); ++i) line.pop_back();
      return line;
    }
  }
}

std::int32_t ScanAttribute(std::string_view tagText, std::int32_t& position, std::string& name, std::string& value) {
  name.clear();
  value.clear();
  if (position < 1) position = 1;
  // A position past the text gives asAtEnd with name and value empty.
  if (static_cast<std::size_t>(position) > tagText.size()) return asAtEnd;
  std::size_t i = static_cast<std::size_t>(position - 1);
  std::string_view n, v;
  const std::int32_t status = detail::ScanAttributeAt(tagText, i, n, v);
  name.assign(n);
  value.assign(v);
  // Moves position past the scanned attribute, ready for the next call.
  position = static_cast<std::int32_t>(i + 1);
  return status;
}

std::string ExtractAttributeValue(std::string_view tagText, std::string_view attributeName) {
  return std::string(TAttributeList(tagText).Value(attributeName));
}

TAttributeList::TAttributeList(std::string_view tagText) { Scan(tagText); }

void TAttributeList::Scan(std::string_view tagText) {
  FAttributes.clear();
  for (std::size_t i = 0; i < tagText.size();) {
    auto& [name, value] = FAttributes.emplace_back();  // scanned in place
    // Scanning stops at the end or at the first status other than asOk, and that unfinished entry
    // is removed.
    if (detail::ScanAttributeAt(tagText, i, name, value) != asOk) {
      FAttributes.pop_back();
      break;
    }
  }
}

std::string_view TAttributeList::Value(std::string_view attributeName) const {
  for (const auto& [name, value] : FAttributes)
    if (SameTextAscii(name, attributeName)) return value;
  return {};
}

std::int32_t ScanInteger(std::string_view text, std::int32_t& position) {
  // Empty text returns 0 and leaves position unchanged.
  if (text.empty()) return 0;
  if (position < 1) position = 1;
  const std::size_t n = text.size();
  std::size_t i = static_cast<std::size_t>(position - 1);  // 0-based; may lie beyond the text
  while (i + 1 < n && text[i] == ' ') ++i;                 // blanks, while before the last character
  bool negative = false;
  // A sign with no digits after it gives 0 and moves position past the sign.
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::uint32_t value = 0;  // wraps as 32-bit arithmetic does
  // Overflow wraps modulo 2³², so "4294967297" gives 1.
  for (; i < n && IsDigit(text[i]); ++i) value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
  // Position ends one past the last digit, capped so it stays in int32.
  position = static_cast<std::int32_t>(std::min(i, static_cast<std::size_t>(INT32_MAX - 1)) + 1);
  // Negation is done unsigned, so "-2147483648" gives INT32_MIN.
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

double ScanFloat(std::string_view text, bool exponentAllowed, std::int32_t separatorMode, std::int32_t& position) {
  enum class State {
    Start,
    Sign,
    Integer,
    FractionStart,
    Fraction,
    ExponentStart,
    ExponentSign,
    ExponentDigits,
    End,
    Error
  };
  if (position < 1) position = 1;
  // dsPointOrComma accepts either character as the decimal separator.
  const bool pointIsSeparator = separatorMode == dsPoint || separatorMode == dsPointOrComma;
  const bool commaIsSeparator = separatorMode == dsComma || separatorMode == dsPointOrComma;
  auto isSeparator = [&](char c) { return (c == '.' && pointIsSeparator) || (c == ',' && commaIsSeparator); };

  // The common form [blanks][sign]digits[separator digits], ended by a character that ends the
  // number in the state machine below (not a separator, nor an 'E' when exponents are
  // allowed), gives the text as it stands: read it without the machine.
  {
    const std::size_t n = text.size();
    std::size_t i = static_cast<std::size_t>(position - 1);
    while (i < n && text[i] == ' ') ++i;
    const std::size_t start = i;
    if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t digits = i;
    std::uint64_t mantissa = 0;  // the digits as an integer (meaningful for at most 19 of them)
    while (i < n && IsDigit(text[i])) mantissa = mantissa * 10 + static_cast<unsigned>(text[i++] - '0');
    bool simple = i > digits;
    std::size_t separatorAt = n;
    // A single separator followed by digits continues the mantissa; "12.5" collects 125.
    if (simple && i < n && isSeparator(text[i])) {
      separatorAt = i++;
      while (i < n && IsDigit(text[i])) mantissa = mantissa * 10 + static_cast<unsigned>(text[i++] - '0');
    }
    // A second separator or an exponent leaves the fast path for the state machine.
    if (simple && i < n && (isSeparator(text[i]) || (exponentAllowed && AsciiUpper(text[i]) == 'E'))) simple = false;
    const std::size_t digitCount = i - digits - (separatorAt < n ? 1 : 0);
    const std::size_t fractionDigits = separatorAt < n ? i - separatorAt - 1 : 0;
    // The mantissa is at most 2⁵³ and 10²² is the largest power of ten held exactly; "12.5" gives
    // 125 / 10 = 12.5.
    if (simple && digitCount <= 19 && mantissa <= (std::uint64_t{1} << 53) && fractionDigits <= 22) {
      // Both the digits and the power of ten are exact Doubles, so one correctly rounded
      // division gives the correctly rounded value of the decimal text.
      static constexpr double kPowersOfTen[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
      const double magnitude = static_cast<double>(mantissa) / kPowersOfTen[fractionDigits];
      position = static_cast<std::int32_t>(i + 1);
      return text[start] == '-' ? -magnitude : magnitude;
    }
    // Longer digit strings already written with '.', or with no separator, and not ending in the
    // separator, go to ConvertNumber as they stand.
    if (simple && (separatorAt == n || text[separatorAt] == '.') && text[i - 1] != '.') {
      position = static_cast<std::int32_t>(i + 1);  // the text is already in the parser's form
      return ConvertNumber(text.substr(start, i - start));
    }
    char buffer[64];
    // Otherwise a copy is made with '.' in place of the separator, and a trailing separator gets a
    // 0, so "12," reads as 12.0.
    if (simple && i - start < sizeof buffer) {
      std::size_t len = i - start;
      text.copy(buffer, len, start);
      if (separatorAt < n) buffer[separatorAt - start] = '.';
      if (buffer[len - 1] == '.') buffer[len++] = '0';
      position = static_cast<std::int32_t>(i + 1);
      return ConvertNumber(std::string_view(buffer, len));
    }
  }

  // The slow path builds number with '.' for either separator and with the exponent's digits, then
  // converts it once.
  std::string number;
  int exponent = 0;
  State state = State::Start;
  for (;;) {
    // Past the end, 'Z' stands for a character that ends any number.
    const char c = static_cast<std::size_t>(position) <= text.size()
                       ? AsciiUpper(text[static_cast<std::size_t>(position - 1)])
                       : 'Z';  // past the end
    const bool separator = isSeparator(c);
    const bool blank = c == ' ';
    const bool sign = c == '+' || c == '-';
    const bool digit = IsDigit(c);
    const bool e = c == 'E';
    const State afterNumberE = exponentAllowed ? State::ExponentStart : State::End;
    State next;
    switch (state) {
      case State::Start:
        next = separator ? State::FractionStart
               : blank   ? State::Start
               : sign    ? State::Sign
               : digit   ? State::Integer
                         : State::Error;
        break;
      case State::Sign:
        next = separator ? State::FractionStart : digit ? State::Integer : State::Error;
        break;
      case State::Integer:
        // E continues the number only when exponents are allowed; otherwise it ends the number
        // before the E.
        next = separator ? State::FractionStart : digit ? State::Integer : e ? afterNumberE : State::End;
        break;
      case State::FractionStart:
      case State::Fraction:
        // A second separator is an error, so "1.2.3" gives 0.
        next = separator ? State::Error : digit ? State::Fraction : e ? afterNumberE : State::End;
        break;
      case State::ExponentStart:
        // An E followed by no sign or digit ends the number after the E; "12E x" gives 12, and
        // ConvertNumber ignores the dangling E.
        next = (separator || blank || e) ? State::Error
               : sign                    ? State::ExponentSign
               : digit                   ? State::ExponentDigits
                                         : State::End;
        break;
      case State::ExponentSign:
        next = digit ? State::ExponentDigits : (separator || blank || sign || e) ? State::Error : State::End;
        break;
      default:  // ExponentDigits
        next = digit ? State::ExponentDigits : State::End;
        break;
    }
    if (next == State::End || next == State::Error) {
      state = next;
      break;
    }
    if (next == State::ExponentDigits) exponent = exponent * 10 + (c - '0');
    // Leading blanks are not copied. Once the exponent passes 4200 its digits are no longer
    // copied, so "1E99999" becomes "1E999" and clamps to the largest double.
    if (!(next == State::Start && blank) && exponent <= 4200) number += separator ? '.' : c;
    if (next == State::ExponentDigits && exponent > 4200) exponent = 4201;  // stays above the limit
    state = next;
    ++position;
  }
  // On error the result is 0 and position is left at the offending character.
  if (state == State::Error) return 0;
  // A trailing point gets a 0, so "5." reads as 5.0.
  if (!number.empty() && number.back() == '.') number += '0';
  return ConvertNumber(number);
}

}  // namespace vek
