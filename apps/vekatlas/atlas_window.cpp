/*
 * Builds the main window of vekatlas around a TGeoAtlas control. The constructor lays out the
 * status bar and hooks the map control's events to handlers: mouse moves go to ShowPosition, map
 * changes and mouse-up to UpdateMapInfo, rendering to the database layer, and loading to the
 * progress bar; the menus are built last. Menu actions and the public Open, Show and Export
 * methods act on the atlas's current map and report problems through ShowError, which uses a
 * message box or stderr depending on FInteractive. Most library calls go through
 * Application()->Guarded, and their results decide the success returned.
 */
#include "atlas_window.h"

#include "make_map.h"

#include <vek/dodudu/dodudu.h>
#include <vek/geobasics/utm.h>
#include <vek/platform/application.h>
#include <vek/platform/printer.h>
#include <vek/support/degree_text.h>

#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <cstdio>
#include <iostream>

namespace vek {

namespace {

// "48°12.345' N" style text of a latitude or longitude.
std::string Angle(double value, char positive, char negative) {
  // The sign becomes the hemisphere letter: -48.2 with 'N' and 'S' gives the text of 48.2 followed
  // by " S".
  return DegreeToStr(std::abs(value), TDegreeFormat::dfDegMin, 3) + ' ' + (value < 0 ? negative : positive);
}

}  // namespace

TAtlasWindow::TAtlasWindow(bool interactive) : FInteractive(interactive) {
  setWindowTitle(QStringLiteral("vekatlas"));
  FAtlas = new TGeoAtlas(nullptr, this);
  setCentralWidget(FAtlas);
  TDodUdu& map = *FAtlas->CurrentMap();
  map.SetEmptyMsg("Open calibration files (File > Open maps) to fill the atlas.");
  FAtlas->SetMapOLColor(0x0000FF);  // red outlines show over sea, land and paper

  FPosition = new QLabel(this);
  FMapInfo = new QLabel(this);
  FProgress = new QProgressBar(this);
  FProgress->setRange(0, 100);
  FProgress->setMaximumWidth(120);
  FProgress->hide();
  // The stretch of 1 lets the position label take the free width, while the permanent widgets stay
  // at the right.
  statusBar()->addWidget(FPosition, 1);
  statusBar()->addPermanentWidget(FMapInfo);
  statusBar()->addPermanentWidget(FProgress);

  // Exceptions the application catches are reported through ShowError, so a non-interactive run
  // writes them to stderr.
  Application()->SetOnException([this](const std::exception& E) { ShowError(E.what()); });
  FAtlas->SetOnMouseMove([this](TObject*, TShiftState, int X, int Y) { ShowPosition(X, Y); });
  FAtlas->SetOnCBoxMapsChange([this](TObject*) { UpdateMapInfo(); });
  FAtlas->SetOnMouseUp([this](TObject*, TMouseButton, TShiftState, int, int) { UpdateMapInfo(); });
  // Each render of map data first draws the open database's items; CurrentMap() is read at call
  // time, not captured.
  map.SetOnBeforeRenderData([this](TObject*, TCanvas* Canvas) { FDatabase.Draw(*FAtlas->CurrentMap(), *Canvas); });
  map.SetOnDataLoading([this](TObject*, TProgressStage Stage, int Percent) {
    FProgress->setVisible(Stage != TProgressStage::psEnding);
    FProgress->setValue(Percent);
  });
  // BuildMenus has to run before UpdateMapInfo, which dereferences FGraticule, an action that only
  // BuildMenus creates.
  BuildMenus();
  UpdateMapInfo();
}

void TAtlasWindow::BuildMenus() {
  TDodUdu& map = *FAtlas->CurrentMap();
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("Open &maps..."), QKeySequence::Open, this, [this] {
    OpenMaps(QFileDialog::getOpenFileNames(this, tr("Calibration files"), {}, tr("Calibration (*.xml)")));
  });
  file->addAction(tr("Open &landmarks..."), this, [this] {
    const QString f = QFileDialog::getOpenFileName(this, tr("Landmark file"), {}, tr("Landmarks (*.xml)"));
    if (!f.isEmpty()) OpenLandmarks(f.toStdString());
  });
  file->addAction(tr("Open &database..."), this, [this] {
    const QString f = QFileDialog::getOpenFileName(this, tr("Database"), {}, tr("Database (*.vekgds)"));
    if (!f.isEmpty()) OpenDatabase(f.toStdString());
  });
  file->addSeparator();
  file->addAction(tr("Export &PNG..."), this, [this] {
    const QString f = QFileDialog::getSaveFileName(this, tr("Export PNG"), {}, tr("PNG (*.png)"));
    if (!f.isEmpty()) ExportPng(f.toStdString());
  });
  file->addAction(tr("Export P&DF..."), this, [this] {
    const QString f = QFileDialog::getSaveFileName(this, tr("Export PDF"), {}, tr("PDF (*.pdf)"));
    if (f.isEmpty()) return;
    Application()->Guarded([&] {
      Printer()->SetOutputFileName(f.toStdString());
      FAtlas->CurrentMap()->PrintIt(1.0);
    });
  });
  file->addAction(tr("&Copy view"), QKeySequence::Copy, this, [this] { FAtlas->CurrentMap()->CopyToClipboard(); });
  file->addSeparator();
  QAction* quit = file->addAction(tr("&Quit"), this, [this] { close(); });
  quit->setShortcuts({QKeySequence::Quit, QKeySequence(Qt::Key_Escape)});

  // The mouse modes of the map control (the atlas's own zoom tool is in its panel).
  QToolBar* tools = addToolBar(tr("Mouse"));
  QMenu* mouse = menuBar()->addMenu(tr("&Mouse"));
  // A QActionGroup is exclusive by default, so checking one mode unchecks the others.
  auto* modes = new QActionGroup(this);
  const std::pair<const char*, TMouseActMode> list[] = {{"Pan", TMouseActMode::mamPan},
                                                        {"Zoom box", TMouseActMode::mamZoomWindow},
                                                        {"Zoom drag", TMouseActMode::mamZoomDrag},
                                                        {"Select", TMouseActMode::mamSelectRect},
                                                        {"Rubber band", TMouseActMode::mamRubberBand},
                                                        {"Trace", TMouseActMode::mamDrawTrace}};
  for (const auto& [name, mode] : list) {
    QAction* a = modes->addAction(tr(name));
    a->setCheckable(true);
    a->setChecked(mode == TMouseActMode::mamPan);
    connect(a, &QAction::triggered, this, [this, mode] {
      // When the atlas's own zoom tool is active, clicking its pointer button leaves it before the
      // map control's mode is set.
      if (FAtlas->ZoomButton()->isChecked()) FAtlas->PointerButton()->click();
      FAtlas->CurrentMap()->SetMouseAction(mode);
    });
    mouse->addAction(a);
    tools->addAction(a);
  }
  QMenu* view = menuBar()->addMenu(tr("&View"));
  QAction* grat = FGraticule = view->addAction(tr("&Graticule"));
  grat->setCheckable(true);
  connect(grat, &QAction::toggled, this, [this, &map](bool on) {
    // The spacing is fitted to the current map before the graticule is turned on or off.
    FitGraticule();
    map.SetShowGraticule(on ? TShowGrat::sgLines : TShowGrat::sgNone);
  });
  QAction* aa = view->addAction(tr("&Anti-aliasing"));
  aa->setCheckable(true);
  aa->setChecked(map.AntiAlias());
  connect(aa, &QAction::toggled, this, [&map](bool on) { map.SetAntiAlias(on); });
  QAction* back = view->addAction(tr("&Back"), QKeySequence::Back, this, [&map] { map.ZoomHistory(-1); });
  QAction* fit = view->addAction(tr("&Fit page"), this, [&map] { map.ZoomFitPage(); });
  tools->addSeparator();
  tools->addAction(grat);
  tools->addAction(back);
  tools->addAction(fit);
}

// QAction::setChecked emits toggled only when the state changes, so the View > Graticule handler
// runs only then.
void TAtlasWindow::ShowGraticule(bool on) { FGraticule->setChecked(on); }

void TAtlasWindow::ShowError(const std::string& text) {
  if (FInteractive)
    QMessageBox::warning(this, QStringLiteral("vekatlas"), QString::fromStdString(text));
  else
    std::cerr << "vekatlas: " << text << '\n';
}

void TAtlasWindow::ShowPosition(int x, int y) {
  const TDodUdu& map = *FAtlas->CurrentMap();
  // Mouse coordinates are control pixels and are turned into map-image pixels before the
  // calibration gives a position; an invalid latitude or longitude clears the label.
  const TPoint pixel = map.ControlToMapImage({x, y});
  bool latValid = false, longValid = false;
  const double lat = map.CalcLatitude(pixel, latValid), lon = map.CalcLongitude(pixel, longValid);
  if (!latValid || !longValid) {
    FPosition->clear();
    return;
  }
  std::int32_t zone = 0;
  double easting = 0, northing = 0;
  LatLongToUTM(lat, lon, TGeoEllipsoid::gelWGS84, zone, easting, northing);
  char utm[96];
  // The letter after the zone is only the hemisphere taken from the latitude's sign, and %.0f
  // rounds easting and northing to whole units.
  std::snprintf(utm, sizeof utm, "   UTM %d%c %.0f E %.0f N", zone, lat < 0 ? 'S' : 'N', easting, northing);
  FPosition->setText(QString::fromStdString(Angle(lat, 'N', 'S') + "  " + Angle(lon, 'E', 'W') + utm));
}

void TAtlasWindow::FitGraticule() {
  TDodUdu& map = *FAtlas->CurrentMap();
  const TCornerArray& c = map.CalibData().Corners;
  // The box starts inverted (low 90, high -90) so that the first corner sets both bounds; min and
  // max then widen it over all corners.
  TGeoBox box{90, -90, 180, -180};
  for (const TCoords& corner : c.C)
    box = {std::min(box.LatLow, corner.Latit), std::max(box.LatHigh, corner.Latit),
           std::min(box.LongLow, corner.Longit), std::max(box.LongHigh, corner.Longit)};
  map.SetColorGraticule(0xC0C0C0);
  // Corners that span no latitude or no longitude leave the previous spacing in place; corners
  // between 47 and 49 degrees north and 10 and 13 degrees east give the box {47, 49, 10, 13}.
  if (box.LatLow < box.LatHigh && box.LongLow < box.LongHigh) map.SetGratLineDist(GraticuleSpacing(box));
}

void TAtlasWindow::UpdateMapInfo() {
  // Refitted on each map change so the spacing follows the map now shown.
  if (FGraticule->isChecked()) FitGraticule();
  const TDodUdu& map = *FAtlas->CurrentMap();
  const int n = FAtlas->CurrentMapIdx();
  // Index 0 means no map is selected; a selected map without an image file is treated the same
  // way.
  if (n == 0 || map.MapImgFile().empty()) {
    setWindowTitle(QStringLiteral("vekatlas"));
    FMapInfo->setText(tr("no map"));
    return;
  }
  const std::string caption = map.Caption().empty() ? FAtlas->GetMapDef(n).MapFName : map.Caption();
  char resolution[64];
  // The resolution is rounded to whole metres per pixel and the magnification to two decimals:
  // 12.6 and 1.5 give "  13 m/px  x1.50".
  std::snprintf(resolution, sizeof resolution, "  %.0f m/px  x%.2f", map.CalibData().Resolution, map.Magnification());
  setWindowTitle(QString::fromStdString("vekatlas - " + caption));
  FMapInfo->setText(QString::fromStdString(caption + resolution));
}

bool TAtlasWindow::OpenMaps(const QStringList& files) {
  bool all = true;
  for (const QString& f : files) {
    // A missing file is reported on its own and never reaches RegisterMap; the loop goes on with
    // the other files.
    if (!QFileInfo(f).isFile()) {
      ShowError("no such file: " + f.toStdString());
      all = false;
      continue;
    }
    bool registered = false;
    // registered stays false unless RegisterMap returns true.
    Application()->Guarded([&] { registered = FAtlas->RegisterMap(f.toStdString()); });
    if (!registered) {
      ShowError("not a calibration file (or the atlas is full): " + f.toStdString());
      all = false;
    }
  }
  // Map number 1, the first registered, is shown only when no map is shown yet, so opening more
  // maps keeps the current one.
  if (FAtlas->CurrentMapIdx() == 0 && FAtlas->NumRegMaps() > 0) ShowMap(1);
  return all;
}

bool TAtlasWindow::ShowMap(int n) {
  bool shown = false;
  Application()->Guarded([&] { shown = FAtlas->SelectMap(n); });
  if (!shown) ShowError("cannot show map " + std::to_string(n));
  // The status bar is refreshed whether or not the map could be selected.
  UpdateMapInfo();
  return shown;
}

bool TAtlasWindow::OpenLandmarks(const std::string& file) {
  bool loaded = false;
  Application()->Guarded([&] { loaded = FAtlas->CurrentMap()->LoadLandMarks(file, ""); });
  if (!loaded) ShowError("no landmarks read from " + file);
  return loaded;
}

bool TAtlasWindow::OpenDatabase(const std::string& base) {
  // Guarded's result is the success returned; the map is repainted in any case, so its render
  // event draws the database items.
  const bool opened = Application()->Guarded([&] { FDatabase.Open(base); });
  FAtlas->CurrentMap()->Paint();
  return opened;
}

bool TAtlasWindow::ExportPng(const std::string& file) {
  TDodUdu& map = *FAtlas->CurrentMap();
  TBitmap picture;
  // The copy covers the control's width and height at the current magnification, starting at the
  // view's top-left.
  map.CopyToBMP(picture, map.TopLeft(), map.Magnification(), 0, 0, map.Width(), map.Height());
  if (picture.Image().save(QString::fromStdString(file), "PNG")) return true;
  ShowError("cannot write " + file);
  return false;
}

bool TAtlasWindow::WriteSnapshot(const std::string& file) {
  QImage picture = grab().toImage();
  const QWidget* map = FAtlas->CurrentMap();
  // The map control's origin in window coordinates places it in the grabbed picture: a map at (0,
  // 30) of 800 by 550 pixels gives "0 30 800 550".
  const QPoint at = map->mapTo(this, QPoint(0, 0));
  // QImage::setText stores the pair as a text entry that the PNG writer saves with the image.
  picture.setText(QStringLiteral("MapArea"),
                  QStringLiteral("%1 %2 %3 %4").arg(at.x()).arg(at.y()).arg(map->width()).arg(map->height()));
  if (picture.save(QString::fromStdString(file), "PNG")) return true;
  ShowError("cannot write " + file);
  return false;
}

}  // namespace vek
