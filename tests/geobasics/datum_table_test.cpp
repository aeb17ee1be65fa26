// The datum table: its shape, the rows that come with their parameters, and rows taken from
// the EPSG dataset reproduced against PROJ's own execution of the same EPSG operation.

#include <gtest/gtest.h>
#include <proj.h>

#include <vek/geobasics/helmert.h>
#include <vek/support/errors.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace vek {
namespace {

using enum TGeoEllipsoid;
constexpr double kDeg = std::numbers::pi / 180;

TEST(DatumTable, ShapeAndNumbering) {
  EXPECT_EQ(GeoDatumData.size(), 271);
  EXPECT_EQ(GeoDatumData.end() - GeoDatumData.begin(), 271);
  EXPECT_EQ(&GeoDatumData[1], GeoDatumData.begin());
  EXPECT_THROW(GeoDatumData[0], EVEKGeoBasicsError);
  EXPECT_THROW(GeoDatumData[272], EVEKGeoBasicsError);
  for (const TGeoDatum& d : GeoDatumData) {
    EXPECT_FALSE(d.Name.empty());
    EXPECT_LE(d.Name.size(), 33u);
    EXPECT_LE(d.Area.size(), 35u);
    EXPECT_LT(static_cast<int>(d.Ellipsoid), GeoEllipsoidCount);
    // Published shifts stay within a few kilometres and a few tens of ppm and arc seconds.
    EXPECT_LT(std::hypot(d.DX, d.DY, d.DZ), 2500) << d.Name;
    EXPECT_LT(std::abs(d.Scale), 70) << d.Name;
    EXPECT_LT(std::max({std::abs(d.RX), std::abs(d.RY), std::abs(d.RZ)}), 30) << d.Name;
  }
}

TEST(DatumTable, NamesAsStored) {
  struct Case {
    std::int32_t number;
    std::string_view name, area;
    TGeoEllipsoid ellipsoid;
  };
  const Case cases[] = {
      {1, "ACCRA", "Ghana", gelWarOffice},
      {4, "ADINDAN", "Ethiopa", gelClrk80},
      {67, "EUROPEAN DATUM 1950", "Spain (except NW),", gelInt24},
      {118, "1 INDIAN 1975", "Thailand", gelEver30},
      {132, "LISBON (Castelo di Sao Jorge), D7", "Portugal", gelInt24},
      {160, "NORTH AMERICAN 1927", "Canada-Alberta/British Columbia", gelClrk66},
      {216, "QORNOQ ", "Greenland South", gelInt24},
      {218, "REUNION ", "Mascarene Is", gelInt24},
      {269, "WORLD GEODETIC SYSTEM 1984", "World", gelWGS84},
      {270, "YACARE ", "Uruguay", gelInt24},
      {271, "ZANDERIJ", "Suriname", gelInt24},
  };
  for (const Case& c : cases) {
    const TGeoDatum& d = GeoDatumData[c.number];
    EXPECT_EQ(d.Name, c.name) << c.number;
    EXPECT_EQ(d.Area, c.area) << c.number;
    EXPECT_EQ(d.Ellipsoid, c.ellipsoid) << c.number;
  }
}

TEST(DatumTable, RowsThatComeWithTheirParameters) {
  struct Case {
    std::int32_t number;
    double DX, DY, DZ, Scale, RX, RY, RZ;
  };
  const Case cases[] = {
      {1, -199, 32, 322, 0, 0, 0, 0},
      {13, 565, 49.9, 465.8, 4.08, -0.409, 0.36, -1.869},
      {23, -111.16, -186.64, -301.34, 1.776, -4.023, -2.838, 4.899},
      {24, -62.44, -209.95, 17.83, 7.382, -6.7857, 7.66, 7.2059},
      {33, -465.05, 440.83, 41.4, 15.289, -3.88771, -11.3482, -27.4139},
      {52, -104.24, -16.713, 843.593, -60.095, 0.90497, 0.64131, 3.01174},
      {268, 0, 0, 4.5, 0.219, 0, 0, 0.554},
      {269, 0, 0, 0, 0, 0, 0, 0},
      {270, -155, 171, 37, 0, 0, 0, 0},
      {271, -265, 120, -358, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const TGeoDatum& d = GeoDatumData[c.number];
    EXPECT_EQ(d.DX, c.DX) << c.number;
    EXPECT_EQ(d.DY, c.DY) << c.number;
    EXPECT_EQ(d.DZ, c.DZ) << c.number;
    EXPECT_EQ(d.Scale, c.Scale) << c.number;
    EXPECT_EQ(d.RX, c.RX) << c.number;
    EXPECT_EQ(d.RY, c.RY) << c.number;
    EXPECT_EQ(d.RZ, c.RZ) << c.number;
  }
}

// PROJ executing one EPSG operation from the row's datum to WGS 84 (geographic, degrees,
// latitude first as EPSG orders the axes).
class ProjOperation {
 public:
  explicit ProjOperation(const std::string& code)
      : ctx_(proj_context_create()),
        op_(proj_create_from_database(ctx_, "EPSG", code.c_str(), PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr)) {}
  ~ProjOperation() {
    proj_destroy(op_);
    proj_context_destroy(ctx_);
  }
  ProjOperation(const ProjOperation&) = delete;
  ProjOperation& operator=(const ProjOperation&) = delete;
  bool ok() const { return op_ != nullptr; }
  void ToWGS84(double lat, double lon, double& latOut, double& lonOut) const {
    const PJ_COORD c = proj_trans(op_, PJ_FWD, proj_coord(lat, lon, 0, 0));
    latOut = c.v[0];
    lonOut = c.v[1];
  }

 private:
  PJ_CONTEXT* ctx_;
  PJ* op_;
};

TEST(DatumTableReference, EPSGRowsReproducePROJ) {
  // Rows taken from EPSG, with a point inside each area of use. Coordinate-frame operations
  // (HK80, KKJ, BD72, RT90, HD72) check the conversion of their rotation signs; the given row
  // 13 matches EPSG:1672 to the rounding of its published values.
  struct Case {
    std::int32_t number;
    const char* epsg;
    double lat, lon, tolerance;  // tolerance in metres
  };
  const Case cases[] = {
      {183, "1314", 52.0, -1.5, 0.001},  {217, "1777", 50.5, 9.0, 0.001}, {106, "1825", 22.3, 114.2, 0.001},
      {127, "10099", 62.0, 25.0, 0.001}, {181, "1609", 50.6, 4.5, 0.001}, {219, "1896", 60.0, 15.0, 0.001},
      {108, "1448", 47.2, 19.3, 0.001},  {62, "1627", 56.0, 10.0, 0.001}, {101, "1618", 47.5, 14.0, 0.001},
      {44, "1623", 49.8, 15.5, 0.001},   {178, "1193", 46.5, 2.5, 0.001}, {13, "1672", 52.2, 5.4, 0.5},
  };
  double worst = 0;
  for (const Case& c : cases) {
    const ProjOperation op(c.epsg);
    ASSERT_TRUE(op.ok()) << "EPSG:" << c.epsg;
    double latRef, lonRef, lat, lon, h;
    op.ToWGS84(c.lat, c.lon, latRef, lonRef);
    ASSERT_EQ(HelmertTransform(c.number, c.lat, c.lon, 0, GeoDatumWGS84, lat, lon, h), 0);
    const double d = 6371000 * kDeg * std::hypot(lat - latRef, (lon - lonRef) * std::cos(c.lat * kDeg));
    std::printf("row %3d vs PROJ EPSG:%s: %.3g m\n", c.number, c.epsg, d);
    EXPECT_LT(d, c.tolerance) << "row " << c.number;
    if (c.tolerance < 0.01) worst = std::max(worst, d);
  }
  std::printf("worst EPSG row vs PROJ: %.3g m\n", worst);
}

TEST(DatumTableReference, ThreeParameterRowsReproducePROJ) {
  // TR8350.2 rows against PROJ's geocentric translation on the same ellipsoid.
  struct Case {
    std::int32_t number;
    const char* epsg;
    double lat, lon;
  };
  const Case cases[] = {{167, "1173", 39.0, -98.0},
                        {59, "1133", 48.0, 10.0},
                        {262, "1231", 36.0, 138.0},
                        {221, "1865", -34.6, -58.4},
                        {22, "1120", -15.4, 28.3}};
  for (const Case& c : cases) {
    const ProjOperation op(c.epsg);
    ASSERT_TRUE(op.ok()) << "EPSG:" << c.epsg;
    double latRef, lonRef, lat, lon, h;
    op.ToWGS84(c.lat, c.lon, latRef, lonRef);
    ASSERT_EQ(HelmertTransform(c.number, c.lat, c.lon, 0, GeoDatumWGS84, lat, lon, h), 0);
    const double d = 6371000 * kDeg * std::hypot(lat - latRef, (lon - lonRef) * std::cos(c.lat * kDeg));
    EXPECT_LT(d, 0.001) << "row " << c.number;
  }
}

}  // namespace
}  // namespace vek
