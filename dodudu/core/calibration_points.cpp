// Entering, removing and restoring calibration input.

#include <vek/dodudu/calibration.h>

#include <limits>

namespace vek {
namespace {

constexpr std::string_view kAddNotSupported =
    "current calibration model does not support this version of AddCalibPoint";
constexpr std::string_view kRemoveNotSupported =
    "current calibration model does not support this version of RemoveCalibPoint";

// These models store latitude and longitude in their quads. cmUTM is left out because its quads
// hold northing and easting in the same fields.
bool IsLatLongModel(TCalibModel m) {
  return m == TCalibModel::cmBiquadraticPn || m == TCalibModel::cmConicConformal ||
         m == TCalibModel::cmMillerCylindrical || m == TCalibModel::cmEquiRect;
}

// Index (0-based) of the first valid line of that kind and exactly that value, or −1.
std::int32_t FindLine(const TCalibData& d, TGratLineKind kind, double value) {
  for (std::int32_t k = 0; k < ValidCalLines(d); ++k) {
    const TCalibLine& line = d.CalLines[static_cast<std::size_t>(k)];
    // Line values are compared for exact floating-point equality, so 10.0 and 10.0000001 count as
    // different lines.
    if (line.LineType == kind && line.LineValue == value) return k;
  }
  return -1;
}

// Removes point p of line k: the line's last point takes its place; a line left empty is
// replaced by the last line.
void RemoveLinePoint(TCalibData& d, std::int32_t k, std::int32_t p) {
  TCalibLine& line = d.CalLines[static_cast<std::size_t>(k)];
  const std::int32_t last = ValidLinePoints(line) - 1;
  // The point is removed by moving the line's last point into its slot, so point order is not
  // kept; removing the last point copies it onto itself.
  line.CalPoints[static_cast<std::size_t>(p)] = line.CalPoints[static_cast<std::size_t>(last)];
  line.NumPoints = last;
  if (line.NumPoints == 0) {
    const std::int32_t lastLine = ValidCalLines(d) - 1;
    // Example: with lines A, B, C, emptying A copies C into A's slot and leaves 2 lines. When the
    // emptied line is itself the last, it is copied onto itself and simply dropped.
    line = d.CalLines[static_cast<std::size_t>(lastLine)];
    d.NumCalLines = lastLine;
  }
}

// Squared pixel distance, exact for every pair of 32-bit coordinates.
double SquaredDistance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // The differences are formed in 64 bits, so they do not overflow 32-bit arithmetic.
  const double dx = static_cast<double>(std::int64_t{x1} - x2), dy = static_cast<double>(std::int64_t{y1} - y2);
  return dx * dx + dy * dy;
}

}  // namespace

bool TMapCalibration::AddCalibPoint(TGratLineKind GratLineKind, double LineValue, std::int32_t PixPosX,
                                    std::int32_t PixPosY) {
  // Raise throws, so for any other model nothing below runs.
  if (FCalibModel != TCalibModel::cmParabolicIp) Raise(kAddNotSupported);
  TCalibData& d = FCalibData;
  std::int32_t k = FindLine(d, GratLineKind, LineValue);
  // A new line is created only when no line of that kind and value exists and the table has room;
  // otherwise k stays -1 and nothing is stored.
  if (k < 0 && ValidCalLines(d) < MaxCalLines) {
    k = ValidCalLines(d);
    d.NumCalLines = k + 1;
    TCalibLine& line = d.CalLines[static_cast<std::size_t>(k)];
    line.NumPoints = 0;
    line.LineType = GratLineKind;
    line.LineValue = LineValue;
  }
  bool stored = false;
  if (k >= 0) {
    TCalibLine& line = d.CalLines[static_cast<std::size_t>(k)];
    if (ValidLinePoints(line) < MaxLinePoints) {
      line.NumPoints = ValidLinePoints(line) + 1;
      line.CalPoints[static_cast<std::size_t>(line.NumPoints - 1)] = TPoint{PixPosX, PixPosY};
      stored = true;
    }
  }
  // The whole calibration is recomputed and repainted even when no point was stored. The result
  // tells whether the point was kept.
  RecalcCalibration();
  return stored;
}

bool TMapCalibration::AddCalibPoint(double Latit, double Longit, std::int32_t PixPosX, std::int32_t PixPosY) {
  if (!IsLatLongModel(FCalibModel)) Raise(kAddNotSupported);
  bool stored = false;
  if (ValidCalQuads(FCalibData) < MaxCalQuads) {
    FCalibData.NumCalQuads = ValidCalQuads(FCalibData) + 1;
    FCalibData.CalQuads[static_cast<std::size_t>(FCalibData.NumCalQuads - 1)] = {Latit, Longit, PixPosX, PixPosY};
    // Only a stored quad triggers a refit; the repaint happens either way.
    Refit();
    stored = true;
  }
  FLink.Repaint();
  return stored;
}

bool TMapCalibration::AddCalibPoint(double Northing, double Easting, std::int32_t Zone, THemisphere Hemisphere,
                                    std::int32_t PixPosX, std::int32_t PixPosY) {
  if (FCalibModel != TCalibModel::cmUTM) Raise(kAddNotSupported);
  const bool south = Hemisphere == THemisphere::hemiSouth;
  // The zone and hemisphere must equal the stored ones, so the assignments below restate them.
  if (Zone != FCalibData.UTMZone || south != FCalibData.UTMSouth) Raise("UTM zone parameter changed");
  bool stored = false;
  if (ValidCalQuads(FCalibData) < MaxCalQuads) {
    FCalibData.NumCalQuads = ValidCalQuads(FCalibData) + 1;
    FCalibData.UTMZone = Zone;
    FCalibData.UTMSouth = south;
    // Northing and easting are kept in the Latitude and Longitude fields of the quad.
    FCalibData.CalQuads[static_cast<std::size_t>(FCalibData.NumCalQuads - 1)] = {Northing, Easting, PixPosX, PixPosY};
    Refit();
    stored = true;
  }
  FLink.Repaint();
  return stored;
}

bool TMapCalibration::RemoveCalibPoint(TGratLineKind GratLineKind, double LineValue, std::int32_t PixPosX,
                                       std::int32_t PixPosY) {
  if (FCalibModel != TCalibModel::cmParabolicIp) Raise(kRemoveNotSupported);
  bool removed = false;
  const std::int32_t k = FindLine(FCalibData, GratLineKind, LineValue);
  if (k >= 0) {
    const TCalibLine& line = FCalibData.CalLines[static_cast<std::size_t>(k)];
    // Only the first point with exactly these pixel coordinates is removed, and only on the line
    // found by kind and value.
    for (std::int32_t p = 0; p < ValidLinePoints(line); ++p) {
      const TPoint& pt = line.CalPoints[static_cast<std::size_t>(p)];
      if (pt.X == PixPosX && pt.Y == PixPosY) {
        RemoveLinePoint(FCalibData, k, p);
        removed = true;
        break;
      }
    }
  }
  // The calibration is recomputed even when nothing was removed.
  RecalcCalibration();
  return removed;
}

bool TMapCalibration::RemoveCalibPoint(std::int32_t PixPosX, std::int32_t PixPosY) {
  bool removed = false;
  double best = std::numeric_limits<double>::max();
  TCalibData& d = FCalibData;
  if (FCalibModel == TCalibModel::cmParabolicIp) {
    std::int32_t bestLine = -1, bestPoint = -1;
    for (std::int32_t k = 0; k < ValidCalLines(d); ++k) {
      const TCalibLine& line = d.CalLines[static_cast<std::size_t>(k)];
      for (std::int32_t p = 0; p < ValidLinePoints(line); ++p) {
        const TPoint& pt = line.CalPoints[static_cast<std::size_t>(p)];
        const double dist = SquaredDistance(pt.X, pt.Y, PixPosX, PixPosY);
        // The comparison is strict, so the first of several equally near points is removed.
        if (dist < best) {
          best = dist;
          bestLine = k;
          bestPoint = p;
        }
      }
    }
    if (bestLine >= 0) {
      const TCalibLine& line = d.CalLines[static_cast<std::size_t>(bestLine)];
      // Only the most recent removal is kept for RestoreLastDeletedCalPoint; a new removal
      // overwrites it.
      FParaIpOops.LineType = line.LineType;
      FParaIpOops.LineValue = line.LineValue;
      FParaIpOops.CalPoints[0] = line.CalPoints[static_cast<std::size_t>(bestPoint)];
      FRestoreParaIpOK = true;
      RemoveLinePoint(d, bestLine, bestPoint);
      removed = true;
    }
  } else if (FCalibModel != TCalibModel::cmUndefined) {
    std::int32_t bestIx = -1;
    for (std::int32_t i = 0; i < ValidCalQuads(d); ++i) {
      const TCalQuad& q = d.CalQuads[static_cast<std::size_t>(i)];
      const double dist = SquaredDistance(q.MapX, q.MapY, PixPosX, PixPosY);
      if (dist < best) {
        best = dist;
        bestIx = i;
      }
    }
    if (bestIx >= 0) {
      FBiQuadOops = d.CalQuads[static_cast<std::size_t>(bestIx)];
      FRestoreBiQuadOK = true;
      const std::int32_t last = ValidCalQuads(d) - 1;
      // The last quad fills the removed slot, so quad order is not kept.
      d.CalQuads[static_cast<std::size_t>(bestIx)] = d.CalQuads[static_cast<std::size_t>(last)];
      d.NumCalQuads = last;
      removed = true;
    }
  }
  // Runs even under cmUndefined, where nothing is removed.
  RecalcCalibration();
  return removed;
}

// Puts the last removed point back through the AddCalibPoint overload that matches the current
// model, then clears that model family's restore flag. If the model changed since the removal, the
// saved point of the other family stays saved.
void TMapCalibration::RestoreLastDeletedCalPoint() {
  switch (FCalibModel) {
    case TCalibModel::cmParabolicIp:
      if (FRestoreParaIpOK) {
        AddCalibPoint(FParaIpOops.LineType, FParaIpOops.LineValue, FParaIpOops.CalPoints[0].X,
                      FParaIpOops.CalPoints[0].Y);
        FRestoreParaIpOK = false;
      }
      break;
    case TCalibModel::cmUTM:
      if (FRestoreBiQuadOK) {
        // The current zone and hemisphere are passed, so the UTM overload's zone check is met.
        AddCalibPoint(FBiQuadOops.Latitude, FBiQuadOops.Longitude, FCalibData.UTMZone, UTMHemisphere(),
                      FBiQuadOops.MapX, FBiQuadOops.MapY);
        FRestoreBiQuadOK = false;
      }
      break;
    case TCalibModel::cmUndefined:
      break;
    default:
      if (FRestoreBiQuadOK) {
        AddCalibPoint(FBiQuadOops.Latitude, FBiQuadOops.Longitude, FBiQuadOops.MapX, FBiQuadOops.MapY);
        FRestoreBiQuadOK = false;
      }
      break;
  }
}

}  // namespace vek
