/*
 * Formats a latitude or longitude as unsigned degree text followed by a hemisphere letter, after
 * clamping it to ±90 or ±180.
 */
#include <vek/geodb/coordinate_text.h>
#include <vek/support/degree_text.h>

#include <algorithm>
#include <cmath>

namespace vek {
namespace {

// NaN passes std::clamp unchanged; DegreeToStr then raises for it.
std::string WithHemisphere(double value, double limit, TDegreeFormat format, std::int32_t decimals,
                           const char* negative, const char* positive) {
  const double clamped = std::isnan(value) ? value : std::clamp(value, -limit, limit);
  // Only a value below zero gets the negative letter, so −0.0 gets N or E; a latitude of 95 is
  // written as 90 with N.
  return DegreeToStr(std::fabs(clamped), format, decimals) + (clamped < 0 ? negative : positive);
}

}  // namespace

std::string GeoLatitude(double Lat, TDegreeFormat Format, std::int32_t Decimals) {
  return WithHemisphere(Lat, 90, Format, Decimals, " S", " N");
}

std::string GeoLongitude(double Long, TDegreeFormat Format, std::int32_t Decimals) {
  return WithHemisphere(Long, 180, Format, Decimals, " W", " E");
}

}  // namespace vek
