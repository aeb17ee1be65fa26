// Landmark captions: placement by alignment, turn and offset; drawn directly or from a cache.

#include <vek/dodudu/symbols.h>

#include <vek/support/rounding.h>

#include "caption_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vek {

namespace {

// Most rendered captions kept; the cache starts afresh beyond.
constexpr std::size_t kMaxEntries = 20000;

// Sets the caption's brush and font in the canvas (unturned) and returns its text.
std::string ApplyCaptionStyle(TCanvas& Canvas, const TLMTextProperties& Caption) {
  Canvas.Brush().SetColor(Caption.BGColor);
  Canvas.Font().SetColor(Caption.FGColor);
  Canvas.Font().SetSize(Caption.Size);
  Canvas.Font().SetStyle(Caption.FontStyles);
  Canvas.Font().SetName(Caption.FontName);
  Canvas.Brush().SetStyle(Caption.Transparent ? TBrushStyle::bsClear : TBrushStyle::bsSolid);
  Canvas.Font().SetOrientation(0);
  return Caption.Text.ToString();
}

// The four channels of a pixel in 16-bit lanes (0x00AA00RR00GG00BB), and back.
std::uint64_t Spread(QRgb c) {
  std::uint64_t v = c;
  v = (v | (v << 16)) & 0x0000FFFF0000FFFFu;
  return (v | (v << 8)) & 0x00FF00FF00FF00FFu;
}
QRgb Gather(std::uint64_t v) {
  v = (v | (v >> 8)) & 0x0000FFFF0000FFFFu;
  return static_cast<QRgb>((v | (v >> 16)) & 0xFFFFFFFFu);
}

// Premultiplied s over d, each channel s + d·(255 − alpha of s) / 255 rounded to nearest, all
// four at once and without a branch: a transparent s (all zero) leaves d as it is, an opaque one
// replaces it. In each lane t <= 255·255 + 127, where floor(t / 255) = (t + 1 + t / 256) / 256.
QRgb SourceOver(QRgb s, QRgb d) {
  constexpr std::uint64_t kLanes = 0x00FF00FF00FF00FFu;
  const std::uint64_t t = Spread(d) * (255 - qAlpha(s)) + 0x007F007F007F007Fu;
  return s + Gather(((t + 0x0001000100010001u + ((t >> 8) & kLanes)) >> 8) & kLanes);
}

int Orientation(const TLMTextProperties& Caption) {
  return static_cast<int>(std::clamp<long long>(Caption.Direction * 10LL, -3600000, 3600000));
}

}  // namespace

TPoint CaptionOrigin(TPoint P, const TLMTextProperties& Caption, int w, int h) {
  const std::int32_t w2 = w / 2, h2 = h / 2;
  const double phi = Caption.Direction / 180.0 * std::numbers::pi;
  const double a = Caption.HAlignment == TAlignment::taRightJustify ? 2
                   : Caption.HAlignment == TAlignment::taCenter     ? 1
                                                                    : 0;
  const auto v = static_cast<std::uint8_t>(Caption.VAlignment);
  const double b = v == 1 ? 1 : v == 2 ? 2 : 0;
  const std::int32_t ox = RoundInt(-a * w2 * std::cos(phi) - b * h2 * std::sin(phi));
  const std::int32_t oy = RoundInt(a * w2 * std::sin(phi) - b * h2 * std::cos(phi));
  return {WrapAdd(WrapAdd(P.X, Caption.dx), ox), WrapAdd(WrapAdd(P.Y, Caption.dy), oy)};
}

void DrawLandMarkCaption(TCanvas& Canvas, TPoint P, const TLMTextProperties& Caption) {
  const std::string text = ApplyCaptionStyle(Canvas, Caption);
  const TPoint at = CaptionOrigin(P, Caption, Canvas.TextWidth(text), Canvas.TextHeight(text));
  Canvas.Font().SetOrientation(Orientation(Caption));
  Canvas.TextOut(at.X, at.Y, text);
  Canvas.Font().SetOrientation(0);
}

void TCaptionCache::MakeKey(const TLMTextProperties& c) {
  FKey.assign(c.Text.Bytes());
  FKey += '\0';
  FKey += c.FontName;
  FKey += '\0';
  for (const std::int64_t v : {std::int64_t(c.Size), std::int64_t(c.FontStyles.Bits), std::int64_t(c.FGColor),
                               std::int64_t(c.BGColor), std::int64_t(c.Transparent), std::int64_t(c.Direction)})
    FKey.append(reinterpret_cast<const char*>(&v), sizeof v);
}

TCaptionCache::Entry TCaptionCache::Render(TCanvas& Canvas, const TLMTextProperties& Caption) const {
  const std::string text = Caption.Text.ToString();
  Entry e{};
  e.Width = Canvas.TextWidth(text);
  e.Height = Canvas.TextHeight(text);
  // The box of the turned cell (turned counter-clockwise about the TextOut point), with room
  // for glyphs that reach beyond their cell.
  const double phi = Orientation(Caption) / 10.0 / 180.0 * std::numbers::pi;
  const double c = std::cos(phi), s = std::sin(phi);
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const auto& [u, v] : {std::pair{double(e.Width), 0.0}, std::pair{0.0, double(e.Height)},
                             std::pair{double(e.Width), double(e.Height)}}) {
    const double x = u * c + v * s, y = -u * s + v * c;
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  constexpr int kRoom = 4;
  e.Offset = {static_cast<int>(std::floor(minX)) - kRoom, static_cast<int>(std::floor(minY)) - kRoom};
  const int w = static_cast<int>(std::ceil(maxX)) + kRoom - e.Offset.X;
  const int h = static_cast<int>(std::ceil(maxY)) + kRoom - e.Offset.Y;
  e.Cell = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
  e.Cell.fill(Qt::transparent);
  TCanvas cell(&e.Cell);
  ApplyCaptionStyle(cell, Caption);
  cell.Font().SetOrientation(Orientation(Caption));
  cell.TextOut(-e.Offset.X, -e.Offset.Y, text);
  e.Rows.resize(static_cast<std::size_t>(e.Cell.height()));
  for (int y = 0; y < e.Cell.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(e.Cell.constScanLine(y));
    int first = 0, last = e.Cell.width();
    while (first < last && qAlpha(row[first]) == 0) ++first;
    while (last > first && qAlpha(row[last - 1]) == 0) --last;
    e.Rows[static_cast<std::size_t>(y)] = {first, last};
  }
  return e;
}

void TCaptionCache::Draw(TCanvas& Canvas, TPoint P, const TLMTextProperties& Caption) {
  ApplyCaptionStyle(Canvas, Caption);
  MakeKey(Caption);
  auto it = FEntries.find(FKey);
  if (it == FEntries.end()) {
    if (FEntries.size() >= kMaxEntries) FEntries.clear();
    it = FEntries.emplace(FKey, Render(Canvas, Caption)).first;
  }
  const Entry& e = it->second;
  const TPoint at = CaptionOrigin(P, Caption, e.Width, e.Height);
  QImage* target = Canvas.Target();
  if (target == nullptr || target->isNull()) return;
  // Blends the cell over the picture (source over destination, premultiplied).
  const long long left = static_cast<long long>(at.X) + e.Offset.X, top = static_cast<long long>(at.Y) + e.Offset.Y;
  const long long x0 = std::max(left, 0LL), x1 = std::min<long long>(left + e.Cell.width(), target->width());
  const long long y0 = std::max(top, 0LL), y1 = std::min<long long>(top + e.Cell.height(), target->height());
  if (x0 >= x1 || y0 >= y1) return;
  uchar* const pixels = target->bits();
  const std::ptrdiff_t stride = target->bytesPerLine();
  const uchar* const cell = e.Cell.constBits();
  const std::ptrdiff_t cellStride = e.Cell.bytesPerLine();
  for (long long y = y0; y < y1; ++y) {
    const Inked inked = e.Rows[static_cast<std::size_t>(y - top)];
    const long long from = std::max(x0, left + inked.First), to = std::min(x1, left + inked.Last);
    if (from >= to) continue;
    const auto* src = reinterpret_cast<const QRgb*>(cell + (y - top) * cellStride) + (from - left);
    auto* dst = reinterpret_cast<QRgb*>(pixels + y * stride) + from;
    for (long long x = from; x < to; ++x, ++src, ++dst) *dst = SourceOver(*src, *dst);
  }
}

}  // namespace vek
