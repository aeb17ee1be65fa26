// The map control's interactive box: MouseBox waits on the message loop for the user to press,
// drag and release, and the three mouse handlers feed it.

#include <vek/dodudu/dodudu.h>

#include <vek/platform/application.h>

#include <QPointer>

#include <algorithm>
#include <utility>

namespace vek {

bool TDodUdu::MouseBox(std::int32_t& xLo, std::int32_t& yLo, std::int32_t& xHi, std::int32_t& yHi) {
  if (FMouseBoxState != TMouseBoxState::mbsIdle) return false;  // one box at a time
  const TMouseActMode action = FMouseAction;
  FMouseAction = TMouseActMode::mamNone;
  FMouseBoxState = TMouseBoxState::mbsWaiting;
  // The control may be destroyed by a handler that runs while the box waits.
  const QPointer<QWidget> alive(this);
  const bool onScreen = isVisible();
  const auto waiting = [&] {
    return FMouseBoxState == TMouseBoxState::mbsWaiting || FMouseBoxState == TMouseBoxState::mbsDragging;
  };
  while (waiting()) {
    Application()->WaitAndProcessMessages();
    if (alive.isNull()) return false;
    if (!Visible() || (onScreen && !isVisible())) {
      if (FMouseBoxState == TMouseBoxState::mbsDragging)
        RemoveXorBox(FMouseBoxX1, FMouseBoxY1, FWindOldCornerX, FWindOldCornerY, FMouseBoxSerial);
      FMouseBoxState = TMouseBoxState::mbsIdle;
    }
  }
  const bool done = FMouseBoxState == TMouseBoxState::mbsDone;
  if (done) {
    xLo = std::min(FMouseBoxX1, FMouseBoxX2);
    xHi = std::max(FMouseBoxX1, FMouseBoxX2);
    yLo = std::min(FMouseBoxY1, FMouseBoxY2);
    yHi = std::max(FMouseBoxY1, FMouseBoxY2);
  }
  FMouseBoxState = TMouseBoxState::mbsIdle;
  FMouseAction = action;
  return done;
}

void TDodUdu::MouseBoxAbort() {
  if (FMouseBoxState == TMouseBoxState::mbsDragging)
    RemoveXorBox(FMouseBoxX1, FMouseBoxY1, FWindOldCornerX, FWindOldCornerY, FMouseBoxSerial);
  FMouseBoxState = TMouseBoxState::mbsIdle;
}

void TDodUdu::MouseBoxDown(TMouseButton Button, int X, int Y) {
  if (FMouseBoxState != TMouseBoxState::mbsWaiting) return;
  if (Button == TMouseButton::mbRight) {
    FMouseBoxState = TMouseBoxState::mbsIdle;
    return;
  }
  FMouseBoxX1 = FWindOldCornerX = std::clamp(X, 1, std::max(Width(), 1));
  FMouseBoxY1 = FWindOldCornerY = std::clamp(Y, 1, std::max(Height(), 1));
  FMouseBoxSerial = FPictureSerial;
  FMouseBoxState = TMouseBoxState::mbsDragging;
}

void TDodUdu::MouseBoxMove(int& X, int& Y) {
  if (FMouseBoxState != TMouseBoxState::mbsDragging) return;
  X = std::clamp(X, 1, std::max(Width(), 1));
  Y = std::clamp(Y, 1, std::max(Height(), 1));
  MoveXorBox(FMouseBoxX1, FMouseBoxY1, FWindOldCornerX, FWindOldCornerY, X, Y, FMouseBoxSerial);
}

void TDodUdu::MouseBoxUp(TMouseButton Button, int X, int Y) {
  if (FMouseBoxState != TMouseBoxState::mbsDragging) return;
  RemoveXorBox(FMouseBoxX1, FMouseBoxY1, FWindOldCornerX, FWindOldCornerY, FMouseBoxSerial);
  if (Button == TMouseButton::mbRight) {
    FMouseBoxState = TMouseBoxState::mbsIdle;
    return;
  }
  // The corner released is the one the box showed (held to the window as while dragging).
  FMouseBoxX2 = std::clamp(X, 1, std::max(Width(), 1));
  FMouseBoxY2 = std::clamp(Y, 1, std::max(Height(), 1));
  FMouseBoxState = TMouseBoxState::mbsDone;
}

}  // namespace vek
