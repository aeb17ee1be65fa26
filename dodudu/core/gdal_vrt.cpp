/*
 * Builds a GDAL VRT document as text. It lists the calibration points as EPSG:4326 ground control
 * points and wraps the image as 1 to 4 byte bands. Inputs are checked first and rejected with
 * EVEKDodUduError before any output exists.
 */
#include <vek/dodudu/float_text.h>
#include <vek/dodudu/gdal_vrt.h>
#include <vek/dodudu/map_crs.h>
#include <vek/support/errors.h>
#include <vek/support/file_names.h>

namespace vek {
namespace {

// The text with the five XML special characters replaced by entities.
std::string XmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

// The colour names are indexed by band count minus one, then by band number minus one.
constexpr const char* kColours[4][4] = {
    {"Gray"}, {"Gray", "Alpha"}, {"Red", "Green", "Blue"}, {"Red", "Green", "Blue", "Alpha"}};

}  // namespace

std::string GdalVrtText(const TMapCalibration& calibration, std::string_view imageName, const TRasterShape& shape) {
  const TCalibModel model = calibration.CalibModel();
  const TCalibData& d = calibration.CalibData();
  if (model == TCalibModel::cmParabolicIp || model == TCalibModel::cmUndefined || ValidCalQuads(d) == 0)
    throw EVEKDodUduError("the calibration has no calibration points to write as GCPs");
  if (shape.Width < 1 || shape.Height < 1 || shape.Bands < 1 || shape.Bands > 4)
    throw EVEKDodUduError("a VRT needs an image of at least 1 x 1 pixels with 1 to 4 bands");
  MapCrsOf(calibration);  // checks the zone of a UTM calibration
  // A name that starts with a path separator counts as absolute and is written with
  // relativeToVRT="0"; any other name is resolved beside the VRT.
  const bool absolute = !imageName.empty() && IsPathSeparator(imageName[0]);
  std::string vrt = "<VRTDataset rasterXSize=\"" + std::to_string(shape.Width) + "\" rasterYSize=\"" +
                    std::to_string(shape.Height) + "\">\n";
  vrt += "  <GCPList Projection=\"EPSG:4326\">\n";
  for (std::int32_t i = 0; i < ValidCalQuads(d); ++i) {
    const TCalQuad& q = d.CalQuads[static_cast<std::size_t>(i)];
    // GeographicPosition gives the point's entered coordinates as latitude and longitude, matching
    // EPSG:4326; GCP X carries the longitude and Y the latitude.
    const TCoords c = GeographicPosition(calibration, q);
    vrt += "    <GCP Id=\"" + std::to_string(i + 1) + "\" Pixel=\"" + std::to_string(q.MapX) + "\" Line=\"" +
           std::to_string(q.MapY) + "\" X=\"" + ShortestFloatText(c.Longit) + "\" Y=\"" + ShortestFloatText(c.Latit) +
           "\"/>\n";
  }
  vrt += "  </GCPList>\n";
  for (std::int32_t band = 1; band <= shape.Bands; ++band) {
    vrt += "  <VRTRasterBand dataType=\"Byte\" band=\"" + std::to_string(band) + "\">\n";
    // The band check above keeps Bands in 1 to 4, so the kColours row has a name for every band
    // written.
    vrt += std::string("    <ColorInterp>") + kColours[shape.Bands - 1][band - 1] + "</ColorInterp>\n";
    vrt += "    <SimpleSource>\n";
    // The image name goes into element text, so it is escaped.
    vrt += "      <SourceFilename relativeToVRT=\"" + std::string(absolute ? "0" : "1") + "\">" + XmlEscaped(imageName) +
           "</SourceFilename>\n";
    vrt += "      <SourceBand>" + std::to_string(band) + "</SourceBand>\n";
    vrt += "    </SimpleSource>\n";
    vrt += "  </VRTRasterBand>\n";
  }
  return vrt + "</VRTDataset>\n";
}

}  // namespace vek
