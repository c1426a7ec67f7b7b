/*
 * Runs one SELECT in one of two ways. It either steps a statement prepared on the Qt connection's
 * own sqlite3 handle, or, when that handle is null, reads through a Query executed in the
 * constructor. The constructor picks the way once and sets direct, and each accessor branches on
 * that flag. On the Query way, next() clears a per-row cache of UTF-8 texts that text() fills on
 * first use, so every view of a row stays valid until the next row.
 */
#include "platform/db/ForwardReader.h"

#include "platform/db/Cell.h"
#include "platform/db/DirectSqlite.h"
#include "platform/db/Query.h"

#ifdef KAIKEI_SQLITE_DIRECT
#include <sqlite3.h>
#endif

namespace db {

struct ForwardReader::Impl {
#ifdef KAIKEI_SQLITE_DIRECT
  sqlite3_stmt* stmt = nullptr;
  sqlite3* handle = nullptr;
#endif
  std::unique_ptr<Query> query;  // the way through Query
  // mutable so that the const text() can fill the cache.
  mutable std::vector<QByteArray> texts;
  // A separate flag is needed because a NULL value and a slot not yet filled both hold an empty
  // QByteArray.
  mutable std::vector<bool> haveText;
  QString sql;
  bool direct = false;
#ifdef KAIKEI_SQLITE_DIRECT
  // Only the statement is finalized; the handle belongs to the Qt connection and is not closed
  // here.
  ~Impl() {
    if (stmt) sqlite3_finalize(stmt);
  }
#endif
};

ForwardReader::ForwardReader(const QString& connection, const QString& sql,
                             const QVariantList& binds)
    : d_(std::make_unique<Impl>()) {
  d_->sql = sql;
#ifdef KAIKEI_SQLITE_DIRECT
  d_->handle = static_cast<sqlite3*>(direct::handle(connection));
  if (d_->handle) {
    const QByteArray utf8 = sql.toUtf8();
    // A failed prepare leaves stmt null and raises before direct is set. A failed bind raises with
    // stmt set, and Impl's destructor finalizes it.
    if (sqlite3_prepare_v2(d_->handle, utf8.constData(), int(utf8.size()), &d_->stmt, nullptr) !=
        SQLITE_OK)
      raise(QString::fromUtf8(sqlite3_errmsg(d_->handle)), sql);
    // Positions are 1-based, so binds[0] goes to ?1.
    for (int i = 0; i < binds.size(); ++i) direct::bind(d_->stmt, i + 1, Cell::of(binds[i]), sql);
    d_->direct = true;
    // The direct way counts its statement here, keeping the count equal to the Query way's.
    detail::countStatement();
    return;
  }
#endif
  d_->query = std::make_unique<Query>(connection);
  d_->query->prepareOrThrow(sql).bindAll(binds).execOrThrow();
}

ForwardReader::~ForwardReader() = default;

bool ForwardReader::next() {
#ifdef KAIKEI_SQLITE_DIRECT
  if (d_->direct) {
    const int rc = sqlite3_step(d_->stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any step result other than a row or done is an error, reported with the message of the
    // connection.
    raise(QString::fromUtf8(sqlite3_errmsg(d_->handle)), d_->sql);
  }
#endif
  if (!d_->query->next()) return false;
  const int n = d_->query->record().count();
  // Sizing the cache to this row's column count and clearing it is what ends the views handed out
  // for the previous row.
  d_->texts.assign(size_t(n), QByteArray());
  d_->haveText.assign(size_t(n), false);
  return true;
}

bool ForwardReader::isNull(int column) const {
#ifdef KAIKEI_SQLITE_DIRECT
  if (d_->direct) return sqlite3_column_type(d_->stmt, column) == SQLITE_NULL;
#endif
  return d_->query->value(column).isNull();
}

bool ForwardReader::isText(int column) const {
#ifdef KAIKEI_SQLITE_DIRECT
  if (d_->direct) return sqlite3_column_type(d_->stmt, column) == SQLITE_TEXT;
#endif
  return d_->query->value(column).metaType().id() == QMetaType::QString;
}

qint64 ForwardReader::integer(int column) const {
#ifdef KAIKEI_SQLITE_DIRECT
  if (d_->direct) return sqlite3_column_int64(d_->stmt, column);
#endif
  const QVariant v = d_->query->value(column);
  // NULL reads as 0, as sqlite3_column_int64 also gives for NULL on the direct way.
  return v.isNull() ? 0 : v.toLongLong();
}

std::string_view ForwardReader::text(int column) const {
#ifdef KAIKEI_SQLITE_DIRECT
  if (d_->direct) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(d_->stmt, column));
    // A null pointer for a NULL value gives an empty view. Otherwise the view points into the
    // statement's current row.
    if (!p) return {};
    return std::string_view(p, size_t(sqlite3_column_bytes(d_->stmt, column)));
  }
#endif
  const auto c = size_t(column);
  // A column past the row, or a call made before next(), gives an empty view.
  if (c >= d_->texts.size()) return {};
  if (!d_->haveText[c]) {
    const QVariant v = d_->query->value(column);
    // A NULL caches an empty array and is marked as filled, so it is not read again.
    d_->texts[c] = v.isNull() ? QByteArray() : v.toString().toUtf8();
    d_->haveText[c] = true;
  }
  return std::string_view(d_->texts[c].constData(), size_t(d_->texts[c].size()));
}

void ForwardReader::cell(int column, Cell& out) const {
#ifdef KAIKEI_SQLITE_DIRECT
  if (d_->direct) return direct::readCell(d_->stmt, column, out);
#endif
  out = Cell::of(d_->query->value(column));
}

bool ForwardReader::isDirect() const { return d_->direct; }

void ForwardReader::setDirectEnabled(bool enabled) { direct::setEnabled(enabled); }

bool ForwardReader::directAvailable() { return direct::available(); }

}  // namespace db
