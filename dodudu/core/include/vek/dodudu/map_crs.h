#pragma once
// The coordinate reference system of a calibration's own map coordinates, as GIS tools name it:
// WGS 84 geographic degrees, or a UTM zone in metres.

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/core_export.h>

#include <cstdint>
#include <string>

namespace vek {

/// A map coordinate system: WGS 84 geographic (longitude, latitude in degrees) or UTM (easting,
/// northing in metres) of a zone and hemisphere on an ellipsoid.
struct VEK_DODUDU_CORE_EXPORT TMapCrs {
  bool UTM = false;                                   ///< false: WGS 84 geographic
  std::int32_t Zone = 0;                              ///< UTM zone 1..60
  bool South = false;                                 ///< southern hemisphere (false northing 10 000 km)
  TGeoEllipsoid Ellipsoid = TGeoEllipsoid::gelWGS84;  ///< ellipsoid of the UTM projection

  /// The EPSG code: 4326, 32601..32660 (north) or 32701..32760 (south) on WGS 84; 0 when the
  /// system has none (UTM on another ellipsoid).
  std::int32_t EpsgCode() const;
};

/// The system a calibration's points are given in: UTM of the calibration's zone, hemisphere and
/// ellipsoid under cmUTM, WGS 84 geographic under every other model. Raises EVEKDodUduError
/// when a cmUTM calibration's zone lies outside 1..60.
VEK_DODUDU_CORE_EXPORT TMapCrs MapCrsOf(const TMapCalibration& calibration);

/// The geographic position (degrees) of a calibration point: its latitude and longitude, or
/// under cmUTM its northing and easting converted with the calibration's zone, hemisphere and
/// ellipsoid.
VEK_DODUDU_CORE_EXPORT TCoords GeographicPosition(const TMapCalibration& calibration, const TCalQuad& point);

/// UTM northing and easting (metres) of a position (degrees) in the given zone (1..60) and
/// hemisphere, also beyond the zone's edge (the transverse Mercator about the zone's meridian).
VEK_DODUDU_CORE_EXPORT void ProjectToUTMZone(double Lat, double Long, std::int32_t zone, bool south,
                                             TGeoEllipsoid ellipsoid, double& northing, double& easting);

/// The system as WKT (the OGC 1.0 form that .prj files use). WGS 84 systems carry their EPSG
/// authority. UTM on another ellipsoid: a transverse Mercator with the UTM parameters on an
/// unnamed datum "Unknown based on <ellipsoid> ellipsoid" with that ellipsoid's axes and no
/// datum shift, which is all a calibration records; GIS tools place such a map on its own
/// ellipsoid and cannot shift it to WGS 84 (an error of up to some hundred metres).
VEK_DODUDU_CORE_EXPORT std::string CrsWkt(const TMapCrs& crs);

}  // namespace vek
