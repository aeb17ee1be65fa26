#pragma once
// TCanvas: drawing on a QImage with the pixel rules that the map control's symbols, frames and
// mouse feedback are built on.
//
// Pixel rules (all coordinates are pixels, x right, y down; a pixel (x, y) covers the unit
// square whose top-left corner is (x, y)):
// - LineTo(x, y) draws from the pen position to (x, y) and leaves out the end pixel (x, y).
//   A line of one pixel width is drawn by this layer itself with one fixed Bresenham rule: the
//   line steps along its major axis (|dx| >= |dy|: x; else y) from the start pixel; the minor
//   coordinate of step i is start + floor((2·i·|d_minor| + |d_major|) / (2·|d_major|)) toward the
//   end, i.e. the exact position rounded to nearest with ties going toward the end point. The
//   same line drawn in the opposite direction may therefore differ in tie pixels.
//   Wider pens (Width > 1) are drawn through QPainter with round caps and joins, centred on the
//   line through the pixel centres (their end is not left out).
// - Pen styles: the dash patterns of one-pixel lines (on/off pixel runs) are psDot 3/3,
//   psDash 18/6, psDashDot 9/6/3/6, psDashDotDot 9/3/3/3/3/3. The pattern position is carried
//   across consecutive LineTos and restarts at MoveTo; Rectangle and Polygon start their own
//   outline pattern at 0 and leave the LineTo pattern and the pen position alone. Ellipse
//   outlines are solid for every style but psClear.
//   The gaps of a styled line are drawn in the brush colour when the brush is solid (the
//   background of the line) and left alone when the brush is clear. psClear draws nothing.
//   Wide pens draw solid whatever their style.
// - Pen modes apply to every pixel the pen or the brush of a line or shape touches (not to
//   FillRect, CopyRect, Draw, SetPixels and text): pmCopy writes the colour,
//   pmXor writes destination XOR colour (drawing the same figure twice restores the pixels),
//   pmNot inverts the destination (the colour is not used).
// - Rectangle(x1, y1, x2, y2) covers columns x1..x2-1 and rows y1..y2-1: the outline is the
//   border pixels of that box (each drawn once), the inside is filled with the brush. With the
//   pen psClear the brush fills x1..x2-2 × y1..y2-2 (one pixel less to the right and below).
// - Ellipse(x1, y1, x2, y2): the ellipse inscribed in the same half-open box; a pixel of row y
//   is inside when its centre lies within the ellipse's widest extent over the band y..y+1; the
//   outline is the inside pixels that have a 4-neighbour outside, the rest is filled with the
//   brush. It touches all four sides of the box.
// - Polygon(points): the points are pixels (their centres are the vertices). Filled with the
//   brush by the even-odd rule (a pixel is inside when its centre is, edges half-open), then
//   outlined by LineTo through the points and back to the first (each outline pixel once).
// - Coordinates outside the image are clipped; nothing is ever written outside it.
// - Text: TextOut(x, y, text) puts the top-left corner of the text cell (TextWidth × TextHeight
//   pixels) at (x, y); the cell is filled with the brush unless the brush is clear; the text is
//   drawn in the font colour (anti-aliased) turned by the font's Orientation about (x, y). The
//   pen position becomes (x + TextWidth(text), y). Pen mode does not apply to text.
//
// Speed: one-pixel lines, fills, rectangles, ellipses and polygons write the image's pixels
// directly and allocate nothing per call (working buffers are reused), so a picture of tens of
// thousands of symbols is drawn quickly. The target image must be Format_RGB32 or
// Format_ARGB32_Premultiplied (drawn pixels are opaque); on an image of another depth the pixel
// primitives draw nothing.

#include <vek/platform/export.h>
#include <vek/support/types.h>

#include <QFont>
#include <QImage>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class TBitmap;
namespace raster {
struct Surface;
}

/// The logical resolution of the layer: a point is 96/72 pixels (8 pt = 11 px).
inline constexpr int kPixelsPerInch = 96;

/// The colour a read outside the image returns (the original platform's CLR_INVALID).
inline constexpr TColor clrInvalid = 0xFFFFFFFFu;

/// How the pen and brush combine with the pixels they touch.
enum class TPenMode : std::uint8_t { pmCopy = 0, pmNot = 1, pmXor = 2 };

/// Line pattern of the pen (ordinals as on the original platform).
enum class TPenStyle : std::uint8_t {
  psSolid = 0,
  psDash = 1,
  psDot = 2,
  psDashDot = 3,
  psDashDotDot = 4,
  psClear = 5,
};

/// Fill of the brush.
enum class TBrushStyle : std::uint8_t { bsSolid = 0, bsClear = 1 };

/// The pen: colour, mode, width (pixels, at least 1) and style. Default: black, pmCopy, 1, psSolid.
class TPen {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value) { FMode = Value; }
  /// Line width in pixels; values below 1 are stored as 1.
  int Width() const { return FWidth; }
  void SetWidth(int Value) { FWidth = Value < 1 ? 1 : Value; }
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value) { FStyle = Value; }

 private:
  TColor FColor = 0;
  TPenMode FMode = TPenMode::pmCopy;
  int FWidth = 1;
  TPenStyle FStyle = TPenStyle::psSolid;
};

/// The brush: colour and style. Default: white, solid. Setting the colour makes the brush solid.
class TBrush {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) {
    FColor = Value;
    FStyle = TBrushStyle::bsSolid;
  }
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value) { FStyle = Value; }

 private:
  TColor FColor = 0xFFFFFF;
  TBrushStyle FStyle = TBrushStyle::bsSolid;
};

/// The font: family name, size, style, colour and rotation. Default: "MS Sans Serif" (drawn as
/// DejaVu Sans), 8 points, no style, black, not rotated.
class VEK_PLATFORM_EXPORT TFont {
 public:
  const std::string& Name() const { return FName; }
  void SetName(std::string Value) { FName = std::move(Value); }
  /// Size in points (1/72 inch at 96 pixels per inch). Values below 1 are stored as 1.
  int Size() const { return FSize; }
  void SetSize(int Value) { FSize = Value < 1 ? 1 : Value; }
  /// Character height in pixels (the em height): Size × 96 / 72, rounded to nearest.
  int Height() const;
  /// Sets the size from a character height in pixels (Size := Height × 72 / 96, rounded).
  void SetHeight(int Pixels);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value) { FStyle = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  /// Rotation of the text in tenths of a degree, counter-clockwise (900 = reading upward).
  int Orientation() const { return FOrientation; }
  void SetOrientation(int Value) { FOrientation = Value; }

  friend bool operator==(const TFont&, const TFont&) = default;

 private:
  std::string FName = "MS Sans Serif";
  int FSize = 8;
  TFontStyles FStyle;
  TColor FColor = 0;
  int FOrientation = 0;
};

/// A run of pixels of one row: columns X1..X2 (inclusive) of row Y.
struct TPixelRun {
  int Y, X1, X2;
};

/// Drawing on a QImage (see the pixel rules at the top of this file). The canvas does not own
/// its image; the image must outlive the canvas or be replaced with SetTarget first. A canvas
/// without an image draws nothing, reads clrInvalid and measures text as usual.
class VEK_PLATFORM_EXPORT TCanvas {
 public:
  explicit TCanvas(QImage* Target = nullptr);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  /// The image drawn on (null for none); must be Format_RGB32 or Format_ARGB32_Premultiplied.
  QImage* Target() const { return FTarget; }
  void SetTarget(QImage* Target) { FTarget = Target; }

  TPen& Pen() { return FPen; }
  const TPen& Pen() const { return FPen; }
  TBrush& Brush() { return FBrush; }
  const TBrush& Brush() const { return FBrush; }
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }

  /// The pen position: where the next LineTo starts.
  TPoint PenPos() const { return FPenPos; }
  /// Sets the pen position (like MoveTo).
  void SetPenPos(TPoint P) { MoveTo(P.X, P.Y); }

  /// Sets the pen position and restarts the dash pattern.
  void MoveTo(int X, int Y);
  /// Draws from the pen position to (X, Y) without the end pixel; (X, Y) becomes the pen position.
  void LineTo(int X, int Y);
  /// MoveTo the first point, LineTo each further point (nothing for an empty list).
  void Polyline(std::span<const TPoint> Points);
  void Polyline(std::initializer_list<TPoint> Points) { Polyline(std::span(Points.begin(), Points.size())); }

  /// Outline with the pen and inside with the brush of columns X1..X2-1, rows Y1..Y2-1
  /// (corners given in any order).
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  /// Fills the half-open rectangle with the brush colour, always copying (neither the pen nor
  /// its mode is used). Nothing when the brush is clear or the rectangle empty.
  void FillRect(const TRect& R);
  /// Ellipse inscribed in columns X1..X2-1, rows Y1..Y2-1 (corners in any order).
  void Ellipse(int X1, int Y1, int X2, int Y2);
  /// Closed polygon, filled with the brush (even-odd rule) and outlined with the pen.
  /// Fewer than two points draw nothing.
  void Polygon(std::span<const TPoint> Points);
  void Polygon(std::initializer_list<TPoint> Points) { Polygon(std::span(Points.begin(), Points.size())); }

  /// Draws Text (UTF-8) with its cell's top-left corner at (X, Y), turned by Font().Orientation().
  void TextOut(int X, int Y, std::string_view Text);
  /// Width of Text in pixels in the current font (its advance, unrotated).
  int TextWidth(std::string_view Text);
  /// Height of the text cell in pixels in the current font (ascent + descent; the same for
  /// every text of a font).
  int TextHeight(std::string_view Text);

  /// Copies the part SourceRect of Source's image into Dest of this canvas, stretched with the
  /// nearest pixel when the sizes differ. Parts of SourceRect outside the source image draw
  /// nothing. Copies the pixels as they are (pen mode not applied).
  void CopyRect(const TRect& Dest, const TCanvas& Source, const TRect& SourceRect);
  /// Copies the whole of Bitmap with its top-left corner at (X, Y).
  void Draw(int X, int Y, const TBitmap& Bitmap);

  /// The colour of pixel (X, Y); clrInvalid outside the image.
  TColor Pixels(int X, int Y) const;
  /// Sets pixel (X, Y) to Color (pen mode not applied); ignored outside the image.
  void SetPixels(int X, int Y, TColor Color);
  /// Sets the pixels of every run, moved by (DX, DY), to Color (pen mode not applied), clipped
  /// to the image: a figure made of many short rows at the cost of one call.
  void FillRuns(std::span<const TPixelRun> Runs, int DX, int DY, TColor Color);

  /// Called after every drawing operation (a control uses it to schedule a repaint of its window).
  void SetOnChange(std::function<void()> Handler) { FOnChange = std::move(Handler); }

 private:
  void Changed() {
    if (FOnChange) FOnChange();
  }
  // The primitives below draw on a surface taken once per call of the public operation.
  void ThinLine(const raster::Surface& S, int X1, int Y1, int X2, int Y2);
  void StrokeWide(std::span<const TPoint> Points, bool Closed);
  void FillArea(const raster::Surface& S, int X1, int Y1, int X2, int Y2, TPenMode Mode);
  void FillPolygon(const raster::Surface& S, std::span<const TPoint> Points, TPenMode Mode, bool SkipOutline);
  void MarkOutline(const raster::Surface& S, std::span<const TPoint> Points);
  const QFont& QtFont();

  QImage* FTarget = nullptr;
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TPoint FPenPos;
  int FDashPos = 0;  // position in the pen's dash pattern, carried across LineTos
  std::function<void()> FOnChange;
  // Cache of the QFont made from FFont.
  TFont FQtFontOf;
  QFont FQtFont;
  bool FQtFontValid = false;
  // One polygon edge walked down the rows Top..Bottom-1: its crossing of row Top + k is
  // X + ceil(k·DX / DY), kept as the floor quotient Q and remainder R (0 <= R < DY) of that
  // division, which each row advances by StepQ and StepR (the quotient and remainder of DX / DY).
  struct TEdgeWalk {
    long long Top, Bottom, X, Q, R, StepQ, StepR, DY;
  };
  // Reused working buffers of Polygon: its edges, the crossings of one row (the first pixel
  // whose centre lies right of the edge), and (for the exclusive-or and inverting modes) the
  // outline pixels within the polygon's box, which the fill leaves out.
  std::vector<TEdgeWalk> FEdges;
  std::vector<long long> FCrossings;
  std::vector<std::uint8_t> FOutlineMask;
  TRect FMaskBox;
};

}  // namespace vek
