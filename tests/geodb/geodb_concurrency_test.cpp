// Several processes writing one database at once, and a writer killed while another waits for the
// lock: every acknowledged add is there exactly once, no ID is handed out twice, and the files are
// consistent.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vek/support/errors.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "geodb_fixture.h"

namespace vek::testing {
namespace {

using Clock = std::chrono::steady_clock;

// One acknowledged add: who made it, its serial number in that process, the ID it got.
struct TAck {
  std::int32_t process, serial, id;
};

std::string ItemName(std::int32_t process, std::int32_t serial) {
  return "p" + std::to_string(process) + "-" + std::to_string(serial);
}
TgdbPolygon LinePoints(std::int32_t process, std::int32_t serial) {
  const auto a = static_cast<float>(serial % 80), b = static_cast<float>(process * 20);
  return Points({{a, b}, {a + 0.5f, b + 1}});
}

void Send(int fd, const TAck& ack) {
  if (write(fd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) _exit(4);
}

std::vector<TAck> ReadAll(int fd) {
  std::vector<TAck> acks;
  TAck a;
  while (read(fd, &a, sizeof a) == static_cast<ssize_t>(sizeof a)) acks.push_back(a);
  return acks;
}

// A writer process: until `until`, single adds and LazyWrite runs of up to 40 adds (an import),
// towns and lines in turn, each acknowledged through the pipe when the call has returned.
[[noreturn]] void RunWriter(const std::string& base, std::int32_t process, Clock::time_point until, int out) {
  try {
    TGeoDB g;
    g.SetLockTimeout(60000);
    g.SetGDBName(base);
    std::mt19937 rng(static_cast<unsigned>(process));
    std::int32_t serial = 0;
    while (Clock::now() < until) {
      const bool run = rng() % 3 == 0;
      if (run) g.SetLazyWrite(true);
      for (std::uint32_t i = 0, n = run ? 1 + rng() % 40 : 1; i < n; ++i) {
        ++serial;
        const TgdbName name = N(ItemName(process, serial));
        const std::int32_t entry = serial % 2 == 0
                                       ? g.AddTown(name, 0, 0, {1, static_cast<float>(process)}, 0, 0, serial)
                                       : g.AddRoad(name, LinePoints(process, serial), 0, 0, 0, 0, 0, 0, 0, 0, 0);
        Send(out, {process, serial, g.Data(entry).ItemId});
      }
      if (run) g.SetLazyWrite(false);
      std::this_thread::sleep_for(std::chrono::microseconds(rng() % 2000));
    }
    _exit(0);
  } catch (...) {
    _exit(3);
  }
}

// Every acknowledged add is stored once under its ID with its name and payload; the IDs are unique.
void ExpectEveryAckOnce(const std::string& base, const std::vector<TAck>& acks) {
  TGeoDB g;
  g.SetGDBName(base);
  EXPECT_TRUE(g.OpenFindings().empty()) << g.OpenFindings().front();
  std::map<std::int32_t, std::int32_t> stored;  // ID -> number of entries with it
  for (std::int32_t e = 1; e <= g.NumEntries(); ++e) ++stored[g.Data(e).ItemId];
  for (const auto& [id, count] : stored) ASSERT_EQ(count, 1) << "ID " << id << " is stored " << count << " times";
  std::set<std::int32_t> handedOut;
  for (const TAck& a : acks) {
    ASSERT_TRUE(handedOut.insert(a.id).second) << "ID " << a.id << " was handed out twice";
    const std::int32_t entry = g.SearchForItemID(a.id);
    ASSERT_GT(entry, 0) << ItemName(a.process, a.serial) << " was acknowledged but is missing";
    ASSERT_EQ(NameOf(g.Data(entry)), ItemName(a.process, a.serial));
    if (a.serial % 2 == 1) {
      TgdbPolygon p;
      ASSERT_TRUE(g.RetrievePolygon(entry, p));
      ASSERT_EQ(p, LinePoints(a.process, a.serial));
    }
  }
}

TEST(GeoDBConcurrency, WritersInSeveralProcessesLoseAndMixNothing) {
  TempDir dir;
  const std::string base = dir.Path("shared");
  TGeoDB early;  // opened before the writers start: it must see what they stored before it writes
  early.SetGDBName(base);
  early.AddTown(N("early"), 0, 0, {5, 5}, 0, 0, 0);

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const auto until = Clock::now() + std::chrono::milliseconds(1500);
  std::vector<pid_t> writers;
  for (std::int32_t p = 1; p <= 4; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      RunWriter(base, p, until, fds[1]);
    }
    writers.push_back(pid);
  }
  close(fds[1]);
  const std::vector<TAck> acks = ReadAll(fds[0]);  // until every writer has ended
  close(fds[0]);
  for (const pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed: " << status;
  }
  ASSERT_GE(acks.size(), 40u);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty()) << CheckDatabaseFiles(base).front();
  ExpectEveryAckOnce(base, acks);

  const std::int32_t entry = early.AddTown(N("late"), 0, 0, {6, 6}, 0, 0, 0);
  EXPECT_EQ(entry, static_cast<std::int32_t>(acks.size()) + 2);  // it read the others' items first
  for (const TAck& a : acks) ASSERT_LT(a.id, early.Data(entry).ItemId);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
}

TEST(GeoDBConcurrency, AReaderFollowsItsItemThroughAnotherWritersDeletionAndCompaction) {
  TempDir dir;
  const std::string base = dir.Path("shared");
  TGeoDB writer, reader;  // two components lock like two processes
  writer.SetGDBName(base);
  const TgdbPolygon a = Points({{1, 1}, {2, 2}}), b = Points({{3, 3}, {4, 4}}), c = Points({{5, 5}, {6, 6}});
  writer.AddRoad(N("a"), a, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  writer.AddRoad(N("b"), b, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  writer.AddRoad(N("c"), c, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  reader.SetGDBName(base);
  TgdbPolygon p;
  ASSERT_TRUE(reader.RetrievePolygon(3, p));  // the reader holds the data file open from here on
  writer.DeleteData(1);        // c moves to entry 1
  writer.GarbageCollection();  // and the points of b and c move into a new data file
  ASSERT_TRUE(reader.RetrievePolygon(3, p));  // entry 3 of the reader's snapshot: c
  EXPECT_EQ(p, c);
  EXPECT_EQ(reader.NumEntries(), 2);
  writer.DeleteData(2);  // b
  try {
    reader.RetrievePolygon(2, p);
    FAIL() << "read what another component deleted";
  } catch (const EVEKGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"\": RetrievePolygon: the item was deleted by another process.");
  }
  EXPECT_EQ(reader.AddRoad(N("d"), a, 0, 0, 0, 0, 0, 0, 0, 0, 0), 2);
  EXPECT_EQ(reader.Data(2).ItemId, 4);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
}

TEST(GeoDBConcurrency, ARetrievalAnsweredFromTheSnapshotStillSeesAnotherWritersChange) {
  TempDir dir;
  const std::string base = dir.Path("shared");
  TGeoDB writer, reader;  // two components lock like two processes
  writer.SetGDBName(base);
  writer.AddTown(N("t"), 0, 0, {1, 2}, 0, 0, 0);
  reader.SetGDBName(base);
  reader.SetLockTimeout(0);
  TMetaInfo meta;
  TgdbPolygon p;
  ASSERT_FALSE(reader.GetMetaInfo(1, meta));  // a town: nothing to read from the data file
  ASSERT_FALSE(reader.RetrievePolygon(1, p));
  writer.ReplaceBLOB(1, "b", 0, 0, 0, 1, 0, 1, 0, 0, 0, TMetaInfo(), "xyz", 3);
  ASSERT_TRUE(reader.GetMetaInfo(1, meta));  // the same item, now a BLOB
  TMemoryStream content;
  ASSERT_TRUE(reader.RetrieveBLOB(1, meta, content));
  EXPECT_EQ(content.View(), "xyz");
  writer.SetLazyWrite(true);  // holds the lock from here on, and has announced a change
  try {
    reader.RetrievePolygon(1, p);  // the snapshot says "no points", but the count has moved
    FAIL() << "answered from a snapshot while another component holds the lock to write";
  } catch (const EVEKGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"\": RetrievePolygon: database is in use by another process.");
  }
  writer.SetLazyWrite(false);
  EXPECT_FALSE(reader.RetrievePolygon(1, p));
}

TEST(GeoDBConcurrency, OpeningBesideAReaderWaitsOnlyToWriteARepair) {
  TempDir dir;
  const std::string base = dir.Path("shared");
  {
    TGeoDB g;
    g.SetGDBName(base);
    g.AddTown(N("t"), 0, 0, {1, 2}, 0, 0, 0);
  }
  TGeoDB reader;  // holds the lock shared from here on
  reader.SetReadOnly(true);
  reader.SetGDBName(base);
  reader.SetLazyWrite(true);
  TGeoDB other;
  other.SetLockTimeout(0);
  other.SetGDBName(base);  // a consistent database opens beside the reader at once
  EXPECT_EQ(other.NumEntries(), 1);
  other.SetGDBName("");
  std::filesystem::resize_file(base + ".vekgi1", 0);  // a stale index, to be rebuilt
  try {
    other.SetGDBName(base);
    FAIL() << "wrote a repair while another component holds the lock";
  } catch (const EVEKGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"\": SetGDBName: database is in use by another process.");
  }
  reader.SetLazyWrite(false);
  other.SetGDBName(base);
  EXPECT_EQ(std::filesystem::file_size(base + ".vekgi1"), 8u);
  EXPECT_TRUE(CheckDatabaseFiles(base).empty());
}

TEST(GeoDBConcurrency, AWriterKilledWhileAnotherWaitsForTheLock) {
  TempDir dir;
  const std::string base = dir.Path("shared");
  int holderPipe[2], waiterPipe[2];
  ASSERT_EQ(pipe(holderPipe), 0);
  ASSERT_EQ(pipe(waiterPipe), 0);
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {  // a LazyWrite run that holds the lock until it is killed
    close(holderPipe[0]);
    try {
      TGeoDB g;
      g.SetGDBName(base);
      g.SetLazyWrite(true);
      for (std::int32_t serial = 1;; ++serial) {
        const std::int32_t entry = g.AddRoad(N(ItemName(1, serial)), LinePoints(1, serial), 0, 0, 0, 0, 0, 0, 0, 0, 0);
        Send(holderPipe[1], {1, serial, g.Data(entry).ItemId});
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    } catch (...) {
      _exit(3);
    }
  }
  close(holderPipe[1]);
  std::vector<TAck> acks;
  TAck a;
  while (acks.size() < 20 && read(holderPipe[0], &a, sizeof a) == static_cast<ssize_t>(sizeof a)) acks.push_back(a);
  ASSERT_EQ(acks.size(), 20u);

  TGeoDB impatient;  // waits a moment, then says why it cannot open
  impatient.SetLockTimeout(50);
  try {
    impatient.SetGDBName(base);
    FAIL() << "opened while another process holds the lock";
  } catch (const EVEKGeoDBError& e) {
    EXPECT_STREQ(e.what(), "Component \"\": SetGDBName: database is in use by another process.");
  }

  const pid_t waiter = fork();
  ASSERT_GE(waiter, 0);
  if (waiter == 0) {
    close(waiterPipe[0]);
    try {
      Send(waiterPipe[1], {2, 0, 0});  // about to wait
      TGeoDB g;
      g.SetLockTimeout(60000);
      g.SetGDBName(base);
      const std::int32_t entry = g.AddRoad(N(ItemName(2, 1)), LinePoints(2, 1), 0, 0, 0, 0, 0, 0, 0, 0, 0);
      Send(waiterPipe[1], {2, 1, g.Data(entry).ItemId});
      _exit(0);
    } catch (...) {
      _exit(3);
    }
  }
  close(waiterPipe[1]);
  ASSERT_EQ(read(waiterPipe[0], &a, sizeof a), static_cast<ssize_t>(sizeof a));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the waiter is in its wait now
  kill(holder, SIGKILL);
  int status = 0;
  waitpid(holder, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the holder failed: " << status;
  for (const TAck& more : ReadAll(holderPipe[0])) acks.push_back(more);
  close(holderPipe[0]);
  const std::vector<TAck> waiterAcks = ReadAll(waiterPipe[0]);
  close(waiterPipe[0]);
  waitpid(waiter, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the waiter failed: " << status;
  ASSERT_EQ(waiterAcks.size(), 1u);
  acks.push_back(waiterAcks[0]);
  // The waiter's open repaired what the killed run left (its indexes were never written).
  EXPECT_TRUE(CheckDatabaseFiles(base).empty()) << CheckDatabaseFiles(base).front();
  ExpectEveryAckOnce(base, acks);
}

}  // namespace
}  // namespace vek::testing
