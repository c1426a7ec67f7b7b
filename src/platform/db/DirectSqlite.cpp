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

void bind(void* statement, int position, const Cell& cell, const QString& sql) {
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
      rc = sqlite3_bind_text64(stmt, position, cell.text.data(), cell.text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
      break;
  }
  if (rc != SQLITE_OK) throw DbError(QString::fromUtf8(sqlite3_errstr(rc)), sql);
#else
  Q_UNUSED(statement);
  Q_UNUSED(position);
  Q_UNUSED(cell);
  throw DbError(QStringLiteral("direct SQLite access is not built"), sql);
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
