// Reading and writing calibration blocks (format in calibration_file.h).

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/calibration_file.h>
#include <vek/dodudu/float_text.h>
#include <vek/dodudu/text_helpers.h>
#include <vek/dodudu/xml_tags.h>
#include <vek/support/ascii.h>
#include <vek/support/cp1252.h>
#include <vek/support/errors.h>
#include <vek/support/streams.h>
#include <vek/support/string_table.h>
#include <vek/support/tag_reader.h>
#include <vek/support/text_file.h>

#include <string>

#include "block_header.h"

namespace vek {

// The index into this table is the TCalibModel value: the writer looks up a model's keyword by its
// value, and ReadBlock turns a matching position back into a model. The last entry is written for
// any model value beyond the table.
const std::array<std::string, CalibModelCount> CalibModelKeywords = {
    "parabolicip", "biquadraticpn", "conicconformal", "millercylindrical", "equirect", "utm", "undefined"};

namespace {

// Raised when the number of [..] groups in a calline or calquads element differs from its npoints
// attribute.
constexpr std::string_view kCountMismatch = "specified number of calibration points and actual number does not match";
constexpr std::string_view kParsePrefix = "ParseCalibData: ";

// ---- writing ----

std::string Coordinate(double value) { return FloatToFixStr(value, 1, 5); }

// Writes the lines of one block through writeLn. streamStyle: the declaration, the resolution
// and the calquads element are always written.
template <class WriteLn>
void WriteBlock(WriteLn writeLn, bool declaration, bool streamStyle, std::string_view DataID, const TCalibData& d,
                TCalibModel model) {
  const auto modelIx = static_cast<std::size_t>(model);
  // An out-of-range model writes the last keyword, "undefined".
  const std::string& keyword =
      CalibModelKeywords[modelIx < CalibModelKeywords.size() ? modelIx : CalibModelKeywords.size() - 1];
  const auto ellipsoidIx = static_cast<std::size_t>(d.Ellipsoid);

  // File output writes the XML declaration only on request; stream output always writes it.
  if (declaration || streamStyle) writeLn("<?xml version=\"1.0\"?>");
  writeLn("");
  writeLn("<!-- TDodUdu Calibration / VEK Component Suite -->");
  // The signature is written as "VERIRorar"; IsBlockStart finds it in any letter case. The id, map
  // name and caption are converted from UTF-8 to Windows-1252, the encoding FindBlock converts
  // back from.
  writeLn("<" + XmlTagTable[xtDodudu] + " sig=\"VERIRorar\" vers=\"1.0\" id=\"" + Utf8ToCp1252(DataID) + "\" model=\"" +
          keyword + "\" map=\"" + Utf8ToCp1252(d.MapFName) + "\" caption=\"" + Utf8ToCp1252(d.Caption) + "\">");
  writeLn("<" + XmlTagTable[xtCorners] + ">");
  std::string line;
  // Every corner is written as "[lat,long] " with five decimals, so the line ends with a blank.
  for (const TCoords& c : d.Corners.C) line += "[" + Coordinate(c.Latit) + "," + Coordinate(c.Longit) + "] ";
  writeLn(line);
  writeLn("</" + XmlTagTable[xtCorners] + ">");
  // A resolution of 0 or less is omitted in file style; stream style writes it anyway.
  if (streamStyle || d.Resolution > 0)
    writeLn("<" + XmlTagTable[xtResolution] + ">" + FloatToFixStr(d.Resolution, 1, 3) + "</" +
            XmlTagTable[xtResolution] + ">");
  // Zone and hemisphere are written only for a real zone, so the -1 left by ClearCalibData writes
  // neither.
  if (d.UTMZone >= 1 && d.UTMZone <= 60) {
    writeLn("<" + XmlTagTable[xtUTMZone] + ">" + std::to_string(d.UTMZone) + "</" + XmlTagTable[xtUTMZone] + ">");
    writeLn("<" + XmlTagTable[xtUTMSouth] + ">" + BoolToStyledStr(d.UTMSouth, 0) + "</" + XmlTagTable[xtUTMSouth] +
            ">");
  }
  // An ellipsoid value outside GeoEllipsoidId writes the first id.
  writeLn("<" + XmlTagTable[xtEllipsoid] + ">" + GeoEllipsoidId[ellipsoidIx < GeoEllipsoidId.size() ? ellipsoidIx : 0] +
          "</" + XmlTagTable[xtEllipsoid] + ">");
  for (std::int32_t k = 0; k < ValidCalLines(d); ++k) {
    const TCalibLine& cl = d.CalLines[static_cast<std::size_t>(k)];
    const std::int32_t n = ValidLinePoints(cl);
    // npoints is the number of points actually written, so the reader's group-count check passes
    // on its own output.
    writeLn("<" + XmlTagTable[xtCalLine] + " type=\"" +
            (cl.LineType == TGratLineKind::gtlParallel ? "parallel" : "meridian") + "\" value=\"" +
            FloatToGeneralStr(cl.LineValue) + "\" npoints=\"" + std::to_string(n) + "\">");
    line.clear();
    for (std::int32_t p = 0; p < n; ++p) {
      const TPoint& pt = cl.CalPoints[static_cast<std::size_t>(p)];
      line += "[" + std::to_string(pt.X) + "," + std::to_string(pt.Y) + "] ";
    }
    writeLn(line);
    writeLn("</" + XmlTagTable[xtCalLine] + ">");
  }
  const std::int32_t quads = ValidCalQuads(d);
  // In file style a block without quads has no calquads element at all.
  if (streamStyle || quads > 0) {
    writeLn("<" + XmlTagTable[xtCalQuads] + " npoints=\"" + std::to_string(quads) + "\">");
    line.clear();
    for (std::int32_t i = 0; i < quads; ++i) {
      const TCalQuad& q = d.CalQuads[static_cast<std::size_t>(i)];
      line += "[" + Coordinate(q.Latitude) + "," + Coordinate(q.Longitude) + "," + std::to_string(q.MapX) + "," +
              std::to_string(q.MapY) + "] ";
    }
    writeLn(line);
    writeLn("</" + XmlTagTable[xtCalQuads] + ">");
  }
  writeLn("</" + XmlTagTable[xtDodudu] + ">");
}

// ---- reading ----

// Line and tag input from an open text file.
class FileInput {
 public:
  // Adapts an open TTextFile to the ReadLine/NextTag pair that FindBlock and ReadContents need.
  // Both readers draw on the same file, so reading continues from where the block's start line was
  // found.
  explicit FileInput(TTextFile& file) : F(file) {}
  bool ReadLine(std::string& line) { return F.ReadLn(line); }
  int NextTag(std::string& attributes, std::string& content) {
    return ReadNextTagInTextFile(F, XmlTagTable, XmlTagHighestIndex, attributes, content);
  }

 private:
  TTextFile& F;
};

// Line and tag input from a stream (lines end at LF; a CR before it is removed).
class StreamInput {
 public:
  explicit StreamInput(TStream& stream) : S(stream) {}
  // Once the stream has ended this returns false at once. A final line without LF is still
  // returned with true; the following call returns false.
  bool ReadLine(std::string& line) {
    if (Ended) return false;
    line = ReadStreamLine(S, Ended, static_cast<std::int32_t>(TLineEnd::LF));
    return !Ended || !line.empty();
  }
  int NextTag(std::string& attributes, std::string& content) {
    return ReadNextTagInStream(S, XmlTagTable, XmlTagHighestIndex, attributes, content);
  }

 private:
  TStream& S;
  bool Ended = false;
};

// The attributes of a block's start line that the readers use.
struct BlockStart {
  // id, model and map are taken from the lower-case copy of the line; only the caption keeps its
  // original case.
  std::string id;  // lower case
  bool hasModel = false;
  std::string model;    // lower case
  std::string mapName;  // lower case, UTF-8
  std::string caption;  // UTF-8
};

// Reads lines until a block start; for every block start calls onStart(start) and stops at the
// first whose identifier matches wanted (empty matches every block). Returns whether one did.
template <class Input, class OnStart>
bool FindBlock(Input& in, std::string_view DataID, OnStart onStart) {
  // On false, the fields the callback set already hold the values of the last block start seen,
  // because onStart runs for non-matching blocks too.
  const std::string wanted = WantedBlockId(DataID);
  std::string line;
  while (in.ReadLine(line)) {
    const std::string lower = LowerCase(line);
    if (!IsBlockStart(lower, XmlTagTable[xtDodudu])) continue;
    BlockStart start;
    start.id = StartLineValue(lower, lower, "id=\"");
    start.hasModel = lower.find("model=\"") != std::string::npos;
    start.model = StartLineValue(lower, lower, "model=\"");
    start.mapName = Cp1252ToUtf8(StartLineValue(lower, lower, "map=\""));
    // The caption is located in the lower-case copy but copied from the original line, at the same
    // offsets, so its letter case is preserved.
    start.caption = Cp1252ToUtf8(StartLineValue(lower, line, "caption=\""));
    onStart(start);
    if (wanted.empty() || start.id == wanted) return true;
  }
  return false;
}

// Calls f(group) for the text between each '[' and the next ']', in order, while a '[' comes
// before a ']'.
template <class F>
void ForEachGroup(std::string_view content, F f) {
  for (;;) {
    const std::size_t open = content.find('['), close = content.find(']');
    // Stops when a '[' or a ']' is missing, or when a ']' comes first. For example, "[1,2] [3,4]"
    // gives "1,2" then "3,4", while "]x[1]" gives nothing.
    if (open == std::string_view::npos || close == std::string_view::npos || open > close) return;
    f(content.substr(open + 1, close - open - 1));
    content.remove_prefix(close + 1);
  }
}

// 1-based position in text just after key, or 0 when key is absent.
std::int32_t After(std::string_view text, std::string_view key) {
  const std::size_t at = text.find(key);
  // Example: in `a value="5"` the key `value="` starts at 0-based index 2 and is 7 long, so the
  // result is 10, the 1-based position of '5'.
  return at == std::string_view::npos ? 0 : static_cast<std::int32_t>(at + key.size() + 1);
}

std::int32_t IntegerAfter(std::string_view text, std::string_view key) {
  std::int32_t pos = After(text, key);
  // A missing key gives 0 without scanning.
  return pos == 0 ? 0 : ScanInteger(text, pos);
}

// Reads the elements of a block up to its end tag into d. keepShortLines: graticule lines with
// fewer than 3 points stay. raise(text) raises the reader's error.
template <class Input, class Raise>
void ReadContents(Input& in, TCalibData& d, bool keepShortLines, Raise raise) {
  std::string attributes, content;
  for (;;) {
    const int tag = in.NextTag(attributes, content);
    // Elements whose tag is not handled below are passed over. Reading stops at the block's end
    // tag or at an invalid tag.
    if (tag == xtDoduduEnd || tag == xtInvalidTag) return;
    switch (tag) {
      case xtCalLine: {
        // A calline beyond MaxCalLines is skipped. Its content has already been consumed by
        // NextTag, so the next tag is read normally.
        if (ValidCalLines(d) >= MaxCalLines) break;  // beyond the table: ignored
        d.NumCalLines = ValidCalLines(d) + 1;
        TCalibLine& line = d.CalLines[static_cast<std::size_t>(d.NumCalLines - 1)];
        line.NumPoints = 0;
        std::string type;
        if (const std::int32_t at = After(attributes, "type=\""); at != 0) {
          // at - 1 is the 0-based start of the value. Without a closing quote, the rest of the
          // attributes becomes the type.
          const std::size_t end = attributes.find('"', static_cast<std::size_t>(at - 1));
          type =
              LowerCase(std::string_view(attributes)
                            .substr(static_cast<std::size_t>(at - 1), end == std::string::npos ? end : end - (at - 1)));
        }
        if (type == "parallel")
          line.LineType = TGratLineKind::gtlParallel;
        else if (type == "meridian")
          line.LineType = TGratLineKind::gtlMeridian;
        else
          raise("invalid type of graticule line: type=\"" + Cp1252ToUtf8(type) + "\"");
        std::int32_t pos = After(attributes, "value=\"");
        // A missing value attribute gives a line value of 0.
        line.LineValue = pos == 0 ? 0 : ScanFloat(attributes, true, dsPointOrComma, pos);
        const std::int32_t npoints = IntegerAfter(attributes, "npoints=\"");
        std::int32_t groups = 0;
        ForEachGroup(content, [&](std::string_view group) {
          ++groups;
          if (line.NumPoints >= MaxLinePoints) return;  // beyond the table: ignored
          std::int32_t p = 1;
          TPoint& pt = line.CalPoints[static_cast<std::size_t>(line.NumPoints++)];
          pt.X = ScanInteger(group, p);
          const std::size_t comma = group.find(',');
          // comma + 2 turns the 0-based comma index into the 1-based position just after it. A
          // group without a comma gets Y = 0.
          p = static_cast<std::int32_t>(comma + 2);
          pt.Y = comma == std::string_view::npos ? 0 : ScanInteger(group, p);
        });
        // groups counts every [..] group, including those dropped beyond MaxLinePoints. A missing
        // npoints reads as 0, so any group at all then raises.
        if (groups != npoints) raise(std::string(kCountMismatch));
        // The dropped line is removed by lowering the count, so the next calline reuses its slot.
        // At least 3 points are needed for RecalcGratMat's parabola fit.
        if (!keepShortLines && line.NumPoints < 3) --d.NumCalLines;
        break;
      }
      case xtCorners: {
        std::size_t k = 0;
        ForEachGroup(content, [&](std::string_view group) {
          if (k >= d.Corners.C.size()) return;  // beyond the table: ignored
          TCoords& c = d.Corners[k++];
          const std::size_t comma = group.find(',');
          std::int32_t p = 1;
          // Latitude is scanned only from the text before the comma; with no comma the whole group
          // is scanned and longitude is 0. Corners beyond the table are ignored.
          c.Latit = ScanFloat(group.substr(0, comma), true, dsPointOrComma, p);
          p = static_cast<std::int32_t>(comma + 2);
          c.Longit = comma == std::string_view::npos ? 0 : ScanFloat(group, true, dsPointOrComma, p);
        });
        break;
      }
      case xtResolution: {
        std::int32_t p = 1;
        d.Resolution = ScanFloat(content, true, dsPointOrComma, p);
        break;
      }
      case xtCalQuads: {
        const std::int32_t npoints = IntegerAfter(attributes, "npoints=\"");
        std::int32_t groups = 0;
        // Each calquads element replaces the quads read so far.
        d.NumCalQuads = 0;
        ForEachGroup(content, [&](std::string_view group) {
          ++groups;
          if (d.NumCalQuads >= MaxCalQuads) return;  // beyond the table: ignored
          TCalQuad& q = d.CalQuads[static_cast<std::size_t>(d.NumCalQuads++)];
          std::int32_t p = 1;
          // Fields are scanned with a decimal point only, because the comma separates fields; each
          // ++p steps over one comma.
          q.Latitude = ScanFloat(group, false, dsPoint, p);
          ++p;
          q.Longitude = ScanFloat(group, false, dsPoint, p);
          ++p;
          q.MapX = ScanInteger(group, p);
          ++p;
          q.MapY = ScanInteger(group, p);
        });
        if (groups != npoints) raise(std::string(kCountMismatch));
        break;
      }
      case xtUTMZone: {
        std::int32_t p = 1;
        d.UTMZone = ScanInteger(content, p);
        break;
      }
      case xtUTMSouth:
        // Anything but "true", in any case, reads as false.
        d.UTMSouth = LowerCase(content) == "true";
        break;
      case xtEllipsoid: {
        const int ix = StringIx(content, GeoEllipsoidId, GeoEllipsoidCount - 1);
        // An ellipsoid name not found in GeoEllipsoidId falls back to WGS84.
        d.Ellipsoid = ix > 0 ? static_cast<TGeoEllipsoid>(ix - 1) : TGeoEllipsoid::gelWGS84;
        break;
      }
      default:
        break;
    }
  }
}

// Reads the first matching block into data and model without going through a TMapCalibration. A
// start line without a model attribute means cmBiquadraticPn, and an unrecognised keyword means
// cmUndefined. Apart from NumCalLines, data is not cleared first, so fields the block does not
// contain keep their earlier values. Short graticule lines are kept, and errors are thrown with
// the "ParseCalibData: " prefix.
template <class Input>
bool Parse(Input& in, std::string_view DataID, TCalibData& data, TCalibModel& model) {
  const bool found = FindBlock(in, DataID, [&](const BlockStart& start) {
    model = TCalibModel::cmBiquadraticPn;
    if (start.hasModel) {
      const int ix = StringIx(start.model, CalibModelKeywords, CalibModelCount - 1);
      model = ix > 0 ? static_cast<TCalibModel>(ix - 1) : TCalibModel::cmUndefined;
    }
    data.MapFName = start.mapName;
    data.Caption = start.caption;
  });
  if (!found) return false;
  data.NumCalLines = 0;
  ReadContents(in, data, true,
               [](const std::string& text) { throw EVEKDodUduError(std::string(kParsePrefix) + text); });
  return true;
}

}  // namespace

void WriteRawCalDataToOpenXMLFile(TTextFile& file, bool declaration, std::string_view DataID, const TCalibData& data,
                                  TCalibModel model) {
  WriteBlock([&](const std::string& line) { file.WriteLn(line); }, declaration, false, DataID, data, model);
}

void WriteRawCalDataToStream(TStream& stream, std::string_view DataID, const TCalibData& data, TCalibModel model) {
  // Stream style: always writes the declaration, the resolution and the calquads element.
  WriteBlock([&](const std::string& line) { WriteLnStream(stream, line); }, true, true, DataID, data, model);
}

// Returns false when the file cannot be opened or holds no matching block.
bool ParseCalibData(std::string_view FName, std::string_view DataID, TCalibData& data, TCalibModel& model) {
  TTextFile file;
  if (!file.OpenRead(FName)) return false;
  FileInput in(file);
  return Parse(in, DataID, data, model);
}

bool ParseCalibData(TStream& stream, std::string_view DataID, TCalibData& data, TCalibModel& model) {
  StreamInput in(stream);
  return Parse(in, DataID, data, model);
}

// ---- the calibration's own blocks ----

template <class Input>
bool TMapCalibration::ReadBlock(Input& in, std::string_view DataID) {
  // Unlike Parse, the model keyword must match a table entry exactly, and a missing or unknown
  // model gives cmUndefined.
  const bool found = FindBlock(in, DataID, [&](const BlockStart& start) {
    FCalibModel = TCalibModel::cmUndefined;
    for (std::size_t i = 0; i < CalibModelKeywords.size(); ++i)
      if (start.hasModel && start.model == CalibModelKeywords[i]) FCalibModel = static_cast<TCalibModel>(i);
    FCalibData.MapFName = start.mapName;
    FCalibData.Caption = start.caption;
  });
  if (!found) return false;
  // Clearing comes after the start line has been read. It leaves MapFName and Caption alone, so
  // the values just set survive, and it also repaints.
  ClearCalibData();
  // Lines with fewer than 3 points are dropped here, and errors go through Raise with the owner's
  // context.
  ReadContents(in, FCalibData, false, [this](const std::string& text) { Raise(text); });
  RecalcGratMat();
  // A non-empty map name goes to the handler when one is set; otherwise it becomes the image name
  // directly.
  if (!FCalibData.MapFName.empty()) {
    if (FOnMapNameRead)
      FOnMapNameRead(FCalibData.MapFName);
    else
      FMapImgName = FCalibData.MapFName;
  }
  // Only the model is fitted here; extents and resolution are not recomputed.
  FitCurrentModel();
  return true;
}

bool TMapCalibration::ReadCalDataFromOpenXMLFile(TTextFile& file, std::string_view DataID) {
  FileInput in(file);
  return ReadBlock(in, DataID);
}

bool TMapCalibration::LoadCalDataFromXML(std::string_view FName, std::string_view DataID) {
  TTextFile file;
  if (!file.OpenRead(FName)) return false;
  return ReadCalDataFromOpenXMLFile(file, DataID);
}

bool TMapCalibration::LoadCalDataFromXML(TStream& InStream, std::string_view DataID) {
  StreamInput in(InStream);
  return ReadBlock(in, DataID);
}

void TMapCalibration::WriteCalDataToOpenXMLFile(TTextFile& file, bool declaration, std::string_view DataID) {
  // Extents and resolution are refreshed, and MapFName is overwritten with the current image name,
  // before the block is written.
  CalcExtentsAndResolution();
  FCalibData.MapFName = FMapImgName;
  WriteRawCalDataToOpenXMLFile(file, declaration, DataID, FCalibData, FCalibModel);
}

void TMapCalibration::SaveCalDataAsXML(std::string_view FileName, std::string_view DataID) {
  TTextFile file;
  file.Rewrite(FileName);
  // The whole file holds a single block, written with an XML declaration.
  WriteCalDataToOpenXMLFile(file, true, DataID);
  file.Close();
}

void TMapCalibration::SaveCalDataAsXML(TStream& OutStream, std::string_view DataID) {
  // Prepares the data as WriteCalDataToOpenXMLFile does, but writes in stream style.
  CalcExtentsAndResolution();
  FCalibData.MapFName = FMapImgName;
  WriteRawCalDataToStream(OutStream, DataID, FCalibData, FCalibModel);
}

}  // namespace vek
