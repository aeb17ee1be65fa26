#pragma once
// The application object of the platform layer: the message loop and the exception sink.
//
// Exceptions never cross into Qt: every Qt event handler of the layer runs its work through
// TApplication::Guarded, which hands an exception to HandleException. The default sink writes
// the message to stderr; a host installs its own with SetOnException.

#include <vek/platform/export.h>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

namespace vek {

/// A handler of exceptions that reached the message loop.
using TExceptionEvent = std::function<void(const std::exception& E)>;

/// The message loop and exception sink of the process (one object, see Application()).
/// A QApplication (or QGuiApplication) must exist before the message-loop operations are used.
class VEK_PLATFORM_EXPORT TApplication {
 public:
  /// Handles every pending event (Qt's processEvents) and returns; never waits.
  void ProcessMessages();
  /// Waits until at least one event arrives, then handles the pending events and returns.
  /// A loop over it (such as the map control's interactive box) waits without spinning.
  void WaitAndProcessMessages();

  /// Passes E to the installed handler, or writes "<what()>" and a line end to stderr when none
  /// is installed. An exception raised by the handler itself is written to stderr, never thrown.
  void HandleException(const std::exception& E) noexcept;
  /// Installs the exception handler (an empty function restores the stderr default).
  void SetOnException(TExceptionEvent Handler) { FOnException = std::move(Handler); }
  const TExceptionEvent& OnException() const { return FOnException; }

  /// Runs Work and hands any exception it raises to HandleException (an exception that is not
  /// a std::exception is reported as "unknown exception"). Returns true when Work finished.
  template <class F>
  bool Guarded(F&& Work) noexcept {
    try {
      std::forward<F>(Work)();
      return true;
    } catch (const std::exception& E) {
      HandleException(E);
    } catch (...) {
      HandleException(std::runtime_error("unknown exception"));
    }
    return false;
  }

 private:
  TExceptionEvent FOnException;
};

/// The application object. The first call also registers the layer's font substitutes (the
/// default font "MS Sans Serif" is drawn as DejaVu Sans), so text looks the same everywhere.
VEK_PLATFORM_EXPORT TApplication* Application();

}  // namespace vek
