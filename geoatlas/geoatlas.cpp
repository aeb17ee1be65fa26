// The atlas control: its parts (command panel, tool buttons, map selector, map control), the
// images and cursors compiled in as resources, the layout, and the handlers of the parts' events.

#include <vek/geoatlas/geoatlas.h>

#include <vek/dodudu/dodudu.h>
#include <vek/platform/application.h>
#include <vek/platform/screen.h>
#include <vek/support/file_names.h>

#include <QBitmap>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QToolButton>

// Registers the compiled-in images of the static library (outside every namespace).
static void InitGeoAtlasResources() { Q_INIT_RESOURCE(geoatlas); }

namespace vek {

namespace {

constexpr int PanelHeight = 33;

// The resource image of that name (":/vek/geoatlas/<name>").
QPixmap ResourceImage(const char* name) { return QPixmap(QStringLiteral(":/vek/geoatlas/") + QLatin1String(name)); }

// A tool button's icon from a resource of two glyphs side by side: the left one for the
// enabled button, the right one for the disabled button.
QIcon TwoGlyphIcon(const char* name) {
  const QPixmap glyphs = ResourceImage(name);
  const int w = glyphs.width() / 2;
  QIcon icon;
  icon.addPixmap(glyphs.copy(0, 0, w, glyphs.height()), QIcon::Normal);
  icon.addPixmap(glyphs.copy(w, 0, w, glyphs.height()), QIcon::Disabled);
  return icon;
}

// Installs the atlas's two cursors in the screen's cursor table, once per process.
void InstallCursors() {
  static const bool installed = [] {
    InitGeoAtlasResources();
    // The magnifier's lens centre and the hand's finger tip are the hot spots.
    Screen()->SetCursor(TGeoAtlas::crGeoZoom, QCursor(ResourceImage("CURGEOZOOM"), 7, 7));
    Screen()->SetCursor(TGeoAtlas::crGeoHand, QCursor(ResourceImage("CURGEOHAND"), 16, 1));
    return true;
  }();
  (void)installed;
}

QToolButton* ToolButton(QWidget* parent, int left, const char* glyphs) {
  auto* button = new QToolButton(parent);
  button->setGeometry(left, 3, 26, 26);
  button->setAutoRaise(true);  // flat
  button->setCheckable(true);
  button->setIcon(TwoGlyphIcon(glyphs));
  button->setIconSize(QSize(20, 20));
  return button;
}

}  // namespace

TGeoAtlas::TGeoAtlas(TComponent* AOwner, QWidget* Parent) : TCustomControl(AOwner, Parent) {
  InstallCursors();
  BuildPanel();
  FDodUdu = new TDodUdu(this, this);
  FDodUdu->SetName("CurrentMap");
  FDodUdu->SetOnMouseDown(
      [this](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) { MapMouseDown(Button, Shift, X, Y); });
  FDodUdu->SetOnMouseUp([this](TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
  });
  FDodUdu->SetOnMouseMove(
      [this](TObject*, TShiftState Shift, int X, int Y) { TCustomControl::MouseMove(Shift, X, Y); });
  FDodUdu->SetOnClick([this](TObject*) { Click(); });
  FDodUdu->SetOnDblClick([this](TObject*) { DblClick(); });
  FDodUdu->SetOnDataRendered([this](TObject*, TCanvas* Canvas) { DrawOutlines(*Canvas); });
  FDodUdu->SetOnMapImageRequest([this](TObject*, std::string& FileName) { RedirectImageRequest(FileName); });
  FDodUdu->SetEmptyMsg("TGeoAtlas: Empty");
  SetBounds(100, 50, 480, 320);
  LayOut();
  ToolButtonClicked(false);
}

TGeoAtlas::~TGeoAtlas() = default;

void TGeoAtlas::BuildPanel() {
  FCPanel = new QFrame(this);
  FCPanel->setFrameShape(QFrame::StyledPanel);
  FSBPoint = ToolButton(FCPanel, 3, "POINTR");
  FSBZoom = ToolButton(FCPanel, FSBPoint->x() + FSBPoint->width() + 3, "ZOOMIN");
  FSBPoint->setToolTip(QStringLiteral("Pointer: pan the map"));
  FSBZoom->setToolTip(QStringLiteral("Zoom: left click a finer map, right click a coarser one"));
  auto* group = new QButtonGroup(FCPanel);
  group->setExclusive(true);
  group->addButton(FSBPoint);
  group->addButton(FSBZoom);
  FSBPoint->setChecked(true);
  connect(FSBPoint, &QToolButton::clicked, this,
          [this] { Application()->Guarded([this] { ToolButtonClicked(false); }); });
  connect(FSBZoom, &QToolButton::clicked, this,
          [this] { Application()->Guarded([this] { ToolButtonClicked(true); }); });

  FCboxMaps = new QComboBox(FCPanel);
  FCboxMaps->setEditable(false);  // selection only
  FCboxMaps->move(FSBZoom->x() + FSBZoom->width() + 10, 5);
  FCboxMaps->resize(300, FCboxMaps->sizeHint().height());
  // activated: only the user's picks, not the selections made by the atlas itself.
  connect(FCboxMaps, &QComboBox::activated, this,
          [this](int s) { Application()->Guarded([this, s] { MapPicked(s); }); });
}

void TGeoAtlas::SetCmdPanelVisible(bool Value) {
  FPanelVisible = Value;
  FCPanel->setVisible(Value);
  LayOut();
}

void TGeoAtlas::LayOut() {
  const int top = FPanelVisible ? PanelHeight : 0;
  FCPanel->setGeometry(0, 0, Width(), PanelHeight);
  FDodUdu->SetBounds(0, top, Width(), std::max(Height() - top, 0));
}

void TGeoAtlas::Resize() {
  if (FDodUdu != nullptr) LayOut();
  TCustomControl::Resize();
}

void TGeoAtlas::SetMapOLColor(TColor Value) {
  FMapOLColor = Value;
  FDodUdu->Paint();
}

void TGeoAtlas::SetMapOLVisible(bool Value) {
  FMapOLVisible = Value;
  FDodUdu->Paint();
}

// ---- handlers ----

void TGeoAtlas::ToolButtonClicked(bool zoomButton) {
  if (FSBZoom->isChecked()) {
    SetCursor(crGeoZoom);
    FDodUdu->SetAllowPan(false);
  } else {
    SetCursor(crHandPoint);
    FDodUdu->SetAllowPan(true);
  }
  Click();
  const TNotifyEvent& event = zoomButton ? FOnZoomButClick : FOnPoiButClick;
  if (event) event(this);
}

void TGeoAtlas::MapPicked(int s) {
  FCurrentMapIdx = s + 1;
  FDodUdu->LoadCalDataFromXML(FRegMaps[static_cast<std::size_t>(s)].MapFName, "");
  if (FOnCBxMapsChg) FOnCBxMapsChg(this);
}

void TGeoAtlas::MapMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!FSBZoom->isChecked()) return;
  // The map control records the click's position before it raises OnMouseDown.
  const double lat = FDodUdu->GetLastMClickLatitude(), lon = FDodUdu->GetLastMClickLongitude();
  const double resolution = FDodUdu->CalibData().Resolution;
  if (Button == TMouseButton::mbLeft)
    ZoomIn(lat, lon, resolution);
  else
    ZoomOut(lat, lon, resolution);
}

void TGeoAtlas::DrawOutlines(TCanvas& canvas) {
  if (!FMapOLVisible) return;
  canvas.Pen().SetColor(FMapOLColor);
  const int selected = FCboxMaps->currentIndex() + 1;
  static constexpr TCorners outline[] = {TCorners::gcoTopRight, TCorners::gcoTopLeft, TCorners::gcoBottomLeft,
                                         TCorners::gcoBottomRight, TCorners::gcoTopRight};
  for (std::int32_t i = 1; i <= FNumRegMaps; ++i) {
    if (i == selected) continue;
    const TCornerArray& corners = FRegMaps[static_cast<std::size_t>(i - 1)].Corners;
    // Corners the map cannot convert are left out; the outline starts at the first one it can.
    bool started = false;
    for (const TCorners corner : outline) {
      TPoint pixel;
      if (!FDodUdu->CalcPixelCoords(corners[corner].Latit, corners[corner].Longit, pixel.X, pixel.Y)) continue;
      const TPoint p = FDodUdu->MapImageToControl(pixel);
      if (started)
        canvas.LineTo(p.X, p.Y);
      else
        canvas.MoveTo(p.X, p.Y);
      started = true;
    }
  }
}

void TGeoAtlas::RedirectImageRequest(std::string& FileName) const {
  // Without a current map (an image the host loads itself) the name is left alone.
  if (FCurrentMapIdx < 1 || FCurrentMapIdx > FNumRegMaps) return;
  FileName =
      ExtractFilePath(FRegMaps[static_cast<std::size_t>(FCurrentMapIdx - 1)].MapFName) + ExtractFileName(FileName);
}

}  // namespace vek
