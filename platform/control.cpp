/*
 * Joins a QWidget to a TComponent. Qt's mouse, wheel, paint and resize events run inside
 * Application()->Guarded and are turned into TShiftState, TMouseButton and pixel coordinates. They
 * then pass to virtual methods whose defaults call the On* handlers. The picture lives in an
 * off-screen window image kept at the widget's size; Paint redraws it whenever it is remade, and
 * paint events copy it to the screen.
 */
#include <vek/platform/control.h>

#include <vek/platform/application.h>
#include <vek/platform/screen.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vek {

namespace {

// Keyboard modifiers and the buttons held down go into one set.
TShiftState ShiftOf(Qt::KeyboardModifiers Keys, Qt::MouseButtons Buttons) {
  TShiftState s;
  s.Set(TShiftStateFlag::ssShift, Keys.testFlag(Qt::ShiftModifier));
  s.Set(TShiftStateFlag::ssAlt, Keys.testFlag(Qt::AltModifier));
  s.Set(TShiftStateFlag::ssCtrl, Keys.testFlag(Qt::ControlModifier));
  s.Set(TShiftStateFlag::ssLeft, Buttons.testFlag(Qt::LeftButton));
  s.Set(TShiftStateFlag::ssRight, Buttons.testFlag(Qt::RightButton));
  s.Set(TShiftStateFlag::ssMiddle, Buttons.testFlag(Qt::MiddleButton));
  return s;
}

// The button of a press or release; false for buttons the controls do not report.
bool ButtonOf(Qt::MouseButton Button, TMouseButton& Result) {
  switch (Button) {
    case Qt::LeftButton:
      Result = TMouseButton::mbLeft;
      return true;
    case Qt::RightButton:
      Result = TMouseButton::mbRight;
      return true;
    case Qt::MiddleButton:
      Result = TMouseButton::mbMiddle;
      return true;
    default:
      return false;
  }
}

// The pixel under a position (positions left of or above the control are negative).
TPoint PointOf(const QPointF& P) {
  // floor rather than truncation keeps -0.5 at pixel -1, outside the control, instead of 0.
  return TPoint{static_cast<int>(std::floor(P.x())), static_cast<int>(std::floor(P.y()))};
}

}  // namespace

TCustomControl::TCustomControl(TComponent* AOwner, QWidget* Parent) : QWidget(Parent), TComponent(AOwner) {
  setMouseTracking(true);
  // Each paint event covers the whole widget with the window image, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // What is drawn on the window image (a picture, mouse feedback) reaches the screen at the next paint event.
  FCanvas.SetOnChange([this] { update(); });
  // Starting from the current size makes SizeChanged report only real changes.
  FReportedSize = size();
}

TCustomControl::~TCustomControl() {
  // Owned components go first, while this control is still whole: a child control that is
  // owned and parented here then leaves a complete Qt parent.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
}

// CanResize is asked only when the size changes. It may alter the sizes through its references, so
// they are clamped again afterwards. A refusal also leaves the position unchanged.
void TCustomControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if ((AWidth != Width() || AHeight != Height()) && !CanResize(AWidth, AHeight)) return;
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  setGeometry(ALeft, ATop, AWidth, AHeight);
  SizeChanged();
}

void TCustomControl::SizeChanged() {
  // SizeChanged runs both from SetBounds and from resizeEvent; this check makes Resize fire once
  // for each new size.
  if (size() == FReportedSize) return;
  FReportedSize = size();
  Resize();
  update();
}

void TCustomControl::setVisible(bool Visible) {
  // Records the requested visibility, which can differ from Qt's isVisible while a parent is
  // hidden.
  FVisible = Visible;
  QWidget::setVisible(Visible);
}

void TCustomControl::SetCursor(TCursor Value) {
  FCursor = Value;
  setCursor(Screen()->Cursor(Value));
}

// Returns true when the image was remade. The old picture is kept at the top-left on the window
// colour: growing from 100×50 to 120×60 keeps the old 100×50 pixels and fills the new strip. An
// empty size gives a null image.
bool TCustomControl::FitWindowImage() {
  if (FWindowImage.size() == size() || (FWindowImage.isNull() && size().isEmpty())) return false;
  QImage image;
  if (!size().isEmpty()) {
    image = QImage(size(), QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Window));
    QPainter(&image).drawImage(0, 0, FWindowImage);
  }
  FWindowImage = image;
  return true;
}

TCanvas& TCustomControl::Canvas() {
  // Keeps the image at the widget's size before drawing, but does not run Paint.
  FitWindowImage();
  return FCanvas;
}

const QImage& TCustomControl::WindowImage() {
  // FPainting stops a nested call from Paint from running Paint again.
  if (FitWindowImage() && !FPainting) {
    FPainting = true;
    Application()->Guarded([this] { Paint(); });
    FPainting = false;
  }
  return FWindowImage;
}

// By default nothing is drawn, so a remade image shows the old picture on the window colour.
void TCustomControl::Paint() {}

void TCustomControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TCustomControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TCustomControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

void TCustomControl::Click() {
  if (FOnClick) FOnClick(this);
}

void TCustomControl::DblClick() {
  if (FOnDblClick) FOnDblClick(this);
}

bool TCustomControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  // When OnMouseWheel sets handled, the up and down handlers are skipped. A zero delta reaches
  // only OnMouseWheel.
  if (FOnMouseWheel) FOnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  if (handled) return true;
  if (WheelDelta > 0 && FOnMouseWheelUp) FOnMouseWheelUp(this, Shift, MousePos, handled);
  if (WheelDelta < 0 && FOnMouseWheelDown) FOnMouseWheelDown(this, Shift, MousePos, handled);
  return handled;
}

bool TCustomControl::CanResize(int& NewWidth, int& NewHeight) {
  bool resize = true;
  // The handler may veto the resize or change the sizes it is given.
  if (FOnCanResize) FOnCanResize(this, NewWidth, NewHeight, resize);
  return resize;
}

void TCustomControl::Resize() {
  if (FOnResize) FOnResize(this);
}

void TCustomControl::paintEvent(QPaintEvent*) {
  Application()->Guarded([this] {
    // WindowImage may run Paint first when the size has changed.
    const QImage& image = WindowImage();
    QPainter(this).drawImage(0, 0, image);
  });
}

void TCustomControl::resizeEvent(QResizeEvent*) {
  Application()->Guarded([this] {
    SizeChanged();
    // Qt reports a size to a control that is shown or about to be: it gets its new picture at
    // once, so that feedback drawn on its canvas before the next paint event lands on a
    // complete picture.
    WindowImage();
  });
}

void TCustomControl::mousePressEvent(QMouseEvent* Event) {
  Application()->Guarded([&] {
    TMouseButton button;
    // Presses of buttons other than left, right and middle are ignored.
    if (!ButtonOf(Event->button(), button)) return;
    // Marks a left press inside this control, so that only a release after it can make a Click.
    if (button == TMouseButton::mbLeft) FLeftPressed = true;
    const TPoint p = PointOf(Event->position());
    MouseDown(button, ShiftOf(Event->modifiers(), Event->buttons()), p.X, p.Y);
  });
}

// Reported as a MouseDown with ssDouble set. FLeftPressed stays clear, so the release after a
// double click gives no second Click.
void TCustomControl::mouseDoubleClickEvent(QMouseEvent* Event) {
  Application()->Guarded([&] {
    TMouseButton button;
    if (!ButtonOf(Event->button(), button)) return;
    TShiftState shift = ShiftOf(Event->modifiers(), Event->buttons());
    shift.Set(TShiftStateFlag::ssDouble, true);
    const TPoint p = PointOf(Event->position());
    MouseDown(button, shift, p.X, p.Y);
    if (button == TMouseButton::mbLeft) DblClick();
  });
}

void TCustomControl::mouseMoveEvent(QMouseEvent* Event) {
  Application()->Guarded([&] {
    const TPoint p = PointOf(Event->position());
    MouseMove(ShiftOf(Event->modifiers(), Event->buttons()), p.X, p.Y);
  });
}

void TCustomControl::mouseReleaseEvent(QMouseEvent* Event) {
  Application()->Guarded([&] {
    TMouseButton button;
    if (!ButtonOf(Event->button(), button)) return;
    const TPoint p = PointOf(Event->position());
    // FLeftPressed is cleared on any left release, but Click fires only when the pointer is still
    // inside the control. MouseUp always follows.
    if (button == TMouseButton::mbLeft && FLeftPressed) {
      FLeftPressed = false;
      if (rect().contains(p.X, p.Y)) Click();
    }
    MouseUp(button, ShiftOf(Event->modifiers(), Event->buttons()), p.X, p.Y);
  });
}

void TCustomControl::wheelEvent(QWheelEvent* Event) {
  bool handled = false;
  Application()->Guarded([&] {
    handled = DoMouseWheel(ShiftOf(Event->modifiers(), Event->buttons()), Event->angleDelta().y(),
                           PointOf(Event->position()));
  });
  // Unhandled wheel events are left unaccepted, so Qt passes them on to the parent widget.
  Event->setAccepted(handled);
}

}  // namespace vek
