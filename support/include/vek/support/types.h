#pragma once
// Plain data types and event types shared by the library's units.

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace vek {

class TObject;

/// A colour as $00BBGGRR (red in the low byte).
using TColor = std::uint32_t;

/// A date and time: days since 1899-12-30 00:00, the time of day as the fraction.
using TDateTime = double;

/// A point of two 32-bit integers (window or image pixels).
struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

/// Four Doubles; their meaning is given by the operation that takes them
/// (the landmark rectangle removal reads them as west, north, east, south).
struct TRectDouble {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
};

/// A point with a state word and a colour (the map control's mouse trace).
/// State bit 0: the stroke ends at this point; bit 1: the segment is drawn in exclusive-or mode.
struct TColoredPoint {
  double X = 0;
  double Y = 0;
  std::uint16_t State = 0;
  TColor Color = 0;
};

/// A rectangle of pixels, half-open: it covers columns Left..Right-1 and rows Top..Bottom-1,
/// so its width is Right - Left and its height Bottom - Top. Empty when either is <= 0.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;
  constexpr std::int32_t Width() const { return Right - Left; }
  constexpr std::int32_t Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

/// A set of flags of a small enumeration (ordinals 0..7) in one byte: flag f is bit f.
template <class Flag>
struct TFlagSet {
  std::uint8_t Bits = 0;  ///< the set as a bit mask (higher bits are kept as they are set)

  constexpr TFlagSet() = default;
  constexpr TFlagSet(std::initializer_list<Flag> Flags) {
    for (Flag f : Flags) Set(f, true);
  }
  /// True when the flag is in the set.
  constexpr bool Contains(Flag f) const { return (Bits >> static_cast<unsigned>(f)) & 1u; }
  /// Adds (on = true) or removes a flag.
  constexpr void Set(Flag f, bool on) {
    const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(f));
    Bits = static_cast<std::uint8_t>(on ? (Bits | bit) : (Bits & ~bit));
  }
  /// True when no flag is set.
  constexpr bool Empty() const { return Bits == 0; }

  friend bool operator==(const TFlagSet&, const TFlagSet&) = default;
};

/// One font style flag; its ordinal is its bit in TFontStyles.
enum class TFontStyle : std::uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };

/// A set of font styles in one byte: bold bit 0, italic bit 1, underline bit 2, strike-out bit 3.
using TFontStyles = TFlagSet<TFontStyle>;

/// Horizontal alignment of a caption (one byte). Values outside 0..2 (possible from a file,
/// which keeps the low 8 bits of the number) are kept as they are.
enum class TAlignment : std::uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

/// Style of the frame drawn around a control.
enum class TFrameStyle : std::uint8_t { fsNone = 0, fsLowered = 1, fsRaised = 2, fsFlat = 3 };

/// Text forms of an angle: decimal degrees; degrees and decimal minutes; degrees, minutes and seconds.
enum class TDegreeFormat : std::uint8_t { dfDecimal = 0, dfDegMin = 1, dfDegMinSec = 2 };

/// Vertical alignment of a caption relative to its anchor.
enum class TVerticalAlignment : std::uint8_t { vaTop = 0, vaCenter = 1, vaBottom = 2 };

/// Language of month and day names in date texts.
enum class TLanguage : std::uint8_t { lanEnglish = 0, lanGerman = 1 };

/// What the left mouse button does in the map control.
enum class TMouseActMode : std::uint8_t {
  mamNone = 0,
  mamPan = 1,
  mamPanHoriz = 2,
  mamPanVert = 3,
  mamReserved4 = 4,
  mamRubberBand = 5,
  mamReserved6 = 6,
  mamZoomWindow = 7,
  mamReserved8 = 8,
  mamZoomDrag = 9,
  mamReserved10 = 10,
  mamReserved11 = 11,
  mamReserved12 = 12,
  mamReserved13 = 13,
  mamReserved14 = 14,
  mamReserved15 = 15,
  mamSelectRect = 16,
  mamDrawTrace = 17,
};

/// State of a zoom-box gesture.
enum class TZoomState : std::uint8_t { zsIdle = 0, zsDragging = 1 };

/// State of an interactive box selection.
enum class TMouseBoxState : std::uint8_t { mbsIdle = 0, mbsWaiting = 1, mbsDragging = 2, mbsDone = 3 };

/// A plain notification.
using TNotifyEvent = std::function<void(TObject* Sender)>;
/// Progress of a long operation, in percent.
using TOnPercentDoneEvent = std::function<void(TObject* Sender, std::int32_t Percent)>;
/// The view of a map changed by zooming or panning.
using TZoomPanEvent = std::function<void(TObject* Sender)>;
/// A rectangle was selected: Kind 1 gives (long1, lat1, long2, lat2), Kind 0 image pixels.
using TSelectRectEvent =
    std::function<void(TObject* Sender, std::int32_t Kind, double X1, double Y1, double X2, double Y2)>;
/// A rubber-band action at a map-image point.
using TOnRubberBandActionEvent = std::function<void(TObject* Sender, TPoint Point)>;

}  // namespace vek
