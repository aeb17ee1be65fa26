// The graticule fit and the least-squares fits of the point-based models (the conic apex search
// is in conic_fit.cpp).

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/svd.h>
#include <vek/support/curve_fit.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vek {
namespace {

// Solves a·p ≈ b by SVDLinearFit and stores p into params only on success. a is consumed.
template <std::size_t M>
void SolveInto(TMatrix& a, const TVector& b, std::array<double, M>& params) {
  TVector p;
  if (!SVDLinearFit(a, b, p)) return;
  for (std::size_t j = 0; j < M; ++j) params[j] = p.GetVal(static_cast<std::int32_t>(j + 1));
}

// The four solves shared by the affine and the second-order fits: pixel rows → (latitude,
// longitude) into plsp, geographic rows → (x, y) into spll. rowOf(x, y) and rowOf(φ, λ) give a
// design row; all parameters must be zero on entry.
template <std::size_t M, class Row>
void FitBothWays(const TCalibData& d, Row rowOf, std::array<std::array<double, M>, 2>& plsp,
                 std::array<std::array<double, M>, 2>& sppl) {
  const std::int32_t n = ValidCalQuads(d);
  if (n < 1) return;
  TMatrix a(static_cast<std::int32_t>(M), n), a2;
  TVector lat(n), lon(n), px(n), py(n);
  for (std::int32_t i = 1; i <= n; ++i) {
    const TCalQuad& q = d.CalQuads[static_cast<std::size_t>(i - 1)];
    lat.SetVal(i, q.Latitude);
    lon.SetVal(i, q.Longitude);
    px.SetVal(i, q.MapX);
    py.SetVal(i, q.MapY);
  }
  auto fill = [&](bool pixelRows) {
    for (std::int32_t i = 1; i <= n; ++i) {
      const TCalQuad& q = d.CalQuads[static_cast<std::size_t>(i - 1)];
      const std::array<double, M> row = pixelRows ? rowOf(q.MapX, q.MapY) : rowOf(q.Latitude, q.Longitude);
      for (std::size_t j = 0; j < M; ++j) a.SetVal(static_cast<std::int32_t>(j + 1), i, row[j]);
    }
    a2.Clone(a);  // the solver overwrites its matrix
  };
  fill(true);
  SolveInto(a, lat, plsp[0]);
  SolveInto(a2, lon, plsp[1]);
  fill(false);
  SolveInto(a, px, sppl[0]);
  SolveInto(a2, py, sppl[1]);
}

}  // namespace

bool TMapCalibration::RecalcGratMat() {
  const std::int32_t lines = ValidCalLines(FCalibData);
  FGratMat.Resize(5, std::max(lines, 1));
  TCurveFit fit;
  std::int32_t nPar = 0, nMer = 0;
  const double notFitted = std::numeric_limits<double>::quiet_NaN();
  for (std::int32_t k = 1; k <= lines; ++k) {
    const TCalibLine& line = FCalibData.CalLines[static_cast<std::size_t>(k - 1)];
    const bool parallel = line.LineType == TGratLineKind::gtlParallel;
    fit.Init();
    FGratMat.SetVal(1, k, parallel ? 1.0 : 0.0);
    FGratMat.SetVal(2, k, line.LineValue);
    double k0 = notFitted, k1 = notFitted, k2 = notFitted, quality;
    if (ValidLinePoints(line) >= 3) {
      ++(parallel ? nPar : nMer);
      for (std::int32_t p = 0; p < ValidLinePoints(line); ++p) {
        const TPoint& pt = line.CalPoints[static_cast<std::size_t>(p)];
        if (parallel)
          fit.EnterStatValue(pt.X, pt.Y);
        else
          fit.EnterStatValue(pt.Y, pt.X);
      }
      fit.CalcParabolFit(k0, k1, k2, quality);
    }
    FGratMat.SetVal(3, k, k0);
    FGratMat.SetVal(4, k, k1);
    FGratMat.SetVal(5, k, k2);
  }
  if (nPar >= 2 && nMer >= 2) return true;
  FGratMat.Resize(5, 1);
  FGratMat.Fill(0);
  return false;
}

void TMapCalibration::CalcEquiRectCalibration() {
  FEquRectPLSP = {};
  FEquRectSPPL = {};
  FitBothWays(
      FCalibData,
      [](double u, double v) {
        return std::array<double, 3>{1, u, v};
      },
      FEquRectPLSP, FEquRectSPPL);
}

void TMapCalibration::CalcBiquadraticCalibration() {
  FCalParsPLSP = {};
  FCalParsSPPL = {};
  // Pixel squares and products are formed from the integer coordinates (exact in Double).
  FitBothWays(
      FCalibData, [](double u, double v) { return std::array<double, 6>{1, u, v, u * u, u * v, v * v}; }, FCalParsPLSP,
      FCalParsSPPL);
}

void TMapCalibration::CalcMillerCylCalibration() {
  const std::int32_t n = ValidCalQuads(FCalibData);
  if (n < 3) return;
  TCurveFit fit;
  double k, d, quality;
  fit.Init();
  for (std::int32_t i = 0; i < n; ++i) {
    const TCalQuad& q = FCalibData.CalQuads[static_cast<std::size_t>(i)];
    fit.EnterStatValue(q.Longitude * std::numbers::pi / 180, q.MapX);
  }
  fit.CalcLinFit(k, d, quality);
  FMillercylPar[1] = {k, d};
  fit.Init();
  for (std::int32_t i = 0; i < n; ++i) {
    const TCalQuad& q = FCalibData.CalQuads[static_cast<std::size_t>(i)];
    fit.EnterStatValue(std::log(std::tan(q.Latitude * 0.4 / 180 * std::numbers::pi + 0.7853981633974483)), q.MapY);
  }
  fit.CalcLinFit(k, d, quality);
  FMillercylPar[0] = {k, d};
}

}  // namespace vek
