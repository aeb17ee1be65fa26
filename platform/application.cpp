/*
 * Wraps Qt's event processing and routes exceptions to an optional handler, writing to standard
 * error when no handler is set or when the handler throws.
 */
#include <vek/platform/application.h>

#include "font_substitutes.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>

namespace vek {

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::WaitAndProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// When the handler returns normally nothing is printed; when it throws, its message and then the
// original message go to stderr, and nothing leaves this noexcept function.
void TApplication::HandleException(const std::exception& E) noexcept {
  if (FOnException) {
    try {
      FOnException(E);
      return;
    } catch (const std::exception& Inner) {
      std::fprintf(stderr, "%s\n", Inner.what());
    } catch (...) {
      std::fprintf(stderr, "unknown exception in the exception handler\n");
    }
  }
  std::fprintf(stderr, "%s\n", E.what());
}

TApplication* Application() {
  static TApplication app;
  // This runs on every call, not only when the static object is first built.
  RegisterFontSubstitutes();
  return &app;
}

}  // namespace vek
