/*
 * Checks DrawLandMarkSymbolOnCanvas pixel by pixel. Draw paints a white bitmap, draws one symbol
 * with a foreground and a background colour, and returns the non-white pixels grouped by colour.
 * Mask turns rows of text into the same form, so each case compares two maps from colour to pixel
 * set. Small symbols are checked against hand-written masks, plus and cross of sizes 0..40 against
 * a generated definition, larger shapes by chosen pixels, and extreme sizes only for finishing.
 */
#include <vek/dodudu/symbols.h>
#include <vek/platform/bitmap.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vek {
namespace {

// Three distinct colours let every drawn pixel be told apart from the paper and assigned to FG or
// BG.
constexpr TColor Paper = 0xFFFFFF, Fg = 0x0000FF, Bg = 0x00FF00;

using Pixels = std::set<std::pair<int, int>>;

// What a symbol drew on white paper, per colour.
std::map<TColor, Pixels> Draw(TLandMarkElement kind, int size, int direction, int length, bool transparent, int cx = 20,
                              int cy = 20, int extent = 41) {
  // extent defaults to 41, so a symbol centred on (20, 20) has 20 pixels on each side; larger
  // symbols pass their own centre and extent.
  TBitmap b(extent, extent);
  b.Canvas().Brush().SetColor(Paper);
  b.Canvas().FillRect({0, 0, extent, extent});
  DrawLandMarkSymbolOnCanvas(b.Canvas(), cx, cy, kind, Fg, Bg, size, direction, length, transparent);
  std::map<TColor, Pixels> out;
  for (int y = 0; y < extent; ++y)
    for (int x = 0; x < extent; ++x)
      if (const TColor c = b.Canvas().Pixels(x, y); c != Paper) out[c].insert({x, y});
  return out;
}

// A mask as rows of text centred on (20, 20): 'F' foreground, 'B' background, '.' paper.
std::map<TColor, Pixels> Mask(const std::vector<std::string>& rows) {
  std::map<TColor, Pixels> out;
  // Row r of n rows lands at y = 20 − n/2 + r, so the middle row of an odd count sits on y = 20.
  // Columns are placed the same way, so a 5-character row spans x = 18..22. An empty mask gives an
  // empty map.
  const int top = 20 - int(rows.size()) / 2;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int left = 20 - int(rows[r].size()) / 2;
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] == 'F') out[Fg].insert({left + int(c), top + int(r)});
      if (rows[r][c] == 'B') out[Bg].insert({left + int(c), top + int(r)});
    }
  }
  return out;
}

struct SymbolCase {
  const char* name;
  TLandMarkElement kind;
  int size, direction, length;
  bool transparent;
  std::vector<std::string> mask;  // centred on the symbol's pixel
};

TEST(Symbols, SmallMasks) {
  using E = TLandMarkElement;
  // A plus or square of size 2 spans 5 pixels. Opaque drawing is not always the transparent shape
  // plus a halo: the square and crossbox move their FG one pixel inward.
  const SymbolCase cases[] = {
      {"plus 0 opaque: a 3 x 3 halo, the centre in FG", E::lmPlus, 0, 0, 0, false, {"BBB", "BFB", "BBB"}},
      {"plus 0 transparent", E::lmPlus, 0, 0, 0, true, {"F"}},
      {"plus 2 opaque",
       E::lmPlus,
       2,
       0,
       0,
       false,
       {"..BBB..", "..BFB..", "BBBFBBB", "BFFFFFB", "BBBFBBB", "..BFB..", "..BBB.."}},
      {"plus 2 transparent", E::lmPlus, 2, 0, 0, true, {"..F..", "..F..", "FFFFF", "..F..", "..F.."}},
      {"square 2 opaque: BG outline, FG frame inside, BG middle",
       E::lmSquare,
       2,
       0,
       0,
       false,
       {"BBBBB", "BFFFB", "BFBFB", "BFFFB", "BBBBB"}},
      {"square 2 transparent", E::lmSquare, 2, 0, 0, true, {"FFFFF", "F...F", "F...F", "F...F", "FFFFF"}},
      {"circle 2 opaque", E::lmCircle, 2, 0, 0, false, {"FFFF", "FBBF", "FBBF", "FFFF"}},
      {"circle 2 transparent", E::lmCircle, 2, 0, 0, true, {"FFFF", "F..F", "F..F", "FFFF"}},
      {"spade 2 transparent", E::lmSpade, 2, 0, 0, true, {"..F..", ".F.F.", "F...F", ".F.F.", "..F.."}},
      {"spade 2 opaque", E::lmSpade, 2, 0, 0, false, {"..F..", ".FBF.", "FBBBF", ".FBF.", "..F.."}},
      {"cross 1 transparent", E::lmCross, 1, 0, 0, true, {"F.F", ".F.", "F.F"}},
      {"cross 2 opaque: a 3-pixel halo along each diagonal",
       E::lmCross,
       2,
       0,
       0,
       false,
       {"BBB.BBB", "BFBBBFB", "BBFBFBB", ".BBFBB.", "BBFBFBB", "BFBBBFB", "BBB.BBB"}},
      {"crossbox 2 transparent", E::lmCrossBox, 2, 0, 0, true, {"FFFFF", "FF.FF", "F.F.F", "FF.FF", "FFFFF"}},
      {"crossbox 2 opaque", E::lmCrossBox, 2, 0, 0, false, {"BBBBB", "BFFFB", "BFFFB", "BFFFB", "BBBBB"}},
      {"user-defined draws nothing", E::lmUserDef, 5, 0, 40, false, {}},
  };
  for (const SymbolCase& c : cases) {
    // The circle's 4 x 4 box (half-open, size 2) starts at the centre minus 2, as its mask does.
    EXPECT_EQ(Draw(c.kind, c.size, c.direction, c.length, c.transparent), Mask(c.mask)) << c.name;
  }
}

TEST(Symbols, PlusAndCrossOfEverySizeAreTheirStrokesWithAThreePixelHalo) {
  // Past the largest size filled row by row (32), so that both ways of drawing are checked
  // against the definition; and partly outside the image, where every way clips alike.
  for (const bool diagonal : {false, true})
    for (int s = 0; s <= 40; ++s) {
      const TLandMarkElement kind = diagonal ? TLandMarkElement::lmCross : TLandMarkElement::lmPlus;
      // For each k in −s..s this collects the pixels of the vertical and horizontal strokes, or of
      // both diagonals, through (50, 50). halo is every 8-neighbour of a stroke pixel that is not
      // itself a stroke pixel.
      Pixels strokes;
      for (int k = -s; k <= s; ++k) {
        strokes.insert(diagonal ? std::pair{50 + k, 50 + k} : std::pair{50, 50 + k});
        strokes.insert(diagonal ? std::pair{50 + k, 50 - k} : std::pair{50 + k, 50});
      }
      Pixels halo;
      for (const auto& [x, y] : strokes)
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy)
            if (!strokes.count({x + dx, y + dy})) halo.insert({x + dx, y + dy});
      const std::string name = (diagonal ? "cross " : "plus ") + std::to_string(s);
      // Drawn at (50, 50) in a 101-pixel image, so even size 40, reaching 90 and 91 with its halo,
      // lies fully inside.
      EXPECT_EQ(Draw(kind, s, 0, 0, true, 50, 50, 101), (std::map<TColor, Pixels>{{Fg, strokes}})) << name;
      EXPECT_EQ(Draw(kind, s, 0, 0, false, 50, 50, 101), (std::map<TColor, Pixels>{{Fg, strokes}, {Bg, halo}})) << name;
      // At (3, 2) in a 101-pixel image: the same symbol moved by (-47, -48), cut at the edges.
      std::map<TColor, Pixels> clipped;
      for (const auto& [colour, pixels] : Draw(kind, s, 0, 0, false, 50, 50, 101))
        for (const auto& [x, y] : pixels)
          if (x - 47 >= 0 && y - 48 >= 0) clipped[colour].insert({x - 47, y - 48});
      EXPECT_EQ(Draw(kind, s, 0, 0, false, 3, 2, 101), clipped) << name;
    }
}

TEST(Symbols, TriangleCornersAtDirectionZero) {
  // Size 10 at (100, 100): corners (100, 90), (109, 105), (91, 105).
  const auto drawn = Draw(TLandMarkElement::lmTriangle, 10, 0, 0, true, 100, 100, 200);
  // Transparent drawing uses FG only.
  ASSERT_EQ(drawn.size(), 1u);
  const Pixels& f = drawn.at(Fg);
  for (const auto& corner : {std::pair{100, 90}, std::pair{109, 105}, std::pair{91, 105}})
    EXPECT_TRUE(f.count(corner)) << corner.first << "," << corner.second;
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  for (const auto& [x, y] : f) {
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  EXPECT_EQ(minX, 91);
  EXPECT_EQ(maxX, 109);
  EXPECT_EQ(minY, 90);
  EXPECT_EQ(maxY, 105);
  // Opaque: filled with BG inside.
  EXPECT_TRUE(Draw(TLandMarkElement::lmTriangle, 10, 0, 0, false, 100, 100, 200).at(Bg).count({100, 100}));
}

TEST(Symbols, ArrowToAtDirection90) {
  // Shaft from (140, 100) to (100, 100) (the tail's pixel drawn, the landmark's by the barbs);
  // the barbs run from (100, 100) toward (109, 103) and (109, 97), their end pixels left out.
  const auto transparent = Draw(TLandMarkElement::lmArrowTo, 10, 90, 40, true, 100, 100, 200);
  ASSERT_EQ(transparent.size(), 1u);
  const Pixels& f = transparent.at(Fg);
  // Every shaft pixel from 100 to 140 on row 100 must be present; the loop after it keeps all FG
  // pixels within that span and within 3 rows of it.
  for (int x = 100; x <= 140; ++x) EXPECT_EQ(f.count({x, 100}), 1u) << x;
  for (const auto& p : f) {
    EXPECT_GE(p.first, 100);
    EXPECT_LE(p.first, 140);
    EXPECT_LE(std::abs(p.second - 100), 3);
  }
  EXPECT_TRUE(f.count({108, 103}));
  EXPECT_TRUE(f.count({108, 97}));
  EXPECT_FALSE(f.count({109, 103}));
  // Opaque: the head is a filled triangle, over the shaft.
  const auto opaque = Draw(TLandMarkElement::lmArrowTo, 10, 90, 40, false, 100, 100, 200);
  // At (105, 100), inside the head, the pixel is BG, while (120, 100), further along the shaft,
  // stays FG.
  EXPECT_TRUE(opaque.at(Bg).count({105, 100}));
  EXPECT_TRUE(opaque.at(Fg).count({120, 100}));
  // ArrowFrom: the head at the far end (140, 100), barbs back toward (131, 97) and (131, 103).
  const auto from = Draw(TLandMarkElement::lmArrowFrom, 10, 90, 40, true, 100, 100, 200);
  EXPECT_TRUE(from.at(Fg).count({132, 97}));
  EXPECT_TRUE(from.at(Fg).count({132, 103}));
  // ArrowFrom has no barb at the landmark end, yet the landmark pixel (100, 100) itself is drawn.
  EXPECT_FALSE(from.at(Fg).count({108, 103}));
  EXPECT_TRUE(from.at(Fg).count({100, 100}));
}

TEST(Symbols, UnknownKindIsASmallPlusAndStateIsLeft) {
  // Kind 42 is not a named symbol. At size 9 the result is a plus with arms of 4, drawn in FG only
  // although opaque drawing was asked for.
  const auto drawn = Draw(static_cast<TLandMarkElement>(42), 9, 0, 0, false);
  Pixels expected;
  for (int d = -4; d <= 4; ++d) expected.insert({20 + d, 20}), expected.insert({20, 20 + d});
  EXPECT_EQ(drawn.at(Fg), expected);
  EXPECT_EQ(drawn.size(), 1u);

  TBitmap b(10, 10);
  TCanvas& c = b.Canvas();
  // The call leaves the canvas's brush and pen as it set them, so a caller that draws afterwards
  // must set its own.
  DrawLandMarkSymbolOnCanvas(c, 5, 5, TLandMarkElement::lmCircle, Fg, Bg, 3, 0, 0, true);
  EXPECT_EQ(c.Brush().Style(), TBrushStyle::bsClear);  // left clear
  EXPECT_EQ(c.Brush().Color(), Bg);
  EXPECT_EQ(c.Pen().Color(), Fg);
  DrawLandMarkSymbolOnCanvas(c, 5, 5, TLandMarkElement::lmPlus, Fg, Bg, 1, 0, 0, false);
  EXPECT_EQ(c.Pen().Color(), Fg);  // not restored
}

TEST(Symbols, HugeSizesAreSafeAndClipped) {
  for (int k = 0; k <= 9; ++k)
    for (const int size : {INT32_MAX, INT32_MIN, 1 << 30})
      for (const bool transparent : {false, true}) {
        TBitmap b(8, 8);
        // There is no assertion: the loop passes if each call returns, with kinds 0..9, sizes and
        // lengths at the int limits, and a bitmap only 8 pixels wide.
        DrawLandMarkSymbolOnCanvas(b.Canvas(), 4, 4, static_cast<TLandMarkElement>(k), Fg, Bg, size, 45, size,
                                   transparent);
      }
}

}  // namespace
}  // namespace vek
