#pragma once
// Small numeric helpers: swapping, 1-2-5 rounding, random decisions, great-circle distance.

#include <vek/support/export.h>
#include <cstdint>
#include <limits>
#include <utility>

namespace vek {

/// Smallest positive normal Double (about 2.2e-308).
inline constexpr double uc_MinDouble = std::numeric_limits<double>::min();
/// Largest finite Double (about 1.8e308).
inline constexpr double uc_MaxDouble = std::numeric_limits<double>::max();

/// Swaps the values of a and b.
inline void ExChange(double& a, double& b) { std::swap(a, b); }
/// Swaps the values of a and b.
inline void ExChange(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }

/// The value of the series 1, 2, 5 × 10ⁿ (n any integer) nearest to x by plain distance:
/// below 1.5·10ⁿ gives 10ⁿ, below 3.5·10ⁿ gives 2·10ⁿ, below 7.5·10ⁿ gives 5·10ⁿ, else 10ⁿ⁺¹
/// (1.45 → 1, 3.3 → 2, 7.2 → 5, 0.0072 → 0.005). A tie goes up (1.5 → 2, 0.035 → 0.05): the
/// midpoints are compared as the Doubles of their decimals, so a decimal literal on a midpoint
/// counts as the tie it reads as. The result is the Double nearest to the decimal value, as a
/// literal gives it (Round125(0.03) == 0.02). Negative x gives −Round125(−x); 0 gives 0;
/// non-finite x is returned as it is. From 1.5·10³⁰⁸ on, where 2·10³⁰⁸ exceeds the Double range,
/// the result is 10³⁰⁸.
VEK_SUPPORT_EXPORT double Round125(double x);

/// True with probability p: never for p ≤ 0 (or NaN), always for p ≥ 1, otherwise when a
/// uniform random number in [0, 1) is below p. The numbers come from one process-wide
/// 64-bit Mersenne Twister whose sequence is the same on every platform; it starts from a
/// fixed seed, so a run is repeatable until BRandomSeed is called. Not thread-safe (like the
/// rest of the library, it belongs to the user-interface thread).
VEK_SUPPORT_EXPORT bool BRandom(double p);

/// Restarts the generator of BRandom from seed; the same seed gives the same decisions.
VEK_SUPPORT_EXPORT void BRandomSeed(std::uint64_t seed);

/// Great-circle distance between (lat1, long1) and (lat2, long2), in degrees, on a sphere of
/// the given radius; the result is in the unit of radius (radius × central angle in radians,
/// 0..π·radius for radius ≥ 0). Computed with the arctangent form of the central angle, which
/// is accurate for coincident, nearby and antipodal points alike. Latitudes are not checked
/// against −90..90; any longitudes work (they enter through their sine and cosine).
/// NaN in, NaN out.
VEK_SUPPORT_EXPORT double SphereGreatCircleDist(double radius, double lat1, double long1, double lat2, double long2);

}  // namespace vek
