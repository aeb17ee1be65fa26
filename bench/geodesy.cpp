// Throughput of the UTM conversions, the earth-centred conversions and the Helmert datum shift
// against GeographicLib and PROJ, on the same positions.

#include <proj.h>
#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/UTMUPS.hpp>

#include <vek/geobasics/cartesian.h>
#include <vek/geobasics/helmert.h>
#include <vek/geobasics/utm.h>
#include <cstring>
#include <numbers>
#include <random>

#include "ratio_reporter.h"

namespace {

// Every position lies between 12°E and 18°E, so the reverse conversions pass this one zone for all
// items.
constexpr int kZone = 33;
constexpr std::size_t kBatch = 4096;
// Degrees to radians, since PROJ takes its angles in radians.
constexpr double kDeg = std::numbers::pi / 180;

// Positions in zone 33 (12°E..18°E) over the whole UTM latitude range, and their UTM coordinates.
struct Positions {
  std::vector<double> lat, lon, x, y;
  // One flag per position, set for latitudes below 0, that chooses the hemisphere in each reverse
  // conversion.
  std::vector<char> south;
  Positions() {
    std::mt19937_64 rng(42);
    // Longitudes stop at 17.999, so no point sits on the 18° boundary of the next zone.
    std::uniform_real_distribution<double> la(-79.9, 71.9), lo(12.0, 17.999);
    for (std::size_t i = 0; i < kBatch; ++i) {
      lat.push_back(la(rng));
      lon.push_back(lo(rng));
      std::int32_t zone;
      double e, n;
      // The zone output is discarded; only easting and northing are kept, as inputs for the
      // reverse benchmarks.
      vek::LatLongToUTM(lat.back(), lon.back(), vek::TGeoEllipsoid::gelWGS84, zone, e, n);
      x.push_back(e);
      y.push_back(n);
      south.push_back(lat.back() < 0);
    }
  }
};
// Built once on first use and shared by all UTM benchmarks, so every library converts the same
// positions.
const Positions& Data() {
  static const Positions p;
  return p;
}

void Vek_LatLongToUTM(benchmark::State& state) {
  const Positions& p = Data();
  std::vector<double> x(kBatch), y(kBatch);
  // Results are fenced once per batch, so the loop measures throughput over 4096 positions rather
  // than the latency of one call.
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      std::int32_t zone;
      vek::LatLongToUTM(p.lat[i], p.lon[i], vek::TGeoEllipsoid::gelWGS84, zone, x[i], y[i]);
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

void Vek_UTMToLatLong(benchmark::State& state) {
  const Positions& p = Data();
  std::vector<double> lat(kBatch), lon(kBatch);
  for (auto _ : state) {
    // Each point is converted back with the fixed zone and its own hemisphere flag.
    for (std::size_t i = 0; i < kBatch; ++i)
      vek::UTMToLatLong(p.x[i], p.y[i], kZone, p.south[i], vek::TGeoEllipsoid::gelWGS84, lat[i], lon[i]);
    benchmark::DoNotOptimize(lat.data());
    benchmark::DoNotOptimize(lon.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

void GeographicLib_UTMUPS_Forward(benchmark::State& state) {
  const Positions& p = Data();
  std::vector<double> x(kBatch), y(kBatch);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      int zone;
      bool north;
      // The zone and hemisphere outputs are discarded.
      GeographicLib::UTMUPS::Forward(p.lat[i], p.lon[i], zone, north, x[i], y[i]);
    }
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

void GeographicLib_UTMUPS_Reverse(benchmark::State& state) {
  const Positions& p = Data();
  std::vector<double> lat(kBatch), lon(kBatch);
  for (auto _ : state) {
    // GeographicLib takes a northern flag, hence the negation; the stored northings go in
    // unchanged.
    for (std::size_t i = 0; i < kBatch; ++i)
      GeographicLib::UTMUPS::Reverse(kZone, !p.south[i], p.x[i], p.y[i], lat[i], lon[i]);
    benchmark::DoNotOptimize(lat.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

// PROJ on "+proj=utm +zone=33": angles in radians, northings without the southern false
// northing (the same arithmetic, one hemisphere convention).
struct ProjUTM {
  // The context and the projection are created in the member initialisers and destroyed in reverse
  // order.
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* pj = proj_create(ctx, "+proj=utm +zone=33 +ellps=WGS84");
  ~ProjUTM() {
    proj_destroy(pj);
    proj_context_destroy(ctx);
  }
};

void PROJ_Forward(benchmark::State& state) {
  const Positions& p = Data();
  ProjUTM proj;
  std::vector<double> lam(kBatch), phi(kBatch), src(kBatch * 2);
  // src holds the longitudes in radians in its first half and the latitudes in its second,
  // prepared once outside the timed loop.
  for (std::size_t i = 0; i < kBatch; ++i) {
    src[i] = p.lon[i] * kDeg;
    src[kBatch + i] = p.lat[i] * kDeg;
  }
  for (auto _ : state) {
    // Restores the angles each iteration, since the previous call replaced them with eastings and
    // northings; the copy is part of the timed work.
    std::memcpy(lam.data(), src.data(), kBatch * sizeof(double));
    std::memcpy(phi.data(), src.data() + kBatch, kBatch * sizeof(double));
    // One call converts the whole batch: each column has a stride of one double and kBatch
    // entries, and the height and time columns are absent.
    proj_trans_generic(proj.pj, PJ_FWD, lam.data(), sizeof(double), kBatch, phi.data(), sizeof(double), kBatch, nullptr,
                       0, 0, nullptr, 0, 0);
    benchmark::DoNotOptimize(lam.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

void PROJ_Inverse(benchmark::State& state) {
  const Positions& p = Data();
  ProjUTM proj;
  std::vector<double> e(kBatch), n(kBatch), src(kBatch * 2);
  for (std::size_t i = 0; i < kBatch; ++i) {
    src[i] = p.x[i];
    // PROJ's utm without +south gives negative northings in the southern hemisphere, so 10 000 000
    // m is taken off southern points: a stored 6 000 000 m becomes −4 000 000 m.
    src[kBatch + i] = p.south[i] ? p.y[i] - 10000000 : p.y[i];
  }
  for (auto _ : state) {
    // Restores the eastings and northings that the previous call turned into angles.
    std::memcpy(e.data(), src.data(), kBatch * sizeof(double));
    std::memcpy(n.data(), src.data() + kBatch, kBatch * sizeof(double));
    proj_trans_generic(proj.pj, PJ_INV, e.data(), sizeof(double), kBatch, n.data(), sizeof(double), kBatch, nullptr, 0,
                       0, nullptr, 0, 0);
    benchmark::DoNotOptimize(e.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

// Positions over the whole globe with heights from the sea floor to aircraft, and their
// earth-centred coordinates on WGS 84.
struct GlobePositions {
  std::vector<double> lat, lon, h, X, Y, Z;
  // Heights span −100 m to 10 000 m. The earth-centred coordinates come from this library's
  // GeoToCartesian and are the common input of every reverse conversion.
  GlobePositions() {
    std::mt19937_64 rng(43);
    std::uniform_real_distribution<double> la(-90, 90), lo(-180, 180), he(-100, 10000);
    for (std::size_t i = 0; i < kBatch; ++i) {
      lat.push_back(la(rng));
      lon.push_back(lo(rng));
      h.push_back(he(rng));
      double x, y, z;
      vek::GeoToCartesian(lat.back(), lon.back(), h.back(), vek::TGeoEllipsoid::gelWGS84, x, y, z);
      X.push_back(x);
      Y.push_back(y);
      Z.push_back(z);
    }
  }
};
const GlobePositions& Globe() {
  static const GlobePositions p;
  return p;
}

void Vek_GeoToCartesian(benchmark::State& state) {
  const GlobePositions& p = Globe();
  std::vector<double> X(kBatch), Y(kBatch), Z(kBatch);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i)
      vek::GeoToCartesian(p.lat[i], p.lon[i], p.h[i], vek::TGeoEllipsoid::gelWGS84, X[i], Y[i], Z[i]);
    benchmark::DoNotOptimize(X.data());
    benchmark::DoNotOptimize(Y.data());
    benchmark::DoNotOptimize(Z.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

void Vek_CartesianToGeo(benchmark::State& state) {
  const GlobePositions& p = Globe();
  std::vector<double> lat(kBatch), lon(kBatch), h(kBatch);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i)
      vek::CartesianToGeo(p.X[i], p.Y[i], p.Z[i], vek::TGeoEllipsoid::gelWGS84, lat[i], lon[i], h[i]);
    benchmark::DoNotOptimize(lat.data());
    benchmark::DoNotOptimize(lon.data());
    benchmark::DoNotOptimize(h.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

void GeographicLib_Geocentric_Forward(benchmark::State& state) {
  const GlobePositions& p = Globe();
  // WGS84() returns a ready instance, so no ellipsoid setup falls inside the timed loop.
  const GeographicLib::Geocentric& geocentric = GeographicLib::Geocentric::WGS84();
  std::vector<double> X(kBatch), Y(kBatch), Z(kBatch);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) geocentric.Forward(p.lat[i], p.lon[i], p.h[i], X[i], Y[i], Z[i]);
    benchmark::DoNotOptimize(X.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

void GeographicLib_Geocentric_Reverse(benchmark::State& state) {
  const GlobePositions& p = Globe();
  const GeographicLib::Geocentric& geocentric = GeographicLib::Geocentric::WGS84();
  std::vector<double> lat(kBatch), lon(kBatch), h(kBatch);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) geocentric.Reverse(p.X[i], p.Y[i], p.Z[i], lat[i], lon[i], h[i]);
    benchmark::DoNotOptimize(lat.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

// PROJ on a definition string: angles in radians, three coordinates per point.
struct ProjOperation {
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* pj;
  explicit ProjOperation(const char* definition) : pj(proj_create(ctx, definition)) {}
  ~ProjOperation() {
    proj_destroy(pj);
    proj_context_destroy(ctx);
  }
  // Copying is deleted because the destructor frees the context and the projection; a copy would
  // free them twice.
  ProjOperation(const ProjOperation&) = delete;
  ProjOperation& operator=(const ProjOperation&) = delete;
};

// Runs `definition` over three input columns (copied in each iteration: PROJ works in place).
void RunProj(benchmark::State& state, const char* definition, PJ_DIRECTION direction, const std::vector<double>& a,
             const std::vector<double>& b, const std::vector<double>& c) {
  // The definition is parsed once, outside the timed loop.
  ProjOperation proj(definition);
  std::vector<double> u(kBatch), v(kBatch), w(kBatch);
  for (auto _ : state) {
    std::memcpy(u.data(), a.data(), kBatch * sizeof(double));
    std::memcpy(v.data(), b.data(), kBatch * sizeof(double));
    std::memcpy(w.data(), c.data(), kBatch * sizeof(double));
    // The third column carries heights in the forward direction and Z in the inverse one.
    proj_trans_generic(proj.pj, direction, u.data(), sizeof(double), kBatch, v.data(), sizeof(double), kBatch, w.data(),
                       sizeof(double), kBatch, nullptr, 0, 0);
    benchmark::DoNotOptimize(u.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

struct RadianColumns {
  std::vector<double> lam, phi;
  // Radian copies of the globe angles, built once so that no PROJ benchmark converts units inside
  // its timed loop.
  RadianColumns() {
    const GlobePositions& p = Globe();
    for (std::size_t i = 0; i < kBatch; ++i) {
      lam.push_back(p.lon[i] * kDeg);
      phi.push_back(p.lat[i] * kDeg);
    }
  }
};
const RadianColumns& Radians() {
  static const RadianColumns r;
  return r;
}

void PROJ_Cart_Forward(benchmark::State& state) {
  // The forward cart step turns longitude, latitude and height into X, Y and Z, in place.
  RunProj(state, "+proj=cart +ellps=WGS84", PJ_FWD, Radians().lam, Radians().phi, Globe().h);
}

void PROJ_Cart_Inverse(benchmark::State& state) {
  // The inverse cart step turns the X, Y and Z of GlobePositions back into radians and height.
  RunProj(state, "+proj=cart +ellps=WGS84", PJ_INV, Globe().X, Globe().Y, Globe().Z);
}

// The datum shift: datum 183 (Ordnance GB 1936, Airy 1830, seven parameters, EPSG:1314) to
// WGS 84, as a whole: geographic -> earth-centred -> shift -> geographic.
constexpr std::int32_t kShiftDatum = 183;

void Vek_HelmertTransform(benchmark::State& state) {
  const GlobePositions& p = Globe();
  std::vector<double> lat(kBatch), lon(kBatch), h(kBatch);
  for (auto _ : state) {
    // Each call does the whole chain for one point, with GeoDatumWGS84 as the target datum.
    for (std::size_t i = 0; i < kBatch; ++i)
      vek::HelmertTransform(kShiftDatum, p.lat[i], p.lon[i], p.h[i], vek::GeoDatumWGS84, lat[i], lon[i], h[i]);
    benchmark::DoNotOptimize(lat.data());
    benchmark::DoNotOptimize(lon.data());
    benchmark::DoNotOptimize(h.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

void GeographicLib_Geocentric_Helmert(benchmark::State& state) {
  const GlobePositions& p = Globe();
  // The GeographicLib side reads its ellipsoid and shift parameters from the datum table at
  // kShiftDatum, while PROJ_Helmert carries its parameters in its definition string.
  const vek::TGeoDatum& d = vek::GeoDatumData[kShiftDatum];
  const vek::TEllipsoidAxes& airy = vek::EllipsoidAxes(d.Ellipsoid);
  // Flattening from the axes: f = (a − b) / a.
  const GeographicLib::Geocentric from(airy.a, (airy.a - airy.b) / airy.a);
  const GeographicLib::Geocentric& to = GeographicLib::Geocentric::WGS84();
  // Scale is in parts per million, so a Scale of 10 gives k = 1.00001; π radians hold 648000
  // arcseconds, so arcsec is one arcsecond in radians.
  const double k = 1 + d.Scale * 1e-6, arcsec = std::numbers::pi / 648000;
  const double rx = d.RX * arcsec, ry = d.RY * arcsec, rz = d.RZ * arcsec;
  std::vector<double> lat(kBatch), lon(kBatch), h(kBatch);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      double X, Y, Z;
      from.Forward(p.lat[i], p.lon[i], p.h[i], X, Y, Z);
      // Small-angle rotation in the position-vector convention, X1 = T + k·R·X, with the rotation
      // matrix written out row by row.
      const double X1 = d.DX + k * (X - Y * rz + Z * ry);
      const double Y1 = d.DY + k * (X * rz + Y - Z * rx);
      const double Z1 = d.DZ + k * (-X * ry + Y * rx + Z);
      // Back to geographic on WGS 84, so the chain begins and ends like the HelmertTransform call:
      // geographic on Airy in, geographic on WGS 84 out.
      to.Reverse(X1, Y1, Z1, lat[i], lon[i], h[i]);
    }
    benchmark::DoNotOptimize(lat.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

void PROJ_Helmert(benchmark::State& state) {
  // The pipeline runs geographic to earth-centred on Airy, then the seven-parameter shift, then
  // the inverse cart step onto WGS 84, all in one call per batch.
  RunProj(state,
          "+proj=pipeline +step +proj=cart +ellps=airy +step +proj=helmert +x=446.448 +y=-125.157 +z=542.06 "
          "+rx=0.15 +ry=0.247 +rz=0.842 +s=-20.489 +convention=position_vector +step +inv +proj=cart +ellps=WGS84",
          PJ_FWD, Radians().lam, Radians().phi, Globe().h);
}

// Registered in groups of three per operation: this library, GeographicLib, then PROJ.
BENCHMARK(Vek_LatLongToUTM);
BENCHMARK(GeographicLib_UTMUPS_Forward);
BENCHMARK(PROJ_Forward);
BENCHMARK(Vek_UTMToLatLong);
BENCHMARK(GeographicLib_UTMUPS_Reverse);
BENCHMARK(PROJ_Inverse);
BENCHMARK(Vek_GeoToCartesian);
BENCHMARK(GeographicLib_Geocentric_Forward);
BENCHMARK(PROJ_Cart_Forward);
BENCHMARK(Vek_CartesianToGeo);
BENCHMARK(GeographicLib_Geocentric_Reverse);
BENCHMARK(PROJ_Cart_Inverse);
BENCHMARK(Vek_HelmertTransform);
BENCHMARK(GeographicLib_Geocentric_Helmert);
BENCHMARK(PROJ_Helmert);

}  // namespace

int main(int argc, char** argv) {
  // Each entry pairs a benchmark of this library with the GeographicLib or PROJ benchmark doing
  // the same conversion, under a label, using their registered names.
  return vek::bench::RunWithRatios(
      argc, argv,
      {
          {"LatLongToUTM / PROJ forward", "Vek_LatLongToUTM", "PROJ_Forward", 3.0},
          {"UTMToLatLong / PROJ inverse", "Vek_UTMToLatLong", "PROJ_Inverse", 1.5},
          {"LatLongToUTM / GeographicLib UTMUPS::Forward", "Vek_LatLongToUTM", "GeographicLib_UTMUPS_Forward"},
          {"UTMToLatLong / GeographicLib UTMUPS::Reverse", "Vek_UTMToLatLong", "GeographicLib_UTMUPS_Reverse"},
          {"GeoToCartesian / GeographicLib Geocentric::Forward", "Vek_GeoToCartesian",
           "GeographicLib_Geocentric_Forward", 2.0},
          {"GeoToCartesian / PROJ +proj=cart forward", "Vek_GeoToCartesian", "PROJ_Cart_Forward", 2.0},
          {"CartesianToGeo / GeographicLib Geocentric::Reverse", "Vek_CartesianToGeo",
           "GeographicLib_Geocentric_Reverse", 2.0},
          {"CartesianToGeo / PROJ +proj=cart inverse", "Vek_CartesianToGeo", "PROJ_Cart_Inverse", 2.0},
          {"HelmertTransform / GeographicLib Geocentric + shift", "Vek_HelmertTransform",
           "GeographicLib_Geocentric_Helmert", 2.0},
          {"HelmertTransform / PROJ cart+helmert pipeline", "Vek_HelmertTransform", "PROJ_Helmert", 2.0},
      });
}
