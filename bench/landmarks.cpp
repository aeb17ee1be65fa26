// Landmark list speed: loading a landmark file of 100 000 landmarks against reading the same
// file's lines (with the tag reader and the attribute scan alone for comparison), FindLandMark
// against plain nearest-point loops, and the radius removal against std::erase_if with the same
// test, all over 100 000 landmarks in the same run; and the window count of 1 000 000 landmarks
// through the cell grid against testing every landmark, beside the cost of building the grid.

#include <vek/dodudu/landmark_grid.h>
#include <vek/dodudu/landmark_list.h>
#include <vek/dodudu/xml_tags.h>
#include <vek/dodudu/text_helpers.h>
#include <vek/support/date_time.h>
#include <vek/support/tag_reader.h>
#include <vek/support/text_file.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ratio_reporter.h"

namespace {

using namespace vek;

constexpr std::int32_t kCount = 100000;

// 100 000 landmarks spread over Europe with every field set, as a map might carry.
const TLandMarkList& Landmarks() {
  static TLandMarkList* list = [] {
    auto* l = new TLandMarkList;
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> lat(35, 70), lon(-10, 40), alt(0, 3000);
    for (std::int32_t i = 0; i < kCount; ++i) {
      const std::string id = "LM" + std::to_string(i);
      l->AddLandMark(lat(rng), lon(rng), alt(rng), id,
                     EncodeDateTime(2024, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0, 0),
                     "Landmark number " + std::to_string(i), 8, 0x000080);
    }
    return l;
  }();
  return *list;
}

// The file of Landmarks(), written once and removed at exit.
const std::string& LandmarkFile() {
  struct TFile {
    std::string Name =
        (std::filesystem::temp_directory_path() / ("vek_bench_landmarks_" + std::to_string(::getpid()) + ".xml"))
            .string();
    TFile() { Landmarks().SaveLandmarks(Name, "bench"); }
    ~TFile() { std::filesystem::remove(Name); }
  };
  static const TFile file;
  return file.Name;
}

void BM_ReadFileLines(benchmark::State& state) {
  const std::string& name = LandmarkFile();
  std::string line;
  for (auto _ : state) {
    TTextFile f;
    f.OpenRead(name);
    std::size_t bytes = 0;
    while (f.ReadLn(line)) bytes += line.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadFileLines)->Unit(benchmark::kMillisecond);

// The tag reader alone over the same file (what loading costs before the attributes are read).
void BM_ReadTags(benchmark::State& state) {
  const std::string& name = LandmarkFile();
  std::string attributes, content;
  for (auto _ : state) {
    TTextFile f;
    f.OpenRead(name);
    std::size_t tags = 0;
    while (ReadNextTagInTextFile(f, XmlTagTable, XmlTagHighestIndex, attributes, content) != XmlTagHighestIndex) ++tags;
    benchmark::DoNotOptimize(tags);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadTags)->Unit(benchmark::kMillisecond);

// The tag reader and the scan of every landmark tag's attributes.
void BM_ReadTagsAndAttributes(benchmark::State& state) {
  const std::string& name = LandmarkFile();
  std::string attributes, content;
  TAttributeList list;
  for (auto _ : state) {
    TTextFile f;
    f.OpenRead(name);
    std::size_t count = 0;
    for (int tag;
         (tag = ReadNextTagInTextFile(f, XmlTagTable, XmlTagHighestIndex, attributes, content)) != XmlTagHighestIndex;)
      if (tag == xtLandmark) {
        list.Scan(attributes);
        count += list.Items().size();
      }
    benchmark::DoNotOptimize(count);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ReadTagsAndAttributes)->Unit(benchmark::kMillisecond);

void BM_LoadLandMarks(benchmark::State& state) {
  const std::string& name = LandmarkFile();
  TLandMarkList list;
  for (auto _ : state) {
    if (!list.LoadLandMarks(name, "bench") || list.NumLandMarks() != kCount) state.SkipWithError("load failed");
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_LoadLandMarks)->Unit(benchmark::kMillisecond);

// Query positions: 64 points over the landmarks' area.
std::vector<std::pair<double, double>> Queries() {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> lat(35, 70), lon(-10, 40);
  std::vector<std::pair<double, double>> q(64);
  for (auto& p : q) p = {lat(rng), lon(rng)};
  return q;
}

void BM_FindLandMark(benchmark::State& state) {
  const TLandMarkList& list = Landmarks();
  const auto queries = Queries();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [lat, lon] = queries[i++ % queries.size()];
    benchmark::DoNotOptimize(list.FindLandMark(lat, lon, -1));
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FindLandMark)->Unit(benchmark::kMicrosecond);

// The baseline: the nearest of the same positions held in a plain array of pairs.
void BM_NearestPlainLoop(benchmark::State& state) {
  std::vector<std::pair<double, double>> positions;
  for (const TLandMark& lm : Landmarks().LandMarks()) positions.emplace_back(lm.Latitude, lm.Longitude);
  const auto queries = Queries();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [lat, lon] = queries[i++ % queries.size()];
    double best = 1e10;
    std::size_t found = 0;
    for (std::size_t k = 0; k < positions.size(); ++k) {
      const double dLat = positions[k].first - lat, dLong = positions[k].second - lon;
      const double d2 = dLat * dLat + dLong * dLong;
      if (d2 < best) {
        best = d2;
        found = k + 1;
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_NearestPlainLoop)->Unit(benchmark::kMicrosecond);

// The same loop over the landmark records themselves (as FindLandMark reads them).
void BM_NearestOverRecords(benchmark::State& state) {
  const auto records = Landmarks().LandMarks();
  const auto queries = Queries();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [lat, lon] = queries[i++ % queries.size()];
    double best = 1e10;
    std::size_t found = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
      const double dLat = records[k].Latitude - lat, dLong = records[k].Longitude - lon;
      const double d2 = dLat * dLat + dLong * dLong;
      if (d2 < best) {
        best = d2;
        found = k + 1;
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_NearestOverRecords)->Unit(benchmark::kMicrosecond);

// Removes the landmarks within 5 degrees of (50, 15), about 7 % of them, from a fresh copy.
constexpr double kLat = 50, kLong = 15, kRadius = 5;

void BM_RemoveByRadius(benchmark::State& state) {
  TLandMarkList list;
  std::int32_t removed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    list.Assign(Landmarks());
    state.ResumeTiming();
    removed = list.RemoveLandMark(kLat, kLong, -1, kRadius);
  }
  state.counters["removed"] = removed;
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_RemoveByRadius)->Unit(benchmark::kMillisecond);

// The baseline: std::erase_if with the same test on a plain vector of the same records.
void BM_EraseIfBaseline(benchmark::State& state) {
  const auto all = Landmarks().LandMarks();
  std::vector<TLandMark> v;
  std::size_t removed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    v.assign(all.begin(), all.end());
    state.ResumeTiming();
    removed = std::erase_if(v, [](const TLandMark& lm) {
      const double dLat = lm.Latitude - kLat, dLong = lm.Longitude - kLong;
      return dLat * dLat + dLong * dLong < kRadius * kRadius;
    });
  }
  state.counters["removed"] = static_cast<double>(removed);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_EraseIfBaseline)->Unit(benchmark::kMillisecond);

// 1 000 000 positions scattered over 1° × 1°, in two classes, and a window over nine tenths of
// them that moves a little at every count.
struct TMillionInWindow {
  std::vector<TLandMarkPosition> positions;
  std::vector<std::uint8_t> classes;
  std::array<bool, 256> visible{};
  TMillionInWindow() {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> lat(49, 50), lon(10, 11);
    for (int i = 0; i < 1000000; ++i) {
      positions.push_back({lat(random), lon(random)});
      classes.push_back(static_cast<std::uint8_t>(i % 2));
    }
    visible.fill(true);
  }
  static TMapQuadrilateral Window(std::int64_t step) {
    const double d = 0.001 * static_cast<double>(step % 20);
    TCornerArray w;
    w.C = {TCoords{49.97 - d, 10.02 + d}, TCoords{49.02 - d, 10.03 + d}, TCoords{49.03 - d, 10.97 + d},
           TCoords{49.98 - d, 10.96 + d}};
    return TMapQuadrilateral(w);
  }
};

void BM_WindowCountByScan(benchmark::State& state) {
  static const TMillionInWindow m;
  std::int64_t step = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(CountVisibleInsideByScan(m.Window(step++), m.positions, m.classes, m.visible));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowCountByScan)->Unit(benchmark::kMillisecond);

void BM_WindowCountByGrid(benchmark::State& state) {
  static const TMillionInWindow m;
  TLandMarkGrid grid;
  grid.Build(m.positions, m.classes);
  std::int64_t step = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(grid.CountVisibleInside(m.Window(step++), m.positions, m.classes, m.visible));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowCountByGrid)->Unit(benchmark::kMillisecond);

void BM_GridBuild(benchmark::State& state) {
  static const TMillionInWindow m;
  for (auto _ : state) {
    TLandMarkGrid grid;
    grid.Build(m.positions, m.classes);
    benchmark::DoNotOptimize(grid);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridBuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return vek::bench::RunWithRatios(
      argc, argv,
      {{"load 100000 landmarks vs reading the file's lines", "BM_LoadLandMarks", "BM_ReadFileLines", 1.0 / 3.0},
       {"tag reader alone vs reading the file's lines", "BM_ReadTags", "BM_ReadFileLines"},
       {"tag reader and attribute scan vs reading the file's lines", "BM_ReadTagsAndAttributes", "BM_ReadFileLines"},
       {"FindLandMark vs a plain loop over an array of positions", "BM_FindLandMark", "BM_NearestPlainLoop"},
       {"FindLandMark vs a plain loop over the same records", "BM_FindLandMark", "BM_NearestOverRecords"},
       {"radius removal vs std::erase_if with the same test", "BM_RemoveByRadius", "BM_EraseIfBaseline"},
       {"window count of 1 000 000 landmarks: cell grid vs testing each", "BM_WindowCountByGrid",
        "BM_WindowCountByScan"},
       {"building the cell grid vs one count testing each", "BM_GridBuild", "BM_WindowCountByScan"}});
}
