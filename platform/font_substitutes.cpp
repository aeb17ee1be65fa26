/*
 * Makes Qt draw "MS Sans Serif" as DejaVu Sans, registering the substitution once per process.
 */
#include "font_substitutes.h"

#include <QFont>

#include <mutex>

namespace vek {

void RegisterFontSubstitutes() {
  static std::once_flag once;
  std::call_once(once, [] { QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")); });
}

}  // namespace vek
