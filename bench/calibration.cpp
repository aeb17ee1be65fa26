// Speed of the calibration engine: conversions per second for every model in both directions
// (against a bare inline evaluation of the same formula for the affine and the second-order
// models), the conic fit of 200 points and a full RecalcCalibration with 200 points (against the
// 20 ms of one user-interface frame). The conversion benchmarks also count heap allocations per
// conversion (counter allocs_per_item; it must be 0).
//
// Every conversion loop, the inline baselines included, passes each result through a compiler
// barrier (Each) before the next item: a conversion is used one point at a time (a pixel of a
// graticule line, a landmark, a mouse position), so the baseline is the scalar formula, not a
// loop the compiler vectorises across items.

#include <vek/dodudu/calibration.h>
#include <vek/geobasics/utm.h>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "ratio_reporter.h"

// Counts every allocation of the process, so a benchmark can tell whether its loop allocates.
// (GCC cannot see that the replaced operator new allocates with malloc, hence the pragma.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocations{0};
}
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using vek::TCalibModel;
using vek::TMapCalibration;

constexpr std::size_t kBatch = 4096;
constexpr std::int32_t kWidth = 2000, kHeight = 1500;

// The true map of a model: pixel → (lat, lon), or (northing, easting) for cmUTM.
vek::TCoords TrueGeo(TCalibModel model, double x, double y) {
  switch (model) {
    case TCalibModel::cmUTM:
      return {5800000 - 2 * y + 0.01 * x, 400000 + 2 * x + 0.01 * y};
    case TCalibModel::cmConicConformal: {
      const double x0 = 1000, y0 = -20000, r = std::hypot(x - x0, y - y0);
      return {50 - (r - 20000) * 0.0005, 13 + std::atan((x - x0) / (y - y0)) * 75};
    }
    default:
      return {52.5 - 0.001 * y + 0.00002 * x + 1e-9 * x * y, 13.0 + 0.0015 * x + 0.00001 * y + 2e-9 * y * y};
  }
}

// A calibration of the model from 200 points spread over a 2000 × 1500 image.
TMapCalibration Calibrated(TCalibModel model) {
  TMapCalibration cal;
  cal.SetMapImageSize(kWidth, kHeight);
  if (model == TCalibModel::cmParabolicIp) {
    cal.SetCalibModel(model);
    for (int k = 0; k < 5; ++k) {
      for (std::int32_t t = 0; t <= 2000; t += 500) {
        cal.AddCalibPoint(vek::TGratLineKind::gtlParallel, 52.5 - 0.3 * k, t, 300 * k + t / 100);
        cal.AddCalibPoint(vek::TGratLineKind::gtlMeridian, 13.0 + 0.6 * k, 400 * k + t / 200, t);
      }
    }
    return cal;
  }
  vek::TCalibData d;
  d.UTMZone = 33;
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<std::int32_t> px(0, kWidth), py(0, kHeight);
  d.NumCalQuads = vek::MaxCalQuads;
  for (vek::TCalQuad& q : d.CalQuads) {
    q.MapX = px(rng);
    q.MapY = py(rng);
    const vek::TCoords g = TrueGeo(model, q.MapX, q.MapY);
    q.Latitude = g.Latit;
    q.Longitude = g.Longit;
  }
  cal.SetCalibData(d);
  cal.SetCalibModel(model);
  return cal;
}

struct Inputs {
  std::vector<std::int32_t> x, y;
  std::vector<double> lat, lon;
};

const Inputs& InputsFor(TCalibModel model) {
  static std::map<TCalibModel, Inputs> cache;
  auto [it, fresh] = cache.try_emplace(model);
  if (fresh) {
    const TMapCalibration cal = Calibrated(model);
    std::mt19937_64 rng(9);
    std::uniform_int_distribution<std::int32_t> px(100, kWidth - 100), py(100, kHeight - 100);
    for (std::size_t i = 0; i < kBatch; ++i) {
      const std::int32_t x = px(rng), y = py(rng);
      bool valid;
      it->second.x.push_back(x);
      it->second.y.push_back(y);
      it->second.lat.push_back(cal.CalcLatitude(x, y, valid));
      it->second.lon.push_back(cal.CalcLongitude(x, y, valid));
    }
  }
  return it->second;
}

// Keeps the compiler from merging the evaluation of consecutive items.
template <class T>
void Each(T& a, T& b) {
  benchmark::DoNotOptimize(a);
  benchmark::DoNotOptimize(b);
}

void Finish(benchmark::State& state, long allocations) {
  const auto items = static_cast<double>(state.iterations()) * kBatch;
  state.SetItemsProcessed(static_cast<std::int64_t>(items));
  state.counters["allocs_per_item"] = static_cast<double>(allocations) / items;
}

void PixelToGeo(benchmark::State& state, TCalibModel model) {
  const TMapCalibration cal = Calibrated(model);
  const Inputs& in = InputsFor(model);
  std::vector<double> lat(kBatch), lon(kBatch);
  const long before = gAllocations.load();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      bool v1, v2;
      lat[i] = cal.CalcLatitude(in.x[i], in.y[i], v1);
      lon[i] = cal.CalcLongitude(in.x[i], in.y[i], v2);
      Each(lat[i], lon[i]);
    }
    benchmark::DoNotOptimize(lat.data());
    benchmark::DoNotOptimize(lon.data());
  }
  Finish(state, gAllocations.load() - before);
}

void GeoToPixel(benchmark::State& state, TCalibModel model) {
  const TMapCalibration cal = Calibrated(model);
  const Inputs& in = InputsFor(model);
  std::vector<std::int32_t> x(kBatch), y(kBatch);
  const long before = gAllocations.load();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      cal.CalcPixelCoords(in.lat[i], in.lon[i], x[i], y[i]);
      Each(x[i], y[i]);
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
  }
  Finish(state, gAllocations.load() - before);
}

// The affine formulas evaluated inline with the fitted parameters: the limit of the engine.
void Inline_Affine_PixelToGeo(benchmark::State& state) {
  const TMapCalibration cal = Calibrated(TCalibModel::cmEquiRect);
  const Inputs& in = InputsFor(TCalibModel::cmEquiRect);
  const auto p = cal.EquRectPLSP()[0], q = cal.EquRectPLSP()[1];
  std::vector<double> lat(kBatch), lon(kBatch);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      const double x = in.x[i], y = in.y[i];
      lat[i] = p[0] + p[1] * x + p[2] * y;
      lon[i] = q[0] + q[1] * x + q[2] * y;
      Each(lat[i], lon[i]);
    }
    benchmark::DoNotOptimize(lat.data());
    benchmark::DoNotOptimize(lon.data());
  }
  Finish(state, 0);
}

void Inline_Affine_GeoToPixel(benchmark::State& state) {
  const TMapCalibration cal = Calibrated(TCalibModel::cmEquiRect);
  const Inputs& in = InputsFor(TCalibModel::cmEquiRect);
  const auto r = cal.EquRectSPPL()[0], s = cal.EquRectSPPL()[1];
  std::vector<std::int32_t> x(kBatch), y(kBatch);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      x[i] = vek::RoundInt(r[0] + r[1] * in.lat[i] + r[2] * in.lon[i]);
      y[i] = vek::RoundInt(s[0] + s[1] * in.lat[i] + s[2] * in.lon[i]);
      Each(x[i], y[i]);
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
  }
  Finish(state, 0);
}

void Inline_Biquadratic_PixelToGeo(benchmark::State& state) {
  const TMapCalibration cal = Calibrated(TCalibModel::cmBiquadraticPn);
  const Inputs& in = InputsFor(TCalibModel::cmBiquadraticPn);
  const auto a = cal.CalParsPLSP()[0], b = cal.CalParsPLSP()[1];
  std::vector<double> lat(kBatch), lon(kBatch);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      const double x = in.x[i], y = in.y[i];
      lat[i] = a[0] + a[1] * x + a[2] * y + a[3] * x * x + a[4] * x * y + a[5] * y * y;
      lon[i] = b[0] + b[1] * x + b[2] * y + b[3] * x * x + b[4] * x * y + b[5] * y * y;
      Each(lat[i], lon[i]);
    }
    benchmark::DoNotOptimize(lat.data());
    benchmark::DoNotOptimize(lon.data());
  }
  Finish(state, 0);
}

void Inline_Biquadratic_GeoToPixel(benchmark::State& state) {
  const TMapCalibration cal = Calibrated(TCalibModel::cmBiquadraticPn);
  const Inputs& in = InputsFor(TCalibModel::cmBiquadraticPn);
  const auto c = cal.CalParsSPPL()[0], d = cal.CalParsSPPL()[1];
  std::vector<std::int32_t> x(kBatch), y(kBatch);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBatch; ++i) {
      const double u = in.lat[i], v = in.lon[i];
      x[i] = vek::RoundInt(c[0] + c[1] * u + c[2] * v + c[3] * u * u + c[4] * v * u + c[5] * v * v);
      y[i] = vek::RoundInt(d[0] + d[1] * u + d[2] * v + d[3] * u * u + d[4] * v * u + d[5] * v * v);
      Each(x[i], y[i]);
    }
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
  }
  Finish(state, 0);
}

// The conic fit (apex search) of 200 points.
void ConicFit_200(benchmark::State& state) {
  TMapCalibration cal = Calibrated(TCalibModel::cmConicConformal);
  for (auto _ : state) cal.CalcConicCalibration();
  state.SetItemsProcessed(state.iterations());
}

// A full recalculation (graticule, fit, corners and resolution) with 200 points.
void Recalc_200(benchmark::State& state, TCalibModel model) {
  TMapCalibration cal = Calibrated(model);
  for (auto _ : state) cal.RecalcCalibration();
  state.SetItemsProcessed(state.iterations());
}

// One user-interface frame of 20 ms, timed manually: 50 items per second. The fits are measured
// in CPU time (the machine may be shared), the frame in its own manual time.
void FrameBudget_20ms(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(0.020);
  state.SetItemsProcessed(state.iterations());
}

struct Named {
  const char* name;
  TCalibModel model;
};
constexpr Named kModels[] = {{"EquiRect", TCalibModel::cmEquiRect},
                             {"Biquadratic", TCalibModel::cmBiquadraticPn},
                             {"Conic", TCalibModel::cmConicConformal},
                             {"Miller", TCalibModel::cmMillerCylindrical},
                             {"UTM", TCalibModel::cmUTM},
                             {"Parabolic", TCalibModel::cmParabolicIp}};

}  // namespace

int main(int argc, char** argv) {
  for (const Named& m : kModels) {
    benchmark::RegisterBenchmark((std::string("Vek_PixelToGeo_") + m.name).c_str(), PixelToGeo, m.model);
    benchmark::RegisterBenchmark((std::string("Vek_GeoToPixel_") + m.name).c_str(), GeoToPixel, m.model);
  }
  benchmark::RegisterBenchmark("Inline_Affine_PixelToGeo", Inline_Affine_PixelToGeo);
  benchmark::RegisterBenchmark("Inline_Affine_GeoToPixel", Inline_Affine_GeoToPixel);
  benchmark::RegisterBenchmark("Inline_Biquadratic_PixelToGeo", Inline_Biquadratic_PixelToGeo);
  benchmark::RegisterBenchmark("Inline_Biquadratic_GeoToPixel", Inline_Biquadratic_GeoToPixel);
  benchmark::RegisterBenchmark("ConicFit_200", ConicFit_200)->Unit(benchmark::kMillisecond);
  for (const Named& m : kModels)
    if (m.model != TCalibModel::cmParabolicIp)
      benchmark::RegisterBenchmark((std::string("Recalc_200_") + m.name).c_str(), Recalc_200, m.model)
          ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FrameBudget_20ms", FrameBudget_20ms)->UseManualTime();

  const double limit = 1 / 1.5;  // within 1.5× of the inline formula
  return vek::bench::RunWithRatios(
      argc, argv,
      {{"equirect pixel->geo vs inline formula", "Vek_PixelToGeo_EquiRect", "Inline_Affine_PixelToGeo", limit},
       {"equirect geo->pixel vs inline formula", "Vek_GeoToPixel_EquiRect", "Inline_Affine_GeoToPixel", limit},
       {"biquadratic pixel->geo vs inline formula", "Vek_PixelToGeo_Biquadratic", "Inline_Biquadratic_PixelToGeo",
        limit},
       {"biquadratic geo->pixel vs inline formula", "Vek_GeoToPixel_Biquadratic", "Inline_Biquadratic_GeoToPixel",
        limit},
       {"conic fit of 200 points per 20 ms frame", "ConicFit_200", "FrameBudget_20ms/manual_time", 1},
       {"RecalcCalibration conic 200 points per 20 ms frame", "Recalc_200_Conic", "FrameBudget_20ms/manual_time", 1},
       {"RecalcCalibration biquadratic 200 points per 20 ms frame", "Recalc_200_Biquadratic",
        "FrameBudget_20ms/manual_time", 1}});
}
