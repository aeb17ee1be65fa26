/*
 * Converts a map calibration to and from comma-separated ground-control-point text. The text has a
 * #CRS: line carrying WKT, a header line naming the columns, and one row per point. QgisPointsText
 * writes each calibration point with its map coordinate first and its pixel row negated, followed
 * by residuals from CalcCalibrationResiduals. ReadQgisPoints reads the lines in order: a #CRS:
 * line before the header may switch the model through TakeCrs, the first other non-comment line
 * becomes the column map, and each later row becomes a TCalQuad with the same sign flip undone.
 * Coordinate systems other than WGS 84 geographic or WGS 84 / UTM are refused.
 */
#include <vek/dodudu/calibration_residuals.h>
#include <vek/dodudu/float_text.h>
#include <vek/dodudu/map_crs.h>
#include <vek/dodudu/qgis_points.h>
#include <vek/support/ascii.h>
#include <vek/support/errors.h>

#include <cctype>
#include <cmath>
#include <optional>

#include "exchange_lines.h"

namespace vek {
namespace {

using detail::CommaFields;
using detail::FieldNumber;
using detail::LineRef;

// Marks the line whose remainder is the WKT; the writer puts a blank after it, and the reader
// honours it only before the header line.
constexpr std::string_view kCrsPrefix = "#CRS:";

// The number after the last EPSG identifier of a WKT (WKT 1 AUTHORITY["EPSG","4326"] or WKT 2
// ID["EPSG",4326]), or nothing.
std::optional<std::int32_t> LastEpsgCode(std::string_view wkt) {
  // rfind picks the last quoted EPSG in the text; the 6 added below is the length of that quoted
  // word.
  const std::size_t at = wkt.rfind("\"EPSG\"");
  if (at == std::string_view::npos) return std::nullopt;
  std::size_t i = at + 6;
  while (i < wkt.size() && (wkt[i] == ',' || wkt[i] == '"' || wkt[i] == ' ')) ++i;
  std::int32_t code = 0;
  std::size_t digits = 0;
  // At most nine digits are read, which keeps code below 10⁹ and inside int32_t; "32633" gives
  // 32633.
  for (; i < wkt.size() && std::isdigit(static_cast<unsigned char>(wkt[i])) && digits < 9; ++i, ++digits)
    code = code * 10 + (wkt[i] - '0');
  // An identifier with no digits after it, as in cut-off WKT, counts as having no code.
  if (digits == 0) return std::nullopt;
  return code;
}

// Sets the coordinate system of the imported points from the CRS line's WKT.
void TakeCrs(std::string_view wkt, const std::string& where, TImportedCalibration& result) {
  // Leaves result untouched, so the caller's geographic model stands.
  if (wkt.find_first_not_of(" \t") == std::string_view::npos) return;  // empty: geographic
  const std::optional<std::int32_t> code = LastEpsgCode(wkt);
  if (code == 4326) return;
  // 326xx is the north and 327xx the south series, with xx as the zone 1..60; 32733 gives zone 33,
  // south. The bare codes 32600 and 32700 fall outside both ranges.
  if (code && ((*code > 32600 && *code <= 32660) || (*code > 32700 && *code <= 32760))) {
    result.Model = TCalibModel::cmUTM;
    result.Data.UTMZone = *code % 100;
    result.Data.UTMSouth = *code > 32700;
    result.Data.Ellipsoid = TGeoEllipsoid::gelWGS84;
    return;
  }
  // Any other code, or WKT with no EPSG code, is refused with the line reference in front.
  throw EVEKDodUduError(where + ": the coordinate system " +
                        (code ? "EPSG:" + std::to_string(*code) : std::string("without an EPSG code")) +
                        " is not supported (WGS 84 geographic, EPSG:4326, or WGS 84 / UTM, EPSG:326xx/327xx)");
}

// Column positions of the header line.
struct TColumns {
  // Zero-based indexes into the fields of each data row.
  std::size_t MapX, MapY, SourceX, SourceY;
  // Absent when the header has no enable column; every row is then taken.
  std::optional<std::size_t> Enable;
  // Number of header names; each data row must have at least this many fields.
  std::size_t Count;
};

TColumns HeaderColumns(std::string_view line, const std::string& where) {
  const std::vector<std::string_view> names = CommaFields(line);
  // Matches names case-insensitively in ASCII, scanning columns left to right, so for a repeated
  // name the leftmost column wins.
  auto find = [&](std::initializer_list<std::string_view> wanted) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < names.size(); ++i)
      for (const std::string_view w : wanted)
        if (SameTextAscii(names[i], w)) return i;
    return std::nullopt;
  };
  // pixelX and pixelY are accepted in place of sourceX and sourceY.
  const auto mapX = find({"mapX"}), mapY = find({"mapY"}), sourceX = find({"sourceX", "pixelX"}),
             sourceY = find({"sourceY", "pixelY"});
  if (!mapX || !mapY || !sourceX || !sourceY)
    throw EVEKDodUduError(where + ": the header must name the columns mapX, mapY, sourceX and sourceY");
  return {*mapX, *mapY, *sourceX, *sourceY, find({"enable"}), names.size()};
}

}  // namespace

std::string QgisPointsText(const TMapCalibration& calibration) {
  const TCalibModel model = calibration.CalibModel();
  const TCalibData& d = calibration.CalibData();
  // A parabolic or undefined model, or one without valid points, is refused rather than written as
  // a header-only file.
  if (model == TCalibModel::cmParabolicIp || model == TCalibModel::cmUndefined || ValidCalQuads(d) == 0)
    throw EVEKDodUduError("the calibration has no calibration points to write as GCPs");
  std::string text = std::string(kCrsPrefix) + ' ' + CrsWkt(MapCrsOf(calibration)) + '\n';
  text += "mapX,mapY,sourceX,sourceY,enable,dX,dY,residual\n";
  const TCalibrationResiduals residuals = CalcCalibrationResiduals(calibration);
  // Non-finite coordinates are written as 0 so that each row stays numeric.
  auto number = [](double v) { return ShortestFloatText(std::isfinite(v) ? v : 0); };
  // Residuals to a ten-thousandth of a pixel, 0 where not computable; + 0.0 turns −0 into 0.
  auto residual = [](double v) { return ShortestFloatText(std::isfinite(v) ? std::round(v * 1e4) / 1e4 + 0.0 : 0); };
  for (std::int32_t i = 0; i < ValidCalQuads(d); ++i) {
    const TCalQuad& q = d.CalQuads[static_cast<std::size_t>(i)];
    // Residuals share the index of their calibration point. The pixel row is written negated, and
    // dY with it; pixel row 120 becomes sourceY -120, which ReadQgisPoints turns back. Every row
    // is written with enable 1.
    const TPointResidual& r = residuals.Points[static_cast<std::size_t>(i)];
    // Map X first: longitude or easting.
    text += number(q.Longitude) + ',' + number(q.Latitude) + ',' + std::to_string(q.MapX) + ',' +
            std::to_string(-static_cast<std::int64_t>(q.MapY)) + ",1," + residual(r.Dx) + ',' + residual(-r.Dy) + ',' +
            residual(r.Length) + '\n';
  }
  return text;
}

TImportedCalibration ReadQgisPoints(std::string_view text, std::string_view name) {
  TImportedCalibration result;
  // Starts as geographic with UTMZone -1; a #CRS: line naming a UTM code switches it before any
  // row is read.
  result.Model = TCalibModel::cmEquiRect;
  TCalibData& d = result.Data;
  d.UTMZone = -1;
  std::optional<TColumns> columns;
  const std::vector<std::string_view> lines = detail::TextLines(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    const std::string where = LineRef(name, n + 1);
    // A #CRS: line counts only before the header; after the header it falls to the '#' rule below
    // and is skipped.
    if (line.substr(0, kCrsPrefix.size()) == kCrsPrefix && !columns) {
      TakeCrs(line.substr(kCrsPrefix.size()), where, result);
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (!columns) {
      // The first line that is neither blank nor a comment is taken as the header.
      columns = HeaderColumns(line, where);
      continue;
    }
    const std::vector<std::string_view> f = CommaFields(line);
    // Fields beyond the header's count are allowed and ignored.
    if (f.size() < columns->Count)
      throw EVEKDodUduError(where + ": expected " + std::to_string(columns->Count) + " fields, got " +
                            std::to_string(f.size()));
    // An enable value of 0 drops the row; any other number keeps it.
    if (columns->Enable && FieldNumber(f[*columns->Enable], "enable", where) == 0) continue;
    // Checked before the point is built, so exactly MaxCalQuads enabled rows are accepted and the
    // next one is refused.
    if (d.NumCalQuads == MaxCalQuads)
      throw EVEKDodUduError(where + ": more than " + std::to_string(MaxCalQuads) + " enabled points");
    TCalQuad q;
    const double mapX = FieldNumber(f[columns->MapX], "mapX", where), mapY = FieldNumber(f[columns->MapY], "mapY", where);
    // Only geographic coordinates are range-checked, |latitude| ≤ 90 and |longitude| ≤ 360; UTM
    // eastings and northings pass unchecked.
    if (result.Model != TCalibModel::cmUTM && (std::fabs(mapY) > 90 || std::fabs(mapX) > 360))
      throw EVEKDodUduError(where + ": latitude " + std::string(f[columns->MapY]) + " or longitude " +
                            std::string(f[columns->MapX]) + " is out of range");
    q.Latitude = mapY;  // or northing
    q.Longitude = mapX;
    q.MapX = detail::PixelNumber(FieldNumber(f[columns->SourceX], "sourceX", where), "sourceX", where);
    // sourceY is negated back, so -120 gives pixel row 120, mirroring QgisPointsText.
    q.MapY = detail::PixelNumber(-FieldNumber(f[columns->SourceY], "sourceY", where), "sourceY", where);
    d.CalQuads[static_cast<std::size_t>(d.NumCalQuads++)] = q;
  }
  // A text with no data rows, or only disabled ones, is refused.
  if (d.NumCalQuads == 0) throw EVEKDodUduError(std::string(name) + ": no enabled points");
  return result;
}

}  // namespace vek
