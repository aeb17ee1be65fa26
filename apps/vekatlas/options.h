#pragma once
// The command line of vekatlas.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database_layer.h"

namespace vek {

/// Usage text, ending in a newline.
extern const char* const AtlasUsage;

struct TAtlasOptions {
  std::vector<std::string> Maps;                    ///< calibration files to register, in order
  std::string Landmarks;                            ///< landmark file ("" = none)
  std::string Database;                             ///< database base name ("" = none)
  std::string Snapshot;                             ///< PNG to write instead of showing the window ("" = show it)
  int Width = 1000, Height = 700;                   ///< window size, or the size of the map --make-map makes
  int Map = 0;                                      ///< map to show (1..), 0 = the first registered
  bool Graticule = false;                           ///< show the graticule over the map
  std::optional<std::pair<double, double>> Centre;  ///< latitude, longitude to centre (degrees)
  std::string MakeMap;                              ///< calibration file of a map to make ("" = none)
  std::optional<TGeoBox> Bounds;                    ///< the rectangle of the map to make
  std::string Caption;                              ///< caption of the map to make ("" = its file name)
};

/// Parses argv[1..argc-1]. Raises std::invalid_argument, naming the option, for an unknown
/// option, a missing or malformed value, a --size outside 200x150..8000x8000, a latitude outside
/// ±90 or a longitude outside ±180, bounds whose south is not below their north or whose west is
/// not left of their east, --make-map without --bounds (or --bounds without it), a map to make of
/// more pixels than the map control loads (3 000 000), and --make-map with --snapshot, --map,
/// --center, --graticule, --landmarks or calibration files.
TAtlasOptions ParseAtlasOptions(int argc, const char* const* argv);

}  // namespace vek
