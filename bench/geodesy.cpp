// Throughput of the UTM conversions against GeographicLib and PROJ, on the same positions.

#include <GeographicLib/UTMUPS.hpp>
#include <proj.h>

#include <cstring>
#include <numbers>
#include <random>
#include <vek/geobasics/utm.h>

#include "ratio_reporter.h"

namespace {

constexpr int kZone = 33;
constexpr std::size_t kBatch = 4096;
constexpr double kDeg = std::numbers::pi / 180;

// Positions in zone 33 (12°E..18°E) over the whole UTM latitude range, and their UTM coordinates.
struct Positions {
  std::vector<double> lat, lon, x, y;
  std::vector<char> south;
  Positions() {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> la(-79.9, 71.9), lo(12.0, 17.999);
    for (std::size_t i = 0; i < kBatch; ++i) {
      lat.push_back(la(rng));
      lon.push_back(lo(rng));
      std::int32_t zone;
      double e, n;
      vek::LatLongToUTM(lat.back(), lon.back(), vek::TGeoEllipsoid::gelWGS84, zone, e, n);
      x.push_back(e);
      y.push_back(n);
      south.push_back(lat.back() < 0);
    }
  }
};
const Positions& Data() {
  static const Positions p;
  return p;
}

void Vek_LatLongToUTM(benchmark::State& state) {
  const Positions& p = Data();
  std::vector<double> x(kBatch), y(kBatch);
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
    for (std::size_t i = 0; i < kBatch; ++i)
      GeographicLib::UTMUPS::Reverse(kZone, !p.south[i], p.x[i], p.y[i], lat[i], lon[i]);
    benchmark::DoNotOptimize(lat.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

// PROJ on "+proj=utm +zone=33": angles in radians, northings without the southern false
// northing (the same arithmetic, one hemisphere convention).
struct ProjUTM {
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
  for (std::size_t i = 0; i < kBatch; ++i) {
    src[i] = p.lon[i] * kDeg;
    src[kBatch + i] = p.lat[i] * kDeg;
  }
  for (auto _ : state) {
    std::memcpy(lam.data(), src.data(), kBatch * sizeof(double));
    std::memcpy(phi.data(), src.data() + kBatch, kBatch * sizeof(double));
    proj_trans_generic(proj.pj, PJ_FWD, lam.data(), sizeof(double), kBatch, phi.data(), sizeof(double), kBatch,
                       nullptr, 0, 0, nullptr, 0, 0);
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
    src[kBatch + i] = p.south[i] ? p.y[i] - 10000000 : p.y[i];
  }
  for (auto _ : state) {
    std::memcpy(e.data(), src.data(), kBatch * sizeof(double));
    std::memcpy(n.data(), src.data() + kBatch, kBatch * sizeof(double));
    proj_trans_generic(proj.pj, PJ_INV, e.data(), sizeof(double), kBatch, n.data(), sizeof(double), kBatch, nullptr,
                       0, 0, nullptr, 0, 0);
    benchmark::DoNotOptimize(e.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBatch));
}

BENCHMARK(Vek_LatLongToUTM);
BENCHMARK(GeographicLib_UTMUPS_Forward);
BENCHMARK(PROJ_Forward);
BENCHMARK(Vek_UTMToLatLong);
BENCHMARK(GeographicLib_UTMUPS_Reverse);
BENCHMARK(PROJ_Inverse);

}  // namespace

int main(int argc, char** argv) {
  return vek::bench::RunWithRatios(
      argc, argv,
      {
          {"LatLongToUTM / PROJ forward", "Vek_LatLongToUTM", "PROJ_Forward", 3.0},
          {"UTMToLatLong / PROJ inverse", "Vek_UTMToLatLong", "PROJ_Inverse", 1.5},
          {"LatLongToUTM / GeographicLib UTMUPS::Forward", "Vek_LatLongToUTM", "GeographicLib_UTMUPS_Forward"},
          {"UTMToLatLong / GeographicLib UTMUPS::Reverse", "Vek_UTMToLatLong", "GeographicLib_UTMUPS_Reverse"},
      });
}
