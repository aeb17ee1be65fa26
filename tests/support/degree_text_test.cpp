/*
 * Checks DegreeToStr, which formats an angle as decimal degrees, degrees and minutes, or degrees,
 * minutes and seconds, with the given number of decimals on the last field. Rounding applies at
 * the shown precision and carries upward, so no minute or second field shows 60. Ties go to even.
 * A text made only of zeros carries no sign. The decimals are clamped, so −3 behaves as 0 and 99
 * as 15. NaN, infinities and unknown formats raise EVEKError.
 */
#include <gtest/gtest.h>

#include <vek/support/degree_text.h>
#include <vek/support/errors.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace vek {
namespace {

// Short names for the three formats in the case tables.
constexpr auto dec = TDegreeFormat::dfDecimal;
constexpr auto dm = TDegreeFormat::dfDegMin;
constexpr auto dms = TDegreeFormat::dfDegMinSec;

TEST(DegreeToStr, Texts) {
  struct Case {
    double angle;
    TDegreeFormat fmt;
    std::int32_t decimals;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {48.2, dec, 4, "48.2000°"},
           {48.2, dm, 3, "48°12.000'"},
           {48.2, dms, 1, "48°12'00.0\""},
           {48.2, dms, 0, "48°12'00\""},
           {48, dm, 0, "48°00'"},
           {0, dec, 0, "0°"},
           {5.125, dm, 1, "5°07.5'"},
           {12.345678, dms, 2, "12°20'44.44\""},
           {0.0001, dms, 3, "0°00'00.360\""},
           // Carries: a rounded field never shows 60.
           {10.99999, dm, 0, "11°00'"},
           {10.999999, dm, 3, "11°00.000'"},
           {29.999999, dms, 1, "30°00'00.0\""},
           {1.0 + 59.99999 / 60, dm, 2, "2°00.00'"},
           {7 + 59.0 / 60 + 59.96 / 3600, dms, 1, "8°00'00.0\""},
           {359.9999999, dms, 2, "360°00'00.00\""},
           {0.99996, dec, 4, "1.0000°"},
           // Ties go to even.
           {1.5, dec, 0, "2°"},
           {2.5, dec, 0, "2°"},
           {0.125, dec, 2, "0.12°"},
           // Negative angles; a text of zeros gets no sign.
           {-48.5, dm, 0, "-48°30'"},
           {-0.3, dec, 0, "0°"},
           {-0.0, dms, 1, "0°00'00.0\""},
           {-0.6, dec, 0, "-1°"},
           // Large angles and decimals outside 0..15.
           {1e20, dec, 0, "100000000000000000000°"},
           {1e20, dms, 1, "100000000000000000000°00'00.0\""},
           {48.2, dec, -3, "48°"},
           {0.5, dec, 99, "0.500000000000000°"},
       }) {
    EXPECT_EQ(DegreeToStr(c.angle, c.fmt, c.decimals), c.text) << c.angle << " " << static_cast<int>(c.fmt);
  }
}

TEST(DegreeToStr, FieldsStayBelowSixtyNearEveryBoundary) {
  // Angles a hair below and above each whole second of the first two degrees.
  for (int s = 1; s <= 7200; ++s) {
    for (const double eps : {-1e-9, 1e-9}) {
      const double angle = s / 3600.0 + eps;
      int d, m, sec, tenth;
      const std::string text = DegreeToStr(angle, dms, 1);
      // Reads degrees, minutes, seconds and tenths back out of the dms text.
      ASSERT_EQ(std::sscanf(text.c_str(), "%d\xC2\xB0%d'%d.%d\"", &d, &m, &sec, &tenth), 4) << text;
      EXPECT_LT(m, 60) << text;
      EXPECT_LT(sec, 60) << text;
      // The read-back angle may differ by at most half a tenth of a second, plus slack.
      EXPECT_NEAR(d + m / 60.0 + (sec + tenth / 10.0) / 3600, angle, 0.05 / 3600 + 1e-12) << text;
    }
  }
}

TEST(DegreeToStr, BadInputRaisesErrors) {
  EXPECT_THROW(DegreeToStr(std::numeric_limits<double>::quiet_NaN(), dec, 2), EVEKError);
  EXPECT_THROW(DegreeToStr(-std::numeric_limits<double>::infinity(), dm, 2), EVEKError);
  // 3 lies outside the three formats.
  EXPECT_THROW(DegreeToStr(1, static_cast<TDegreeFormat>(3), 2), EVEKError);
}

}  // namespace
}  // namespace vek
