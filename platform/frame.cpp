/*
 * Draws flat, lowered or raised frames on a canvas as one or two nested one-pixel rings. Ring
 * paints each ring's four edges with FillRect. DrawFrame saves the caller's brush and restores it
 * afterwards.
 */
#include <vek/platform/frame.h>

namespace vek {

namespace {

// One ring of a frame: the top and left edge in TopLeft, the bottom and right edge in BottomRight.
void Ring(TCanvas& Canvas, int Left, int Top, int Right, int Bottom, TColor TopLeft, TColor BottomRight) {
  // A reversed box draws nothing; Right == Left still draws a one-column ring.
  if (Right < Left || Bottom < Top) return;
  Canvas.Brush().SetColor(TopLeft);
  Canvas.FillRect(TRect{Left, Top, Right, Top + 1});
  Canvas.FillRect(TRect{Left, Top, Left + 1, Bottom});
  Canvas.Brush().SetColor(BottomRight);
  // Right and Bottom are inclusive: Ring(0,0,3,2) fills row 2 over columns 0..3, so the bottom
  // edge takes both bottom corners and the right edge stops above it.
  Canvas.FillRect(TRect{Left, Bottom, Right + 1, Bottom + 1});
  Canvas.FillRect(TRect{Right, Top, Right + 1, Bottom});
}

}  // namespace

void DrawFrame(TCanvas& Canvas, TFrameStyle Style, int Left, int Top, int Right, int Bottom, TColor C1, TColor C2,
               TColor C3, TColor C4, TColor C5) {
  // Ring sets the brush colour, which also makes it solid; this copy brings back the caller's
  // colour and style.
  const TBrush saved = Canvas.Brush();
  switch (Style) {
    case TFrameStyle::fsNone:
      break;
    case TFrameStyle::fsFlat:
      Ring(Canvas, Left, Top, Right, Bottom, C5, C5);
      break;
    case TFrameStyle::fsLowered:
      Ring(Canvas, Left, Top, Right, Bottom, C3, C1);
      // The inner ring sits one pixel inside the outer. Raised is lowered with the rings' colour
      // pairs swapped and reversed.
      Ring(Canvas, Left + 1, Top + 1, Right - 1, Bottom - 1, C4, C2);
      break;
    case TFrameStyle::fsRaised:
      Ring(Canvas, Left, Top, Right, Bottom, C2, C4);
      Ring(Canvas, Left + 1, Top + 1, Right - 1, Bottom - 1, C1, C3);
      break;
  }
  Canvas.Brush() = saved;
}

}  // namespace vek
