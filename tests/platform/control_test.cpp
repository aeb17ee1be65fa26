/*
 * Checks how TCustomControl turns Qt widgets and events into its own picture, sizing, mouse,
 * wheel, exception, cursor and lifetime behaviour. TestControl paints a known picture, counts its
 * paints and destructions, and logs each virtual mouse handler as a string before passing the call
 * on to the base class. The tests drive it either through Qt events or by calling its setters
 * directly, then compare what was logged, counted or painted. Paints happen lazily: a size change
 * makes the window image stale, and the next use of the image or canvas repaints it.
 */
#include <vek/platform/application.h>
#include <vek/platform/control.h>
#include <vek/platform/screen.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vek {
namespace {

// TColor keeps red in its low byte, because the test at the image check expects this value to come
// out as the Qt pixel 0xFFFF0000.
constexpr TColor kRed = 0x0000FF;

// A control that paints its client area red with a one-pixel white border and records the
// calls of its virtual handlers.
class TestControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // This is a static counter shared by every instance, so the lifetime test resets it before
  // counting.
  ~TestControl() override { ++destroyed; }

  void Paint() override {
    ++paints;
    // The throw comes before any drawing, so a failed paint leaves the canvas untouched; the
    // exception test relies on that.
    if (throwInPaint) throw std::runtime_error("paint failed");
    Canvas().Brush().SetColor(kRed);
    Canvas().Pen().SetColor(0xFFFFFF);
    // The white pen draws the outer ring of pixels and the red brush fills the rest. On a 30 × 20
    // control, pixels (0,0) and (29,19) are white and (15,10) is red.
    Canvas().Rectangle(0, 0, Width(), Height());
  }

  int paints = 0;
  bool throwInPaint = false;
  std::vector<std::string> calls;
  static inline int destroyed = 0;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    calls.push_back("down " + std::to_string(int(Button)) + " " + std::to_string(Shift.Bits) + " " +
                    std::to_string(X) + "," + std::to_string(Y));
    // Each handler calls the base class after logging so that the host's On… events still fire;
    // the mouse test checks both logs.
    TCustomControl::MouseDown(Button, Shift, X, Y);
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    calls.push_back("up " + std::to_string(int(Button)) + " " + std::to_string(Shift.Bits) + " " +
                    std::to_string(X) + "," + std::to_string(Y));
    TCustomControl::MouseUp(Button, Shift, X, Y);
  }
  void MouseMove(TShiftState Shift, int X, int Y) override {
    calls.push_back("move " + std::to_string(Shift.Bits) + " " + std::to_string(X) + "," + std::to_string(Y));
    TCustomControl::MouseMove(Shift, X, Y);
  }
  void Click() override {
    calls.push_back("click");
    TCustomControl::Click();
  }
  void DblClick() override {
    calls.push_back("dblclick");
    TCustomControl::DblClick();
  }
};

// Restores the default exception sink after each test.
class ControlTest : public testing::Test {
 protected:
  // The exception test installs a sink that captures a local vector by reference, so it must be
  // cleared before that vector goes out of scope.
  void TearDown() override { Application()->SetOnException(nullptr); }
};

// Sends a mouse event straight to the control.
void Send(QWidget& W, QEvent::Type Type, Qt::MouseButton Button, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Keys,
          QPoint At) {
  // The event carries both a local and a global position, and the exact button and buttons values
  // are chosen by the caller. This lets a test send a move with a held button, a double-click
  // press, or a release outside the control, which QTest's helpers do not offer.
  QMouseEvent e(Type, QPointF(At), W.mapToGlobal(QPointF(At)), Button, Buttons, Keys);
  QApplication::sendEvent(&W, &e);
}

// Converts a list of flags into the same byte that the handlers log as Shift.Bits, so the expected
// strings match the logged ones.
constexpr std::uint8_t Bits(std::initializer_list<TShiftStateFlag> f) { return TShiftState(f).Bits; }

TEST_F(ControlTest, ANeverShownControlHasItsPictureInTheWindowImage) {
  TestControl c(nullptr);
  c.SetBounds(0, 0, 30, 20);
  // isVisible is Qt's flag and stays false because the widget was never shown; Visible is the
  // control's own flag and starts true.
  EXPECT_FALSE(c.isVisible());
  EXPECT_TRUE(c.Visible());
  // The reference names the control's cached image, which is repainted at this call because
  // SetBounds made it stale.
  const QImage& image = c.WindowImage();  // out of date after the resize: painted first
  EXPECT_EQ(c.paints, 1);
  ASSERT_EQ(image.size(), QSize(30, 20));
  EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(29, 19), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(15, 10), 0xFFFF0000u);
  c.WindowImage();  // up to date: no second paint
  EXPECT_EQ(c.paints, 1);
  // A control that paints on its own after a change of size is not painted again.
  c.SetWidth(40);
  // Calling Paint directly after the resize brings the image up to date, so the WindowImage call
  // that follows does not paint again; the count of 2 includes only this explicit call.
  c.Paint();
  c.WindowImage();
  EXPECT_EQ(c.paints, 2);
  // Column 39 is the right border of the new 40-pixel-wide rectangle, which shows the explicit
  // paint used the new width.
  EXPECT_EQ(c.WindowImage().pixel(39, 5), 0xFFFFFFFFu);
  c.SetVisible(false);
  EXPECT_FALSE(c.Visible());
}

TEST_F(ControlTest, TheWindowShowsTheWindowImageWithItsExclusiveOrFeedback) {
  TestControl c(nullptr);
  c.SetBounds(0, 0, 40, 30);
  c.show();
  c.Canvas().Pen().SetMode(TPenMode::pmXor);
  c.Canvas().Pen().SetColor(0xFFFFFF);
  c.Canvas().MoveTo(0, 15);
  c.Canvas().LineTo(40, 15);
  // The canvas calls above triggered the single repaint after the resize; show and grab add none.
  EXPECT_EQ(c.paints, 1);  // the resize painted once, at the first use of the canvas
  const QImage shown = c.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, c.WindowImage());
  // Red 0xFF0000 exclusive-or white 0xFFFFFF gives 0x00FFFF, so the horizontal line at y = 15
  // shows cyan.
  EXPECT_EQ(shown.pixel(20, 15), 0xFF00FFFFu);  // red exclusive-or white
  EXPECT_EQ(c.paints, 1);
}

TEST_F(ControlTest, ResizesAreOfferedToOnCanResizeAndReportedByOnResize) {
  TestControl c(nullptr);
  c.SetBounds(0, 0, 50, 40);
  int resizes = 0;
  c.SetOnResize([&](TObject* Sender) {
    EXPECT_EQ(Sender, &c);
    ++resizes;
  });
  c.SetOnCanResize([&](TObject*, int& W, int& H, bool& Resize) {
    // A width over 100 vetoes the whole change, while the height is clamped to 60. So
    // SetWidth(200) leaves the width at 50 and fires no OnResize, and 80 × 90 becomes 80 × 60.
    if (W > 100) Resize = false;
    H = std::min(H, 60);
  });
  c.SetWidth(200);
  EXPECT_EQ(c.Width(), 50);
  c.SetBounds(5, 6, 80, 90);
  EXPECT_EQ(c.Width(), 80);
  // The position 5,6 is applied along with the clamped size; this is the single OnResize.
  EXPECT_EQ(c.Height(), 60);
  EXPECT_EQ(c.Left(), 5);
  EXPECT_EQ(resizes, 1);
  // The size is unchanged at 80 × 60, so only the position moves and OnResize does not fire again.
  c.SetBounds(7, 8, 80, 60);  // a move only
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(c.ClientRect(), (TRect{0, 0, 80, 60}));
}

TEST_F(ControlTest, MouseEventsReachTheVirtualHandlersAndTheHostsEvents) {
  TestControl c(nullptr);
  c.SetBounds(0, 0, 100, 80);
  c.show();
  std::vector<std::string> host;
  c.SetOnMouseDown([&](TObject*, TMouseButton B, TShiftState, int X, int Y) {
    host.push_back("down " + std::to_string(int(B)) + " " + std::to_string(X) + "," + std::to_string(Y));
  });
  c.SetOnMouseUp([&](TObject*, TMouseButton, TShiftState, int, int) { host.push_back("up"); });
  c.SetOnMouseMove([&](TObject*, TShiftState, int X, int Y) { host.push_back("move " + std::to_string(X) + "," + std::to_string(Y)); });
  c.SetOnClick([&](TObject*) { host.push_back("click"); });
  c.SetOnDblClick([&](TObject*) { host.push_back("dblclick"); });

  QTest::mousePress(&c, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
  // The move is sent with no button changing but with the left button held, which is why ssLeft
  // appears in its logged shift state.
  Send(c, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 8));
  QTest::mouseRelease(&c, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 8));
  QTest::mouseClick(&c, Qt::RightButton, Qt::ControlModifier, QPoint(9, 9));
  const auto shiftLeft = std::to_string(Bits({TShiftStateFlag::ssShift, TShiftStateFlag::ssLeft}));
  const auto shift = std::to_string(Bits({TShiftStateFlag::ssShift}));
  const auto ctrlRight = std::to_string(Bits({TShiftStateFlag::ssCtrl, TShiftStateFlag::ssRight}));
  const auto ctrl = std::to_string(Bits({TShiftStateFlag::ssCtrl}));
  // Click is logged before the matching up, so it fires inside the release before MouseUp runs.
  // The up state lacks the button flag because the button has just been released. The right button
  // is logged as 1 and the left as 0.
  std::vector<std::string> expected = {"down 0 " + shiftLeft + " 5,6", "move " + shiftLeft + " 7,8",
                                       "click", "up 0 " + shift + " 7,8",
                                       "down 1 " + ctrlRight + " 9,9", "up 1 " + ctrl + " 9,9"};
  EXPECT_EQ(c.calls, expected);
  EXPECT_EQ(host.front(), "down 0 5,6");
  EXPECT_NE(std::find(host.begin(), host.end(), "click"), host.end());

  // A double click as Qt delivers it: press, release, double-click press, release.
  c.calls.clear();
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
    const bool down = type != QEvent::MouseButtonRelease;
    // During a press, buttons holds the left button; during a release it holds none.
    Send(c, type, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier, QPoint(3, 4));
  }
  const auto left = std::to_string(Bits({TShiftStateFlag::ssLeft}));
  const auto leftDouble = std::to_string(Bits({TShiftStateFlag::ssLeft, TShiftStateFlag::ssDouble}));
  // The second press arrives as MouseButtonDblClick. It gains ssDouble and produces dblclick where
  // the first pair produced click.
  const std::vector<std::string> doubleClick = {"down 0 " + left + " 3,4", "click", "up 0 0 3,4",
                                                "down 0 " + leftDouble + " 3,4", "dblclick", "up 0 0 3,4"};
  EXPECT_EQ(c.calls, doubleClick);
  EXPECT_EQ(host.back(), "up");
  // A release outside the control is no click.
  c.calls.clear();
  Send(c, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
  // The release lands at -3,4, outside the control, so only the up is logged and no click follows.
  Send(c, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, QPoint(-3, 4));
  EXPECT_EQ(c.calls, (std::vector<std::string>{"down 0 " + left + " 3,4", "up 0 0 -3,4"}));
}

TEST_F(ControlTest, WheelEventsGoToOnMouseWheelThenUpOrDown) {
  TestControl c(nullptr);
  c.SetBounds(0, 0, 100, 80);
  std::vector<std::string> seen;
  bool handleGeneral = false;
  c.SetOnMouseWheel([&](TObject*, TShiftState, int Delta, TPoint P, bool& Handled) {
    seen.push_back("wheel " + std::to_string(Delta) + " " + std::to_string(P.X) + "," + std::to_string(P.Y));
    // Handled comes from this flag, so when it is false the wheel moves on to the
    // direction-specific handler.
    Handled = handleGeneral;
  });
  c.SetOnMouseWheelUp([&](TObject*, TShiftState, TPoint, bool& Handled) {
    seen.push_back("up");
    Handled = true;
  });
  c.SetOnMouseWheelDown([&](TObject*, TShiftState, TPoint, bool&) { seen.push_back("down"); });
  auto wheel = [&](int Delta) {
    QWheelEvent e(QPointF(10, 20), QPointF(10, 20), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&c, &e);
    return e.isAccepted();
  };
  // A positive delta reaches OnMouseWheelUp, which sets Handled, so Qt sees the event as accepted.
  EXPECT_TRUE(wheel(120));
  // The down handler leaves Handled false, so the event stays unaccepted and Qt passes it on.
  EXPECT_FALSE(wheel(-120));  // not handled: goes on to the parent
  handleGeneral = true;
  // Here the general handler claims the event, so no "down" follows "wheel -240" in the expected
  // log.
  EXPECT_TRUE(wheel(-240));
  const std::vector<std::string> expected = {"wheel 120 10,20", "up", "wheel -120 10,20", "down", "wheel -240 10,20"};
  EXPECT_EQ(seen, expected);
}

TEST_F(ControlTest, ExceptionsOfHandlersAndPaintGoToHandleException) {
  std::vector<std::string> caught;
  Application()->SetOnException([&](const std::exception& E) { caught.push_back(E.what()); });
  TestControl c(nullptr);
  c.SetBounds(0, 0, 20, 20);
  // This first paint succeeds and leaves a complete 20 × 20 red picture, which the later failing
  // paint falls back on.
  c.WindowImage();
  c.SetOnMouseDown([](TObject*, TMouseButton, TShiftState, int, int) { throw std::runtime_error("handler failed"); });
  c.show();
  // The throwing OnMouseDown handler is caught inside event dispatch and reported to the sink as
  // "handler failed" instead of escaping Qt.
  QTest::mousePress(&c, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
  QTest::mouseRelease(&c, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
  // A paint after a resize that fails: the window keeps the last complete picture where it overlaps.
  c.throwInPaint = true;
  c.SetBounds(0, 0, 30, 20);
  const QImage& image = c.WindowImage();
  // Pixel 5,5 lies inside the old 20 × 20 picture, so after the paint fails it keeps the red from
  // the last successful paint.
  EXPECT_EQ(image.pixel(5, 5), 0xFFFF0000u);
  c.grab();  // a Qt paint event
  // The check uses at least two entries, because both the WindowImage call and the grab may report
  // a paint failure.
  ASSERT_GE(caught.size(), 2u);
  EXPECT_EQ(caught[0], "handler failed");
  EXPECT_EQ(caught[1], "paint failed");
}

TEST_F(ControlTest, CursorsComeFromTheScreensTable) {
  TestControl c(nullptr);
  EXPECT_EQ(c.Cursor(), crDefault);
  c.SetCursor(crCross);
  EXPECT_EQ(c.cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(Screen()->Cursor(crHandPoint).shape(), Qt::PointingHandCursor);
  // The cursor table returns Qt's arrow for an id it has no entry for, such as 4711.
  EXPECT_EQ(Screen()->Cursor(4711).shape(), Qt::ArrowCursor);
  // Registering id 1 on the screen table makes it usable by SetCursor on any control.
  Screen()->SetCursor(1, QCursor(Qt::OpenHandCursor));
  c.SetCursor(1);
  EXPECT_EQ(c.cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(ControlTest, EachObjectIsDestroyedOnceWhicheverGoesFirst) {
  TestControl::destroyed = 0;
  {  // the owner first
    QWidget parent;
    auto* owner = new TComponent(nullptr);
    auto* c = new TestControl(owner, &parent);
    EXPECT_EQ(parent.children().size(), 1);
    // Deleting the owner destroys the control and also takes it out of the Qt parent's children,
    // so the parent has nothing left to delete later.
    delete owner;
    EXPECT_EQ(TestControl::destroyed, 1);
    EXPECT_TRUE(parent.children().isEmpty());
    (void)c;
  }
  EXPECT_EQ(TestControl::destroyed, 1);
  {  // the Qt parent first
    TComponent owner(nullptr);
    auto* parent = new QWidget;
    new TestControl(&owner, parent);
    EXPECT_EQ(owner.ComponentCount(), 1);
    // Deleting the Qt parent deletes the child widget, which in turn leaves its owner's component
    // list.
    delete parent;
    EXPECT_EQ(TestControl::destroyed, 2);
    EXPECT_EQ(owner.ComponentCount(), 0);
  }
  EXPECT_EQ(TestControl::destroyed, 2);
  {  // owner and Qt parent the same control
    auto* form = new TestControl(nullptr);
    new TestControl(form, form);
    new TestControl(form, form);
    delete form;
    // The form is both owner and Qt parent of two children. Three destructions are added to the
    // earlier two, so each object is destroyed exactly once.
    EXPECT_EQ(TestControl::destroyed, 5);
  }
}

}  // namespace
}  // namespace vek
