#pragma once
// Latitudes and longitudes as text with a hemisphere letter.

#include <vek/geodb/export.h>
#include <vek/support/types.h>

#include <cstdint>
#include <string>

namespace vek {

/// Lat (degrees) clamped to -90..90, its magnitude formatted by DegreeToStr with Format and
/// Decimals, then " S" for a negative value, else " N" (0 gives " N"). -95 gives "90.000° S"
/// with dfDecimal and 3 decimals. Raises EVEKError for a NaN latitude or an unknown format.
VEK_GEODB_EXPORT std::string GeoLatitude(double Lat, TDegreeFormat Format, std::int32_t Decimals);

/// Long (degrees) clamped to -180..180, formatted as GeoLatitude with " W" for a negative value,
/// else " E" (0 gives " E"). 200 gives 180 with " E". Raises like GeoLatitude.
VEK_GEODB_EXPORT std::string GeoLongitude(double Long, TDegreeFormat Format, std::int32_t Decimals);

}  // namespace vek
