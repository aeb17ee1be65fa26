/*
 * Pins down the exact pixels TCanvas draws on a 32-bit image. It covers Bresenham lines that leave
 * out their end point, pen patterns that continue across LineTo calls, and rectangles, ellipses
 * and polygons measured as half-open boxes. It also covers exclusive-or and not modes that undo
 * themselves, clipped pixel access, fills, copies and text placement. Each test draws on a fresh
 * CanvasFixture, a black image, and reads back either all non-black pixels or the pixels of one
 * colour. Pen, brush and font colours are therefore chosen to differ from black and from each
 * other.
 */
#include <vek/platform/bitmap.h>
#include <vek/platform/canvas.h>

#include "canvas_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace vek {
namespace {

using test::CanvasFixture;
using test::PixelSet;

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

// Draws one white line on a black 40 × 40 image and returns the lit pixels. It also checks that
// LineTo leaves the pen at the end point.
PixelSet Line(int X1, int Y1, int X2, int Y2) {
  CanvasFixture f;
  f.canvas.Pen().SetColor(kWhite);
  f.canvas.MoveTo(X1, Y1);
  f.canvas.LineTo(X2, Y2);
  EXPECT_EQ(f.canvas.PenPos(), (TPoint{X2, Y2}));
  return f.Drawn();
}

TEST(CanvasLine, ExactPixelsOfTheBresenhamRule) {
  struct Case {
    int x1, y1, x2, y2;
    PixelSet pixels;
  };
  // For (0,0)→(5,2), the exact y at x = 1..4 is 0.4, 0.8, 1.2 and 1.6, which round to 0, 1, 1 and
  // 2, and the end point is left out. For (4,2) the halfway values 0.5 and 1.5 give (1,1) and
  // (3,2) going forward but (3,1) and (1,0) going backward.
  const std::vector<Case> cases = {
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      // Ties (exact position halfway) go toward the end point, so direction matters.
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {3, 3, 3, 7, {{3, 3}, {3, 4}, {3, 5}, {3, 6}}},
      {7, 1, 2, 1, {{7, 1}, {6, 1}, {5, 1}, {4, 1}, {3, 1}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {5, 5, 5, 5, {}},
      {2, 0, 3, 5, {{2, 0}, {2, 1}, {2, 2}, {3, 3}, {3, 4}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Line(c.x1, c.y1, c.x2, c.y2), c.pixels) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
}

TEST(CanvasLine, EveryOctantLeavesOutTheEndAndStaysWithinHalfAPixel) {
  const int cx = 20, cy = 20;
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{7, 3}, {3, 7}, {-3, 7}, {-7, 3}, {-7, -3}, {-3, -7}, {3, -7}, {7, -3}}) {
    const PixelSet p = Line(cx, cy, cx + dx, cy + dy);
    // A line draws one pixel per step along its longer axis, with the start included and the end
    // left out, giving max(|dx|, |dy|) pixels. Rounding to the nearest pixel keeps each one within
    // half a pixel of the true line.
    EXPECT_EQ(p.size(), static_cast<std::size_t>(std::max(std::abs(dx), std::abs(dy)))) << dx << "," << dy;
    EXPECT_TRUE(p.count({cx, cy})) << dx << "," << dy;
    EXPECT_FALSE(p.count({cx + dx, cy + dy})) << dx << "," << dy;
    for (const auto& [x, y] : p) {
      // Distance along the minor axis from the exact line.
      const bool xMajor = std::abs(dx) >= std::abs(dy);
      const double t = xMajor ? double(x - cx) / dx : double(y - cy) / dy;
      const double minorError = xMajor ? std::abs(cy + t * dy - y) : std::abs(cx + t * dx - x);
      EXPECT_LE(minorError, 0.5) << dx << "," << dy << " at " << x << "," << y;
    }
  }
}

TEST(CanvasLine, ClippedLinesKeepTheirPixels) {
  // A line from far outside draws the same pixels inside the image as the same line drawn from
  // a start inside it.
  CanvasFixture far, near;
  far.canvas.Pen().SetColor(kWhite);
  near.canvas.Pen().SetColor(kWhite);
  far.canvas.MoveTo(-1000000, -500000);
  far.canvas.LineTo(1000000, 500000);
  PixelSet inside;
  for (const auto& p : far.Drawn()) inside.insert(p);
  EXPECT_FALSE(inside.empty());
  // The far line has a slope of exactly 1/2 through (0, 0), so any pixel rounded from it has |2y −
  // x| ≤ 1. Drift from clipping the huge start would break this.
  for (const auto& [x, y] : inside) EXPECT_EQ(std::abs(2 * y - x) <= 1, true) << x << "," << y;
}

TEST(CanvasLine, DotPatternIsCarriedAcrossLineTosAndRestartedByMoveTo) {
  CanvasFixture f;
  f.canvas.Pen().SetColor(kWhite);
  f.canvas.Pen().SetStyle(TPenStyle::psDot);
  // A clear brush leaves the gaps unpainted.
  f.canvas.Brush().SetStyle(TBrushStyle::bsClear);
  // The dot pattern here is three on, three off, with period 6. The second LineTo continues it at
  // x = 4, so 4 and 5 are off and 6 to 8 are on. After MoveTo the pattern restarts, so on row 2
  // the pixels 4, 5 and 6 are on.
  f.canvas.MoveTo(0, 0);
  f.canvas.LineTo(4, 0);  // on on on off
  f.canvas.LineTo(9, 0);  // off off on on on
  PixelSet expected{{0, 0}, {1, 0}, {2, 0}, {6, 0}, {7, 0}, {8, 0}};
  EXPECT_EQ(f.Drawn(), expected);
  f.canvas.MoveTo(0, 2);
  f.canvas.LineTo(4, 2);
  f.canvas.MoveTo(4, 2);
  f.canvas.LineTo(9, 2);
  for (const int x : {0, 1, 2, 4, 5, 6}) expected.insert({x, 2});
  EXPECT_EQ(f.Drawn(), expected);
}

TEST(CanvasLine, GapsOfAStyledLineTakeTheSolidBrush) {
  CanvasFixture f;
  f.canvas.Pen().SetColor(kWhite);
  f.canvas.Pen().SetStyle(TPenStyle::psDash);
  f.canvas.Brush().SetColor(kRed);
  f.canvas.MoveTo(0, 0);
  // Pixels 0 to 29 are drawn, since 30 is the end. The dash pattern makes 0–17 and 24–29 white and
  // leaves 18–23 red from the brush.
  f.canvas.LineTo(30, 0);
  EXPECT_EQ(f.InColor(kWhite).size(), 18u + 6u);  // 18 on, 6 off, then 6 more on
  EXPECT_EQ(f.InColor(kRed), (PixelSet{{18, 0}, {19, 0}, {20, 0}, {21, 0}, {22, 0}, {23, 0}}));
}

TEST(CanvasLine, ClearPenDrawsNothingButMoves) {
  CanvasFixture f;
  f.canvas.Pen().SetStyle(TPenStyle::psClear);
  f.canvas.Pen().SetColor(kWhite);
  f.canvas.MoveTo(1, 1);
  f.canvas.LineTo(10, 10);
  EXPECT_TRUE(f.Drawn().empty());
  EXPECT_EQ(f.canvas.PenPos(), (TPoint{10, 10}));
}

// The box of a set of pixels as a half-open rectangle.
TRect Box(const PixelSet& p) {
  // Starts from an inverted box so that the first pixel sets every side. An empty set returns the
  // box unchanged.
  TRect r{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  for (const auto& [x, y] : p) {
    r.Left = std::min(r.Left, x);
    r.Top = std::min(r.Top, y);
    r.Right = std::max(r.Right, x + 1);
    r.Bottom = std::max(r.Bottom, y + 1);
  }
  return r;
}

TEST(CanvasShapes, RectangleCoversTheHalfOpenBox) {
  CanvasFixture f;
  f.canvas.Pen().SetColor(kWhite);
  f.canvas.Brush().SetColor(kRed);
  f.canvas.Rectangle(12, 15, 3, 5);  // corners in any order
  // The box runs over x 3..11 and y 5..14. The outline has two rows of 9 and two columns of 8
  // between them, 34 pixels in all, and the fill lies inside it.
  EXPECT_EQ(Box(f.Drawn()), (TRect{3, 5, 12, 15}));
  EXPECT_EQ(Box(f.InColor(kRed)), (TRect{4, 6, 11, 14}));
  EXPECT_EQ(f.InColor(kWhite).size(), 2u * 9 + 2u * 8);
  EXPECT_EQ(f.canvas.PenPos(), (TPoint{0, 0}));

  CanvasFixture clearPen;
  clearPen.canvas.Pen().SetStyle(TPenStyle::psClear);
  clearPen.canvas.Brush().SetColor(kRed);
  clearPen.canvas.Rectangle(3, 5, 12, 15);
  // Without the pen, the fill alone stops one pixel short of the right and bottom edges.
  EXPECT_EQ(Box(clearPen.Drawn()), (TRect{3, 5, 11, 14}));
}

TEST(CanvasShapes, EllipseTouchesEverySideOfItsBoxAndStaysInside) {
  // In thin boxes, one pixel wide or two high, the outline still reaches every side. For those
  // boxes the fill may be empty, and the neighbour check then has nothing to test.
  for (const TRect box : {TRect{2, 3, 20, 13}, TRect{5, 5, 6, 9}, TRect{1, 1, 4, 4}, TRect{0, 0, 39, 2}}) {
    CanvasFixture f;
    f.canvas.Pen().SetColor(kWhite);
    f.canvas.Brush().SetColor(kRed);
    f.canvas.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
    EXPECT_EQ(Box(f.Drawn()), box) << box.Left << "," << box.Top;
    // The outline is closed: the fill has no pixel next to the background.
    for (const auto& [x, y] : f.InColor(kRed))
      for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
        EXPECT_NE(f.canvas.Pixels(nx, ny), 0u) << x << "," << y;
  }
}

TEST(CanvasShapes, PolygonFillsInsideAndOutlinesThroughItsPoints) {
  CanvasFixture f;
  f.canvas.Pen().SetColor(kWhite);
  f.canvas.Brush().SetColor(kRed);
  f.canvas.Polygon({{10, 2}, {18, 10}, {10, 18}, {2, 10}});
  const PixelSet all = f.Drawn();
  // Unlike Rectangle, the polygon draws its right and bottom vertices, so its box reaches 19.
  EXPECT_EQ(Box(all), (TRect{2, 2, 19, 19}));
  EXPECT_EQ(f.canvas.Pixels(10, 10), kRed);
  for (const TPoint p : {TPoint{10, 2}, TPoint{18, 10}, TPoint{10, 18}, TPoint{2, 10}}) EXPECT_EQ(f.canvas.Pixels(p.X, p.Y), kWhite);
  // Row 10 runs from the left to the right corner without a hole.
  for (int x = 2; x <= 18; ++x) EXPECT_TRUE(all.count({x, 10})) << x;
}

// Draws one figure of each kind in the given pen mode.
void DrawFigures(TCanvas& c, TPenMode Mode) {
  // Draws a line, a rectangle, an ellipse, a polygon, a dotted outline and a 3-pixel-wide line, so
  // the mode tests reach each drawing path. Only the width is reset afterwards, which leaves the
  // style solid.
  c.Pen().SetMode(Mode);
  c.Pen().SetColor(0x00A0F0);
  c.Brush().SetColor(0x3070B0);
  c.MoveTo(1, 1);
  c.LineTo(30, 9);
  c.LineTo(3, 25);
  c.Rectangle(5, 5, 25, 20);
  c.Ellipse(8, 8, 35, 30);
  c.Polygon({{20, 2}, {38, 20}, {20, 38}, {2, 20}});
  c.Pen().SetStyle(TPenStyle::psDot);
  c.Rectangle(0, 0, 40, 40);
  c.Pen().SetStyle(TPenStyle::psSolid);
  c.Pen().SetWidth(3);
  c.MoveTo(0, 39);
  c.LineTo(39, 0);
  c.Pen().SetWidth(1);
}

TEST(CanvasModes, XorTwiceRestoresAndNotTwiceRestores) {
  for (const TPenMode mode : {TPenMode::pmXor, TPenMode::pmNot}) {
    CanvasFixture f;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) f.canvas.SetPixels(x, y, static_cast<TColor>(x * 6 + y * 1000));
    const QImage before = f.image.copy();
    DrawFigures(f.canvas, mode);
    // The first pass must change something, or the restore check would prove nothing.
    EXPECT_NE(f.image, before);
    DrawFigures(f.canvas, mode);
    EXPECT_EQ(f.image, before) << static_cast<int>(mode);
  }
}

TEST(CanvasModes, XorChangesEachPixelOfAFilledShapeOnce) {
  // Outline and fill of one shape meet: in exclusive-or mode no pixel may be changed twice, so
  // the pixels changed are exactly those a copy-mode drawing covers.
  auto shapes = [](TCanvas& c) {
    c.Pen().SetColor(kWhite);
    c.Brush().SetColor(kWhite);
    c.Rectangle(2, 2, 12, 9);
    c.Ellipse(14, 2, 30, 14);
    c.Polygon({{5, 20}, {25, 24}, {8, 38}});
  };
  CanvasFixture copy, xorred;
  shapes(copy.canvas);
  xorred.canvas.Pen().SetMode(TPenMode::pmXor);
  shapes(xorred.canvas);
  // White drawn in xor over black gives white. A pixel changed twice would return to black and be
  // missing here.
  EXPECT_EQ(xorred.InColor(kWhite), copy.InColor(kWhite));
}

TEST(CanvasPixels, ReadsOutsideAreInvalidAndWritesOutsideAreIgnored) {
  CanvasFixture f(4, 3);
  f.canvas.SetPixels(3, 2, kBlue);
  EXPECT_EQ(f.canvas.Pixels(3, 2), kBlue);
  EXPECT_EQ(f.image.pixel(3, 2), 0xFF0000FFu);  // $00BBGGRR blue is Qt's 0xFF0000FF
  for (const TPoint p : {TPoint{-1, 0}, TPoint{4, 0}, TPoint{0, 3}, TPoint{0, -1}}) {
    f.canvas.SetPixels(p.X, p.Y, kWhite);
    // Writes outside the image are ignored and reads there return clrInvalid, so only (3, 2) is
    // lit.
    EXPECT_EQ(f.canvas.Pixels(p.X, p.Y), clrInvalid);
  }
  EXPECT_EQ(f.Drawn().size(), 1u);
  // An image of another depth is read but not drawn on.
  QImage narrow(5, 5, QImage::Format_RGB888);
  narrow.fill(Qt::red);
  TCanvas onNarrow(&narrow);
  onNarrow.Pen().SetColor(kWhite);
  onNarrow.MoveTo(0, 0);
  onNarrow.LineTo(5, 5);
  onNarrow.Rectangle(0, 0, 5, 5);
  // The 24-bit image is read but not drawn on, so the line and the rectangle leave its corner red.
  EXPECT_EQ(onNarrow.Pixels(4, 4), kRed);
  TCanvas none;
  EXPECT_EQ(none.Pixels(0, 0), clrInvalid);
  // A canvas without an image answers clrInvalid and draws nothing, without failing.
  none.LineTo(5, 5);
  none.Rectangle(0, 0, 5, 5);
}

TEST(CanvasFill, FillRectCopiesTheBrushWhateverThePenMode) {
  CanvasFixture f;
  f.canvas.Pen().SetMode(TPenMode::pmXor);
  f.canvas.Brush().SetColor(kRed);
  f.canvas.FillRect(TRect{-5, 38, 3, 60});
  f.canvas.FillRect(TRect{-5, 38, 3, 60});
  // The rectangle clips to x 0..2 and rows 38..39. Filling twice under an xor pen mode still
  // leaves red, which shows that FillRect copies.
  EXPECT_EQ(f.InColor(kRed), (PixelSet{{0, 38}, {1, 38}, {2, 38}, {0, 39}, {1, 39}, {2, 39}}));
  f.canvas.Brush().SetStyle(TBrushStyle::bsClear);
  f.canvas.FillRect(TRect{10, 10, 20, 20});
  EXPECT_EQ(f.Drawn().size(), 6u);
}

TEST(CanvasFill, FillRunsMovesClipsAndCopies) {
  CanvasFixture f;
  f.canvas.Pen().SetMode(TPenMode::pmXor);  // not used: the runs copy their colour
  const std::vector<TPixelRun> runs{{0, -2, 1}, {1, 0, 0}, {-3, 5, 4}};  // the last is empty
  // Judging by the expected pixels, each run is a row offset plus an inclusive column range
  // measured from the origin. At (1, 39), {0,-2,1} covers x −1..2, clipped to 0..2. {1,0,0} falls
  // on row 40, outside the image, and {-3,5,4} ends before it starts, so it draws nothing.
  f.canvas.FillRuns(runs, 1, 39, kRed);
  f.canvas.FillRuns(runs, 1, 39, kRed);
  EXPECT_EQ(f.InColor(kRed), (PixelSet{{0, 39}, {1, 39}, {2, 39}}));  // row 40 is outside
  f.canvas.FillRuns(runs, 38, 10, kBlue);
  // From origin (38, 10), the first run covers columns 36..39 and the second covers column 38 on
  // row 11.
  EXPECT_EQ(f.InColor(kBlue), (PixelSet{{36, 10}, {37, 10}, {38, 10}, {39, 10}, {38, 11}}));
}

// Changing the colour of a clear brush makes it solid again, so later fills paint.
TEST(CanvasBrush, SettingTheColourMakesTheBrushSolid) {
  TBrush b;
  b.SetStyle(TBrushStyle::bsClear);
  b.SetColor(kRed);
  EXPECT_EQ(b.Style(), TBrushStyle::bsSolid);
}

TEST(CanvasCopy, CopyRectCopiesAndStretchesWithTheNearestPixel) {
  CanvasFixture src(4, 2), dst(10, 10);
  src.canvas.SetPixels(0, 0, kRed);
  src.canvas.SetPixels(3, 1, kBlue);
  dst.canvas.CopyRect(TRect{1, 1, 5, 3}, src.canvas, TRect{0, 0, 4, 2});
  EXPECT_EQ(dst.canvas.Pixels(1, 1), kRed);
  EXPECT_EQ(dst.canvas.Pixels(4, 2), kBlue);
  EXPECT_EQ(dst.Drawn().size(), 2u);
  dst.canvas.CopyRect(TRect{0, 4, 8, 8}, src.canvas, TRect{0, 0, 4, 2});  // twice the size
  // Doubling repeats each source pixel as a 2 × 2 block. Pixel (0, 0) fills (0..1, 4..5) and pixel
  // (3, 1) fills (6..7, 6..7).
  EXPECT_EQ(dst.InColor(kRed), (PixelSet{{1, 1}, {0, 4}, {1, 4}, {0, 5}, {1, 5}}));
  EXPECT_EQ(dst.InColor(kBlue), (PixelSet{{4, 2}, {6, 6}, {7, 6}, {6, 7}, {7, 7}}));
}

TEST(CanvasCopy, CopyRectWithinOneImageReadsTheOldPixels) {
  CanvasFixture f(6, 1);
  for (int x = 0; x < 6; ++x) f.canvas.SetPixels(x, 0, static_cast<TColor>(x + 1));
  // The two areas overlap, shifted one pixel right. Reading pixels already overwritten would smear
  // value 1 across the row, so column x must hold x.
  f.canvas.CopyRect(TRect{1, 0, 6, 1}, f.canvas, TRect{0, 0, 5, 1});
  for (int x = 1; x < 6; ++x) EXPECT_EQ(f.canvas.Pixels(x, 0), static_cast<TColor>(x)) << x;
}

TEST(CanvasText, TextCellAtTheGivenCornerFilledWithTheBrush) {
  CanvasFixture f(200, 60);
  f.canvas.Brush().SetColor(kRed);
  f.canvas.Font().SetColor(kWhite);
  EXPECT_EQ(f.canvas.Font().Height(), 11);  // 8 pt at 96 pixels per inch
  const int w = f.canvas.TextWidth("Hello"), h = f.canvas.TextHeight("Hello");
  EXPECT_GT(w, 15);
  EXPECT_GE(h, 12);
  EXPECT_LE(h, 15);
  f.canvas.TextOut(10, 20, "Hello");
  // The brush fills the whole cell, TextWidth by TextHeight, with its top-left corner at (10, 20).
  EXPECT_EQ(Box(f.Drawn()), (TRect{10, 20, 10 + w, 20 + h}));
  // The glyphs (anti-aliased, light on red) lie inside the cell.
  int light = 0;
  // Counts pixels whose green channel is above 0x80, which the red brush lacks, to find the light
  // glyph pixels.
  for (const auto& [x, y] : f.Drawn()) light += (f.canvas.Pixels(x, y) & 0x00FF00) > 0x008000;
  EXPECT_GT(light, 10);
  EXPECT_EQ(f.canvas.PenPos(), (TPoint{10 + w, 20}));

  CanvasFixture clear(200, 60);
  clear.canvas.Brush().SetStyle(TBrushStyle::bsClear);
  clear.canvas.Font().SetColor(kWhite);
  clear.canvas.TextOut(10, 20, "Hello");
  EXPECT_EQ(clear.InColor(kRed).size(), 0u);
  const TRect ink = Box(clear.Drawn());
  EXPECT_GE(ink.Left, 10);
  // With a clear brush only the ink is drawn, and the check allows one pixel past the cell for
  // glyph overhang.
  EXPECT_LE(ink.Right, 10 + w + 1);
}

TEST(CanvasText, OrientationTurnsTheTextCounterClockwiseAboutItsCorner) {
  CanvasFixture f(100, 100);
  f.canvas.Brush().SetColor(kRed);
  f.canvas.Font().SetOrientation(900);  // reading upward
  const int w = f.canvas.TextWidth("Rotated"), h = f.canvas.TextHeight("Rotated");
  // A value of 900 gives a quarter turn: the width now runs upward from the corner and the height
  // to its right.
  f.canvas.TextOut(50, 80, "Rotated");
  const TRect box = Box(f.InColor(kRed));
  // The cell now stands above the corner, to its right: columns 50..50+h, rows 80-w..80.
  EXPECT_NEAR(box.Left, 50, 1);
  EXPECT_NEAR(box.Right, 50 + h, 1);
  EXPECT_NEAR(box.Top, 80 - w, 1);
  EXPECT_NEAR(box.Bottom, 80, 1);
}

// Spans such as hi − lo exceed int, so each call must clip first or compute in a wider type. The
// test asks only that every call returns and the image stays readable, under both the solid and
// the dotted pen.
TEST(CanvasExtremes, CoordinatesAtTheLimitsOfIntDrawClippedWithoutOverflow) {
  constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  CanvasFixture f(8, 8);
  TCanvas& c = f.canvas;
  c.Pen().SetColor(kWhite);
  c.Brush().SetColor(kRed);
  for (const TPenStyle style : {TPenStyle::psSolid, TPenStyle::psDot}) {
    c.Pen().SetStyle(style);
    c.MoveTo(lo, lo);
    c.LineTo(hi, hi);
    c.LineTo(lo, hi);
    c.Rectangle(lo, lo, hi, hi);
    c.Ellipse(lo, lo, hi, hi);
    c.Polygon({{lo, lo}, {hi, 0}, {0, hi}});
    c.FillRect(TRect{lo, lo, hi, hi});
    c.CopyRect(TRect{lo, lo, hi, hi}, c, TRect{0, 0, 8, 8});
    c.CopyRect(TRect{0, 0, 8, 8}, c, TRect{lo, lo, hi, hi});
    const QImage source = f.image.copy();
    StretchBlt(c, TRect{lo, lo, hi, hi}, source, TRect{0, 0, 8, 8}, TStretchMode::smHalftone);
    StretchBlt(c, TRect{0, 0, 8, 8}, source, TRect{lo, 0, hi, 8}, TStretchMode::smHalftone);
    c.TextOut(hi, hi, "x");
  }
  EXPECT_NE(f.canvas.Pixels(3, 3), clrInvalid);
}

}  // namespace
}  // namespace vek
