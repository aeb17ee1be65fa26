/*
 * Tests rendering outside the control's own window: CopyToBMP into any bitmap for any view,
 * copying the whole map to the clipboard, and printing to a PDF file through the platform printer.
 * Dress builds one decorated 800 × 600 map, so that two controls, or a control and an output, can
 * be compared after the same setup. PrintIt opens its own print job, while CopyToOpenPrinter needs
 * one already opened by BeginDoc and throws without it.
 */
#include <vek/dodudu/dodudu.h>
#include <vek/platform/clipboard.h>
#include <vek/platform/printer.h>
#include <vek/support/errors.h>
#include <vek/support/rounding.h>

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>

#include "view_fixtures.h"

namespace vek {
namespace {

using testing::BitmapOf;
using testing::Pattern;
using testing::SameInside;

// A patterned 800 × 600 map with a graticule, landmarks and a trace.
void Dress(TDodUdu& map) {
  // Painting stays off while the map is built, so the setters start no pictures; it is turned back
  // on at the end.
  map.SetSuppressPaint(true);
  map.SetMapBitMap(*BitmapOf(Pattern(800, 600)));
  map.SetCalibModel(TCalibModel::cmEquiRect);
  map.AddCalibPoint(50.0, 10.0, 0, 0);
  map.AddCalibPoint(50.0, 10.8, 800, 0);
  map.AddCalibPoint(49.4, 10.0, 0, 600);
  map.SetShowGraticule(TShowGrat::sgPointsAndLines);
  // Thirty landmarks on a diagonal cycle through the nine element kinds, alternate transparency
  // and turn in 20° steps.
  for (int i = 0; i < 30; ++i)
    map.AddLandMark(49.95 - i * 0.018, 10.05 + i * 0.024, 0, static_cast<TLandMarkElement>(i % 9), 0, "", 0, 0,
                    0x0000FF, 0xFFFFFF, 3 + i % 5, i % 2 == 0, i * 20, 15);
  map.AppendMTracePoint({20, 20});
  map.AppendMTracePoint({300, 200});
  map.SetSuppressPaint(false);
}

TEST(Output, CopyToBMPRendersAnyWindowLikeAControlOfThatSize) {
  TDodUdu big;
  Dress(big);
  TBitmap same;
  // The view, magnification and size equal the control's default window, so the copy can be
  // compared with what the control shows.
  big.CopyToBMP(same, {0, 0}, 1.0, 0, 0, 500, 400);
  EXPECT_TRUE(SameInside(same.Image(), big.WindowImage(), 2));  // all but the control's frame

  TDodUdu small;
  Dress(small);
  small.resize(300, 200);
  small.SetMagnification(2.0);
  small.SetTopLeft({100, 50});
  TBitmap dest(20, 20);
  dest.Canvas().SetPixels(3, 3, 0x123456);
  // Offsets (10, 5) grow the 20 × 20 bitmap to 310 × 205, the offset plus the requested size, and
  // the view is drawn at (10, 5) without clearing earlier pixels.
  big.CopyToBMP(dest, {100, 50}, 2.0, 10, 5, 300, 200);
  ASSERT_EQ(dest.Width(), 310);
  ASSERT_EQ(dest.Height(), 205);
  EXPECT_EQ(dest.Canvas().Pixels(3, 3), 0x123456u);  // the rest of the bitmap stays
  const QImage part = dest.Image().copy(10, 5, 300, 200);
  // The small control shows the same view at the same size, so its window is the reference for the
  // copied part.
  EXPECT_TRUE(SameInside(part, small.WindowImage(), 2));
  EXPECT_EQ(big.TopLeft(), (TPoint{0, 0}));  // the control's view is not touched
  EXPECT_EQ(big.Magnification(), 1.0);

  // Any magnification outside the control's limits.
  TBitmap tiny;
  big.CopyToBMP(tiny, {0, 0}, 0.1, 0, 0, 80, 60);
  EXPECT_EQ(tiny.Width(), 80);
  // A 20000 × 20000 target is rejected by throwing EVEKDodUduError.
  EXPECT_THROW(big.CopyToBMP(tiny, {0, 0}, 1.0, 0, 0, 20000, 20000), EVEKDodUduError);
}

TEST(Output, EntireMapToClipboard) {
  TDodUdu map;
  Dress(map);
  // The clipboard gets the whole 800 × 600 map at magnification 1, not the 500 × 400 window, and
  // it must equal a full-extent CopyToBMP exactly.
  map.CopyEntireMapToClipboard();
  TBitmap got;
  ASSERT_TRUE(Clipboard()->GetBitmap(got));
  EXPECT_EQ(got.Width(), 800);
  EXPECT_EQ(got.Height(), 600);
  TBitmap expected;
  map.CopyToBMP(expected, {0, 0}, 1.0, 0, 0, 800, 600);
  EXPECT_TRUE(SameInside(got.Image(), expected.Image(), 0));
}

TEST(Output, PrintsToAPdfWithALosslessImage) {
  const testing::TempDir dir;
  TDodUdu map;
  Dress(map);
  Printer()->SetOutputFileName(dir.Path("map.pdf"));
  std::int32_t w = 0, h = 0;
  // Scale 50 traced: 800 × 0.5 × resolution / 96 = 800 × resolution / 192 device pixels wide, and
  // likewise 600 high.
  map.CalcExtentsOfPrint({0, 0, 800, 600}, 50, w, h);
  EXPECT_EQ(w, 800 * Printer()->Resolution() / 192);
  EXPECT_EQ(h, 600 * Printer()->Resolution() / 192);
  std::int32_t x = 0, y = 0;
  EXPECT_THROW(map.CopyToOpenPrinter(x, y, 1.0), EVEKDodUduError);  // no job open
  map.PrintIt(1.0);
  QFile pdf(QString::fromStdString(dir.Path("map.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_TRUE(bytes.contains("/Image"));
  // An image with no DCTDecode filter shows that the map was not stored as JPEG.
  EXPECT_FALSE(bytes.contains("/DCTDecode"));  // not JPEG-compressed

  Printer()->SetOutputFileName(dir.Path("two.pdf"));
  Printer()->BeginDoc();
  map.CopyToOpenPrinter(x, y, 0.5);
  // x receives the printed width: the 500-pixel window at scale 0.5 and 96 pixels per inch,
  // converted to printer pixels and rounded.
  EXPECT_EQ(x, RoundInt(500 * 0.5 * Printer()->Resolution() / 96.0));
  map.CopyToOpenPrinter({100, 100, 300, 200}, 100, 0, y);
  // These arguments throw EVEKDodUduError even while a job is open.
  EXPECT_THROW(map.CopyToOpenPrinter({0, 0}, 0, 0, 0, 10, 10), EVEKDodUduError);
  Printer()->EndDoc();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.Path("two.pdf"))));
  // Resetting the file name keeps later tests from printing into this test's directory.
  Printer()->SetOutputFileName({});
}

}  // namespace
}  // namespace vek
