// A scan split into rowid ranges reads every row once, on as many threads as
// parts (with threads kept for later, once they are asked for, or with the
// ranges shared out as threads come free), and reports a failure of any part
// after all have ended.

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "DbFixture.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/ParallelScan.h"
#include "platform/db/Transaction.h"

namespace {

class ParallelScanTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (!db::ForwardReader::directAvailable()) GTEST_SKIP() << "direct SQLite reads not built";
    sql(QStringLiteral("CREATE TABLE t (a INTEGER, b VARCHAR(20))"));
    db::Transaction tx(db::AAA);
    for (int i = 1; i <= 1000; ++i)
      sql(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {i, QStringLiteral("行%1").arg(i)});
    tx.commit();
  }
  QString file() const { return db::database(db::AAA).databaseName(); }
};

// parallelScan gives each part a thread of its own; balancedScan numbers the
// threads, each taking ranges as it comes free. Either way every row is read
// once, and a number always stands for the same thread.
TEST_F(ParallelScanTest, EveryRowOnceWhateverTheParts) {
  const QString sql =
      QStringLiteral("SELECT a, b FROM t WHERE a % 2 = 1 AND rowid BETWEEN ? AND ?");
  for (const bool balanced : {false, true}) {
    for (int parts : {1, 3, 7}) {
      std::vector<qint64> sums(static_cast<size_t>(parts), 0);
      std::vector<std::set<std::thread::id>> threads(static_cast<size_t>(parts));
      std::atomic<int> texts{0};
      const auto onRow = [&](int part, const db::ScanRow& r) {
        ASSERT_TRUE(part >= 0 && part < parts);
        sums[size_t(part)] += r.integer(0);
        threads[size_t(part)].insert(std::this_thread::get_id());
        if (r.isText(1) && !r.text(1).empty()) ++texts;
      };
      if (balanced)
        db::balancedScan(file(), sql, 1, 1000, parts, onRow);
      else
        db::parallelScan(file(), sql, 1, 1000, parts, onRow);
      qint64 total = 0;
      size_t numbers = 0;
      std::set<std::thread::id> all;
      for (int p = 0; p < parts; ++p) {
        total += sums[size_t(p)];
        // One thread per number; with balancing, a thread may find no range left.
        EXPECT_LE(threads[size_t(p)].size(), 1u);
        if (!balanced) {
          EXPECT_EQ(threads[size_t(p)].size(), 1u);
        }
        numbers += threads[size_t(p)].size();
        all.insert(threads[size_t(p)].begin(), threads[size_t(p)].end());
      }
      EXPECT_EQ(total, 500 * 500) << parts << balanced;  // the odd numbers 1 … 999
      EXPECT_EQ(texts.load(), 500);
      EXPECT_EQ(all.size(), numbers) << "a thread under two numbers";
    }
  }
}

TEST_F(ParallelScanTest, FailuresAreReportedAfterEveryPartHasEnded) {
  using Scan = void (*)(const QString&, const QString&, qint64, qint64, int,
                        const std::function<void(int, const db::ScanRow&)>&);
  for (const Scan scan : {Scan(db::parallelScan), Scan(db::balancedScan)}) {
    EXPECT_THROW(scan(file(), QStringLiteral("SELECT nosuch FROM t WHERE rowid BETWEEN ? AND ?"), 1,
                      1000, 3, [](int, const db::ScanRow&) {}),
                 db::DbError);
    // The row of a 700 falls to the last of three parts, and to some thread.
    EXPECT_THROW(
        scan(file(), QStringLiteral("SELECT a FROM t WHERE rowid BETWEEN ? AND ?"), 1, 1000, 3,
             [](int, const db::ScanRow& r) {
               if (r.integer(0) == 700) throw std::runtime_error("stop");
             }),
        std::runtime_error);
  }
}

// Threads kept for later read nothing until asked; asked or not, every row
// is read once, and a failure ends the scan with them still waiting.
TEST_F(ParallelScanTest, LaterThreadsReadOnlyOnceAsked) {
  const QString sql = QStringLiteral("SELECT a FROM t WHERE a % 2 = 1 AND rowid BETWEEN ? AND ?");
  for (const bool ask : {false, true}) {
    std::atomic<bool> later{false};
    std::atomic<qint64> total{0};
    std::atomic<int> ended{0};
    std::mutex mutex;
    std::set<std::thread::id> readers;
    db::chunkedScan(
        file(), sql, 1, 1000, 2, 50,
        [&](int, const db::ScanRow& r) {
          total += r.integer(0);
          const std::lock_guard<std::mutex> lock(mutex);
          readers.insert(std::this_thread::get_id());
        },
        [&](int) {
          if (ask) later.store(true);
          ++ended;
        },
        2, &later);
    EXPECT_EQ(total.load(), 500 * 500) << ask;
    EXPECT_EQ(ended.load(), 50) << ask;
    EXPECT_LE(readers.size(), ask ? 4u : 2u) << ask;
  }
  std::atomic<bool> never{false};
  EXPECT_THROW(db::chunkedScan(
                   file(), sql, 1, 1000, 2, 50,
                   [](int chunk, const db::ScanRow&) {
                     if (chunk == 10) throw std::runtime_error("stop");
                   },
                   {}, 2, &never),
               std::runtime_error);
}

TEST_F(ParallelScanTest, SmallScansAndTheTurnedOffWayStayWhole) {
  EXPECT_EQ(db::scanParts(1000), 1);
  db::setScanSplitFrom(1);
  EXPECT_EQ(db::scanParts(1000), std::thread::hardware_concurrency() > 1
                                     ? std::min(4, int(std::thread::hardware_concurrency()))
                                     : 1);
  db::ForwardReader::setDirectEnabled(false);
  EXPECT_EQ(db::scanParts(1000), 1);
  db::ForwardReader::setDirectEnabled(true);
  db::setScanSplitFrom(0);
}

}  // namespace
