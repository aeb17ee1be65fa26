#pragma once
// Captions drawn from a cache of rendered texts: a caption's text cell is rendered once (font,
// colours, background and turn as the canvas would draw it) and then blended into every picture
// that shows it, which is many times faster than laying out the text again at every paint.

#include <vek/dodudu/landmark_records.h>
#include <vek/platform/canvas.h>

#include <QImage>

#include <string>
#include <unordered_map>
#include <vector>

namespace vek {

/// Where a caption's text cell goes: the TextOut point for a cell of width w and height h
/// placed for the landmark at P by the caption's alignment, turn and offset.
TPoint CaptionOrigin(TPoint P, const TLMTextProperties& Caption, int w, int h);

/// The rendered captions of one map control.
class TCaptionCache {
 public:
  /// Draws Caption for the landmark at P on Canvas as DrawLandMarkCaption does (also leaving
  /// the caption's brush and font in the canvas), from the cache.
  void Draw(TCanvas& Canvas, TPoint P, const TLMTextProperties& Caption);

 private:
  // The columns First..Last - 1 of a cell's row that are not fully transparent.
  struct Inked {
    int First, Last;
  };
  struct Entry {
    QImage Cell;              // the turned text cell, premultiplied alpha
    TPoint Offset;            // of Cell's top-left from the TextOut point
    int Width, Height;        // the text's width and height (unturned)
    std::vector<Inked> Rows;  // per row of Cell; only these pixels are blended
  };
  // Writes the key of Caption (every property that changes its cell) into FKey.
  void MakeKey(const TLMTextProperties& Caption);
  Entry Render(TCanvas& Canvas, const TLMTextProperties& Caption) const;

  std::unordered_map<std::string, Entry> FEntries;
  std::string FKey;  // reused
};

}  // namespace vek
