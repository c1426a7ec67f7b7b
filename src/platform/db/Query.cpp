/*
 * Wraps QSqlQuery on a named connection. Every exec is counted in a process-wide statement
 * counter. Values are converted to a storable form before they are bound. Failures become either a
 * DbError that carries the message, the SQL and the connection, or an AmountOverflow when SQLite
 * reports an integer overflow. The free functions exec, tryExec and scalar each build a Query for
 * a single statement.
 */
#include "platform/db/Query.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <atomic>

#include "platform/db/Amount.h"

namespace db {
namespace {

// Atomic, so that scans on worker threads can add to it through countStatement.
std::atomic<qint64> g_statements{0};

// For a database text "no such table: t" and a driver text "Unable to execute", the result is "no
// such table: t (Unable to execute)". If the database text is empty, the driver text is used
// alone. A driver text equal to the database text is not repeated.
QString errorText(const QSqlError& e) {
  QString t = e.databaseText().trimmed();
  const QString d = e.driverText().trimmed();
  if (t.isEmpty()) return d;
  if (!d.isEmpty() && d != t) t += QStringLiteral(" (") + d + QLatin1Char(')');
  return t;
}

}  // namespace

bool isIntegerOverflow(const QString& message) {
  return message.contains(QLatin1String("integer overflow"), Qt::CaseInsensitive);
}

void raise(const QString& message, const QString& sql) {
  if (isIntegerOverflow(message)) throw AmountOverflow();
  throw DbError(message, sql);
}

// A SUM over no rows is NULL, which gives 0. A real result counts only if it is whole and within
// ±2^53: 3.5 and 1e16 both throw.
qint64 checkedSum(const QVariant& value) {
  if (value.isNull()) return 0;
  const int type = value.metaType().id();
  if (type == QMetaType::Double || type == QMetaType::Float) {
    const double d = value.toDouble();
    // A whole number within what doubles hold exactly is still the figure.
    if (!(d >= -9007199254740992.0 && d <= 9007199254740992.0) || d != qint64(d))
      throw AmountOverflow();
    return qint64(d);
  }
  return value.toLongLong();
}

DbError::DbError(const QString& message, const QString& sql, const QString& connection)
    : std::runtime_error(message.toStdString()),
      message_(message),
      sql_(sql),
      connection_(connection) {}

qint64 statementCount() { return g_statements.load(); }
void resetStatementCount() { g_statements.store(0); }
namespace detail {
void countStatement() { ++g_statements; }
}  // namespace detail

// An empty Amount is bound as an integer NULL, and any other Amount as its raw integer. A valid
// date is bound as ISO yyyy-MM-dd text, an invalid one as a NULL string, and a bool as 1 or 0.
QVariant bindable(const QVariant& value) {
  const QMetaType t = value.metaType();
  if (t == QMetaType::fromType<Amount>()) {
    const Amount a = value.value<Amount>();
    return a.isEmpty() ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(qlonglong(a.raw()));
  }
  if (t == QMetaType::fromType<QDate>()) {
    const QDate d = value.toDate();
    return d.isValid() ? QVariant(d.toString(Qt::ISODate))
                       : QVariant(QMetaType::fromType<QString>());
  }
  if (t == QMetaType::fromType<bool>()) return QVariant(value.toBool() ? 1 : 0);
  return value;
}

// The connection is looked up without being opened. A closed connection is reported by prepare and
// exec instead.
Query::Query(const QString& connection) : Query(QSqlDatabase::database(connection, false)) {}

Query::Query(const QSqlDatabase& database) : q_(database), connection_(database.connectionName()) {
  q_.setForwardOnly(true);
}

// The cached record is dropped because the statement just run may have other columns.
bool Query::check(bool ok) {
  haveRecord_ = false;
  error_ = ok ? QString() : errorText(q_.lastError());
  if (!ok && error_.isEmpty()) error_ = QStringLiteral("database error");
  // A SUM() beyond 64 bits is no failure of the database: it stops the
  // computation as any other overflow of amounts does.
  if (!ok && isIntegerOverflow(error_)) throw AmountOverflow();
  return ok;
}

bool Query::next() {
  if (q_.next()) return true;
  // A failing step (a SUM() of a later group beyond 64 bits) ends the rows as
  // if there were no more; only the error tells it apart.
  if (q_.lastError().type() != QSqlError::NoError && isIntegerOverflow(errorText(q_.lastError())))
    throw AmountOverflow();
  return false;
}

// sql_ is set first so that a DbError reports the statement even when the connection is closed.
bool Query::prepare(const QString& sql) {
  sql_ = sql;
  if (!q_.driver() || !q_.driver()->isOpen()) {
    error_ = QStringLiteral("database connection is not open");
    return false;
  }
  return check(q_.prepare(sql));
}

// The counter goes up even when the statement then fails.
bool Query::exec() {
  ++g_statements;
  return check(q_.exec());
}

bool Query::exec(const QString& sql) {
  sql_ = sql;
  ++g_statements;
  if (!q_.driver() || !q_.driver()->isOpen()) {
    error_ = QStringLiteral("database connection is not open");
    return false;
  }
  return check(q_.exec(sql));
}

Query& Query::prepareOrThrow(const QString& sql) {
  if (!prepare(sql)) throw DbError(error_, sql_, connection_);
  return *this;
}

Query& Query::execOrThrow() {
  if (!exec()) throw DbError(error_, sql_, connection_);
  return *this;
}

Query& Query::execOrThrow(const QString& sql) {
  if (!exec(sql)) throw DbError(error_, sql_, connection_);
  return *this;
}

// "id" and ":id" name the same placeholder.
Query& Query::bind(const QString& placeholder, const QVariant& value) {
  q_.bindValue(
      placeholder.startsWith(QLatin1Char(':')) ? placeholder : QLatin1Char(':') + placeholder,
      bindable(value));
  return *this;
}

Query& Query::bind(int position, const QVariant& value) {
  q_.bindValue(position, bindable(value));
  return *this;
}

Query& Query::addBind(const QVariant& value) {
  q_.addBindValue(bindable(value));
  return *this;
}

Query& Query::bindAll(const QVariantList& values) {
  for (int i = 0; i < values.size(); ++i) bind(i, values[i]);
  return *this;
}

// A column name not in the result gives an invalid QVariant, not an error.
QVariant Query::value(const QString& column) const {
  if (!haveRecord_) {
    record_ = q_.record();
    haveRecord_ = true;
  }
  const int i = record_.indexOf(column);
  return i < 0 ? QVariant() : q_.value(i);
}

// Without binds the SQL is run directly. Otherwise it is prepared, every value is bound by
// position, and then it is run.
void exec(const QString& connection, const QString& sql, const QVariantList& binds) {
  Query q(connection);
  if (binds.isEmpty()) {
    q.execOrThrow(sql);
  } else {
    q.prepareOrThrow(sql).bindAll(binds).execOrThrow();
  }
}

// Errors are returned instead of thrown, except an AmountOverflow, which check still throws.
bool tryExec(const QString& connection, const QString& sql, const QVariantList& binds,
             QString* error) {
  Query q(connection);
  const bool ok = binds.isEmpty() ? q.exec(sql) : (q.prepare(sql) && q.bindAll(binds).exec());
  if (!ok && error) *error = q.error();
  return ok;
}

// Gives the first column of the first row, or a null QVariant when there are no rows.
QVariant scalar(const QString& connection, const QString& sql, const QVariantList& binds) {
  Query q(connection);
  q.prepareOrThrow(sql).bindAll(binds).execOrThrow();
  return q.next() ? q.value(0) : QVariant();
}

}  // namespace db
