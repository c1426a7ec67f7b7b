// ParallelScan: one SELECT over a rowid table, split into rowid ranges that are
// read at the same time on worker threads, each on a read-only connection of its
// own to the database file. For passes that only sum (the posting of the work
// journal): every part's rows go to a callback on that part's thread, and the
// caller adds the parts' sums together afterwards (balancedScan, where the
// parts are the threads).
//
//   db::parallelScan(file, "SELECT ... FROM \"denpyou1\" WHERE rowid BETWEEN ? AND ?",
//                    first, last, parts, [&](int part, const db::ScanRow& r) { ... });
//
// The reads see the file as last committed: callers use it only where the
// connection bound to the file has no transaction open with changes of the table.
#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <string_view>

namespace db {

struct Cell;

// The current row of one part's statement, valid during the callback.
class ScanRow {
 public:
  explicit ScanRow(void* statement) : stmt_(statement) {}
  bool isNull(int column) const;
  bool isText(int column) const;
  qint64 integer(int column) const;         // 0 when NULL
  std::string_view text(int column) const;  // empty when NULL
  void cell(int column, Cell& out) const;   // the value as stored (kind kept)

 private:
  void* stmt_;
};

// How many parts a scan of about `rows` rows is worth: 1 (read on the caller's
// own connection instead) where the direct way of this layer is not available or
// turned off, on a single core, or below a few tens of thousands of rows.
int scanParts(qint64 rows);

// The rowids of a table (its quoted name) on a connection, for a scan: the
// first and last, and the parts (scanParts) a scan of them is worth; an empty
// table gives 1 part. Two lookups at the ends of the row index (MIN and MAX in
// one select would scan the table).
struct ScanSpan {
  qint64 first = 0;
  qint64 last = -1;
  int parts = 1;
};
ScanSpan scanSpan(const QString& connection, const QString& table);

// The row count from which scans are split (tests lower it; 0 restores it).
void setScanSplitFrom(qint64 rows);

// Reads rowids first … last in `parts` ranges of equal width; sql takes the range
// as its last two parameters. Waits for every part; throws DbError with the
// first failure. A part's callback throwing ends that part and is rethrown.
void parallelScan(const QString& file, const QString& sql, qint64 first, qint64 last, int parts,
                  const std::function<void(int part, const ScanRow& row)>& onRow);

// The same for passes whose result does not depend on which thread read which
// rows (sums): `threads` threads, the caller's one of them, each taking the
// next of a few ranges per thread not yet taken, so that a thread slow to
// start reads less. onRow gets the number of the thread reading (0 …
// threads - 1), and runs on that thread.
void balancedScan(const QString& file, const QString& sql, qint64 first, qint64 last, int threads,
                  const std::function<void(int thread, const ScanRow& row)>& onRow);

// The same over `chunks` consecutive ranges of equal width read on `threads`
// threads (the caller's one of them), each thread taking the next range not
// yet taken: the ranges end about in order, for a caller that uses the rows of
// the first ranges while the later ones are read. onRow gets the range's
// number; onChunkEnd(chunk), when given, follows a range's last row, on the
// same thread. `later` more threads wait until *startLater is set (or every
// range is taken) before they take ranges too: for a caller that may come to
// need the rows sooner than at first.
// Waits for every range; throws as parallelScan.
void chunkedScan(const QString& file, const QString& sql, qint64 first, qint64 last, int threads,
                 int chunks, const std::function<void(int chunk, const ScanRow& row)>& onRow,
                 const std::function<void(int chunk)>& onChunkEnd, int later = 0,
                 const std::atomic<bool>* startLater = nullptr);

// Every row of one statement without parameters, read on the calling thread
// (a worker the caller started) on a read-only connection of its own to the
// file, each row to onRow; ends early, without an error, once *stop is set.
// Throws DbError (also where the direct way of this layer is not built).
void scanAll(const QString& file, const QString& sql,
             const std::function<void(const ScanRow& row)>& onRow,
             const std::atomic<bool>* stop = nullptr);

}  // namespace db
