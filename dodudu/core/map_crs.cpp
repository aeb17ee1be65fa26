/*
 * Describes a map's coordinate reference system and converts positions between it and geographic
 * degrees. MapCrsOf takes zone, hemisphere and ellipsoid from a UTM calibration and checks the
 * zone. EpsgCode and CrsWkt turn that description into an EPSG code and WKT text. ProjectToUTMZone
 * projects degrees into a given zone, and GeographicPosition turns calibration points back into
 * degrees. For calibrations that are not UTM, MapCrsOf returns a default-built description and
 * GeographicPosition passes the coordinates through unchanged.
 */
#include <vek/dodudu/float_text.h>
#include <vek/dodudu/map_crs.h>
#include <vek/geobasics/utm.h>
#include <vek/support/errors.h>

#include <numbers>

namespace vek {
namespace {

std::string Quoted(const std::string& text) { return '"' + text + '"'; }

std::string Authority(std::int32_t code) { return ",AUTHORITY[\"EPSG\"," + Quoted(std::to_string(code)) + "]"; }

std::string Parameter(const char* name, double value) {
  return ",PARAMETER[" + Quoted(name) + "," + ShortestFloatText(value) + "]";
}

// Only WGS 84 gets its standard names and EPSG authorities; any other ellipsoid gets a descriptive
// name built from the catalogue and no codes.
std::string GeographicWkt(TGeoEllipsoid ellipsoid) {
  const bool wgs84 = ellipsoid == TGeoEllipsoid::gelWGS84;
  const std::string name = wgs84 ? "WGS 84" : GeoEllipsoidName[static_cast<std::size_t>(ellipsoid)];
  const TEllipsoidAxes& axes = EllipsoidAxes(ellipsoid);
  std::string wkt = "GEOGCS[" + Quoted(wgs84 ? name : "Unknown based on " + name + " ellipsoid");
  wkt += ",DATUM[" + Quoted(wgs84 ? "WGS_1984" : "Not_specified_based_on_" + name + "_ellipsoid");
  // WGS 84 is defined by a and 1/f (NIMA TR8350.2: 298.257223563); the catalogue holds axes.
  const double rf = wgs84 ? 298.257223563 : RecipFlattening(ellipsoid);
  wkt += ",SPHEROID[" + Quoted(name) + "," + ShortestFloatText(axes.a) + "," + ShortestFloatText(rf) +
         (wgs84 ? Authority(7030) : "") + "]";
  wkt += wgs84 ? Authority(6326) + "]" : "]";
  wkt += ",PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]";
  return wkt + (wgs84 ? Authority(4326) : "") + "]";
}

}  // namespace

// UTM on an ellipsoid other than WGS 84 has no code and yields 0, which CrsWkt takes as a sign to
// leave out the authority. Zone 33 south gives 32733.
std::int32_t TMapCrs::EpsgCode() const {
  if (!UTM) return 4326;
  if (Ellipsoid != TGeoEllipsoid::gelWGS84) return 0;
  return (South ? 32700 : 32600) + Zone;
}

TMapCrs MapCrsOf(const TMapCalibration& calibration) {
  TMapCrs crs;
  if (calibration.CalibModel() != TCalibModel::cmUTM) return crs;
  const TCalibData& d = calibration.CalibData();
  if (d.UTMZone < 1 || d.UTMZone > 60)
    throw EVEKDodUduError("the UTM calibration has no valid zone (" + std::to_string(d.UTMZone) + ")");
  crs.UTM = true;
  crs.Zone = d.UTMZone;
  crs.South = d.UTMSouth;
  crs.Ellipsoid = d.Ellipsoid;
  return crs;
}

// In a UTM calibration point, Latitude holds the northing and Longitude the easting, which is why
// they are passed in easting, northing order.
TCoords GeographicPosition(const TMapCalibration& calibration, const TCalQuad& point) {
  if (calibration.CalibModel() != TCalibModel::cmUTM) return {point.Latitude, point.Longitude};
  const TCalibData& d = calibration.CalibData();
  TCoords c;
  UTMToLatLong(point.Longitude, point.Latitude, d.UTMZone, d.UTMSouth, d.Ellipsoid, c.Latit, c.Longit);
  return c;
}

// Converts degrees to radians and projects about the zone's central meridian. It then applies the
// UTM scale factor and false easting, adding the false northing only in the south.
void ProjectToUTMZone(double Lat, double Long, std::int32_t zone, bool south, TGeoEllipsoid ellipsoid,
                      double& northing, double& easting) {
  LatLongToTM(Lat * std::numbers::pi / 180, Long * std::numbers::pi / 180, UTMCentralMeridian(zone), ellipsoid, easting,
              northing);
  easting = easting * UTMScaleFactor + UTMFalseEasting;
  northing = northing * UTMScaleFactor + (south ? UTMFalseNorthingSouth : 0);
}

std::string CrsWkt(const TMapCrs& crs) {
  if (!crs.UTM) return GeographicWkt(TGeoEllipsoid::gelWGS84);
  const std::int32_t code = crs.EpsgCode();
  const std::string zone = std::to_string(crs.Zone) + (crs.South ? "S" : "N");
  const std::string name =
      code != 0 ? "WGS 84 / UTM zone " + zone
                : "UTM zone " + zone + " on the " + GeoEllipsoidName[static_cast<std::size_t>(crs.Ellipsoid)] + " ellipsoid";
  std::string wkt = "PROJCS[" + Quoted(name) + "," + GeographicWkt(crs.Ellipsoid);
  wkt += ",PROJECTION[\"Transverse_Mercator\"]";
  // The central meridian is 6 × zone − 183 degrees, so zone 32 gives 9.
  wkt += Parameter("latitude_of_origin", 0) + Parameter("central_meridian", 6.0 * crs.Zone - 183) +
         Parameter("scale_factor", 0.9996) + Parameter("false_easting", 500000) +
         Parameter("false_northing", crs.South ? 10000000 : 0);
  wkt += ",UNIT[\"metre\",1],AXIS[\"Easting\",EAST],AXIS[\"Northing\",NORTH]";
  return wkt + (code != 0 ? Authority(code) : "") + "]";
}

}  // namespace vek
