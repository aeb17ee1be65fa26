#pragma once
// The series of grid lines first, first + step, ... below end, walked so that absurd spacings
// finish quickly: only the lines whose value lies in [visibleLow, visibleHigh] are visited, and
// when more than maxLines of those remain, every k-th is taken so that at most maxLines are.

#include <algorithm>
#include <cmath>

namespace vek::gridlines {

template <class Draw>
void ForEach(double first, double step, double end, double visibleLow, double visibleHigh, double maxLines,
             Draw&& draw) {
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(first) || !std::isfinite(end) || first >= end) return;
  const double count = std::ceil((end - first) / step);  // lines first + i·step < end: i < count (at most)
  double i0 = 0, i1 = count + 1;
  if (std::isfinite(visibleLow)) i0 = std::max(i0, std::floor((visibleLow - first) / step));
  if (std::isfinite(visibleHigh)) i1 = std::min(i1, std::ceil((visibleHigh - first) / step) + 1);
  if (!(i1 > i0)) return;
  const double stride = std::max(1.0, std::ceil((i1 - i0) / std::max(maxLines, 1.0)));
  for (double i = i0; i < i1; i += stride) {
    const double v = first + i * step;
    if (!(v < end)) break;
    draw(v);
  }
}

}  // namespace vek::gridlines
