// Copying pictures between images: StretchBlt, TCanvas::CopyRect and TCanvas::Draw.

#include <vek/platform/bitmap.h>

#include "raster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vek {

namespace {

// The intersection of two half-open rectangles (empty if they do not meet).
TRect Intersect(const TRect& A, const TRect& B) {
  return TRect{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
}

// A 1:1 copy of Source's part From to the top-left corner (DestX, DestY) of the surface; both
// sides are clipped. Source is another image than the surface's.
void CopyRows(const raster::Surface& Dest, int DestX, int DestY, const QImage& Source, TRect From) {
  // Clip the source to its image, then the destination to its surface, moving the other side along.
  const TRect inSource = Intersect(From, TRect{0, 0, Source.width(), Source.height()});
  DestX += inSource.Left - From.Left;
  DestY += inSource.Top - From.Top;
  const TRect to = Intersect(TRect{DestX, DestY, DestX + inSource.Width(), DestY + inSource.Height()},
                             TRect{0, 0, Dest.Width, Dest.Height});
  if (inSource.IsEmpty() || to.IsEmpty()) return;
  const int sx = inSource.Left + (to.Left - DestX), sy = inSource.Top + (to.Top - DestY);
  const auto bytes = static_cast<std::size_t>(to.Width()) * 4;
  const auto* src = reinterpret_cast<const std::uint32_t*>(Source.constBits());
  const std::ptrdiff_t srcStride = Source.bytesPerLine() / 4;
  for (int row = 0; row < to.Height(); ++row)
    std::memcpy(Dest.Row(to.Top + row) + to.Left, src + srcStride * (sy + row) + sx, bytes);
}

// Nearest-pixel resampling: destination pixel (x, y) of DestRect takes the source pixel whose
// area holds the centre of (x, y) mapped into SourceRect; pixels mapped outside the source image
// are left alone.
void StretchNearest(const raster::Surface& Dest, const TRect& DestRect, const QImage& Source, const TRect& SourceRect) {
  const TRect to = Intersect(DestRect, TRect{0, 0, Dest.Width, Dest.Height});
  if (to.IsEmpty()) return;
  const double fx = static_cast<double>(SourceRect.Width()) / DestRect.Width();
  const double fy = static_cast<double>(SourceRect.Height()) / DestRect.Height();
  std::vector<int> columns(static_cast<std::size_t>(to.Width()));
  for (int x = to.Left; x < to.Right; ++x)
    columns[static_cast<std::size_t>(x - to.Left)] =
        SourceRect.Left + static_cast<int>(std::floor((x - DestRect.Left + 0.5) * fx));
  const auto* src = reinterpret_cast<const std::uint32_t*>(Source.constBits());
  const std::ptrdiff_t srcStride = Source.bytesPerLine() / 4;
  for (int y = to.Top; y < to.Bottom; ++y) {
    const int sy = SourceRect.Top + static_cast<int>(std::floor((y - DestRect.Top + 0.5) * fy));
    if (sy < 0 || sy >= Source.height()) continue;
    const std::uint32_t* srcRow = src + srcStride * sy;
    std::uint32_t* destRow = Dest.Row(y);
    for (int x = to.Left; x < to.Right; ++x) {
      const int sx = columns[static_cast<std::size_t>(x - to.Left)];
      if (sx >= 0 && sx < Source.width()) destRow[x] = srcRow[sx];
    }
  }
}

// Smooth resampling through QPainter: the part of SourceRect inside the source image goes to
// the matching part of DestRect. A shrink by more than half is area-averaged first.
void StretchSmooth(QImage& Dest, const TRect& DestRect, const QImage& Source, const TRect& SourceRect) {
  const TRect inSource = Intersect(SourceRect, TRect{0, 0, Source.width(), Source.height()});
  if (inSource.IsEmpty()) return;
  // The destination edges of the part inside the image (exact where the source lies inside it).
  auto mapX = [&](int X) { return DestRect.Left + double(X - SourceRect.Left) * DestRect.Width() / SourceRect.Width(); };
  auto mapY = [&](int Y) { return DestRect.Top + double(Y - SourceRect.Top) * DestRect.Height() / SourceRect.Height(); };
  const QRectF target(QPointF(mapX(inSource.Left), mapY(inSource.Top)), QPointF(mapX(inSource.Right), mapY(inSource.Bottom)));
  const double fx = target.width() / inSource.Width(), fy = target.height() / inSource.Height();
  // The source is opaque (it has the destination's format), so plain drawing copies it; the
  // target lies within DestRect, so no clipping is needed.
  QPainter painter(&Dest);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect part(inSource.Left, inSource.Top, inSource.Width(), inSource.Height());
  if (fx < 0.5 || fy < 0.5) {
    const QSize size(std::max(1, static_cast<int>(std::lround(target.width()))),
                     std::max(1, static_cast<int>(std::lround(target.height()))));
    const QImage shrunk = Source.copy(part).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(target, shrunk, QRectF(shrunk.rect()));
    return;
  }
  painter.drawImage(target, Source, QRectF(part));
}

}  // namespace

void StretchBlt(TCanvas& Dest, const TRect& DestRect, const QImage& Source, const TRect& SourceRect,
                TStretchMode Mode) {
  QImage* target = Dest.Target();
  if (target == nullptr || target->isNull() || Source.isNull() || DestRect.IsEmpty() || SourceRect.IsEmpty()) return;
  if (Source.constBits() == target->constBits()) {
    // A picture copied within its own pixels reads from a copy of them.
    const QImage copy = Source.copy();
    StretchBlt(Dest, DestRect, copy, SourceRect, Mode);
    return;
  }
  const QImage source = Source.format() == target->format() ? Source : Source.convertToFormat(target->format());
  if (DestRect.Width() == SourceRect.Width() && DestRect.Height() == SourceRect.Height())
    CopyRows(raster::Surface::Of(target), DestRect.Left, DestRect.Top, source, SourceRect);
  else if (Mode == TStretchMode::smHalftone)
    StretchSmooth(*target, DestRect, source, SourceRect);
  else
    StretchNearest(raster::Surface::Of(target), DestRect, source, SourceRect);
}

void TCanvas::CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect) {
  if (Source.Target() == nullptr) return;
  StretchBlt(*this, Dest, *Source.Target(), SourceRect, TStretchMode::smColorOnColor);
  Changed();
}

void TCanvas::Draw(int X, int Y, const TBitmap& Bitmap) {
  StretchBlt(*this, TRect{X, Y, X + Bitmap.Width(), Y + Bitmap.Height()}, Bitmap,
             TRect{0, 0, Bitmap.Width(), Bitmap.Height()}, TStretchMode::smColorOnColor);
  Changed();
}

}  // namespace vek
