/*
 * Turns the vekatlas command line into a TAtlasOptions in one pass, checking each value as it is
 * read, and then checks the options against each other. A map to make needs both --make-map and
 * --bounds and excludes every viewing option. Number, Latitude, Longitude and WholeNumber parse
 * one value and raise std::invalid_argument naming the option.
 */
#include "options.h"

#include <vek/dodudu/dodudu.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace vek {

const char* const AtlasUsage =
    "usage: vekatlas [CAL.xml ...] [--landmarks FILE] [--db BASE] [--snapshot FILE.png] [--size WxH]\n"
    "                [--map N] [--center LAT LON] [--graticule]\n"
    "       vekatlas --make-map CAL.xml --bounds SOUTH WEST NORTH EAST [--size WxH] [--db BASE]\n"
    "                [--caption TEXT]\n";

namespace {

double Number(const std::string& option, const char* text) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // Accepts only text that strtod consumes completely: an empty value fails end == text, "12abc"
  // fails *end, and "inf" or "nan" fail isfinite.
  if (end == text || *end != '\0' || !std::isfinite(v)) throw std::invalid_argument(option + ": not a number: " + text);
  return v;
}

double Latitude(const std::string& option, const char* text) {
  const double v = Number(option, text);
  if (std::fabs(v) > 90) throw std::invalid_argument(option + ": latitude outside -90..90: " + text);
  return v;
}

double Longitude(const std::string& option, const char* text) {
  const double v = Number(option, text);
  if (std::fabs(v) > 180) throw std::invalid_argument(option + ": longitude outside -180..180: " + text);
  return v;
}

int WholeNumber(const std::string& option, const std::string& text) {
  const double v = Number(option, text.c_str());
  // Rejects fractions and magnitudes beyond 1e9, so the cast to int cannot overflow; "1e3" passes
  // as 1000 and "700.0" as 700.
  if (v != std::trunc(v) || std::fabs(v) > 1e9) throw std::invalid_argument(option + ": not a whole number: " + text);
  return static_cast<int>(v);
}

}  // namespace

TAtlasOptions ParseAtlasOptions(int argc, const char* const* argv) {
  TAtlasOptions o;
  bool viewOptions = false;  // options that make no sense when making a map
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument as this option's value, and advancing i makes the loop skip it.
    // Raises when the option is the last argument.
    const auto value = [&]() -> const char* {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    if (a == "--landmarks") {
      o.Landmarks = value();
      viewOptions = true;
    } else if (a == "--db") {
      o.Database = value();
    } else if (a == "--snapshot") {
      o.Snapshot = value();
      viewOptions = true;
    } else if (a == "--size") {
      const std::string s = value();
      // For "1000x700", x is 4, giving "1000" and "700". Only a lower-case x separates the two
      // numbers, and a second x leaves text that WholeNumber rejects.
      const auto x = s.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--size wants WxH, not " + s);
      o.Width = WholeNumber(a, s.substr(0, x));
      o.Height = WholeNumber(a, s.substr(x + 1));
      if (o.Width < 200 || o.Height < 150 || o.Width > 8000 || o.Height > 8000)
        throw std::invalid_argument("--size between 200x150 and 8000x8000, not " + s);
    } else if (a == "--map") {
      o.Map = WholeNumber(a, value());
      if (o.Map < 1) throw std::invalid_argument("--map counts from 1");
      viewOptions = true;
    } else if (a == "--center") {
      // The latitude is read in its own statement so that it takes the first value; inside one
      // constructor call the two value() calls could run in either order.
      const double lat = Latitude(a, value());
      o.Centre = std::pair(lat, Longitude(a, value()));
      viewOptions = true;
    } else if (a == "--graticule") {
      o.Graticule = true;
      viewOptions = true;
    } else if (a == "--make-map") {
      o.MakeMap = value();
    } else if (a == "--bounds") {
      TGeoBox b{};
      b.LatLow = Latitude(a, value());
      b.LongLow = Longitude(a, value());
      b.LatHigh = Latitude(a, value());
      b.LongHigh = Longitude(a, value());
      // Equal edges fail too, so the box always has a positive height and width.
      if (!(b.LatLow < b.LatHigh) || !(b.LongLow < b.LongHigh))
        throw std::invalid_argument("--bounds wants SOUTH WEST NORTH EAST with south < north and west < east");
      o.Bounds = b;
    } else if (a == "--caption") {
      o.Caption = value();
    } else if (a.starts_with("-") && a.size() > 1) {
      throw std::invalid_argument("unknown option " + a);
    } else {
      o.Maps.push_back(a);
      viewOptions = true;
    }
  }
  // True when exactly one of the two was given; a --make-map with an empty value counts as absent.
  if (o.MakeMap.empty() != !o.Bounds) throw std::invalid_argument("--make-map and --bounds go together");
  if (!o.MakeMap.empty()) {
    if (viewOptions)
      throw std::invalid_argument(
          "--make-map takes only --bounds, --size, --db and --caption (no calibration files, --snapshot, --map, "
          "--center, --graticule or --landmarks)");
    // The product is taken in 64 bits. --size alone allows up to 8000 × 8000, which is more than
    // the map control's limit.
    if (static_cast<std::int64_t>(o.Width) * o.Height > TDodUdu::MaxMapImagePixels)
      throw std::invalid_argument("--make-map: a map of at most 3000000 pixels (--size)");
  } else if (!o.Caption.empty()) {
    throw std::invalid_argument("--caption names a map made with --make-map");
  }
  return o;
}

}  // namespace vek
