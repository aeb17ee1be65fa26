/*
 * Maps cursor ids to Qt cursors. SetCursor fills a map that Cursor checks first; an id not in the
 * map gets its built-in Qt shape, and any other id gets the arrow. Screen() hands out one
 * function-local static TScreen.
 */
#include <vek/platform/screen.h>

namespace vek {

namespace {

// Qt's shape for a built-in cursor id; the arrow for unknown ids.
Qt::CursorShape BuiltInShape(TCursor Id) {
  // Several ids share one shape (crHourGlass and crSQLWait both wait, crNoDrop and crNo both
  // forbidden); crDefault, crArrow and any positive id not installed reach the default arrow.
  switch (Id) {
    case crNone:
      return Qt::BlankCursor;
    case crCross:
      return Qt::CrossCursor;
    case crIBeam:
      return Qt::IBeamCursor;
    case crSizeNESW:
      return Qt::SizeBDiagCursor;
    case crSizeNS:
      return Qt::SizeVerCursor;
    case crSizeNWSE:
      return Qt::SizeFDiagCursor;
    case crSizeWE:
      return Qt::SizeHorCursor;
    case crUpArrow:
      return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait:
      return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag:
      return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo:
      return Qt::ForbiddenCursor;
    case crHSplit:
      return Qt::SplitHCursor;
    case crVSplit:
      return Qt::SplitVCursor;
    case crAppStart:
      return Qt::BusyCursor;
    case crHelp:
      return Qt::WhatsThisCursor;
    case crHandPoint:
      return Qt::PointingHandCursor;
    case crSizeAll:
      return Qt::SizeAllCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace

QCursor TScreen::Cursor(TCursor Id) const {
  const auto it = FInstalled.find(Id);
  // The built-in cursor is built anew on each call, so a QGuiApplication must already exist.
  return it != FInstalled.end() ? it->second : QCursor(BuiltInShape(Id));
}

// insert_or_assign lets a later call replace an earlier cursor for the same id, built-in ids
// included.
void TScreen::SetCursor(TCursor Id, const QCursor& Cursor) { FInstalled.insert_or_assign(Id, Cursor); }

TScreen* Screen() {
  static TScreen screen;
  return &screen;
}

}  // namespace vek
