// The geographic database against SQLite's R*Tree, side by side in one run: bulk import of towns
// and short polylines (LazyWrite true, until the indexes are on disk), and window queries of
// 1°×1° and 10°×10° on uniformly scattered small boxes and on clustered data with some large boxes.
//
// The SQLite side keeps what the database keeps: a table of items (ID, name, kind, points as a
// BLOB) and an R*Tree of their boxes, filled in one transaction with prepared statements
// (synchronous off, as the database does not wait for the disk either), queried with a page cache
// large enough to hold the whole tree.
//
//   build/bench/bench_geodb                              everything (about two minutes)
//   build/bench/bench_geodb --benchmark_filter=Import    only the imports

#include <sqlite3.h>
#include <stdlib.h>
#include <vek/geodb/geodb.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ratio_reporter.h"

namespace {

using vek::TgdbPolygon;

// Each query benchmark walks these windows in turn and wraps after the last one, so a run longer
// than 1024 iterations repeats the same sequence.
constexpr std::size_t kWindows = 1024;

// One item as both stores receive it.
struct Item {
  bool town;
  TgdbPolygon points;  // the town's position, or the polyline
  // The bounding box of points; for a town all four bounds equal its single position, a box of
  // zero size.
  float latLow, latHigh, lonLow, lonHigh;
};

// A town's box is its position on both axes, so a window finds it only when the position lies
// inside the window or on its edge.
Item MakeTown(float lat, float lon) { return {true, {{lat, lon}}, lat, lat, lon, lon}; }

// Builds a 3-point polyline: the start plus two points, each offset in latitude and longitude by
// up to ±extent, then widens the box over all three. With start (10, 20) and extent 0.05 the box
// lies within 9.95..10.05 by 19.95..20.05.
Item MakeLine(std::mt19937_64& rng, float lat, float lon, float extent) {
  std::uniform_real_distribution<float> step(-extent, extent);
  Item it{false, {{lat, lon}}, lat, lat, lon, lon};
  for (int k = 0; k < 2; ++k) it.points.push_back({lat + step(rng), lon + step(rng)});
  for (const vek::TSCoords& p : it.points) {
    it.latLow = std::min(it.latLow, p.Latit);
    it.latHigh = std::max(it.latHigh, p.Latit);
    it.lonLow = std::min(it.lonLow, p.Longit);
    it.lonHigh = std::max(it.lonHigh, p.Longit);
  }
  return it;
}

// Towns and 3-point polylines (up to 0.05° from their start), uniformly over the globe.
std::vector<Item> UniformItems(std::size_t n) {
  std::mt19937_64 rng(1);
  // Longitudes stop 0.5° short of ±180, so a polyline offset of at most 0.05° keeps its points
  // inside ±180.
  std::uniform_real_distribution<float> lat(-85, 85), lon(-179.5f, 179.5f);
  std::vector<Item> items;
  items.reserve(n);
  // Even indexes give towns and odd ones polylines, so n = 100000 yields 50000 of each.
  for (std::size_t i = 0; i < n; ++i)
    items.push_back(i % 2 == 0 ? MakeTown(lat(rng), lon(rng)) : MakeLine(rng, lat(rng), lon(rng), 0.05f));
  return items;
}

// 30 clusters (normal, σ = 2°) of towns and short polylines, and 1% large polylines of 1° to 10°.
struct Clusters {
  std::vector<std::pair<float, float>> centres;
  Clusters() {
    // The seed is fixed, so every Clusters object has the same 30 centres; the items of
    // ClusteredItems and the windows of Windows therefore gather around the same places.
    std::mt19937_64 rng(2);
    std::uniform_real_distribution<float> lat(-60, 60), lon(-170, 170);
    for (int c = 0; c < 30; ++c) centres.push_back({lat(rng), lon(rng)});
  }
  // Picks a centre with the caller's generator, adds normal noise of sigma degrees on each axis,
  // then clamps to ±89° and ±179°.
  std::pair<float, float> Around(std::mt19937_64& rng, float sigma) const {
    std::normal_distribution<float> d(0, sigma);
    const auto& c = centres[rng() % centres.size()];
    return {std::clamp(c.first + d(rng), -89.f, 89.f), std::clamp(c.second + d(rng), -179.f, 179.f)};
  }
};

std::vector<Item> ClusteredItems(std::size_t n) {
  static const Clusters clusters;
  std::mt19937_64 rng(3);
  // The drawn value is the extent passed to MakeLine: the two extra points lie up to that many
  // degrees on either side of the start.
  std::uniform_real_distribution<float> large(0.5f, 5);
  std::vector<Item> items;
  items.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto [lat, lon] = clusters.Around(rng, 2);
    // Indexes 0, 100, 200 … take the large polylines, 1% of the items; these are even indexes that
    // would otherwise be towns, so each hundred holds 49 towns, 50 short polylines and 1 large
    // polyline.
    if (i % 100 == 0)
      items.push_back(MakeLine(rng, lat, lon, large(rng)));
    else
      items.push_back(i % 2 == 0 ? MakeTown(lat, lon) : MakeLine(rng, lat, lon, 0.05f));
  }
  return items;
}

struct Window {
  double latLow, latHigh, lonLow, lonHigh;
};

// Square windows of size degrees, centred on a uniform point or, when clustered, near a cluster
// centre with sigma 3°. A 10° window centred at (40, 100) spans latitudes 35..45 and longitudes
// 95..105.
std::vector<Window> Windows(bool clustered, double size) {
  static const Clusters clusters;
  std::mt19937_64 rng(4);
  std::uniform_real_distribution<double> lat(-80, 80), lon(-175, 175);
  std::vector<Window> w;
  for (std::size_t i = 0; i < kWindows; ++i) {
    double la = lat(rng), lo = lon(rng);
    // The uniform draws above still happen in the clustered case, so the generator advances by two
    // draws before Around takes its own.
    if (clustered) std::tie(la, lo) = clusters.Around(rng, 3);
    w.push_back({la - size / 2, la + size / 2, lo - size / 2, lo + size / 2});
  }
  return w;
}

// A fresh temporary folder, removed with its contents.
class Folder {
 public:
  Folder() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer;
    // std::string::data() is writable from C++17.
    std::string pattern = (std::filesystem::temp_directory_path() / "vek_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when the removal fails.
    std::filesystem::remove_all(path_, ec);
  }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// ---- our database ----

void ImportVek(vek::TGeoDB& db, const std::vector<Item>& items) {
  db.SetLazyWrite(true);
  // Every item gets this same name, and the remaining numeric arguments are zero for each item.
  const vek::TgdbName name = vek::TgdbName::FromString("item");
  for (const Item& it : items) {
    if (it.town)
      db.AddTown(name, 0, 0, it.points[0], 0, 0, 0);
    else
      db.AddRoad(name, it.points, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  db.SetLazyWrite(false);  // the indexes are written
}

// ---- SQLite ----

void Check(int rc, sqlite3* db, int expected = SQLITE_OK) {
  // sqlite3_step returns SQLITE_DONE rather than SQLITE_OK when an insert completes, so those
  // callers pass it as expected; any other code throws with the connection's message.
  if (rc != expected) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

struct Sqlite {
  sqlite3* db = nullptr;
  explicit Sqlite(const std::string& file) {
    Check(sqlite3_open(file.c_str(), &db), db);
    Exec("PRAGMA synchronous=OFF");
    Exec("PRAGMA cache_size=-400000");  // 400 MB: the whole tree stays in memory
  }
  ~Sqlite() { sqlite3_close(db); }
  void Exec(const char* sql) { Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db); }
};

struct Statement {
  sqlite3_stmt* st = nullptr;
  // A length of -1 makes SQLite read the statement text up to its terminating NUL.
  Statement(Sqlite& s, const char* sql) { Check(sqlite3_prepare_v2(s.db, sql, -1, &st, nullptr), s.db); }
  ~Statement() { sqlite3_finalize(st); }
};

void ImportSqlite(Sqlite& s, const std::vector<Item>& items) {
  // The items table and the R*Tree share the id, so each box hit maps back to its item row.
  s.Exec("CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, kind INTEGER, points BLOB)");
  s.Exec("CREATE VIRTUAL TABLE boxes USING rtree(id, latLow, latHigh, lonLow, lonHigh)");
  s.Exec("BEGIN");
  Statement item(s, "INSERT INTO items VALUES(?, ?, ?, ?)");
  Statement box(s, "INSERT INTO boxes VALUES(?, ?, ?, ?, ?)");
  std::int64_t id = 0;
  for (const Item& it : items) {
    // Ids start at 1 and follow the order of items, in both tables.
    ++id;
    sqlite3_bind_int64(item.st, 1, id);
    sqlite3_bind_text(item.st, 2, "item", 4, SQLITE_STATIC);
    // Kind 1 marks towns and 5 polylines in the table.
    sqlite3_bind_int(item.st, 3, it.town ? 1 : 5);
    // Towns store no points blob, and polylines store the raw bytes of their TSCoords array. With
    // SQLITE_STATIC, SQLite uses the buffer without copying it, so it must stay valid through the
    // step; the item outlives this loop body.
    if (it.town)
      sqlite3_bind_null(item.st, 4);
    else
      sqlite3_bind_blob(item.st, 4, it.points.data(), static_cast<int>(it.points.size() * sizeof(vek::TSCoords)),
                        SQLITE_STATIC);
    Check(sqlite3_step(item.st), s.db, SQLITE_DONE);
    // Reset returns the statement to its start so it can run again for the next item, which
    // rebinds all four parameters.
    sqlite3_reset(item.st);
    sqlite3_bind_int64(box.st, 1, id);
    sqlite3_bind_double(box.st, 2, it.latLow);
    sqlite3_bind_double(box.st, 3, it.latHigh);
    sqlite3_bind_double(box.st, 4, it.lonLow);
    sqlite3_bind_double(box.st, 5, it.lonHigh);
    Check(sqlite3_step(box.st), s.db, SQLITE_DONE);
    sqlite3_reset(box.st);
  }
  s.Exec("COMMIT");
}

// ---- import benchmarks ----

const std::vector<Item>& ImportItems(std::size_t n) {
  // Built on the first request for a size and kept for the process, so both import benchmarks of
  // one size get the same vector and its generation is never timed.
  static std::map<std::size_t, std::vector<Item>> cache;
  auto& items = cache[n];
  if (items.empty()) items = UniformItems(n);
  return items;
}

// Each iteration starts with a new database in a new empty folder, so the import writes from
// scratch. The folder is declared first and is therefore removed only after db is destroyed.
void Import_Vek(benchmark::State& state) {
  const auto& items = ImportItems(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    Folder folder;
    vek::TGeoDB db;
    db.SetGDBName(folder.Path("import"));
    ImportVek(db, items);
    db.SetGDBName("");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items.size()));
}

void Import_SQLiteRTree(benchmark::State& state) {
  const auto& items = ImportItems(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    Folder folder;
    Sqlite s(folder.Path("import.sqlite"));
    ImportSqlite(s, items);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * items.size()));
}

// ---- query benchmarks: the stores are built once per data set ----

struct Stores {
  // Members are destroyed in reverse order: query is finalised before the connection closes, and
  // folder, declared first, is removed last.
  Folder folder;
  vek::TGeoDB vek;
  std::unique_ptr<Sqlite> sqlite;
  std::unique_ptr<Statement> query;
  explicit Stores(const std::vector<Item>& items) {
    vek.SetGDBName(folder.Path("query"));
    ImportVek(vek, items);
    sqlite = std::make_unique<Sqlite>(folder.Path("query.sqlite"));
    ImportSqlite(*sqlite, items);
    // Overlap test: a box meets the window when, on both axes, its low bound is at most the
    // window's high bound and its high bound at least the window's low bound; ?1..?4 are the
    // window's latLow, latHigh, lonLow and lonHigh.
    query = std::make_unique<Statement>(
        *sqlite, "SELECT id FROM boxes WHERE latLow <= ?2 AND latHigh >= ?1 AND lonLow <= ?4 AND lonHigh >= ?3");
  }
};

Stores& DataSet(bool clustered, std::size_t n) {
  static std::map<std::pair<bool, std::size_t>, std::unique_ptr<Stores>> cache;
  auto& s = cache[{clustered, n}];
  // The stores are built by the first benchmark that asks for this set, before its timed loop, and
  // are kept for the rest of the run.
  if (!s) s = std::make_unique<Stores>(clustered ? ClusteredItems(n) : UniformItems(n));
  return *s;
}

// range(0): items; range(1): 1 = clustered; range(2): window size in degrees.
void Query_Vek(benchmark::State& state) {
  Stores& s = DataSet(state.range(1) == 1, static_cast<std::size_t>(state.range(0)));
  // The fixed seed in Windows gives both query benchmarks with the same arguments the same windows
  // in the same order.
  const auto windows = Windows(state.range(1) == 1, static_cast<double>(state.range(2)));
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Window& w = windows[i++ % kWindows];
    const std::vector<std::int32_t> found = s.vek.SearchBox(w.latLow, w.latHigh, w.lonLow, w.lonHigh);
    hits += found.size();
    benchmark::DoNotOptimize(found.data());
  }
  // Mean number of ids returned per query.
  state.counters["hits_per_query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void Query_SQLiteRTree(benchmark::State& state) {
  Stores& s = DataSet(state.range(1) == 1, static_cast<std::size_t>(state.range(0)));
  const auto windows = Windows(state.range(1) == 1, static_cast<double>(state.range(2)));
  sqlite3_stmt* q = s.query->st;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Window& w = windows[i++ % kWindows];
    sqlite3_bind_double(q, 1, w.latLow);
    sqlite3_bind_double(q, 2, w.latHigh);
    sqlite3_bind_double(q, 3, w.lonLow);
    sqlite3_bind_double(q, 4, w.lonHigh);
    // Steps until no row is left; the cast puts the ids into the same int32 vector type that
    // SearchBox returns.
    std::vector<std::int32_t> found;
    while (sqlite3_step(q) == SQLITE_ROW) found.push_back(static_cast<std::int32_t>(sqlite3_column_int64(q, 0)));
    // Reset ends the finished run so the next iteration can bind new values into the same
    // statement.
    sqlite3_reset(q);
    hits += found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["hits_per_query"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// Each import runs exactly once per size and is timed by wall clock, so time spent writing files
// counts.
BENCHMARK(Import_Vek)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Import_SQLiteRTree)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
// Each data set once (the stores are built at its first benchmark), ours and SQLite's in turn.
void QueryArgs(benchmark::internal::Benchmark* b) {
  // Four argument sets, each with 1000000 items: uniform and clustered data, each queried with 1°
  // and 10° windows.
  for (int clustered : {0, 1})
    for (int size : {1, 10}) b->Args({1000000, clustered, size});
}
BENCHMARK(Query_Vek)->Apply(QueryArgs)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Query_SQLiteRTree)->Apply(QueryArgs)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  using vek::bench::Ratio;
  // The suffix matches the names the library gives to benchmarks registered with Iterations(1) and
  // UseRealTime.
  const std::string it = "/iterations:1/real_time";
  std::vector<Ratio> ratios = {
      {"import 100 000 towns and polylines", "Import_Vek/100000" + it, "Import_SQLiteRTree/100000" + it, 0},
      {"import 1 000 000 towns and polylines", "Import_Vek/1000000" + it, "Import_SQLiteRTree/1000000" + it, 3},
  };
  for (const char* data : {"0", "1"})
    for (const char* size : {"1", "10"}) {
      // Builds names such as Query_Vek/1000000/0/10/real_time, matching the arguments registered
      // by QueryArgs.
      const std::string args = std::string("/1000000/") + data + "/" + size + "/real_time";
      // Only uniform data with 1° windows gets 0.25. size[1] == 0 holds for "1", whose next char
      // is the terminator, and fails for "10", whose next char is '0'.
      const double goal = (data[0] == '0' && size[0] == '1' && size[1] == 0) ? 0.25 : 0.5;
      // Labels read, for example, "window 10°x10° on clustered data, 1 000 000 items".
      ratios.push_back({std::string("window ") + size + "°x" + size + "° on " +
                            (data[0] == '0' ? "uniform" : "clustered") + " data, 1 000 000 items",
                        "Query_Vek" + args, "Query_SQLiteRTree" + args, goal});
    }
  return vek::bench::RunWithRatios(argc, argv, ratios);
}
