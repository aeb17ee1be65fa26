#pragma once
// Conversions from double to integer that never invoke undefined behaviour.

#include <cmath>
#include <cstdint>
#include <limits>

namespace vek {

/// True when x is finite and its rounded value fits a 32-bit signed integer.
inline bool IsRoundable(double x) {
  if (!std::isfinite(x)) return false;
  const double r = std::nearbyint(x);
  return r >= -2147483648.0 && r <= 2147483647.0;
}

/// Rounds to nearest, ties to even (the default floating-point rounding mode).
/// Values beyond the 32-bit range saturate; NaN gives 0. Use IsRoundable first where a
/// non-finite or huge value must be reported as invalid instead.
inline std::int32_t RoundInt(double x) {
  if (std::isnan(x)) return 0;
  const double r = std::nearbyint(x);
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

/// Truncates toward zero; saturates like RoundInt, NaN gives 0.
inline std::int32_t TruncInt(double x) {
  if (std::isnan(x)) return 0;
  const double t = std::trunc(x);
  if (t <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  if (t >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(t);
}

/// Wrapping 32-bit addition and multiplication, as the original integer arithmetic without
/// overflow checks behaved (signed overflow is undefined in C++, so compute unsigned).
inline std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace vek
