#pragma once
// Drawing one landmark symbol on a canvas, as the map control draws its landmarks (a host may
// call it too, e.g. to show a symbol in a list). The names of the kinds (LMTypeNames) and the
// default symbol (DefaultSymbolRecord) are in <vek/dodudu/landmark_records.h>.

#include <vek/dodudu/export.h>
#include <vek/dodudu/landmark_records.h>
#include <vek/platform/canvas.h>

#include <cstdint>

namespace vek {

/// Draws the symbol Element centred on pixel (X, Y) of Canvas with the canvas's pixel rules.
///
/// Size is the half-size in pixels, Direction the turn in degrees (0 points up the screen,
/// positive clockwise; triangle and arrows), Length the arrow's shaft in pixels. ColorFG draws
/// lines and outlines; ColorBG fills and draws the halo of the plus and cross kinds unless
/// Transparent. Derived coordinates are rounded to nearest, halves to even. lmUserDef draws
/// nothing; a value outside the ten kinds draws a fixed small plus (9 pixels across) in ColorFG.
/// The pen colour and the brush are left as the symbol set them (a transparent circle leaves the
/// brush clear); the pen mode, width and style are used as the canvas holds them. Sizes and
/// lengths of any magnitude are safe: coordinates beyond ±2^30 are clamped (the drawing is
/// clipped to the canvas anyway).
VEK_DODUDU_EXPORT void DrawLandMarkSymbolOnCanvas(TCanvas& Canvas, std::int32_t X, std::int32_t Y,
                                                  TLandMarkElement Element, TColor ColorFG, TColor ColorBG,
                                                  std::int32_t Size, std::int32_t Direction, std::int32_t Length,
                                                  bool Transparent);

/// Draws a landmark's caption for the landmark at pixel P: the text in Caption's font, colour
/// and background (none when Transparent), turned by Caption.Direction degrees counter-clockwise,
/// placed by the alignments (HAlignment left/right/centre puts the text's start, end or middle
/// at the point; VAlignment ordinal 0/1/2 its top, middle or bottom) and shifted by dx, dy. The
/// canvas keeps the caption's brush and font (its rotation back at 0).
VEK_DODUDU_EXPORT void DrawLandMarkCaption(TCanvas& Canvas, TPoint P, const TLMTextProperties& Caption);

}  // namespace vek
