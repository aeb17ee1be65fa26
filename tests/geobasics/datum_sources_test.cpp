// Every row of the datum table against the source it names: the rows taken from EPSG against
// the same transformation in PROJ's copy of the EPSG dataset (proj.db, read with SQLite), the
// TR8350.2 rows against the copies of those shifts that the dataset holds. A typo in any
// parameter of any row fails here.

#include <gtest/gtest.h>
#include <proj.h>
#include <sqlite3.h>

#include <vek/geobasics/helmert.h>
#include <cmath>
#include <numbers>
#include <optional>
#include <set>
#include <string>

namespace vek {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

// The seven parameters in the table's convention: metres, ppm, arc seconds, position vector.
struct TSevenParameters {
  double DX = 0, DY = 0, DZ = 0, Scale = 0, RX = 0, RY = 0, RZ = 0;
};

// proj.db opened read-only where PROJ finds it.
class TProjDatabase {
 public:
  TProjDatabase() {
    PJ_CONTEXT* ctx = proj_context_create();
    const char* path = proj_context_get_database_path(ctx);
    if (path != nullptr) sqlite3_open_v2(path, &FDb, SQLITE_OPEN_READONLY, nullptr);
    proj_context_destroy(ctx);
  }
  ~TProjDatabase() { sqlite3_close(FDb); }
  TProjDatabase(const TProjDatabase&) = delete;
  TProjDatabase& operator=(const TProjDatabase&) = delete;
  bool ok() const { return FDb != nullptr; }

  // The EPSG Helmert transformation `code` converted to the table's convention: coordinate
  // frame rotations (method 9607) negated, rotations to arc seconds, scale to ppm.
  std::optional<TSevenParameters> EPSGTransformation(const std::string& code) const {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(FDb,
                       "SELECT method_code, tx, ty, tz, translation_uom_code, rx, ry, rz, rotation_uom_code, "
                       "scale_difference, scale_difference_uom_code FROM helmert_transformation "
                       "WHERE auth_name = 'EPSG' AND code = ?",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, code.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<TSevenParameters> result;
    if (sqlite3_step(st) == SQLITE_ROW && Unit(st, 4) == "9001") {
      const std::string method = Unit(st, 0);
      const double rotationSign = method == "9607" ? -1 : 1;
      const double toArcSeconds = RotationUnit(Unit(st, 8)), toPpm = ScaleUnit(Unit(st, 10));
      TSevenParameters p;
      p.DX = sqlite3_column_double(st, 1);
      p.DY = sqlite3_column_double(st, 2);
      p.DZ = sqlite3_column_double(st, 3);
      p.RX = rotationSign * toArcSeconds * sqlite3_column_double(st, 5);
      p.RY = rotationSign * toArcSeconds * sqlite3_column_double(st, 6);
      p.RZ = rotationSign * toArcSeconds * sqlite3_column_double(st, 7);
      p.Scale = toPpm * sqlite3_column_double(st, 9);
      if (std::isfinite(toArcSeconds) && std::isfinite(toPpm)) result = p;
    }
    sqlite3_finalize(st);
    return result;
  }

  // True when the dataset holds a geocentric translation (method 9603) to WGS 84 with exactly
  // these translations in metres, under any authority (the NGA copies of TR8350.2 sit under
  // both EPSG and ESRI codes).
  bool HasTranslationToWGS84(double dx, double dy, double dz) const {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(FDb,
                       "SELECT count(*) FROM helmert_transformation WHERE method_code = '9603' AND "
                       "target_crs_auth_name = 'EPSG' AND target_crs_code = '4326' AND translation_uom_code = "
                       "'9001' AND tx = ? AND ty = ? AND tz = ?",
                       -1, &st, nullptr);
    sqlite3_bind_double(st, 1, dx);
    sqlite3_bind_double(st, 2, dy);
    sqlite3_bind_double(st, 3, dz);
    const bool found = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0;
    sqlite3_finalize(st);
    return found;
  }

 private:
  static std::string Unit(sqlite3_stmt* st, int column) {
    const unsigned char* text = sqlite3_column_text(st, column);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
  }
  // Arc seconds per unit of an EPSG angle unit; NaN for one not handled. A missing unit is a
  // transformation without rotations.
  static double RotationUnit(const std::string& uom) {
    if (uom == "9104" || uom.empty()) return 1;                      // arc-second
    if (uom == "9109") return 180 / std::numbers::pi * 3600 * 1e-6;  // microradian
    return std::nan("");
  }
  static double ScaleUnit(const std::string& uom) {
    if (uom == "9202" || uom.empty()) return 1;  // parts per million
    if (uom == "1028") return 1e-3;              // parts per billion
    if (uom == "9201") return 1e6;               // unity
    return std::nan("");
  }

  sqlite3* FDb = nullptr;
};

// The rows taken from an EPSG transformation (the code their comment names). A row whose
// translations were moved from Everest 1830 (1967) to its own Bessel ellipsoid names the point
// where both give the same WGS 84 position.
struct TEPSGRow {
  std::int32_t Number;
  const char* Code;
  double MovedAtLat = std::nan(""), MovedAtLon = std::nan("");
};
const TEPSGRow kEPSGRows[] = {
    {37, "1766"},   {44, "1623"},
    {45, "4836"},   {49, "1676"},
    {51, "6900"},   {62, "1627"},
    {65, "1989"},   {66, "1631"},
    {67, "1633"},   {68, "1635"},
    {69, "1629"},   {73, "1133"},
    {76, "1784"},   {77, "1245"},
    {83, "1135"},   {85, "15752"},
    {86, "1149"},   {91, "1150"},
    {95, "1272"},   {98, "1505"},
    {99, "1639"},   {101, "1618"},
    {106, "1825"},  {108, "1448"},
    {111, "1993"},  {126, "1558"},
    {127, "10099"}, {132, "1988"},
    {133, "1283"},  {134, "1643"},
    {143, "1660"},  {145, "1664"},
    {178, "1193"},  {179, "1654"},
    {181, "1609"},  {183, "1314"},
    {194, "1074"},  {211, "1675"},
    {212, "6899"},  {215, "1840"},
    {217, "1777"},  {219, "1896"},
    {237, "6914"},  {238, "15843"},
    {239, "1244"},  {243, "1581"},
    {250, "1645"},  {253, "15995"},
    {257, "6901"},  {259, "5249", 4.5, 114.7},
    {260, "5249"},  {261, "1228", 4.3, 114.5},
    {266, "1294"},
};

// The rows whose parameters come with the table itself (checked in datum_table_test.cpp).
const std::set<std::int32_t> kPublishedWithTheTable = {1, 13, 23, 24, 33, 52, 268, 269, 270, 271};

// The WGS 84 position of (lat, lon) under PROJ's execution of an EPSG operation.
void ProjToWGS84(const char* code, double lat, double lon, double& latOut, double& lonOut) {
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* op = proj_create_from_database(ctx, "EPSG", code, PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr);
  ASSERT_NE(op, nullptr) << code;
  const PJ_COORD c = proj_trans(op, PJ_FWD, proj_coord(lat, lon, 0, 0));
  latOut = c.v[0];
  lonOut = c.v[1];
  proj_destroy(op);
  proj_context_destroy(ctx);
}

TEST(DatumSources, EPSGRowsEqualTheirTransformation) {
  const TProjDatabase db;
  ASSERT_TRUE(db.ok());
  for (const TEPSGRow& row : kEPSGRows) {
    const TGeoDatum& d = GeoDatumData[row.Number];
    const std::optional<TSevenParameters> p = db.EPSGTransformation(row.Code);
    ASSERT_TRUE(p.has_value()) << "EPSG:" << row.Code;
    EXPECT_DOUBLE_EQ(d.Scale, p->Scale) << "row " << row.Number;
    EXPECT_DOUBLE_EQ(d.RX, p->RX) << "row " << row.Number;
    EXPECT_DOUBLE_EQ(d.RY, p->RY) << "row " << row.Number;
    EXPECT_DOUBLE_EQ(d.RZ, p->RZ) << "row " << row.Number;
    if (std::isnan(row.MovedAtLat)) {
      EXPECT_DOUBLE_EQ(d.DX, p->DX) << "row " << row.Number;
      EXPECT_DOUBLE_EQ(d.DY, p->DY) << "row " << row.Number;
      EXPECT_DOUBLE_EQ(d.DZ, p->DZ) << "row " << row.Number;
    } else {
      double latRef = 0, lonRef = 0, lat = 0, lon = 0, h = 0;
      ProjToWGS84(row.Code, row.MovedAtLat, row.MovedAtLon, latRef, lonRef);
      ASSERT_EQ(HelmertTransform(row.Number, row.MovedAtLat, row.MovedAtLon, 0, GeoDatumWGS84, lat, lon, h), 0);
      const double metres = 6371000 * kDeg * std::hypot(lat - latRef, (lon - lonRef) * std::cos(row.MovedAtLat * kDeg));
      EXPECT_LT(metres, 0.01) << "row " << row.Number;
    }
  }
}

TEST(DatumSources, TR8350RowsAreShiftsTheDatasetHolds) {
  const TProjDatabase db;
  ASSERT_TRUE(db.ok());
  std::set<std::int32_t> others = kPublishedWithTheTable;
  for (const TEPSGRow& row : kEPSGRows) others.insert(row.Number);
  for (std::int32_t n = 1; n <= GeoDatumCount; ++n) {
    if (others.count(n) != 0) continue;
    const TGeoDatum& d = GeoDatumData[n];
    EXPECT_TRUE(d.Scale == 0 && d.RX == 0 && d.RY == 0 && d.RZ == 0) << "row " << n << ": three parameters only";
    EXPECT_TRUE(db.HasTranslationToWGS84(d.DX, d.DY, d.DZ))
        << "row " << n << " (" << d.Name << ", " << d.Area << "): " << d.DX << ' ' << d.DY << ' ' << d.DZ;
  }
}

}  // namespace
}  // namespace vek
