#include "platform/db/BackgroundRows.h"

#include <thread>

#include "platform/db/DirectSqlite.h"
#include "platform/db/Query.h"

#ifdef KAIKEI_SQLITE_DIRECT
#include <sqlite3.h>
#endif

namespace db {

struct BackgroundRows::Impl {
  QString sql;
  std::thread worker;
  std::vector<std::vector<Cell>> rows;
  QString error;  // set by the worker on failure
  bool taken = false;

  void read(const QByteArray& file, const QByteArray& statement);
};

void BackgroundRows::Impl::read(const QByteArray& file, const QByteArray& statement) {
#ifdef KAIKEI_SQLITE_DIRECT
  // Closed on every way out, an exception included.
  struct Handles {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    ~Handles() {
      sqlite3_finalize(stmt);
      sqlite3_close(db);
    }
  } h;
  const auto fail = [&] {
    error = QString::fromUtf8(h.db ? sqlite3_errmsg(h.db) : "out of memory");
    rows.clear();
  };
  if (sqlite3_open_v2(file.constData(), &h.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK)
    return fail();
  sqlite3_busy_timeout(h.db, 5000);
  // A data file from elsewhere may hold views or triggers: nothing of its
  // schema runs here.
  sqlite3_exec(h.db, "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr);
  if (sqlite3_prepare_v2(h.db, statement.constData(), int(statement.size()), &h.stmt, nullptr) !=
      SQLITE_OK)
    return fail();
  const int n = sqlite3_column_count(h.stmt);
  int rc;
  while ((rc = sqlite3_step(h.stmt)) == SQLITE_ROW) {
    std::vector<Cell>& row = rows.emplace_back(size_t(n));
    for (int i = 0; i < n; ++i) {
      Cell& c = row[size_t(i)];
      switch (sqlite3_column_type(h.stmt, i)) {
        case SQLITE_INTEGER:
          c.setInteger(sqlite3_column_int64(h.stmt, i));
          break;
        case SQLITE_FLOAT:
          c.kind = Cell::Real;
          c.real = sqlite3_column_double(h.stmt, i);
          break;
        case SQLITE_NULL:
          break;
        default:
          c.kind = Cell::Text;
          c.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(h.stmt, i)),
                        size_t(sqlite3_column_bytes(h.stmt, i)));
      }
    }
  }
  if (rc != SQLITE_DONE) fail();
#else
  Q_UNUSED(file);
  Q_UNUSED(statement);
#endif
}

BackgroundRows::BackgroundRows(const QString& file, const QString& sql)
    : d_(std::make_unique<Impl>()) {
  d_->sql = sql;
  if (!direct::enabled() || file.isEmpty()) return;
  detail::countStatement();
  Impl* impl = d_.get();
  d_->worker = std::thread([impl, f = file.toUtf8(), s = sql.toUtf8()] {
    try {
      impl->read(f, s);
    } catch (...) {  // out of memory: reported by take(), not by ending the program
      impl->rows.clear();
      impl->error = QStringLiteral("the rows could not be kept in memory");
    }
  });
}

BackgroundRows::~BackgroundRows() {
  if (d_->worker.joinable()) d_->worker.join();
}

bool BackgroundRows::started() const { return d_->worker.joinable() || d_->taken; }

std::vector<std::vector<Cell>> BackgroundRows::take() {
  if (d_->worker.joinable()) d_->worker.join();
  if (d_->taken) throw DbError(QStringLiteral("rows already taken"), d_->sql);
  d_->taken = true;
  if (!d_->error.isEmpty()) throw DbError(d_->error, d_->sql);
  return std::move(d_->rows);
}

}  // namespace db
