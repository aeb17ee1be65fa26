#pragma once
// TCustomControl: a self-painting Qt widget that is also a component, with the mouse events
// and the window image that the map control is built on.
//
// The window image is the picture the window shows: a Format_RGB32 QImage of the control's
// size. A control paints into it through Canvas() (its Paint copies its off-screen picture
// there, mouse feedback draws on it directly), and Qt's paint event only copies it to the
// screen. A control that was never shown has a correct window image too, so a test reads what a
// user would see without a display.
//
// When the size changes, the window image is resized at the next use of Canvas() or
// WindowImage() (pixels where old and new size overlap are kept, new ones take the widget's
// background colour); if nothing painted since the size changed, WindowImage() and the paint
// event call Paint first (through the exception guard). A control that is shown on the screen
// is painted at once when Qt reports its new size.
//
// Exceptions: every Qt event handler of the control runs its work through
// Application()->Guarded, so an exception from Paint, a virtual mouse handler or a host's event
// handler goes to Application()->HandleException and never into Qt.
//
// Ownership: the owner (TComponent) destroys the control when it is destroyed; the Qt parent
// deletes it with itself too. Whichever comes first destroys it once: the control leaves its
// owner's list and its Qt parent's children when it is destroyed.

#include <vek/platform/canvas.h>
#include <vek/platform/export.h>
#include <vek/platform/input.h>
#include <vek/support/component.h>
#include <vek/support/types.h>

#include <QImage>
#include <QWidget>

#include <functional>

namespace vek {

/// A mouse button went down or up at (X, Y) (client pixels).
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
/// The mouse moved to (X, Y) (client pixels).
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
/// The wheel turned by WheelDelta (120 per notch, positive away from the user) with the mouse at
/// MousePos (client pixels). Set Handled to stop further handling.
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
/// The wheel turned up (away from the user) or down, with the mouse at MousePos (client pixels).
using TMouseWheelUpDownEvent = std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
/// The control is about to take the size NewWidth × NewHeight; the handler may change the size
/// or set Resize to false to keep the old one.
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;

/// Base of the library's visual controls.
class VEK_PLATFORM_EXPORT TCustomControl : public QWidget, public TComponent {
  Q_OBJECT

 public:
  /// Creates the control owned by AOwner (may be null) inside the Qt parent Parent (may be null:
  /// a top-level widget, not shown until the host shows it). Mouse moves are reported without a
  /// button held too.
  explicit TCustomControl(TComponent* AOwner, QWidget* Parent = nullptr);
  ~TCustomControl() override;

  /// Position in the parent and size, in pixels.
  int Left() const { return x(); }
  int Top() const { return y(); }
  int Width() const { return width(); }
  int Height() const { return height(); }
  /// Sets the width (values below 0 count as 0); see SetBounds.
  void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
  /// Sets the height (values below 0 count as 0); see SetBounds.
  void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
  /// Moves and resizes the control. A change of size is first offered to CanResize (OnCanResize),
  /// which may change it or refuse it (then nothing changes); after a change of size Resize
  /// (OnResize) is called. Sizes below 0 count as 0. Resizes done by Qt itself (layouts, the
  /// user) are not offered to CanResize but do call Resize.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  /// (0, 0, Width, Height).
  TRect ClientRect() const { return TRect{0, 0, Width(), Height()}; }

  /// The control's own visibility (true from creation): false only after SetVisible(false) or
  /// hide(). A top-level control is Visible while it is not shown on the screen yet.
  bool Visible() const { return FVisible; }
  /// Shows or hides the control (Qt's setVisible).
  void SetVisible(bool Value) { setVisible(Value); }
  void setVisible(bool Visible) override;

  /// The cursor shown over the control (an id of Screen()'s cursor table); crDefault at first.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);

  /// The canvas of the window image (resized first if the control's size changed).
  TCanvas& Canvas();
  /// The window image, brought up to date first (see the top of this file).
  const QImage& WindowImage();

  /// Paints the control into its window image. The base draws nothing. Called by the control
  /// (through the exception guard) when its window image is out of date, and directly by
  /// derived controls whenever what they show changes.
  virtual void Paint();

  /// Host event handlers (empty by default). Readers OnX(), writers SetOnX.
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent H) { FOnClick = std::move(H); }
  const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent H) { FOnDblClick = std::move(H); }
  const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent H) { FOnMouseDown = std::move(H); }
  const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent H) { FOnMouseMove = std::move(H); }
  const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent H) { FOnMouseUp = std::move(H); }
  const TMouseWheelEvent& OnMouseWheel() const { return FOnMouseWheel; }
  void SetOnMouseWheel(TMouseWheelEvent H) { FOnMouseWheel = std::move(H); }
  const TMouseWheelUpDownEvent& OnMouseWheelUp() const { return FOnMouseWheelUp; }
  void SetOnMouseWheelUp(TMouseWheelUpDownEvent H) { FOnMouseWheelUp = std::move(H); }
  const TMouseWheelUpDownEvent& OnMouseWheelDown() const { return FOnMouseWheelDown; }
  void SetOnMouseWheelDown(TMouseWheelUpDownEvent H) { FOnMouseWheelDown = std::move(H); }
  const TNotifyEvent& OnResize() const { return FOnResize; }
  void SetOnResize(TNotifyEvent H) { FOnResize = std::move(H); }
  const TCanResizeEvent& OnCanResize() const { return FOnCanResize; }
  void SetOnCanResize(TCanResizeEvent H) { FOnCanResize = std::move(H); }

 protected:
  /// A button went down at (X, Y); the second press of a double click has ssDouble in Shift.
  /// The base raises OnMouseDown.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  /// The mouse moved (with or without a button held). The base raises OnMouseMove.
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  /// A button went up. The base raises OnMouseUp.
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  /// The left button went down and up again inside the control, called before MouseUp.
  /// The base raises OnClick.
  virtual void Click();
  /// The left button was double-clicked, called after the MouseDown with ssDouble.
  /// The base raises OnDblClick.
  virtual void DblClick();
  /// The wheel turned: the base raises OnMouseWheel, then, unless handled, OnMouseWheelUp
  /// (WheelDelta > 0) or OnMouseWheelDown (< 0). Returns whether a handler handled it (an
  /// unhandled wheel event goes on to the Qt parent).
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  /// The size is about to change to NewWidth × NewHeight: the base raises OnCanResize and
  /// returns its Resize flag (true without a handler).
  virtual bool CanResize(int& NewWidth, int& NewHeight);
  /// The size changed. The base raises OnResize.
  virtual void Resize();

  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

 private:
  bool FitWindowImage();
  void SizeChanged();

  QImage FWindowImage;
  TCanvas FCanvas{&FWindowImage};
  bool FVisible = true;
  bool FPainting = false;
  bool FLeftPressed = false;
  QSize FReportedSize;  // the size last reported through Resize
  TCursor FCursor = crDefault;
  TNotifyEvent FOnClick, FOnDblClick, FOnResize;
  TMouseEvent FOnMouseDown, FOnMouseUp;
  TMouseMoveEvent FOnMouseMove;
  TMouseWheelEvent FOnMouseWheel;
  TMouseWheelUpDownEvent FOnMouseWheelUp, FOnMouseWheelDown;
  TCanResizeEvent FOnCanResize;
};

}  // namespace vek
