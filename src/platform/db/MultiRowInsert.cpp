#include "platform/db/MultiRowInsert.h"

#include "platform/db/Database.h"
#include "platform/db/DirectSqlite.h"
#include "platform/db/Query.h"

#ifdef KAIKEI_SQLITE_DIRECT
#include <sqlite3.h>
#endif

namespace db {
namespace {
// SQLite allows 32766 bound values a statement (since 3.32); stay well below.
constexpr int kMaxValues = 500;
constexpr int kMaxRows = 500;
}  // namespace

// One prepared multi-row INSERT: on SQLite's own handle where it can be, else
// through Query. Either way each execution counts as one statement.
struct MultiRowInsert::Statement {
  Statement(const QString& connection, const QString& text) : sql(text) {
#ifdef KAIKEI_SQLITE_DIRECT
    if (auto* handle = static_cast<sqlite3*>(direct::handle(connection))) {
      const QByteArray utf8 = sql.toUtf8();
      if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &stmt, nullptr) !=
          SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), sql);
      db = handle;
      return;
    }
#endif
    query = std::make_unique<Query>(connection);
    query->prepareOrThrow(sql);
  }
  ~Statement() {
#ifdef KAIKEI_SQLITE_DIRECT
    if (stmt) sqlite3_finalize(stmt);
#endif
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void exec(const std::vector<Cell>& values, std::size_t count) {
#ifdef KAIKEI_SQLITE_DIRECT
    if (stmt) {
      for (std::size_t i = 0; i < count; ++i) direct::bind(stmt, int(i) + 1, values[i], sql);
      const int rc = sqlite3_step(stmt);
      sqlite3_reset(stmt);
      detail::countStatement();
      if (rc != SQLITE_DONE) throw DbError(QString::fromUtf8(sqlite3_errmsg(db)), sql);
      return;
    }
#endif
    for (std::size_t i = 0; i < count; ++i) query->bind(int(i), values[i].toVariant());
    query->execOrThrow();
  }

  QString sql;
  std::unique_ptr<Query> query;
#ifdef KAIKEI_SQLITE_DIRECT
  sqlite3_stmt* stmt = nullptr;
  sqlite3* db = nullptr;
#endif
};

MultiRowInsert::MultiRowInsert(const QString& connection, const QString& table,
                               const QStringList& columns, const QString& verb)
    : connection_(connection), columns_(int(columns.size())) {
  if (columns.isEmpty()) throw DbError(QStringLiteral("no columns to insert into %1").arg(table));
  QStringList quoted;
  for (const QString& c : columns) quoted << quoteId(c);
  head_ = QStringLiteral("%1 INTO %2 (%3) VALUES ")
              .arg(verb, quoteId(table), quoted.join(QStringLiteral(", ")));
  QStringList marks;
  for (int i = 0; i < columns_; ++i) marks << QStringLiteral("?");
  rowMarks_ = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  rowsPerStatement_ = qBound(1, kMaxValues / columns_, kMaxRows);
  buffer_.reserve(std::size_t(rowsPerStatement_ * columns_));
}

MultiRowInsert::~MultiRowInsert() = default;

QString MultiRowInsert::sql(int rows) const {
  QStringList all;
  all.reserve(rows);
  for (int i = 0; i < rows; ++i) all << rowMarks_;
  return head_ + all.join(QLatin1Char(','));
}

void MultiRowInsert::add(const QVariantList& values) {
  if (values.size() != columns_)
    throw DbError(
        QStringLiteral("%1 values given for %2 columns").arg(values.size()).arg(columns_));
  for (const QVariant& v : values) buffer_.push_back(Cell::of(v));
  rowAdded();
}

void MultiRowInsert::add(const std::vector<Cell>& cells) {
  if (int(cells.size()) != columns_)
    throw DbError(QStringLiteral("%1 values given for %2 columns").arg(cells.size()).arg(columns_));
  buffer_.insert(buffer_.end(), cells.begin(), cells.end());
  rowAdded();
}

void MultiRowInsert::rowAdded() {
  if (++buffered_ == rowsPerStatement_) write(buffered_);
}

void MultiRowInsert::flush() {
  if (buffered_ > 0) write(buffered_);
}

void MultiRowInsert::write(int rows) {
  const std::size_t count = std::size_t(rows * columns_);
  if (rows == rowsPerStatement_) {
    if (!full_) full_ = std::make_unique<Statement>(connection_, sql(rows));
    full_->exec(buffer_, count);
  } else {
    Statement(connection_, sql(rows)).exec(buffer_, count);
  }
  written_ += rows;
  buffer_.clear();
  buffered_ = 0;
}

}  // namespace db
