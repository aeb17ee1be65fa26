#include <vek/support/degree_text.h>

#include <vek/support/errors.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace vek {

namespace {

constexpr const char* kDegreeSign = "\xC2\xB0";

// value as decimal digits, zero-padded to at least width digits.
std::string Digits(std::int64_t value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

// A whole, non-negative Double (any magnitude) as its exact decimal digits.
std::string WholeDigits(double whole) {
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole, std::chars_format::fixed, 0);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string DegreeToStr(double angle, TDegreeFormat fmt, std::int32_t decimals) {
  if (!std::isfinite(angle)) throw EVEKError("DegreeToStr: the angle is not a finite number");
  std::int64_t unitsPerDegree;  // units of the last field
  switch (fmt) {
    case TDegreeFormat::dfDecimal:
      unitsPerDegree = 1;
      break;
    case TDegreeFormat::dfDegMin:
      unitsPerDegree = 60;
      break;
    case TDegreeFormat::dfDegMinSec:
      unitsPerDegree = 3600;
      break;
    default:
      throw EVEKError("DegreeToStr: unknown format " + std::to_string(static_cast<int>(fmt)));
  }
  const int places = std::clamp(decimals, 0, 15);
  std::int64_t scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  // At most 3600·10^15 steps of the last digit per degree: fits 64 bits and a Double exactly.
  const std::int64_t stepsPerDegree = unitsPerDegree * scale;

  // Whole degrees and their fraction are split exactly; only the fraction is scaled and
  // rounded, so any magnitude works and the carry is a single comparison.
  const double magnitude = std::fabs(angle);
  double whole = std::floor(magnitude);
  const double scaled = (magnitude - whole) * static_cast<double>(stepsPerDegree);
  const double lower = std::floor(scaled);
  auto steps = static_cast<std::int64_t>(lower);
  const double rest = scaled - lower;
  if (rest > 0.5) {
    ++steps;
  } else if (rest == 0.5) {
    // A tie goes to an even last digit, and with whole degrees as the last digit their parity counts.
    const bool wholeOdd = stepsPerDegree % 2 == 1 && std::fmod(whole, 2.0) == 1;
    if ((steps % 2 == 1) != wholeOdd) ++steps;
  }
  if (steps >= stepsPerDegree) {
    whole += 1;
    steps -= stepsPerDegree;
  }

  std::string text = (angle < 0 && (whole > 0 || steps > 0)) ? "-" : "";
  text += WholeDigits(whole);
  const std::int64_t lastField = steps / scale;  // whole units of the last field below one degree
  const std::string fraction = places > 0 ? "." + Digits(steps % scale, places) : "";
  switch (fmt) {
    case TDegreeFormat::dfDecimal:
      text += fraction + kDegreeSign;
      break;
    case TDegreeFormat::dfDegMin:
      text += kDegreeSign + Digits(lastField, 2) + fraction + "'";
      break;
    default:
      text += kDegreeSign + Digits(lastField / 60, 2) + "'" + Digits(lastField % 60, 2) + fraction + "\"";
      break;
  }
  return text;
}

}  // namespace vek
