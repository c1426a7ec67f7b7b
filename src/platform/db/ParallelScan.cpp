#include "platform/db/ParallelScan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "platform/db/Cell.h"
#include "platform/db/DirectSqlite.h"
#include "platform/db/Query.h"

#ifdef KAIKEI_SQLITE_DIRECT
#include <sqlite3.h>
#endif

namespace db {
namespace {
constexpr qint64 kDefaultSplitFrom = 40000;
constexpr int kMostParts = 4;
// A balanced scan's ranges: enough that a thread slow to start reads fewer.
constexpr int kChunksPerThread = 4;
std::atomic<qint64> g_splitFrom{kDefaultSplitFrom};
}  // namespace

#ifdef KAIKEI_SQLITE_DIRECT
bool ScanRow::isNull(int column) const {
  return sqlite3_column_type(static_cast<sqlite3_stmt*>(stmt_), column) == SQLITE_NULL;
}
bool ScanRow::isText(int column) const {
  return sqlite3_column_type(static_cast<sqlite3_stmt*>(stmt_), column) == SQLITE_TEXT;
}
qint64 ScanRow::integer(int column) const {
  return sqlite3_column_int64(static_cast<sqlite3_stmt*>(stmt_), column);
}
std::string_view ScanRow::text(int column) const {
  auto* stmt = static_cast<sqlite3_stmt*>(stmt_);
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (!p) return {};
  return std::string_view(p, size_t(sqlite3_column_bytes(stmt, column)));
}
void ScanRow::cell(int column, Cell& out) const {
  direct::readCell(static_cast<sqlite3_stmt*>(stmt_), column, out);
}
#else
bool ScanRow::isNull(int) const { return true; }
bool ScanRow::isText(int) const { return false; }
qint64 ScanRow::integer(int) const { return 0; }
std::string_view ScanRow::text(int) const { return {}; }
void ScanRow::cell(int, Cell& out) const { out = Cell(); }
#endif

int scanParts(qint64 rows) {
  if (!direct::enabled() || rows < g_splitFrom.load()) return 1;
  const int cores = int(std::thread::hardware_concurrency());
  if (cores < 2) return 1;
  return std::min(cores, kMostParts);
}

ScanSpan scanSpan(const QString& connection, const QString& table) {
  Query q(connection);
  q.execOrThrow(
      QStringLiteral("SELECT (SELECT MIN(rowid) FROM %1), (SELECT MAX(rowid) FROM %1)").arg(table));
  ScanSpan span;
  if (q.next() && !q.value(0).isNull()) {
    span.first = q.value(0).toLongLong();
    span.last = q.value(1).toLongLong();
    span.parts = scanParts(span.last - span.first + 1);
  }
  return span;
}

void setScanSplitFrom(qint64 rows) { g_splitFrom.store(rows > 0 ? rows : kDefaultSplitFrom); }

namespace {

// Reads `chunks` ranges on `threads` threads, the caller's one of them. With
// fixed set, thread t reads the ranges t, t + threads, …; otherwise each thread
// takes the next range not yet taken, and `later` more threads join once
// *startLater is set (or every range is taken, when they end at once). onRow
// gets the range's number, or with byThread the number of the thread reading.
//
// Connections opened at the same moment wait on one another (each reads the
// file's schema, under the library's locks and the system's): the caller opens
// the first threads' connections one after another, starting each thread as
// soon as its own is open, and its own last. Later threads open theirs when
// they are wanted.
void scanRanges(const QString& file, const QString& sql, qint64 first, qint64 last, int threads,
                int chunks, bool fixed, bool byThread,
                const std::function<void(int chunk, const ScanRow& row)>& onRow,
                const std::function<void(int chunk)>& onChunkEnd, int later = 0,
                const std::atomic<bool>* startLater = nullptr) {
#ifdef KAIKEI_SQLITE_DIRECT
  if (threads < 1) threads = 1;
  if (chunks < 1) chunks = 1;
  const QByteArray path = file.toUtf8();
  const QByteArray statement = sql.toUtf8();
  const qint64 span = last >= first ? last - first + 1 : 0;
  std::atomic<bool> stop{false};
  std::atomic<int> next{0};

  if (fixed || !startLater) later = 0;
  const int all = threads + std::max(later, 0);
  std::vector<QString> errors(static_cast<size_t>(all));
  std::vector<std::exception_ptr> thrown(static_cast<size_t>(all));

  std::vector<std::unique_ptr<direct::ReadOnlyStatement>> opened(static_cast<size_t>(all));
  const auto openFor = [&](int thread) {
    opened[size_t(thread)] = std::make_unique<direct::ReadOnlyStatement>(path, statement);
  };

  const auto readChunks = [&](int thread) {
    QString& error = errors[size_t(thread)];
    if (thread >= threads) {
      // A later thread: it opens the file only once it is wanted.
      while (!startLater->load() && next.load() < chunks && !stop.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (next.load() >= chunks || stop.load()) return;
    }
    try {
      if (!opened[size_t(thread)]) openFor(thread);
      const direct::ReadOnlyStatement& read = *opened[size_t(thread)];
      auto* stmt = static_cast<sqlite3_stmt*>(read.statement());
      if (!stmt) {
        error = read.error();
      } else {
        const int n = sqlite3_bind_parameter_count(stmt);
        const ScanRow row(stmt);
        const auto following = [&](int chunk) { return fixed ? chunk + threads : next++; };
        for (int chunk = fixed ? thread : next++; chunk < chunks && !stop.load();
             chunk = following(chunk)) {
          sqlite3_reset(stmt);
          sqlite3_bind_int64(stmt, n - 1, first + span * chunk / chunks);
          sqlite3_bind_int64(stmt, n, first + span * (chunk + 1) / chunks - 1);
          int rc = SQLITE_DONE;
          const int given = byThread ? thread : chunk;
          while (!stop.load(std::memory_order_relaxed) && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
            onRow(given, row);
          if (stop.load()) break;
          if (rc != SQLITE_DONE) {
            error = read.error();
            break;
          }
          if (onChunkEnd) onChunkEnd(chunk);
        }
      }
    } catch (...) {
      thrown[size_t(thread)] = std::current_exception();
    }
    opened[size_t(thread)].reset();  // closed on the thread that read it
    if (!error.isEmpty() || thrown[size_t(thread)]) stop.store(true);
  };

  detail::countStatement();
  std::vector<std::thread> workers;
  try {
    for (int thread = 1; thread < all; ++thread) {
      if (thread < threads) openFor(thread);
      workers.emplace_back(readChunks, thread);
    }
  } catch (...) {
    // No memory or no thread to be had: those started are stopped first.
    stop.store(true);
    for (std::thread& w : workers) w.join();
    throw;
  }
  readChunks(0);
  for (std::thread& w : workers) w.join();
  for (int thread = 0; thread < all; ++thread) {
    if (thrown[size_t(thread)]) std::rethrow_exception(thrown[size_t(thread)]);
    if (!errors[size_t(thread)].isEmpty()) raise(errors[size_t(thread)], sql);
  }
#else
  Q_UNUSED(file);
  Q_UNUSED(first);
  Q_UNUSED(last);
  Q_UNUSED(threads);
  Q_UNUSED(chunks);
  Q_UNUSED(onRow);
  Q_UNUSED(fixed);
  Q_UNUSED(byThread);
  Q_UNUSED(onChunkEnd);
  Q_UNUSED(later);
  Q_UNUSED(startLater);
  raise(QStringLiteral("direct SQLite access is not built"), sql);
#endif
}

}  // namespace

void parallelScan(const QString& file, const QString& sql, qint64 first, qint64 last, int parts,
                  const std::function<void(int part, const ScanRow& row)>& onRow) {
  scanRanges(file, sql, first, last, parts, parts, true, false, onRow, {});
}

void balancedScan(const QString& file, const QString& sql, qint64 first, qint64 last, int threads,
                  const std::function<void(int thread, const ScanRow& row)>& onRow) {
  const int chunks = threads > 1 ? threads * kChunksPerThread : 1;
  scanRanges(file, sql, first, last, threads, chunks, false, true, onRow, {});
}

void chunkedScan(const QString& file, const QString& sql, qint64 first, qint64 last, int threads,
                 int chunks, const std::function<void(int chunk, const ScanRow& row)>& onRow,
                 const std::function<void(int chunk)>& onChunkEnd, int later,
                 const std::atomic<bool>* startLater) {
  scanRanges(file, sql, first, last, threads, chunks, false, false, onRow, onChunkEnd, later,
             startLater);
}

void scanAll(const QString& file, const QString& sql,
             const std::function<void(const ScanRow& row)>& onRow, const std::atomic<bool>* stop) {
#ifdef KAIKEI_SQLITE_DIRECT
  detail::countStatement();
  QString error;
  {
    const direct::ReadOnlyStatement read(file.toUtf8(), sql.toUtf8());
    auto* stmt = static_cast<sqlite3_stmt*>(read.statement());
    if (!stmt) {
      error = read.error();
    } else {
      const ScanRow row(stmt);
      int rc = SQLITE_DONE;
      while (!(stop && stop->load(std::memory_order_relaxed)) &&
             (rc = sqlite3_step(stmt)) == SQLITE_ROW)
        onRow(row);
      if (rc != SQLITE_DONE && rc != SQLITE_ROW) error = read.error();
    }
  }
  if (!error.isEmpty()) raise(error, sql);
#else
  Q_UNUSED(file);
  Q_UNUSED(onRow);
  Q_UNUSED(stop);
  raise(QStringLiteral("direct SQLite access is not built"), sql);
#endif
}

}  // namespace db
