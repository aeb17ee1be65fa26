#pragma once
// An infinite straight line in the plane and its clipping to a box.

#include <vek/support/export.h>

namespace vek {

/// A straight line of infinite length, given by two points on it. A new line is the single
/// point (0, 0) (see LineFrom2Points).
class VEK_SUPPORT_EXPORT TSLine {
 public:
  /// Makes this the line through (x1, y1) and (x2, y2), directed from the first point to the
  /// second. Two equal points define no direction: the line then stands for that single
  /// point, which ClipBox reports when it lies in the box.
  void LineFrom2Points(double x1, double y1, double x2, double y2);

  /// Clips the line to the box spanned by the corners (left, top) and (right, bottom); the
  /// corners may be given in any order and the box edges belong to the box. Returns true when
  /// the line meets the box and sets (x1, y1), (x2, y2) to the first and the last point of the
  /// line inside it, in the direction of the line. A line that only touches a corner gives that
  /// corner twice. An end that lies on an edge has that edge's coordinate exactly. Returns
  /// false, leaving the outputs unchanged, when the line misses the box, when any point or box
  /// coordinate is not finite, or when the clipping overflows the Double range (coordinates
  /// near ±1e308, or two defining points so close that the direction is subnormal).
  bool ClipBox(double left, double top, double right, double bottom, double& x1, double& y1, double& x2,
               double& y2) const;

 private:
  double FX1 = 0;
  double FY1 = 0;
  double FX2 = 0;
  double FY2 = 0;
};

}  // namespace vek
