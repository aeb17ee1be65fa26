/*
 * Implements the vekcal command-line tool. RunVekCal hands its arguments to cli::RunTool, which
 * calls the dispatcher with the command first, and each command takes its options out of the
 * argument list before checking what is left. fit reads a CSV of points, checks their count and
 * ranges, fits the chosen model, and writes the calibration only when UnusableCalibrationReason
 * finds nothing wrong. px2geo, geo2px and info load one calibration block through Load. Load,
 * RequireUsable and TakeImageSize are also used by the export, import and residuals commands.
 */
#include "vekcal.h"
#include "vekcal_common.h"

#include "calibration_check.h"

#include <vek/cli/cli.h>
#include <vek/dodudu/calibration.h>
#include <vek/dodudu/calibration_file.h>
#include <vek/dodudu/calibration_residuals.h>
#include <vek/geobasics/ellipsoids.h>
#include <vek/support/ascii.h>
#include <vek/support/errors.h>
#include <vek/support/text_file.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace vek {
namespace {

using cli::InputError;

// Passed to cli::RunTool, and appended to the message for an unknown command.
constexpr const char* kUsage =
    "usage: vekcal COMMAND [ARGUMENTS]\n"
    "\n"
    "  fit --model MODEL POINTS.csv --image W H -o CAL.xml [--id ID] [--map NAME]\n"
    "      [--caption TEXT] [--zone Z [--south]] [--ellipsoid ID]\n"
    "        fits a calibration to the points and writes it as a calibration block;\n"
    "        prints the RMS pixel residuals and every point's residual.\n"
    "        MODEL: equirect, biquadratic, conic, miller or utm. POINTS.csv has one point per\n"
    "        line, LAT,LON,X,Y (for utm NORTHING,EASTING,X,Y; --zone is then required);\n"
    "        empty lines, lines starting with # and a header line are skipped.\n"
    "  px2geo CAL.xml [X Y]      map pixel to geographic: prints LAT LON (degrees)\n"
    "  geo2px CAL.xml [LAT LON]  geographic to map pixel: prints X Y\n"
    "  info CAL.xml              model, map, corners, resolution, points and quality\n"
    "  residuals CAL.xml         every point's residual, worst first: dx dy length (px),\n"
    "                            ground (m), leave-one-out length (px); then the RMS\n"
    "  export --world|--vrt|--points CAL.xml [--bands N]\n"
    "        writes beside the map image the calibration names: a world file and .prj\n"
    "        (equirect and utm only), a GDAL .vrt with the points as GCPs (image size and\n"
    "        bands from a PNG, JPEG or BMP, else --image W H and --bands 1..4, default 3)\n"
    "        or a QGIS georeferencer .points file\n"
    "  import --points FILE.points|--ozi FILE.map -o CAL.xml [--id ID] [--image W H]\n"
    "        writes a calibration file from QGIS or OziExplorer GCPs\n"
    "\n"
    "px2geo, geo2px, info, residuals and export take --id ID (the block's identifier, letter\n"
    "case ignored; by default the first block) and --image W H (the map image's size, which the\n"
    "conic model's fit starts from; by default 0 x 0). Without coordinates px2geo and geo2px read one position\n"
    "per line from standard input (fields separated by blanks or commas) and write one result\n"
    "per line; a bad line is reported on stderr with its number and the exit status is 2.\n"
    "A bad argument, points file or calibration file gives a message and exit status 2, and so\n"
    "does a calibration that cannot convert: too few points for its model, points on one line\n"
    "(or conic), a fit that is not finite. fit then writes no file; info prints what it read.\n"
    "fit takes latitudes -90..90, longitudes -360..360 (northings 0..10000000, eastings\n"
    "0..1000000) and pixels inside the image.\n";

// Pairs a short name accepted by --model with the library's model.
struct ModelName {
  const char* name;
  TCalibModel model;
};
constexpr ModelName kModels[] = {{"equirect", TCalibModel::cmEquiRect},
                                 {"biquadratic", TCalibModel::cmBiquadraticPn},
                                 {"conic", TCalibModel::cmConicConformal},
                                 {"miller", TCalibModel::cmMillerCylindrical},
                                 {"utm", TCalibModel::cmUTM}};

// Matches either the short name or the library's keyword for the model, ignoring letter case, so
// both spellings select the same entry.
const ModelName& ParseModel(const std::string& text) {
  for (const ModelName& m : kModels)
    if (SameTextAscii(text, m.name) || SameTextAscii(text, CalibModelKeywords[static_cast<std::size_t>(m.model)]))
      return m;
  throw InputError("unknown model '" + text + "' (equirect, biquadratic, conic, miller or utm)");
}

TGeoEllipsoid ParseEllipsoid(const std::string& text) {
  // Without --ellipsoid the points are taken on WGS84.
  if (text.empty()) return TGeoEllipsoid::gelWGS84;
  // The loop index becomes the enum value, so GeoEllipsoidId must list the identifiers in the
  // enum's order.
  for (int i = 0; i < GeoEllipsoidCount; ++i)
    if (SameTextAscii(GeoEllipsoidId[static_cast<std::size_t>(i)], text)) return static_cast<TGeoEllipsoid>(i);
  throw InputError("unknown ellipsoid '" + text + "' (see: vekgeo list ellipsoids)");
}

}  // namespace

// Removes "--image W H" from args; false when absent.
bool TakeImageSize(std::vector<std::string>& args, std::int32_t& width, std::int32_t& height) {
  // Only the first --image counts. A trailing "--image 800" has fewer than two values after it and
  // is rejected.
  const auto it = std::find(args.begin(), args.end(), "--image");
  if (it == args.end()) return false;
  if (args.end() - it < 3) throw InputError("--image needs a width and a height");
  width = cli::ParseInteger(*(it + 1), "image width");
  height = cli::ParseInteger(*(it + 2), "image height");
  if (width < 1 || height < 1) throw InputError("the image size must be positive");
  // Erased only after both values parse, so a call that raises leaves args as they were.
  args.erase(it, it + 3);
  return true;
}

namespace {

// The calibration points of a CSV file: LAT,LON,X,Y (or NORTHING,EASTING,X,Y) per line.
std::vector<TCalQuad> ReadPoints(const std::string& name) {
  TTextFile file;
  if (!file.OpenRead(name)) throw InputError("cannot open points file '" + name + "'");
  std::vector<TCalQuad> points;
  std::string line;
  // number counts every line read, skipped ones included, so error messages point at the file's
  // own lines.
  for (long number = 1; file.ReadLn(line); ++number) {
    const std::vector<std::string> f = cli::SplitFields(line);
    if (f.empty() || f[0][0] == '#') continue;
    const std::string where = name + " line " + std::to_string(number);
    // A first line whose first field holds no digit, such as "lat,lon,x,y", is skipped as a
    // header; a later line like it fails to parse.
    if (number == 1 && points.empty() && f[0].find_first_of("0123456789") == std::string::npos) continue;  // header
    if (f.size() != 4) throw InputError(where + ": expected 4 fields, got " + std::to_string(f.size()));
    TCalQuad q;
    // For utm, the first two fields are a northing and an easting, stored in the Latitude and
    // Longitude fields.
    q.Latitude = cli::ParseNumber(f[0], where + ": first coordinate");
    q.Longitude = cli::ParseNumber(f[1], where + ": second coordinate");
    q.MapX = cli::ParseInteger(f[2], where + ": x");
    q.MapY = cli::ParseInteger(f[3], where + ": y");
    points.push_back(q);
  }
  // Checked once every point is read, so that Fit's copy into CalQuads stays within MaxCalQuads.
  if (points.size() > static_cast<std::size_t>(MaxCalQuads))
    throw InputError(name + ": " + std::to_string(points.size()) + " points; a calibration holds at most " +
                     std::to_string(MaxCalQuads));
  return points;
}

// The points' coordinates and pixels must be positions: latitude −90..90 and longitude
// −360..360 (northing 0..10000000 and easting 0..1000000 for utm), pixels inside the image.
void CheckPointRanges(const std::vector<TCalQuad>& points, const std::string& name, bool utm, std::int32_t width,
                      std::int32_t height) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TCalQuad& q = points[i];
    const std::string where = name + " point " + std::to_string(i + 1) + ": ";
    // The ranges are written as negated tests so that a NaN value fails them as well.
    if (utm ? !(q.Latitude >= 0 && q.Latitude <= 10000000) : !(std::abs(q.Latitude) <= 90))
      throw InputError(where + (utm ? "northing outside 0..10000000" : "latitude outside -90..90"));
    if (utm ? !(q.Longitude >= 0 && q.Longitude <= 1000000) : !(std::abs(q.Longitude) <= 360))
      throw InputError(where + (utm ? "easting outside 0..1000000" : "longitude outside -360..360"));
    // The pixel bounds are inclusive: x may equal the width and y the height.
    if (q.MapX < 0 || q.MapX > width || q.MapY < 0 || q.MapY > height)
      throw InputError(where + "pixel " + std::to_string(q.MapX) + " " + std::to_string(q.MapY) +
                       " outside the image (0..width, 0..height)");
  }
}

std::string Fixed(double v, int decimals) { return cli::FormatFixed(v, decimals); }

int Fit(std::vector<std::string> args, std::ostream& out) {
  const std::string modelText = cli::TakeOption(args, "model");
  if (modelText.empty()) throw InputError("fit needs --model");
  const ModelName& model = ParseModel(modelText);
  std::string output = cli::TakeOption(args, "output");
  // -o overrides --output when both are given, as in import.
  if (const auto it = std::find(args.begin(), args.end(), "-o"); it != args.end()) {
    if (it + 1 == args.end()) throw InputError("-o needs a file name");
    output = *(it + 1);
    args.erase(it, it + 2);
  }
  if (output.empty()) throw InputError("fit needs -o CAL.xml");
  const std::string id = cli::TakeOption(args, "id");
  const std::string map = cli::TakeOption(args, "map");
  const std::string caption = cli::TakeOption(args, "caption");
  const std::string zoneText = cli::TakeOption(args, "zone");
  const bool south = cli::TakeFlag(args, "south");
  const TGeoEllipsoid ellipsoid = ParseEllipsoid(cli::TakeNonEmptyOption(args, "ellipsoid"));
  std::int32_t width = 0, height = 0;
  // fit needs the image size, because CheckPointRanges places each pixel within it.
  if (!TakeImageSize(args, width, height)) throw InputError("fit needs --image W H");
  if (args.size() != 1) throw InputError("fit needs exactly one points file");
  const bool utm = model.model == TCalibModel::cmUTM;
  std::int32_t zone = 0;
  if (utm) {
    if (zoneText.empty()) throw InputError("the utm model needs --zone Z");
    zone = cli::ParseInteger(zoneText, "zone");
    if (zone < 1 || zone > 60) throw InputError("zone " + zoneText + " is outside 1..60");
  } else if (!zoneText.empty() || south) {
    throw InputError("--zone and --south belong to the utm model");
  }

  const std::vector<TCalQuad> points = ReadPoints(args[0]);
  const int minimum = MinimumCalQuads(model.model);
  // The count and the ranges are checked before any fit, so a bad file fails with a message naming
  // it.
  if (points.size() < static_cast<std::size_t>(minimum))
    throw InputError("the " + std::string(model.name) + " model needs at least " + std::to_string(minimum) +
                     " points, " + args[0] + " has " + std::to_string(points.size()));
  CheckPointRanges(points, args[0], utm, width, height);

  TMapCalibration cal;
  // Set before SetCalibModel runs the fit, which for the conic model starts from the image size.
  cal.SetMapImageSize(width, height);
  cal.SetMapImageName(map);
  TCalibData d;
  d.Caption = caption;
  d.Ellipsoid = ellipsoid;
  d.UTMZone = utm ? zone : -1;
  d.UTMSouth = south;
  d.NumCalQuads = static_cast<std::int32_t>(points.size());
  // Only the first NumCalQuads entries of CalQuads are filled.
  std::copy(points.begin(), points.end(), d.CalQuads.begin());
  cal.SetCalibData(d);
  // The data is set first because setting the model fits the data present at that moment.
  cal.SetCalibModel(model.model);  // fits once
  // Checked before SaveCalDataAsXML, so an unusable fit writes no file.
  if (const std::string reason = UnusableCalibrationReason(cal); !reason.empty())
    throw InputError(args[0] + " gives no usable calibration: " + reason + "; nothing written");
  cal.SaveCalDataAsXML(output, id);

  double qx, qy;
  cal.CalibQuality(qx, qy);
  out << "model " << model.name << ": " << points.size() << " points, image " << width << " x " << height << '\n';
  out << "rms residual: x " << Fixed(qx, 3) << " px, y " << Fixed(qy, 3) << " px\n";
  out << (utm ? "point northing easting x y dx dy\n" : "point latitude longitude x y dx dy\n");
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TCalQuad& q = points[i];
    std::int32_t px = 0, py = 0;
    // Each point's coordinates go back through the fitted calibration (UTM points through
    // CalcPixelCoordsUTM), and the resulting whole pixel is compared with the measured one.
    const bool valid = utm ? cal.CalcPixelCoordsUTM(q.Latitude, q.Longitude, px, py)
                           : cal.CalcPixelCoords(q.Latitude, q.Longitude, px, py);
    out << i + 1 << ' ' << Fixed(q.Latitude, utm ? 3 : 6) << ' ' << Fixed(q.Longitude, utm ? 3 : 6) << ' ' << q.MapX
        << ' ' << q.MapY << ' ';
    // dx and dy are the fitted pixel minus the measured one: a point measured at x 100 and fitted
    // to 103 prints 3.
    if (valid)
      out << px - q.MapX << ' ' << py - q.MapY << '\n';
    else
      out << "invalid invalid\n";
  }
  out << "wrote " << output << '\n';
  return 0;
}

}  // namespace

void Load(TMapCalibration& cal, std::vector<std::string>& args, std::string& file, std::string& id) {
  // The options are removed first, so the calibration file is whatever is then at the front of
  // args. The image size is set before reading so that the conic model's fit can start from it.
  id = cli::TakeOption(args, "id");
  std::int32_t width = 0, height = 0;
  if (TakeImageSize(args, width, height)) cal.SetMapImageSize(width, height);
  if (args.empty()) throw InputError("missing calibration file");
  file = args[0];
  args.erase(args.begin());
  TTextFile f;
  if (!f.OpenRead(file)) throw InputError("cannot open calibration file '" + file + "'");
  try {
    if (!cal.ReadCalDataFromOpenXMLFile(f, id))
      throw InputError(file + ": no calibration block" + (id.empty() ? std::string() : " with id '" + id + "'"));
  } catch (const EVEKError& e) {
    throw InputError(file + ": " + e.what());
  }
}

void RequireUsable(const TMapCalibration& cal, const std::string& file) {
  // The shared check for commands that convert or export: it raises with the reason
  // UnusableCalibrationReason gives.
  if (const std::string reason = UnusableCalibrationReason(cal); !reason.empty())
    throw InputError(file + ": the calibration is not usable: " + reason);
}

namespace {

std::string PixelToGeo(const TMapCalibration& cal, const std::vector<std::string>& f) {
  if (f.size() != 2) throw InputError("expected X Y, got " + std::to_string(f.size()) + " fields");
  const std::int32_t x = cli::ParseInteger(f[0], "x"), y = cli::ParseInteger(f[1], "y");
  bool validLat, validLon;
  const double lat = cal.CalcLatitude(x, y, validLat), lon = cal.CalcLongitude(x, y, validLon);
  // A pixel converts only when both coordinates are reported valid and come out finite.
  if (!validLat || !validLon || !std::isfinite(lat) || !std::isfinite(lon))
    throw InputError("pixel " + f[0] + " " + f[1] + " has no valid position under this calibration");
  return Fixed(lat, 7) + ' ' + Fixed(lon, 7);
}

std::string GeoToPixel(const TMapCalibration& cal, const std::vector<std::string>& f) {
  if (f.size() != 2) throw InputError("expected LAT LON, got " + std::to_string(f.size()) + " fields");
  const double lat = cli::ParseNumber(f[0], "latitude"), lon = cli::ParseNumber(f[1], "longitude");
  // The latitude must lie within ±90; any longitude goes to CalcPixelCoords, which reports when it
  // gives no pixel.
  if (lat < -90 || lat > 90) throw InputError("latitude " + f[0] + " is outside -90..90");
  std::int32_t x = 0, y = 0;
  if (!cal.CalcPixelCoords(lat, lon, x, y))
    throw InputError("position " + f[0] + " " + f[1] + " has no valid pixel under this calibration");
  return std::to_string(x) + ' ' + std::to_string(y);
}

int Convert(std::vector<std::string> args, bool toGeo, std::istream& in, std::ostream& out, std::ostream& err) {
  TMapCalibration cal;
  std::string file, id;
  Load(cal, args, file, id);
  RequireUsable(cal, file);
  const auto convert = [&](const std::vector<std::string>& f) {
    return toGeo ? PixelToGeo(cal, f) : GeoToPixel(cal, f);
  };
  // Without coordinate arguments, RunBatch converts each line of in. Otherwise the arguments left
  // after the file name are the one position to convert.
  if (args.empty()) return cli::RunBatch(in, out, err, convert);
  out << convert(args) << '\n';
  return 0;
}

int Info(std::vector<std::string> args, std::ostream& out) {
  TMapCalibration cal;
  std::string file, id;
  Load(cal, args, file, id);
  if (!args.empty()) throw InputError("info takes no further arguments");
  const TCalibData& d = cal.CalibData();
  const TCalibModel model = cal.CalibModel();
  out << "model " << CalibModelKeywords[static_cast<std::size_t>(model)] << '\n';
  out << "map " << d.MapFName << '\n';
  out << "caption " << d.Caption << '\n';
  // The order in which the four corners of TCalibData are printed.
  static const char* const kCorners[] = {"top-left", "bottom-left", "bottom-right", "top-right"};
  out << "corners (latitude longitude)\n";
  for (std::size_t k = 0; k < 4; ++k)
    out << "  " << kCorners[k] << ' ' << Fixed(d.Corners[k].Latit, 5) << ' ' << Fixed(d.Corners[k].Longit, 5) << '\n';
  out << "resolution " << Fixed(d.Resolution, 3) << " m/px\n";
  out << "ellipsoid " << GeoEllipsoidId[static_cast<std::size_t>(d.Ellipsoid)] << '\n';
  if (model == TCalibModel::cmUTM) out << "utm zone " << d.UTMZone << (d.UTMSouth ? " south" : " north") << '\n';
  // The cmParabolicIp model fits graticule lines rather than points, so it reports the lines and
  // whether GratMat holds a fit.
  if (model == TCalibModel::cmParabolicIp) {
    out << "graticule lines " << d.NumCalLines << ", fitted " << (cal.GratMat().NrOfRows() > 1 ? "yes" : "no") << '\n';
  } else {
    double qx, qy;
    cal.CalibQuality(qx, qy);
    out << "points " << d.NumCalQuads << '\n';
    out << "rms residual: x " << Fixed(qx, 3) << " px, y " << Fixed(qy, 3) << " px\n";
  }
  // Done last, so that info prints what it read before an unusable calibration ends with exit
  // status 2.
  RequireUsable(cal, file);
  return 0;
}

}  // namespace

int RunVekCal(std::vector<std::string> args, std::istream& in, std::ostream& out, std::ostream& err) {
  // RunTool receives the usage text and this dispatcher. The command is args[0], and each command
  // gets a copy of the arguments after it.
  return cli::RunTool("vekcal", kUsage, args, out, err, {}, [&](std::vector<std::string>& args) {
    const std::string command = args[0];
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "fit") return Fit(std::move(rest), out);
    if (command == "px2geo") return Convert(std::move(rest), true, in, out, err);
    if (command == "geo2px") return Convert(std::move(rest), false, in, out, err);
    if (command == "info") return Info(std::move(rest), out);
    if (command == "residuals") return RunResiduals(std::move(rest), out);
    if (command == "export") return RunExport(std::move(rest), out);
    if (command == "import") return RunImport(std::move(rest), out);
    // The usage text follows the message for an unknown command.
    throw InputError("unknown command '" + command + "'\n" + kUsage);
  });
}

}  // namespace vek
