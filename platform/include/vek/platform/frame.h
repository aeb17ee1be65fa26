#pragma once
// DrawFrame: the frames that controls draw around their pictures.

#include <vek/platform/canvas.h>
#include <vek/platform/export.h>
#include <vek/support/types.h>

namespace vek {

/// Draws a frame of Style on the rectangle whose first and last pixels are (Left, Top) and
/// (Right, Bottom) (both inclusive). The pixels are written directly: the canvas's pen, brush
/// and pen mode are neither used nor changed. Colours, as a caller passes them:
/// C1 highlight (e.g. white), C2 light face (e.g. $C0C0C0), C3 shadow (e.g. gray), C4 dark
/// shadow (e.g. black), C5 the line of a flat frame.
///
/// - fsNone: nothing.
/// - fsFlat: a one-pixel rectangle in C5 along the four edges.
/// - fsLowered (sunken, two pixels wide): outer ring top and left edge C3, bottom and right edge
///   C1; inner ring (one pixel inside) top and left C4, bottom and right C2.
/// - fsRaised (two pixels wide): outer ring top and left C2, bottom and right C4; inner ring
///   top and left C1, bottom and right C3.
/// In a ring, the top edge runs Left..Right-1 and the left edge Top..Bottom-1; the bottom edge
/// runs Left..Right and the right edge Top..Bottom, so the top-right and bottom-left corner
/// pixels take the bottom/right colour. A ring narrower or lower than one pixel is not drawn.
VEK_PLATFORM_EXPORT void DrawFrame(TCanvas& Canvas, TFrameStyle Style, int Left, int Top, int Right, int Bottom,
                                   TColor C1, TColor C2, TColor C3, TColor C4, TColor C5);

}  // namespace vek
