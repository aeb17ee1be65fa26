/*
 * Parses a map calibration text file into calibration data. The header lines give the caption,
 * image file name and datum; later lines give the projection, up to MaxCalQuads control points and
 * the image size. Points are first gathered and converted only after the whole file has been read,
 * because a UTM map needs its zone chosen from all points before any point in degrees can be
 * projected. Errors name the file, and also the line where one applies.
 */
#include <vek/dodudu/calibration_file.h>
#include <vek/dodudu/calibration_residuals.h>
#include <vek/dodudu/map_crs.h>
#include <vek/dodudu/ozi_map.h>
#include <vek/support/ascii.h>
#include <vek/support/cp1252.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "exchange_lines.h"

namespace vek {
namespace {

using detail::CommaFields;
using detail::FieldNumber;
using detail::LineRef;

// A point line as read: its pixel and either a position in degrees or grid coordinates.
struct TOziPoint {
  std::int32_t X = 0, Y = 0;
  // Set for points given in degrees; when it is empty, the zone, hemisphere, easting and northing
  // hold the point.
  std::optional<TCoords> Position;
  std::int32_t Zone = 0;
  bool South = false;
  double Easting = 0, Northing = 0;
  std::string Where;
};

// A case-insensitive ASCII prefix test.
bool StartsWithText(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() && SameTextAscii(line.substr(0, prefix.size()), prefix);
}

// The name without blanks, for comparisons like "WGS 84" = "WGS84".
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != ' ') out += c;
  return out;
}

// Degrees and minutes with a hemisphere letter (positive, negative) to signed degrees.
double DegreesMinutes(std::string_view deg, std::string_view min, std::string_view letter, const char* letters,
                      double limit, const std::string& where) {
  // Empty minutes count as 0. The sign of the degrees is dropped and only the hemisphere letter
  // decides it, so 12, 30, S gives −12.5.
  const double d = FieldNumber(deg, "degrees", where), m = min.empty() ? 0 : FieldNumber(min, "minutes", where);
  if (m < 0 || m >= 60) throw EVEKDodUduError(where + ": minutes " + std::string(min) + " are outside 0..60");
  const double value = std::fabs(d) + m / 60;
  // The limit applies to the combined value, so 90° 30' is rejected for a latitude.
  if (value > limit)
    throw EVEKDodUduError(where + ": " + std::string(deg) + "° " + std::string(min) + "' is beyond " +
                          std::to_string(static_cast<int>(limit)) + "°");
  // Only a single letter is accepted; anything else becomes a blank and fails the check.
  const char upper = letter.size() == 1 ? AsciiUpper(letter[0]) : ' ';
  if (upper != letters[0] && upper != letters[1])
    throw EVEKDodUduError(where + ": hemisphere '" + std::string(letter) + "' is not " + letters[0] + " or " +
                          letters[1]);
  return upper == letters[1] ? -value : value;
}

// Fields 2 and 3 hold the pixel, fields 6..11 the degrees and fields 13..16 the grid coordinates.
// When both forms are present, the degrees win.
std::optional<TOziPoint> ReadPoint(std::string_view line, const std::string& where) {
  const std::vector<std::string_view> f = CommaFields(line);
  if (f.size() < 4 || (f[2].empty() && f[3].empty())) return std::nullopt;  // an unused slot
  TOziPoint p;
  p.Where = where;
  p.X = detail::PixelNumber(FieldNumber(f[2], "x", where), "x", where);
  p.Y = detail::PixelNumber(FieldNumber(f[3], "y", where), "y", where);
  if (f.size() >= 12 && !f[6].empty() && !f[9].empty()) {
    p.Position = TCoords{DegreesMinutes(f[6], f[7], f[8], "NS", 90, where),
                         DegreesMinutes(f[9], f[10], f[11], "EW", 180, where)};
  } else if (f.size() >= 17 && !f[13].empty() && !f[14].empty() && !f[15].empty()) {
    const double zone = FieldNumber(f[13], "zone", where);
    // The zone must be a whole number, so 33.5 is rejected.
    if (zone < 1 || zone > 60 || zone != std::floor(zone))
      throw EVEKDodUduError(where + ": UTM zone " + std::string(f[13]) + " is outside 1..60");
    p.Zone = static_cast<std::int32_t>(zone);
    p.Easting = FieldNumber(f[14], "easting", where);
    p.Northing = FieldNumber(f[15], "northing", where);
    if (!SameTextAscii(f[16], "N") && !SameTextAscii(f[16], "S"))
      throw EVEKDodUduError(where + ": hemisphere '" + std::string(f[16]) + "' is not N or S");
    p.South = SameTextAscii(f[16], "S");
  } else {
    throw EVEKDodUduError(where + ": the point has a pixel but neither a position in degrees nor grid coordinates");
  }
  return p;
}

// Blanks are removed before comparing, so differences in spacing do not matter. Any name that is
// not recognised falls back to the biquadratic polynomial model.
TCalibModel ProjectionModel(std::string_view projection) {
  const std::string p = WithoutBlanks(projection);
  if (SameTextAscii(p, "Latitude/Longitude")) return TCalibModel::cmEquiRect;
  if (SameTextAscii(p, "TransverseMercator") || SameTextAscii(p, "(UTM)UniversalTransverseMercator"))
    return TCalibModel::cmUTM;
  return TCalibModel::cmBiquadraticPn;
}

// Zone and hemisphere of a UTM map: those of the first grid point, else of the mean position.
void ChooseZone(const std::vector<TOziPoint>& points, TCalibData& d) {
  // The loop returns at the first grid point, so the averaged position counts only when every
  // point is in degrees. A mean longitude of 10.5 gives floor(190.5 / 6) + 1 = 32, and the clamp
  // keeps 180° in zone 60.
  double lat = 0, lon = 0;
  for (const TOziPoint& p : points) {
    if (!p.Position) {
      d.UTMZone = p.Zone;
      d.UTMSouth = p.South;
      return;
    }
    lat += p.Position->Latit;
    lon += p.Position->Longit;
  }
  lat /= static_cast<double>(points.size());
  lon /= static_cast<double>(points.size());
  d.UTMZone = std::clamp(static_cast<std::int32_t>(std::floor((lon + 180) / 6)) + 1, 1, 60);
  d.UTMSouth = lat < 0;
}

}  // namespace

TImportedCalibration ReadOziMap(std::string_view text, std::string_view name) {
  const std::vector<std::string_view> lines = detail::TextLines(text);
  if (lines.empty() || !StartsWithText(lines[0], "OziExplorer Map Data File"))
    throw EVEKDodUduError(LineRef(name, 1) + ": not an OziExplorer map file (its first line must begin with "
                                            "'OziExplorer Map Data File')");
  TImportedCalibration result;
  TCalibData& d = result.Data;
  // Stays −1 for maps that are not UTM, since only ChooseZone sets it.
  d.UTMZone = -1;
  if (lines.size() > 1) d.Caption = Cp1252ToUtf8(lines[1]);
  // Only the file name part of the image path is kept.
  if (lines.size() > 2) d.MapFName = Cp1252ToUtf8(StripPath(lines[2]));
  if (lines.size() > 4) {
    // Only the first field of the fifth line is checked as the datum.
    const std::string datum(CommaFields(lines[4])[0]);
    if (!SameTextAscii(WithoutBlanks(datum), "WGS84"))
      throw EVEKDodUduError(LineRef(name, 5) + ": the datum '" + Cp1252ToUtf8(datum) +
                            "' cannot be mapped (only WGS 84 calibrations are supported)");
  }
  std::optional<std::size_t> projectionLine;
  std::vector<TOziPoint> points;
  // Scanning starts after the header lines. A later projection line overrides an earlier one,
  // because both the model and the remembered line are replaced.
  for (std::size_t n = 5; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    const std::string where = LineRef(name, n + 1);
    if (StartsWithText(line, "Map Projection,")) {
      projectionLine = n;
      result.Model = ProjectionModel(CommaFields(line)[1]);
    } else if (StartsWithText(line, "Point") && line.size() > 5 && line[5] >= '0' && line[5] <= '9') {
      if (std::optional<TOziPoint> p = ReadPoint(line, where)) {
        // The check comes before the push, so exactly MaxCalQuads points are accepted and one more
        // throws.
        if (points.size() == static_cast<std::size_t>(MaxCalQuads))
          throw EVEKDodUduError(where + ": more than " + std::to_string(MaxCalQuads) + " points");
        points.push_back(std::move(*p));
      }
    } else if (StartsWithText(line, "IWH,")) {
      const std::vector<std::string_view> f = CommaFields(line);
      if (f.size() < 4) throw EVEKDodUduError(where + ": the IWH line needs a width and a height");
      result.ImageWidth = detail::PixelNumber(FieldNumber(f[2], "width", where), "width", where);
      result.ImageHeight = detail::PixelNumber(FieldNumber(f[3], "height", where), "height", where);
      if (result.ImageWidth < 1 || result.ImageHeight < 1)
        throw EVEKDodUduError(where + ": the image size must be positive");
    }
  }
  if (!projectionLine) throw EVEKDodUduError(std::string(name) + ": no 'Map Projection' line");
  // The projection text is read again from its remembered line, both for error messages and for
  // the UTM grid check.
  const std::string projection(CommaFields(lines[*projectionLine])[1]);
  const std::int32_t minimum = MinimumCalQuads(result.Model);
  if (points.size() < static_cast<std::size_t>(minimum))
    throw EVEKDodUduError(std::string(name) + ": the projection '" + Cp1252ToUtf8(projection) + "' maps to the " +
                          CalibModelKeywords[static_cast<std::size_t>(result.Model)] + " model, which needs " +
                          std::to_string(minimum) + " points; the file has " + std::to_string(points.size()));
  const bool utm = result.Model == TCalibModel::cmUTM;
  // Grid coordinates are usable only when the projection name, with blanks removed, starts with
  // "(UTM)"; other transverse mercator maps must give their points in degrees.
  const bool gridIsUTM = utm && WithoutBlanks(projection).find("(UTM)") == 0;
  if (utm) ChooseZone(points, d);
  for (const TOziPoint& p : points) {
    TCalQuad q;
    q.MapX = p.X;
    q.MapY = p.Y;
    // Points in degrees on a UTM map are projected into the chosen zone and stored as northing in
    // Latitude and easting in Longitude, the same layout that grid points use.
    if (p.Position && utm) {
      ProjectToUTMZone(p.Position->Latit, p.Position->Longit, d.UTMZone, d.UTMSouth, d.Ellipsoid, q.Latitude,
                       q.Longitude);
    } else if (p.Position) {
      q.Latitude = p.Position->Latit;
      q.Longitude = p.Position->Longit;
    } else if (!gridIsUTM) {
      throw EVEKDodUduError(p.Where + ": grid coordinates of the projection '" + Cp1252ToUtf8(projection) +
                            "' cannot be mapped; give the point in degrees");
    } else if (p.Zone != d.UTMZone || p.South != d.UTMSouth) {
      throw EVEKDodUduError(p.Where + ": the point lies in UTM zone " + std::to_string(p.Zone) +
                            (p.South ? "S" : "N") + ", the map in zone " + std::to_string(d.UTMZone) +
                            (d.UTMSouth ? "S" : "N"));
    } else {
      q.Latitude = p.Northing;
      q.Longitude = p.Easting;
    }
    // NumCalQuads cannot pass MaxCalQuads here, because the point count was capped while reading.
    d.CalQuads[static_cast<std::size_t>(d.NumCalQuads++)] = q;
  }
  return result;
}

}  // namespace vek
