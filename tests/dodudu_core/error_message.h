#pragma once
// The message of the map control's error that a call raises, for tests of exact messages.

#include <vek/support/errors.h>
#include <string>

namespace vek::testing {

/// What f raises as EVEKDodUduError, or "no error".
template <class F>
std::string MessageOf(F f) {
  try {
    f();
  } catch (const EVEKDodUduError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace vek::testing
