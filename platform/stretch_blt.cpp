// Copying pictures between images: StretchBlt, TCanvas::CopyRect and TCanvas::Draw.

#include <vek/platform/bitmap.h>

#include "raster.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vek {

namespace {

// The intersection of two half-open rectangles (empty if they do not meet).
TRect Intersect(const TRect& A, const TRect& B) {
  return TRect{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
}

// Width and height without overflow (a rectangle may span the whole int range).
long long W(const TRect& R) { return static_cast<long long>(R.Right) - R.Left; }
long long H(const TRect& R) { return static_cast<long long>(R.Bottom) - R.Top; }

// A 1:1 copy of Source's part From to the top-left corner (DestX, DestY) of the surface; both
// sides are clipped. Source is another image than the surface's.
void CopyRows(const raster::Surface& Dest, long long DestX, long long DestY, const QImage& Source, const TRect& From) {
  // Clip the source to its image, then the destination to its surface, moving the other side along.
  const TRect inSource = Intersect(From, TRect{0, 0, Source.width(), Source.height()});
  if (inSource.IsEmpty()) return;
  DestX += inSource.Left - static_cast<long long>(From.Left);
  DestY += inSource.Top - static_cast<long long>(From.Top);
  const long long left = std::max(DestX, 0LL), top = std::max(DestY, 0LL);
  const long long right = std::min<long long>(DestX + W(inSource), Dest.Width);
  const long long bottom = std::min<long long>(DestY + H(inSource), Dest.Height);
  if (left >= right || top >= bottom) return;
  const long long sx = inSource.Left + (left - DestX), sy = inSource.Top + (top - DestY);
  const auto bytes = static_cast<std::size_t>(right - left) * 4;
  const auto* src = reinterpret_cast<const std::uint32_t*>(Source.constBits());
  const std::ptrdiff_t srcStride = Source.bytesPerLine() / 4;
  for (long long row = 0; row < bottom - top; ++row)
    std::memcpy(Dest.Row(static_cast<int>(top + row)) + left, src + srcStride * (sy + row) + sx, bytes);
}

// The source index of destination index I (0-based in a destination run of DestLength pixels
// mapped onto SourceLength pixels from SourceStart): the source pixel whose area holds the
// centre of the destination pixel; -1 when that lies outside 0..Limit-1.
int NearestSource(long long I, long long DestLength, long long SourceStart, long long SourceLength, int Limit) {
  const double s = static_cast<double>(SourceStart) +
                   std::floor((static_cast<double>(I) + 0.5) * static_cast<double>(SourceLength) / static_cast<double>(DestLength));
  return s >= 0 && s < Limit ? static_cast<int>(s) : -1;
}

// Nearest-pixel resampling: destination pixel (x, y) of DestRect takes the source pixel whose
// area holds the centre of (x, y) mapped into SourceRect; pixels mapped outside the source image
// are left alone.
void StretchNearest(const raster::Surface& Dest, const TRect& DestRect, const QImage& Source, const TRect& SourceRect) {
  const TRect to = Intersect(DestRect, TRect{0, 0, Dest.Width, Dest.Height});
  if (to.IsEmpty()) return;
  std::vector<int> columns(static_cast<std::size_t>(to.Width()));
  for (int x = to.Left; x < to.Right; ++x)
    columns[static_cast<std::size_t>(x - to.Left)] =
        NearestSource(static_cast<long long>(x) - DestRect.Left, W(DestRect), SourceRect.Left, W(SourceRect), Source.width());
  const auto* src = reinterpret_cast<const std::uint32_t*>(Source.constBits());
  const std::ptrdiff_t srcStride = Source.bytesPerLine() / 4;
  for (int y = to.Top; y < to.Bottom; ++y) {
    const int sy = NearestSource(static_cast<long long>(y) - DestRect.Top, H(DestRect), SourceRect.Top, H(SourceRect),
                                 Source.height());
    if (sy < 0) continue;
    const std::uint32_t* srcRow = src + srcStride * sy;
    std::uint32_t* destRow = Dest.Row(y);
    for (int x = to.Left; x < to.Right; ++x) {
      const int sx = columns[static_cast<std::size_t>(x - to.Left)];
      if (sx >= 0) destRow[x] = srcRow[sx];
    }
  }
}

// Smooth resampling through QPainter: the part of SourceRect inside the source image goes to
// the matching part of DestRect. A shrink by more than half is area-averaged first.
void StretchSmooth(QImage& Dest, const TRect& DestRect, const QImage& Source, const TRect& SourceRect) {
  const TRect inSource = Intersect(SourceRect, TRect{0, 0, Source.width(), Source.height()});
  if (inSource.IsEmpty()) return;
  // The destination edges of the part inside the image (exact where the source lies inside it).
  auto mapX = [&](int X) { return DestRect.Left + (double(X) - SourceRect.Left) * double(W(DestRect)) / double(W(SourceRect)); };
  auto mapY = [&](int Y) { return DestRect.Top + (double(Y) - SourceRect.Top) * double(H(DestRect)) / double(H(SourceRect)); };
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
  if (W(DestRect) == W(SourceRect) && H(DestRect) == H(SourceRect))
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
  // A bitmap reaching beyond the int range is cut there (nothing beyond it can be in an image).
  const auto clampedEnd = [](int Start, int Length) {
    return static_cast<int>(std::min<long long>(static_cast<long long>(Start) + Length, std::numeric_limits<int>::max()));
  };
  const TRect dest{X, Y, clampedEnd(X, Bitmap.Width()), clampedEnd(Y, Bitmap.Height())};
  StretchBlt(*this, dest, Bitmap, TRect{0, 0, dest.Width(), dest.Height()}, TStretchMode::smColorOnColor);
  Changed();
}

}  // namespace vek
