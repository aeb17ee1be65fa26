/*
 * Draws each frame style with DrawFrame into a fresh 6 × 5 black canvas and compares the pixels,
 * shown as digits, with the expected rows. It also checks that the brush colour and pen mode set
 * before the call are the same afterwards.
 */
#include <vek/platform/frame.h>

#include "canvas_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

// The colours as letters: C1..C5 are 1..5, untouched black is '.'.
std::vector<std::string> Letters(const test::CanvasFixture& f) {
  std::vector<std::string> rows;
  for (int y = 0; y < f.image.height(); ++y) {
    std::string row;
    for (int x = 0; x < f.image.width(); ++x) {
      const TColor c = f.canvas.Pixels(x, y);
      // Colours 1 to 5 become the digits '1' to '5'. Any value above 9 would produce a non-digit
      // character.
      row += c == 0 ? '.' : static_cast<char>('0' + c);
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(DrawFrame, EachStyleOnASixByFiveBox) {
  struct Case {
    TFrameStyle style;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {TFrameStyle::fsNone, {"......", "......", "......", "......", "......"}},
      {TFrameStyle::fsFlat, {"55555.", "5...5.", "5...5.", "55555.", "......"}},
      {TFrameStyle::fsLowered, {"33331.", "34421.", "32221.", "11111.", "......"}},
      {TFrameStyle::fsRaised, {"22224.", "21134.", "23334.", "44444.", "......"}},
  };
  for (const Case& c : cases) {
    test::CanvasFixture f(6, 5);
    f.canvas.Brush().SetColor(0x808080);
    f.canvas.Pen().SetMode(TPenMode::pmXor);
    // The rectangle 0,0 to 4,3 fills columns 0 to 4 and rows 0 to 3, so the right and bottom
    // coordinates are inclusive. The last column and row stay '.'.
    DrawFrame(f.canvas, c.style, 0, 0, 4, 3, 1, 2, 3, 4, 5);
    EXPECT_EQ(Letters(f), c.rows) << static_cast<int>(c.style);
    EXPECT_EQ(f.canvas.Brush().Color(), 0x808080u);
    EXPECT_EQ(f.canvas.Pen().Mode(), TPenMode::pmXor);
  }
}

}  // namespace
}  // namespace vek
