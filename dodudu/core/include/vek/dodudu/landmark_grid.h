#pragma once
// TLandMarkGrid: a bucket grid over the landmarks' positions that counts the landmarks of
// visible classes inside a window without visiting every landmark.

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/core_export.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vek {

/// A landmark's position, as the renderer scans it for every landmark.
struct TLandMarkPosition {
  double Latitude = 0;   ///< degrees
  double Longitude = 0;  ///< degrees
};

/// The number of landmarks at Positions whose class (Classes, same length) is visible and which
/// lie strictly inside Window (TMapQuadrilateral::Contains), by testing every one.
VEK_DODUDU_CORE_EXPORT std::int64_t CountVisibleInsideByScan(const TMapQuadrilateral& Window,
                                                             std::span<const TLandMarkPosition> Positions,
                                                             std::span<const std::uint8_t> Classes,
                                                             const std::array<bool, 256>& Visible);

/// A grid of cells over the bounding box of the landmarks' positions; within a cell the
/// landmarks are grouped by class. A count adds the group sizes of the visible classes in the
/// cells wholly inside the window, skips the cells wholly beyond one of its edges and tests the
/// landmarks of the cells its edges cross one by one, so that a window over a million landmarks
/// costs some ten thousand tests instead of a million.
///
/// The count equals CountVisibleInsideByScan for every window: a cell is taken whole only when
/// all its landmarks pass (or all fail) the strict test with a margin far above the rounding of
/// the arithmetic. Windows the margin cannot vouch for (not strictly convex, corners not finite
/// or beyond ±1e6°, edges shorter than about 1e-140°) are counted by the scan. Landmarks whose
/// coordinates are not finite or beyond ±1e6° are kept outside the cells and always tested.
class VEK_DODUDU_CORE_EXPORT TLandMarkGrid {
 public:
  /// Builds the grid over Positions and Classes (same length, at most 2^32 - 1 entries).
  /// Raises std::bad_alloc when memory runs out (the grid is then empty).
  void Build(std::span<const TLandMarkPosition> Positions, std::span<const std::uint8_t> Classes);
  /// Frees the grid's memory; Built() is false afterwards.
  void Clear();
  /// Whether Build has made a grid since the last Clear.
  bool Built() const { return FBuilt; }

  /// As CountVisibleInsideByScan over the Positions and Classes the grid was built from (the
  /// caller guarantees they are unchanged since Build).
  std::int64_t CountVisibleInside(const TMapQuadrilateral& Window, std::span<const TLandMarkPosition> Positions,
                                  std::span<const std::uint8_t> Classes, const std::array<bool, 256>& Visible) const;

 private:
  // The landmarks of one class in one cell: FOrder[Begin..End).
  struct TRun {
    std::uint32_t Begin, End;
    std::uint8_t Class;
  };
  // Per grid node, how it lies to the window (see NodePlacement in the source).
  std::vector<std::uint8_t>& NodePlacements(const TMapQuadrilateral& Window, int Sign,
                                            const std::array<double, 4>& Margin) const;

  bool FBuilt = false;
  int FSide = 0;                          // cells per row and per column
  double FLat0 = 0, FLong0 = 0;           // the south-west corner of the grid, degrees
  double FCellLat = 0, FCellLong = 0;     // a cell's extent, degrees (0 for a flat grid)
  double FExtent = 0;                     // the largest magnitude of a coordinate in the grid
  std::vector<std::uint32_t> FOrder;      // landmark indices by cell, then class
  std::vector<TRun> FRuns;                // by cell
  std::vector<std::uint32_t> FCellRuns;   // cell c has FRuns[FCellRuns[c]..FCellRuns[c + 1])
  std::vector<std::uint32_t> FOutliers;   // landmarks outside the cells
  mutable std::vector<std::uint8_t> FNodes;         // scratch of a count: node placements
  mutable std::vector<double> FLongitudeTerms;      // scratch of a count: by edge, then column
};

}  // namespace vek
