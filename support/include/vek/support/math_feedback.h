#pragma once
// Progress reporting and cancellation shared by the long numeric operations.
//
// A long computation (the singular value decomposition of the least-squares fits) adds to
// ProcStat at each of its outer steps, calls MathFeedBackProc with the new value when one is
// set, and stops with failure as soon as it finds AbortMathProc true. A host shows progress
// from the callback and cancels by setting AbortMathProc, typically from inside the callback.
// The three are process-wide and unsynchronised: use them from one thread (the user-interface
// thread). Nothing resets them automatically; a host that cancelled clears AbortMathProc before
// the next computation.

#include <functional>

namespace vek {

/// Callback receiving the progress counter ProcStat after each step.
using TMathFeedBackProc = std::function<void(double)>;

/// Progress counter of the running computation, in steps (starts at 0; the host may reset it).
inline double ProcStat = 0.0;

/// Called with ProcStat after each step when set; empty by default.
inline TMathFeedBackProc MathFeedBackProc;

/// Set to true to make the running and every later computation stop and report failure.
inline bool AbortMathProc = false;

}  // namespace vek
