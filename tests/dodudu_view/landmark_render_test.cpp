#include <vek/dodudu/dodudu.h>
#include <vek/dodudu/symbols.h>
#include <vek/support/numeric.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "view_fixtures.h"

namespace vek {
namespace {

using testing::BitmapOf;
using testing::PixelAt;
using testing::Plain;

constexpr TColor Black = 0;

// A black 500 × 400 map filling the control: latitude 50 at the top, 1 pixel = 0.001°,
// longitude 10 at the left.
struct MarkMap {
  TDodUdu Map;
  MarkMap() {
    Map.SetSuppressPaint(true);
    Map.SetMapBitMap(*BitmapOf(Plain(500, 400, Black)));
    Map.SetCalibModel(TCalibModel::cmEquiRect);
    Map.AddCalibPoint(50.0, 10.0, 0, 0);
    Map.AddCalibPoint(50.0, 10.5, 500, 0);
    Map.AddCalibPoint(49.6, 10.0, 0, 400);
    TLandMark d = Map.LandMarkDefault();
    d.SymbolProps = {TLandMarkElement::lmPlus, 0, 0x0000FF, 0x0000FF, true, 0, 0};
    Map.SetLandMarkDefault(d);
  }
  void At(int x, int y) { Map.AddLandMark(50.0 - y * 0.001, 10.0 + x * 0.001, 0); }
  void Show() { Map.SetSuppressPaint(false); }
};

TEST(LandmarkRender, ColumnZeroAndWidthAreOfferedButNotDrawn) {
  MarkMap m;
  m.At(0, 100);
  m.At(500, 100);
  m.At(250, 100);
  std::vector<TPoint> offered;
  m.Map.SetOnDrawLandmark([&](TObject*, bool&, TCanvas*, TPoint P, const TLandMark&) { offered.push_back(P); });
  m.Show();
  EXPECT_EQ(offered, (std::vector<TPoint>{{0, 100}, {500, 100}, {250, 100}}));
  const QImage& w = m.Map.WindowImage();
  EXPECT_EQ(PixelAt(w, 250, 100), 0x0000FFu);
  EXPECT_EQ(PixelAt(w, 2, 100), Black);    // nothing of a plus at column 0
  EXPECT_EQ(PixelAt(w, 497, 100), Black);  // nor at column 500

  // A handled landmark is the host's: no symbol.
  offered.clear();
  m.Map.SetOnDrawLandmark([&](TObject*, bool& handled, TCanvas*, TPoint, const TLandMark&) { handled = true; });
  m.Map.Paint();
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 250, 100), Black);
}

TEST(LandmarkRender, HighlightedIsDrawnOverOnDataRendered) {
  MarkMap m;
  m.At(100, 100);
  m.Map.SetOnDataRendered([](TObject*, TCanvas* c) {
    c->Brush().SetColor(0x00FF00);
    c->FillRect({90, 90, 110, 110});
  });
  m.Map.SetHighLightProperties(0xFF0000, 0xFF0000, true);
  m.Map.SetHighLM(1);
  m.Show();
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 100, 100), 0xFF0000u);
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 95, 95), 0x00FF00u);
  m.Map.SetClassVisibility(0, false);  // an invisible class: neither symbol nor highlight
  EXPECT_EQ(PixelAt(m.Map.WindowImage(), 100, 100), 0x00FF00u);
}

TEST(LandmarkRender, SamplingDrawsAboutThresholdOfThoseInTheWindow) {
  // 100 000 landmarks, 40 000 of them in the window; threshold 20 000: each drawn with p = 0.5.
  MarkMap m;
  m.Map.SetSuppressPaint(true);
  for (int i = 0; i < 100000; ++i) {
    if (i < 40000)
      m.Map.AddLandMark(49.9 - (i / 200) * 0.001, 10.05 + (i % 200) * 0.002, 0);  // distinct pixels inside
    else
      m.Map.AddLandMark(10.0, 100.0, 0);  // far outside
  }
  int offered = 0;
  m.Map.SetOnDrawLandmark([&](TObject*, bool&, TCanvas*, TPoint, const TLandMark&) { ++offered; });
  BRandomSeed(7);
  m.Show();
  EXPECT_NEAR(offered, 50000, 1500);  // half of all (only visible classes are sampled)
  // With 15 000 in the window all are drawn.
  m.Map.SetSuppressPaint(true);
  m.Map.RemoveAllLandMarks();
  for (int i = 0; i < 25000; ++i) m.Map.AddLandMark(i < 15000 ? 49.9 : 10.0, i < 15000 ? 10.1 : 100.0, 0);
  offered = 0;
  m.Map.SetSuppressPaint(false);
  EXPECT_EQ(offered, 25000);
}

TEST(LandmarkRender, AHandlerThatDrawsNothingLeavesThePictureAsItIs) {
  // Without a handler the renderer passes over hidden classes and landmarks outside the picture
  // by the compact positions; with one it offers every landmark. The pictures must agree.
  MarkMap m;
  TLandMark d = m.Map.LandMarkDefault();
  d.SymbolProps.Size = 3;
  m.Map.SetLandMarkDefault(d);
  for (int x : {-30, 0, 1, 2, 250, 498, 499, 500, 530})
    for (int y : {-20, 0, 1, 200, 398, 399, 400, 420}) m.At(x, y);
  m.Map.AddLandMark(std::nan(""), 10.2, 0);
  TLandMark hidden = m.Map.GetLandMarkData(20);
  hidden.ClassFlag = 3;
  m.Map.SetLandMarkData(20, hidden);
  TLandMark captioned = m.Map.GetLandMarkData(36);
  captioned.Caption.Text = TLMText::FromString("cap");
  m.Map.SetLandMarkData(36, captioned);
  m.Map.SetClassVisibility(3, false);
  m.Show();
  const QImage alone = m.Map.WindowImage().copy();
  int offered = 0;
  m.Map.SetOnDrawLandmark([&](TObject*, bool&, TCanvas*, TPoint, const TLandMark&) { ++offered; });
  m.Map.Paint();
  EXPECT_EQ(offered, 9 * 8 - 1);  // all but the hidden one and the one without a position
  EXPECT_TRUE(m.Map.WindowImage() == alone);
  EXPECT_EQ(PixelAt(alone, 250, 200), 0x0000FFu);
}

// The placement of a caption: the bounding box of its (opaque) text cell.
TRect CaptionBox(const TLMTextProperties& caption, TPoint P) {
  TBitmap b(300, 300);
  b.Canvas().Brush().SetColor(0xFFFFFF);
  b.Canvas().FillRect({0, 0, 300, 300});
  DrawLandMarkCaption(b.Canvas(), P, caption);
  TRect box{300, 300, -1, -1};
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x)
      if (b.Canvas().Pixels(x, y) != 0xFFFFFF) {
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
      }
  return box;
}

TEST(LandmarkRender, CaptionPlacement) {
  TLMTextProperties c;
  c.Text = TLMText::FromString("Caption text");
  c.Size = 10;
  c.FontName = "DejaVu Sans";
  c.BGColor = 0x00FFFF;
  c.Transparent = false;
  TCanvas measure;
  measure.Font().SetSize(10);
  measure.Font().SetName("DejaVu Sans");
  const int w = measure.TextWidth("Caption text"), h = measure.TextHeight("Caption text");
  const TPoint P{150, 150};
  struct Case {
    TAlignment h;
    std::uint8_t v;
    int dir, dx, dy;
    TRect expected;
  };
  const Case cases[] = {
      // Centred, top at the point, 8 below: the cell's top-left at (P.X − w/2, P.Y + 8).
      {TAlignment::taCenter, 0, 0, 0, 8, {150 - w / 2, 158, 150 - w / 2 + w, 158 + h}},
      {TAlignment::taLeftJustify, 0, 0, 3, -4, {153, 146, 153 + w, 146 + h}},
      // Right-justified, bottom at the point: ends at P.
      {TAlignment::taRightJustify,
       2,
       0,
       0,
       0,
       {150 - 2 * (w / 2), 150 - 2 * (h / 2), 150 - 2 * (w / 2) + w, 150 - 2 * (h / 2) + h}},
      // Turned 90° (reading upward), left-justified, middle: the cell stands on the point, its
      // height centred across it.
      {TAlignment::taLeftJustify, 1, 90, 0, 0, {150 - h / 2, 150 - w, 150 - h / 2 + h, 150}},
  };
  for (const Case& k : cases) {
    c.HAlignment = k.h;
    c.VAlignment = static_cast<TVerticalAlignment>(k.v);
    c.Direction = k.dir;
    c.dx = k.dx;
    c.dy = k.dy;
    EXPECT_EQ(CaptionBox(c, P), k.expected) << int(k.h) << " " << int(k.v) << " " << k.dir;
  }
}

}  // namespace
}  // namespace vek
