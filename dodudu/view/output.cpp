// Output of the map beyond the window: any map window rendered into a bitmap, the whole map to
// the clipboard, and printing.

#include <vek/dodudu/dodudu.h>

#include <vek/platform/clipboard.h>
#include <vek/platform/printer.h>
#include <vek/support/rounding.h>

#include <QPainter>

#include <cmath>

namespace vek {

namespace {

// Caps width × height of one rendered picture. The product is taken in 64 bits, so 20000 × 20000 =
// 400000000 is caught instead of overflowing int.
constexpr std::int64_t kMaxExportPixels = 100000000;

}  // namespace

// Renders the map window at TopLeft and MagFact into a fresh picture, then copies it into DestBmp
// at (PosHoriz, PosVert). An empty size, or a magnification that is non-positive, NaN or infinite,
// does nothing.
void TDodUdu::CopyToBMP(TBitmap& DestBmp, TPoint TopLeft, double MagFact, std::int32_t PosHoriz, std::int32_t PosVert,
                        std::int32_t Width, std::int32_t Height) {
  if (Width <= 0 || Height <= 0 || !(MagFact > 0) || !std::isfinite(MagFact)) return;
  if (std::int64_t(Width) * Height > kMaxExportPixels)
    Raise("cannot render the map: more than 100000000 pixels requested");
  // Sums are taken in 64 bits, so PosHoriz = INT32_MAX - 10 with Width 20 raises instead of
  // wrapping.
  const std::int64_t right = std::int64_t(PosHoriz) + Width, bottom = std::int64_t(PosVert) + Height;
  if (PosHoriz < 0 || PosVert < 0 || right > INT32_MAX || bottom > INT32_MAX)
    Raise("cannot render the map: the target rectangle lies outside the bitmap's range");
  // The picture is built with the requested view in place of the control's, which is restored
  // also when a render handler raises.
  struct View {
    TDodUdu& map;
    TPoint topLeft;
    double magnify;
    bool painting;
    ~View() {
      map.FTopLeft = topLeft;
      map.FMagnify = magnify;
      map.FPainting = painting;
    }
  } saved{*this, FTopLeft, FMagnify, FPainting};
  FTopLeft = TopLeft;
  FMagnify = MagFact;
  FPainting = true;  // setters called by handlers do not repaint the window meanwhile
  TBitmap picture;
  // Exported is true here, so the frame is left out and the map is drawn even while the control is
  // hidden.
  BuildPicture(picture, Width, Height, true);
  // DestBmp only grows, to whichever of its size and the target's far edge is larger.
  if (DestBmp.Width() < right || DestBmp.Height() < bottom)
    DestBmp.SetSize(std::max<int>(DestBmp.Width(), int(right)), std::max<int>(DestBmp.Height(), int(bottom)));
  DestBmp.Canvas().CopyRect(TRect{PosHoriz, PosVert, int(right), int(bottom)}, picture.Canvas(),
                            TRect{0, 0, Width, Height});
}

void TDodUdu::CopyEntireMapToClipboard() {
  TBitmap copy;
  // Without a map image the no-map picture is sized like the control.
  if (MapImgFile().empty())
    CopyToBMP(copy, {0, 0}, 1.0, 0, 0, Width(), Height());
  else
    CopyToBMP(copy, {0, 0}, 1.0, 0, 0, MapImgWidth(), MapImgHeight());
  Clipboard()->Assign(copy);
}

void TDodUdu::PrintMapWindow(TPoint TopLeft, std::int32_t Width, std::int32_t Height, double scale,
                             std::int32_t PosHoriz, std::int32_t PosVert) {
  TPrinter& printer = *Printer();
  // BeginDoc must have run, as PrintIt does.
  if (!printer.Printing()) Raise("cannot print: no print job is open");
  if (!(scale > 0) || !std::isfinite(scale)) Raise("cannot print: the scale must be a finite number above 0");
  TBitmap picture;
  // At magnification 1, Width and Height count map pixels, and all scaling happens on the page.
  CopyToBMP(picture, TopLeft, 1.0, 0, 0, Width, Height);
  // One map pixel is 1/96 inch at scale 1; the image goes to the page as it is (lossless) and is
  // scaled there.
  const double dots = scale * printer.Resolution() / 96.0;
  QPainter& painter = printer.Painter();
  painter.setRenderHint(QPainter::LosslessImageRendering, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Example: scale 1 on a 600 dpi printer gives 6.25 dots per pixel, so a 400-pixel window prints
  // 2500 dots wide.
  painter.drawImage(QRectF(PosHoriz, PosVert, Width * dots, Height * dots), picture.Image());
}

void TDodUdu::CopyToOpenPrinter(std::int32_t& x, std::int32_t& y, double ScaleF) {
  // These are the map pixels the window shows: 800 window pixels at FMagnify 2 are 400 map pixels.
  // Printing them at ScaleF × FMagnify reproduces the window's size times ScaleF.
  const std::int32_t w = RoundInt(Width() / FMagnify), h = RoundInt(Height() / FMagnify);
  PrintMapWindow(FTopLeft, w, h, ScaleF * FMagnify, x, y);
  const double dots = ScaleF * FMagnify * Printer()->Resolution() / 96.0;
  // x and y are moved past the printed extent, so a following call can place output after it.
  x = WrapAdd(x, RoundInt(w * dots));
  y = WrapAdd(y, RoundInt(h * dots));
}

void TDodUdu::CopyToOpenPrinter(const TRect& MapWindow, std::int32_t Scale, std::int32_t PosHoriz,
                                std::int32_t PosVert) {
  CopyToOpenPrinter(TPoint{MapWindow.Left, MapWindow.Top}, Scale, PosHoriz, PosVert, MapWindow.Width(),
                    MapWindow.Height());
}

void TDodUdu::CopyToOpenPrinter(TPoint TopLeft, std::int32_t Scale, std::int32_t PosHoriz, std::int32_t PosVert,
                                std::int32_t Width, std::int32_t Height) {
  // Scale is in percent, and 100 prints one map pixel per 1/96 inch.
  if (Scale < 1) Raise("cannot print: the scale must be at least 1 percent");
  PrintMapWindow(TopLeft, Width, Height, Scale / 100.0, PosHoriz, PosVert);
}

void TDodUdu::CalcExtentsOfPrint(const TRect& MapWindow, std::int32_t Scale, std::int32_t& Width,
                                 std::int32_t& Height) {
  // Uses the same dots formula as PrintMapWindow. A negative window extent counts as 0.
  const double dots = Scale / 100.0 * Printer()->Resolution() / 96.0;
  Width = RoundInt(std::max(MapWindow.Width(), 0) * dots);
  Height = RoundInt(std::max(MapWindow.Height(), 0) * dots);
}

void TDodUdu::PrintIt(double ScaleF) {
  if (!(ScaleF > 0) || !std::isfinite(ScaleF)) Raise("cannot print: the scale must be a finite number above 0");
  TPrinter& printer = *Printer();
  printer.BeginDoc();
  // Any exception aborts the job and is rethrown. EndDoc runs only after success.
  try {
    std::int32_t x = 0, y = 0;
    CopyToOpenPrinter(x, y, ScaleF);
  } catch (...) {
    printer.Abort();
    throw;
  }
  printer.EndDoc();
}

}  // namespace vek
