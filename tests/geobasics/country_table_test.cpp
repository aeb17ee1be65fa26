// The country table: its shape, the rows that come with their figures, and a plausibility check
// of every capital against its country's reference point that catches typing errors.

#include <gtest/gtest.h>

#include <vek/geobasics/countries.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace vek {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

double GreatCircleKm(double lat1, double lon1, double lat2, double lon2) {
  const double c = std::sin(lat1 * kDeg) * std::sin(lat2 * kDeg) +
                   std::cos(lat1 * kDeg) * std::cos(lat2 * kDeg) * std::cos((lon2 - lon1) * kDeg);
  return 6371 * std::acos(std::clamp(c, -1.0, 1.0));
}

TEST(CountryTable, Shape) {
  ASSERT_EQ(CountryData.size(), 231u);
  EXPECT_EQ(CountryData.front().Name, "Afghanistan");
  EXPECT_EQ(CountryData.back().Name, "Zimbabwe");
  EXPECT_EQ(CountryData[33].Name, "Burma;Myanmar");  // row 34
  EXPECT_TRUE(std::is_sorted(CountryData.begin(), CountryData.end(),
                             [](const TCountryData& a, const TCountryData& b) { return a.Name < b.Name; }));
  std::set<std::string_view> iso3;
  for (const TCountryData& c : CountryData) {
    EXPECT_EQ(c.Capital.empty(), c.Name == "Antarctica") << c.Name;
    EXPECT_EQ(c.Fips10.size(), 2u);
    EXPECT_EQ(c.ISO3166_2.size(), 2u);
    EXPECT_TRUE(iso3.insert(c.ISO3166_3).second) << c.ISO3166_3;
    for (std::string_view code : {c.Fips10, c.ISO3166_2, c.ISO3166_3})
      EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) << code;
    EXPECT_TRUE(std::abs(c.CLat) <= 90 && std::abs(c.CLong) <= 180) << c.Name;
    EXPECT_TRUE(std::abs(c.CapLat) <= 90 && std::abs(c.CapLong) <= 180) << c.Name;
    // From the shore of the Caspian Sea (Baku, below sea level) to the Andes (Quito).
    EXPECT_TRUE(c.CapAlt >= -30 && c.CapAlt <= 3000) << c.Name << ' ' << c.CapAlt;
  }
}

TEST(CountryTable, RowsThatComeWithTheirFigures) {
  struct Case {
    std::size_t row;
    TCountryData data;
  };
  const Case cases[] = {
      {1, {"Afghanistan", "af", "af", "afg", 33.0, 65.0, "Kabul", 34.5309, 69.1368, 1807}},
      {4, {"American Samoa", "aq", "as", "asm", -14.33, -170.0, "Pago Pago", -14.2793, -170.701, 49}},
      {8, {"Antarctica", "ay", "aq", "ata", -90.0, 0.0, "", -90.0, 0.0, 0}},
      {26, {"Bolivia", "bl", "bo", "bol", -17.0, -65.0, "Sucre", -19.0421, -65.2559, 2783}},
      {148, {"Netherlands", "nl", "nl", "nld", 52.5, 5.75, "Amsterdam", 52.373, 4.8948, -1}},
      {231, {"Zimbabwe", "zi", "zw", "zwe", -20.0, 30.0, "Harare", -17.8292, 31.054, 1480}},
  };
  for (const Case& c : cases) {
    const TCountryData& d = CountryData[c.row - 1];
    EXPECT_EQ(d.Name, c.data.Name);
    EXPECT_EQ(d.Fips10, c.data.Fips10) << d.Name;
    EXPECT_EQ(d.ISO3166_2, c.data.ISO3166_2) << d.Name;
    EXPECT_EQ(d.ISO3166_3, c.data.ISO3166_3) << d.Name;
    EXPECT_EQ(d.CLat, c.data.CLat) << d.Name;
    EXPECT_EQ(d.CLong, c.data.CLong) << d.Name;
    EXPECT_EQ(d.Capital, c.data.Capital) << d.Name;
    EXPECT_EQ(d.CapLat, c.data.CapLat) << d.Name;
    EXPECT_EQ(d.CapLong, c.data.CapLong) << d.Name;
    EXPECT_EQ(d.CapAlt, c.data.CapAlt) << d.Name;
  }
  // Older tables named the capital of Paraguay after the capital of the Pitcairn Islands.
  EXPECT_EQ(CountryData[163].Capital, "Asuncion");
}

TEST(CountryTable, CapitalsLieNearTheirCountry) {
  // Countries large or scattered enough that the capital lies far from the reference point.
  const std::set<std::string_view> large = {
      "Russia", "Canada",           "Australia", "United States", "Indonesia",
      "China",  "French Polynesia", "Brazil",    "Malaysia",      "Congo, Democratic Republic of the"};
  for (const TCountryData& c : CountryData) {
    if (c.Capital.empty()) continue;
    const double km = GreatCircleKm(c.CLat, c.CLong, c.CapLat, c.CapLong);
    EXPECT_LT(km, large.contains(c.Name) ? 4000 : 1000) << c.Name << ": " << c.Capital << " " << km << " km";
  }
}

}  // namespace
}  // namespace vek
