#pragma once
// TGeoAtlas: an atlas of calibrated maps. It holds one map control (TDodUdu), a command panel
// with a pointer and a zoom tool button and a map selector, and a list of up to 200 registered
// maps (calibration files). With the zoom tool a left click into the map switches to the next
// finer registered map that contains the clicked position, a click with another button to the
// next coarser one. The outlines of the other registered maps are drawn over the current one,
// and the map control's image files are looked up in the folder of the current calibration file.
//
// Errors: the map control's errors (reading a calibration file or a map image) pass to the
// caller of SelectMap, ZoomIn and ZoomOut; inside Qt's event handling they go to
// Application()->HandleException.
//
// Not thread-safe: everything runs on the user-interface thread.

#include <vek/dodudu/calibration_records.h>
#include <vek/geoatlas/export.h>
#include <vek/platform/color.h>
#include <vek/platform/control.h>
#include <vek/support/types.h>

#include <array>
#include <cstdint>
#include <string>

class QComboBox;
class QFrame;
class QToolButton;

namespace vek {

class TDodUdu;

/// One registered map.
struct TMapDefinition {
  std::string MapFName;   ///< path of the calibration file, ASCII letters in lower case
  std::string Caption;    ///< the calibration's caption
  double Resolution = 0;  ///< metres per pixel (larger = coarser); 0 = unknown
  TCornerArray Corners;   ///< geographic positions of the image's corners (TCorners order)
};

/// The atlas control.
class VEK_GEOATLAS_EXPORT TGeoAtlas : public TCustomControl {
  Q_OBJECT
  Q_PROPERTY(bool CmdPanelVisible READ CmdPanelVisible WRITE SetCmdPanelVisible)
  Q_PROPERTY(QColor MapOutlineColor READ QMapOutlineColor WRITE SetQMapOutlineColor)
  Q_PROPERTY(bool MapOutlineVisible READ MapOutlineVisible WRITE SetMapOLVisible)
  Q_PROPERTY(double MinResDiff READ MinResDiff WRITE SetMinResDiff)

 public:
  /// Most registered maps.
  static constexpr std::int32_t MaxRegMaps = 200;
  /// The screen's cursor ids of the atlas's two cursors (installed by the first atlas created).
  static constexpr TCursor crGeoZoom = 1000;
  static constexpr TCursor crGeoHand = 1001;

  /// Creates the atlas at (100, 50), 480 × 320 pixels, owned by AOwner (may be null) inside the
  /// Qt parent Parent (may be null). Builds the command panel (33 pixels high, at the top) with
  /// the pointer button (down), the zoom button and the map selector, and the map control
  /// filling the rest, whose EmptyMsg becomes "TGeoAtlas: Empty". Outline colour $FF0000,
  /// outlines visible, MinResDiff 10 %, no maps.
  explicit TGeoAtlas(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
  /// An atlas without owner inside Parent: the constructor that forms made in Qt Designer call.
  explicit TGeoAtlas(QWidget* Parent) : TGeoAtlas(nullptr, Parent) {}
  ~TGeoAtlas() override;

  // ---- the parts ----

  /// The embedded map control.
  TDodUdu* CurrentMap() const { return FDodUdu; }
  /// The command panel, its two tool buttons (one of them is always down) and the map selector.
  QFrame* CmdPanel() const { return FCPanel; }
  QToolButton* ZoomButton() const { return FSBZoom; }
  QToolButton* PointerButton() const { return FSBPoint; }
  QComboBox* MapSelector() const { return FCboxMaps; }
  /// Whether the command panel is shown; the map control takes the whole atlas without it.
  bool CmdPanelVisible() const { return FPanelVisible; }
  void SetCmdPanelVisible(bool Value);

  // ---- settings ----

  /// Colour of the outlines of the other maps ($00BBGGRR).
  TColor MapOutlineColor() const { return FMapOLColor; }
  /// Stores the colour and repaints the map control.
  void SetMapOLColor(TColor Value);
  /// MapOutlineColor as a QColor (the property editor's type); alpha is ignored.
  QColor QMapOutlineColor() const { return ColorToQColor(FMapOLColor); }
  void SetQMapOutlineColor(const QColor& Value) { SetMapOLColor(QRgbToColor(Value.rgb())); }
  /// Whether the outlines of the other maps are drawn.
  bool MapOutlineVisible() const { return FMapOLVisible; }
  /// Stores the switch and repaints the map control.
  void SetMapOLVisible(bool Value);
  /// The least step, in percent of the current resolution, by which ZoomIn must make the map
  /// finer (10 at creation).
  double MinResDiff() const { return FMinResDiff; }
  void SetMinResDiff(double Value) { FMinResDiff = Value; }

  // ---- the registered maps ----

  /// Number of registered maps (0..200).
  std::int32_t NumRegMaps() const { return FNumRegMaps; }
  /// Number of the current map (1..NumRegMaps), 0 = none.
  std::int32_t CurrentMapIdx() const { return FCurrentMapIdx; }
  /// A copy of registered map ix (1..200); outside that range a record with empty strings,
  /// resolution 0 and zero corners.
  TMapDefinition GetMapDef(std::int32_t ix) const;
  /// Alias of GetMapDef.
  TMapDefinition Maps(std::int32_t ix) const { return GetMapDef(ix); }

  /// Registers the calibration file MapFName (its first block): the name is kept with its ASCII
  /// letters in lower case; a file already registered (compared in lower case) is updated in
  /// place, any other is added as the last map. The selector lists every map's caption (its
  /// file name when the caption is empty) and shows no selection afterwards; the current map is
  /// neither changed nor loaded. Returns false, changing nothing, when the file does not parse
  /// as a calibration file or when 200 other maps are registered already. A malformed block
  /// raises EVEKDodUduError "ParseCalibData: ...".
  bool RegisterMap(const std::string& MapFName);
  /// Removes map index (1..NumRegMaps; other numbers are ignored); the maps after it move down
  /// by one number. When it was the map selected in the selector, the map that takes its
  /// number is selected and loaded; when none does, the map control keeps showing the removed
  /// map and nothing is selected (the current map becomes 0). Otherwise the selection stays on
  /// the map it was on, and the map control is repainted.
  void UnregisterMap(std::int32_t index);
  /// Makes map Index (1..NumRegMaps) the current map and loads its calibration file into the
  /// map control. Returns the load's result (true when the file's first block was read), and
  /// selects the map in the selector when true. Outside the range: false, nothing changes.
  bool SelectMap(std::int32_t Index);

  /// Switches to the coarsest registered map that contains (CurrentLat, CurrentLong) (degrees)
  /// and is finer than CurrentResolution by more than MinResDiff percent, and centres the
  /// position in it; among maps of equal resolution the lowest number wins. Returns true when
  /// such a map exists (also when its file then fails to load); false, changing nothing, when
  /// none does or when CurrentResolution is not above 0.
  bool ZoomIn(double CurrentLat, double CurrentLong, double CurrentResolution);
  /// Switches to the finest registered map that contains the position and is coarser than
  /// CurrentResolution, and centres the position in it. Result as ZoomIn.
  bool ZoomOut(double CurrentLat, double CurrentLong, double CurrentResolution);

  // ---- events ----

  /// Raised after the zoom tool button or the pointer tool button was clicked.
  const TNotifyEvent& OnZoomButClick() const { return FOnZoomButClick; }
  void SetOnZoomButClick(TNotifyEvent Handler) { FOnZoomButClick = std::move(Handler); }
  const TNotifyEvent& OnPointerButClick() const { return FOnPoiButClick; }
  void SetOnPointerButClick(TNotifyEvent Handler) { FOnPoiButClick = std::move(Handler); }
  /// Raised after the user picked a map in the selector (and it was loaded).
  const TNotifyEvent& OnCBoxMapsChange() const { return FOnCBxMapsChg; }
  void SetOnCBoxMapsChange(TNotifyEvent Handler) { FOnCBxMapsChg = std::move(Handler); }
  // The mouse events of the map control (OnMouseDown, OnMouseUp, OnMouseMove, OnClick,
  // OnDblClick) are raised as the atlas's own, with the atlas as sender and the map control's
  // coordinates.

 protected:
  /// Lays out the panel and the map control, then the inherited Resize (OnResize).
  void Resize() override;

 private:
  void BuildPanel();
  void LayOut();
  void RebuildSelector();
  // Index (1..N) of the registered map with that lower-case name, 0 if none.
  std::int32_t FindMap(const std::string& lowerName) const;
  // Selects the map and centres the position in it (the common end of ZoomIn and ZoomOut).
  void SwitchTo(std::int32_t index, double lat, double lon);
  // FSBZoomClick and FSBPointClick.
  void ToolButtonClicked(bool zoomButton);
  // CBoxMapsChange: the user picked entry s.
  void MapPicked(int s);
  // Handlers of the map control's events.
  void MapMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void DrawOutlines(TCanvas& canvas);
  void RedirectImageRequest(std::string& FileName) const;

  TDodUdu* FDodUdu = nullptr;
  QFrame* FCPanel = nullptr;
  QToolButton* FSBZoom = nullptr;
  QToolButton* FSBPoint = nullptr;
  QComboBox* FCboxMaps = nullptr;
  bool FPanelVisible = true;
  TColor FMapOLColor = 0xFF0000;
  bool FMapOLVisible = true;
  double FMinResDiff = 10.0;
  std::int32_t FNumRegMaps = 0;
  std::array<TMapDefinition, MaxRegMaps> FRegMaps{};  // maps 1..200 at indexes 0..199
  std::int32_t FCurrentMapIdx = 0;
  TNotifyEvent FOnZoomButClick, FOnPoiButClick, FOnCBxMapsChg;
};

}  // namespace vek
