// The cell grid's window counts against testing every landmark.

#include <vek/dodudu/landmark_grid.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace vek {
namespace {

// Puts the corners into C in control order: top-left, bottom-left, bottom-right, top-right.
TCornerArray Window(TCoords topLeft, TCoords bottomLeft, TCoords bottomRight, TCoords topRight) {
  TCornerArray w;
  w.C = {topLeft, bottomLeft, bottomRight, topRight};
  return w;
}

// The axis-parallel window [south, north] × [west, east] with its corners in control order.
TCornerArray Box(double south, double west, double north, double east) {
  // North is the top and west the left, so Box(47.5, 8.25, 52.75, 15.5) has its top-left corner at
  // (52.75, 8.25).
  return Window({north, west}, {south, west}, {south, east}, {north, east});
}

// The window turned by the angle (degrees) about its centre.
TCornerArray Turned(const TCornerArray& w, double degrees) {
  // Turns each corner about the mean of the four, treating latitude and longitude as plane
  // coordinates, so the result is a rectangle rotated in degrees, not on the sphere.
  const double a = degrees * std::acos(-1.0) / 180, cs = std::cos(a), sn = std::sin(a);
  double lat = 0, lon = 0;
  for (const TCoords& c : w.C) {
    lat += c.Latit / 4;
    lon += c.Longit / 4;
  }
  TCornerArray t;
  for (std::size_t i = 0; i < 4; ++i) {
    const double dLat = w.C[i].Latit - lat, dLon = w.C[i].Longit - lon;
    t.C[i] = {lat + cs * dLat - sn * dLon, lon + sn * dLat + cs * dLon};
  }
  return t;
}

// Positions and classes are parallel: entry i of each describes the same landmark, as Build and
// CountVisibleInside take them.
struct Landmarks {
  std::vector<TLandMarkPosition> positions;
  std::vector<std::uint8_t> classes;
  void Add(double lat, double lon, std::uint8_t cls) {
    positions.push_back({lat, lon});
    classes.push_back(cls);
  }
};

// 40 000 landmarks: half scattered at random over [45, 55] × [5, 20], half on a lattice of
// 0.25° steps (which the windows' edges and corners run through), in four classes; and a few
// with coordinates the cells cannot hold.
Landmarks Mixed() {
  Landmarks l;
  // A fixed seed keeps the same 20 000 random points on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> lat(45, 55), lon(5, 20);
  for (int i = 0; i < 20000; ++i) l.Add(lat(random), lon(random), static_cast<std::uint8_t>(i % 4));
  // (i / 100) % 41 picks one of 41 rows from 45 to 55 and i % 61 one of 61 columns from 5 to 20,
  // so 20 000 points fall on 2 501 nodes and most nodes carry several landmarks; class 3 appears
  // only in the random half.
  for (int i = 0; i < 20000; ++i) l.Add(45 + (i / 100) % 41 * 0.25, 5 + i % 61 * 0.25, static_cast<std::uint8_t>(i % 3));
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Six landmarks with NaN, infinite or huge coordinates; the around-all count at the end, 40 000
  // of 40 006, shows that none of them is counted there.
  for (const auto& [a, b] : {std::pair{nan, 10.0}, {50.0, nan}, {inf, 10.0}, {50.0, -inf}, {2e6, 10.0}, {50.0, -1e300}})
    l.Add(a, b, 0);
  return l;
}

TEST(LandMarkGrid, CountsWhatTestingEveryLandmarkCounts) {
  const Landmarks l = Mixed();
  TLandMarkGrid grid;
  grid.Build(l.positions, l.classes);
  ASSERT_TRUE(grid.Built());
  // Visibility is indexed by class, one flag for each of the 256 values.
  std::array<bool, 256> all{}, someHidden{};
  all.fill(true);
  someHidden.fill(true);
  someHidden[1] = someHidden[3] = false;
  const TCornerArray inner = Box(47.5, 8.25, 52.75, 15.5);  // edges on the lattice
  const struct {
    const char* what;
    TCornerArray window;
  } cases[] = {
      {"around all", Box(40, 0, 60, 25)},
      {"inside, edges on the lattice", inner},
      {"inside, corners in reverse order", Window(inner.C[3], inner.C[2], inner.C[1], inner.C[0])},
      {"turned by 30°", Turned(inner, 30)},
      {"turned by 90° (corners on the lattice)", Turned(Box(47.5, 8, 52.5, 13), 90)},
      {"skewed", Window({52.1, 7.3}, {46.2, 9.9}, {47.0, 18.8}, {54.9, 14.1})},
      {"half outside", Box(50, 17.5, 60, 30)},
      {"outside", Box(-10, -10, -5, -5)},
      {"one cell's width", Box(45, 12.5, 55, 12.75)},
      {"crossed", Window(inner.C[0], inner.C[2], inner.C[1], inner.C[3])},
      {"concave (a dart)", Window({54, 6}, {46, 12}, {54, 19}, {50, 12})},
      {"all corners at one point", Box(50, 10, 50, 10)},
      {"a corner not a number", Window({std::nan(""), 8}, inner.C[1], inner.C[2], inner.C[3])},
      {"corners beyond the cells' range", Box(-3e6, -3e6, 3e6, 3e6)},
      {"no window", TCornerArray{}},
  };
  // Every window is checked twice, with all classes visible and with two hidden, comparing the
  // grid's count with the scan of every landmark.
  for (const auto& c : cases)
    for (const auto* visible : {&all, &someHidden}) {
      const TMapQuadrilateral window(c.window);
      EXPECT_EQ(grid.CountVisibleInside(window, l.positions, l.classes, *visible),
                CountVisibleInsideByScan(window, l.positions, l.classes, *visible))
          << c.what << (visible == &all ? "" : ", classes 1 and 3 hidden");
    }
  const TMapQuadrilateral around(Box(40, 0, 60, 25));
  EXPECT_EQ(grid.CountVisibleInside(around, l.positions, l.classes, all), 40000);
}

// Sets the cells must still handle: 5 000 landmarks at one point, 5 000 along one latitude from 8
// to about 13, which also passes the east edge at 11, and a set whose only landmark is NaN.
TEST(LandMarkGrid, FlatAndEmptySetsOfLandmarks) {
  std::array<bool, 256> all{};
  all.fill(true);
  const TMapQuadrilateral window(Box(49, 9, 51, 11));
  Landmarks onePoint, oneLine, none;
  for (int i = 0; i < 5000; ++i) {
    onePoint.Add(50, 10, 0);
    oneLine.Add(50, 8 + i * 0.001, 0);  // crosses the window's west edge
  }
  none.Add(std::nan(""), 10, 0);
  for (const Landmarks* l : {&onePoint, &oneLine, &none}) {
    TLandMarkGrid grid;
    grid.Build(l->positions, l->classes);
    EXPECT_EQ(grid.CountVisibleInside(window, l->positions, l->classes, all),
              CountVisibleInsideByScan(window, l->positions, l->classes, all));
  }
  TLandMarkGrid grid;
  grid.Build(onePoint.positions, onePoint.classes);
  // Clear undoes Build, so Built reports false again.
  grid.Clear();
  EXPECT_FALSE(grid.Built());
}

}  // namespace
}  // namespace vek
