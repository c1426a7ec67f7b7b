#include "platform/db/CellStatement.h"

#include <algorithm>

#include "platform/db/DirectSqlite.h"
#include "platform/db/Query.h"

#ifdef KAIKEI_SQLITE_DIRECT
#include <sqlite3.h>
#endif

namespace db {

CellStatement::CellStatement(const QString& connection, const QString& sql) : sql_(sql) {
#ifdef KAIKEI_SQLITE_DIRECT
  if (auto* handle = static_cast<sqlite3*>(direct::handle(connection))) {
    const QByteArray utf8 = sql_.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
      throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), sql_);
    stmt_ = stmt;
    db_ = handle;
    return;
  }
#endif
  query_ = std::make_unique<Query>(connection);
  query_->prepareOrThrow(sql_);
}

CellStatement::~CellStatement() {
#ifdef KAIKEI_SQLITE_DIRECT
  if (stmt_) sqlite3_finalize(static_cast<sqlite3_stmt*>(stmt_));
#endif
}

void CellStatement::exec(const Cell* values, std::size_t count) {
#ifdef KAIKEI_SQLITE_DIRECT
  if (stmt_) {
    auto* stmt = static_cast<sqlite3_stmt*>(stmt_);
    // The texts are read where they lie, while the statement steps; the values
    // outlive the step. A NULL value is bound only where the last execution
    // bound a value: every other parameter is NULL already.
    const std::size_t parameters = std::size_t(sqlite3_bind_parameter_count(stmt));
    if (bound_.size() != parameters) bound_.assign(parameters, 0);
    try {
      // A value beyond the parameters is refused by the library (DbError).
      for (std::size_t i = 0; i < count; ++i) {
        const bool null = values[i].kind == Cell::Null;
        if (i < parameters && null && !bound_[i]) continue;
        direct::bind(stmt, int(i) + 1, values[i], sql_, true);
        bound_[i] = !null;
      }
      // Parameters beyond the values given are NULL.
      for (std::size_t i = count; i < parameters; ++i)
        if (bound_[i]) {
          direct::bind(stmt, int(i) + 1, Cell(), sql_);
          bound_[i] = 0;
        }
    } catch (...) {
      sqlite3_clear_bindings(stmt);
      std::fill(bound_.begin(), bound_.end(), 0);
      throw;
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    detail::countStatement();
    if (rc != SQLITE_DONE)
      throw DbError(QString::fromUtf8(sqlite3_errmsg(static_cast<sqlite3*>(db_))), sql_);
    return;
  }
#endif
  for (std::size_t i = 0; i < count; ++i) query_->bind(int(i), values[i].toVariant());
  query_->execOrThrow();
}

}  // namespace db
