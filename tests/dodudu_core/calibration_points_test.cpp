// Entering, removing and restoring calibration input; model, zone and hemisphere properties.

#include <gtest/gtest.h>

#include <vek/dodudu/calibration.h>
#include <cmath>
#include <string>

#include "error_message.h"

namespace vek {
namespace {

using testing::MessageOf;

// A calibration with an owner named "Map1" that counts its repaints.
struct Owned {
  TMapCalibration cal;
  int repaints = 0;
  Owned() {
    // The repaint lambda captures this, so each repaint is counted in the Owned that set up the
    // link.
    cal.OwnerLink().SetRepaint([this] { ++repaints; });
    cal.OwnerLink().SetNameSource([] { return std::string("Map1"); });
  }
};

// A fresh calibration has no model, zone 0 and nothing to restore. ClearCalibData then drops the
// points and sets the zone to -1, but keeps the caption, file name, model and Miller parameters.
TEST(CalibPoints, NewAndClearedStates) {
  TMapCalibration cal;
  EXPECT_EQ(cal.CalibModel(), TCalibModel::cmUndefined);
  EXPECT_EQ(cal.UTMZone(), 0);
  EXPECT_EQ(cal.GratMat().NrOfColumns(), 5);
  EXPECT_EQ(cal.GratMat().NrOfRows(), 1);
  EXPECT_FALSE(cal.RestoreBiQuadOK() || cal.RestoreParaIpOK());
  EXPECT_EQ(cal.CalibData(), TCalibData{});

  Owned o;
  o.cal.SetCalibModel(TCalibModel::cmMillerCylindrical);
  // The three points (50,10), (51,11) and (52,12) sit on pixels (0,0), (100,90) and (200,180),
  // which gives the Miller model its parameters.
  for (int i = 0; i < 3; ++i) o.cal.AddCalibPoint(50.0 + i, 10.0 + i, 100 * i, 90 * i);
  const auto miller = o.cal.MillercylPar();
  TCalibData d = o.cal.CalibData();
  d.Caption = "Caption";
  d.MapFName = "map.jpg";
  o.cal.SetCalibData(d);
  // Adding points also repaints, so the counter is reset here to count only the repaint from the
  // clear.
  o.repaints = 0;
  o.cal.ClearCalibData();
  EXPECT_EQ(o.repaints, 1);
  const TCalibData& c = o.cal.CalibData();
  EXPECT_EQ(c.NumCalQuads, 0);
  EXPECT_EQ(c.CalQuads[1], TCalQuad{});
  EXPECT_EQ(c.UTMZone, -1);
  EXPECT_EQ(c.Caption, "Caption");
  EXPECT_EQ(c.MapFName, "map.jpg");
  EXPECT_EQ(o.cal.CalibModel(), TCalibModel::cmMillerCylindrical);
  EXPECT_EQ(o.cal.MillercylPar(), miller);  // kept: the model still converts with them
  bool valid;
  // The Miller parameters outlive the points, so a latitude can still be computed after the clear.
  o.cal.CalcLatitude(10, 10, valid);
  EXPECT_TRUE(valid);
}

// Each AddCalibPoint form is refused by some models: under cmUndefined every form is refused, and
// the latitude/longitude form is also refused under UTM and cmParabolicIp. The message takes the
// owner's name from its name source.
TEST(CalibPoints, WrongModelRaisesWithTheComponentName) {
  Owned o;
  const std::string add =
      "Component \"Map1\": current calibration model does not support this version of AddCalibPoint";
  const std::string remove =
      "Component \"Map1\": current calibration model does not support this version of RemoveCalibPoint";
  EXPECT_EQ(MessageOf([&] { o.cal.AddCalibPoint(50.0, 10.0, 1, 2); }), add);
  EXPECT_EQ(MessageOf([&] { o.cal.AddCalibPoint(TGratLineKind::gtlParallel, 50.0, 1, 2); }), add);
  EXPECT_EQ(MessageOf([&] { o.cal.AddCalibPoint(5e6, 4e5, 33, THemisphere::hemiNorth, 1, 2); }), add);
  EXPECT_EQ(MessageOf([&] { o.cal.RemoveCalibPoint(TGratLineKind::gtlParallel, 50.0, 1, 2); }), remove);
  o.cal.SetCalibModel(TCalibModel::cmUTM);
  EXPECT_EQ(MessageOf([&] { o.cal.AddCalibPoint(50.0, 10.0, 1, 2); }), add);
  o.cal.SetCalibModel(TCalibModel::cmParabolicIp);
  EXPECT_EQ(MessageOf([&] { o.cal.AddCalibPoint(50.0, 10.0, 1, 2); }), add);
  // None of the refused calls left a point behind.
  EXPECT_EQ(o.cal.CalibData().NumCalQuads, 0);
  EXPECT_FALSE(o.cal.RemoveCalibPoint(1, 2));  // the nearest-point form works in every model
}

// A graticule line is identified by its kind and its exact value, so nextafter(50) opens a new
// line, while a repeated pixel is still stored. A line holds at most 10 points and the table at
// most 25 lines.
TEST(CalibPoints, GraticuleLinesFillUpToTheirLimits) {
  Owned o;
  TMapCalibration& cal = o.cal;
  cal.SetCalibModel(TCalibModel::cmParabolicIp);
  EXPECT_TRUE(cal.AddCalibPoint(TGratLineKind::gtlParallel, 50.0, 1, 1));
  EXPECT_TRUE(cal.AddCalibPoint(TGratLineKind::gtlParallel, std::nextafter(50.0, 51.0), 1, 1));  // a new line
  EXPECT_TRUE(cal.AddCalibPoint(TGratLineKind::gtlMeridian, 50.0, 1, 1));                        // another kind
  EXPECT_TRUE(cal.AddCalibPoint(TGratLineKind::gtlParallel, 50.0, 1, 1));                        // the same pixel twice
  EXPECT_EQ(cal.CalibData().NumCalLines, 3);
  EXPECT_EQ(cal.CalibData().CalLines[0].NumPoints, 2);
  for (int i = 2; i < 10; ++i) EXPECT_TRUE(cal.AddCalibPoint(TGratLineKind::gtlParallel, 50.0, i, i));
  o.repaints = 0;
  EXPECT_FALSE(cal.AddCalibPoint(TGratLineKind::gtlParallel, 50.0, 11, 11));  // an 11th point
  EXPECT_EQ(o.repaints, 1);                                                   // the full recalculation still runs
  EXPECT_EQ(cal.CalibData().CalLines[0].NumPoints, 10);
  // Meridians 3 to 24 open 22 new one-point lines, which takes the line count from 3 to 25.
  for (int k = 3; k < 25; ++k) EXPECT_TRUE(cal.AddCalibPoint(TGratLineKind::gtlMeridian, k, 5, 5));
  EXPECT_FALSE(cal.AddCalibPoint(TGratLineKind::gtlMeridian, 99.0, 5, 5));  // a 26th line
  EXPECT_EQ(cal.CalibData().NumCalLines, 25);
  EXPECT_EQ(cal.GratMat().NrOfRows(), 1);  // only one line has 3 points or more
}

// Under cmEquiRect the table takes at most 200 points. The 201st is refused, but it still triggers
// one repaint.
TEST(CalibPoints, TwoHundredPointsAndTheRepaint) {
  Owned o;
  o.cal.SetCalibModel(TCalibModel::cmEquiRect);
  // ASSERT stops at the first refusal, so a lower limit shows up as a single failure.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(o.cal.AddCalibPoint(50.0 + i * 0.01, 10.0 + (i % 7) * 0.1, i, i % 7));
  o.repaints = 0;
  EXPECT_FALSE(o.cal.AddCalibPoint(1.0, 1.0, 1, 1));
  EXPECT_EQ(o.repaints, 1);
  EXPECT_EQ(o.cal.CalibData().NumCalQuads, 200);
}

// Once ClearCalibData has set the zone to -1, a UTM point is refused until its zone and hemisphere
// match those of the calibration.
TEST(CalibPoints, UTMPointsNeedTheZoneAndHemisphereSetFirst) {
  Owned o;
  TMapCalibration& cal = o.cal;
  cal.SetCalibModel(TCalibModel::cmUTM);
  cal.ClearCalibData();
  EXPECT_EQ(cal.UTMZone(), -1);
  // The point's zone 33 does not match the cleared zone -1, so the add raises.
  EXPECT_EQ(MessageOf([&] { cal.AddCalibPoint(5.8e6, 4e5, 33, THemisphere::hemiNorth, 1, 2); }),
            "Component \"Map1\": UTM zone parameter changed");
  // The zone reads -1 after each of 0, 61 and -1 is set.
  for (std::int32_t bad : {0, 61, -1}) {
    cal.SetUTMZone(bad);
    EXPECT_EQ(cal.UTMZone(), -1);
  }
  cal.SetUTMZone(33);
  EXPECT_TRUE(cal.AddCalibPoint(5.8e6, 4e5, 33, THemisphere::hemiNorth, 1, 2));
  // The zone matches, but the calibration's hemisphere is still north (the north point above was
  // accepted), so a south point raises the same message.
  EXPECT_EQ(MessageOf([&] { cal.AddCalibPoint(5.8e6, 4e5, 33, THemisphere::hemiSouth, 1, 2); }),
            "Component \"Map1\": UTM zone parameter changed");
  cal.SetUTMHemisphere(THemisphere::hemiSouth);
  EXPECT_EQ(cal.UTMHemisphere(), THemisphere::hemiSouth);
  // SetUTMHemisphere keeps the hemisphere as the UTMSouth flag of the calibration data.
  EXPECT_TRUE(cal.CalibData().UTMSouth);
  EXPECT_TRUE(cal.AddCalibPoint(5.8e6, 4e5, 33, THemisphere::hemiSouth, 3, 4));
  EXPECT_EQ(cal.CalibData().NumCalQuads, 2);
}

// RemoveCalibPoint(x, y) deletes the point nearest the pixel, moves the last point into its slot
// and keeps the deleted point for one restore, which appends it at the end.
TEST(CalibPoints, NearestPointRemovalAndRestore) {
  TMapCalibration cal;
  cal.SetCalibModel(TCalibModel::cmEquiRect);
  cal.AddCalibPoint(50.0, 10.0, 0, 0);
  cal.AddCalibPoint(51.0, 11.0, 10, 0);
  cal.AddCalibPoint(52.0, 12.0, 20, 0);
  EXPECT_TRUE(cal.RemoveCalibPoint(5, 1000000));  // equally far from the first two: the first goes
  EXPECT_EQ(cal.BiQuadOops(), (TCalQuad{50.0, 10.0, 0, 0}));
  EXPECT_EQ(cal.CalibData().NumCalQuads, 2);
  EXPECT_EQ(cal.CalibData().CalQuads[0].Latitude, 52.0);  // the last point took its place
  cal.RestoreLastDeletedCalPoint();
  cal.RestoreLastDeletedCalPoint();  // restores once
  EXPECT_EQ(cal.CalibData().NumCalQuads, 3);
  EXPECT_EQ(cal.CalibData().CalQuads[2], (TCalQuad{50.0, 10.0, 0, 0}));
  // After a restore the buffer is disarmed.
  EXPECT_FALSE(cal.RestoreBiQuadOK());

  // Without points: false, buffers as they were.
  TMapCalibration empty;
  empty.SetCalibModel(TCalibModel::cmBiquadraticPn);
  // Nothing to remove, so no buffer gets armed.
  EXPECT_FALSE(empty.RemoveCalibPoint(1, 1));
  EXPECT_FALSE(empty.RestoreBiQuadOK());
  // Extreme pixels do not overflow the distance.
  cal.AddCalibPoint(1.0, 1.0, 2147483647, -2147483647 - 1);
  EXPECT_TRUE(cal.RemoveCalibPoint(-2147483647 - 1, 2147483647));
  EXPECT_EQ(cal.CalibData().NumCalQuads, 3);
}

// Point removals and graticule removals keep separate buffers, and a restore reads only the buffer
// that belongs to the current model.
TEST(CalibPoints, RestoreUsesTheBufferOfTheCurrentModel) {
  TMapCalibration cal;
  cal.SetUTMZone(32);
  cal.SetCalibModel(TCalibModel::cmUTM);
  cal.AddCalibPoint(5.5e6, 5e5, 32, THemisphere::hemiNorth, 7, 8);
  // Pixel (0,0) picks the only point, the one at (7,8).
  ASSERT_TRUE(cal.RemoveCalibPoint(0, 0));
  cal.SetCalibModel(TCalibModel::cmParabolicIp);
  cal.RestoreLastDeletedCalPoint();  // the graticule buffer is empty
  EXPECT_EQ(cal.CalibData().NumCalLines, 0);
  cal.SetCalibModel(TCalibModel::cmUTM);
  cal.RestoreLastDeletedCalPoint();
  EXPECT_EQ(cal.CalibData().CalQuads[0], (TCalQuad{5.5e6, 5e5, 7, 8}));

  // Under cmUndefined a restore does nothing and the buffer stays armed; a restore that raises
  // (here: from the owner's repaint) keeps it armed too.
  ASSERT_TRUE(cal.RemoveCalibPoint(0, 0));
  cal.SetCalibModel(TCalibModel::cmUndefined);
  cal.RestoreLastDeletedCalPoint();
  EXPECT_TRUE(cal.RestoreBiQuadOK());
  cal.SetCalibModel(TCalibModel::cmUTM);
  // The restore calls the owner's repaint, so a repaint that throws makes the restore raise.
  cal.OwnerLink().SetRepaint([] { throw EVEKError("no display"); });
  EXPECT_THROW(cal.RestoreLastDeletedCalPoint(), EVEKError);
  EXPECT_TRUE(cal.RestoreBiQuadOK());
}

// Removal by name needs an exact kind, value and pixel. Removal by nearest pixel searches the
// lines of both kinds.
TEST(CalibPoints, GraticulePointRemoval) {
  TMapCalibration cal;
  cal.SetCalibModel(TCalibModel::cmParabolicIp);
  cal.AddCalibPoint(TGratLineKind::gtlParallel, 50.0, 1, 1);
  cal.AddCalibPoint(TGratLineKind::gtlParallel, 50.0, 2, 2);
  cal.AddCalibPoint(TGratLineKind::gtlMeridian, 10.0, 30, 30);
  cal.AddCalibPoint(TGratLineKind::gtlParallel, 52.0, 40, 40);
  EXPECT_FALSE(cal.RemoveCalibPoint(TGratLineKind::gtlParallel, 50.0, 3, 3));  // no such point
  EXPECT_FALSE(cal.RemoveCalibPoint(TGratLineKind::gtlMeridian, 50.0, 1, 1));  // no such line
  EXPECT_TRUE(cal.RemoveCalibPoint(TGratLineKind::gtlParallel, 50.0, 1, 1));
  EXPECT_EQ(cal.CalibData().CalLines[0].CalPoints[0], (TPoint{2, 2}));
  EXPECT_FALSE(cal.RestoreParaIpOK());  // the named removal does not arm the buffer

  // The only point of a line goes with its line; the last line takes its index.
  EXPECT_TRUE(cal.RemoveCalibPoint(31, 29));
  EXPECT_EQ(cal.CalibData().NumCalLines, 2);
  EXPECT_EQ(cal.CalibData().CalLines[1].LineValue, 52.0);
  EXPECT_EQ(cal.ParaIpOops().LineType, TGratLineKind::gtlMeridian);
  EXPECT_EQ(cal.ParaIpOops().CalPoints[0], (TPoint{30, 30}));
  // The restored meridian comes back as a new last line, at index 2.
  cal.RestoreLastDeletedCalPoint();
  EXPECT_EQ(cal.CalibData().NumCalLines, 3);
  EXPECT_EQ(cal.CalibData().CalLines[2].LineType, TGratLineKind::gtlMeridian);
}

// Assign copies the points, the model and the image size, but each calibration keeps its own owner
// link. So b keeps its own name and repaint counter.
TEST(CalibPoints, AssignCopiesTheStateButNotTheLink) {
  Owned a, b;
  a.cal.SetCalibModel(TCalibModel::cmEquiRect);
  a.cal.AddCalibPoint(50.0, 10.0, 0, 0);
  a.cal.SetMapImageSize(640, 480);
  b.cal.OwnerLink().SetNameSource([] { return std::string("Map2"); });
  b.cal.Assign(a.cal);
  EXPECT_EQ(b.cal.CalibData(), a.cal.CalibData());
  EXPECT_EQ(b.cal.CalibModel(), TCalibModel::cmEquiRect);
  EXPECT_EQ(b.cal.MapImgWidth(), 640);
  EXPECT_EQ(b.cal.OwnerLink().ComponentName(), "Map2");
  b.repaints = a.repaints = 0;
  b.cal.ClearCalibData();
  // Only b's own callback fires, which shows that Assign left a's link out of b.
  EXPECT_EQ(b.repaints, 1);
  EXPECT_EQ(a.repaints, 0);
}

}  // namespace
}  // namespace vek
