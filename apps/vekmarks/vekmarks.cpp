/*
 * Converts landmark files to GeoJSON and back, and lists the entries of symbol repository files,
 * for the vekmarks command line. RunVekMarks takes out --id, checks the command and its argument
 * count, and calls ToGeoJson, FromGeoJson or ListSymbols. Errors in arguments or input are thrown
 * as InputError with a message; only a failed write in from-geojson returns a status itself. Both
 * directions go through TLandMarkList. FeatureOf and TFeatureReader::ReadProperties use the same
 * property names, so an attribute added to one must be added to the other.
 */
#include "vekmarks.h"

#include <vek/cli/cli.h>
#include <vek/dodudu/landmark_list.h>
#include <vek/dodudu/symbol_repository.h>
#include <vek/support/ascii.h>
#include <vek/support/cp1252.h>
#include <vek/support/date_time.h>
#include <vek/support/errors.h>
#include <vek/support/hex.h>
#include <vek/support/text_file.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>

namespace vek {
namespace {

using cli::InputError;
using Json = nlohmann::ordered_json;

// Every argument error message ends with this text, so it also serves as the help shown on a
// mistake.
constexpr const char* kUsage =
    "usage: vekmarks COMMAND ARGUMENTS [--id ID]\n"
    "\n"
    "  to-geojson FILE              print the landmarks of a landmark file as a GeoJSON\n"
    "                               FeatureCollection of Point features [long, lat, alti]\n"
    "  from-geojson IN.geojson OUT  write the Point features of a GeoJSON FeatureCollection\n"
    "                               as the landmark file OUT\n"
    "  symbols FILE                 list the entries of a symbol repository file\n"
    "\n"
    "--id selects the block of FILE by its id (letter case ignored; without it, the first block)\n"
    "and gives from-geojson the id of the block it writes.\n"
    "Feature properties are named after the attributes of the landmark file: class, usertag,\n"
    "element (Plus, Square, Triangle, Circle, ArrowFrom, ArrowTo, CrossBox, Spade, Cross,\n"
    "User-Defined), colorfg, colorbg, capfgcol, capbgcol (8 hexadecimal digits $00BBGGRR),\n"
    "size, transp, dir, leng, id, date (ISO 8601, YYYY-MM-DDTHH:MM:SS), captext, capsize,\n"
    "capfnm, captransp, capdir, capdx, capdy, caphal, capval, capfst (four digits 0 or 1:\n"
    "bold, italic, underline, strike-out). from-geojson gives missing (or null) properties\n"
    "the landmark default and ignores properties it does not know.\n";

// Used for file names, ids and texts in messages; nothing inside the quotes is escaped.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Why a file gave no block: it cannot be opened, or it holds no block with that id.
[[noreturn]] void RaiseNoBlock(const std::string& file, const std::string& id, const char* what) {
  // The file is opened again only to tell the two causes apart; nothing is read from it.
  TTextFile probe;
  if (!probe.OpenRead(file)) throw InputError("cannot open " + Quoted(file));
  // An empty id means the first block was asked for, so the message then names no id.
  throw InputError(std::string("no ") + what + " block" + (id.empty() ? "" : " with id " + Quoted(id)) + " in " +
                   Quoted(file));
}

// ---- landmark file to GeoJSON ----

std::string IsoDate(TDateTime time) {
  // Slices the 14-character compact form at offsets 0, 4, 6, 8, 10 and 12 into
  // yyyy-mm-ddTHH:MM:SS, the form TFeatureReader::Date reads back.
  const std::string c = FormatDateTimeCompact(time);  // yyyymmddHHMMSS
  return c.substr(0, 4) + '-' + c.substr(4, 2) + '-' + c.substr(6, 2) + 'T' + c.substr(8, 2) + ':' + c.substr(10, 2) +
         ':' + c.substr(12, 2);
}

// Digit i is '1' when the style with ordinal i is set, so TFontStyle ordinals 0..3 must stay bold,
// italic, underline, strike-out as the usage text reads them; bold with underline gives 1010.
std::string FontStyleDigits(TFontStyles styles) {
  std::string digits(4, '0');
  for (std::size_t i = 0; i < 4; ++i)
    if (styles.Contains(static_cast<TFontStyle>(i))) digits[i] = '1';
  return digits;
}

// Coordinates are written longitude first, as GeoJSON orders them, and the altitude is always the
// third number. Colors become 8 hex digits and texts their ToString form.
Json FeatureOf(const TLandMark& lm) {
  const TSymbolProperties& s = lm.SymbolProps;
  const TLMTextProperties& c = lm.Caption;
  Json p = Json::object();
  p["class"] = lm.ClassFlag;
  p["usertag"] = lm.Tag;
  p["element"] = LMTypeName(s.Kind);
  p["colorfg"] = Hex(s.FGColor, 8);
  p["colorbg"] = Hex(s.BGColor, 8);
  p["size"] = s.Size;
  p["transp"] = s.Transparent;
  p["dir"] = s.Direction;
  p["leng"] = s.Length;
  p["id"] = lm.Identifier.ToString();
  p["date"] = IsoDate(lm.Time);
  p["captext"] = c.Text.ToString();
  p["capsize"] = c.Size;
  p["capfnm"] = c.FontName;
  p["capfgcol"] = Hex(c.FGColor, 8);
  p["capbgcol"] = Hex(c.BGColor, 8);
  p["captransp"] = c.Transparent;
  p["capdir"] = c.Direction;
  p["capdx"] = c.dx;
  p["capdy"] = c.dy;
  // Alignments go out as plain numbers, which Byte reads back in the range 0..255.
  p["caphal"] = static_cast<unsigned>(c.HAlignment);
  p["capval"] = static_cast<unsigned>(c.VAlignment);
  p["capfst"] = FontStyleDigits(c.FontStyles);
  Json geometry = Json::object();
  geometry["type"] = "Point";
  geometry["coordinates"] = Json::array({lm.Longitude, lm.Latitude, lm.Altitude});
  Json feature = Json::object();
  feature["type"] = "Feature";
  feature["geometry"] = std::move(geometry);
  feature["properties"] = std::move(p);
  return feature;
}

// A block that cannot be loaded makes RaiseNoBlock throw, so a call that returns always returns 0.
int ToGeoJson(const std::string& file, const std::string& id, std::ostream& out) {
  TLandMarkList list;
  if (!list.LoadLandMarks(file, id)) RaiseNoBlock(file, id, "landmark");
  Json collection = Json::object();
  collection["type"] = "FeatureCollection";
  collection["features"] = Json::array();
  // Features keep the order of the list.
  for (const TLandMark& lm : list.LandMarks()) collection["features"].push_back(FeatureOf(lm));
  out << collection.dump(2) << '\n';
  return 0;
}

// ---- GeoJSON to landmark file ----

// Reads the properties of one feature into a landmark, with messages naming the feature.
class TFeatureReader {
 public:
  // Only a reference to the feature is kept, so a reader must not outlive the parsed document. The
  // number is the feature's 1-based position, used in messages.
  TFeatureReader(std::size_t number, const Json& feature) : FNumber(number), FFeature(feature) {}

  // Every field starts from the defaults, so absent or null properties keep the landmark default.
  // The position is checked first. A missing or null properties member is allowed and leaves every
  // property at its default.
  TLandMark Read(const TLandMark& defaults) const {
    TLandMark lm = defaults;
    ReadPosition(lm);
    if (FFeature.contains("properties") && !FFeature["properties"].is_null()) {
      if (!FFeature["properties"].is_object()) Fail("properties: expected an object");
      ReadProperties(FFeature["properties"], lm);
    }
    return lm;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw InputError("feature " + std::to_string(FNumber) + ": " + what);
  }

  void ReadPosition(TLandMark& lm) const {
    // value() with a null default makes a missing type fail the comparison instead of throwing.
    if (!FFeature.is_object() || FFeature.value("type", Json()) != "Feature") Fail("expected a GeoJSON Feature");
    // A missing member becomes a null Json, so the is_object check rejects a missing geometry and
    // a wrong type alike.
    const Json& geometry = FFeature.contains("geometry") ? FFeature["geometry"] : Json();
    if (!geometry.is_object() || geometry.value("type", Json()) != "Point") Fail("expected a Point geometry");
    const Json& c = geometry.contains("coordinates") ? geometry["coordinates"] : Json();
    // A position of two numbers keeps the default altitude.
    if (!c.is_array() || c.size() < 2 || c.size() > 3)
      Fail("expected coordinates [longitude, latitude] or [longitude, latitude, altitude]");
    for (const Json& v : c)
      if (!v.is_number()) Fail("coordinates: expected numbers, got " + v.dump());
    lm.Longitude = c[0].get<double>();
    lm.Latitude = c[1].get<double>();
    if (c.size() == 3) lm.Altitude = c[2].get<double>();
    // The range checks catch positions written latitude first: [50, 120], meant as 50 N 120 E, is
    // read as latitude 120 and rejected.
    if (lm.Latitude < -90 || lm.Latitude > 90)
      Fail("latitude " + c[1].dump() + " is outside -90..90 (positions are [longitude, latitude] in degrees)");
    if (lm.Longitude < -180 || lm.Longitude > 180)
      Fail("longitude " + c[0].dump() + " is outside -180..180 (positions are [longitude, latitude] in degrees)");
  }

  // The property `name` when it is present and not null.
  static const Json* Find(const Json& p, const char* name) {
    // A null value counts as absent, so every reader below keeps the default for null.
    const auto it = p.find(name);
    return it == p.end() || it->is_null() ? nullptr : &*it;
  }

  // Accepts a JSON number that is whole and within min..max: 3 or 3.0 pass, 3.5 and "3" fail. NaN
  // from a non-number also fails the floor test. A JSON integer is read directly; a whole float is
  // converted from its double.
  void Integer(const Json& p, const char* name, std::int64_t min, std::int64_t max, std::int64_t& field) const {
    const Json* v = Find(p, name);
    if (v == nullptr) return;
    const double d = v->is_number() ? v->get<double>() : std::nan("");
    if (!v->is_number() || d != std::floor(d) || d < static_cast<double>(min) || d > static_cast<double>(max))
      Fail(std::string(name) + ": expected an integer " + std::to_string(min) + ".." + std::to_string(max) + ", got " +
           v->dump());
    field = v->is_number_integer() ? v->get<std::int64_t>() : static_cast<std::int64_t>(d);
  }
  void Int32(const Json& p, const char* name, std::int32_t& field) const {
    // The value goes through a 64-bit copy so that an absent property leaves the field unchanged.
    // The range check keeps the narrowing cast exact.
    std::int64_t v = field;
    Integer(p, name, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), v);
    field = static_cast<std::int32_t>(v);
  }
  template <class E>
  void Byte(const Json& p, const char* name, E& field) const {
    // Used for ClassFlag and the alignment enums. Any value from 0 to 255 is cast to E, whether or
    // not it is a named value.
    std::int64_t v = static_cast<std::int64_t>(field);
    Integer(p, name, 0, 255, v);
    field = static_cast<E>(v);
  }
  void Boolean(const Json& p, const char* name, bool& field) const {
    // Only JSON true and false are taken; 0, 1 and "true" are rejected.
    const Json* v = Find(p, name);
    if (v == nullptr) return;
    if (!v->is_boolean()) Fail(std::string(name) + ": expected true or false, got " + v->dump());
    field = v->get<bool>();
  }
  // A text that code page 1252 holds, of at most maxBytes characters (0: any length).
  std::string Text(const Json& p, const char* name, std::size_t maxBytes, bool& present) const {
    // A text is rejected when converting it to code page 1252 and back does not give the same
    // UTF-8. The length limit counts code page bytes, one per character, not UTF-8 bytes. The
    // UTF-8 text is returned, and present tells an absent property from an empty text.
    const Json* v = Find(p, name);
    present = v != nullptr;
    if (v == nullptr) return {};
    if (!v->is_string()) Fail(std::string(name) + ": expected a text, got " + v->dump());
    const std::string utf8 = v->get<std::string>();
    const std::string bytes = Utf8ToCp1252(utf8);
    if (Cp1252ToUtf8(bytes) != utf8)
      Fail(std::string(name) + ": " + Quoted(utf8) + " has characters that code page 1252 cannot hold");
    if (maxBytes > 0 && bytes.size() > maxBytes)
      Fail(std::string(name) + ": " + Quoted(utf8) + " is longer than " + std::to_string(maxBytes) + " characters");
    return utf8;
  }
  void Color(const Json& p, const char* name, TColor& field) const {
    // Takes 1 to 8 hex digits with no $ or 0x prefix, so "FF" gives $000000FF, red in $00BBGGRR
    // order. JSON numbers are rejected rather than read as colors.
    const Json* v = Find(p, name);
    if (v == nullptr) return;
    const std::string text = v->is_string() ? v->get<std::string>() : std::string();
    const bool ok =
        !text.empty() && text.size() <= 8 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!ok) Fail(std::string(name) + ": expected up to 8 hexadecimal digits ($00BBGGRR), got " + v->dump());
    field = ScanHex(text);
  }
  void Element(const Json& p, TLandMarkElement& field) const {
    // Names are matched against LMTypeNames ignoring ASCII letter case, and the matching index
    // becomes the element. Otherwise a string of up to three digits, no more than 255, is taken as
    // the raw value: "12" gives element 12. The three-digit limit keeps stoi from overflowing.
    // JSON numbers are rejected.
    const Json* v = Find(p, "element");
    if (v == nullptr) return;
    if (v->is_string()) {
      const std::string name = v->get<std::string>();
      for (std::size_t i = 0; i < LMTypeNames.size(); ++i)
        if (SameTextAscii(name, LMTypeNames[i])) {
          field = static_cast<TLandMarkElement>(i);
          return;
        }
      if (!name.empty() && name.size() <= 3 && name.find_first_not_of("0123456789") == std::string::npos &&
          std::stoi(name) <= 255) {
        field = static_cast<TLandMarkElement>(std::stoi(name));
        return;
      }
    }
    Fail(
        "element: expected one of Plus, Square, Triangle, Circle, ArrowFrom, ArrowTo, CrossBox, Spade, Cross, "
        "User-Defined, got " +
        v->dump());
  }
  void Date(const Json& p, TDateTime& field) const {
    // Ten characters are read as a date alone. Nineteen characters are read as date and time, with
    // T or a space at position 10. Any other length leaves errorPosition at 1 and fails, because
    // only an errorPosition of 0 counts as success.
    const Json* v = Find(p, "date");
    if (v == nullptr) return;
    const std::string text = v->is_string() ? v->get<std::string>() : std::string();
    int errorPosition = 1;
    TDateTime t = 0;
    if (text.size() == 10) t = ScanDateTime(text, "yyyy-mm-dd", TLanguage::lanEnglish, errorPosition);
    if (text.size() == 19 && (text[10] == 'T' || text[10] == ' '))
      t = ScanDateTime(text, text[10] == 'T' ? "yyyy-mm-ddTHH:MM:SS" : "yyyy-mm-dd HH:MM:SS", TLanguage::lanEnglish,
                       errorPosition);
    if (errorPosition != 0) Fail("date: expected YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS, got " + v->dump());
    field = t;
  }
  void FontStyles(const Json& p, TFontStyles& field) const {
    // A non-string becomes "?", so it fails the digit check. The field is cleared first, so "1"
    // sets bold and clears the other three styles, and an empty string clears all of them.
    const Json* v = Find(p, "capfst");
    if (v == nullptr) return;
    const std::string text = v->is_string() ? v->get<std::string>() : std::string("?");
    if (text.size() > 4 || text.find_first_not_of("01") != std::string::npos)
      Fail("capfst: expected up to four digits 0 or 1 (bold, italic, underline, strike-out), got " + v->dump());
    field = TFontStyles{};
    for (std::size_t i = 0; i < text.size(); ++i) field.Set(static_cast<TFontStyle>(i), text[i] == '1');
  }

  // Properties are read in the order FeatureOf writes them, and the first bad one throws; the
  // partly filled copy is then discarded by Read's caller. Id and caption must fit the capacity of
  // their fields, while the font name is limited only to code page 1252. Texts are assigned only
  // when present.
  void ReadProperties(const Json& p, TLandMark& lm) const {
    TSymbolProperties& s = lm.SymbolProps;
    TLMTextProperties& c = lm.Caption;
    Byte(p, "class", lm.ClassFlag);
    Int32(p, "usertag", lm.Tag);
    Element(p, s.Kind);
    Color(p, "colorfg", s.FGColor);
    Color(p, "colorbg", s.BGColor);
    Int32(p, "size", s.Size);
    Boolean(p, "transp", s.Transparent);
    Int32(p, "dir", s.Direction);
    Int32(p, "leng", s.Length);
    bool present = false;
    const std::string id = Text(p, "id", TLMIdentifier::Capacity(), present);
    if (present) lm.Identifier.Assign(id);
    Date(p, lm.Time);
    const std::string text = Text(p, "captext", TLMText::Capacity(), present);
    if (present) c.Text.Assign(text);
    Int32(p, "capsize", c.Size);
    const std::string font = Text(p, "capfnm", 0, present);
    if (present) c.FontName = font;
    Color(p, "capfgcol", c.FGColor);
    Color(p, "capbgcol", c.BGColor);
    Boolean(p, "captransp", c.Transparent);
    Int32(p, "capdir", c.Direction);
    Int32(p, "capdx", c.dx);
    Int32(p, "capdy", c.dy);
    Byte(p, "caphal", c.HAlignment);
    Byte(p, "capval", c.VAlignment);
    FontStyles(p, c.FontStyles);
  }

  // The 1-based position of the feature in the features array.
  std::size_t FNumber;
  // Borrowed from the document parsed in FromGeoJson.
  const Json& FFeature;
};

int FromGeoJson(const std::string& in, const std::string& outFile, const std::string& id, std::ostream& out,
                std::ostream& err) {
  // Opened in binary mode, so the parser receives the bytes unchanged.
  std::ifstream stream(in, std::ios::binary);
  if (!stream) throw InputError("cannot open " + Quoted(in));
  Json doc;
  try {
    // Parse errors become InputError carrying the parser's message.
    doc = Json::parse(stream);
  } catch (const Json::parse_error& e) {
    throw InputError(in + ": not valid JSON: " + e.what());
  }
  // Only an object of type FeatureCollection with a features array is accepted; any other
  // top-level members are not looked at.
  if (!doc.is_object() || doc.value("type", Json()) != "FeatureCollection" || !doc.contains("features") ||
      !doc["features"].is_array())
    throw InputError(in + ": expected a GeoJSON FeatureCollection with a \"features\" array");

  TLandMarkList list;
  std::size_t number = 0;
  for (const Json& feature : doc["features"]) {
    // A bad feature throws before SaveLandmarks runs, so a rejected input writes no output file.
    const TLandMark lm = TFeatureReader(++number, feature).Read(list.LandMarkDefault());
    // The new landmark is appended at 0, 0, 0 and then overwritten through its index, which equals
    // the new count.
    list.AddLandMark(0, 0, 0);
    list.SetLandMarkData(list.NumLandMarks(), lm);
  }
  // Only filesystem errors from the save become a returned failure status with the system's
  // message. Any other exception passes on to the caller.
  try {
    list.SaveLandmarks(outFile, id);
  } catch (const std::filesystem::filesystem_error& e) {
    err << "vekmarks: cannot write " << Quoted(outFile) << ": " << e.code().message() << '\n';
    return cli::ExitFailure;
  }
  out << list.NumLandMarks() << " landmarks written to " << outFile << '\n';
  return 0;
}

// ---- symbol repository listing ----

int ListSymbols(const std::string& file, const std::string& id, std::ostream& out) {
  // Prints a header, then one fixed-width row for each entry, numbered 1..NumEntries. The name is
  // streamed after the snprintf, so the 200-byte buffer does not limit its length.
  TSymbolRepository repo;
  if (!repo.LoadFromFile(file, id)) RaiseNoBlock(file, id, "symbol");
  char line[200];
  std::snprintf(line, sizeof line, "%5s  %-12s %9s  %-8s  %-8s  %5s  %-6s %5s %5s  %s\n", "#", "element", "category",
                "colorfg", "colorbg", "size", "transp", "dir", "leng", "name");
  out << line;
  for (std::int32_t i = 1; i <= repo.NumEntries(); ++i) {
    const TSymbol s = repo.GetValues(i);
    const TSymbolProperties& p = s.Properties;
    std::snprintf(line, sizeof line, "%5d  %-12s %9d  %-8s  %-8s  %5d  %-6s %5d %5d  ", i, LMTypeName(p.Kind).c_str(),
                  s.Category, Hex(p.FGColor, 8).c_str(), Hex(p.BGColor, 8).c_str(), p.Size,
                  p.Transparent ? "TRUE" : "FALSE", p.Direction, p.Length);
    out << line << s.Name.ToString() << '\n';
  }
  return 0;
}

}  // namespace

int RunVekMarks(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  // Library errors count as bad input and file errors as a failure, giving the exit statuses the
  // header documents.
  const cli::TToolStatuses statuses{.LibraryError = cli::ExitBadInput, .FileError = cli::ExitFailure};
  return cli::RunTool("vekmarks", kUsage, args, out, err, statuses, [&](std::vector<std::string>& args) {
    // The option is taken out before the command is read. Any --argument still left is unknown and
    // is rejected below.
    const std::string id = cli::TakeOption(args, "id");
    if (args.empty()) throw InputError(std::string("missing command\n") + kUsage);
    const std::string command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Only arguments starting with -- count as options; a single - passes as a file argument.
    for (const std::string& a : rest)
      if (a.rfind("--", 0) == 0) throw InputError("unknown option " + Quoted(a) + "\n" + kUsage);
    if (command == "to-geojson" && rest.size() == 1) return ToGeoJson(rest[0], id, out);
    if (command == "from-geojson" && rest.size() == 2) return FromGeoJson(rest[0], rest[1], id, out, err);
    if (command == "symbols" && rest.size() == 1) return ListSymbols(rest[0], id, out);
    // A known command with the wrong number of arguments gets its own message before the
    // unknown-command fallback.
    if (command == "to-geojson" || command == "from-geojson" || command == "symbols")
      throw InputError("wrong number of arguments for " + command + "\n" + kUsage);
    throw InputError("unknown command " + Quoted(command) + "\n" + kUsage);
  });
}

}  // namespace vek
