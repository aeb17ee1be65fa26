// The conic model's fit: a search for the apex on which the meridians converge, with two linear
// regressions for every trial apex.

#include <vek/dodudu/calibration.h>
#include <vek/support/curve_fit.h>
#include <vek/support/rounding.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vek {
namespace {

// Regressions for one trial apex (pars[0], pars[1]): latitude on the distance from the apex
// into pars[2..3], longitude on the angle into pars[4..5]. Returns eφ² + eλ², the squared
// root-mean-square residuals; points on the apex row take no part in the longitude regression
// but count in its divisor. rho and t are scratch buffers of n values.
double InnerFit(const TCalibData& d, std::int32_t n, std::array<double, 6>& pars, TCurveFit& fit,
                std::vector<double>& rho, std::vector<double>& t) {
  const double x0 = pars[0], y0 = pars[1];
  double k, c, quality;
  fit.Init();
  for (std::int32_t i = 0; i < n; ++i) {
    const TCalQuad& q = d.CalQuads[static_cast<std::size_t>(i)];
    const double dx = q.MapX - x0, dy = q.MapY - y0;
    rho[static_cast<std::size_t>(i)] = std::sqrt(dx * dx + dy * dy);
    fit.EnterStatValue(rho[static_cast<std::size_t>(i)], q.Latitude);
  }
  fit.CalcLinFit(k, c, quality);
  pars[2] = k;
  pars[3] = c;
  double sum = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const double r =
        d.CalQuads[static_cast<std::size_t>(i)].Latitude - pars[2] * rho[static_cast<std::size_t>(i)] - pars[3];
    sum += r * r;
  }
  const double ePhi = std::sqrt(sum / n);

  fit.Init();
  for (std::int32_t i = 0; i < n; ++i) {
    const TCalQuad& q = d.CalQuads[static_cast<std::size_t>(i)];
    if (q.MapY == y0) continue;
    t[static_cast<std::size_t>(i)] = std::atan((q.MapX - x0) / (q.MapY - y0));
    fit.EnterStatValue(t[static_cast<std::size_t>(i)], q.Longitude);
  }
  fit.CalcLinFit(k, c, quality);
  pars[4] = k;
  pars[5] = c;
  sum = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const TCalQuad& q = d.CalQuads[static_cast<std::size_t>(i)];
    if (q.MapY == y0) continue;
    const double r = q.Longitude - pars[4] * t[static_cast<std::size_t>(i)] - pars[5];
    sum += r * r;
  }
  const double eLambda = std::sqrt(sum / n);
  return ePhi * ePhi + eLambda * eLambda;
}

}  // namespace

void TMapCalibration::CalcConicCalibration() {
  const std::int32_t n = ValidCalQuads(FCalibData);
  if (n < 3) return;

  // Start in the middle of the box spanned by the image and the points.
  std::int32_t xmin = FMapImgWidth, xmax = 0, ymin = FMapImgHeight, ymax = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const TCalQuad& q = FCalibData.CalQuads[static_cast<std::size_t>(i)];
    xmin = std::min(xmin, q.MapX);
    xmax = std::max(xmax, q.MapX);
    ymin = std::min(ymin, q.MapY);
    ymax = std::max(ymax, q.MapY);
  }
  auto e = static_cast<std::int32_t>((std::int64_t{xmin} + xmax) / 2);
  auto f = static_cast<std::int32_t>((std::int64_t{ymin} + ymax) / 2);

  // A 5 × 5 grid of trial apexes around (e, f), its step halved from 10⁶ down to 1; each step
  // recentres on the best apex so far. No trial with an error below 10¹⁰ (only for absurd or
  // non-finite input) leaves the apex at the start and the other parameters 0.
  TCurveFit fit;
  std::vector<double> rho(static_cast<std::size_t>(n)), t(static_cast<std::size_t>(n));
  std::array<double, 6> best{static_cast<double>(e), static_cast<double>(f), 0, 0, 0, 0};
  double bestError = 1e10;
  for (std::int32_t h = 1000000; h > 0; h /= 2) {
    for (std::int32_t i = -2; i <= 2; ++i) {
      for (std::int32_t j = -2; j <= 2; ++j) {
        std::array<double, 6> pars{
            static_cast<double>(WrapAdd(e, WrapMul(h, i))), static_cast<double>(WrapAdd(f, WrapMul(h, j))), 0, 0, 0, 0};
        const double error = InnerFit(FCalibData, n, pars, fit, rho, t);
        if (error < bestError) {
          bestError = error;
          best = pars;
        }
      }
    }
    e = RoundInt(best[0]);
    f = RoundInt(best[1]);
  }
  FConicPars = best;
}

}  // namespace vek
