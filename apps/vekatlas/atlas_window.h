#pragma once
// The main window of vekatlas: the atlas with its panel, a menu and a toolbar for the mouse
// modes and the view, a status bar with the position under the mouse and the map's caption and
// resolution, a progress bar while an image loads, and the exports.

#include <vek/geoatlas/geoatlas.h>

#include <QMainWindow>

#include <string>

#include "database_layer.h"

class QAction;
class QLabel;
class QProgressBar;

namespace vek {

class TAtlasWindow : public QMainWindow {
  Q_OBJECT

 public:
  /// Interactive: library errors are shown in a message box; otherwise written to stderr.
  explicit TAtlasWindow(bool interactive);

  TGeoAtlas& Atlas() { return *FAtlas; }
  TDatabaseLayer& Database() { return FDatabase; }

  /// Registers calibration files; selects the first one registered when no map is shown.
  /// Returns false when one of them is missing or was refused (named in an error message).
  bool OpenMaps(const QStringList& files);
  /// Loads the first block of a landmark file into the map control.
  bool OpenLandmarks(const std::string& file);
  /// Opens a database whose items are drawn over the map. Returns false (the reason shown as an
  /// error message) when it does not exist or cannot be opened; a missing one is not created.
  bool OpenDatabase(const std::string& base);
  /// Writes the current view (the map control's window) as PNG.
  bool ExportPng(const std::string& file);
  /// Writes the whole window as PNG, with the text "MapArea" = "X Y W H", the map control's
  /// rectangle in the picture (pixels), so that the map can be cut out of it.
  bool WriteSnapshot(const std::string& file);
  /// Shows map number n and, when given, centres a position in it.
  bool ShowMap(int n);
  /// Shows or hides the graticule (as View > Graticule does).
  void ShowGraticule(bool on);
  /// Updates the title, the caption and resolution in the status bar.
  void UpdateMapInfo();

 private:
  void BuildMenus();
  void ShowError(const std::string& text);
  void ShowPosition(int x, int y);
  // A light graticule, spaced for the current map's extent.
  void FitGraticule();

  bool FInteractive;
  TGeoAtlas* FAtlas;
  TDatabaseLayer FDatabase;
  QLabel* FPosition;
  QLabel* FMapInfo;
  QProgressBar* FProgress;
  QAction* FGraticule = nullptr;
};

}  // namespace vek
