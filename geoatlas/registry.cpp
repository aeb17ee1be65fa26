// The atlas's registered maps: registering, unregistering, selecting, and zooming from map to
// map by resolution.

#include <vek/geoatlas/geoatlas.h>

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/calibration_file.h>
#include <vek/dodudu/dodudu.h>
#include <vek/support/ascii.h>

#include <QComboBox>

#include <algorithm>

namespace vek {

// The range is checked against the array's 200 slots, not NumRegMaps, so a number past the last
// registered map returns that empty slot.
TMapDefinition TGeoAtlas::GetMapDef(std::int32_t ix) const {
  if (ix < 1 || ix > MaxRegMaps) return {};
  return FRegMaps[static_cast<std::size_t>(ix - 1)];
}

// A linear, case-sensitive search that returns the first match; callers pass the name already
// lowered, as it is stored.
std::int32_t TGeoAtlas::FindMap(const std::string& lowerName) const {
  for (std::int32_t i = 1; i <= FNumRegMaps; ++i)
    if (FRegMaps[static_cast<std::size_t>(i - 1)].MapFName == lowerName) return i;
  return 0;
}

void TGeoAtlas::RebuildSelector() {
  FCboxMaps->clear();
  // Entry i of the selector is map i + 1, which the selection code here relies on.
  for (std::int32_t i = 0; i < FNumRegMaps; ++i) {
    const TMapDefinition& map = FRegMaps[static_cast<std::size_t>(i)];
    FCboxMaps->addItem(QString::fromStdString(map.Caption.empty() ? map.MapFName : map.Caption));
  }
  // Adding to an empty combo box selects the first entry; the list starts without a selection.
  FCboxMaps->setCurrentIndex(-1);
}

bool TGeoAtlas::RegisterMap(const std::string& MapFName) {
  const std::string name = LowerCase(MapFName);
  TCalibData data;
  TCalibModel model = TCalibModel::cmUndefined;
  if (!ParseCalibData(name, "", data, model)) return false;
  // Parsing comes first, so re-registering a known file succeeds even with 200 maps; the capacity
  // check only applies when a new slot is needed.
  std::int32_t index = FindMap(name);
  if (index == 0) {
    if (FNumRegMaps == MaxRegMaps) return false;
    index = ++FNumRegMaps;
  }
  FRegMaps[static_cast<std::size_t>(index - 1)] = TMapDefinition{name, data.Caption, data.Resolution, data.Corners};
  RebuildSelector();
  return true;
}

void TGeoAtlas::UnregisterMap(std::int32_t index) {
  if (index < 1 || index > FNumRegMaps) return;
  // Shifts maps index+1..N down one slot. For example, with N = 3 and index = 2, slot 2 moves to
  // slot 1, and the freed last slot is cleared.
  std::move(FRegMaps.begin() + index, FRegMaps.begin() + FNumRegMaps, FRegMaps.begin() + index - 1);
  FRegMaps[static_cast<std::size_t>(FNumRegMaps - 1)] = {};
  --FNumRegMaps;
  // The current map keeps pointing at the same map; a removed current map leaves none.
  if (FCurrentMapIdx == index)
    FCurrentMapIdx = 0;
  else if (FCurrentMapIdx > index)
    --FCurrentMapIdx;

  // The 0-based selection is read before RebuildSelector, which clears it.
  const int selected = FCboxMaps->currentIndex();
  RebuildSelector();
  // The removed map was the selected one. If no map took its number, SelectMap returns false and
  // nothing stays selected.
  if (index == selected + 1) {
    SelectMap(index);  // the map that took its number, if any
    return;
  }
  // For example, with map 4 selected (entry 3) and map 2 removed, it becomes map 3, so entry 2 is
  // selected.
  if (selected >= 0) FCboxMaps->setCurrentIndex(index <= selected ? selected - 1 : selected);
  FDodUdu->Paint();
}

bool TGeoAtlas::SelectMap(std::int32_t Index) {
  if (Index < 1 || Index > FNumRegMaps) return false;
  // This is set before loading, so the image request the load may raise is redirected to this
  // map's folder; it stays set even when the load fails.
  FCurrentMapIdx = Index;
  const bool loaded = FDodUdu->LoadCalDataFromXML(FRegMaps[static_cast<std::size_t>(Index - 1)].MapFName, "");
  if (loaded) FCboxMaps->setCurrentIndex(Index - 1);
  return loaded;
}

void TGeoAtlas::SwitchTo(std::int32_t index, double lat, double lon) {
  SelectMap(index);
  FDodUdu->BringLocationToCenter(lat, lon);
}

bool TGeoAtlas::ZoomIn(double CurrentLat, double CurrentLong, double CurrentResolution) {
  if (!(CurrentResolution > 0)) return false;
  std::int32_t best = 0;
  double bestRes = 0;
  for (std::int32_t i = 1; i <= FNumRegMaps; ++i) {
    const TMapDefinition& map = FRegMaps[static_cast<std::size_t>(i - 1)];
    if (!PositionInMap(CurrentLat, CurrentLong, map.Corners)) continue;
    // For example, with current 10 m/px and MinResDiff 10, a map at 8 passes (0.2 > 0.1) but one
    // at 9.5 fails (0.05). Resolution 0 never wins, because bestRes starts at 0, and on ties the
    // strict ">" keeps the lowest number.
    if ((CurrentResolution - map.Resolution) / CurrentResolution > FMinResDiff / 100 && map.Resolution > bestRes) {
      best = i;
      bestRes = map.Resolution;
    }
  }
  if (best == 0) return false;
  SwitchTo(best, CurrentLat, CurrentLong);
  return true;
}

bool TGeoAtlas::ZoomOut(double CurrentLat, double CurrentLong, double CurrentResolution) {
  std::int32_t best = 0;
  // The starting ceiling excludes maps of 1e10 m/px or more, and the strict "<" keeps the lowest
  // number on ties.
  double bestRes = 1e10;
  for (std::int32_t i = 1; i <= FNumRegMaps; ++i) {
    const TMapDefinition& map = FRegMaps[static_cast<std::size_t>(i - 1)];
    if (!PositionInMap(CurrentLat, CurrentLong, map.Corners)) continue;
    if (map.Resolution > CurrentResolution && map.Resolution < bestRes) {
      best = i;
      bestRes = map.Resolution;
    }
  }
  if (best == 0) return false;
  SwitchTo(best, CurrentLat, CurrentLong);
  return true;
}

}  // namespace vek
