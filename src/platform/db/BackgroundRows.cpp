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
  const direct::ReadOnlyStatement read(file, statement);
  if (!read.statement()) {
    error = read.error();
    return;
  }
#ifdef KAIKEI_SQLITE_DIRECT
  auto* stmt = static_cast<sqlite3_stmt*>(read.statement());
  const int n = sqlite3_column_count(stmt);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::vector<Cell>& row = rows.emplace_back(size_t(n));
    for (int i = 0; i < n; ++i) direct::readCell(stmt, i, row[size_t(i)]);
  }
  if (rc != SQLITE_DONE) {
    error = read.error();
    rows.clear();
  }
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
  if (d_->taken) raise(QStringLiteral("rows already taken"), d_->sql);
  d_->taken = true;
  if (!d_->error.isEmpty()) raise(d_->error, d_->sql);
  return std::move(d_->rows);
}

}  // namespace db
