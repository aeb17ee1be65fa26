// The map control's picture: built off screen at every paint and then shown whole, and its
// copy to the clipboard.

#include <vek/dodudu/dodudu.h>

#include <vek/platform/clipboard.h>
#include <vek/platform/color.h>
#include <vek/platform/frame.h>
#include <vek/support/rounding.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vek {

namespace {

// The part of the window (0, 0)–(w, h) that a 1:1 copy of Source from an image of
// imageW × imageH pixels covers (empty when they do not meet).
TRect CoveredByCopy(std::int64_t left, std::int64_t top, int w, int h, int imageW, int imageH) {
  const std::int64_t l = std::max<std::int64_t>(left, 0), t = std::max<std::int64_t>(top, 0);
  const std::int64_t r = std::min<std::int64_t>(left + w, imageW), b = std::min<std::int64_t>(top + h, imageH);
  if (l >= r || t >= b) return {};
  return TRect{int(l - left), int(t - top), int(r - left), int(b - top)};
}

// Fills the rectangle r of a Format_RGB32 picture with one colour (what Rectangle with pen and
// brush of that colour draws): the first row pixel by pixel, the others as copies of it, which
// is several times faster than a pixel loop per row.
void FillPixels(QImage& picture, TRect r, TColor colour) {
  r = TRect{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, picture.width()),
            std::min(r.Bottom, picture.height())};
  if (r.IsEmpty()) return;
  auto* first = reinterpret_cast<QRgb*>(picture.scanLine(r.Top)) + r.Left;
  std::fill_n(first, r.Width(), ColorToQRgb(colour));
  const auto bytes = static_cast<std::size_t>(r.Width()) * sizeof(QRgb);
  for (int y = r.Top + 1; y < r.Bottom; ++y)
    std::memcpy(reinterpret_cast<QRgb*>(picture.scanLine(y)) + r.Left, first, bytes);
}

}  // namespace

void TDodUdu::Paint() {
  // A setter called by a render handler does not start a picture inside the picture.
  if (FSuppressPaint || FPainting) return;
  struct Painting {
    bool& flag;
    ~Painting() { flag = false; }
  } painting{FPainting};
  FPainting = true;
  ConstructInternalMapImg();
  // The finished picture becomes the window's; the window image shares its pixels (no copy)
  // until mouse feedback draws on it.
  AuxBmp.swap(FShownBmp);
  *Canvas().Target() = FShownBmp->Image();
  ++FPictureSerial;  // mouse feedback drawn on the old picture is gone
  update();  // Qt's next paint event puts it on the screen
}

void TDodUdu::ConstructInternalMapImg() {
  // The picture has exactly the control's size: it becomes the window image.
  BuildPicture(*AuxBmp, Width(), Height(), false);
}

void TDodUdu::BuildPicture(TBitmap& picture, int w, int h, bool exported) {
  struct Target {
    TDodUdu& map;
    ~Target() { map.FPicture = nullptr; }
  } target{*this};
  FPicture = &picture;
  FPicW = w;
  FPicH = h;
  if (picture.Width() != w || picture.Height() != h) picture.SetSize(w, h);
  TCanvas& canvas = picture.Canvas();
  canvas.Pen().SetStyle(TPenStyle::psSolid);
  canvas.Pen().SetMode(TPenMode::pmCopy);
  if (Designing() || MapImgFile().empty()) {
    DrawNoMapPicture(canvas);
  } else if (exported || Visible()) {
    DrawMapImage(canvas);
    if (FOnBeforeRenderData) FOnBeforeRenderData(this, &canvas);
    if (FShowGrat != TShowGrat::sgNone) DrawGraticule(canvas);
    DrawLandMarks(canvas);
    if (FOnDataRendered) FOnDataRendered(this, &canvas);
    DrawHighlightedLandMark(canvas);
  }
  DrawMouseTrace(0, 0, picture);
  // The frame belongs to the control, not to an exported picture.
  if (!exported)
    DrawFrame(canvas, FFrameStyle, 0, 0, w - 1, h - 1, FColWhiteLine, 0xC0C0C0, FColGrayLine, FColBlackLine, 0);
}

void TDodUdu::FillBackground(TCanvas& canvas, const TRect& covered) {
  canvas.Brush().SetColor(FColorBakGnd);
  canvas.Pen().SetColor(FColorBakGnd);
  QImage& picture = FPicture->Image();
  const int w = FPicW, h = FPicH;
  if (covered.IsEmpty()) {
    FillPixels(picture, TRect{0, 0, w, h}, FColorBakGnd);
    return;
  }
  FillPixels(picture, TRect{0, 0, w, covered.Top}, FColorBakGnd);
  FillPixels(picture, TRect{0, covered.Bottom, w, h}, FColorBakGnd);
  FillPixels(picture, TRect{0, covered.Top, covered.Left, covered.Bottom}, FColorBakGnd);
  FillPixels(picture, TRect{covered.Right, covered.Top, w, covered.Bottom}, FColorBakGnd);
}

void TDodUdu::DrawNoMapPicture(TCanvas& canvas) {
  FillBackground(canvas, {});
  canvas.Font().SetColor(FFrameColor);
  canvas.TextOut(10, 10, FEmptyMsg);
}

void TDodUdu::DrawMapImage(TCanvas& canvas) {
  RefreshImageCache();
  const int w = FPicW, h = FPicH;
  const TRect dest{0, 0, w, h};
  // The background is drawn only where the image leaves the window uncovered (the picture is
  // the same; a window full of map costs no fill).
  if (FCacheMag == FMagnify) {
    const std::int32_t left = RoundInt(FTopLeft.X * FMagnify), top = RoundInt(FTopLeft.Y * FMagnify);
    FillBackground(canvas, CoveredByCopy(left, top, w, h, FImgCache->Width(), FImgCache->Height()));
    StretchBlt(canvas, dest, *FImgCache, TRect{left, top, WrapAdd(left, w), WrapAdd(top, h)},
               TStretchMode::smColorOnColor);
  } else {
    const TRect source{FTopLeft.X, FTopLeft.Y, RoundInt(FTopLeft.X + w / FMagnify),
                       RoundInt(FTopLeft.Y + h / FMagnify)};
    const bool inside = !source.IsEmpty() && source.Left >= 0 && source.Top >= 0 && source.Right <= GrafBmp->Width() &&
                        source.Bottom <= GrafBmp->Height();
    FillBackground(canvas, inside ? dest : TRect{});
    const bool smooth = FAntiAlias && !FZoomDragPreview;
    StretchBlt(canvas, dest, *GrafBmp, source, smooth ? TStretchMode::smHalftone : TStretchMode::smColorOnColor);
  }
}

void TDodUdu::CopyToClipboard() const {
  const int w = Width(), h = Height();
  TBitmap copy(w, h);
  const TRect inner{2, 2, w - 2, h - 2};
  StretchBlt(copy.Canvas(), inner, FShownBmp->Image(), inner, TStretchMode::smColorOnColor);
  TCanvas& canvas = copy.Canvas();
  canvas.Pen().SetColor(0);
  canvas.MoveTo(1, 1);
  canvas.LineTo(w - 2, 1);
  canvas.LineTo(w - 2, h - 2);
  canvas.LineTo(1, h - 2);
  canvas.LineTo(1, 1);
  Clipboard()->Assign(copy);
}

}  // namespace vek
