// The map control's state: creation, copying, clearing and the property setters.

#include <vek/dodudu/dodudu.h>

#include <vek/platform/color.h>
#include <vek/support/errors.h>

#include "caption_cache.h"

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

QColor ToQColor(TColor c) { return ColorToQColor(c); }
TColor FromQColor(const QColor& c) { return QRgbToColor(c.rgb()); }

}  // namespace

// The four bitmaps and the caption cache are owned through unique_ptr and created before the body
// runs.
TDodUdu::TDodUdu(TComponent* AOwner, QWidget* Parent)
    : TCustomControl(AOwner, Parent),
      GrafBmp(std::make_unique<TBitmap>()),
      AuxBmp(std::make_unique<TBitmap>()),
      FShownBmp(std::make_unique<TBitmap>()),
      FImgCache(std::make_unique<TBitmap>()),
      FCaptions(std::make_unique<TCaptionCache>()) {
  SetWidth(500);
  SetHeight(400);
  // AuxBmp, FShownBmp and FImgCache use 15-bit pixels; GrafBmp keeps TBitmap's default format.
  AuxBmp->SetPixelFormat(TPixelFormat::pf15bit);
  FShownBmp->SetPixelFormat(TPixelFormat::pf15bit);
  FImgCache->SetPixelFormat(TPixelFormat::pf15bit);
  // FCacheAA starts equal to FAntiAlias, so the two agree from construction.
  FCacheAA = FAntiAlias;

  // Calibration and landmarks get callbacks that repaint this control and report its name; the
  // lambdas capture this, so they refer to this control.
  const auto repaint = [this] { Paint(); };
  const auto name = [this] { return Name(); };
  FCalibration.OwnerLink().SetRepaint(repaint);
  FCalibration.OwnerLink().SetNameSource(name);
  // A map name read from calibration data is loaded through LoadMapNamedByCalibration, so a
  // relative name can resolve against the calibration file's folder.
  FCalibration.SetOnMapNameRead([this](const std::string& MapFName) { LoadMapNamedByCalibration(MapFName); });
  FLandMarks.OwnerLink().SetRepaint(repaint);
  FLandMarks.OwnerLink().SetNameSource(name);
  FLandMarks.SetSender(this);

  ClearZoomHistory();
}

// Defined here, where caption_cache.h makes TCaptionCache a complete type, as destroying its
// unique_ptr requires.
TDodUdu::~TDodUdu() = default;

// Never returns: it throws EVEKDodUduError with a message built by ComponentMessage from the
// control's name and the text.
void TDodUdu::Raise(std::string_view text) const { throw EVEKDodUduError(ComponentMessage(Name(), text)); }

void TDodUdu::AssignTo(TPersistent* Dest) const {
  // Assigning to another TDodUdu is handed to that control's Assign; any other destination goes to
  // the base class.
  if (auto* d = dynamic_cast<TDodUdu*>(Dest)) {
    d->Assign(this);
    return;
  }
  TCustomControl::AssignTo(Dest);
}

void TDodUdu::Assign(const TPersistent* Source) {
  const auto* s = dynamic_cast<const TDodUdu*>(Source);
  if (s == nullptr) {
    TCustomControl::Assign(Source);
    return;
  }
  // Self-assignment returns early, before any bitmap is assigned from itself; FCaptions is not
  // copied below, so each control keeps its own rendered captions.
  if (s == this) return;
  // Pictures and cache.
  AuxBmp->Assign(s->AuxBmp.get());
  FShownBmp->Assign(s->FShownBmp.get());
  FImgCache->Assign(s->FImgCache.get());
  // The cache's magnification, anti-alias flag and limit are copied with FImgCache, so the copied
  // cache is described by matching values.
  FCacheMag = s->FCacheMag;
  FCacheAA = s->FCacheAA;
  FCacheMagLimit = s->FCacheMagLimit;
  // Landmarks with their default, visibility, threshold and highlight.
  FLandMarks.Assign(s->FLandMarks);
  // Appearance.
  FColorBakGnd = s->FColorBakGnd;
  FFrameStyle = s->FFrameStyle;
  FFrameColor = s->FFrameColor;
  FColorGratLine = s->FColorGratLine;
  FColorGratPoints = s->FColorGratPoints;
  FColBlackLine = s->FColBlackLine;
  FColGrayLine = s->FColGrayLine;
  FColWhiteLine = s->FColWhiteLine;
  FEmptyMsg = s->FEmptyMsg;
  FLButtonWasDown = s->FLButtonWasDown;
  // View and mouse state.
  FMagnify = s->FMagnify;
  FZoomState = s->FZoomState;
  FMouseBoxState = s->FMouseBoxState;
  FMouseBoxX1 = s->FMouseBoxX1;
  FMouseBoxY1 = s->FMouseBoxY1;
  FMouseBoxX2 = s->FMouseBoxX2;
  FMouseBoxY2 = s->FMouseBoxY2;
  FWindOldCornerX = s->FWindOldCornerX;
  FWindOldCornerY = s->FWindOldCornerY;
  FWindAnchorX = s->FWindAnchorX;
  FWindAnchorY = s->FWindAnchorY;
  FShowGrat = s->FShowGrat;
  FTopLeft = s->FTopLeft;
  FSuppressPaint = s->FSuppressPaint;
  FConfinePan = s->FConfinePan;
  FMouseAction = s->FMouseAction;
  FRubberBandOn = s->FRubberBandOn;
  FSelectRectOn = s->FSelectRectOn;
  FRubberBAnchorX = s->FRubberBAnchorX;
  FRubberBAnchorY = s->FRubberBAnchorY;
  FRubberBandOldX = s->FRubberBandOldX;
  FRubberBandOldY = s->FRubberBandOldY;
  FAntiAlias = s->FAntiAlias;
  FGratLineDist = s->FGratLineDist;
  FUTMGridDist = s->FUTMGridDist;
  // Calibration (with the map image's name and size).
  FCalibration.Assign(s->FCalibration);
  FTopLeftXAnchor = s->FTopLeftXAnchor;
  FTopLeftYAnchor = s->FTopLeftYAnchor;
  FZoomStack = s->FZoomStack;
  FZStackPoi = s->FZStackPoi;
  FCalDatName = s->FCalDatName;
  MouseAnchorX = s->MouseAnchorX;
  MouseAnchorY = s->MouseAnchorY;
  FLastMClickPosX = s->FLastMClickPosX;
  FLastMClickPosY = s->FLastMClickPosY;
  FLastMMousePosX = s->FLastMMousePosX;
  FLastMMousePosY = s->FLastMMousePosY;
  // The map image.
  GrafBmp->Assign(s->GrafBmp.get());
}

void TDodUdu::Clear() {
  // Clearing the points and resetting the model run inside WithoutRepaint; the later steps empty
  // the map file name, caption, image name and size and the trace count, and one Paint ends the
  // method.
  WithoutRepaint([this] {
    FCalibration.ClearCalibData();
    FCalibration.SetCalibModel(TCalibModel::cmUndefined);
  });
  // CalibData is copied, changed and written back, which keeps its other fields.
  TCalibData data = FCalibration.CalibData();
  data.MapFName.clear();
  data.Caption.clear();
  FCalibration.SetCalibData(data);
  FCalibration.SetMapImageName({});
  FCalibration.SetMapImageSize(0, 0);
  FNumMTrace = 0;
  Paint();
}

// ---- property setters ----

void TDodUdu::SetSuppressPaint(bool Value) {
  // An unchanged value does nothing; switching suppression off repaints at once, switching it on
  // does not.
  if (Value == FSuppressPaint) return;
  FSuppressPaint = Value;
  if (!Value) Paint();
}

// true selects panning and false selects mamNone, replacing whatever mode was set before.
void TDodUdu::SetAllowPan(bool Value) { FMouseAction = Value ? TMouseActMode::mamPan : TMouseActMode::mamNone; }

void TDodUdu::SetAntiAlias(bool Value) { StoreAndPaint(FAntiAlias, Value); }

void TDodUdu::SetCacheMagLimit(double Value) {
  // NaN becomes 0 and other values are clamped to 0..2/3, e.g. 5 gives 0.6667 and -1 gives 0. A
  // repaint follows only below magnification 2/3, e.g. at 0.5 but not at 1.
  FCacheMagLimit = std::isnan(Value) ? 0 : std::clamp(Value, 0.0, 2.0 / 3.0);
  if (FMagnify < 2.0 / 3.0) Paint();
}

void TDodUdu::SetColorBackGnd(TColor Value) { StoreAndPaint(FColorBakGnd, Value); }

void TDodUdu::SetColorFrame(TColor Value) { StoreAndPaint(FFrameColor, Value); }

void TDodUdu::SetColorGraticule(TColor Value) { StoreAndPaint(FColorGratLine, Value); }

void TDodUdu::SetColorCalibPoints(TColor Value) { StoreAndPaint(FColorGratPoints, Value); }

void TDodUdu::SetConfinePanToMapImage(bool Value) {
  // Turning confinement on pans the map to fill the window at once; turning it off leaves the view
  // where it is.
  FConfinePan = Value;
  if (Value) PanMapToFillWindow();
}

void TDodUdu::SetEmptyMsg(const std::string& Value) { StoreAndPaint(FEmptyMsg, Value); }

void TDodUdu::SetFrameStyle(TFrameStyle Value) {
  // Repaints only on a change.
  if (Value == FFrameStyle) return;
  FFrameStyle = Value;
  Paint();
}

void TDodUdu::SetGratLineDist(double Value) {
  // NaN becomes 0 and the spacing is clamped to 0..60, so 90 is stored as 60.
  StoreAndPaint(FGratLineDist, std::isnan(Value) ? 0.0 : std::clamp(Value, 0.0, 60.0));
}

// Clamped to 0..10000000, so -5 is stored as 0.
void TDodUdu::SetUTMGridDist(std::int32_t Value) { StoreAndPaint(FUTMGridDist, std::clamp(Value, 0, 10000000)); }

void TDodUdu::SetShowGraticule(TShowGrat Value) {
  if (Value == FShowGrat) return;
  FShowGrat = Value;
  Paint();
}

void TDodUdu::SetMapCaption(const std::string& Value) {
  TCalibData data = FCalibration.CalibData();
  data.Caption = Value;
  FCalibration.SetCalibData(data);
}

// ---- last click ----

double TDodUdu::GetLastMClickLatitude() const {
  // An invalid position yields 0, the same as a valid latitude of 0; callers that must tell them
  // apart use CalcLatitude with its flag.
  bool valid = false;
  const double v = FCalibration.CalcLatitude(FLastMClickPosX, FLastMClickPosY, valid);
  return valid ? v : 0;
}

double TDodUdu::GetLastMClickLongitude() const {
  bool valid = false;
  // Same rule as the latitude getter: 0 when the position is invalid.
  const double v = FCalibration.CalcLongitude(FLastMClickPosX, FLastMClickPosY, valid);
  return valid ? v : 0;
}

// ---- Qt property adapters ----

QColor TDodUdu::QColorBackGnd() const { return ToQColor(FColorBakGnd); }
void TDodUdu::SetQColorBackGnd(const QColor& c) { SetColorBackGnd(FromQColor(c)); }
QColor TDodUdu::QColorFrame() const { return ToQColor(FFrameColor); }
void TDodUdu::SetQColorFrame(const QColor& c) { SetColorFrame(FromQColor(c)); }
QColor TDodUdu::QColorGraticule() const { return ToQColor(FColorGratLine); }
void TDodUdu::SetQColorGraticule(const QColor& c) { SetColorGraticule(FromQColor(c)); }
QColor TDodUdu::QColorCalibPoints() const { return ToQColor(FColorGratPoints); }
void TDodUdu::SetQColorCalibPoints(const QColor& c) { SetColorCalibPoints(FromQColor(c)); }
QColor TDodUdu::QMouseTraceColor() const { return ToQColor(FColorMTrace); }
// Stores the trace colour without a repaint, unlike the other colour setters.
void TDodUdu::SetQMouseTraceColor(const QColor& c) { FColorMTrace = FromQColor(c); }
QString TDodUdu::QEmptyMsg() const { return QString::fromStdString(FEmptyMsg); }
void TDodUdu::SetQEmptyMsg(const QString& s) { SetEmptyMsg(s.toStdString()); }
// These adapters cast between the Qt and internal enumerations, so both must keep the same
// underlying values.
TDodUdu::QtCalibModel TDodUdu::QCalibModel() const { return QtCalibModel(CalibModel()); }
void TDodUdu::SetQCalibModel(QtCalibModel m) { SetCalibModel(TCalibModel(m)); }
TDodUdu::QtFrameStyle TDodUdu::QFrameStyle() const { return QtFrameStyle(FrameStyle()); }
void TDodUdu::SetQFrameStyle(QtFrameStyle f) { SetFrameStyle(TFrameStyle(f)); }
TDodUdu::QtHemisphere TDodUdu::QUTMHemisphere() const { return QtHemisphere(UTMHemisphere()); }
void TDodUdu::SetQUTMHemisphere(QtHemisphere h) { SetUTMHemisphere(THemisphere(h)); }
TDodUdu::QtMouseActMode TDodUdu::QMouseAction() const { return QtMouseActMode(MouseAction()); }
void TDodUdu::SetQMouseAction(QtMouseActMode m) { SetMouseAction(TMouseActMode(m)); }
TDodUdu::QtShowGrat TDodUdu::QShowGraticule() const { return QtShowGrat(ShowGraticule()); }
void TDodUdu::SetQShowGraticule(QtShowGrat g) { SetShowGraticule(TShowGrat(g)); }

}  // namespace vek
