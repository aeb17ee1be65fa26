#pragma once
// Pixel-level helpers shared by the canvas's primitives: direct access to a 32-bit image, the
// ink a pen or brush writes with, and the one Bresenham walk of every one-pixel line.

#include <vek/platform/canvas.h>
#include <vek/platform/color.h>

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace vek::raster {

// Coordinates are 32-bit, so products of two differences need more than 64 bits.
__extension__ typedef __int128 Int128;

/// The pixels of a 32-bit image, taken once per primitive.
struct Surface {
  std::uint32_t* Bits = nullptr;
  std::ptrdiff_t Stride = 0;  // in pixels
  int Width = 0;
  int Height = 0;

  /// The surface of an image (detaches a shared image); empty for a null image and for an image
  /// whose pixels are not 32 bits wide (nothing is drawn on those).
  static Surface Of(QImage* Image) {
    Surface s;
    if (Image == nullptr || Image->isNull() || Image->depth() != 32) return s;
    s.Bits = reinterpret_cast<std::uint32_t*>(Image->bits());
    s.Stride = Image->bytesPerLine() / 4;
    s.Width = Image->width();
    s.Height = Image->height();
    return s;
  }
  bool Empty() const { return Bits == nullptr || Width <= 0 || Height <= 0; }
  bool Contains(long long X, long long Y) const { return X >= 0 && Y >= 0 && X < Width && Y < Height; }
  std::uint32_t* Row(int Y) const { return Bits + Stride * Y; }
};

/// What a pen or brush writes: a pixel value stored (copy) or exclusive-or'ed into the pixel.
struct Ink {
  std::uint32_t Value = 0;
  bool Xor = false;

  /// The ink of a colour in a pen mode (pmNot inverts: exclusive-or with white).
  static Ink Of(TColor Color, TPenMode Mode) {
    switch (Mode) {
      case TPenMode::pmXor:
        return {ColorToQRgb(Color) & 0x00FFFFFFu, true};
      case TPenMode::pmNot:
        return {0x00FFFFFFu, true};
      case TPenMode::pmCopy:
        break;
    }
    return {ColorToQRgb(Color), false};
  }
  void Put(std::uint32_t& Pixel) const { Pixel = Xor ? (Pixel ^ Value) : Value; }
};

/// Writes ink to pixel (X, Y) if it lies in the surface.
inline void Plot(const Surface& S, long long X, long long Y, const Ink& I) {
  if (S.Contains(X, Y)) I.Put(S.Row(static_cast<int>(Y))[X]);
}

/// Writes ink to columns X1..X2 (inclusive) of row Y, clipped to the surface.
inline void Span(const Surface& S, long long X1, long long X2, long long Y, const Ink& I) {
  if (Y < 0 || Y >= S.Height) return;
  X1 = std::max<long long>(X1, 0);
  X2 = std::min<long long>(X2, S.Width - 1);
  if (X1 > X2) return;
  std::uint32_t* p = S.Row(static_cast<int>(Y)) + X1;
  std::uint32_t* const end = p + (X2 - X1 + 1);
  if (I.Xor) {
    for (; p != end; ++p) *p ^= I.Value;
  } else {
    std::fill(p, end, I.Value);
  }
}

/// Walks the pixels of the line from (X0, Y0) to (X1, Y1) without its end pixel, by the rule of
/// canvas.h: along the major axis, the minor offset of step i is
/// floor((2·i·|dminor| + |dmajor|) / (2·|dmajor|)). Calls Visit(x, y, i) for the steps i whose
/// pixel lies in the surface's columns (major axis x) or rows (major axis y); returns the number
/// of steps of the whole line (for the dash pattern).
template <class VisitFn>
long long WalkLine(const Surface& S, long long X0, long long Y0, long long X1, long long Y1, VisitFn&& Visit) {
  const long long dx = X1 - X0, dy = Y1 - Y0;
  const long long adx = std::llabs(dx), ady = std::llabs(dy);
  const bool xMajor = adx >= ady;
  const long long n = xMajor ? adx : ady;
  if (n == 0) return 0;
  const long long dMinor = xMajor ? ady : adx;
  const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const long long major0 = xMajor ? X0 : Y0, minor0 = xMajor ? Y0 : X0;
  const long long limit = xMajor ? S.Width : S.Height;
  // Steps whose major coordinate lies in [0, limit).
  long long first = 0, last = n - 1;
  if (sMajor > 0) {
    first = std::max(first, -major0);
    last = std::min(last, limit - 1 - major0);
  } else {
    first = std::max(first, major0 - (limit - 1));
    last = std::min(last, major0);
  }
  if (first > last) return n;
  // Minor offset and remainder at step `first`: num = 2·i·dMinor + n.
  const long long twoN = 2 * n;
  long long m = 0, r = n;  // at step 0
  if (first > 0) {
    const Int128 num = static_cast<Int128>(2) * first * dMinor + n;
    m = static_cast<long long>(num / twoN);
    r = static_cast<long long>(num % twoN);
  }
  long long major = major0 + sMajor * first;
  for (long long i = first; i <= last; ++i) {
    const long long minor = minor0 + sMinor * m;
    if (xMajor)
      Visit(major, minor, i);
    else
      Visit(minor, major, i);
    major += sMajor;
    r += 2 * dMinor;
    if (r >= twoN) {
      ++m;
      r -= twoN;
    }
  }
  return n;
}

}  // namespace vek::raster
