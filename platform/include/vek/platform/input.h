#pragma once
// Input types of the platform layer: mouse buttons, the shift state of an input event and the
// cursor identifiers of the screen's cursor table.

#include <vek/support/types.h>

#include <cstdint>

namespace vek {

/// The mouse button of a press or release.
enum class TMouseButton : std::uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

/// One flag of a shift state; its ordinal is its bit in TShiftState.
enum class TShiftStateFlag : std::uint8_t {
  ssShift = 0,   ///< a Shift key is held
  ssAlt = 1,     ///< an Alt key is held
  ssCtrl = 2,    ///< a Ctrl key is held
  ssLeft = 3,    ///< the left mouse button is held
  ssRight = 4,   ///< the right mouse button is held
  ssMiddle = 5,  ///< the middle mouse button is held
  ssDouble = 6,  ///< the press is the second click of a double click
};

/// The keys and mouse buttons held during an input event (a set of TShiftStateFlag).
using TShiftState = TFlagSet<TShiftStateFlag>;

/// A cursor of the screen's cursor table (TScreen). The built-in cursors have the negative ids
/// below; a host or a control installs its own cursors at positive ids.
using TCursor = std::int16_t;

inline constexpr TCursor crDefault = 0;     ///< the window's default (an arrow)
inline constexpr TCursor crNone = -1;       ///< no cursor shown
inline constexpr TCursor crArrow = -2;      ///< arrow
inline constexpr TCursor crCross = -3;      ///< cross hair
inline constexpr TCursor crIBeam = -4;      ///< text insertion beam
inline constexpr TCursor crSizeNESW = -6;   ///< diagonal resize, north-east to south-west
inline constexpr TCursor crSizeNS = -7;     ///< vertical resize
inline constexpr TCursor crSizeNWSE = -8;   ///< diagonal resize, north-west to south-east
inline constexpr TCursor crSizeWE = -9;     ///< horizontal resize
inline constexpr TCursor crUpArrow = -10;   ///< arrow pointing up
inline constexpr TCursor crHourGlass = -11; ///< busy
inline constexpr TCursor crDrag = -12;      ///< dragging an object
inline constexpr TCursor crNoDrop = -13;    ///< dropping not allowed
inline constexpr TCursor crHSplit = -14;    ///< horizontal splitter
inline constexpr TCursor crVSplit = -15;    ///< vertical splitter
inline constexpr TCursor crMultiDrag = -16; ///< dragging several objects
inline constexpr TCursor crSQLWait = -17;   ///< waiting for a query
inline constexpr TCursor crNo = -18;        ///< forbidden
inline constexpr TCursor crAppStart = -19;  ///< busy in the background
inline constexpr TCursor crHelp = -20;      ///< help
inline constexpr TCursor crHandPoint = -21; ///< pointing hand
inline constexpr TCursor crSizeAll = -22;   ///< move in every direction

}  // namespace vek
