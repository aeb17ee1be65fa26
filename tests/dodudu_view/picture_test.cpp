// Whole pictures: a golden picture of a calibrated map with graticule, markers, landmarks and a
// trace (no text, so it does not depend on the fonts installed), and the README's picture.

#include <vek/dodudu/dodudu.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "view_fixtures.h"

namespace vek {
namespace {

using testing::PixelAt;

// VEK_TEST_DATA is given at build time and points at the test data directory holding the golden
// picture.
const std::string kGolden = std::string(VEK_TEST_DATA) + "/golden/rendered_map.png";

// Landmarks of every kind in a row, opaque and transparent, turned by 30° steps.
void AddSymbolRow(TDodUdu& map, double lat, double long0, double dLong) {
  // Nine landmarks, one of each kind k, spaced dLong apart; odd k are transparent and each is
  // turned k × 30°, so from 0° to 240°.
  for (int k = 0; k < 9; ++k)
    map.AddLandMark(lat, long0 + k * dLong, 0, static_cast<TLandMarkElement>(k), 0, "", 0, 0, 0x800000, 0x00FFFF, 5,
                    k % 2 == 1, k * 30, 18);
}

TEST(Pictures, GoldenMapWithGraticuleLandmarksAndTrace) {
  TDodUdu map;
  map.resize(320, 220);
  map.SetSuppressPaint(true);
  // A blank calibrated 300 × 200 map without a draw callback, built while painting is suppressed
  // so no picture is made before every element is in place.
  map.CreateEmptyMapInMemory(47.0, 8.0, 48.0, 10.0, 0, 0, 300, 200, false, nullptr);
  map.SetShowGraticule(TShowGrat::sgPointsAndLines);
  // Grid lines every 0.25°, giving four intervals across the 1° of latitude and eight across the
  // 2° of longitude.
  map.SetGratLineDist(0.25);
  AddSymbolRow(map, 47.6, 8.15, 0.2);
  AddSymbolRow(map, 47.25, 8.25, 0.2);
  map.SetHighLightProperties(0x0000FF, 0xFFFFFF, false);
  // Landmark 5 is drawn highlighted in the colours set just before.
  map.SetHighLM(5);
  map.SetMouseTraceInvert(false);
  map.SetMouseTraceColor(0x008000);
  // The four points form one stroke that is never ended, so it is drawn as a single polyline.
  for (const TPoint p : {TPoint{20, 180}, TPoint{80, 150}, TPoint{140, 170}, TPoint{280, 30}}) map.AppendMTracePoint(p);
  map.SetSuppressPaint(false);
  TBitmap picture;
  map.CopyToBMP(picture, {0, 0}, 1.0, 0, 0, 300, 200);
  // With VEK_UPDATE_GOLDEN set, this run's picture overwrites the golden file before the
  // comparison, so the test then matches itself.
  if (std::getenv("VEK_UPDATE_GOLDEN") != nullptr) picture.Image().save(QString::fromStdString(kGolden), "PNG");
  const QImage golden(QString::fromStdString(kGolden));
  ASSERT_FALSE(golden.isNull()) << kGolden;
  // The loaded PNG may have another pixel format, so it is converted to RGB32 for the exact
  // comparison with tolerance 0.
  EXPECT_TRUE(testing::SameInside(picture.Image(), golden.convertToFormat(QImage::Format_RGB32), 0));
}

TEST(Pictures, ReadmePicture) {
  TDodUdu map;
  map.resize(560, 380);
  map.SetSuppressPaint(true);
  // The callback gets the canvas of the blank map and paints on it; here it draws one ellipse.
  map.CreateEmptyMapInMemory(46.0, 7.0, 48.0, 11.0, 0.5, 1.0, 560, 380, true,
                             [](TObject*, TCanvas* c, double, double, double, double, std::int32_t, std::int32_t) {
                               // A lake the host draws on the blank map.
                               c->Pen().SetColor(0xC08040);
                               c->Brush().SetColor(0xF0D0A0);
                               c->Ellipse(300, 150, 420, 215);
                             });
  map.SetShowGraticule(TShowGrat::sgPoints);
  const struct {
    double lat, lon;
    TLandMarkElement kind;
    const char* name;
  } places[] = {
      {47.37, 8.54, TLandMarkElement::lmSquare, "Station"},  {46.95, 7.45, TLandMarkElement::lmCircle, "Camp"},
      {47.56, 9.68, TLandMarkElement::lmTriangle, "Summit"}, {46.52, 10.4, TLandMarkElement::lmSpade, "Pass"},
      {47.05, 8.3, TLandMarkElement::lmArrowTo, "Ferry"},    {46.3, 8.9, TLandMarkElement::lmCross, "Hut"}};
  for (const auto& p : places) {
    map.AddLandMark(p.lat, p.lon, 0, p.kind, 0, "", 0, 0, 0x000080, 0x40C0FF, 6, false, 45, 22);
    // AddLandMark appends, so the new landmark's 1-based index is NumLandMarks(); its data is
    // read, given a centred caption, and written back under the same index.
    TLandMark lm = map.GetLandMarkData(map.NumLandMarks());
    lm.Caption.Text = TLMText::FromString(p.name);
    lm.Caption.Size = 9;
    lm.Caption.FGColor = 0x202020;
    lm.Caption.HAlignment = TAlignment::taCenter;
    lm.Caption.dy = 9;
    map.SetLandMarkData(map.NumLandMarks(), lm);
  }
  map.SetHighLightProperties(0x0000FF, 0xFFFFFF, false);
  map.SetHighLM(3);
  map.SetMouseTraceInvert(false);
  map.SetMouseTraceColor(0x0000C0);
  for (const TPoint p : {TPoint{120, 300}, TPoint{180, 260}, TPoint{250, 270}, TPoint{300, 230}, TPoint{330, 190}})
    map.AppendMTracePoint(p);
  map.SetSuppressPaint(false);
  TBitmap picture;
  map.CopyToBMP(picture, {0, 0}, 1.0, 0, 0, 560, 380);
  // The labels and captions are there: dark pixels beside the grid and symbols.
  int dark = 0;
  for (int y = 0; y < 380; ++y)
    for (int x = 0; x < 560; ++x) dark += (PixelAt(picture.Image(), x, y) & 0xFF) < 0x40;
  EXPECT_GT(dark, 2000);
  // VEK_README_PICTURE, when set, names the file the picture is saved to.
  if (const char* path = std::getenv("VEK_README_PICTURE")) picture.Image().save(path, "PNG");
}

}  // namespace
}  // namespace vek
