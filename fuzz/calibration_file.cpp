// libFuzzer target of the calibration block readers (dodudu/core/calibration_file.h).
//
// The input's first byte chooses the identifier asked for (bit 0: "a" instead of the first
// block) and whether the calibration is written back and read again (bit 1); the rest is the
// text. It is read through every reader: the calibration's own (stream and file forms, block
// after block) and ParseCalibData (stream and file forms). Malformed blocks may raise
// EVEKDodUduError; nothing else may happen: no crash, no undefined behaviour, no count outside
// its table, no read that consumes nothing.

#include <vek/dodudu/calibration.h>
#include <vek/dodudu/calibration_file.h>
#include <vek/support/errors.h>
#include <vek/support/streams.h>
#include <vek/support/text_file.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using namespace vek;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void CheckCounts(const TCalibData& d) {
  Check(d.NumCalLines >= 0 && d.NumCalLines <= MaxCalLines);
  Check(d.NumCalQuads >= 0 && d.NumCalQuads <= MaxCalQuads);
  for (const TCalibLine& l : d.CalLines) Check(l.NumPoints >= 0 && l.NumPoints <= MaxLinePoints);
  Check(static_cast<int>(d.Ellipsoid) < GeoEllipsoidCount);
}

// Reads blocks until none is left, one raises, or 16 were read (each may run a conic fit, the
// slow part). position() tells how far the input was consumed: every block read must advance it.
template <class Read, class Position>
void ReadAll(TMapCalibration& cal, Read read, Position position) {
  for (int i = 0; i < 16; ++i) {
    const std::int64_t before = position();
    bool found = false;
    try {
      found = read();
    } catch (const EVEKDodUduError&) {
      found = false;
    }
    CheckCounts(cal.CalibData());
    Check(static_cast<int>(cal.CalibModel()) < CalibModelCount);
    bool valid;
    cal.CalcLatitude(10, 20, valid);
    std::int32_t x, y;
    cal.CalcPixelCoords(50, 10, x, y);
    if (!found) return;
    Check(position() > before);
  }
}

void ParseOnce(const std::function<bool(TCalibData&, TCalibModel&)>& parse) {
  TCalibData d;
  TCalibModel m = TCalibModel::cmUndefined;
  try {
    parse(d, m);
  } catch (const EVEKDodUduError&) {
  }
  CheckCounts(d);
  Check(static_cast<int>(m) < CalibModelCount);
}

std::string TempName() {
  static const std::string name = "/tmp/fuzz_calibration_file_" + std::to_string(::getpid()) + ".xml";
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 200000) return 0;
  const std::string id = (data[0] & 1) ? "a" : "";
  const bool writeBack = (data[0] & 2) != 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  TMemoryStream s;
  s.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  TMapCalibration cal;
  cal.SetMapImageSize(640, 480);
  s.SetPosition(0);
  ReadAll(
      cal, [&] { return cal.LoadCalDataFromXML(s, id); }, [&] { return s.Position(); });
  s.SetPosition(0);
  ParseOnce([&](TCalibData& d, TCalibModel& m) { return ParseCalibData(s, id, d, m); });

  if (writeBack) {
    TMemoryStream out;
    cal.SaveCalDataAsXML(out, "a");
    out.SetPosition(0);
    TMapCalibration again;
    ReadAll(
        again, [&] { return again.LoadCalDataFromXML(out, "A"); }, [&] { return out.Position(); });
    Check(again.CalibModel() == cal.CalibModel());
  }

  const std::string name = TempName();
  {
    FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  {
    TTextFile f;
    Check(f.OpenRead(name));
    TMapCalibration fromFile;
    std::int64_t blocks = 0;  // a text file tells no position: count the blocks instead
    ReadAll(
        fromFile, [&] { return fromFile.ReadCalDataFromOpenXMLFile(f, id) && ++blocks > 0; }, [&] { return blocks; });
  }
  ParseOnce([&](TCalibData& d, TCalibModel& m) { return ParseCalibData(name, id, d, m); });
  std::remove(name.c_str());
  return 0;
}
