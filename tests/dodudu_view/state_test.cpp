/*
 * Checks the map control's stored state through its public accessors. It covers the defaults of a
 * new TDodUdu, the bridge to Qt properties and style sheets, clamping in setters, which setters
 * repaint, rounding in view conversions, magnification limits, Assign, Clear, and destruction
 * through either owner. Most tests use CountedMap. It loads an 800 × 600 patterned image into a
 * 500 × 400 control named Map1 and counts OnBeforeRenderData calls, so a count of pictures means a
 * repaint that built a map picture. Calibrate gives a simple linear mapping from pixels to degrees
 * wherever geographic positions matter.
 */
#include <vek/dodudu/dodudu.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QVariant>
#include <QWidget>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "../dodudu_core/error_message.h"
#include "view_fixtures.h"

namespace vek {
namespace {

using testing::CountedMap;

TEST(DodUduState, DefaultsOfANewControl) {
  TDodUdu map;
  EXPECT_EQ(map.Width(), 500);
  EXPECT_EQ(map.Height(), 400);
  EXPECT_EQ(map.Magnification(), 1.0);
  EXPECT_EQ(map.TopLeft(), (TPoint{0, 0}));
  EXPECT_TRUE(map.ConfinePanToMapImage());
  EXPECT_EQ(map.ShowGraticule(), TShowGrat::sgNone);
  EXPECT_FALSE(map.SuppressPaint());
  EXPECT_TRUE(map.AntiAlias());
  // Compared bit for bit through std::bit_cast, so the default must match to the last bit rather
  // than within a tolerance.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(map.CacheMagLimit()), 0x3FE5555555555555u);
  EXPECT_EQ(map.GratLineDist(), 0.0);
  EXPECT_EQ(map.UTMGridDist(), 0);
  // TColor keeps red in the low byte, as the property test shows: 0xFF0000 reads back as a QColor
  // with only blue set.
  EXPECT_EQ(map.ColorBackGnd(), 0xC0C0C0u);
  EXPECT_EQ(map.ColorFrame(), 0u);
  EXPECT_EQ(map.ColorGraticule(), 0xFF0000u);
  EXPECT_EQ(map.ColorCalibPoints(), 0x0000FFu);
  EXPECT_EQ(map.FrameStyle(), TFrameStyle::fsLowered);
  EXPECT_EQ(map.EmptyMsg(), "DodUdu: empty");
  EXPECT_EQ(map.MouseAction(), TMouseActMode::mamPan);
  EXPECT_TRUE(map.AllowPan());
  EXPECT_EQ(map.MouseTraceColor(), 0xFFFFFFu);
  EXPECT_TRUE(map.MouseTraceInvert());
  EXPECT_EQ(map.ZoomState(), TZoomState::zsIdle);
  EXPECT_EQ(map.MapImgFile(), "");
  EXPECT_EQ(map.MapImgWidth(), 0);
  EXPECT_EQ(map.MapImgHeight(), 0);
  EXPECT_TRUE(map.MapBitmap().Empty());
  EXPECT_EQ(map.CalibModel(), TCalibModel::cmUndefined);
  EXPECT_EQ(map.CalibDataFile(), "");
  EXPECT_EQ(map.NumLandMarks(), 0);
  // The landmark store is preallocated to 1000 entries even when empty; the Assign test relies on
  // this capacity not growing when exactly 1000 are copied.
  EXPECT_EQ(map.LandMarks().Capacity(), 1000);
  EXPECT_EQ(map.LMRandomDisplayThreshold(), 20000);
  EXPECT_EQ(map.LastClickPosX(), 0);
  EXPECT_EQ(map.LastMousePosY(), 0);
  // The zoom ring holds the first view; every other index is empty.
  EXPECT_EQ(map.ZoomStack(0), (TgmZoomStackEntry{0, 0, 1.0}));
  // Indices -1 and -15 lie inside the ring, which runs from 0 down to -15, and 1 and -16 lie
  // outside it; both kinds read as a default-constructed entry.
  for (int i : {-1, -15, 1, -16}) EXPECT_EQ(map.ZoomStack(i), TgmZoomStackEntry{}) << i;
}

TEST(DodUduState, QtPropertiesShowThePublishedProperties) {
  TDodUdu map;
  EXPECT_EQ(map.property("ColorBackGnd").value<QColor>(), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(map.property("ColorGraticule").value<QColor>(), QColor(0, 0, 0xFF));
  EXPECT_EQ(map.property("EmptyMsg").toString(), "DodUdu: empty");
  EXPECT_EQ(map.property("CacheMagLimit").toDouble(), 2.0 / 3.0);
  EXPECT_EQ(map.property("ShowGraticule").value<TDodUdu::QtShowGrat>(), TDodUdu::QtShowGrat::sgNone);
  EXPECT_TRUE(map.property("AllowPan").toBool());

  // setProperty returns true because each name is a registered Qt property; QColor(0x12, 0x34,
  // 0x56) is stored with its bytes reversed as 0x563412.
  EXPECT_TRUE(map.setProperty("ColorCalibPoints", QColor(0x12, 0x34, 0x56)));
  EXPECT_EQ(map.ColorCalibPoints(), 0x563412u);
  // The property path goes through the same clamping as SetGratLineDist, so 75 is stored as 60.
  EXPECT_TRUE(map.setProperty("GratLineDist", 75.0));
  EXPECT_EQ(map.GratLineDist(), 60.0);
  EXPECT_TRUE(map.setProperty("ShowGraticule", QVariant::fromValue(TDodUdu::QtShowGrat::sgLines)));
  EXPECT_EQ(map.ShowGraticule(), TShowGrat::sgLines);
  EXPECT_TRUE(map.setProperty("EmptyMsg", QString("Keine Karte")));
  EXPECT_EQ(map.EmptyMsg(), "Keine Karte");
  // A style sheet sets them as it sets any widget's.
  map.setStyleSheet("vek--TDodUdu { qproperty-ColorBackGnd: #102030; }");
  // ensurePolished makes Qt apply the style sheet now, so the qproperty value is set before the
  // check; #102030 is stored byte-reversed as 0x302010.
  map.ensurePolished();
  EXPECT_EQ(map.ColorBackGnd(), 0x302010u);
}

TEST(DodUduState, ClampsOnStore) {
  TDodUdu map;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double in, cacheLimit, gratDist;
  };
  // Each input goes to both setters. CacheMagLimit is held in 0..2/3 and GratLineDist in 0..60,
  // and NaN becomes 0 in both: 5 gives 2/3 and 5, 75 gives 2/3 and 60, and -1 gives 0 and 0.
  for (const Case& c :
       {Case{5, 2.0 / 3.0, 5}, Case{-1, 0, 0}, Case{75, 2.0 / 3.0, 60}, Case{0.5, 0.5, 0.5}, Case{nan, 0, 0}}) {
    map.SetCacheMagLimit(c.in);
    map.SetGratLineDist(c.in);
    EXPECT_EQ(map.CacheMagLimit(), c.cacheLimit) << c.in;
    EXPECT_EQ(map.GratLineDist(), c.gratDist) << c.in;
  }
  // UTMGridDist is clamped to 0..10000000, so -3 stores 0 and 20000000 stores 10000000.
  for (auto [in, stored] : {std::pair{-3, 0}, {20000000, 10000000}, {2500, 2500}}) {
    map.SetUTMGridDist(in);
    EXPECT_EQ(map.UTMGridDist(), stored) << in;
  }
}

TEST(DodUduState, WhichSettersRepaint) {
  struct Case {
    const char* what;
    std::function<void(TDodUdu&)> set;
    int pictures;
  };
  // Each case runs on a fresh CountedMap, so counts never carry over from one case to the next.
  const Case cases[] = {
      {"FrameStyle unchanged", [](TDodUdu& m) { m.SetFrameStyle(TFrameStyle::fsLowered); }, 0},
      {"FrameStyle changed", [](TDodUdu& m) { m.SetFrameStyle(TFrameStyle::fsRaised); }, 1},
      {"ShowGraticule unchanged", [](TDodUdu& m) { m.SetShowGraticule(TShowGrat::sgNone); }, 0},
      {"ShowGraticule changed", [](TDodUdu& m) { m.SetShowGraticule(TShowGrat::sgPoints); }, 1},
      {"colour unchanged", [](TDodUdu& m) { m.SetColorBackGnd(m.ColorBackGnd()); }, 1},
      {"four colours",
       [](TDodUdu& m) {
         // Colour setters repaint on every call without comparing with the old value, as the
         // unchanged case above shows, so four calls give four pictures.
         m.SetColorFrame(1);
         m.SetColorGraticule(2);
         m.SetColorCalibPoints(3);
         m.SetColorBackGnd(4);
       },
       4},
      {"AntiAlias", [](TDodUdu& m) { m.SetAntiAlias(true); }, 1},
      {"EmptyMsg", [](TDodUdu& m) { m.SetEmptyMsg("x"); }, 1},
      {"GratLineDist", [](TDodUdu& m) { m.SetGratLineDist(1); }, 1},
      {"UTMGridDist", [](TDodUdu& m) { m.SetUTMGridDist(1000); }, 1},
      {"TopLeft",
       [](TDodUdu& m) {
         m.SetTopLeft({3, 4});
       },
       1},
      {"Magnification", [](TDodUdu& m) { m.SetMagnification(2); }, 1},
      {"CacheMagLimit at M = 1", [](TDodUdu& m) { m.SetCacheMagLimit(0.1); }, 0},
      {"CacheMagLimit at M = 0.5",
       [](TDodUdu& m) {
         // SetMagnification(0.5) repaints once, and the limit change at this magnification adds a
         // second picture; at magnification 1 the same change builds none.
         m.SetMagnification(0.5);
         m.SetCacheMagLimit(0.1);
       },
       2},
      {"plain stores",
       [](TDodUdu& m) {
         // These setters only store their value and build no picture.
         m.SetAllowPan(false);
         m.SetMouseAction(TMouseActMode::mamZoomWindow);
         m.SetConfinePanToMapImage(true);
         m.SetMouseTraceColor(5);
         m.SetMouseTraceInvert(false);
         m.SetMapCaption("Caption");
         m.SetUTMZone(33);
       },
       0},
      {"SuppressPaint on, changes, off",
       [](TDodUdu& m) {
         // While SuppressPaint is on, the changes below build no picture, and setting it on twice
         // does no harm; switching it off builds a single picture.
         m.SetSuppressPaint(true);
         m.SetColorBackGnd(1);
         m.SetEmptyMsg("y");
         m.SetTopLeft({1, 1});
         m.SetSuppressPaint(true);
         m.SetSuppressPaint(false);
       },
       1},
      {"SuppressPaint off when off", [](TDodUdu& m) { m.SetSuppressPaint(false); }, 0},
      {"a landmark added", [](TDodUdu& m) { m.AddLandMark(1, 2, 3); }, 1},
      {"Clear", [](TDodUdu& m) { m.Clear(); }, 0},  // the empty-map picture raises no event
  };
  for (const Case& c : cases) {
    CountedMap counted;
    c.set(counted.Map);
    EXPECT_EQ(counted.Pictures, c.pictures) << c.what;
  }
}

TEST(DodUduState, AllowPanFollowsMouseAction) {
  TDodUdu map;
  // Turning AllowPan off sets the mouse action to mamNone, any action other than pan reads back as
  // AllowPan false, and turning AllowPan on selects mamPan.
  map.SetAllowPan(false);
  EXPECT_EQ(map.MouseAction(), TMouseActMode::mamNone);
  map.SetMouseAction(TMouseActMode::mamZoomDrag);
  EXPECT_FALSE(map.AllowPan());
  map.SetAllowPan(true);
  EXPECT_EQ(map.MouseAction(), TMouseActMode::mamPan);
}

TEST(DodUduState, ViewConversionsRoundHalfToEven) {
  TDodUdu map;
  // Map = TopLeft + control / magnification and control = (map − TopLeft) × magnification; for
  // example, (10, 10) at 2 gives (100 + 5, 50 + 5).
  map.SetMagnification(2);
  map.SetTopLeft({100, 50});
  EXPECT_EQ(map.ControlToMapImage({10, 10}), (TPoint{105, 55}));
  EXPECT_EQ(map.MapImageToControl({105, 55}), (TPoint{10, 10}));
  EXPECT_EQ(map.ControlToMapImage({5, 7}), (TPoint{102, 54}));  // 2.5 → 2, 3.5 → 4
  map.SetMagnification(0.5);
  EXPECT_EQ(map.MapImageToControl({101, 50}), (TPoint{0, 0}));   // 0.5 → 0
  EXPECT_EQ(map.MapImageToControl({103, 47}), (TPoint{2, -2}));  // 1.5 → 2, −1.5 → −2
}

TEST(DodUduState, MagnificationLimits) {
  TDodUdu map;
  const auto message = [&](double m) {
    try {
      map.SetMagnification(m);
    } catch (const EVEKError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // 0.5 and 2 are inclusive limits. Values outside them throw EVEKError with the value and the
  // limit in the message, and NaN counts as too low.
  EXPECT_EQ(message(0.5), "no error");
  EXPECT_EQ(message(2), "no error");
  EXPECT_EQ(message(0.49), "Magnification factor too low: 0.49 (at least 0.5)");
  EXPECT_EQ(message(2.01), "Magnification factor too high: 2.01 (at most 2)");
  EXPECT_EQ(message(std::nan("")), "Magnification factor too low: nan (at least 0.5)");
  // The rejected calls leave the last accepted value, 2, in place.
  EXPECT_EQ(map.Magnification(), 2.0);
}

TEST(DodUduState, PanMapToFillWindowKeepsTheWindowInsideTheImage) {
  CountedMap counted;  // 800 × 600 image in a 500 × 400 control
  TDodUdu& map = counted.Map;
  // With confinement off, (700, 500) is accepted. Turning confinement on pulls it back to the
  // image size minus the control size: 800 − 500 and 600 − 400.
  map.SetConfinePanToMapImage(false);
  map.SetTopLeft({700, 500});
  map.SetConfinePanToMapImage(true);
  EXPECT_EQ(map.TopLeft(), (TPoint{300, 200}));
  // PanMapToFillWindow moves a negative top-left back to the origin.
  map.SetTopLeft({-5, -5});
  map.PanMapToFillWindow();
  EXPECT_EQ(map.TopLeft(), (TPoint{0, 0}));
}

// A map calibrated on the equirectangular model: latitude 50 − y/1000, longitude 10 + x/1000.
void Calibrate(TDodUdu& map) {
  map.SetCalibModel(TCalibModel::cmEquiRect);
  map.AddCalibPoint(50.0, 10.0, 0, 0);
  map.AddCalibPoint(50.0, 10.8, 800, 0);
  map.AddCalibPoint(49.4, 10.0, 0, 600);
}

TEST(DodUduState, LastClickPosition) {
  CountedMap counted;
  EXPECT_EQ(counted.Map.LastClickLatitude(), 0.0);  // uncalibrated
  EXPECT_EQ(counted.Map.LastClickLongitude(), 0.0);
  Calibrate(counted.Map);
  // Before any click: the position of map pixel (0, 0).
  EXPECT_NEAR(counted.Map.LastClickLatitude(), 50.0, 1e-9);
  EXPECT_NEAR(counted.Map.LastClickLongitude(), 10.0, 1e-9);
}

TEST(DodUduState, AssignCopiesMapLandmarksAndViewButNotHandlers) {
  CountedMap source;
  Calibrate(source.Map);
  // 1000 landmarks fill the preallocated capacity exactly, and the copy still reports capacity
  // 1000, so Assign does not grow the store.
  for (int i = 0; i < 1000; ++i) source.Map.AddLandMark(45 + i * 0.001, 9 + i * 0.002, i);
  source.Map.SetMagnification(1.5);
  source.Map.SetTopLeft({7, 9});
  source.Map.SetColorBackGnd(0x123456);
  source.Map.SetShowGraticule(TShowGrat::sgLines);
  source.Map.SetMapCaption("Area");
  source.Map.SetMouseTraceColor(0x00FF00);

  TDodUdu copy;
  int pictures = 0;
  // The copy gets its own render handler before Assign, so the test can see whether Assign
  // repaints it or replaces the handler with the source's.
  copy.SetOnBeforeRenderData([&](TObject*, TCanvas*) { ++pictures; });
  copy.Assign(&source.Map);
  EXPECT_EQ(pictures, 0);  // no repaint
  ASSERT_EQ(copy.NumLandMarks(), 1000);
  EXPECT_EQ(copy.LandMarks().Capacity(), 1000);
  for (int i = 1; i <= 1000; ++i) ASSERT_EQ(copy.GetLandMarkData(i), source.Map.GetLandMarkData(i)) << i;
  // The copy reports "$unknown$" as its image file while it takes the source's pixels and image
  // size.
  EXPECT_EQ(copy.MapImgFile(), "$unknown$");
  EXPECT_EQ(copy.MapImgWidth(), 800);
  EXPECT_EQ(copy.MapBitmap().Image(), source.Map.MapBitmap().Image());
  EXPECT_EQ(copy.Magnification(), 1.5);
  EXPECT_EQ(copy.TopLeft(), (TPoint{7, 9}));
  EXPECT_EQ(copy.ColorBackGnd(), 0x123456u);
  EXPECT_EQ(copy.ShowGraticule(), TShowGrat::sgLines);
  EXPECT_EQ(copy.CalibModel(), TCalibModel::cmEquiRect);
  EXPECT_EQ(copy.CalibData(), source.Map.CalibData());
  EXPECT_EQ(copy.ZoomStack(0), source.Map.ZoomStack(0));
  EXPECT_EQ(copy.MouseTraceColor(), 0xFFFFFFu);  // the trace settings are not copied
  // The handlers stay the copy's own: its repaint counts on its own counter.
  copy.Paint();
  EXPECT_EQ(pictures, 1);
  // Name links stay the copy's own too.
  copy.SetName("Copy");
  // The error names "Copy", not the source's "Map1", so the copied landmark store reports through
  // the copy's own name.
  EXPECT_EQ(testing::MessageOf([&] { copy.GetLandMarkData(1001); }),
            "Component \"Copy\": landmark number 1001 is outside 1..1000");
}

TEST(DodUduState, AssignToAndForeignSources) {
  CountedMap source;
  TDodUdu target;
  // AssignTo: a bitmap cannot take a map control, a map control can.
  TBitmap bitmap;
  // Assign between TBitmap and TDodUdu throws EVEKError in both directions; a TDodUdu accepts only
  // a TDodUdu source.
  EXPECT_THROW(bitmap.Assign(&source.Map), EVEKError);
  // Assign is called through a TPersistent reference, and the copied image width shows that the
  // map's own copying still ran.
  static_cast<TPersistent&>(target).Assign(&source.Map);
  EXPECT_EQ(target.MapImgWidth(), 800);
  EXPECT_THROW(target.Assign(&bitmap), EVEKError);
}

TEST(DodUduState, ClearForgetsTheMapButKeepsLandmarksAndView) {
  CountedMap counted;
  TDodUdu& map = counted.Map;
  Calibrate(map);
  map.SetMapCaption("Area");
  map.AddLandMark(49.7, 10.4, 0);
  map.SetMagnification(1.5);
  map.SetTopLeft({10, 20});
  map.Clear();
  EXPECT_EQ(map.MapImgFile(), "");
  EXPECT_EQ(map.MapImgWidth(), 0);
  EXPECT_EQ(map.MapImgHeight(), 0);
  EXPECT_EQ(map.CalibModel(), TCalibModel::cmUndefined);
  EXPECT_EQ(map.CalibData().NumCalQuads, 0);
  EXPECT_EQ(map.Caption(), "");
  EXPECT_EQ(map.NumLandMarks(), 1);
  // MapImgWidth reads 0 while the bitmap is still 800 wide, so after Clear the bitmap's size is
  // not the image size.
  EXPECT_EQ(map.MapBitmap().Width(), 800);  // the pixels stay
  EXPECT_EQ(map.Magnification(), 1.5);
  EXPECT_EQ(map.TopLeft(), (TPoint{10, 20}));
  // A new image brings the map back with its landmarks.
  counted.Pictures = 0;
  const auto image = testing::BitmapOf(testing::Pattern(100, 100));
  map.SetMapBitMap(*image);
  EXPECT_EQ(map.NumLandMarks(), 1);
  EXPECT_EQ(counted.Pictures, 1);
}

TEST(DodUduState, LandmarkAndCalibrationLinksNameTheControl) {
  TDodUdu map;
  map.SetName("Map7");
  // With no calibration model chosen, the four-argument AddCalibPoint is rejected, and the message
  // carries the name set just before.
  EXPECT_EQ(testing::MessageOf([&] { map.AddCalibPoint(1.0, 2.0, 3, 4); }),
            "Component \"Map7\": current calibration model does not support this version of AddCalibPoint");
  TObject* sender = nullptr;
  // The handler receives the control itself as sender.
  map.SetOnLandMarkAction([&](TObject* s, bool&, TLandMarkAction, const TLandMark&) { sender = s; });
  map.AddLandMark(1, 2, 3);
  EXPECT_EQ(sender, &map);
}

TEST(DodUduState, DestroyedOnceWhicheverGoesFirst) {
  // Each order builds a control owned by a TComponent and parented to a QWidget; whichever is
  // deleted first must unlink the control from the other, so the second deletion does not free it
  // again.
  for (int order = 0; order < 3; ++order) {
    auto* owner = new TComponent;
    auto* parent = new QWidget;
    auto* map = new TDodUdu(owner, parent);
    map->AddLandMark(1, 2, 3);
    if (order == 0) {  // the owner first, then the Qt parent
      delete owner;
      EXPECT_TRUE(parent->children().isEmpty());
      delete parent;
    } else if (order == 1) {  // the Qt parent first, then the owner
      delete parent;
      EXPECT_EQ(owner->ComponentCount(), 0);
      delete owner;
    } else {  // the control itself first
      delete map;
      EXPECT_EQ(owner->ComponentCount(), 0);
      EXPECT_TRUE(parent->children().isEmpty());
      delete owner;
      delete parent;
    }
  }
}

}  // namespace
}  // namespace vek
