#pragma once
// TDodUdu: the map control. It shows one raster map image at a magnification and offset, relates
// the image's pixels to latitude and longitude through its calibration, keeps a list of
// landmarks, and draws the whole picture off screen before it shows it.
//
// The control is built from parts: the calibration (TMapCalibration) and the landmark list
// (TLandMarkList) are headless and live in dodudu/core; the control owns one of each, forwards
// their operations and installs its repaint and its Name into them. What is defined here is the
// image, the view and the picture. The methods are spread over files by concern: dodudu.cpp
// (state, properties, lifetime), view.cpp (view coordinates), zoom.cpp (magnification, pan,
// centring, zoom ring), mouse.cpp and mouse_box.cpp (the mouse), image.cpp (the map image),
// render.cpp (the picture), calibration_forwarding.cpp, landmark_forwarding.cpp.
//
// Repainting: every setter or operation that changes what is shown ends by calling Paint(),
// which rebuilds the whole picture and puts it into the window image before the call returns.
// While SuppressPaint() is true, Paint() does nothing.
//
// Errors: the control's own errors are EVEKDodUduError with the message
// `Component "<Name>": <text>`; the magnification limits raise EVEKError. A damaged or
// unreadable image file raises the platform's TImageError; file system errors pass as
// std::filesystem::filesystem_error. Exceptions raised by host handlers during Paint() pass to
// the caller of Paint() (the setter that repainted); when the platform itself asked for the
// paint they go to Application()->HandleException() and the window keeps the last complete
// picture.
//
// Not thread-safe: everything runs on the user-interface thread.

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/export.h>
#include <vek/dodudu/landmark_list.h>
#include <vek/platform/bitmap.h>
#include <vek/platform/control.h>
#include <vek/support/types.h>

#include <QColor>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vek {

class TCaptionCache;

/// What the renderer draws over the map (one byte).
enum class TShowGrat : std::uint8_t {
  sgNone = 0,              ///< nothing
  sgPoints = 1,            ///< calibration point markers
  sgLines = 2,             ///< graticule lines
  sgPointsAndLines = 3,    ///< both
  sgUTMGrid = 4,           ///< UTM grid (maps with the UTM model only)
  sgPointsAndUTMGrid = 5,  ///< UTM grid and calibration point markers (UTM model only)
};

/// One view of the zoom ring: the top-left image pixel and the magnification. An entry with all
/// three fields 0 is empty.
struct TgmZoomStackEntry {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  double MagF = 0;
  friend bool operator==(const TgmZoomStackEntry&, const TgmZoomStackEntry&) = default;
};
static_assert(sizeof(TgmZoomStackEntry) == 16);

/// OnBeforeRenderData, OnDataRendered: the host draws on the picture being built (control pixels).
using TRenderEvent = std::function<void(TObject* Sender, TCanvas* Canvas)>;
/// OnDrawLandmark: the host may draw a landmark itself at APoint (control pixels) and set Handled.
using TDrawLandMarkEvent =
    std::function<void(TObject* Sender, bool& Handled, TCanvas* Canvas, TPoint APoint, const TLandMark& LandMarkData)>;
/// OnMapImageRequest: called before an image file is read; the handler may replace FileName
/// (for instance with a local copy it has just fetched).
using TMapImgRequestEvent = std::function<void(TObject* Sender, std::string& FileName)>;

/// OnDrawMapData of the empty maps: the host draws on the generated bitmap's canvas; the range
/// (degrees, normalised) and the bitmap's size in pixels are given.
using TOnDrawMapDataEvent = std::function<void(TObject* Sender, TCanvas* MapCanvas, double LatLow, double LongLow,
                                               double LatHigh, double LongHigh, std::int32_t Wid, std::int32_t Hgt)>;

/// Graticule lines per degree for a spacing of GratLineDist degrees (> 0: 1 / GratLineDist);
/// for 0 (automatic) the smallest power of ten, 10^k with k >= 0, at which Extent × 10^k reaches
/// 1 (0.35 → 10, 12 → 1). An automatic spacing over an extent of 0 or a non-finite one gives 0:
/// no lines of that direction.
VEK_DODUDU_EXPORT double GraticuleLinesPerDegree(double GratLineDist, double Extent);

/// The label of an empty map's graticule line at Value degrees spaced Spacing degrees apart:
/// " " + |Value| in degrees (with minutes when Spacing is not whole, with seconds when it is at
/// most 0.06) + " N " / " S " (Latitude) or " E " / " W ". Raises EVEKError for a non-finite Value.
VEK_DODUDU_EXPORT std::string EmptyMapLabel(double Value, double Spacing, bool Latitude);

/// The map control.
///
/// Published properties are also Qt properties of the same names (colours as QColor there),
/// so style sheets (`qproperty-ColorBackGnd: #c0c0c0`) and generic code see them as they see
/// any widget's.
class VEK_DODUDU_EXPORT TDodUdu : public TCustomControl {
  Q_OBJECT
  Q_PROPERTY(bool AllowPan READ AllowPan WRITE SetAllowPan)
  Q_PROPERTY(bool AntiAlias READ AntiAlias WRITE SetAntiAlias)
  Q_PROPERTY(double CacheMagLimit READ CacheMagLimit WRITE SetCacheMagLimit)
  Q_PROPERTY(QtCalibModel CalibModel READ QCalibModel WRITE SetQCalibModel)
  Q_PROPERTY(QColor ColorBackGnd READ QColorBackGnd WRITE SetQColorBackGnd)
  Q_PROPERTY(QColor ColorFrame READ QColorFrame WRITE SetQColorFrame)
  Q_PROPERTY(QColor ColorGraticule READ QColorGraticule WRITE SetQColorGraticule)
  Q_PROPERTY(QColor ColorCalibPoints READ QColorCalibPoints WRITE SetQColorCalibPoints)
  Q_PROPERTY(bool ConfinePanToMapImage READ ConfinePanToMapImage WRITE SetConfinePanToMapImage)
  Q_PROPERTY(QString EmptyMsg READ QEmptyMsg WRITE SetQEmptyMsg)
  Q_PROPERTY(QtFrameStyle FrameStyle READ QFrameStyle WRITE SetQFrameStyle)
  Q_PROPERTY(double GratLineDist READ GratLineDist WRITE SetGratLineDist)
  Q_PROPERTY(int UTMGridDist READ UTMGridDist WRITE SetUTMGridDist)
  Q_PROPERTY(int UTMZone READ UTMZone WRITE SetUTMZone)
  Q_PROPERTY(QtHemisphere UTMHemisphere READ QUTMHemisphere WRITE SetQUTMHemisphere)
  Q_PROPERTY(QtMouseActMode MouseAction READ QMouseAction WRITE SetQMouseAction)
  Q_PROPERTY(QColor MouseTraceColor READ QMouseTraceColor WRITE SetQMouseTraceColor)
  Q_PROPERTY(bool MouseTraceInvert READ MouseTraceInvert WRITE SetMouseTraceInvert)
  Q_PROPERTY(QtShowGrat ShowGraticule READ QShowGraticule WRITE SetQShowGraticule)

 public:
  /// The enumerated properties as Qt's meta-object system sees them, value for value the library's
  /// enumerations, so that property editors (Qt Designer's among them) offer their names and
  /// QObject::property()/setProperty() carry them. C++ code uses the library's types.
  enum class QtCalibModel : std::uint8_t {
    cmParabolicIp = std::uint8_t(TCalibModel::cmParabolicIp),
    cmBiquadraticPn = std::uint8_t(TCalibModel::cmBiquadraticPn),
    cmConicConformal = std::uint8_t(TCalibModel::cmConicConformal),
    cmMillerCylindrical = std::uint8_t(TCalibModel::cmMillerCylindrical),
    cmEquiRect = std::uint8_t(TCalibModel::cmEquiRect),
    cmUTM = std::uint8_t(TCalibModel::cmUTM),
    cmUndefined = std::uint8_t(TCalibModel::cmUndefined),
  };
  Q_ENUM(QtCalibModel)
  /// See QtCalibModel.
  enum class QtFrameStyle : std::uint8_t {
    fsNone = std::uint8_t(TFrameStyle::fsNone),
    fsLowered = std::uint8_t(TFrameStyle::fsLowered),
    fsRaised = std::uint8_t(TFrameStyle::fsRaised),
    fsFlat = std::uint8_t(TFrameStyle::fsFlat),
  };
  Q_ENUM(QtFrameStyle)
  /// See QtCalibModel.
  enum class QtHemisphere : std::uint8_t {
    hemiNorth = std::uint8_t(THemisphere::hemiNorth),
    hemiSouth = std::uint8_t(THemisphere::hemiSouth),
  };
  Q_ENUM(QtHemisphere)
  /// See QtCalibModel; the reserved values of TMouseActMode have no name here.
  enum class QtMouseActMode : std::uint8_t {
    mamNone = std::uint8_t(TMouseActMode::mamNone),
    mamPan = std::uint8_t(TMouseActMode::mamPan),
    mamPanHoriz = std::uint8_t(TMouseActMode::mamPanHoriz),
    mamPanVert = std::uint8_t(TMouseActMode::mamPanVert),
    mamRubberBand = std::uint8_t(TMouseActMode::mamRubberBand),
    mamZoomWindow = std::uint8_t(TMouseActMode::mamZoomWindow),
    mamZoomDrag = std::uint8_t(TMouseActMode::mamZoomDrag),
    mamSelectRect = std::uint8_t(TMouseActMode::mamSelectRect),
    mamDrawTrace = std::uint8_t(TMouseActMode::mamDrawTrace),
  };
  Q_ENUM(QtMouseActMode)
  /// See QtCalibModel.
  enum class QtShowGrat : std::uint8_t {
    sgNone = std::uint8_t(TShowGrat::sgNone),
    sgPoints = std::uint8_t(TShowGrat::sgPoints),
    sgLines = std::uint8_t(TShowGrat::sgLines),
    sgPointsAndLines = std::uint8_t(TShowGrat::sgPointsAndLines),
    sgUTMGrid = std::uint8_t(TShowGrat::sgUTMGrid),
    sgPointsAndUTMGrid = std::uint8_t(TShowGrat::sgPointsAndUTMGrid),
  };
  Q_ENUM(QtShowGrat)

 public:
  /// Most pixels (width × height) of a map image taken in through MapImgFile or MapBitmap.
  static constexpr std::int64_t MaxMapImagePixels = 3000000;
  /// The name MapImgFile reports for an image handed over as a bitmap.
  static constexpr std::string_view UnknownMapName = "$unknown$";

  /// Creates the control (500 × 400 pixels) with every default; AOwner (may be null) destroys it,
  /// Parent (may be null) is its Qt parent widget.
  /// Defaults: magnification 1.0, top-left (0, 0), pan confined to the image, no graticule,
  /// anti-aliasing on, cache limit 2/3, background $C0C0C0, frame style fsLowered, frame and
  /// empty-message colour 0, graticule $FF0000, calibration points $0000FF, EmptyMsg
  /// "DodUdu: empty", MouseAction mamPan, the zoom ring holding (0, 0, 1.0) in slot 1, model
  /// cmUndefined, an empty landmark list (capacity 1000, every class visible, threshold 20000).
  explicit TDodUdu(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
  /// A control without owner inside Parent: the constructor that forms made in Qt Designer call.
  explicit TDodUdu(QWidget* Parent) : TDodUdu(nullptr, Parent) {}
  ~TDodUdu() override;

  /// Copies the state of another TDodUdu: the off-screen picture and image cache, landmarks,
  /// appearance, image name and size, view, mouse state, calibration, zoom ring and the map
  /// image. Not copied: the mouse trace, the event handlers and the control's size, position
  /// and parent. Does not repaint. Any other class goes to the inherited Assign.
  void Assign(const TPersistent* Source) override;

  /// Forgets the map: clears the calibration (model cmUndefined, map name and caption empty)
  /// and the image name and size and empties the mouse trace, then repaints (the empty-map
  /// picture). The landmarks, the pixels of MapBitmap, the view, the zoom ring and every
  /// setting stay.
  void Clear();

  // ---- view (control pixels ⇄ map-image pixels) ----

  /// The map-image pixel under control pixel APoint: (Round(c.X / M) + T.X, Round(c.Y / M) + T.Y)
  /// with M = Magnification(), T = TopLeft(), rounding half to even.
  TPoint ControlToMapImage(const TPoint& APoint) const;
  /// The control pixel of map-image pixel APoint: (Round((m.X − T.X) × M), Round((m.Y − T.Y) × M)).
  TPoint MapImageToControl(const TPoint& APoint) const;

  /// Control pixels per map-image pixel (1.0 at creation).
  double Magnification() const { return FMagnify; }
  /// Sets the magnification (0.5..2 inclusive) and repaints; TopLeft stays. Raises EVEKError
  /// "Magnification factor too low: <m> (at least 0.5)" or "Magnification factor too high: <m>
  /// (at most 2)" outside that range (a NaN counts as too low), changing nothing.
  void SetMagnification(double m);
  /// The map-image pixel shown at control pixel (0, 0).
  TPoint TopLeft() const { return FTopLeft; }
  /// Stores the top-left pixel and repaints.
  void SetTopLeft(TPoint Value);

  // ---- zoom, pan and mouse ----
  //
  // What the left button does is MouseAction:
  //   mamNone        nothing (also while MouseBox waits);
  //   mamPan         dragging moves the map with the mouse (mamPanHoriz / mamPanVert: only
  //                  across / only up and down); kept inside the image when ConfinePanToMapImage;
  //   mamRubberBand  a click opens a line that follows the mouse, Ctrl+click fixes a corner and
  //                  goes on, a plain click closes it (OnBegin/Continue/EndRubberBand);
  //   mamZoomWindow  drag a box; on release the box fills the window (the right button cancels);
  //   mamZoomDrag    dragging up or right zooms in, down or left zooms out, about the window's centre;
  //   mamSelectRect  drag a dotted box; on release OnSelectRect reports its corners;
  //   mamDrawTrace   dragging draws the mouse trace (at most 5000 points are stored).
  // Other values do nothing. Boxes and lines that follow the mouse are drawn in exclusive-or
  // (white, not filled) on the window image and vanish with the next picture; a box that a
  // picture has already wiped out is not drawn "away" a second time.
  // Views are pushed onto the zoom ring when the button is released in the pan and zoom-drag
  // modes, and by ClearZoomHistory. A gesture that pans or zooms raises OnZoomPan.
  // Beyond the limits a mouse zoom stops at 0.5 or 2, shows that view, raises OnZoomPan and then
  // EVEKError "Magnification factor too high: ..." / "Magnification factor too small: ...",
  // which the platform hands to Application()->HandleException (the application keeps running).
  // While a zoom drag runs the picture is stretched from the image with the nearest pixel (no
  // image cache refill per step); the release paints it again smoothly.

  /// Keeps the window inside the image where possible: TopLeft is lowered so that the window
  /// does not reach beyond the image's right and bottom edges, then raised to 0. No repaint.
  /// Without an image TopLeft becomes (0, 0).
  void PanMapToFillWindow();
  /// Puts map-image pixel APoint in the middle of the window (then PanMapToFillWindow, whatever
  /// ConfinePanToMapImage says) and repaints.
  void BringMapPixelToCenter(TPoint APoint);
  /// Puts the position (degrees) in the middle of the window, as far as the image reaches, and
  /// repaints; nothing when the calibration cannot place it.
  void BringLocationToCenter(double Latitude, double Longitude);
  /// Shows the whole image: the magnification that fits it into the window (not held to 0.5..2),
  /// TopLeft (0, 0), repaint. Without an image, or in a control of no width or height, only
  /// TopLeft becomes (0, 0) (the magnification stays) and the control repaints.
  void ZoomFitPage();

  /// The zoom-box gesture's state.
  TZoomState ZoomState() const { return FZoomState; }
  /// Entry StackIx of the zoom ring: 0 the newest view pushed, −1 the one before, down to −15.
  /// Any other index gives an empty entry (all fields 0).
  TgmZoomStackEntry GetZoomStackEntry(std::int32_t StackIx) const;
  /// Alias of GetZoomStackEntry.
  TgmZoomStackEntry ZoomStack(std::int32_t StackIx) const { return GetZoomStackEntry(StackIx); }
  /// Shows view Index of the zoom ring (0 the newest, down to −15) with its magnification (not
  /// held to the limits) and repaints. Nothing for another index or an empty entry. The ring
  /// stays as it is; no OnZoomPan.
  void ZoomHistory(std::int32_t Index);
  /// Empties the 16 slots of the zoom ring and pushes the current view into the first.
  void ClearZoomHistory();

  /// Asks the user for a rectangle: the next press (not the right button), drag and release on
  /// the control. Runs the message loop (waiting for events, without spinning) until then;
  /// paints and other handlers run meanwhile, MouseAction is mamNone and restored afterwards.
  /// Returns true with the corners in control pixels (xLo <= xHi, yLo <= yHi, each within
  /// 1..Width / 1..Height). Returns false, leaving the arguments alone, when the right button is
  /// pressed or released, MouseBoxAbort is called, the control is hidden (or closed, once shown)
  /// or destroyed while it waits, or another MouseBox is already waiting.
  bool MouseBox(std::int32_t& xLo, std::int32_t& yLo, std::int32_t& xHi, std::int32_t& yHi);
  /// Ends a waiting MouseBox with false (nothing when none waits).
  void MouseBoxAbort();

  // ---- painting ----

  /// Whether painting is switched off.
  bool SuppressPaint() const { return FSuppressPaint; }
  /// Switches painting off or on; switching it back on repaints once. Setting the current
  /// value does nothing.
  void SetSuppressPaint(bool Value);

  /// Builds the picture off screen and shows it in the window (nothing while SuppressPaint, and
  /// nothing when a render handler's setter asks for a paint inside the paint). Exceptions of
  /// host handlers pass to the caller; the window then keeps its last picture.
  void Paint() override;

  /// Puts the last picture on the clipboard: a bitmap of the control's size with the picture
  /// inside a 2-pixel border and a 1-pixel black rectangle at (1, 1)–(Width − 2, Height − 2).
  void CopyToClipboard() const;

  // ---- the map image ----

  /// The map image at its own resolution (empty without a map).
  const TBitmap& MapBitmap() const { return *GrafBmp; }
  /// Takes a copy of Value's pixels as the map image: name "$unknown$", TopLeft (0, 0), repaint.
  /// An image of more than 3,000,000 pixels raises EVEKDodUduError "Cannot use map image,
  /// maximum of 3000000 pixels exceeded (size of map is <w> x <h>)" and changes nothing.
  void SetMapBitMap(const TBitmap& Value);

  /// The file name of the map image as the host set it (empty: no map).
  const std::string& MapImgFile() const { return FCalibration.MapImageName(); }
  /// Loads the map image file S and repaints.
  ///
  /// OnMapImageRequest may first replace the name that is read (MapImgFile keeps S). A name
  /// that is not an existing file (letter case ignored, '\' or '/' as separators) gives the
  /// no-map state, silently. ".jpg"/".jpeg" and ".bmp" (any letter case) are read; any other
  /// extension reads nothing and the present pixels stay, under the new name. The size in the
  /// file's header is checked before the pixels are decoded: more than 3,000,000 pixels raises
  /// the message of SetMapBitMap. A damaged file raises the platform's TImageError. In both
  /// cases the image, name, size and view stay as they were. On success TopLeft becomes (0, 0);
  /// magnification, zoom ring, calibration and landmarks are not touched.
  void SetMapImgName(const std::string& S);

  /// Width of the map image in pixels as recorded when it was taken in or resampled.
  std::int32_t MapImgWidth() const { return FCalibration.MapImgWidth(); }
  /// Height of the map image in pixels, as MapImgWidth.
  std::int32_t MapImgHeight() const { return FCalibration.MapImgHeight(); }

  /// Writes the map as <dir>/<name>.jpg and its calibration as <dir>/<name>.xml (block DataID),
  /// whatever the extension of FileName, and makes MapImgFile the bare "<name>.jpg". No repaint.
  /// Raises std::filesystem::filesystem_error or TImageError when a file cannot be written;
  /// MapImgFile then keeps its old value.
  void SaveMap(const std::string& FileName, const std::string& DataID);

  /// Renames the image file to Name (reduced to short-file-name characters, its folder and
  /// extension dropped) in the image's folder with the image's extension. Returns false and
  /// changes nothing when there is no map, the reduced name is empty or the file does not
  /// exist. A failed rename on disk raises std::filesystem::filesystem_error. The calibration
  /// file and the calibration's map name are left alone. No repaint.
  bool RenameMapImg(const std::string& Name);

  /// Resamples the image by the factor Magnification (smooth when AntiAlias), moves every
  /// calibration point with it (pixel × factor, rounded half to even), recalculates the
  /// calibration, resets TopLeft to (0, 0) and repaints. The size limit does not apply.
  /// Raises EVEKDodUduError `Component "<Name>": cannot resize the map image: <reason>`, the
  /// reason being "there is no map image", "the factor <f> is not a finite number above 0",
  /// "the result would be <w> x <h> pixels" (a side of 0 pixels or beyond 32 bits) or "the
  /// result of <w> x <h> pixels cannot be allocated"; then nothing changes.
  void ResizeMap(double Magnification);
  /// ResizeMap with the factor that makes the longer edge LongerEdgeLength pixels.
  void ResizeMap(std::int32_t LongerEdgeLength);

  // ---- appearance (published) ----

  /// True when MouseAction is mamPan.
  bool AllowPan() const { return FMouseAction == TMouseActMode::mamPan; }
  /// MouseAction := mamPan (true) or mamNone (false); no repaint.
  void SetAllowPan(bool Value);
  /// Smooth (halftone) scaling of the map image.
  bool AntiAlias() const { return FAntiAlias; }
  /// Stores and repaints (the image cache is remade for the new setting).
  void SetAntiAlias(bool Value);
  /// The image cache is filled only for magnifications below this (0..2/3; 2/3 at creation).
  double CacheMagLimit() const { return FCacheMagLimit; }
  /// Clamps to [0, 2/3] and stores (NaN counts as 0); repaints when the magnification is below 2/3.
  void SetCacheMagLimit(double Value);
  /// Background colour ($00BBGGRR).
  TColor ColorBackGnd() const { return FColorBakGnd; }
  /// Stores and repaints (also when unchanged); likewise the three colour setters below.
  void SetColorBackGnd(TColor Value);
  /// Colour of the empty-map message.
  TColor ColorFrame() const { return FFrameColor; }
  void SetColorFrame(TColor Value);
  /// Colour of graticule and grid lines.
  TColor ColorGraticule() const { return FColorGratLine; }
  void SetColorGraticule(TColor Value);
  /// Colour of the calibration point markers.
  TColor ColorCalibPoints() const { return FColorGratPoints; }
  void SetColorCalibPoints(TColor Value);
  /// Keep the view inside the image while panning.
  bool ConfinePanToMapImage() const { return FConfinePan; }
  /// Stores; when true, PanMapToFillWindow at once. No repaint.
  void SetConfinePanToMapImage(bool Value);
  /// The text shown without a map (UTF-8).
  const std::string& EmptyMsg() const { return FEmptyMsg; }
  /// Stores and repaints.
  void SetEmptyMsg(const std::string& Value);
  /// Style of the frame around the control.
  TFrameStyle FrameStyle() const { return FFrameStyle; }
  /// Stores and repaints when it differs.
  void SetFrameStyle(TFrameStyle Value);
  /// Spacing of graticule lines in degrees, 0 = automatic.
  double GratLineDist() const { return FGratLineDist; }
  /// Clamps to [0, 60] (NaN counts as 0), stores and repaints.
  void SetGratLineDist(double Value);
  /// Spacing of UTM grid lines in metres, below 1 = automatic.
  std::int32_t UTMGridDist() const { return FUTMGridDist; }
  /// Clamps to [0, 10 000 000], stores and repaints.
  void SetUTMGridDist(std::int32_t Value);
  /// What the left mouse button does.
  TMouseActMode MouseAction() const { return FMouseAction; }
  /// Plain store, no repaint.
  void SetMouseAction(TMouseActMode Value) { FMouseAction = Value; }
  /// Colour of the mouse trace ($FFFFFF at creation).
  TColor MouseTraceColor() const { return FColorMTrace; }
  /// Plain store.
  void SetMouseTraceColor(TColor Value) { FColorMTrace = Value; }
  /// Whether the mouse trace is drawn in exclusive-or mode (true at creation).
  bool MouseTraceInvert() const { return FMTraceInvert; }
  /// Plain store.
  void SetMouseTraceInvert(bool Value) { FMTraceInvert = Value; }
  /// What is drawn over the map.
  TShowGrat ShowGraticule() const { return FShowGrat; }
  /// Stores and repaints when it differs.
  void SetShowGraticule(TShowGrat Value);

  // ---- rendering ----

  /// Renders the map window whose top-left map-image pixel is TopLeft at magnification MagFact
  /// (control pixels per map pixel, any value above 0) into the rectangle (PosHoriz, PosVert),
  /// Width × Height pixels, of DestBmp, with everything a paint draws (map image, host drawing,
  /// graticule, landmarks, highlight, mouse trace) but without the control's frame, whatever
  /// the control's size, view or visibility. DestBmp grows to hold the rectangle (its other
  /// pixels stay). The control's view is not changed; render handlers see the exported view in
  /// the conversions. Nothing happens for an empty size or a MagFact that is not finite or not
  /// above 0; Width × Height beyond 100 million pixels, a rectangle beyond the 32-bit range and
  /// a CopyToBMP called by a render handler of a CopyToBMP raise EVEKDodUduError (one called by
  /// a handler of a paint is fine).
  void CopyToBMP(TBitmap& DestBmp, TPoint TopLeft, double MagFact, std::int32_t PosHoriz, std::int32_t PosVert,
                 std::int32_t Width, std::int32_t Height);
  /// Puts the whole map rendered at magnification 1 (as CopyToBMP) on the clipboard; without a
  /// map, the no-map picture of the control's size.
  void CopyEntireMapToClipboard();

  /// Printing. The "open printer" is Printer() of the platform layer (see printer.h): a print job
  /// the host began with Printer()->BeginDoc() and ends with EndDoc(); without a printer set up
  /// it writes a PDF file. The map is drawn as a lossless image. Scale is in percent: at 100 one
  /// map pixel is printed 1/96 inch wide (the size it has on a 96-dpi screen at magnification 1).
  /// Positions and sizes on the page are in the printer's device pixels (dots).
  ///
  /// Prints the current view (TopLeft, the window's map pixels at the current magnification)
  /// as one page at the page's top-left, ScaleF times its screen size (1.0 = screen size).
  /// Raises EVEKDodUduError when ScaleF is not finite or not above 0.
  void PrintIt(double ScaleF);
  /// Draws the current view on the open printer with its top-left corner at (x, y), ScaleF
  /// times its screen size; returns in x and y the device pixel just right of and below it.
  /// Raises EVEKDodUduError when no print job is open or ScaleF is not finite or not above 0.
  void CopyToOpenPrinter(std::int32_t& x, std::int32_t& y, double ScaleF);
  /// Draws the map-image rectangle MapWindow (half-open, map pixels) on the open printer at
  /// (PosHoriz, PosVert) with Scale percent. Errors as above (Scale below 1 too).
  void CopyToOpenPrinter(const TRect& MapWindow, std::int32_t Scale, std::int32_t PosHoriz, std::int32_t PosVert);
  /// Draws Width × Height map pixels from map pixel TopLeft on the open printer at
  /// (PosHoriz, PosVert) with Scale percent. Errors as above.
  void CopyToOpenPrinter(TPoint TopLeft, std::int32_t Scale, std::int32_t PosHoriz, std::int32_t PosVert,
                         std::int32_t Width, std::int32_t Height);
  /// The size in printer device pixels that CopyToOpenPrinter(MapWindow, Scale, ...) covers, at
  /// the resolution of the open print job (or of a new one when none is open).
  void CalcExtentsOfPrint(const TRect& MapWindow, std::int32_t Scale, std::int32_t& Width, std::int32_t& Height);

  // ---- empty maps ----

  /// Makes a blank white map (24 bits per pixel) of Wid × Hgt pixels (at least 100 × 100) for
  /// the latitudes LatLow..LatHigh and longitudes LongLow..LongHigh (swapped when reversed),
  /// with a frame and a labelled graticule every dLat, dLong degrees (≤ 0: 1 degree) when
  /// ShowGrid, calibrated with the model cmEquiRect through 9 points (the whole bitmap, or the
  /// inner rectangle 30..W−30 × 30..H−30 when ShowGrid), calls OnDrawMapData (may be null) to
  /// let the host draw on it, takes it as the map image ("$unknown$") and repaints. An empty
  /// range (LatLow = LatHigh or LongLow = LongHigh), a non-finite bound or spacing, or a
  /// spacing giving more than 100 000 graticule lines in one direction raises EVEKDodUduError
  /// before anything changes.
  void CreateEmptyMapInMemory(double LatLow, double LongLow, double LatHigh, double LongHigh, double dLat, double dLong,
                              std::int32_t Wid, std::int32_t Hgt, bool ShowGrid, TOnDrawMapDataEvent OnDrawMapData);
  /// As CreateEmptyMapInMemory with the graticule always drawn, but the bitmap has 4 bits per
  /// pixel (the 16 standard colours) and is written as FName with the extension ".bmp", its
  /// calibration (model cmBiquadraticPn, data id "VEK_dodudu_caldata") as FName with ".xml";
  /// then the calibration file is loaded, which loads the bitmap. Refuses as
  /// CreateEmptyMapInMemory before anything changes; file errors propagate.
  void CreateAndLoadEmptyMap(const std::string& FName, double LatLow, double LongLow, double LatHigh, double LongHigh,
                             double dLat, double dLong, std::int32_t Wid, std::int32_t Hgt,
                             TOnDrawMapDataEvent OnDrawMapData);

  // ---- mouse trace ----

  /// Most points the mouse trace holds; points beyond are ignored.
  static constexpr std::int32_t MaxMTracePoints = 5000;
  /// Number of stored trace points (0..5000).
  std::int32_t NumMTracePoints() const { return FNumMTrace; }
  /// Empties the trace and repaints.
  void ClearMouseTrace();
  /// Trace point idx (1..NumMTracePoints) with X = longitude and Y = latitude in degrees (its
  /// map-pixel position, rounded, through the calibration), state and colour as stored. An index
  /// out of range or a position the calibration cannot convert gives the point (0, 0) with
  /// state $FFFF and colour 0: treat it as absent.
  TColoredPoint GetMTracePoint(std::int32_t idx) const;
  /// Alias of GetMTracePoint.
  TColoredPoint MouseTrace(std::int32_t idx) const { return GetMTracePoint(idx); }
  /// Draws the trace on Bmp's canvas: a segment from each point to the next except where a stroke
  /// ends, in the colour of its end point, exclusive-or where that point's state bit 1 is set,
  /// at the control positions of the view. X and Y are not used. Pen colour, width and style and
  /// the brush style are left as they were.
  void DrawMouseTrace(std::int32_t X, std::int32_t Y, TBitmap& Bmp) const;
  /// Appends the trace point at map pixel MapPixel with colour MouseTraceColor and state 2 when
  /// MouseTraceInvert (else 0). Returns false, storing nothing, when the trace is full. No repaint.
  bool AppendMTracePoint(TPoint MapPixel);
  /// Ends the current stroke at the last stored point (state bit 0); nothing without points.
  void EndMTraceStroke();

  // ---- mouse positions ----

  /// Map-image pixel of the last button press.
  std::int32_t LastClickPosX() const { return FLastMClickPosX; }
  std::int32_t LastClickPosY() const { return FLastMClickPosY; }
  /// Map-image pixel of the last mouse move.
  std::int32_t LastMousePosX() const { return FLastMMousePosX; }
  std::int32_t LastMousePosY() const { return FLastMMousePosY; }
  /// Latitude of the last click's map pixel (degrees); 0 when the conversion is invalid.
  double GetLastMClickLatitude() const;
  /// Longitude of the last click's map pixel (degrees); 0 when the conversion is invalid.
  double GetLastMClickLongitude() const;
  /// Aliases of the two above.
  double LastClickLatitude() const { return GetLastMClickLatitude(); }
  double LastClickLongitude() const { return GetLastMClickLongitude(); }

  // ---- events ----

  /// Progress of image reading and writing (handed to the platform's readers and writers).
  const TProgressEvent& OnDataLoading() const { return FOnDataLoading; }
  void SetOnDataLoading(TProgressEvent Handler) { FOnDataLoading = std::move(Handler); }
  /// Raised with the picture's canvas after the map image is drawn.
  const TRenderEvent& OnBeforeRenderData() const { return FOnBeforeRenderData; }
  void SetOnBeforeRenderData(TRenderEvent Handler) { FOnBeforeRenderData = std::move(Handler); }
  /// Raised with the picture's canvas after the landmarks are drawn.
  const TRenderEvent& OnDataRendered() const { return FOnDataRendered; }
  void SetOnDataRendered(TRenderEvent Handler) { FOnDataRendered = std::move(Handler); }
  /// Raised for each landmark to be drawn.
  const TDrawLandMarkEvent& OnDrawLandmark() const { return FOnDrawLandmark; }
  void SetOnDrawLandmark(TDrawLandMarkEvent Handler) { FOnDrawLandmark = std::move(Handler); }
  /// Raised before an image file is read; may replace the name read.
  const TMapImgRequestEvent& OnMapImageRequest() const { return FOnMapImgRequest; }
  void SetOnMapImageRequest(TMapImgRequestEvent Handler) { FOnMapImgRequest = std::move(Handler); }
  /// Raised after a pan or zoom done with the mouse.
  const TZoomPanEvent& OnZoomPan() const { return FOnZoomPan; }
  void SetOnZoomPan(TZoomPanEvent Handler) { FOnZoomPan = std::move(Handler); }
  /// Rubber-band actions, with the map-image point under the mouse.
  const TOnRubberBandActionEvent& OnBeginRubberBand() const { return FOnBeginRubberBand; }
  void SetOnBeginRubberBand(TOnRubberBandActionEvent Handler) { FOnBeginRubberBand = std::move(Handler); }
  const TOnRubberBandActionEvent& OnContinueRubberBand() const { return FOnContRubberBand; }
  void SetOnContinueRubberBand(TOnRubberBandActionEvent Handler) { FOnContRubberBand = std::move(Handler); }
  const TOnRubberBandActionEvent& OnEndRubberBand() const { return FOnEndRubberBand; }
  void SetOnEndRubberBand(TOnRubberBandActionEvent Handler) { FOnEndRubberBand = std::move(Handler); }
  /// A rectangle was selected with the mouse.
  const TSelectRectEvent& OnSelectRect() const { return FOnSelectRect; }
  void SetOnSelectRect(TSelectRectEvent Handler) { FOnSelectRect = std::move(Handler); }

  // ---- calibration (forwarded to TMapCalibration; see calibration.h) ----

  /// The calibration engine itself (read only), for the fitted parameters.
  const TMapCalibration& Calibration() const { return FCalibration; }
  /// The calibration data; SetCalibData replaces them as they are (no refit, no repaint).
  const TCalibData& CalibData() const { return FCalibration.CalibData(); }
  void SetCalibData(const TCalibData& Value) { FCalibration.SetCalibData(Value); }
  /// The map's caption (the calibration data's Caption); SetMapCaption does not repaint.
  const std::string& GetMapCaption() const { return FCalibration.CalibData().Caption; }
  void SetMapCaption(const std::string& Value);
  /// Alias of GetMapCaption.
  const std::string& Caption() const { return GetMapCaption(); }

  /// The current model; SetCalibModel stores it and runs RecalcCalibration (repaints).
  TCalibModel CalibModel() const { return FCalibration.CalibModel(); }
  void SetCalibModel(TCalibModel Value) { FCalibration.SetCalibModel(Value); }
  /// UTM zone and hemisphere of the calibration; setting them neither refits nor repaints.
  std::int32_t UTMZone() const { return FCalibration.UTMZone(); }
  void SetUTMZone(std::int32_t Value) { FCalibration.SetUTMZone(Value); }
  THemisphere UTMHemisphere() const { return FCalibration.UTMHemisphere(); }
  void SetUTMHemisphere(THemisphere Value) { FCalibration.SetUTMHemisphere(Value); }

  /// The calibration file last loaded through SetCalDatName.
  const std::string& CalibDataFile() const { return FCalDatName; }
  /// Loads the first calibration block of the file Value (which loads the map image it names
  /// through SetMapImgName: a relative map name that is not found as given is looked for in
  /// the calibration file's folder). When the file does not exist the map is forgotten (name
  /// empty, size 0) and the file name stays the old one. Repaints in both cases.
  void SetCalDatName(const std::string& Value);

  bool AddCalibPoint(TGratLineKind GratLineKind, double LineValue, std::int32_t PixPosX, std::int32_t PixPosY);
  bool AddCalibPoint(double Latit, double Longit, std::int32_t PixPosX, std::int32_t PixPosY);
  bool AddCalibPoint(double Northing, double Easting, std::int32_t Zone, THemisphere Hemisphere, std::int32_t PixPosX,
                     std::int32_t PixPosY);
  bool RemoveCalibPoint(TGratLineKind GratLineKind, double LineValue, std::int32_t PixPosX, std::int32_t PixPosY);
  bool RemoveCalibPoint(std::int32_t PixPosX, std::int32_t PixPosY);
  void RestoreLastDeletedCalPoint();
  void ClearCalibData();

  double CalcLatitude(std::int32_t x, std::int32_t y, bool& valid) const;
  double CalcLatitude(TPoint APoint, bool& valid) const;
  double CalcLongitude(std::int32_t x, std::int32_t y, bool& valid) const;
  double CalcLongitude(TPoint APoint, bool& valid) const;
  bool CalcPixelCoords(double Lat, double Long, std::int32_t& x, std::int32_t& y) const;
  bool CalcPixelCoordsUTM(double Northing, double Easting, std::int32_t& x, std::int32_t& y) const;
  std::int32_t CalcUTMyFromNorthingX(double N, std::int32_t x) const;
  std::int32_t CalcUTMxFromEastingY(double E, std::int32_t y) const;
  void CalcExtentsAndResolution();
  bool IsPositionWithinMap(double Latit, double Longit) const;
  void RecalcCalibration();
  void CalibQuality(double& QualX, double& QualY) const;

  /// Calibration blocks: the control's map image name is the block's map name.
  void WriteCalDataToOpenXMLFile(TTextFile& file, bool declaration, std::string_view DataID);
  void SaveCalDataAsXML(std::string_view FileName, std::string_view DataID);
  void SaveCalDataAsXML(TStream& OutStream, std::string_view DataID);
  /// Reading a block loads the map image it names through SetMapImgName.
  bool ReadCalDataFromOpenXMLFile(TTextFile& file, std::string_view DataID);
  bool LoadCalDataFromXML(std::string_view FName, std::string_view DataID);
  bool LoadCalDataFromXML(TStream& InStream, std::string_view DataID);

  // ---- landmarks (forwarded to TLandMarkList; see landmark_list.h) ----

  /// The landmark list itself (read only).
  const TLandMarkList& LandMarks() const { return FLandMarks; }
  std::int32_t NumLandMarks() const { return FLandMarks.NumLandMarks(); }
  const TLandMark& LandMarkDefault() const { return FLandMarks.LandMarkDefault(); }
  void SetLandMarkDefault(const TLandMark& Value) { FLandMarks.SetLandMarkDefault(Value); }

  void AddLandMark(double Lat, double Long, double Altitude);
  void AddLandMark(double Lat, double Long, double Altitude, std::string_view Identifier, TDateTime Time);
  void AddLandMark(double Lat, double Long, double Altitude, std::string_view CaptionText, std::int32_t CaptionSize,
                   TColor CaptionColor);
  void AddLandMark(double Lat, double Long, double Altitude, std::string_view Identifier, TDateTime Time,
                   std::string_view CaptionText, std::int32_t CaptionSize, TColor CaptionColor);
  void AddLandMark(double Lat, double Long, double Altitude, TLandMarkElement Element, std::uint8_t ClassFlag,
                   std::string_view Identifier, TDateTime Time, std::int32_t Tag, TColor ColorFG, TColor ColorBG,
                   std::int32_t Size, bool Transparent, std::int32_t Direction, std::int32_t Length);
  std::int32_t RemoveLandMark(std::int32_t LmIndex);
  std::int32_t RemoveLandMark(double Lat, double Long, std::int32_t ClassFlag);
  std::int32_t RemoveLandMark(double Lat, double Long, std::int32_t ClassFlag, double Radius);
  std::int32_t RemoveLandMark(const TRectDouble& Rect, std::int32_t ClassFlag);
  void RemoveLastLandMark();
  void RemoveAllLandMarks();
  void RemoveAllLandMarks(std::uint8_t ClassFlag);
  std::int32_t FindLandMark(double Lat, double Long, std::int32_t ClassFlag) const;

  TLandMark GetLandMarkData(std::int32_t i) const { return FLandMarks.GetLandMarkData(i); }
  TLandMark LandMarkData(std::int32_t i) const { return FLandMarks.GetLandMarkData(i); }
  void SetLandMarkData(std::int32_t i, const TLandMark& LandMark);
  bool GetClassVisibility(std::uint8_t i) const { return FLandMarks.GetClassVisibility(i); }
  bool LMClassVisible(std::uint8_t i) const { return FLandMarks.GetClassVisibility(i); }
  void SetClassVisibility(std::uint8_t i, bool value);
  std::int32_t HighLightLandMark() const { return FLandMarks.HighLightLandMark(); }
  void SetHighLM(std::int32_t i);
  void SetHighLightProperties(TColor ColorFG, TColor ColorBG, bool Transparent);
  std::int32_t LMRandomDisplayThreshold() const { return FLandMarks.LMRandomDisplayThreshold(); }
  void SetRandSampleLimit(std::int32_t n);
  const TLandMarkActionEvent& OnLandMarkAction() const { return FLandMarks.OnLandMarkAction(); }
  void SetOnLandMarkAction(TLandMarkActionEvent Handler) { FLandMarks.SetOnLandMarkAction(std::move(Handler)); }

  bool LoadLandMarks(std::string_view FName, std::string_view DataID);
  bool ReadLandMarksFromOpenXMLFile(TTextFile& F, std::string_view DataID);
  void SaveLandmarks(std::string_view FileName, std::string_view DataID) const;
  void WriteLandMarksToOpenXMLFile(TTextFile& F, bool Declaration, std::string_view DataID) const;

 protected:
  /// Hands the copy to Dest.Assign when Dest is a TDodUdu (or derived); else the inherited AssignTo.
  void AssignTo(TPersistent* Dest) const override;

  // ---- zoom, pan and mouse ----
  /// The gesture of MouseAction (see above), then the inherited handler (the host's OnMouseX).
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  /// The inherited handler first, then the end of the gesture.
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  // Runs f with painting held off (the repaints of the calibration's own steps), restoring
  // SuppressPaint afterwards also when f raises; the caller repaints once.
  template <class F>
  void WithoutRepaint(F f) {
    struct Restore {
      bool& flag;
      bool old;
      ~Restore() { flag = old; }
    } restore{FSuppressPaint, FSuppressPaint};
    FSuppressPaint = true;
    f();
  }
  // Stores a setting and repaints.
  template <class T>
  void StoreAndPaint(T& field, const T& value) {
    field = value;
    Paint();
  }
  // Builds the picture in AuxBmp.
  void ConstructInternalMapImg();
  // The no-map picture: background, EmptyMsg at (10, 10).
  void DrawNoMapPicture(TCanvas& canvas);
  // The map image by the cache rule into (0, 0)–(Width, Height), background where it leaves gaps.
  void DrawMapImage(TCanvas& canvas);
  // Refills the image cache for the current magnification when the cache rule says so.
  void RefreshImageCache();
  // Fills the rectangle (0, 0)–(Width, Height) with the background colour, leaving out the
  // part `covered` that the map image fills anyway.
  void FillBackground(TCanvas& canvas, const TRect& covered);
  // ---- zoom, pan and mouse ----
  // Pushes the current view onto the zoom ring (nothing while loading).
  void ZoomStateOnStack();
  // Half the window's size in map-image pixels, rounded.
  TPoint HalfWindowInMapPixels() const;
  // A zoom asked for by the mouse: magnification m held to 0.5..2, then TopLeft from the
  // function (which reads the new magnification), repaint, OnZoomPan; raises the limit's
  // EVEKError afterwards when m was beyond it.
  void ZoomByMouse(double m, const std::function<TPoint()>& TopLeftAtNewMagnification);
  void DoZoomPanEvent();
  void DoSelectRectEvent(std::int32_t Kind, double X1, double Y1, double X2, double Y2);
  // Pan and zoom-drag gestures.
  void StartDragGesture(int X, int Y);
  void PanStep(int X, int Y);
  void ZoomDragStep(int X, int Y);
  void EndDragGesture();
  void ZoomWindowRelease(TMouseButton Button, int X, int Y);
  void SelectRectRelease(int X, int Y);
  // Exclusive-or feedback on the window image: white pen of the given style, brush clear.
  void XorRectangle(int X1, int Y1, int X2, int Y2, TPenStyle Style = TPenStyle::psSolid);
  void XorLine(int X1, int Y1, int X2, int Y2);
  // Whether feedback drawn while picture `serial` was shown is still on the window.
  bool FeedbackShown(std::uint64_t serial) const { return serial == FPictureSerial; }
  // A box from (X1, Y1) whose moving corner goes from the old corner to (X, Y): the old box is
  // drawn away when it is still shown, the new one drawn; serial records the picture.
  void MoveXorBox(int X1, int Y1, std::int32_t& OldX, std::int32_t& OldY, int X, int Y, std::uint64_t& serial,
                  TPenStyle Style = TPenStyle::psSolid);
  void RemoveXorBox(int X1, int Y1, int OldX, int OldY, std::uint64_t serial, TPenStyle Style = TPenStyle::psSolid);
  // MouseBox's part of the three handlers.
  void MouseBoxDown(TMouseButton Button, int X, int Y);
  void MouseBoxMove(int& X, int& Y);
  void MouseBoxUp(TMouseButton Button, int X, int Y);
  // Mouse trace drawing.
  void TraceStep(int X, int Y);
  // Records the map image now in GrafBmp under name: size, TopLeft (0, 0), repaint.
  void TakeMapImage(const std::string& name);
  // Raises EVEKDodUduError for an image beyond the size limit.
  void CheckImageSize(std::int64_t width, std::int64_t height) const;
  // Raises EVEKDodUduError with the component message text.
  [[noreturn]] void Raise(std::string_view text) const;
  // Loads the map image a calibration block names (the calibration file's folder as a fallback).
  void LoadMapNamedByCalibration(const std::string& MapFName);

  // Qt property adapters.
  QColor QColorBackGnd() const;
  void SetQColorBackGnd(const QColor& c);
  QColor QColorFrame() const;
  void SetQColorFrame(const QColor& c);
  QColor QColorGraticule() const;
  void SetQColorGraticule(const QColor& c);
  QColor QColorCalibPoints() const;
  void SetQColorCalibPoints(const QColor& c);
  QColor QMouseTraceColor() const;
  void SetQMouseTraceColor(const QColor& c);
  QString QEmptyMsg() const;
  void SetQEmptyMsg(const QString& s);
  QtCalibModel QCalibModel() const;
  void SetQCalibModel(QtCalibModel m);
  QtFrameStyle QFrameStyle() const;
  void SetQFrameStyle(QtFrameStyle f);
  QtHemisphere QUTMHemisphere() const;
  void SetQUTMHemisphere(QtHemisphere h);
  QtMouseActMode QMouseAction() const;
  void SetQMouseAction(QtMouseActMode m);
  QtShowGrat QShowGraticule() const;
  void SetQShowGraticule(QtShowGrat g);

  // Images.
  std::unique_ptr<TBitmap> GrafBmp;    // the map image
  std::unique_ptr<TBitmap> AuxBmp;     // the picture being built
  std::unique_ptr<TBitmap> FShownBmp;  // the last complete picture (what the window shows)
  std::unique_ptr<TBitmap> FImgCache;  // the map image scaled by FCacheMag
  double FCacheMag = 0;
  bool FCacheAA = true;
  double FCacheMagLimit = 2.0 / 3.0;

  // View.
  double FMagnify = 1.0;
  TPoint FTopLeft;
  bool FConfinePan = true;
  std::array<TgmZoomStackEntry, 16> FZoomStack{};  // slots 1..16 at indexes 0..15
  std::int32_t FZStackPoi = 1;

  // Switches and appearance.
  bool FSuppressPaint = false;
  bool FPainting = false;  // a picture is being built
  bool FAntiAlias = true;
  TShowGrat FShowGrat = TShowGrat::sgNone;
  double FGratLineDist = 0;
  std::int32_t FUTMGridDist = 0;
  TColor FColorBakGnd = 0xC0C0C0;
  TFrameStyle FFrameStyle = TFrameStyle::fsLowered;
  TColor FFrameColor = 0;
  TColor FColorGratLine = 0xFF0000;
  TColor FColorGratPoints = 0x0000FF;
  TColor FColBlackLine = 0;
  TColor FColGrayLine = 0x808080;
  TColor FColWhiteLine = 0xFFFFFF;
  std::string FEmptyMsg = "DodUdu: empty";
  TColor FColorMTrace = 0xFFFFFF;
  bool FMTraceInvert = true;

  // Mouse state.
  TMouseActMode FMouseAction = TMouseActMode::mamPan;
  TZoomState FZoomState = TZoomState::zsIdle;
  TMouseBoxState FMouseBoxState = TMouseBoxState::mbsIdle;
  std::int32_t FMouseBoxX1 = 0, FMouseBoxY1 = 0, FMouseBoxX2 = 0, FMouseBoxY2 = 0;
  std::int32_t FWindAnchorX = 0, FWindAnchorY = 0;
  std::int32_t FWindOldCornerX = 0, FWindOldCornerY = 0;
  bool FLButtonWasDown = false;
  std::int32_t MouseAnchorX = 0, MouseAnchorY = 0;
  std::int32_t FTopLeftXAnchor = 0, FTopLeftYAnchor = 0;
  bool FRubberBandOn = false;
  std::int32_t FRubberBAnchorX = 0, FRubberBAnchorY = 0;
  std::int32_t FRubberBandOldX = 0, FRubberBandOldY = 0;
  bool FSelectRectOn = false;
  std::int32_t FLastMClickPosX = 0, FLastMClickPosY = 0;
  std::int32_t FLastMMousePosX = 0, FLastMMousePosY = 0;
  // ---- zoom, pan and mouse ----
  std::uint64_t FPictureSerial = 0;  // counts the pictures shown (feedback vanishes with each)
  std::uint64_t FWindSerial = 0, FMouseBoxSerial = 0, FRubberBandSerial = 0;  // picture under each feedback
  bool FZoomDragPreview = false;  // a zoom drag paints with the nearest pixel until it ends

  // ---- rendering ----
  // The geographic range a picture shows (sampled along its border, with a margin).
  struct TGeoRange {
    double LatLow, LatHigh, LongLow, LongHigh;
  };
  // Builds the picture of w × h pixels in `picture` (exported: no frame, drawn when hidden).
  void BuildPicture(TBitmap& picture, int w, int h, bool exported);
  TGeoRange WindowGeoRange() const;
  void DrawGraticule(TCanvas& canvas);
  void DrawParallelsAndMeridians(TCanvas& canvas, int segments, bool straightMeridians);
  void DrawGeoPolyline(TCanvas& canvas, double lat0, double long0, double lat1, double long1, int segments);
  void DrawFittedCurves(TCanvas& canvas, bool markers);
  void DrawCalibPointMarker(TCanvas& canvas, TPoint P);
  void DrawUTMGrid(TCanvas& canvas);
  // The probability with which each landmark is drawn (the display threshold).
  double LandMarkSampling() const;
  // Offers a landmark to OnDrawLandmark; true when the library is to draw it at P.
  bool OfferLandMark(TCanvas& canvas, const TLandMark& lm, TPoint& P);
  // The control point of a geographic position (degrees); false where the calibration is not
  // valid there.
  bool ControlPointOf(double Lat, double Long, TPoint& P) const;
  // Whether a symbol at control point P lies in the picture's drawing range (1..width − 1,
  // 1..height − 1).
  bool InPictureRange(const TPoint& P) const;
  // Whether landmark k (0-based) has a visible class and a position valid in the picture's
  // drawing range, by the compact position and class arrays; P is its control point then.
  bool LandMarkInPicture(std::size_t k, TPoint& P) const;
  void DrawLandMarks(TCanvas& canvas);
  void DrawHighlightedLandMark(TCanvas& canvas);
  // Renders the map window for printing at magnification 1 and draws it scaled on the open printer.
  void PrintMapWindow(TPoint TopLeft, std::int32_t Width, std::int32_t Height, double scale, std::int32_t PosHoriz,
                      std::int32_t PosVert);
  // The empty map's checks and bitmap (empty_map.cpp).
  void CheckEmptyMapRange(double LatLow, double LongLow, double LatHigh, double LongHigh, double dLat,
                          double dLong) const;
  std::unique_ptr<TCaptionCache> FCaptions;  // rendered captions, kept across paints
  TBitmap* FPicture = nullptr;               // the picture being built
  int FPicW = 0, FPicH = 0;                  // its size
  bool FExporting = false;                   // CopyToBMP is building a picture

  // ---- mouse trace ----
  std::vector<TColoredPoint> FMTrace = std::vector<TColoredPoint>(MaxMTracePoints);
  std::int32_t FNumMTrace = 0;

  // Calibration and landmarks.
  TMapCalibration FCalibration;
  std::string FCalDatName;
  std::string FCalDatFolder;  // folder of the calibration file being read (map name fallback)
  TLandMarkList FLandMarks;

  // Event handlers.
  TProgressEvent FOnDataLoading;
  TRenderEvent FOnBeforeRenderData;
  TRenderEvent FOnDataRendered;
  TDrawLandMarkEvent FOnDrawLandmark;
  TMapImgRequestEvent FOnMapImgRequest;
  TZoomPanEvent FOnZoomPan;
  TOnRubberBandActionEvent FOnBeginRubberBand;
  TOnRubberBandActionEvent FOnContRubberBand;
  TOnRubberBandActionEvent FOnEndRubberBand;
  TSelectRectEvent FOnSelectRect;
};

}  // namespace vek
