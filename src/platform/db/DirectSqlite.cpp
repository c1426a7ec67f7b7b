/*
 * Reaches past the Qt driver to the sqlite3 handle under a named connection and works on it
 * directly. handle() digs out the pointer, and every other function starts from it, giving its
 * "not available" answer (null, -1, false or a raise) when the handle is null or
 * KAIKEI_SQLITE_DIRECT is unset. The stop flag of stopWhen and Interrupter is read by progress and
 * busy callbacks that the library calls during a step. holdWrites installs an authorizer whose
 * WriteHold is owned by a map keyed by connection name, so the hold outlives the call.
 * ReadOnlyStatement opens a connection of its own instead of borrowing one.
 */
#include "platform/db/DirectSqlite.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <atomic>
#include <map>
#include <memory>

#include "platform/db/Cell.h"
#include "platform/db/Query.h"

#ifdef KAIKEI_SQLITE_DIRECT
#include <sqlite3.h>
#endif

namespace db::direct {
namespace {
// Process-wide switch read by handle(): false makes every function here act as if the direct way
// were not built.
std::atomic<bool> g_enabled{true};
}

void* handle(const QString& connection) {
#ifdef KAIKEI_SQLITE_DIRECT
  if (!g_enabled.load()) return nullptr;
  const QSqlDatabase d = QSqlDatabase::database(connection, false);
  if (!d.isOpen() || !d.driver()) return nullptr;
  const QVariant h = d.driver()->handle();
  // The driver hands its handle over as a QVariant, and only a value whose type is named sqlite3*
  // holds such a pointer, so any other driver gives null.
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
  // The variant stores the pointer itself, so its data is read as a pointer to that pointer.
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
  // No transaction, or a read transaction, has written nothing yet. A write transaction gives
  // false, and so does a schema name the library does not know, because it reports -1 for it.
  return state == SQLITE_TXN_NONE || state == SQLITE_TXN_READ;
#else
  Q_UNUSED(connection);
  Q_UNUSED(schema);
  return false;
#endif
}

#ifdef KAIKEI_SQLITE_DIRECT
namespace {
// Progress callback: a nonzero return makes the library abandon the running statement, which then
// fails as interrupted.
int stopNow(void* stop) { return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0; }
// Waits a millisecond at a time, up to the library's 5 seconds, unless stopped.
int waitUnlessStopped(void* stop, int count) {
  // A return of 0 ends the wait and the statement gets SQLITE_BUSY. count starts at 0 for each new
  // wait, so after 5000 calls the wait gives up.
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
  // The library's callback argument is not const; the callbacks only load from the flag.
  void* arg = const_cast<std::atomic<bool>*>(stop);
  if (stop) {
    // The flag is checked every 1000 virtual-machine instructions, so a stop is seen inside one
    // long step and not only between steps.
    sqlite3_progress_handler(db, 1000, stopNow, arg);
    // Installing a busy handler replaces any busy timeout, so the stop flag also ends waits for
    // locks.
    sqlite3_busy_handler(db, waitUnlessStopped, arg);
  } else {
    // Both callbacks are removed, and setting the timeout below replaces the busy handler with the
    // plain 5-second wait.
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

// keep selects SQLITE_STATIC, so the library points at cell.text without copying it. Otherwise
// SQLITE_TRANSIENT copies the text before the call returns.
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
  // The message is the generic text of the result code because the statement's connection is not
  // at hand here. A position out of range, for example, raises with the SQL.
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
      // Only kind and real are set here, so out.text keeps its buffer for a later text value.
      out.kind = Cell::Real;
      out.real = sqlite3_column_double(stmt, column);
      return;
    case SQLITE_NULL:
      out.kind = Cell::Null;
      return;
    default: {
      out.kind = Cell::Text;
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      // A null pointer from the library is stored as empty text, not as a null cell. Values that
      // are not integer, float or null are read as their bytes.
      out.text.assign(p ? p : "", p ? size_t(sqlite3_column_bytes(stmt, column)) : 0);
    }
  }
#else
  Q_UNUSED(statement);
  Q_UNUSED(column);
  // With no statement to read, every value comes out as null.
  out.kind = Cell::Null;
#endif
}

ReadOnlyStatement::ReadOnlyStatement(const QByteArray& file, const QByteArray& sql) {
#ifdef KAIKEI_SQLITE_DIRECT
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  // db_ is kept even when opening fails: the library hands back a handle that carries the message
  // for error() and still needs closing. db_ is null only when no handle could be allocated.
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
  // On a failed prepare stmt_ stays null, and error() reads the prepare's message from db_.
  if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK)
    stmt_ = stmt;
#else
  Q_UNUSED(file);
  Q_UNUSED(sql);
#endif
}

ReadOnlyStatement::~ReadOnlyStatement() {
#ifdef KAIKEI_SQLITE_DIRECT
  // The statement is finalized before the connection is closed, because closing with a statement
  // still open would leave the connection open. Both calls accept null.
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

#ifdef KAIKEI_SQLITE_DIRECT
namespace {

// allowed is asked when a held action is met. Once passed is true, every later action of the
// connection goes through without asking, until the hold is lifted or replaced.
struct WriteHold {
  std::function<bool()> allowed;
  bool passed = false;
};

// The holds in place, by connection (used by the connection's thread).
std::map<QString, std::unique_ptr<WriteHold>>& holds() {
  // The map owns each hold while the authorizer gets only a raw pointer to it, so an entry must
  // stay until its authorizer is removed or replaced.
  static std::map<QString, std::unique_ptr<WriteHold>> map;
  return map;
}

// Settings of the connection alone, and pragmas that only read, which may be
// given a value while writes are held.
bool harmlessPragma(const char* name) {
  static const char* const names[] = {
      "cache_size",         "cache_spill",         "busy_timeout",    "temp_store",  "foreign_keys",
      "defer_foreign_keys", "recursive_triggers",  "synchronous",     "query_only",  "mmap_size",
      "trusted_schema",     "case_sensitive_like", "automatic_index", "threads",     "table_info",
      "table_xinfo",        "table_list",          "index_info",      "index_xinfo", "index_list",
      "foreign_key_list",   "foreign_key_check",   "integrity_check", "quick_check"};
  // Names are compared without regard to case.
  for (const char* n : names)
    if (sqlite3_stricmp(name, n) == 0) return true;
  return false;
}

int authorize(void* arg, int action, const char* a, const char* b, const char* schema,
              const char*) {
  auto* hold = static_cast<WriteHold*>(arg);
  if (hold->passed) return SQLITE_OK;
  switch (action) {
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
      return SQLITE_OK;
    case SQLITE_PRAGMA:
      if (!b || harmlessPragma(a)) return SQLITE_OK;
      break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
      // Writes to temp tables change no file.
      if (schema && sqlite3_stricmp(schema, "temp") == 0) return SQLITE_OK;
      // The schema table as the library writes it itself, inside a statement
      // whose own action is held above (a table, index or view created, one
      // dropped or altered), or for a table-valued pragma it declares.
      if (a &&
          (sqlite3_stricmp(a, "sqlite_master") == 0 || sqlite3_stricmp(a, "sqlite_schema") == 0))
        return SQLITE_OK;
      break;
    default:
      break;
  }
  // A true answer is remembered. A false answer denies only this statement, so the next held
  // action asks again.
  hold->passed = hold->allowed();
  return hold->passed ? SQLITE_OK : SQLITE_DENY;
}

}  // namespace
#endif

void Interrupter::attach(const QString& connection) {
  // stopWhen runs before db_ is published, so the library already watches the flag. Without the
  // direct way it does nothing and db_ stays null.
  stopWhen(connection, &flag_);
  const std::lock_guard<std::mutex> lock(mutex_);
  db_ = handle(connection);
#ifdef KAIKEI_SQLITE_DIRECT
  // If stop() came before this point, it found db_ null, so the interrupt is sent here instead.
  if (db_ && flag_.load()) sqlite3_interrupt(static_cast<sqlite3*>(db_));
#endif
}

void Interrupter::detach() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // After detach, stop() no longer touches the handle, which the thread may then close. The lock
  // means stop() sees either the live handle or null.
  db_ = nullptr;
}

void Interrupter::stop() {
  // The flag is set before the lock is taken, so a concurrent attach either sees the flag and
  // interrupts, or publishes db_ in time for the interrupt below.
  flag_ = true;
  const std::lock_guard<std::mutex> lock(mutex_);
#ifdef KAIKEI_SQLITE_DIRECT
  if (db_) sqlite3_interrupt(static_cast<sqlite3*>(db_));
#endif
}

bool holdWrites(const QString& connection, std::function<bool()> allowed) {
#ifdef KAIKEI_SQLITE_DIRECT
  auto* db = static_cast<sqlite3*>(handle(connection));
  if (!db) {
    // A connection that is not open drops any hold kept under its name.
    holds().erase(connection);
    return false;
  }
  if (!allowed) {
    // The authorizer is removed before its hold is freed, so the library never calls back with a
    // freed pointer.
    sqlite3_set_authorizer(db, nullptr, nullptr);
    holds().erase(connection);
    return true;
  }
  auto hold = std::make_unique<WriteHold>();
  hold->allowed = std::move(allowed);
  // The new authorizer replaces the old one before the map assignment frees the old hold.
  sqlite3_set_authorizer(db, authorize, hold.get());
  holds()[connection] = std::move(hold);
  return true;
#else
  Q_UNUSED(connection);
  Q_UNUSED(allowed);
  return false;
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

// Both the build and the switch are needed; handle() checks only the switch, since without the
// build it returns null anyway.
bool enabled() { return available() && g_enabled.load(); }

}  // namespace db::direct
