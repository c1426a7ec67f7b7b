#include "platform/db/DirectSqlite.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <atomic>

#include "platform/db/Cell.h"
#include "platform/db/Query.h"

#ifdef KAIKEI_SQLITE_DIRECT
#include <sqlite3.h>
#endif

namespace db::direct {
namespace {
std::atomic<bool> g_enabled{true};
}

void* handle(const QString& connection) {
#ifdef KAIKEI_SQLITE_DIRECT
  if (!g_enabled.load()) return nullptr;
  const QSqlDatabase d = QSqlDatabase::database(connection, false);
  if (!d.isOpen() || !d.driver()) return nullptr;
  const QVariant h = d.driver()->handle();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<void* const*>(h.constData());
#else
  Q_UNUSED(connection);
  return nullptr;
#endif
}

int hasSchema(const QString& connection, const QString& schema) {
#ifdef KAIKEI_SQLITE_DIRECT
  auto* db = static_cast<sqlite3*>(handle(connection));
  if (!db) return -1;
  // Null for a name no database is attached as; "" for one in memory.
  return sqlite3_db_filename(db, schema.toUtf8().constData()) ? 1 : 0;
#else
  Q_UNUSED(connection);
  Q_UNUSED(schema);
  return -1;
#endif
}

bool schemaUnwritten(const QString& connection, const QString& schema) {
#ifdef KAIKEI_SQLITE_DIRECT
  auto* db = static_cast<sqlite3*>(handle(connection));
  if (!db) return false;
  const int state = sqlite3_txn_state(db, schema.toUtf8().constData());
  return state == SQLITE_TXN_NONE || state == SQLITE_TXN_READ;
#else
  Q_UNUSED(connection);
  Q_UNUSED(schema);
  return false;
#endif
}

#ifdef KAIKEI_SQLITE_DIRECT
namespace {
int stopNow(void* stop) { return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0; }
// Waits a millisecond at a time, up to the library's 5 seconds, unless stopped.
int waitUnlessStopped(void* stop, int count) {
  if (stopNow(stop) || count >= 5000) return 0;
  sqlite3_sleep(1);
  return 1;
}
}  // namespace
#endif

bool stopWhen(const QString& connection, const std::atomic<bool>* stop) {
#ifdef KAIKEI_SQLITE_DIRECT
  auto* db = static_cast<sqlite3*>(handle(connection));
  if (!db) return false;
  void* arg = const_cast<std::atomic<bool>*>(stop);
  if (stop) {
    sqlite3_progress_handler(db, 1000, stopNow, arg);
    sqlite3_busy_handler(db, waitUnlessStopped, arg);
  } else {
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    sqlite3_busy_timeout(db, 5000);
  }
  return true;
#else
  Q_UNUSED(connection);
  Q_UNUSED(stop);
  return false;
#endif
}

void bind(void* statement, int position, const Cell& cell, const QString& sql, bool keep) {
#ifdef KAIKEI_SQLITE_DIRECT
  auto* stmt = static_cast<sqlite3_stmt*>(statement);
  int rc = SQLITE_OK;
  switch (cell.kind) {
    case Cell::Null:
      rc = sqlite3_bind_null(stmt, position);
      break;
    case Cell::Integer:
      rc = sqlite3_bind_int64(stmt, position, cell.integer);
      break;
    case Cell::Real:
      rc = sqlite3_bind_double(stmt, position, cell.real);
      break;
    case Cell::Text:
      rc = sqlite3_bind_text64(stmt, position, cell.text.data(), cell.text.size(),
                               keep ? SQLITE_STATIC : SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
  }
  if (rc != SQLITE_OK) raise(QString::fromUtf8(sqlite3_errstr(rc)), sql);
#else
  Q_UNUSED(statement);
  Q_UNUSED(position);
  Q_UNUSED(cell);
  Q_UNUSED(keep);
  raise(QStringLiteral("direct SQLite access is not built"), sql);
#endif
}

void readCell(void* statement, int column, Cell& out) {
#ifdef KAIKEI_SQLITE_DIRECT
  auto* stmt = static_cast<sqlite3_stmt*>(statement);
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      out.setInteger(sqlite3_column_int64(stmt, column));
      return;
    case SQLITE_FLOAT:
      out.kind = Cell::Real;
      out.real = sqlite3_column_double(stmt, column);
      return;
    case SQLITE_NULL:
      out.kind = Cell::Null;
      return;
    default: {
      out.kind = Cell::Text;
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      out.text.assign(p ? p : "", p ? size_t(sqlite3_column_bytes(stmt, column)) : 0);
    }
  }
#else
  Q_UNUSED(statement);
  Q_UNUSED(column);
  out.kind = Cell::Null;
#endif
}

ReadOnlyStatement::ReadOnlyStatement(const QByteArray& file, const QByteArray& sql) {
#ifdef KAIKEI_SQLITE_DIRECT
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  db_ = db;
  if (rc != SQLITE_OK) return;
  sqlite3_busy_timeout(db, 5000);
  sqlite3_exec(db, "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr);
  // Such a connection reads its file once through, in ranges of rows or by an
  // index: a cache of a few pages used again and again is enough, and costs
  // less than the library's 2 MB of new memory for each of the connections
  // that start at once.
  sqlite3_exec(db, "PRAGMA cache_size = 64", nullptr, nullptr, nullptr);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK)
    stmt_ = stmt;
#else
  Q_UNUSED(file);
  Q_UNUSED(sql);
#endif
}

ReadOnlyStatement::~ReadOnlyStatement() {
#ifdef KAIKEI_SQLITE_DIRECT
  sqlite3_finalize(static_cast<sqlite3_stmt*>(stmt_));
  sqlite3_close(static_cast<sqlite3*>(db_));
#endif
}

QString ReadOnlyStatement::error() const {
#ifdef KAIKEI_SQLITE_DIRECT
  if (db_) return QString::fromUtf8(sqlite3_errmsg(static_cast<sqlite3*>(db_)));
  return QStringLiteral("out of memory");
#else
  return QStringLiteral("direct SQLite access is not built");
#endif
}

void setEnabled(bool on) { g_enabled.store(on); }

bool available() {
#ifdef KAIKEI_SQLITE_DIRECT
  return true;
#else
  return false;
#endif
}

bool enabled() { return available() && g_enabled.load(); }

}  // namespace db::direct
