/*
 * Parses the vekgeo command line and converts positions between geographic, UTM, UPS and
 * earth-centred coordinates, shifts them between datums, or prints the ellipsoid, datum and
 * country tables. RunVekGeo takes --ellipsoid first, then dispatches on the command word. Each
 * conversion is a function from the fields of one position to one output line, and Convert runs it
 * once on the command-line coordinates or through cli::RunBatch on each input line. Every check
 * raises cli::InputError with a message naming the offending field, which cli::RunTool or
 * cli::RunBatch reports.
 */
#include "vekgeo.h"

#include <vek/cli/cli.h>
#include <vek/geobasics/cartesian.h>
#include <vek/geobasics/countries.h>
#include <vek/geobasics/ellipsoids.h>
#include <vek/geobasics/helmert.h>
#include <vek/geobasics/ups.h>
#include <vek/geobasics/utm.h>
#include <vek/support/ascii.h>
#include <vek/support/errors.h>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace vek {
namespace {

using cli::InputError;

// Appended to the message for a missing or unknown command, and handed to cli::RunTool.
constexpr const char* kUsage =
    "usage: vekgeo COMMAND [ARGUMENTS] [--ellipsoid ID]\n"
    "\n"
    "  utm LAT LON               geographic (degrees) to UTM: prints ZONE BAND EASTING NORTHING\n"
    "  geo ZONE N|S EAST NORTH   UTM to geographic: prints LAT LON (degrees); the hemisphere is\n"
    "                            N, S, north or south\n"
    "  geo --band ZONE BAND EAST NORTH, geo ZONEBAND EAST NORTH (33U)\n"
    "                            the same with the band letter that utm prints (C..M south,\n"
    "                            N..X north): vekgeo utm ... | vekgeo geo --band gives back the\n"
    "                            input. A result outside the zone (more than 6 degrees from its\n"
    "                            meridian) or the band is a bad line\n"
    "  ups LAT LON               geographic to UPS: prints N|S EASTING NORTHING (metres); only\n"
    "                            the polar caps, latitudes 83.5..90 and -90..-79.5\n"
    "  geo-ups N|S EAST NORTH    UPS to geographic: prints LAT LON\n"
    "  ecef LAT LON H            geographic with ellipsoidal height (m) to earth-centred X Y Z (m)\n"
    "  geo-ecef X Y Z            earth-centred X Y Z to LAT LON H\n"
    "  helmert SRC DST LAT LON H datum shift from datum SRC to DST (numbers 1..271, see list\n"
    "                            datums; 269 is WGS 84): prints LAT LON H\n"
    "  list ellipsoids           the ellipsoid catalogue (ordinal, id, a, b, 1/f, name)\n"
    "  list datums               the datum table (number, name, area, ellipsoid, DX DY DZ m,\n"
    "                            scale ppm, RX RY RZ arc seconds)\n"
    "  list countries            the country table (number, FIPS, ISO codes, reference point,\n"
    "                            capital position and altitude, name: capital)\n"
    "\n"
    "Without coordinates, the conversions read one position per line from standard input\n"
    "(fields separated by blanks or commas; empty lines and lines starting with # are skipped;\n"
    "a comma between digits in a line without '.' may be a decimal comma and is refused)\n"
    "and write one result per line. A bad line is reported on stderr with its number, the\n"
    "other lines are still converted, and the exit status is 2.\n"
    "--ellipsoid takes an identifier such as gelWGS84 (the default) or its ordinal; it applies\n"
    "to utm, geo, ups, geo-ups, ecef and geo-ecef (helmert takes each datum's own ellipsoid).\n"
    "A failed datum shift is reported on stderr with its status and meaning.\n";

// An empty option selects WGS 84. Otherwise the text matches an identifier in any letter case, or
// the ordinal exactly as std::to_string writes it, so "07" or "+7" match nothing.
TGeoEllipsoid ParseEllipsoid(const std::string& text) {
  if (text.empty()) return TGeoEllipsoid::gelWGS84;
  for (int i = 0; i < GeoEllipsoidCount; ++i) {
    if (SameTextAscii(GeoEllipsoidId[i], text) || text == std::to_string(i)) return static_cast<TGeoEllipsoid>(i);
  }
  throw InputError("unknown ellipsoid '" + text + "' (see: vekgeo list ellipsoids)");
}

// Checks the field count itself, unlike the later conversions, which use ExpectFields.
std::string ToUTM(const std::vector<std::string>& f, TGeoEllipsoid ellipsoid) {
  if (f.size() != 2) throw InputError("expected LAT LON, got " + std::to_string(f.size()) + " fields");
  const double lat = cli::ParseNumber(f[0], "latitude");
  double lon = cli::ParseNumber(f[1], "longitude");
  if (lat < -90 || lat > 90) throw InputError("latitude " + f[0] + " is outside -90..90");
  if (lon < -540 || lon > 540) throw InputError("longitude " + f[1] + " is outside -540..540");
  // The inner fmod keeps the sign of a negative input, hence the +360 and second fmod. Examples:
  // 190 gives 370, then 10, then -170; -190 gives -10, 350, then 170; both 180 and -180 give -180.
  lon = std::fmod(std::fmod(lon + 180, 360) + 360, 360) - 180;  // to -180 <= lon < 180
  std::int32_t zone;
  char band;
  // GeoToUTMZone leaves zone 0 for a latitude outside the UTM area; the band letter is then not
  // used.
  GeoToUTMZone(lat, lon, zone, band);
  if (zone == 0) throw InputError("latitude " + f[0] + " is outside the UTM area (-80..84); the polar caps use UPS");
  double x, y;
  LatLongToUTM(lat, lon, ellipsoid, zone, x, y);
  // Zone, band letter, easting and northing to the millimetre: the four fields geo --band reads
  // back.
  return std::to_string(zone) + ' ' + band + ' ' + cli::FormatFixed(x, 3) + ' ' + cli::FormatFixed(y, 3);
}

// The latitude bands of UTM, 8° each from −80° ('C') to 72° ('X', which reaches to 84°).
constexpr std::string_view kBands = "CDEFGHJKLMNPQRSTUVWX";

// A band letter's latitude limits in degrees; false for a letter that names no band.
bool BandLimits(char letter, double& south, double& north) {
  // The index in kBands gives the southern limit. 'U' is index 16, so it spans -80 + 128 = 48 up
  // to 56. Lower-case letters are accepted, and 'I' and 'O' are not found.
  const std::size_t i = kBands.find(AsciiUpper(letter));
  if (i == std::string_view::npos) return false;
  south = -80.0 + 8.0 * static_cast<double>(i);
  north = AsciiUpper(letter) == 'X' ? 84.0 : south + 8;
  return true;
}

// "N" or "north" (false), "S" or "south" (true), in any letter case.
bool ParseHemisphere(const std::string& text) {
  if (SameTextAscii(text, "N") || SameTextAscii(text, "north")) return false;
  if (SameTextAscii(text, "S") || SameTextAscii(text, "south")) return true;
  throw InputError("hemisphere must be N, S, north or south, got '" + text + "'");
}

// The widest zones of UTM (32V, 31X..37X) reach 6° from their central meridian; a grid position
// whose longitude lies farther out is a typing error, not a position of that zone.
constexpr double kWidestHalfZone = 6;

// UTM to latitude and longitude. fields: ZONE HEMISPHERE EASTING NORTHING, or with `bands`
// ZONE BAND EASTING NORTHING as utm prints them; a zone written with its band glued ("33U")
// always takes a band letter. The result must be a position of that zone (and band).
std::string ToGeo(const std::vector<std::string>& f, TGeoEllipsoid ellipsoid, bool bands) {
  // Three fields whose first has more than one character and ends in a non-digit are read as a
  // zone with its band glued on, as in "33U 500000 5500000". The band letter is then used even
  // without --band.
  const bool glued = f.size() == 3 && f[0].size() > 1 && (f[0].back() < '0' || f[0].back() > '9');
  if (!glued && f.size() != 4)
    throw InputError(std::string("expected ZONE ") + (bands ? "BAND" : "N|S") + " EASTING NORTHING, got " +
                     std::to_string(f.size()) + " fields");
  const std::string zoneText = glued ? f[0].substr(0, f[0].size() - 1) : f[0];
  const std::int32_t zone = cli::ParseInteger(zoneText, "zone");
  if (zone < 1 || zone > 60) throw InputError("zone " + zoneText + " is outside 1..60");
  const std::string& eastingText = f[glued ? 1 : 2];
  const std::string& northingText = f[glued ? 2 : 3];
  // Without a band the limits span the whole globe, so the band check below rejects nothing.
  double bandSouth = -90, bandNorth = 90;
  bool south;
  if (glued || bands) {
    const std::string band = glued ? f[0].substr(f[0].size() - 1) : f[1];
    if (band.size() != 1 || !BandLimits(band[0], bandSouth, bandNorth))
      throw InputError("band must be a letter C..X without I and O, got '" + band + "'");
    // Bands C..M lie wholly south of the equator (M is -8..0), so the north limit decides the
    // hemisphere; N starts at 0 and counts as north.
    south = bandNorth <= 0;
  } else {
    // In hemisphere mode, a single letter naming a band other than N or S gets a hint toward
    // --band. N and S are both bands and hemispheres, and here they mean hemispheres.
    if (double s, n;
        f[1].size() == 1 && BandLimits(f[1][0], s, n) && AsciiUpper(f[1][0]) != 'N' && AsciiUpper(f[1][0]) != 'S')
      throw InputError("'" + f[1] + "' is a band letter, not a hemisphere: band letters need geo --band");
    south = ParseHemisphere(f[1]);
  }
  const double x = cli::ParseNumber(eastingText, "easting");
  const double y = cli::ParseNumber(northingText, "northing");
  // Loose bounds on the grid; the zone and band checks after the inverse projection catch
  // positions that fall outside them.
  if (x < 0 || x > 1000000) throw InputError("easting " + eastingText + " is outside 0..1000000");
  if (y < 0 || y > 10000000) throw InputError("northing " + northingText + " is outside 0..10000000");
  double lat, lon;
  UTMToLatLong(x, y, zone, south, ellipsoid, lat, lon);
  const std::string where = "easting " + eastingText + " northing " + northingText + " in zone " + zoneText;
  // Written as !(<=) so that a NaN latitude from the inverse projection is refused as well.
  if (!(std::abs(lat) <= 90)) throw InputError(where + " gives no valid latitude (" + cli::FormatFixed(lat, 3) + ")");
  // The central meridian is 6*zone - 183, so zone 33 gives 15 degrees. std::remainder folds the
  // difference into -180..180 so zones at the antimeridian compare correctly. For example, zone 60
  // (meridian 177) with lon -179 gives -356, and the remainder is 4.
  const double fromMeridian = std::abs(std::remainder(lon - (6.0 * zone - 183), 360));
  if (!(fromMeridian <= kWidestHalfZone))
    throw InputError(where + " lies " + cli::FormatFixed(fromMeridian, 1) +
                     " degrees from the zone's central meridian (at most 6)");
  constexpr double kBandSlack = 1e-6;  // degrees: a position on a band limit, rounded to the millimetre
  // A utm result exactly on a band limit, such as 48 degrees, can come back a hair outside after
  // millimetre rounding. The slack of a millionth of a degree, about 0.1 m of latitude, keeps that
  // round trip working.
  if (lat < bandSouth - kBandSlack || lat > bandNorth + kBandSlack)
    throw InputError(where + " lies at latitude " + cli::FormatFixed(lat, 3) + ", outside its band (" +
                     cli::FormatFixed(bandSouth, 0) + ".." + cli::FormatFixed(bandNorth, 0) + ")");
  // Nine decimals, with the longitude folded into -180..180 by remainder.
  return cli::FormatFixed(lat, 9) + ' ' + cli::FormatFixed(std::remainder(lon, 360), 9);
}

double ParseLatitude(const std::string& text) {
  const double lat = cli::ParseNumber(text, "latitude");
  if (lat < -90 || lat > 90) throw InputError("latitude " + text + " is outside -90..90");
  return lat;
}

// The longitude rule of ToUTM: up to 540 either way, wrapped to -180 <= lon < 180. An input of 540
// becomes 720, then 0, then -180.
double ParseLongitude(const std::string& text) {
  const double lon = cli::ParseNumber(text, "longitude");
  if (lon < -540 || lon > 540) throw InputError("longitude " + text + " is outside -540..540");
  return std::fmod(std::fmod(lon + 180, 360) + 360, 360) - 180;  // to -180 <= lon < 180
}

// Every conversion except utm and geo checks its field count here, so the message names the
// expected fields.
void ExpectFields(const std::vector<std::string>& f, std::size_t n, const char* what) {
  if (f.size() != n)
    throw InputError(std::string("expected ") + what + ", got " + std::to_string(f.size()) + " fields");
}

// The polar caps of UPS: from 84°N and 80°S to the poles, with the half-degree overlap with UTM
// that the standard grants (so from 83.5°N and 79.5°S). Nearer the equator the projection
// distorts without bound, and its grid positions leave the 0..4000000 m square.
constexpr double kNorthCapFrom = 83.5, kSouthCapFrom = -79.5;

// Refuses only latitudes strictly between the cap limits; 83.5 and -79.5 themselves are accepted.
void CheckInPolarCap(double lat, const std::string& what) {
  if (lat < kNorthCapFrom && lat > kSouthCapFrom)
    throw InputError(what + " is outside the polar caps of UPS (83.5..90 and -90..-79.5; nearer the equator use UTM)");
}

// The latitude is checked before the longitude is parsed, so a line wrong in both reports the
// latitude.
std::string ToUPS(const std::vector<std::string>& f, TGeoEllipsoid ellipsoid) {
  ExpectFields(f, 2, "LAT LON");
  const double lat = ParseLatitude(f[0]);
  CheckInPolarCap(lat, "latitude " + f[0]);
  const double lon = ParseLongitude(f[1]);
  double x, y;
  LatLongToUPS(lat, lon, ellipsoid, x, y);
  // The hemisphere letter follows the latitude's sign; the cap check has already excluded any
  // latitude near zero.
  return std::string(lat < 0 ? "S " : "N ") + cli::FormatFixed(x, 3) + ' ' + cli::FormatFixed(y, 3);
}

std::string FromUPS(const std::vector<std::string>& f, TGeoEllipsoid ellipsoid) {
  ExpectFields(f, 3, "N|S EASTING NORTHING");
  const bool south = ParseHemisphere(f[0]);
  const double x = cli::ParseNumber(f[1], "easting");
  const double y = cli::ParseNumber(f[2], "northing");
  // The 0..4000000 m square reaches farther from the pole than the caps do, so the inverted
  // latitude is checked again below.
  if (x < 0 || x > 4000000) throw InputError("easting " + f[1] + " is outside 0..4000000");
  if (y < 0 || y > 4000000) throw InputError("northing " + f[2] + " is outside 0..4000000");
  double lat, lon;
  UPSToLatLong(x, y, south, ellipsoid, lat, lon);
  CheckInPolarCap(lat, "easting " + f[1] + " northing " + f[2] + " (latitude " + cli::FormatFixed(lat, 3) + ")");
  return cli::FormatFixed(lat, 9) + ' ' + cli::FormatFixed(lon, 9);
}

// Heights and earth-centred coordinates beyond this (well past geostationary orbit) are typing errors.
constexpr double kMaxDistance = 1e8;

// One bound serves heights and earth-centred coordinates alike.
double ParseMetres(const std::string& text, const char* what) {
  const double v = cli::ParseNumber(text, what);
  if (std::abs(v) > kMaxDistance) throw InputError(std::string(what) + " " + text + " is outside -1e8..1e8 m");
  return v;
}

// The longitude is wrapped as in utm; the output is in metres with four decimals.
std::string ToECEF(const std::vector<std::string>& f, TGeoEllipsoid ellipsoid) {
  ExpectFields(f, 3, "LAT LON H");
  const double lat = ParseLatitude(f[0]);
  const double lon = ParseLongitude(f[1]);
  const double h = ParseMetres(f[2], "height");
  double X, Y, Z;
  GeoToCartesian(lat, lon, h, ellipsoid, X, Y, Z);
  return cli::FormatFixed(X, 4) + ' ' + cli::FormatFixed(Y, 4) + ' ' + cli::FormatFixed(Z, 4);
}

std::string FromECEF(const std::vector<std::string>& f, TGeoEllipsoid ellipsoid) {
  ExpectFields(f, 3, "X Y Z");
  const double X = ParseMetres(f[0], "X"), Y = ParseMetres(f[1], "Y"), Z = ParseMetres(f[2], "Z");
  double lat, lon, h;
  CartesianToGeo(X, Y, Z, ellipsoid, lat, lon, h);
  // Latitude and longitude to nine decimals, height to four.
  return cli::FormatFixed(lat, 9) + ' ' + cli::FormatFixed(lon, 9) + ' ' + cli::FormatFixed(h, 4);
}

// The datum numbers and the position go to HelmertTransform as parsed. Any status other than
// HelmertOK becomes a bad line carrying the status number and HelmertStatusText's meaning.
std::string Helmert(const std::vector<std::string>& f) {
  ExpectFields(f, 5, "SRC DST LAT LON H");
  const std::int32_t source = cli::ParseInteger(f[0], "source datum");
  const std::int32_t target = cli::ParseInteger(f[1], "target datum");
  // The range checks of the position are HelmertTransform's own (status -3, -4).
  const double lat = cli::ParseNumber(f[2], "latitude");
  const double lon = cli::ParseNumber(f[3], "longitude");
  const double h = ParseMetres(f[4], "height");
  double outLat, outLon, outH;
  const std::int32_t status = HelmertTransform(source, lat, lon, h, target, outLat, outLon, outH);
  if (status != HelmertOK)
    throw InputError("datum shift failed with status " + std::to_string(status) + ": " +
                     std::string(HelmertStatusText(status)));
  return cli::FormatFixed(outLat, 9) + ' ' + cli::FormatFixed(outLon, 9) + ' ' + cli::FormatFixed(outH, 4);
}

void ListDatums(std::ostream& out) {
  // Datums are printed under the numbers 1..GeoDatumCount that helmert takes, each read at
  // GeoDatumData[n].
  for (std::int32_t n = 1; n <= GeoDatumCount; ++n) {
    const TGeoDatum& d = GeoDatumData[n];
    char line[300];
    // Name and Area are printed with %.*s and their size, so they need no terminating null.
    // snprintf cuts a row longer than the buffer.
    std::snprintf(line, sizeof line, "%3d  %-33.*s  %-35.*s  %-16s %9.3f %9.3f %9.3f %9.4f %9.5f %9.5f %9.5f", n,
                  static_cast<int>(d.Name.size()), d.Name.data(), static_cast<int>(d.Area.size()), d.Area.data(),
                  GeoEllipsoidId[static_cast<std::size_t>(d.Ellipsoid)].c_str(), d.DX, d.DY, d.DZ, d.Scale, d.RX, d.RY,
                  d.RZ);
    out << line << '\n';
  }
}

void ListCountries(std::ostream& out) {
  int n = 1;
  // The row number counts entries of CountryData from 1, in table order.
  for (const TCountryData& c : CountryData) {
    char line[300];
    std::snprintf(line, sizeof line, "%3d  %.*s %.*s %.*s  %7.2f %8.2f  %9.4f %9.4f %5d  %.*s: %.*s", n++,
                  static_cast<int>(c.Fips10.size()), c.Fips10.data(), static_cast<int>(c.ISO3166_2.size()),
                  c.ISO3166_2.data(), static_cast<int>(c.ISO3166_3.size()), c.ISO3166_3.data(), c.CLat, c.CLong,
                  c.CapLat, c.CapLong, c.CapAlt, static_cast<int>(c.Name.size()), c.Name.data(),
                  static_cast<int>(c.Capital.size()), c.Capital.data());
    out << line << '\n';
  }
}

void ListEllipsoids(std::ostream& out) {
  for (int i = 0; i < GeoEllipsoidCount; ++i) {
    const TEllipsoidAxes& e = GeoEllipsoidData[i];
    // The ordinal printed first is the one --ellipsoid accepts in place of the identifier.
    const double rf = RecipFlattening(static_cast<TGeoEllipsoid>(i));
    char line[200];
    std::snprintf(line, sizeof line, "%2d  %-18s %13.4f %15.6f %14.9f  ", i, GeoEllipsoidId[i].c_str(), e.a, e.b, rf);
    // The name goes after the fixed columns, outside the buffer, so it is never cut.
    out << line << GeoEllipsoidName[i] << '\n';
  }
}

// One conversion: from the command line when coordinates are given (the conversion checks
// their number), else a batch from `in`.
int Convert(const std::vector<std::string>& coordinates,
            const std::function<std::string(const std::vector<std::string>&)>& convert, std::istream& in,
            std::ostream& out, std::ostream& err) {
  // With no coordinates, cli::RunBatch applies convert to the lines of in, and its status is
  // returned.
  if (coordinates.empty()) return cli::RunBatch(in, out, err, convert);
  // An InputError from a single conversion propagates out to cli::RunTool.
  out << convert(coordinates) << '\n';
  return 0;
}

}  // namespace

int RunVekGeo(std::vector<std::string> args, std::istream& in, std::ostream& out, std::ostream& err) {
  return cli::RunTool("vekgeo", kUsage, args, out, err, {}, [&](std::vector<std::string>& args) {
    // The ellipsoid is parsed before the command is known, so an unknown --ellipsoid fails every
    // command, list included.
    const std::string ellipsoidOption = cli::TakeNonEmptyOption(args, "ellipsoid");
    const TGeoEllipsoid ellipsoid = ParseEllipsoid(ellipsoidOption);
    if (args.empty()) throw InputError(std::string("missing command\n") + kUsage);
    const std::string command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Adapts a conversion that takes an ellipsoid into the one-argument form Convert needs,
    // capturing the parsed ellipsoid by value.
    const auto with = [&](std::string (*f)(const std::vector<std::string>&, TGeoEllipsoid)) {
      return [f, ellipsoid](const std::vector<std::string>& fields) { return f(fields, ellipsoid); };
    };
    if (command == "utm") return Convert(rest, with(ToUTM), in, out, err);
    if (command == "geo") {
      // --band is taken out of the arguments once and captured, so in batch mode it applies to
      // every input line.
      const auto toGeo = [ellipsoid, bands = cli::TakeFlag(rest, "band")](const std::vector<std::string>& fields) {
        return ToGeo(fields, ellipsoid, bands);
      };
      return Convert(rest, toGeo, in, out, err);
    }
    if (command == "ups") return Convert(rest, with(ToUPS), in, out, err);
    if (command == "geo-ups") return Convert(rest, with(FromUPS), in, out, err);
    if (command == "ecef") return Convert(rest, with(ToECEF), in, out, err);
    if (command == "geo-ecef") return Convert(rest, with(FromECEF), in, out, err);
    if (command == "helmert") {
      // An explicit --ellipsoid is refused rather than ignored; the empty default passes.
      if (!ellipsoidOption.empty())
        throw InputError("--ellipsoid does not apply to helmert: each datum has its own ellipsoid");
      return Convert(rest, Helmert, in, out, err);
    }
    if (command == "list") {
      // Exactly one table name must follow list.
      if (rest.size() != 1) throw InputError("list takes one table: ellipsoids, datums or countries");
      if (rest[0] == "ellipsoids") {
        ListEllipsoids(out);
        return 0;
      }
      if (rest[0] == "datums") {
        ListDatums(out);
        return 0;
      }
      if (rest[0] == "countries") {
        ListCountries(out);
        return 0;
      }
      throw InputError("unknown table '" + rest[0] + "' (ellipsoids, datums or countries)");
    }
    throw InputError("unknown command '" + command + "'\n" + kUsage);
  });
}

}  // namespace vek
