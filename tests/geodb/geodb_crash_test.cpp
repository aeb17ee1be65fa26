// A writer process killed with SIGKILL at random moments: the database it leaves must open as a
// consistent database holding every add whose call had returned, with its payload.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <set>

#include "geodb_fixture.h"

namespace vek::testing {
namespace {

enum class TEvent : std::int32_t { added = 1, deleting = 2, deleted = 3 };

struct TMessage {
  TEvent event;
  std::int32_t id;
};

// What the writer stores for the item with ID id: the kind and payload follow from the ID.
std::string BlobContent(std::int32_t id) {
  return std::string(static_cast<std::size_t>(id * 7919 % 20000), static_cast<char>('a' + id % 26));
}
TgdbPolygon RoadPoints(std::int32_t id) {
  const auto a = static_cast<float>(id % 80), b = static_cast<float>(id % 170);
  return Points({{a, b}, {a + 1, b - 1}, {a - 0.5f, b + 2}});
}

// The writer: adds towns, roads and BLOBs, now and then deletes one or compacts the data file, and
// reports each finished call through the pipe. Runs until it is killed.
[[noreturn]] void RunWriter(const std::string& base, bool lazy, unsigned seed, int out) {
  try {
    TGeoDB g;
    g.SetGDBName(base);
    g.SetLazyWrite(lazy);
    std::mt19937 rng(seed);
    auto report = [&](TEvent e, std::int32_t id) {
      const TMessage m{e, id};
      if (write(out, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(4);
    };
    for (std::int32_t step = 1;; ++step) {
      if (step % 5 == 0 && g.NumEntries() > 0) {
        const std::int32_t entry = 1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(g.NumEntries()));
        const std::int32_t id = g.Data(entry).ItemId;
        report(TEvent::deleting, id);
        g.DeleteData(entry);
        report(TEvent::deleted, id);
        continue;
      }
      if (step % 401 == 0) g.GarbageCollection();
      const std::int32_t id = g.HighestID() + 1;
      const std::string name = "i" + std::to_string(id);
      switch (id % 3) {
        case 0:
          g.AddTown(N(name), 0, 0, {static_cast<float>(id % 90), static_cast<float>(id % 180)}, 0, 0, 0);
          break;
        case 1:
          g.AddRoad(N(name), RoadPoints(id), 0, 0, 0, 0, 0, 0, 0, 0, 0);
          break;
        default: {
          const std::string content = BlobContent(id);
          g.AddBLOB(name, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, content.data(), static_cast<std::int32_t>(content.size()));
        }
      }
      report(TEvent::added, id);
    }
  } catch (...) {
    _exit(3);
  }
}

// Opens the database the killed writer left and checks it against what the writer reported.
void CheckSurvivor(const std::string& base, const std::vector<TMessage>& messages) {
  std::set<std::int32_t> added, touchedByDelete;
  for (const TMessage& m : messages) (m.event == TEvent::added ? added : touchedByDelete).insert(m.id);
  TGeoDB g;
  g.SetGDBName(base);
  const std::vector<std::string> left = CheckDatabaseFiles(base);
  ASSERT_TRUE(left.empty()) << left.front();
  for (const std::int32_t id : added) {
    if (touchedByDelete.count(id)) continue;
    const std::int32_t entry = g.SearchForItemID(id);
    ASSERT_GT(entry, 0) << "item " << id << " was added but is missing";
    const TgdbData d = g.Data(entry);
    ASSERT_EQ(NameOf(d), "i" + std::to_string(id));
    ASSERT_LE(id, g.HighestID());
    if (id % 3 == 1) {
      TgdbPolygon p;
      ASSERT_TRUE(g.RetrievePolygon(entry, p));
      ASSERT_EQ(p, RoadPoints(id));
    } else if (id % 3 == 2) {
      TMemoryStream s;
      TMetaInfo meta;
      ASSERT_TRUE(g.RetrieveBLOB(entry, meta, s));
      ASSERT_EQ(s.View(), BlobContent(id));
    }
  }
}

TEST(GeoDBCrash, KilledWritersLeaveConsistentDatabasesWithEveryReturnedAdd) {
  TempDir dir;
  std::mt19937 rng(2024);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int rounds = 0;
  for (; rounds < 60 && std::chrono::steady_clock::now() < deadline; ++rounds) {
    const std::string base = dir.Path("crash" + std::to_string(rounds / 8));  // a database lives 8 rounds
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunWriter(base, rounds % 2 == 1, static_cast<unsigned>(rng()), fds[1]);
    }
    close(fds[1]);
    const auto pause = std::chrono::microseconds(2000 + rng() % 30000);
    timespec ts{0, static_cast<long>(std::chrono::nanoseconds(pause).count())};
    nanosleep(&ts, nullptr);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::vector<TMessage> messages;
    TMessage m;
    while (read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) messages.push_back(m);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer failed: " << status;
    CheckSurvivor(base, messages);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_GE(rounds, 8);
}

}  // namespace
}  // namespace vek::testing
