/*
 * Checks TSLine, built with LineFrom2Points and clipped against an axis-aligned box by ClipBox.
 * The first test is a table of known answers covering line directions, contact with edges and
 * corners, misses, single points, an empty box and infinite inputs. The second sweeps grid lines
 * and checks that the clipped ends stay inside the box. A miss must return false and must leave
 * the four output references unchanged.
 */
#include <gtest/gtest.h>

#include <vek/support/sline.h>

#include <limits>
#include <string>
#include <vector>

namespace vek {
namespace {

// Holds the corner coordinates in the order ClipBox takes them; the "corners in any order" case
// shows the corners do not have to be ordered.
struct Box {
  double left, top, right, bottom;
};

TEST(SLine, ClipBoxKnownAnswers) {
  const Box box{0, 0, 100, 50};
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string name;
    double ax, ay, bx, by;  // the two points defining the line
    Box box;
    bool meets;
    double x1, y1, x2, y2;
  };
  // The ends come out ordered from the first point toward the second, so "horizontal, reversed"
  // swaps them, and the vertical line running from y 1000 toward 999 gives y 50 first. Worked
  // cases: "steep" runs through (10,0) and (20,100), a slope of 10, so it reaches y 50 at x 15.
  // "touches a corner" lies on x+y=0 and meets only (0,0). "passes a corner" lies on x+y=-1 and
  // misses the box.
  for (const Case& c : std::vector<Case>{
           {"horizontal", -10, 20, 5, 20, box, true, 0, 20, 100, 20},
           {"horizontal, reversed", 5, 20, -10, 20, box, true, 100, 20, 0, 20},
           {"corners in any order", -10, 20, 5, 20, {100, 50, 0, 0}, true, 0, 20, 100, 20},
           {"vertical", 30, 1000, 30, 999, box, true, 30, 50, 30, 0},
           {"on the top edge", 1, 0, 2, 0, box, true, 0, 0, 100, 0},
           {"on the right edge", 100, -5, 100, 500, box, true, 100, 0, 100, 50},
           {"diagonal", 0, 0, 1, 1, box, true, 0, 0, 50, 50},
           {"steep", 10, 0, 20, 100, box, true, 10, 0, 15, 50},
           {"shallow, through two sides", -50, 10, 150, 30, box, true, 0, 15, 100, 25},
           {"touches a corner", -10, 10, 10, -10, box, true, 0, 0, 0, 0},
           {"touches the far corner", 90, 60, 110, 40, box, true, 100, 50, 100, 50},
           {"passes beside", -10, 60, 5, 60, box, false, 0, 0, 0, 0},
           {"passes a corner", -11, 10, 10, -11, box, false, 0, 0, 0, 0},
           {"vertical beside", 101, 0, 101, 1, box, false, 0, 0, 0, 0},
           {"point inside", 40, 10, 40, 10, box, true, 40, 10, 40, 10},
           {"point on an edge", 100, 10, 100, 10, box, true, 100, 10, 100, 10},
           {"point outside", 40, 51, 40, 51, box, false, 0, 0, 0, 0},
           {"empty box on the line", 3, 7, 8, 7, {5, 7, 5, 7}, true, 5, 7, 5, 7},
           {"infinite point", -inf, 20, 5, 20, box, false, 0, 0, 0, 0},
           {"infinite box", -10, 20, 5, 20, {0, 0, inf, 50}, false, 0, 0, 0, 0},
       }) {
    TSLine line;
    line.LineFrom2Points(c.ax, c.ay, c.bx, c.by);
    // The outputs start at -1, which no case expects, so the miss branch can tell whether ClipBox
    // wrote to them.
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    // ASSERT ends the whole test on a wrong hit or miss, because the coordinate checks would mean
    // nothing after it.
    ASSERT_EQ(line.ClipBox(c.box.left, c.box.top, c.box.right, c.box.bottom, x1, y1, x2, y2), c.meets) << c.name;
    if (c.meets) {
      EXPECT_DOUBLE_EQ(x1, c.x1) << c.name;
      EXPECT_DOUBLE_EQ(y1, c.y1) << c.name;
      EXPECT_DOUBLE_EQ(x2, c.x2) << c.name;
      EXPECT_DOUBLE_EQ(y2, c.y2) << c.name;
    } else {
      EXPECT_TRUE(x1 == -1 && y1 == -1 && x2 == -1 && y2 == -1) << c.name << ": outputs changed";
    }
  }
}

TEST(SLine, EndsOnEdgesAreExactAndInsideTheBox) {
  // Grid lines across a magnified image: every clipped end lies in the box, and an end cut by
  // an edge carries that edge's coordinate exactly, so rounding to pixels never leaves the box.
  const double w = 1234.567, h = 987.25;
  for (int i = 0; i <= 40; ++i) {
    TSLine line;
    // Each line runs from x -300 to w+300, so both points lie outside the left and right edges.
    // The start y grows by 37.3 per step and the end y by 29.9, so as i grows the lines enter and
    // leave through different edges.
    line.LineFrom2Points(-300, -200 + 37.3 * i, w + 300, -150 + 29.9 * i);
    double x1, y1, x2, y2;
    if (!line.ClipBox(0, 0, w, h, x1, y1, x2, y2)) continue;
    for (const double x : {x1, x2}) EXPECT_TRUE(x >= 0 && x <= w) << i;
    for (const double y : {y1, y2}) EXPECT_TRUE(y >= 0 && y <= h) << i;
    // The comparisons use == on purpose. The first end must sit exactly on the left, top or bottom
    // edge, and the second on the right, top or bottom edge.
    EXPECT_TRUE(x1 == 0 || y1 == 0 || y1 == h) << i;
    EXPECT_TRUE(x2 == w || y2 == 0 || y2 == h) << i;
  }
}

}  // namespace
}  // namespace vek
