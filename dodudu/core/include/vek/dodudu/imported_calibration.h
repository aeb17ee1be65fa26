#pragma once
// What a reader of another program's calibration file delivers: calibration data and the model
// they suit, ready for TMapCalibration.

#include <vek/dodudu/calibration.h>

#include <cstdint>

namespace vek {

/// A calibration read from another format. Data holds the calibration points (latitude and
/// longitude in degrees, or UTM northing and easting under cmUTM with UTMZone, UTMSouth and
/// Ellipsoid set), the map image name and caption where the format has them; Corners and
/// Resolution are 0 (they follow from the fit).
struct TImportedCalibration {
  TCalibData Data;
  TCalibModel Model = TCalibModel::cmEquiRect;  ///< the model the points are meant for
  std::int32_t ImageWidth = 0;                  ///< map image width in pixels; 0 when not recorded
  std::int32_t ImageHeight = 0;                 ///< map image height in pixels; 0 when not recorded

  /// A calibration of Data under Model, fitted, with the image size (when recorded) and the
  /// map image name set.
  TMapCalibration ToCalibration() const {
    TMapCalibration calibration;
    calibration.SetMapImageSize(ImageWidth, ImageHeight);
    calibration.SetMapImageName(Data.MapFName);
    calibration.SetCalibData(Data);
    calibration.SetCalibModel(Model);
    return calibration;
  }
};

}  // namespace vek
