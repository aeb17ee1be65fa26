#include "vekgeo.h"

#include <vek/cli/cli.h>
#include <vek/geobasics/ellipsoids.h>
#include <vek/geobasics/utm.h>
#include <vek/support/ascii.h>
#include <vek/support/errors.h>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace vek {
namespace {

using cli::InputError;

constexpr const char* kUsage =
    "usage: vekgeo COMMAND [ARGUMENTS] [--ellipsoid ID]\n"
    "\n"
    "  utm LAT LON              geographic (degrees) to UTM: prints ZONE BAND EASTING NORTHING\n"
    "  geo ZONE N|S EAST NORTH  UTM to geographic: prints LAT LON (degrees)\n"
    "  list ellipsoids          the ellipsoid catalogue (ordinal, id, a, b, 1/f, name)\n"
    "\n"
    "Without coordinates, utm and geo read one position per line from standard input\n"
    "(fields separated by blanks or commas; empty lines and lines starting with # are skipped)\n"
    "and write one result per line. A bad line is reported on stderr with its number, the\n"
    "other lines are still converted, and the exit status is 2.\n"
    "--ellipsoid takes an identifier such as gelWGS84 (the default) or its ordinal.\n";

TGeoEllipsoid ParseEllipsoid(const std::string& text) {
  if (text.empty()) return TGeoEllipsoid::gelWGS84;
  for (int i = 0; i < GeoEllipsoidCount; ++i) {
    if (SameTextAscii(GeoEllipsoidId[i], text) || text == std::to_string(i)) return static_cast<TGeoEllipsoid>(i);
  }
  throw InputError("unknown ellipsoid '" + text + "' (see: vekgeo list ellipsoids)");
}

std::string ToUTM(const std::vector<std::string>& f, TGeoEllipsoid ellipsoid) {
  if (f.size() != 2) throw InputError("expected LAT LON, got " + std::to_string(f.size()) + " fields");
  const double lat = cli::ParseNumber(f[0], "latitude");
  double lon = cli::ParseNumber(f[1], "longitude");
  if (lat < -90 || lat > 90) throw InputError("latitude " + f[0] + " is outside -90..90");
  if (lon < -540 || lon > 540) throw InputError("longitude " + f[1] + " is outside -540..540");
  lon = std::fmod(std::fmod(lon + 180, 360) + 360, 360) - 180;  // to -180 <= lon < 180
  std::int32_t zone;
  char band;
  GeoToUTMZone(lat, lon, zone, band);
  if (zone == 0) throw InputError("latitude " + f[0] + " is outside the UTM area (-80..84); the polar caps use UPS");
  double x, y;
  LatLongToUTM(lat, lon, ellipsoid, zone, x, y);
  return std::to_string(zone) + ' ' + band + ' ' + cli::FormatFixed(x, 3) + ' ' + cli::FormatFixed(y, 3);
}

std::string ToGeo(const std::vector<std::string>& f, TGeoEllipsoid ellipsoid) {
  if (f.size() != 4)
    throw InputError("expected ZONE N|S EASTING NORTHING, got " + std::to_string(f.size()) + " fields");
  const std::int32_t zone = cli::ParseInteger(f[0], "zone");
  if (zone < 1 || zone > 60) throw InputError("zone " + f[0] + " is outside 1..60");
  bool south;
  if (f[1] == "N" || f[1] == "n")
    south = false;
  else if (f[1] == "S" || f[1] == "s")
    south = true;
  else
    throw InputError("hemisphere must be N or S, got '" + f[1] + "'");
  const double x = cli::ParseNumber(f[2], "easting");
  const double y = cli::ParseNumber(f[3], "northing");
  if (x < 0 || x > 1000000) throw InputError("easting " + f[2] + " is outside 0..1000000");
  if (y < 0 || y > 10000000) throw InputError("northing " + f[3] + " is outside 0..10000000");
  double lat, lon;
  UTMToLatLong(x, y, zone, south, ellipsoid, lat, lon);
  return cli::FormatFixed(lat, 9) + ' ' + cli::FormatFixed(lon, 9);
}

void ListEllipsoids(std::ostream& out) {
  for (int i = 0; i < GeoEllipsoidCount; ++i) {
    const TEllipsoidAxes& e = GeoEllipsoidData[i];
    const double rf = RecipFlattening(static_cast<TGeoEllipsoid>(i));
    char line[200];
    std::snprintf(line, sizeof line, "%2d  %-18s %13.4f %15.6f %14.9f  ", i, GeoEllipsoidId[i].c_str(), e.a, e.b, rf);
    out << line << GeoEllipsoidName[i] << '\n';
  }
}

// One conversion: from the command line when coordinates are given, else a batch from `in`.
int Convert(const std::vector<std::string>& coordinates, std::size_t expected,
            const std::function<std::string(const std::vector<std::string>&)>& convert, std::istream& in,
            std::ostream& out, std::ostream& err) {
  if (coordinates.empty()) return cli::RunBatch(in, out, err, convert);
  if (coordinates.size() != expected)
    throw InputError("expected " + std::to_string(expected) + " coordinates, got " +
                     std::to_string(coordinates.size()));
  out << convert(coordinates) << '\n';
  return 0;
}

}  // namespace

int RunVekGeo(std::vector<std::string> args, std::istream& in, std::ostream& out, std::ostream& err) {
  try {
    if (args.empty() || args[0] == "-h" || args[0] == "--help" || args[0] == "help") {
      (args.empty() ? err : out) << kUsage;
      return args.empty() ? cli::ExitBadInput : 0;
    }
    const TGeoEllipsoid ellipsoid = ParseEllipsoid(cli::TakeOption(args, "ellipsoid"));
    const std::string command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "utm")
      return Convert(
          rest, 2, [&](const auto& f) { return ToUTM(f, ellipsoid); }, in, out, err);
    if (command == "geo")
      return Convert(
          rest, 4, [&](const auto& f) { return ToGeo(f, ellipsoid); }, in, out, err);
    if (command == "list" && rest.size() == 1 && rest[0] == "ellipsoids") {
      ListEllipsoids(out);
      return 0;
    }
    throw InputError("unknown command '" + command + "'\n" + kUsage);
  } catch (const cli::InputError& e) {
    err << "vekgeo: " << e.what() << '\n';
    return cli::ExitBadInput;
  } catch (const EVEKError& e) {
    err << "vekgeo: " << e.what() << '\n';
    return cli::ExitBadInput;
  }
}

}  // namespace vek
