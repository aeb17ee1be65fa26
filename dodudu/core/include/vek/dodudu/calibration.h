#pragma once
// TMapCalibration: the calibration of one map image and every operation on it: entering,
// removing and restoring calibration input, the six calibration models and their fits, the
// conversions between map pixels and geographic coordinates, corners, resolution and quality,
// and reading and writing calibration blocks (the calibration file functions are in
// calibration_file.h).
//
// Pixel positions are always positions in the full-size map image (column x to the right, row
// y downwards, (0, 0) the top-left pixel), never window positions. Geographic coordinates are
// degrees, latitude positive north, longitude positive east; under cmUTM the calibration points
// hold UTM northing and easting in metres instead.
//
// The map control owns one TMapCalibration and forwards its calibration methods to it. What the
// engine needs from the control comes in through plain setters: the map image's name and size
// (SetMapImageName, SetMapImageSize), a repaint callback and the control's name for messages
// (OwnerLink()), and the handler that loads a map image named by a calibration block
// (SetOnMapNameRead). Without an owner everything works headless: a repaint does nothing and
// messages name the component "".
//
// Errors: the editing operations raise EVEKDodUduError with a component message
// (`Component "<Name>": <text>`); the readers of calibration blocks raise it for malformed
// blocks. Fits and conversions never raise: invalid results show in a flag or a Boolean result.
// Not thread-safe: one calibration belongs to one thread (the user-interface thread).

#include <vek/dodudu/calibration_records.h>
#include <vek/dodudu/core_export.h>
#include <vek/dodudu/owner_link.h>
#include <vek/geobasics/ellipsoids.h>
#include <vek/support/matrix.h>
#include <vek/support/rounding.h>
#include <vek/support/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vek {

class TTextFile;
class TStream;

/// Called by the calibration readers after a block was read, with the map file name the block
/// named (not empty), before the model is fitted: the map control loads that image here (and
/// sets the image name and size, which the conic fit reads).
using TMapNameReadEvent = std::function<void(const std::string& MapFName)>;

/// The calibration of one map image.
///
/// Models, their input and the least input their fit needs:
///  - cmParabolicIp: graticule lines; a parabola per line, interpolation between the two nearest
///    lines (2 parallels and 2 meridians with at least 3 points each);
///  - cmBiquadraticPn: calibration points; φ and λ as second-order polynomials of x and y, and
///    x and y of φ and λ, by least squares (6 points);
///  - cmConicConformal: calibration points; an apex search, φ linear in the distance from the
///    apex, λ linear in the angle around it (3 points);
///  - cmMillerCylindrical: calibration points; x linear in λ, y linear in ln tan(π/4 + 0.4·φ)
///    (3 points);
///  - cmEquiRect: calibration points; affine maps both ways by least squares (3 points);
///  - cmUTM: calibration points in northing/easting; the cmEquiRect fit on UTM coordinates, UTM
///    conversion to and from latitude/longitude (3 points);
///  - cmUndefined: no input; every conversion is invalid.
///
/// The map control's part around the calibration file property: setting the file name loads it
/// when the file exists (FileExistsResolved; then the name is kept and LoadCalDataFromXML(name, "")
/// runs, with the control's image loader installed by SetOnMapNameRead), otherwise the control
/// clears its image name and size (SetMapImageName(""), SetMapImageSize(0, 0)) and keeps the old
/// file name; then it repaints.
class VEK_DODUDU_CORE_EXPORT TMapCalibration {
 public:
  /// A new calibration: all fields zero, model cmUndefined, the graticule matrix 5 × 1 zeros,
  /// both restore flags false, no map image (name empty, size 0 × 0).
  TMapCalibration();

  /// Copies everything, the owner link and the map-name handler included (a detached copy
  /// repaints and loads through the same owner): a control copies another's calibration with
  /// Assign instead.
  TMapCalibration(const TMapCalibration&) = default;
  TMapCalibration& operator=(const TMapCalibration&) = default;

  /// Copies the whole calibration state of source (calibration data, model, graticule matrix,
  /// parameter tables, restore buffers, map image name and size). The owner link and the
  /// map-name handler stay this object's own.
  void Assign(const TMapCalibration& source);

  // ---- link to the owning control ----

  /// The repaint callback and name source of the owning control.
  TOwnerLink& OwnerLink() { return FLink; }
  const TOwnerLink& OwnerLink() const { return FLink; }

  /// Installs the handler that loads the map image a calibration block names (may be empty).
  /// Without a handler the readers only record the name (SetMapImageName).
  void SetOnMapNameRead(TMapNameReadEvent handler) { FOnMapNameRead = std::move(handler); }

  /// Records the size of the map image in pixels (each ≥ 0; negative values are stored as 0).
  /// The owner calls it whenever the image changes. CalcExtentsAndResolution takes the corners
  /// at (width, height) and the conic fit starts its apex search inside this size. No refit.
  void SetMapImageSize(std::int32_t width, std::int32_t height);
  /// Width of the map image in pixels (0 without an image).
  std::int32_t MapImgWidth() const { return FMapImgWidth; }
  /// Height of the map image in pixels (0 without an image).
  std::int32_t MapImgHeight() const { return FMapImgHeight; }
  /// Records the file name of the map image shown (empty = no map). The writers store it as the
  /// block's map name. Only a record: nothing is loaded.
  void SetMapImageName(const std::string& name) { FMapImgName = name; }
  /// The file name of the map image recorded by SetMapImageName or by a reader.
  const std::string& MapImageName() const { return FMapImgName; }

  // ---- calibration data and model ----

  /// The calibration data.
  const TCalibData& CalibData() const { return FCalibData; }
  /// Replaces the calibration data as they are: no refit, no repaint (call RecalcCalibration).
  void SetCalibData(const TCalibData& data) { FCalibData = data; }

  /// The current calibration model.
  TCalibModel CalibModel() const { return FCalibModel; }
  /// Makes model current and runs RecalcCalibration. The input of every model is kept; the
  /// parameters of the model left behind are not cleared. A value outside TCalibModel is
  /// taken as cmUndefined.
  void SetCalibModel(TCalibModel model);

  /// UTM zone of the calibration data (1..60; −1 after ClearCalibData, 0 in a new calibration).
  std::int32_t UTMZone() const { return FCalibData.UTMZone; }
  /// Stores the zone when 1 ≤ zone ≤ 60; ignores other values. No refit, no repaint.
  void SetUTMZone(std::int32_t zone);
  /// hemiSouth when the calibration's UTMSouth is set, else hemiNorth.
  THemisphere UTMHemisphere() const { return FCalibData.UTMSouth ? THemisphere::hemiSouth : THemisphere::hemiNorth; }
  /// Sets UTMSouth exactly for hemiSouth. No refit, no repaint.
  void SetUTMHemisphere(THemisphere hemisphere) { FCalibData.UTMSouth = hemisphere == THemisphere::hemiSouth; }

  // ---- calibration points (every edit refits; see the member documentation) ----

  /// Adds a point at pixel (PixPosX, PixPosY) to the graticule line of kind GratLineKind and
  /// value LineValue (degrees; equal means bit-for-bit equal), appending the line when none
  /// matches. Model cmParabolicIp only; otherwise raises EVEKDodUduError "current calibration
  /// model does not support this version of AddCalibPoint" and changes nothing. With 25 lines
  /// (and no match) or 10 points on the line nothing is stored. Then RecalcCalibration runs in
  /// every case. Returns true when the point was stored.
  bool AddCalibPoint(TGratLineKind GratLineKind, double LineValue, std::int32_t PixPosX, std::int32_t PixPosY);

  /// Appends a calibration point (Latit, Longit in degrees) at pixel (PixPosX, PixPosY) and
  /// refits the model (no graticule fit); with 200 points already nothing is stored and the
  /// result is false. Repaints in both cases. Models cmBiquadraticPn, cmConicConformal,
  /// cmMillerCylindrical and cmEquiRect only; otherwise raises EVEKDodUduError "current
  /// calibration model does not support this version of AddCalibPoint".
  bool AddCalibPoint(double Latit, double Longit, std::int32_t PixPosX, std::int32_t PixPosY);

  /// Appends a UTM calibration point (Northing, Easting in metres) at pixel (PixPosX, PixPosY),
  /// like the latitude/longitude form. Model cmUTM only (else the message above). Zone and
  /// Hemisphere must equal UTMZone and UTMHemisphere (set them before the first point);
  /// otherwise raises EVEKDodUduError "UTM zone parameter changed" and changes nothing.
  bool AddCalibPoint(double Northing, double Easting, std::int32_t Zone, THemisphere Hemisphere, std::int32_t PixPosX,
                     std::int32_t PixPosY);

  /// Removes the first point at exactly (PixPosX, PixPosY) from the first graticule line of
  /// that kind and value; the line's last point takes its place, and a line left empty is
  /// replaced by the last line. Then RecalcCalibration. Model cmParabolicIp only; otherwise
  /// raises EVEKDodUduError "current calibration model does not support this version of
  /// RemoveCalibPoint". The restore buffer is not touched. Returns true when a point was removed.
  bool RemoveCalibPoint(TGratLineKind GratLineKind, double LineValue, std::int32_t PixPosX, std::int32_t PixPosY);

  /// Removes the input point nearest to pixel (PixPosX, PixPosY), however far (squared pixel
  /// distance; on a tie the lower number wins): under cmParabolicIp a graticule point, under the
  /// point models a calibration point. The point is kept for RestoreLastDeletedCalPoint. Then
  /// RecalcCalibration in every model. Returns false (nothing removed, buffers unchanged) under
  /// cmUndefined or without input.
  bool RemoveCalibPoint(std::int32_t PixPosX, std::int32_t PixPosY);

  /// Adds back the point removed last by the nearest-point RemoveCalibPoint, through the
  /// AddCalibPoint of the current model (graticule buffer under cmParabolicIp, point buffer
  /// otherwise; UTM points with the current zone and hemisphere). Restores once: the buffer is
  /// disarmed afterwards, unless AddCalibPoint raised. Nothing under cmUndefined.
  void RestoreLastDeletedCalPoint();

  /// Clears the calibration input and results: no lines (their stale contents stay), no points
  /// (all 200 zeroed), corners (0, 0), resolution 0, UTMZone −1, UTMSouth false, Ellipsoid
  /// gelWGS84, the graticule matrix 5 × 1 zeros, the affine and polynomial parameters 0. Keeps
  /// the model, map name, caption, restore buffers and the Miller and conic parameters (those
  /// two models therefore convert with their previous parameters until refitted with enough
  /// points). Repaints; runs no fit.
  void ClearCalibData();

  // ---- fits ----

  /// Fits a parabola to every graticule line with at least 3 points (parallels: y in x,
  /// meridians: x in y) into GratMat() and returns true when at least 2 parallels and 2
  /// meridians were fitted; otherwise GratMat() becomes one row of zeros and the result is false.
  /// A line with fewer than 3 points keeps its kind and value in its row, with NaN (not fitted)
  /// in the coefficient columns 3 to 5; the conversions pass over such rows.
  bool RecalcGratMat();

  /// Fits the second-order polynomials both ways by least squares (CalParsPLSP, CalParsSPPL).
  /// All 24 parameters are zeroed first; a set stays zero when its solve fails (fewer than 6
  /// points, or the solver aborted or did not converge).
  void CalcBiquadraticCalibration();

  /// Fits the conic model (ConicPars) by the apex search: 500 trial apexes on a shrinking 5 × 5
  /// grid (steps 10⁶ halved down to 1) around the middle of the image and the points, each with
  /// two regressions. With fewer than 3 points the parameters are left as they are.
  void CalcConicCalibration();

  /// Fits the Miller model (MillercylPar) by two linear regressions. With fewer than 3 points
  /// the parameters are left as they are.
  void CalcMillerCylCalibration();

  /// Fits the affine maps both ways by least squares (EquRectPLSP, EquRectSPPL), on the points'
  /// latitude/longitude (cmEquiRect) or northing/easting (cmUTM). All 12 parameters are zeroed
  /// first; a set stays zero when its solve fails (fewer than 3 points, abort, no convergence).
  void CalcEquiRectCalibration();

  // ---- conversions ----

  /// Latitude (degrees; northing-based for cmUTM) of pixel (x, y). valid is false (result 0)
  /// under cmUndefined, under cmParabolicIp without 2 fitted parallels and 2 fitted meridians,
  /// and under cmMillerCylindrical with a zero y scale. Divisions by zero in the formulas
  /// (coinciding graticule lines, the conic apex itself) give non-finite values with valid true.
  /// Allocates nothing.
  double CalcLatitude(std::int32_t x, std::int32_t y, bool& valid) const;
  /// CalcLatitude of the point's X and Y.
  double CalcLatitude(TPoint APoint, bool& valid) const { return CalcLatitude(APoint.X, APoint.Y, valid); }
  /// Longitude (degrees) of pixel (x, y); valid as for CalcLatitude (the Miller x scale for
  /// cmMillerCylindrical).
  double CalcLongitude(std::int32_t x, std::int32_t y, bool& valid) const;
  /// CalcLongitude of the point's X and Y.
  double CalcLongitude(TPoint APoint, bool& valid) const { return CalcLongitude(APoint.X, APoint.Y, valid); }

  /// The pixel (x, y) of latitude Lat and longitude Long (degrees), rounded to nearest (ties to
  /// even). Under cmUTM the position is projected into the UTM zone it lies in (not the map's).
  /// Under cmUndefined x and y are not written and the result is true (check the model first
  /// where a definite position is needed). Under cmParabolicIp the result is false when the
  /// graticule has fewer than 4 rows (x, y not written) or its intersection diverges. Under
  /// every model a pixel that is not finite or beyond the 32-bit range is reported false (x, y
  /// then hold the saturated rounding, 0 for NaN). Allocates nothing.
  bool CalcPixelCoords(double Lat, double Long, std::int32_t& x, std::int32_t& y) const;

  /// The unrounded pixel (px, py) of latitude Lat and longitude Long (degrees) under the point
  /// models (cmBiquadraticPn, cmConicConformal, cmMillerCylindrical, cmEquiRect, cmUTM: the
  /// position is projected into the map's own UTM zone), where CalcPixelCoords rounds. False, px
  /// and py NaN, under cmParabolicIp and cmUndefined and for a conic model without a fit; false
  /// when the pixel is not finite. Allocates nothing.
  bool CalcPixelPosition(double Lat, double Long, double& px, double& py) const;
  /// The unrounded pixel of UTM Northing and Easting (metres) under cmUTM; false (px, py NaN)
  /// under every other model.
  bool CalcPixelPositionUTM(double Northing, double Easting, double& px, double& py) const;

  /// The pixel of UTM Northing and Easting (metres) under cmUTM; under every other model x = y =
  /// 0 and false. A non-finite or out-of-range pixel is reported false as in CalcPixelCoords.
  bool CalcPixelCoordsUTM(double Northing, double Easting, std::int32_t& x, std::int32_t& y) const;

  /// The pixel row at which the UTM grid line of northing N (metres) crosses pixel column x.
  /// Does not check the model. A non-finite result (e.g. an uncalibrated map) saturates like
  /// RoundInt: NaN gives 0.
  std::int32_t CalcUTMyFromNorthingX(double N, std::int32_t x) const;
  /// The pixel column at which the UTM grid line of easting E (metres) crosses pixel row y;
  /// as CalcUTMyFromNorthingX.
  std::int32_t CalcUTMxFromEastingY(double E, std::int32_t y) const;

  /// Recomputes the calibration's Corners (at the pixels (0, 0), (0, H), (W, H), (W, 0) of the
  /// image size W × H; invalid conversions store 0) and Resolution: the great-circle distance
  /// (sphere of 6378000 m) between the pixels (0, H div 2) and (W, H div 2), plus π or 2π times
  /// that radius when the longitude grows by more than 180° or 360° between them, divided by W;
  /// 0 when W < 1.
  void CalcExtentsAndResolution();

  /// True when (Latit, Longit) lies strictly inside the calibration's corner quadrilateral
  /// (PositionInMap with the calibration's Corners).
  bool IsPositionWithinMap(double Latit, double Longit) const;

  /// Full recalculation: RecalcGratMat, the fit of the current model, CalcExtentsAndResolution,
  /// then a repaint.
  void RecalcCalibration();

  /// Quality of a point-based calibration: the root mean square, over all calibration points,
  /// of the difference between the pixel CalcPixelCoords predicts (CalcPixelCoordsUTM under
  /// cmUTM) and the point's pixel, in x (QualX) and y (QualY), in pixels. 0 under cmParabolicIp
  /// and cmUndefined and without points; NaN when a point's predicted pixel is invalid.
  void CalibQuality(double& QualX, double& QualY) const;

  // ---- calibration blocks (formats in calibration_file.h) ----

  /// Recomputes corners and resolution, records MapImageName() as the map name of the
  /// calibration data, and writes the block with identifier DataID (and the XML declaration
  /// when declaration is true) to an open text file (open for writing), at its position.
  void WriteCalDataToOpenXMLFile(TTextFile& file, bool declaration, std::string_view DataID);
  /// Creates or overwrites FileName and writes one block with the declaration. Raises
  /// std::filesystem::filesystem_error when the file cannot be written.
  void SaveCalDataAsXML(std::string_view FileName, std::string_view DataID);
  /// Writes one block (declaration, resolution and the points always included) at the
  /// stream's position, after the same preparation as WriteCalDataToOpenXMLFile.
  void SaveCalDataAsXML(TStream& OutStream, std::string_view DataID);

  /// Reads the block with identifier DataID (letter case ignored; empty = the first block)
  /// from an open text file (open for reading), from its current line on, into this
  /// calibration: ClearCalibData, then the block's contents, then RecalcGratMat, the map-name
  /// handler (when the block names a map) and the fit of the block's model. Corners and
  /// resolution are kept as read. Every block start passed on the way sets the model, map name
  /// and caption, even when it is not the one wanted. Leaves the file after the block's end tag.
  /// Returns true when the block was found and read, whether or not a graticule could be
  /// fitted (false when there is none; then the calibration data are unchanged). Raises
  /// EVEKDodUduError with a component message for an unknown graticule line type
  /// (`invalid type of graticule line: type="<value>"`) or a point count that differs from the
  /// npoints attribute ("specified number of calibration points and actual number does not
  /// match"); the calibration is then partly read. Input beyond the tables (more than 25 lines,
  /// 10 points on a line, 4 corners, 200 points) is ignored, never written beyond them.
  bool ReadCalDataFromOpenXMLFile(TTextFile& file, std::string_view DataID);
  /// Opens FName and reads the block DataID as ReadCalDataFromOpenXMLFile; false when the file
  /// cannot be opened.
  bool LoadCalDataFromXML(std::string_view FName, std::string_view DataID);
  /// Reads the block DataID from the stream's position (each byte one character) as
  /// ReadCalDataFromOpenXMLFile; leaves the stream after the block's end tag.
  bool LoadCalDataFromXML(TStream& InStream, std::string_view DataID);

  // ---- fitted parameters (read only; indexes from 0 where the tables count from 1) ----

  /// Fitted graticule lines: 5 columns × one row per line (1.0 parallel / 0.0 meridian, line
  /// value, k0, k1, k2 of y = k0 + k1·x + k2·x² for a parallel, x = k0 + k1·y + k2·y² for a
  /// meridian).
  const TMatrix& GratMat() const { return FGratMat; }
  /// [0] latitude, [1] longitude as (1, x, y, x², x·y, y²) coefficients (cmBiquadraticPn).
  const std::array<std::array<double, 6>, 2>& CalParsPLSP() const { return FCalParsPLSP; }
  /// [0] x, [1] y as (1, φ, λ, φ², φ·λ, λ²) coefficients (cmBiquadraticPn).
  const std::array<std::array<double, 6>, 2>& CalParsSPPL() const { return FCalParsSPPL; }
  /// [0] latitude (northing), [1] longitude (easting) as (1, x, y) coefficients.
  const std::array<std::array<double, 3>, 2>& EquRectPLSP() const { return FEquRectPLSP; }
  /// [0] x, [1] y as (1, φ, λ) coefficients (northing, easting for cmUTM).
  const std::array<std::array<double, 3>, 2>& EquRectSPPL() const { return FEquRectSPPL; }
  /// [0] = (P11, P12): y = P11·ln tan(π/4 + 0.4·φ) + P12; [1] = (P21, P22): x = P21·λ(rad) + P22.
  const std::array<std::array<double, 2>, 2>& MillercylPar() const { return FMillercylPar; }
  /// Apex x0, y0 (pixels), then C3, C4 of φ = C3·ρ + C4 and C5, C6 of λ = C5·arctan((x − x0)/(y − y0)) + C6.
  const std::array<double, 6>& ConicPars() const { return FConicPars; }

  /// Whether a calibration point (RestoreBiQuad) or a graticule point (RestoreParaIp) can be
  /// restored, and the buffers themselves.
  bool RestoreBiQuadOK() const { return FRestoreBiQuadOK; }
  bool RestoreParaIpOK() const { return FRestoreParaIpOK; }
  const TCalQuad& BiQuadOops() const { return FBiQuadOops; }
  const TCalibLine& ParaIpOops() const { return FParaIpOops; }

 private:
  // Refit: the fit of the current model, then CalcExtentsAndResolution.
  void Refit();
  // The fit of the current model alone.
  void FitCurrentModel();
  // Raises EVEKDodUduError with the component message text.
  [[noreturn]] void Raise(std::string_view text) const;
  // The parabolic interpolation of latitude (parallels) or longitude (meridians).
  double GraticuleInterpolation(bool parallels, std::int32_t x, std::int32_t y, bool& valid) const;
  // The inverse of the parabolic interpolation.
  bool GraticuleInverse(double Lat, double Long, std::int32_t& x, std::int32_t& y) const;
  // The conversions of the models that are not evaluated inline.
  double CalcLatitudeOther(std::int32_t x, std::int32_t y, bool& valid) const;
  // The geographic position of pixel (X, Y) under cmUTM: the affine fit gives northing and
  // easting, the UTM inverse the position.
  TCoords UTMPosition(double X, double Y) const;
  double CalcLongitudeOther(std::int32_t x, std::int32_t y, bool& valid) const;
  bool CalcPixelCoordsOther(double Lat, double Long, std::int32_t& x, std::int32_t& y) const;

  // p1 + p2·u + p3·v.
  static double Affine(const std::array<double, 3>& p, double u, double v) { return p[0] + p[1] * u + p[2] * v; }
  // a1 + a2·u + a3·v + a4·u² + a5·u·v + a6·v².
  static double Quadratic(const std::array<double, 6>& a, double u, double v) {
    return a[0] + a[1] * u + a[2] * v + a[3] * u * u + a[4] * u * v + a[5] * v * v;
  }
  // Rounds a computed pixel; false when either coordinate is not finite or beyond 32 bits.
  static bool StorePixel(double px, double py, std::int32_t& x, std::int32_t& y) {
    x = RoundInt(px);
    y = RoundInt(py);
    return IsRoundable(px) && IsRoundable(py);
  }
  // Shared reading of a block after its start line; the source is a text file or a stream.
  template <class Source>
  bool ReadBlock(Source& source, std::string_view DataID);

  TOwnerLink FLink;
  TMapNameReadEvent FOnMapNameRead;
  std::string FMapImgName;
  std::int32_t FMapImgWidth = 0;
  std::int32_t FMapImgHeight = 0;

  TCalibData FCalibData;
  TCalibModel FCalibModel = TCalibModel::cmUndefined;
  TMatrix FGratMat;
  std::array<std::array<double, 3>, 2> FEquRectSPPL{};
  std::array<std::array<double, 3>, 2> FEquRectPLSP{};
  std::array<std::array<double, 6>, 2> FCalParsPLSP{};
  std::array<std::array<double, 6>, 2> FCalParsSPPL{};
  std::array<std::array<double, 2>, 2> FMillercylPar{};
  std::array<double, 6> FConicPars{};
  TCalQuad FBiQuadOops;
  bool FRestoreBiQuadOK = false;
  TCalibLine FParaIpOops;
  bool FRestoreParaIpOK = false;
};

// The affine and second-order conversions run per pixel of every drawn line: they are inline,
// the other models are evaluated in conversions.cpp.

inline double TMapCalibration::CalcLatitude(std::int32_t x, std::int32_t y, bool& valid) const {
  switch (FCalibModel) {
    case TCalibModel::cmEquiRect:
      valid = true;
      return Affine(FEquRectPLSP[0], x, y);
    case TCalibModel::cmBiquadraticPn:
      valid = true;
      return Quadratic(FCalParsPLSP[0], x, y);
    default:
      return CalcLatitudeOther(x, y, valid);
  }
}

inline double TMapCalibration::CalcLongitude(std::int32_t x, std::int32_t y, bool& valid) const {
  switch (FCalibModel) {
    case TCalibModel::cmEquiRect:
      valid = true;
      return Affine(FEquRectPLSP[1], x, y);
    case TCalibModel::cmBiquadraticPn:
      valid = true;
      return Quadratic(FCalParsPLSP[1], x, y);
    default:
      return CalcLongitudeOther(x, y, valid);
  }
}

inline bool TMapCalibration::CalcPixelCoords(double Lat, double Long, std::int32_t& x, std::int32_t& y) const {
  switch (FCalibModel) {
    case TCalibModel::cmEquiRect:
      return StorePixel(Affine(FEquRectSPPL[0], Lat, Long), Affine(FEquRectSPPL[1], Lat, Long), x, y);
    case TCalibModel::cmBiquadraticPn:
      return StorePixel(Quadratic(FCalParsSPPL[0], Lat, Long), Quadratic(FCalParsSPPL[1], Lat, Long), x, y);
    default:
      return CalcPixelCoordsOther(Lat, Long, x, y);
  }
}

/// True when (Latit, Longit) lies strictly inside the quadrilateral of the four corners (in
/// TCorners order), tested in the plane of (latitude, longitude): all four signed cross products
/// of the edges with the point have the same strict sign. A point on an edge or a corner is
/// outside, and so is every point when all corners coincide. Assumes a convex quadrilateral and
/// does not wrap longitudes.
VEK_DODUDU_CORE_EXPORT bool PositionInMap(double Latit, double Longit, const TCornerArray& Corners);

/// PositionInMap's test with the corners' edge differences taken once, for testing many positions
/// against the same corners (same arithmetic, same results; no branch per position).
class TMapQuadrilateral {
 public:
  explicit TMapQuadrilateral(const TCornerArray& Corners) : FCorners(Corners) {
    for (std::size_t j = 0; j < 4; ++j) {
      const TCoords& before = Corners[(j + 3) % 4];
      FDLat[j] = before.Latit - Corners[j].Latit;
      FDLong[j] = before.Longit - Corners[j].Longit;
    }
  }
  /// The signed cross product of edge j (0..3: from corner j - 1, or 3 for j = 0, to corner j)
  /// with the point; its sign says on which side of the edge's line the point lies.
  double Edge(std::size_t j, double Latit, double Longit) const {
    return EdgeLongitudeTerm(j, Longit) + EdgeLatitudeTerm(j, Latit);
  }
  /// Edge's term that depends on the longitude only.
  double EdgeLongitudeTerm(std::size_t j, double Longit) const { return FDLat[j] * (FCorners[j].Longit - Longit); }
  /// Edge's term that depends on the latitude only.
  double EdgeLatitudeTerm(std::size_t j, double Latit) const { return FDLong[j] * (Latit - FCorners[j].Latit); }
  /// The difference of corners that edge j's cross product multiplies with the point's longitude
  /// (index 0) and latitude (index 1).
  std::array<double, 2> EdgeFactors(std::size_t j) const { return {FDLat[j], FDLong[j]}; }
  /// True when (Latit, Longit) lies strictly inside (see PositionInMap): edges 1 to 3 have the
  /// strict sign of edge 0.
  bool Contains(double Latit, double Longit) const {
    const double r = Edge(0, Latit, Longit);
    bool in = true;
    for (std::size_t j = 1; j < 4; ++j) in &= Edge(j, Latit, Longit) * r > 0;
    return in;
  }
  const TCornerArray& Corners() const { return FCorners; }

 private:
  TCornerArray FCorners;
  std::array<double, 4> FDLat{}, FDLong{};
};

}  // namespace vek
