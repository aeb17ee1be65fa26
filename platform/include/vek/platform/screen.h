#pragma once
// The screen object: the table of cursors by TCursor id.

#include <vek/platform/export.h>
#include <vek/platform/input.h>

#include <QCursor>

#include <map>

namespace vek {

/// The screen's cursor table. The built-in ids (crDefault, crCross, crDrag, ... all <= 0) map to
/// Qt's standard cursor shapes; a host or a control installs its own cursors at positive ids.
class VEK_PLATFORM_EXPORT TScreen {
 public:
  /// The cursor with that id: an installed one, else the built-in shape, else the arrow.
  QCursor Cursor(TCursor Id) const;
  /// Installs (or replaces) the cursor for an id; a built-in id can be overridden too.
  void SetCursor(TCursor Id, const QCursor& Cursor);

 private:
  std::map<TCursor, QCursor> FInstalled;
};

/// The screen object (a QGuiApplication must exist before cursors are made).
VEK_PLATFORM_EXPORT TScreen* Screen();

}  // namespace vek
