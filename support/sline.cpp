#include <vek/support/sline.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vek {

namespace {

// The parameters t at which p + t·d enters and leaves the slab lo..hi of one axis, with the
// edge at each of them. With d = 0 the whole line lies inside or outside the slab.
struct Slab {
  double tEnter, tLeave;
  double edgeEnter, edgeLeave;
};

bool SlabOf(double p, double d, double lo, double hi, Slab& slab) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  if (d == 0) {
    slab = {-inf, inf, p, p};
    return p >= lo && p <= hi;
  }
  const double tLo = (lo - p) / d, tHi = (hi - p) / d;
  slab = d > 0 ? Slab{tLo, tHi, lo, hi} : Slab{tHi, tLo, hi, lo};
  return true;
}

// The coordinate at parameter t of one axis: the slab's edge when the slab decided t,
// otherwise p + t·d kept inside lo..hi against rounding.
double CoordinateAt(double t, double p, double d, double lo, double hi, double slabT, double edge) {
  if (d != 0 && t == slabT) return edge;
  return std::clamp(p + t * d, lo, hi);
}

}  // namespace

void TSLine::LineFrom2Points(double x1, double y1, double x2, double y2) {
  FX1 = x1;
  FY1 = y1;
  FX2 = x2;
  FY2 = y2;
}

bool TSLine::ClipBox(double left, double top, double right, double bottom, double& x1, double& y1, double& x2,
                     double& y2) const {
  for (const double v : {left, top, right, bottom, FX1, FY1, FX2, FY2})
    if (!std::isfinite(v)) return false;
  const double xMin = std::min(left, right), xMax = std::max(left, right);
  const double yMin = std::min(top, bottom), yMax = std::max(top, bottom);
  const double dx = FX2 - FX1, dy = FY2 - FY1;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;

  if (dx == 0 && dy == 0) {
    if (FX1 < xMin || FX1 > xMax || FY1 < yMin || FY1 > yMax) return false;
    x1 = x2 = FX1;
    y1 = y2 = FY1;
    return true;
  }

  Slab sx, sy;
  if (!SlabOf(FX1, dx, xMin, xMax, sx) || !SlabOf(FY1, dy, yMin, yMax, sy)) return false;
  const double tEnter = std::max(sx.tEnter, sy.tEnter);
  const double tLeave = std::min(sx.tLeave, sy.tLeave);
  if (!(tEnter <= tLeave)) return false;

  const double ax = CoordinateAt(tEnter, FX1, dx, xMin, xMax, sx.tEnter, sx.edgeEnter);
  const double ay = CoordinateAt(tEnter, FY1, dy, yMin, yMax, sy.tEnter, sy.edgeEnter);
  const double bx = CoordinateAt(tLeave, FX1, dx, xMin, xMax, sx.tLeave, sx.edgeLeave);
  const double by = CoordinateAt(tLeave, FY1, dy, yMin, yMax, sy.tLeave, sy.edgeLeave);
  for (const double v : {ax, ay, bx, by})
    if (!std::isfinite(v)) return false;
  x1 = ax;
  y1 = ay;
  x2 = bx;
  y2 = by;
  return true;
}

}  // namespace vek
