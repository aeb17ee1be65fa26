#pragma once
// The calibration file: calibrations saved as small XML-like text blocks, several per file or
// stream, each marked by a signature and an identifier. This header has the free-standing
// writer and parser of a TCalibData; TMapCalibration (calibration.h) reads and writes its own
// calibration with the same format.
//
// The format is line-oriented, not general XML: no escaping, the block's start tag stands on
// one line, and attributes are found by plain text search. One byte per character (Windows-1252;
// the API's strings are UTF-8 and are converted, characters 1252 cannot hold become '?'), lines
// end in CR LF. A block as written:
//
//   <?xml version="1.0"?>                                  (only when asked for)
//                                                          (an empty line)
//   <!-- TDodUdu Calibration / VEK Component Suite -->
//   <dodudu sig="VERIRorar" vers="1.0" id="ID" model="equirect" map="MAP" caption="CAPTION">
//   <corners>
//   [52.50000,13.40000] [52.00000,13.40000] [52.00000,14.00000] [52.50000,14.00000]
//   </corners>
//   <resolution>51.322</resolution>                        (file: only when > 0)
//   <utmzone>33</utmzone>                                  (only for zones 1..60)
//   <utmsouth>FALSE</utmsouth>
//   <ellipsoid>gelWGS84</ellipsoid>
//   <calline type="parallel" value="52.5" npoints="3">     (one per graticule line)
//   [10,200] [300,190] [600,205]
//   </calline>
//   <calquads npoints="3">                                 (file: only with points)
//   [52.50000,13.40000,0,0] [52.00000,13.40000,0,800] [52.00000,14.00000,600,800]
//   </calquads>
//   </dodudu>
//
// Corners are written top-left, bottom-left, bottom-right, top-right; every bracket group ends
// with one blank. Coordinates have 5 decimals and resolutions 3, with '.'; a line value is
// written in the general format with the decimal separator of the host's locale
// (FloatToGeneralStr) and read with '.' or ','. Under cmUTM the points hold northing and easting.
//
// Reading a block: the first line (from the input's position on) that contains "<dodudu" and
// "VERIRorar" in any letter case and whose id attribute equals the wanted identifier (letter
// case ignored; an empty wanted identifier takes the first block) starts it; the map name is
// taken in lower case, the caption as written (both cut at the next double quote). The elements
// up to "</dodudu>" fill the calibration; unknown tags are passed over. The input is left after
// the end tag, so further blocks can be read. Malformed numbers read as 0 (or what could be
// read). Input beyond the tables (more than 25 calline elements, 10 points in one, 4 corner
// groups, 200 calibration points) is ignored, so a file can never write beyond them; an
// ellipsoid not in GeoEllipsoidId reads as gelWGS84 and an unknown model keyword as cmUndefined.

#include <vek/dodudu/calibration_records.h>
#include <vek/dodudu/core_export.h>

#include <array>
#include <string>
#include <string_view>

namespace vek {

class TTextFile;
class TStream;

/// The model keywords of the calibration file, indexed by TCalibModel: "parabolicip",
/// "biquadraticpn", "conicconformal", "millercylindrical", "equirect", "utm", "undefined".
extern VEK_DODUDU_CORE_EXPORT const std::array<std::string, CalibModelCount> CalibModelKeywords;

/// Writes one calibration block with identifier DataID for data and model at the position of an
/// open text file (open for writing), with the XML declaration when declaration is true. The
/// resolution is written only when it is > 0, the calibration points only when there are any.
/// Counts beyond the tables are written as the table size. Raises
/// std::filesystem::filesystem_error when writing fails.
VEK_DODUDU_CORE_EXPORT void WriteRawCalDataToOpenXMLFile(TTextFile& file, bool declaration, std::string_view DataID,
                                                         const TCalibData& data, TCalibModel model);

/// Writes one block as WriteRawCalDataToOpenXMLFile, but to a stream (through WriteLnStream) and
/// in the stream's style: the declaration, the resolution and the calquads element always.
VEK_DODUDU_CORE_EXPORT void WriteRawCalDataToStream(TStream& stream, std::string_view DataID, const TCalibData& data,
                                                    TCalibModel model);

/// Parses the block DataID (empty: the first block) of the file FName into data and model.
/// Returns false, changing nothing, when the file cannot be opened; false when no block
/// matches (then model, map name and caption hold what the last block start passed on the way
/// set). At a block start the model defaults to cmBiquadraticPn. The record is not cleared:
/// NumCalLines becomes 0 and only what the block contains is overwritten; graticule lines with
/// fewer than 3 points are kept. No fit runs. Raises EVEKDodUduError
/// `ParseCalibData: invalid type of graticule line: type="<value>"` or "ParseCalibData:
/// specified number of calibration points and actual number does not match" for a malformed
/// block (data then partly read).
VEK_DODUDU_CORE_EXPORT bool ParseCalibData(std::string_view FName, std::string_view DataID, TCalibData& data,
                                           TCalibModel& model);

/// ParseCalibData from the stream's position (each byte one character); leaves the stream after
/// the block's end tag.
VEK_DODUDU_CORE_EXPORT bool ParseCalibData(TStream& stream, std::string_view DataID, TCalibData& data,
                                           TCalibModel& model);

}  // namespace vek
