#pragma once
// Mouse input for the map control tests: events sent to the control as Qt would deliver them,
// and a capture of what reaches the application's exception sink.

#include <vek/dodudu/dodudu.h>
#include <vek/platform/application.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "view_fixtures.h"

namespace vek::testing {

/// Sends one mouse event to the widget (Buttons: the buttons held after the event).
inline void SendMouse(QWidget& W, QEvent::Type Type, QPoint At, Qt::MouseButton Button = Qt::NoButton,
                      Qt::MouseButtons Buttons = Qt::NoButton, Qt::KeyboardModifiers Keys = Qt::NoModifier) {
  QMouseEvent e(Type, QPointF(At), W.mapToGlobal(QPointF(At)), Button, Buttons, Keys);
  QCoreApplication::sendEvent(&W, &e);
}

/// Press, moves (button held) and release of one button along the points given.
inline void Drag(QWidget& W, std::initializer_list<QPoint> Path, Qt::MouseButton Button = Qt::LeftButton,
                 Qt::KeyboardModifiers Keys = Qt::NoModifier) {
  const QPoint* p = Path.begin();
  SendMouse(W, QEvent::MouseButtonPress, *p, Button, Button, Keys);
  for (++p; p != Path.end(); ++p) SendMouse(W, QEvent::MouseMove, *p, Qt::NoButton, Button, Keys);
  SendMouse(W, QEvent::MouseButtonRelease, Path.end()[-1], Button, Qt::NoButton, Keys);
}

/// Collects the messages that reach Application()->HandleException while it lives.
struct ExceptionSink {
  std::vector<std::string> Messages;
  ExceptionSink() {
    Application()->SetOnException([this](const std::exception& E) { Messages.emplace_back(E.what()); });
  }
  ~ExceptionSink() { Application()->SetOnException({}); }
};

/// A map control of w × h pixels showing a Pattern image of imageW × imageH pixels.
struct MouseMap {
  TDodUdu Map;
  int ZoomPans = 0;
  MouseMap(int w, int h, int imageW, int imageH) {
    Map.SetSuppressPaint(true);
    Map.SetBounds(0, 0, w, h);
    Map.SetFrameStyle(TFrameStyle::fsNone);
    Map.SetMapBitMap(*BitmapOf(Pattern(imageW, imageH)));
    Map.SetSuppressPaint(false);
    Map.SetOnZoomPan([this](TObject*) { ++ZoomPans; });
  }
};

}  // namespace vek::testing
