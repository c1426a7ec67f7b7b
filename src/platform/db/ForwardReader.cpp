#include "platform/db/ForwardReader.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <atomic>

#include "platform/db/Query.h"

#ifdef KAIKEI_SQLITE_DIRECT
#include <sqlite3.h>
#endif

namespace db {
namespace {

std::atomic<bool> g_direct{true};

}  // namespace

struct ForwardReader::Impl {
#ifdef KAIKEI_SQLITE_DIRECT
  sqlite3_stmt* stmt = nullptr;
  sqlite3* handle = nullptr;
#endif
  std::unique_ptr<Query> query;  // the way through Query
  mutable std::vector<QByteArray> texts;
  mutable std::vector<bool> haveText;
  QString sql;
  bool direct = false;
};

#ifdef KAIKEI_SQLITE_DIRECT
namespace {

sqlite3* directHandle(const QString& connection) {
  const QSqlDatabase d = QSqlDatabase::database(connection, false);
  if (!d.isOpen() || !d.driver()) return nullptr;
  const QVariant h = d.driver()->handle();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(h.constData());
}

void bindDirect(sqlite3_stmt* stmt, int position, const QVariant& value, const QString& sql) {
  const QVariant v = bindable(value);
  int rc = SQLITE_OK;
  if (v.isNull()) {
    rc = sqlite3_bind_null(stmt, position);
  } else {
    switch (v.metaType().id()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::Long:
      case QMetaType::LongLong:
      case QMetaType::Short:
      case QMetaType::ULongLong:
        rc = sqlite3_bind_int64(stmt, position, v.toLongLong());
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        rc = sqlite3_bind_double(stmt, position, v.toDouble());
        break;
      default: {
        const QByteArray utf8 = v.toString().toUtf8();
        rc = sqlite3_bind_text(stmt, position, utf8.constData(), int(utf8.size()),
                               SQLITE_TRANSIENT);
      }
    }
  }
  if (rc != SQLITE_OK) throw DbError(QString::fromUtf8(sqlite3_errstr(rc)), sql);
}

}  // namespace
#endif

ForwardReader::ForwardReader(const QString& connection, const QString& sql,
                             const QVariantList& binds)
    : d_(std::make_unique<Impl>()) {
  d_->sql = sql;
#ifdef KAIKEI_SQLITE_DIRECT
  if (g_direct.load()) d_->handle = directHandle(connection);
  if (d_->handle) {
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(d_->handle, utf8.constData(), int(utf8.size()), &d_->stmt, nullptr) !=
        SQLITE_OK)
      throw DbError(QString::fromUtf8(sqlite3_errmsg(d_->handle)), sql);
    for (int i = 0; i < binds.size(); ++i) bindDirect(d_->stmt, i + 1, binds[i], sql);
    d_->direct = true;
    detail::countStatement();
    return;
  }
#endif
  d_->query = std::make_unique<Query>(connection);
  d_->query->prepareOrThrow(sql).bindAll(binds).execOrThrow();
}

ForwardReader::~ForwardReader() {
#ifdef KAIKEI_SQLITE_DIRECT
  if (d_->stmt) sqlite3_finalize(d_->stmt);
#endif
}

bool ForwardReader::next() {
#ifdef KAIKEI_SQLITE_DIRECT
  if (d_->direct) {
    const int rc = sqlite3_step(d_->stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DbError(QString::fromUtf8(sqlite3_errmsg(d_->handle)), d_->sql);
  }
#endif
  if (!d_->query->next()) return false;
  const int n = d_->query->record().count();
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

qint64 ForwardReader::integer(int column) const {
#ifdef KAIKEI_SQLITE_DIRECT
  if (d_->direct) return sqlite3_column_int64(d_->stmt, column);
#endif
  const QVariant v = d_->query->value(column);
  return v.isNull() ? 0 : v.toLongLong();
}

std::string_view ForwardReader::text(int column) const {
#ifdef KAIKEI_SQLITE_DIRECT
  if (d_->direct) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(d_->stmt, column));
    if (!p) return {};
    return std::string_view(p, size_t(sqlite3_column_bytes(d_->stmt, column)));
  }
#endif
  const auto c = size_t(column);
  if (c >= d_->texts.size()) return {};
  if (!d_->haveText[c]) {
    const QVariant v = d_->query->value(column);
    d_->texts[c] = v.isNull() ? QByteArray() : v.toString().toUtf8();
    d_->haveText[c] = true;
  }
  return std::string_view(d_->texts[c].constData(), size_t(d_->texts[c].size()));
}

bool ForwardReader::isDirect() const { return d_->direct; }

void ForwardReader::setDirectEnabled(bool enabled) { g_direct.store(enabled); }

bool ForwardReader::directAvailable() {
#ifdef KAIKEI_SQLITE_DIRECT
  return true;
#else
  return false;
#endif
}

}  // namespace db
