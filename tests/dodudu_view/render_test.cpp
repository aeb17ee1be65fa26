/*
 * Tests what the control paints into its window image. It covers the no-map picture with its
 * message and frame styles, and a map drawn either through a scaled whole-image cache or by
 * stretching directly. It also covers painting under suppression, with setters called from inside
 * a render handler, in clipboard copies, and when host handlers throw. Expected pictures are
 * rebuilt independently from the same canvas and StretchBlt primitives by NoMapPicture,
 * ThroughCache and Direct, then compared pixel for pixel. PatternMap builds the control with
 * painting suppressed, and Show applies a view and then resumes painting.
 */
#include <vek/dodudu/dodudu.h>
#include <vek/platform/application.h>
#include <vek/platform/clipboard.h>
#include <vek/platform/frame.h>
#include <vek/support/rounding.h>

#include <gtest/gtest.h>

#include <QPixmap>

#include <stdexcept>
#include <string>

#include "view_fixtures.h"

namespace vek {
namespace {

using testing::BitmapOf;
using testing::Pattern;
using testing::PixelAt;

constexpr TColor Background = 0xC0C0C0;

// What the picture of a control of w × h pixels without a map must be, drawn step by step.
QImage NoMapPicture(int w, int h, const std::string& message, TColor textColour, TFrameStyle style) {
  // The steps run in the control's order: background rectangle, then the message at (10, 10), then
  // the frame on the outer pixels, drawn last so it overwrites the background's edges.
  TBitmap picture(w, h);
  TCanvas& c = picture.Canvas();
  c.Brush().SetColor(Background);
  c.Pen().SetColor(Background);
  c.Rectangle(0, 0, w, h);
  c.Font().SetColor(textColour);
  c.TextOut(10, 10, message);
  // The frame's corners are inclusive, so it ends at w − 1, h − 1 on the picture's last row and
  // column.
  DrawFrame(c, style, 0, 0, w - 1, h - 1, 0xFFFFFF, 0xC0C0C0, 0x808080, 0, 0);
  return picture.Image();
}

TEST(DodUduRender, NoMapPicture) {
  TDodUdu map;
  const QImage& window = map.WindowImage();
  ASSERT_EQ(window.size(), QSize(500, 400));
  // A new control is 500 × 400 with no map and shows "DodUdu: empty" in colour 0 inside a lowered
  // frame.
  EXPECT_EQ(window, NoMapPicture(500, 400, "DodUdu: empty", 0, TFrameStyle::fsLowered));
  // The message is there, in the frame colour, inside its cell at (10, 10); the rest is background.
  TCanvas measure;
  // The message's cell is measured with a default canvas; inside the 2-pixel frame, every pixel
  // outside that cell must be background.
  const int tw = measure.TextWidth("DodUdu: empty"), th = measure.TextHeight("DodUdu: empty");
  int drawn = 0, dark = 0;
  for (int y = 2; y < 398; ++y)
    for (int x = 2; x < 498; ++x) {
      const TColor p = PixelAt(window, x, y);
      const bool inCell = x >= 10 && x < 10 + tw && y >= 10 && y < 10 + th;
      if (!inCell) {
        ASSERT_EQ(p, Background) << x << "," << y;
      }
      drawn += p != Background;
      // Near-black means all three colour bytes are below 0x40.
      dark += (p & 0xFF) < 0x40 && (p >> 8 & 0xFF) < 0x40 && (p >> 16) < 0x40;
    }
  EXPECT_GT(drawn, 100);
  // More than 100 changed pixels, and more than 10 near-black ones, show that text was really
  // drawn and not just a few stray pixels.
  EXPECT_GT(dark, 10);

  map.SetColorFrame(0x0000FF);
  map.SetEmptyMsg("Keine Karte");
  // Each setter repaints at once, and the new picture matches the reference built with the new
  // colour and message.
  EXPECT_EQ(map.WindowImage(), NoMapPicture(500, 400, "Keine Karte", 0x0000FF, TFrameStyle::fsLowered));
}

TEST(DodUduRender, FrameStylesInThePicture) {
  TDodUdu map;
  map.SetColorBackGnd(0x00FF00);
  map.SetEmptyMsg("");
  struct Case {
    TFrameStyle style;
    TColor outer, inner, outerEnd, innerEnd;  // (0, 0), (1, 1), (W−1, H−1), (W−2, H−2)
  };
  // fsNone draws no frame and fsFlat draws a single line in colour 0; fsLowered and fsRaised draw
  // two-pixel bevels with opposite shading.
  for (const Case& c : {Case{TFrameStyle::fsNone, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00},
                        Case{TFrameStyle::fsFlat, 0, 0x00FF00, 0, 0x00FF00},
                        Case{TFrameStyle::fsLowered, 0x808080, 0, 0xFFFFFF, 0xC0C0C0},
                        Case{TFrameStyle::fsRaised, 0xC0C0C0, 0xFFFFFF, 0, 0x808080}}) {
    map.SetFrameStyle(c.style);
    const QImage& w = map.WindowImage();
    EXPECT_EQ(PixelAt(w, 0, 0), c.outer) << int(c.style);
    EXPECT_EQ(PixelAt(w, 1, 1), c.inner) << int(c.style);
    EXPECT_EQ(PixelAt(w, 499, 399), c.outerEnd) << int(c.style);
    EXPECT_EQ(PixelAt(w, 498, 398), c.innerEnd) << int(c.style);
    EXPECT_EQ(PixelAt(w, 499, 0), c.outerEnd) << int(c.style);  // top-right takes the bottom/right colour
    // The centre keeps the background colour for every style.
    EXPECT_EQ(PixelAt(w, 250, 200), 0x00FF00u) << int(c.style);
  }
}

// A map control showing a 1200 × 900 pattern without a frame (so the window is the map alone).
struct PatternMap {
  TDodUdu Map;
  QImage Image = Pattern(1200, 900);
  // At the default limit of 2/3, magnification 0.5 is drawn through the cache; a limit of 0 turns
  // the cache off.
  explicit PatternMap(double cacheLimit = 2.0 / 3.0) {
    // Nothing is painted while the constructor runs, so the first picture comes only after Show
    // has set the view.
    Map.SetSuppressPaint(true);
    Map.SetFrameStyle(TFrameStyle::fsNone);
    Map.SetCacheMagLimit(cacheLimit);
    Map.SetMapBitMap(*BitmapOf(Image));
  }
  // The view (M, TopLeft) set, painted once.
  const QImage& Show(double m, TPoint topLeft, bool antiAlias) {
    Map.SetAntiAlias(antiAlias);
    Map.SetMagnification(m);
    Map.SetTopLeft(topLeft);
    // Resuming painting renders the view that was just set.
    Map.SetSuppressPaint(false);
    return Map.WindowImage();
  }
};

// Anti-aliasing selects halftone stretching; otherwise colour-on-colour is used.
TStretchMode ModeOf(bool antiAlias) { return antiAlias ? TStretchMode::smHalftone : TStretchMode::smColorOnColor; }

// The window at magnification m through the cache: the whole image scaled, then a 1:1 copy.
QImage ThroughCache(const QImage& image, double m, TPoint topLeft, bool antiAlias) {
  // The cache is the whole image scaled by m and rounded, so at 0.5 the 1200 × 900 pattern becomes
  // 600 × 450.
  TBitmap cache(RoundInt(image.width() * m), RoundInt(image.height() * m));
  StretchBlt(cache.Canvas(), TRect{0, 0, cache.Width(), cache.Height()}, image,
             TRect{0, 0, image.width(), image.height()}, ModeOf(antiAlias));
  TBitmap window(500, 400);
  // The view's top-left is measured in cache pixels, for example (200, 100) at 0.5 becomes (100,
  // 50).
  const int left = RoundInt(topLeft.X * m), top = RoundInt(topLeft.Y * m);
  // Equal source and destination sizes make this a 1:1 copy out of the cache.
  StretchBlt(window.Canvas(), TRect{0, 0, 500, 400}, cache, TRect{left, top, left + 500, top + 400},
             TStretchMode::smColorOnColor);
  return window.Image();
}

// The window at magnification m stretched directly from the image's visible part.
QImage Direct(const QImage& image, double m, TPoint topLeft, bool antiAlias) {
  TBitmap window(500, 400);
  window.Canvas().Brush().SetColor(Background);
  // Background is filled first, so any part past the image's right or bottom edge stays
  // background.
  window.Canvas().FillRect(TRect{0, 0, 500, 400});
  StretchBlt(window.Canvas(), TRect{0, 0, 500, 400}, image,
             TRect{topLeft.X, topLeft.Y, RoundInt(topLeft.X + 500 / m), RoundInt(topLeft.Y + 400 / m)},
             ModeOf(antiAlias));
  return window.Image();
}

TEST(DodUduRender, MapAtHalfMagnificationComesFromTheCache) {
  for (bool antiAlias : {false, true}) {
    const TPoint topLeft{101, 37};
    const QImage cached = ThroughCache(Pattern(1200, 900), 0.5, topLeft, antiAlias);
    const QImage direct = Direct(Pattern(1200, 900), 0.5, topLeft, antiAlias);
    // The two methods must give different pictures, or the checks below could not tell which path
    // the control took.
    ASSERT_NE(cached, direct);  // the two ways can be told apart
    PatternMap withCache;
    EXPECT_EQ(withCache.Show(0.5, topLeft, antiAlias), cached) << antiAlias;
    PatternMap withoutCache(0.0);
    EXPECT_EQ(withoutCache.Show(0.5, topLeft, antiAlias), direct) << antiAlias;
  }
}

TEST(DodUduRender, MapAtOneAndAHalfIsStretchedDirectly) {
  // (1000, 800) at 1.5 needs source pixels up to 1333 × 1067, past the 1200 × 900 image, and (−30,
  // −20) starts before it.
  for (TPoint topLeft : {TPoint{20, 10}, TPoint{1000, 800}, TPoint{-30, -20}}) {
    PatternMap shown;
    EXPECT_EQ(shown.Show(1.5, topLeft, true), Direct(shown.Image, 1.5, topLeft, true)) << topLeft.X;
  }
  // Beyond the image's right and bottom edges the background shows.
  PatternMap shown;
  const QImage& w = shown.Show(1.5, {1000, 800}, true);
  EXPECT_EQ(PixelAt(w, 499, 399), Background);
  EXPECT_EQ(PixelAt(w, 0, 0), PixelAt(Direct(shown.Image, 1.5, {1000, 800}, true), 0, 0));
}

TEST(DodUduRender, SuppressedChangesShowAtOnceWhenPaintingResumes) {
  TDodUdu map;
  const QImage before = map.WindowImage();
  map.SetSuppressPaint(true);
  map.SetColorBackGnd(0x0000FF);
  // While painting is suppressed, a setter leaves the window image unchanged.
  EXPECT_EQ(map.WindowImage(), before);
  map.SetSuppressPaint(false);
  EXPECT_EQ(PixelAt(map.WindowImage(), 250, 200), 0x0000FFu);
}

TEST(DodUduRender, ASetterInsideARenderHandlerStartsNoSecondPicture) {
  PatternMap shown;
  int pictures = 0;
  shown.Map.SetOnBeforeRenderData([&](TObject*, TCanvas*) {
    ++pictures;
    shown.Map.SetColorBackGnd(0x0000FF);
  });
  shown.Show(1.0, {0, 0}, true);
  // The setter inside the handler stores its value but starts no second picture during the render.
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(shown.Map.ColorBackGnd(), 0x0000FFu);
}

TEST(DodUduRender, CopyToClipboardFramesTheLastPicture) {
  PatternMap shown;
  shown.Map.SetFrameStyle(TFrameStyle::fsRaised);
  const QImage window = shown.Show(1.0, {3, 4}, false);
  // The clipboard copy has its own frame around the last picture: an outer ring of 0xFFFFFF and an
  // inner ring of 0 on all four sides, unlike the raised bevel, so only the inside is compared
  // with the window.
  shown.Map.CopyToClipboard();
  TBitmap copy;
  ASSERT_TRUE(Clipboard()->GetBitmap(copy));
  ASSERT_EQ(copy.Width(), 500);
  ASSERT_EQ(copy.Height(), 400);
  const QImage& c = copy.Image();
  for (int x = 0; x < 500; ++x) {
    EXPECT_EQ(PixelAt(c, x, 0), 0xFFFFFFu) << x;
    EXPECT_EQ(PixelAt(c, x, 399), 0xFFFFFFu) << x;
    if (x >= 1 && x <= 498) {
      EXPECT_EQ(PixelAt(c, x, 1), 0u) << x;
      EXPECT_EQ(PixelAt(c, x, 398), 0u) << x;
    }
  }
  for (int y = 1; y <= 398; ++y) {
    EXPECT_EQ(PixelAt(c, 0, y), 0xFFFFFFu) << y;
    EXPECT_EQ(PixelAt(c, 1, y), 0u) << y;
    EXPECT_EQ(PixelAt(c, 498, y), 0u) << y;
    EXPECT_EQ(PixelAt(c, 499, y), 0xFFFFFFu) << y;
  }
  EXPECT_TRUE(testing::SameInside(c, window, 2));
}

class DodUduPaintErrors : public ::testing::Test {
 protected:
  // The exception handler is reset so that a handler capturing a test's locals does not outlive
  // the test.
  void TearDown() override { Application()->SetOnException(nullptr); }
};

TEST_F(DodUduPaintErrors, HandlerErrorsPassToTheSetterAndTheWindowKeepsItsPicture) {
  PatternMap shown;
  const QImage before = shown.Show(1.0, {0, 0}, true);
  shown.Map.SetOnBeforeRenderData([](TObject*, TCanvas* canvas) {
    canvas->Brush().SetColor(0x0000FF);
    canvas->FillRect(TRect{0, 0, 100, 100});  // half a picture
    throw std::runtime_error("host handler failed");
  });
  // A setter repaints synchronously, so the handler's exception reaches the caller, and the
  // half-drawn picture is not shown.
  EXPECT_THROW(shown.Map.SetColorBackGnd(0x00FF00), std::runtime_error);
  EXPECT_THROW(shown.Map.SetTopLeft({10, 10}), std::runtime_error);
  EXPECT_EQ(shown.Map.WindowImage(), before);
}

TEST_F(DodUduPaintErrors, ErrorsOfAPaintThePlatformAsksForGoToHandleException) {
  PatternMap shown;
  const QImage before = shown.Show(1.0, {0, 0}, true);
  shown.Map.SetOnBeforeRenderData([](TObject*, TCanvas*) { throw std::runtime_error("host handler failed"); });
  std::string seen;
  Application()->SetOnException([&](const std::exception& e) { seen = e.what(); });
  // The new width puts the window image out of date; the platform's repaint sends the exception to
  // the application's handler instead of to the caller.
  shown.Map.SetWidth(600);  // the window image is out of date: the platform repaints
  const QImage after = shown.Map.WindowImage();
  EXPECT_EQ(seen, "host handler failed");
  ASSERT_EQ(after.size(), QSize(600, 400));
  // The left 500 × 400 of the wider image still hold the last complete picture.
  EXPECT_EQ(after.copy(0, 0, 500, 400), before);  // the last complete picture stays
  // A size Qt gives the control takes the same path.
  seen.clear();
  shown.Map.resize(700, 300);
  // grab makes Qt paint the control, and that paint's exception reaches the same handler.
  const QPixmap screen = shown.Map.grab();
  EXPECT_EQ(seen, "host handler failed");
  EXPECT_EQ(screen.size(), QSize(700, 300));
}

}  // namespace
}  // namespace vek
