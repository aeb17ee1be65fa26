#pragma once
// The font substitutes of the layer, registered once before the first font is made.

namespace vek {

/// Registers DejaVu Sans (Debian's fonts-dejavu-core) as the face drawn for "MS Sans Serif",
/// the default font name of canvases and captions. Safe to call often: the work is done once.
void RegisterFontSubstitutes();

}  // namespace vek
