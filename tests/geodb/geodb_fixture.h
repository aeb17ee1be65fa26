#pragma once
// A database in a temporary folder for the tests of TGeoDB, and small builders of arguments.

#include <gtest/gtest.h>
#include <vek/geodb/geodb.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../support/temp_dir.h"

namespace vek::testing {

inline TgdbName N(const std::string& name) { return TgdbName::FromString(name); }

/// Points from (latitude, longitude) pairs.
inline TgdbPolygon Points(std::initializer_list<std::pair<float, float>> pts) {
  TgdbPolygon p;
  for (const auto& [lat, lon] : pts) p.push_back({lat, lon});
  return p;
}

/// The stored name without its space padding.
inline std::string NameOf(const TgdbData& d) { return d.Name.ToString(); }

/// Whether a finding contains text, and all findings one a line (for failure messages).
inline bool Mentions(const std::vector<std::string>& findings, const std::string& text) {
  for (const std::string& f : findings)
    if (f.find(text) != std::string::npos) return true;
  return false;
}
inline std::string Joined(const std::vector<std::string>& findings) {
  std::string all;
  for (const std::string& f : findings) all += f + "\n";
  return all;
}

class GeoDBTest : public ::testing::Test {
 protected:
  GeoDBTest() { db.SetName("GeoDB1"); }

  /// The path of one of the database's files by extension (".vekgds", ".vekgi3", ...).
  std::string File(const std::string& ext) const { return base + ext; }
  std::int64_t FileSize(const std::string& ext) const {
    return static_cast<std::int64_t>(std::filesystem::file_size(File(ext)));
  }
  std::string Bytes(const std::string& ext) const { return TempDir::ReadFile(File(ext)); }

  void Open() { db.SetGDBName(base); }
  std::int32_t AddTown(const std::string& name, float lat, float lon, std::uint8_t cls = 0) {
    return db.AddTown(N(name), 45000.5, 7, {lat, lon}, 100, cls, 42);
  }
  std::int32_t AddRoad(const std::string& name, const TgdbPolygon& pts) {
    return db.AddRoad(N(name), pts, 45000.5, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  std::int32_t AddMemoryBlob(const std::string& name, const std::string& content, const TMetaInfo& meta = {}) {
    return db.AddBLOB(name, 45000.5, 0, 1, 2, 3, 4, 0, 0, 0, meta, content.data(),
                      static_cast<std::int32_t>(content.size()));
  }

  TempDir dir;
  std::string base = dir.Path("geo");
  TGeoDB db;
};

/// Records every progress report of a component.
struct ProgressLog {
  std::vector<std::int32_t> reports;
  void Attach(TGeoDB& db) {
    db.SetOnPercentDone([this](TObject*, std::int32_t p) { reports.push_back(p); });
  }
};

}  // namespace vek::testing
