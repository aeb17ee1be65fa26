#include <vek/dodudu/landmark_grid.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vek {

namespace {

// Coordinates beyond this magnitude (degrees) are not placed in cells, and windows with such
// corners are counted by the scan: the margins below then stay far from overflow.
constexpr double kCoordinateLimit = 1e6;
// About this many landmarks per cell, and at most this many cells per row and column.
constexpr double kLandMarksPerCell = 64;
constexpr int kMaxSide = 256;
// The margin of a sure sign of edge j's cross product a·(longitude difference) + b·(latitude
// difference), relative to (|a| + |b|) × the largest coordinate difference: the rounding of
// such a cross product stays below a thousandth of it.
constexpr double kRelativeMargin = 1e-12;
// Margins below this are refused: the product of two such cross products must not underflow.
constexpr double kSmallestMargin = 1e-140;

// Node placement bits: bit j (0..3) set when the node lies surely beyond edge j; kSurelyInside
// when it lies surely inside every edge.
constexpr std::uint8_t kBeyondAnEdge = 15;
constexpr std::uint8_t kSurelyInside = 16;

bool Placeable(const TLandMarkPosition& p) {
  return std::abs(p.Latitude) <= kCoordinateLimit && std::abs(p.Longitude) <= kCoordinateLimit;  // false for NaN
}

// The cell of a coordinate: value's distance from origin in cells, cut to 0..side - 1.
unsigned CellIndex(double value, double origin, double perCell, int side) {
  const double k = (value - origin) * perCell;  // 0 or more for a placed landmark
  return static_cast<unsigned>(std::min(k, static_cast<double>(side - 1)));
}

}  // namespace

std::int64_t CountVisibleInsideByScan(const TMapQuadrilateral& Window, std::span<const TLandMarkPosition> Positions,
                                      std::span<const std::uint8_t> Classes, const std::array<bool, 256>& Visible) {
  std::int64_t inside = 0;
  for (std::size_t i = 0; i < Positions.size(); ++i) {
    const bool in = Window.Contains(Positions[i].Latitude, Positions[i].Longitude);
    inside += static_cast<int>(in) & static_cast<int>(Visible[Classes[i]]);  // no branch
  }
  return inside;
}

void TLandMarkGrid::Clear() {
  *this = TLandMarkGrid();
}

void TLandMarkGrid::Build(std::span<const TLandMarkPosition> Positions, std::span<const std::uint8_t> Classes) {
  Clear();
  double latMin = std::numeric_limits<double>::infinity(), latMax = -latMin;
  double longMin = latMin, longMax = -latMin;
  std::size_t placed = 0;
  for (const TLandMarkPosition& p : Positions) {
    if (!Placeable(p)) continue;
    ++placed;
    latMin = std::min(latMin, p.Latitude);
    latMax = std::max(latMax, p.Latitude);
    longMin = std::min(longMin, p.Longitude);
    longMax = std::max(longMax, p.Longitude);
  }
  FSide = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(placed) / kLandMarksPerCell)), 1, kMaxSide);
  if (placed > 0) {
    FLat0 = latMin;
    FLong0 = longMin;
    FCellLat = (latMax - latMin) / FSide;
    FCellLong = (longMax - longMin) / FSide;
    FExtent = std::max({std::abs(latMin), std::abs(latMax), std::abs(longMin), std::abs(longMax)});
  }
  const double perCellLat = FCellLat > 0 ? 1 / FCellLat : 0, perCellLong = FCellLong > 0 ? 1 / FCellLong : 0;

  // The landmarks by cell and, within a cell, by class: counting sorts, one pass counting cells
  // and classes, one placing the landmarks by cell in class order (which a list of more than
  // one class first takes from a placing by class).
  const std::size_t cells = static_cast<std::size_t>(FSide) * static_cast<std::size_t>(FSide);
  constexpr std::uint32_t kNoCell = ~std::uint32_t{0};
  std::vector<std::uint32_t> cellOf(Positions.size());
  std::vector<std::uint32_t> next(cells + 1, 0);
  std::array<std::uint32_t, 257> classNext{};
  for (std::size_t i = 0; i < Positions.size(); ++i) {
    const TLandMarkPosition& p = Positions[i];
    if (!Placeable(p)) {
      cellOf[i] = kNoCell;
      FOutliers.push_back(static_cast<std::uint32_t>(i));
      continue;
    }
    cellOf[i] = CellIndex(p.Latitude, FLat0, perCellLat, FSide) * static_cast<unsigned>(FSide) +
                CellIndex(p.Longitude, FLong0, perCellLong, FSide);
    ++next[cellOf[i] + 1];
    ++classNext[Classes[i] + 1u];
  }
  for (std::size_t c = 1; c <= cells; ++c) next[c] += next[c - 1];
  const std::vector<std::uint32_t> cellStart = next;
  FOrder.resize(placed);
  const auto place = [&](std::size_t i) { FOrder[next[cellOf[i]]++] = static_cast<std::uint32_t>(i); };
  const auto classes = std::count_if(classNext.begin() + 1, classNext.end(), [](std::uint32_t n) { return n > 0; });
  if (classes <= 1) {
    for (std::size_t i = 0; i < Positions.size(); ++i)
      if (cellOf[i] != kNoCell) place(i);
  } else {
    for (std::size_t c = 1; c < classNext.size(); ++c) classNext[c] += classNext[c - 1];
    std::vector<std::uint32_t> byClass(placed);
    for (std::size_t i = 0; i < Positions.size(); ++i)
      if (cellOf[i] != kNoCell) byClass[classNext[Classes[i]]++] = static_cast<std::uint32_t>(i);
    for (std::uint32_t i : byClass) place(i);
  }

  // The runs of equal class within each cell.
  FCellRuns.assign(cells + 1, 0);
  for (std::size_t c = 0; c < cells; ++c) {
    FCellRuns[c + 1] = FCellRuns[c];
    for (std::uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) {
      const std::uint8_t cls = Classes[FOrder[k]];
      if (FCellRuns[c + 1] > FCellRuns[c] && FRuns.back().Class == cls) {
        FRuns.back().End = k + 1;
      } else {
        FRuns.push_back({k, k + 1, cls});
        ++FCellRuns[c + 1];
      }
    }
  }
  FBuilt = true;
}

// A node of the grid is placed surely inside the window when every edge's cross product has
// the window's inner sign by more than the edge's margin, and surely beyond edge j when that
// edge's cross product has the outer sign by more than the margin. Every point of a cell whose
// four nodes are surely inside is then inside by the strict test, and every point of a cell
// whose four nodes are surely beyond the same edge is outside (it cannot be beyond all four
// edges of a convex window at once: the four cross products add up to twice its area).
std::vector<std::uint8_t>& TLandMarkGrid::NodePlacements(const TMapQuadrilateral& Window, int Sign,
                                                         const std::array<double, 4>& Margin) const {
  const std::size_t side = static_cast<std::size_t>(FSide) + 1;
  // A cross product is the sum of a term of the node's column and one of its row: the column
  // terms are taken once.
  FLongitudeTerms.resize(4 * side);
  for (std::size_t j = 0; j < 4; ++j)
    for (std::size_t c = 0; c < side; ++c)
      FLongitudeTerms[j * side + c] = Window.EdgeLongitudeTerm(j, FLong0 + static_cast<double>(c) * FCellLong);
  FNodes.assign(side * side, kSurelyInside);
  for (std::size_t r = 0; r < side; ++r) {
    const double lat = FLat0 + static_cast<double>(r) * FCellLat;
    std::uint8_t* row = &FNodes[r * side];
    for (std::size_t j = 0; j < 4; ++j) {
      const double latitudeTerm = Window.EdgeLatitudeTerm(j, lat);
      const double* longitudeTerms = &FLongitudeTerms[j * side];
      const std::uint8_t beyond = static_cast<std::uint8_t>(1u << j);
      for (std::size_t c = 0; c < side; ++c) {
        const double e = Sign * (longitudeTerms[c] + latitudeTerm);
        row[c] = static_cast<std::uint8_t>((e > Margin[j] ? row[c] : row[c] & ~kSurelyInside) |
                                           (e < -Margin[j] ? beyond : 0));
      }
    }
  }
  return FNodes;
}

std::int64_t TLandMarkGrid::CountVisibleInside(const TMapQuadrilateral& Window,
                                               std::span<const TLandMarkPosition> Positions,
                                               std::span<const std::uint8_t> Classes,
                                               const std::array<bool, 256>& Visible) const {
  const TCornerArray& corners = Window.Corners();
  double extent = FExtent;
  for (const TCoords& c : corners.C) extent = std::max({extent, std::abs(c.Latit), std::abs(c.Longit)});
  if (!FBuilt || !(extent <= kCoordinateLimit)) return CountVisibleInsideByScan(Window, Positions, Classes, Visible);

  // The margins, and the window's inner sign, which the two corners off each edge must show
  // surely (the window is then strictly convex).
  std::array<double, 4> margin{};
  for (std::size_t j = 0; j < 4; ++j) {
    const auto [a, b] = Window.EdgeFactors(j);
    margin[j] = kRelativeMargin * (std::abs(a) + std::abs(b)) * (1 + 2 * extent);
    if (!(margin[j] >= kSmallestMargin)) return CountVisibleInsideByScan(Window, Positions, Classes, Visible);
  }
  const int sign = Window.Edge(0, corners[std::size_t{1}].Latit, corners[std::size_t{1}].Longit) > 0 ? 1 : -1;
  for (std::size_t j = 0; j < 4; ++j)
    for (std::size_t off : {(j + 1) % 4, (j + 2) % 4})
      if (!(sign * Window.Edge(j, corners[off].Latit, corners[off].Longit) > margin[j]))
        return CountVisibleInsideByScan(Window, Positions, Classes, Visible);

  const std::vector<std::uint8_t>& nodes = NodePlacements(Window, sign, margin);
  const std::size_t side = static_cast<std::size_t>(FSide);
  std::int64_t inside = 0;
  for (std::size_t r = 0; r < side; ++r)
    for (std::size_t c = 0; c < side; ++c) {
      const std::size_t n = r * (side + 1) + c;
      const std::uint8_t placement = nodes[n] & nodes[n + 1] & nodes[n + side + 1] & nodes[n + side + 2];
      if ((placement & kBeyondAnEdge) != 0) continue;
      const std::size_t cell = r * side + c;
      for (std::uint32_t k = FCellRuns[cell]; k < FCellRuns[cell + 1]; ++k) {
        const TRun& run = FRuns[k];
        if (!Visible[run.Class]) continue;
        if ((placement & kSurelyInside) != 0) {
          inside += run.End - run.Begin;
          continue;
        }
        constexpr std::uint32_t kAhead = 8;  // positions lie scattered: fetched ahead into the cache
        for (std::uint32_t o = run.Begin; o < run.End; ++o) {
          if (o + kAhead < FOrder.size()) __builtin_prefetch(&Positions[FOrder[o + kAhead]]);
          const TLandMarkPosition& p = Positions[FOrder[o]];
          inside += Window.Contains(p.Latitude, p.Longitude);
        }
      }
    }
  for (std::uint32_t i : FOutliers)
    inside += Visible[Classes[i]] && Window.Contains(Positions[i].Latitude, Positions[i].Longitude);
  return inside;
}

}  // namespace vek
