// The map control's mouse: pan, zoom box, zoom drag, selection box, rubber band and mouse trace,
// with exclusive-or feedback on the window image.

#include <vek/dodudu/dodudu.h>

#include <vek/support/rounding.h>

#include <algorithm>
#include <utility>

namespace vek {

namespace {

// White under exclusive-or inverts every pixel it covers, so drawing the same shape a second time
// restores the image; all feedback here is erased by drawing it again.
constexpr TColor XorColor = 0xFFFFFF;

// The three pan modes differ only in which axes PanStep moves.
bool IsPanMode(TMouseActMode m) {
  return m == TMouseActMode::mamPan || m == TMouseActMode::mamPanHoriz || m == TMouseActMode::mamPanVert;
}

// These modes follow a held left button from an anchor taken at the press.
bool IsDragGestureMode(TMouseActMode m) { return IsPanMode(m) || m == TMouseActMode::mamZoomDrag; }

bool LeftHeld(TShiftState Shift) { return Shift.Contains(TShiftStateFlag::ssLeft); }

}  // namespace

// ---- exclusive-or feedback ----

void TDodUdu::XorRectangle(int X1, int Y1, int X2, int Y2, TPenStyle Style) {
  // The brush is clear, so only the outline is inverted. Afterwards the pen goes back to copy mode
  // and solid style and the brush to solid, but the pen colour stays white.
  TCanvas& canvas = Canvas();
  canvas.Pen().SetMode(TPenMode::pmXor);
  canvas.Pen().SetColor(XorColor);
  canvas.Pen().SetStyle(Style);
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  canvas.Rectangle(X1, Y1, X2, Y2);
  canvas.Pen().SetMode(TPenMode::pmCopy);
  canvas.Pen().SetStyle(TPenStyle::psSolid);
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

// Unlike XorRectangle, this draws with the pen style as the canvas holds it and leaves that style
// alone.
void TDodUdu::XorLine(int X1, int Y1, int X2, int Y2) {
  TCanvas& canvas = Canvas();
  canvas.Pen().SetMode(TPenMode::pmXor);
  canvas.Pen().SetColor(XorColor);
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  canvas.MoveTo(X1, Y1);
  canvas.LineTo(X2, Y2);
  canvas.Pen().SetMode(TPenMode::pmCopy);
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

// Erases the box last drawn to the old corner, draws the new one, then stores its corner and the
// current picture serial. The caller's fields then always describe the box on the window.
void TDodUdu::MoveXorBox(int X1, int Y1, std::int32_t& OldX, std::int32_t& OldY, int X, int Y, std::uint64_t& serial,
                         TPenStyle Style) {
  RemoveXorBox(X1, Y1, OldX, OldY, serial, Style);
  XorRectangle(X1, Y1, X, Y, Style);
  OldX = X;
  OldY = Y;
  serial = FPictureSerial;
}

// FeedbackShown decides from the serial saved at drawing time. A box drawn on an earlier picture
// is not xor-ed again, since that would draw it instead of erasing it.
void TDodUdu::RemoveXorBox(int X1, int Y1, int OldX, int OldY, std::uint64_t serial, TPenStyle Style) {
  if (FeedbackShown(serial)) XorRectangle(X1, Y1, OldX, OldY, Style);
}

// ---- events ----

void TDodUdu::DoZoomPanEvent() {
  if (FOnZoomPan) FOnZoomPan(this);
}

void TDodUdu::DoSelectRectEvent(std::int32_t Kind, double X1, double Y1, double X2, double Y2) {
  if (FOnSelectRect) FOnSelectRect(this, Kind, X1, Y1, X2, Y2);
}

// ---- pan and zoom-drag gestures ----

void TDodUdu::StartDragGesture(int X, int Y) {
  // PanStep measures the whole displacement from these anchors on every step, so rounding does not
  // pile up over a long drag.
  MouseAnchorX = X;
  MouseAnchorY = Y;
  FTopLeftXAnchor = FTopLeft.X;
  FTopLeftYAnchor = FTopLeft.Y;
  FLButtonWasDown = true;
}

// Example: FMagnify 2 and the mouse 10 pixels right of the anchor give (anchor − X) / 2 = −5. The
// top-left is set 5 map pixels left of where it was at the press, so the map follows the mouse.
void TDodUdu::PanStep(int X, int Y) {
  // mamPanVert leaves X alone and mamPanHoriz leaves Y alone.
  if (FMouseAction != TMouseActMode::mamPanVert)
    FTopLeft.X = WrapAdd(RoundInt((double(MouseAnchorX) - X) / FMagnify), FTopLeftXAnchor);
  if (FMouseAction != TMouseActMode::mamPanHoriz)
    FTopLeft.Y = WrapAdd(RoundInt((double(MouseAnchorY) - Y) / FMagnify), FTopLeftYAnchor);
  if (FConfinePan) PanMapToFillWindow();
  Paint();
  DoZoomPanEvent();
}

// The factor multiplies the current magnification on every step, while the anchor stays put, so
// steps compound. Only the horizontal term is scaled by 0.05. Example: in a 500×400 window, 40
// pixels up with X unchanged gives 1 − (0 − 40/400) = 1.1; 100 pixels right alone gives 1 −
// 0.05·(−100)/500 = 1.01.
void TDodUdu::ZoomDragStep(int X, int Y) {
  const TPoint half = HalfWindowInMapPixels();
  // The centre is taken before zooming, and the lambda measures the half-window when it is called,
  // so the returned top-left keeps that centre in the middle of the window.
  const std::int32_t cx = WrapAdd(FTopLeft.X, half.X), cy = WrapAdd(FTopLeft.Y, half.Y);
  const double factor =
      1 - (0.05 * (double(MouseAnchorX) - X) / Width() - (double(MouseAnchorY) - Y) / Height());
  // This marks the preview so that EndDragGesture repaints once when the drag ends.
  FZoomDragPreview = true;
  ZoomByMouse(FMagnify * factor, [&] {
    const TPoint newHalf = HalfWindowInMapPixels();
    return TPoint{WrapAdd(cx, -newHalf.X), WrapAdd(cy, -newHalf.Y)};
  });
}

// When no zoom-drag preview is pending, this only clears the button flag.
void TDodUdu::EndDragGesture() {
  FLButtonWasDown = false;
  if (!FZoomDragPreview) return;
  FZoomDragPreview = false;
  Paint();  // the smooth picture (and the image cache) for the magnification reached
}

// ---- mouse trace ----

void TDodUdu::TraceStep(int X, int Y) {
  // The trace keeps map-image points, so each segment is converted back to the control at the
  // current view before drawing.
  if (!AppendMTracePoint(ControlToMapImage({X, Y}))) return;
  if (FNumMTrace < 2) return;
  const TColoredPoint& from = FMTrace[static_cast<std::size_t>(FNumMTrace - 2)];
  const TColoredPoint& to = FMTrace[static_cast<std::size_t>(FNumMTrace - 1)];
  if (from.State & 1) return;  // a new stroke starts at this point
  const TPoint a = MapImageToControl({RoundInt(from.X), RoundInt(from.Y)});
  const TPoint b = MapImageToControl({RoundInt(to.X), RoundInt(to.Y)});
  TCanvas& canvas = Canvas();
  canvas.Pen().SetColor(FColorMTrace);
  // In invert mode, drawing the same segment twice removes it.
  canvas.Pen().SetMode(FMTraceInvert ? TPenMode::pmXor : TPenMode::pmCopy);
  canvas.MoveTo(a.X, a.Y);
  canvas.LineTo(b.X, b.Y);
  canvas.Pen().SetMode(TPenMode::pmCopy);
}

// ---- the three handlers ----

void TDodUdu::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Press positions are kept in map-image coordinates.
  const TPoint at = ControlToMapImage({X, Y});
  FLastMClickPosX = at.X;
  FLastMClickPosY = at.Y;
  MouseBoxDown(Button, X, Y);
  const bool left = Button == TMouseButton::mbLeft;
  // EndDragGesture first settles any preview left over from an earlier gesture, then the anchors
  // are taken again.
  if (left && IsDragGestureMode(FMouseAction)) {
    // The map is taken at the press, so it moves with the whole drag, first step included.
    EndDragGesture();
    StartDragGesture(X, Y);
  }
  // A press outside the window, or one made while a box is already being dragged, starts no zoom
  // box.
  if (FMouseAction == TMouseActMode::mamZoomWindow && FZoomState == TZoomState::zsIdle && left && X >= 0 &&
      X <= Width() && Y >= 0 && Y <= Height()) {
    FZoomState = TZoomState::zsDragging;
    // The old corner starts at the anchor, together with the current serial.
    FWindAnchorX = FWindOldCornerX = X;
    FWindAnchorY = FWindOldCornerY = Y;
    FWindSerial = FPictureSerial;
  }
  if (FMouseAction == TMouseActMode::mamSelectRect && left) {
    FWindAnchorX = FWindOldCornerX = X;
    FWindAnchorY = FWindOldCornerY = Y;
    FWindSerial = FPictureSerial;
    FSelectRectOn = true;
    if (FOnBeginRubberBand) FOnBeginRubberBand(this, at);
  }
  if (FMouseAction == TMouseActMode::mamRubberBand && left) {
    // With Ctrl held while a band is on, the band continues from the click; any other click
    // toggles it.
    if (Shift.Contains(TShiftStateFlag::ssCtrl) && FRubberBandOn) {
      if (FOnContRubberBand) FOnContRubberBand(this, at);
      // The segment drawn so far stays; the next one starts (and, so far, ends) here.
      FRubberBAnchorX = FRubberBandOldX = X;
      FRubberBAnchorY = FRubberBandOldY = Y;
    } else {
      // A plain click while the band is on ends it, erasing the last segment if it is still shown.
      FRubberBandOn = !FRubberBandOn;
      if (FRubberBandOn) {
        if (FOnBeginRubberBand) FOnBeginRubberBand(this, at);
        FRubberBAnchorX = FRubberBandOldX = X;
        FRubberBAnchorY = FRubberBandOldY = Y;
        FRubberBandSerial = FPictureSerial;
      } else {
        if (FeedbackShown(FRubberBandSerial)) XorLine(FRubberBAnchorX, FRubberBAnchorY, FRubberBandOldX, FRubberBandOldY);
        if (FOnEndRubberBand) FOnEndRubberBand(this, at);
      }
    }
  }
  // The base handler runs only after the control's own state is updated, whereas MouseUp calls its
  // base handler first.
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TDodUdu::MouseMove(TShiftState Shift, int X, int Y) {
  const TPoint at = ControlToMapImage({X, Y});
  FLastMMousePosX = at.X;
  FLastMMousePosY = at.Y;
  MouseBoxMove(X, Y);
  // The window edges count as inside, since Width and Height themselves pass.
  const bool inside = X >= 0 && X <= Width() && Y >= 0 && Y <= Height();
  const auto clampToWindow = [&] {
    X = std::clamp(X, 0, Width());
    Y = std::clamp(Y, 0, Height());
  };
  switch (FMouseAction) {
    case TMouseActMode::mamPan:
    case TMouseActMode::mamPanHoriz:
    case TMouseActMode::mamPanVert:
    case TMouseActMode::mamZoomDrag:
      // A move with the left button held but no press recorded starts the gesture at this point
      // instead of stepping.
      if (!LeftHeld(Shift)) {
        EndDragGesture();
      } else if (!FLButtonWasDown) {
        StartDragGesture(X, Y);
      } else if (inside) {
        if (FMouseAction == TMouseActMode::mamZoomDrag)
          ZoomDragStep(X, Y);
        else
          PanStep(X, Y);
      }
      break;
    case TMouseActMode::mamRubberBand:
      if (FRubberBandOn) {
        if (FeedbackShown(FRubberBandSerial)) XorLine(FRubberBAnchorX, FRubberBAnchorY, FRubberBandOldX, FRubberBandOldY);
        XorLine(FRubberBAnchorX, FRubberBAnchorY, X, Y);
        FRubberBandOldX = X;
        FRubberBandOldY = Y;
        FRubberBandSerial = FPictureSerial;
      }
      break;
    case TMouseActMode::mamZoomWindow:
      if (FZoomState == TZoomState::zsDragging) {
        // Clamping keeps the box on the window, and the release uses the same clamp.
        clampToWindow();
        MoveXorBox(FWindAnchorX, FWindAnchorY, FWindOldCornerX, FWindOldCornerY, X, Y, FWindSerial);
      }
      break;
    case TMouseActMode::mamSelectRect:
      // Unlike the zoom box, the selection box follows the mouse only while the left button is
      // held.
      if (FSelectRectOn && LeftHeld(Shift)) {
        clampToWindow();
        MoveXorBox(FWindAnchorX, FWindAnchorY, FWindOldCornerX, FWindOldCornerY, X, Y, FWindSerial, TPenStyle::psDot);
      }
      break;
    case TMouseActMode::mamDrawTrace:
      // No trace is drawn while a zoom box is being dragged.
      if (FZoomState == TZoomState::zsIdle && LeftHeld(Shift)) {
        clampToWindow();
        TraceStep(X, Y);
      }
      break;
    default:
      break;
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TDodUdu::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  MouseBoxUp(Button, X, Y);
  const bool left = Button == TMouseButton::mbLeft;
  if (FMouseAction == TMouseActMode::mamSelectRect && left && FSelectRectOn) SelectRectRelease(X, Y);
  if (FMouseAction == TMouseActMode::mamZoomWindow && FZoomState == TZoomState::zsDragging)
    ZoomWindowRelease(Button, X, Y);
  if (IsDragGestureMode(FMouseAction)) {
    // On a release of any button in these modes, ZoomStateOnStack is called, but the gesture is
    // ended only by the left button.
    ZoomStateOnStack();
    if (left) EndDragGesture();
  }
  // Any button's release ends the stroke.
  if (FMouseAction == TMouseActMode::mamDrawTrace) EndMTraceStroke();
}

void TDodUdu::SelectRectRelease(int X, int Y) {
  FSelectRectOn = false;
  RemoveXorBox(FWindAnchorX, FWindAnchorY, FWindOldCornerX, FWindOldCornerY, FWindSerial, TPenStyle::psDot);
  // The corner released is the one the box showed (held to the window as while dragging).
  X = std::clamp(X, 0, Width());
  Y = std::clamp(Y, 0, Height());
  const TPoint p1 = ControlToMapImage({FWindAnchorX, FWindAnchorY}), p2 = ControlToMapImage({X, Y});
  // Each conversion runs only while the ones before it succeeded. A single failure sends the two
  // corners as map-image pixels with Kind 0; otherwise Kind 1 sends longitude, latitude pairs.
  bool valid = true;
  const double long1 = CalcLongitude(p1, valid);
  const double lat1 = valid ? CalcLatitude(p1, valid) : 0;
  const double long2 = valid ? CalcLongitude(p2, valid) : 0;
  const double lat2 = valid ? CalcLatitude(p2, valid) : 0;
  if (valid)
    DoSelectRectEvent(1, long1, lat1, long2, lat2);
  else
    DoSelectRectEvent(0, p1.X, p1.Y, p2.X, p2.Y);
}

void TDodUdu::ZoomWindowRelease(TMouseButton Button, int X, int Y) {
  // A middle-button release leaves the box and the drag exactly as they are.
  if (Button == TMouseButton::mbMiddle) return;
  // The box goes in every case (a box that zooms nothing would otherwise stay on the window).
  RemoveXorBox(FWindAnchorX, FWindAnchorY, FWindOldCornerX, FWindOldCornerY, FWindSerial);
  FZoomState = TZoomState::zsIdle;
  if (Button != TMouseButton::mbLeft) return;
  // The test uses the corner last shown, not the release point: a box of zero width or height
  // zooms nothing.
  if (FWindAnchorX == FWindOldCornerX || FWindAnchorY == FWindOldCornerY) return;
  X = std::clamp(X, 0, Width());
  Y = std::clamp(Y, 0, Height());
  std::int32_t ax = FWindAnchorX, ay = FWindAnchorY;
  // Swapping makes (ax, ay) the top-left corner and (X, Y) the bottom-right one.
  if (X < ax) std::swap(X, ax);
  if (Y < ay) std::swap(Y, ay);
  const TPoint p1 = ControlToMapImage({ax, ay}), p2 = ControlToMapImage({X, Y});
  if (p1.X == p2.X || p1.Y == p2.Y) return;
  const double dx = std::abs(double(p2.X) - p1.X), dy = std::abs(double(p2.Y) - p1.Y);
  // The larger extent decides the magnification, so the whole box fits. Example: a 200×50 box in
  // an 800×600 window gives m = 800/200 = 4, and 50·4 = 200 fits in the 600 pixels of height.
  const double m = dx > dy ? Width() / dx : Height() / dy;
  ZoomByMouse(m, [&] {
    // This centres the box: each axis is offset by (box − window / FMagnify) / 2. At magnification
    // 4 in the example, X gets (200 − 200) / 2 = 0 and Y gets (50 − 150) / 2 = −50.
    return TPoint{WrapAdd(p1.X, RoundInt((double(p2.X) - p1.X - Width() / FMagnify) / 2)),
                  WrapAdd(p1.Y, RoundInt((double(p2.Y) - p1.Y - Height() / FMagnify) / 2))};
  });
}

}  // namespace vek
