#pragma once
// The calibration of one map image: graticule lines, calibration points, corners, resolution
// and the UTM settings, and the enumerations around them.
//
// Two kinds of input exist, chosen by the calibration model: graticule lines (points clicked
// along a meridian or a parallel, model cmParabolicIp only) and calibration points (single
// points whose geographic position, or UTM northing/easting for cmUTM, and pixel are known).
//
// The tables are fixed arrays whose valid entries are counted by NumCalLines, NumPoints and
// NumCalQuads; entries beyond a count hold stale data. The C++ arrays are indexed from 0: the
// calibration point numbered k (k = 1..NumCalQuads) is CalQuads[k - 1], and likewise for lines
// and line points. The counts are public fields; the library clamps them to 0..the table size
// (ValidCalLines and friends) wherever it walks a table, so a record with an out-of-range count
// can never make it read or write beyond an array.

#include <vek/geobasics/ellipsoids.h>
#include <vek/support/types.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vek {

/// The six calibration models and "none" (one byte; ordinals as listed).
enum class TCalibModel : std::uint8_t {
  cmParabolicIp = 0,        ///< parabolas fitted to graticule lines, interpolated between them
  cmBiquadraticPn = 1,      ///< second-order polynomials in both directions
  cmConicConformal = 2,     ///< meridians converging on an apex, parallels as circles around it
  cmMillerCylindrical = 3,  ///< Miller's cylindrical projection
  cmEquiRect = 4,           ///< affine maps in both directions (equirectangular map)
  cmUTM = 5,                ///< affine maps between pixels and UTM northing/easting
  cmUndefined = 6,          ///< no model: every conversion is invalid
};

/// Number of TCalibModel values (cmUndefined included).
inline constexpr int CalibModelCount = 7;

/// Kind of a graticule line (one byte).
enum class TGratLineKind : std::uint8_t { gtlMeridian = 0, gtlParallel = 1 };

/// The four corners of a map image, in the order in which files list them.
enum class TCorners : std::uint8_t { gcoTopLeft = 0, gcoBottomLeft = 1, gcoBottomRight = 2, gcoTopRight = 3 };

/// A geographic position: latitude Latit and longitude Longit in degrees, north and east positive.
struct TCoords {
  double Latit = 0;
  double Longit = 0;
  friend bool operator==(const TCoords&, const TCoords&) = default;
};

/// The geographic positions of the four corners of a map image, indexed by TCorners (or by
/// 0..3 in TCorners order).
struct TCornerArray {
  std::array<TCoords, 4> C{};

  TCoords& operator[](TCorners c) { return C[static_cast<std::size_t>(c)]; }
  const TCoords& operator[](TCorners c) const { return C[static_cast<std::size_t>(c)]; }
  TCoords& operator[](std::size_t i) { return C[i]; }
  const TCoords& operator[](std::size_t i) const { return C[i]; }
  friend bool operator==(const TCornerArray&, const TCornerArray&) = default;
};

/// One calibration point.
struct TCalQuad {
  double Latitude = 0;    ///< latitude in degrees; for cmUTM the UTM northing in metres
  double Longitude = 0;   ///< longitude in degrees; for cmUTM the UTM easting in metres
  std::int32_t MapX = 0;  ///< pixel column in the full-size map image
  std::int32_t MapY = 0;  ///< pixel row in the full-size map image
  friend bool operator==(const TCalQuad&, const TCalQuad&) = default;
};

/// Most points on one graticule line.
inline constexpr std::int32_t MaxLinePoints = 10;
/// Most graticule lines of one calibration.
inline constexpr std::int32_t MaxCalLines = 25;
/// Most calibration points of one calibration.
inline constexpr std::int32_t MaxCalQuads = 200;

/// One graticule line with the pixels clicked on it.
struct TCalibLine {
  TGratLineKind LineType = TGratLineKind::gtlMeridian;  ///< meridian or parallel
  double LineValue = 0;                           ///< longitude of the meridian or latitude of the parallel, degrees
  std::int32_t NumPoints = 0;                     ///< valid entries of CalPoints (0..MaxLinePoints)
  std::array<TPoint, MaxLinePoints> CalPoints{};  ///< pixel positions on the line
  friend bool operator==(const TCalibLine&, const TCalibLine&) = default;
};

/// The whole calibration of one map. A plain value type: copying copies everything.
struct TCalibData {
  std::string MapFName;          ///< file name of the map image (UTF-8)
  std::string Caption;           ///< caption of the map (UTF-8)
  TCornerArray Corners;          ///< geographic positions of the image's corners (computed)
  double Resolution = 0;         ///< metres per pixel along the image's horizontal middle line; 0 = unknown
  std::int32_t NumCalLines = 0;  ///< valid entries of CalLines (0..MaxCalLines)
  std::array<TCalibLine, MaxCalLines> CalLines{};  ///< graticule lines
  std::int32_t NumCalQuads = 0;                    ///< valid entries of CalQuads (0..MaxCalQuads)
  std::array<TCalQuad, MaxCalQuads> CalQuads{};    ///< calibration points
  std::int32_t UTMZone = 0;  ///< UTM zone of a cmUTM calibration (1..60); −1 after clearing, 0 when new
  bool UTMSouth = false;     ///< the UTM zone lies in the southern hemisphere
  TGeoEllipsoid Ellipsoid = TGeoEllipsoid::gelWGS84;  ///< ellipsoid of the UTM conversions
  friend bool operator==(const TCalibData&, const TCalibData&) = default;
};

/// NumCalLines clamped to 0..MaxCalLines.
inline std::int32_t ValidCalLines(const TCalibData& d) { return std::clamp(d.NumCalLines, 0, MaxCalLines); }
/// NumPoints clamped to 0..MaxLinePoints.
inline std::int32_t ValidLinePoints(const TCalibLine& l) { return std::clamp(l.NumPoints, 0, MaxLinePoints); }
/// NumCalQuads clamped to 0..MaxCalQuads.
inline std::int32_t ValidCalQuads(const TCalibData& d) { return std::clamp(d.NumCalQuads, 0, MaxCalQuads); }

}  // namespace vek
