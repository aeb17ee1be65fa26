#pragma once
// The country table: countries and territories with their codes, a reference point and their
// capital. Pure data for the host (to centre a map on a country, to label capitals); the
// library itself does not read it.

#include <vek/geobasics/export.h>
#include <array>
#include <cstdint>
#include <string_view>

namespace vek {

/// One country or territory.
///  - Name: name in English, at most 40 characters (string[40]);
///  - Fips10: FIPS 10-4 code, lower case, 2 characters;
///  - ISO3166_2, ISO3166_3: ISO 3166-1 alpha-2 and alpha-3 codes, lower case;
///  - CLat, CLong: reference point (the approximate centre), degrees, north and east positive;
///  - Capital: name of the capital, at most 31 characters (string[31]); empty for Antarctica;
///  - CapLat, CapLong: position of the capital, degrees;
///  - CapAlt: altitude of the capital above sea level, whole metres.
/// Texts are ASCII (one byte each in Windows-1252).
struct TCountryData {
  std::string_view Name;
  std::string_view Fips10;
  std::string_view ISO3166_2;
  std::string_view ISO3166_3;
  double CLat;
  double CLong;
  std::string_view Capital;
  double CapLat;
  double CapLong;
  std::int32_t CapAlt;
};

/// Number of rows of the country table.
inline constexpr std::size_t CountryCount = 231;

/// The 231 rows, alphabetical by Name as the names stand ("Afghanistan" .. "Zimbabwe").
/// Indexed from 0: row k of the published list is CountryData[k − 1].
extern VEK_GEOBASICS_EXPORT const std::array<TCountryData, CountryCount> CountryData;

}  // namespace vek
