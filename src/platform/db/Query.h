// Query: the one way SQL is executed in this program. Wraps QSqlQuery on a named
// connection, converts bound Amount/QDate/bool values to their stored form, and
// counts every executed statement in a process-wide counter (tests read it to
// prove that a computation issues no SQL per journal line).
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

namespace db {

// Error of a database operation; what() holds the driver's text. A statement
// of a Query names its connection (empty where none is known).
class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString& message, const QString& sql = QString(),
                   const QString& connection = QString());
  QString message() const { return message_; }
  QString sql() const { return sql_; }
  QString connection() const { return connection_; }

 private:
  QString message_;
  QString sql_;
  QString connection_;
};

// True for SQLite's "integer overflow" (a SUM() beyond 64 bits).
bool isIntegerOverflow(const QString& message);
// Throws AmountOverflow for an integer overflow, DbError otherwise.
[[noreturn]] void raise(const QString& message, const QString& sql = QString());

// A sum of amounts as SQL gives it (SUM(), or SUM() - SUM()): an integer, or
// NULL read as 0. SQLite turns an integer + or - beyond 64 bits into a REAL
// that has lost the figure's last digits: that throws AmountOverflow.
qint64 checkedSum(const QVariant& value);

// Statements executed through this layer since start or the last reset.
qint64 statementCount();
void resetStatementCount();
namespace detail {
void countStatement();  // for readers of this layer that execute without Query
}

// Value as bound to a statement: Amount → raw units or NULL, QDate → "yyyy-MM-dd"
// or NULL, bool → 1/0; other values unchanged ("" stays "").
QVariant bindable(const QVariant& value);

class Query {
 public:
  // connection: a connection name (db::HM, db::AAA, db::WWW or a FolderConnection's name).
  explicit Query(const QString& connection);
  explicit Query(const QSqlDatabase& database);

  // Returning variants: false on failure, error() tells why.
  bool prepare(const QString& sql);
  bool exec();                    // the prepared statement with its bound values
  bool exec(const QString& sql);  // a statement without parameters
  QString error() const { return error_; }

  // Throwing variants for logic code (DbError). Every variant, and next(),
  // throws AmountOverflow where SQLite reports an integer overflow.
  Query& prepareOrThrow(const QString& sql);
  Query& execOrThrow();
  Query& execOrThrow(const QString& sql);

  // Binding: by name (":code" or "code") or by position (0-based), or appended in order.
  Query& bind(const QString& placeholder, const QVariant& value);
  Query& bind(int position, const QVariant& value);
  Query& addBind(const QVariant& value);
  Query& bindAll(const QVariantList& values);  // positional, from 0

  bool next();
  QVariant value(int column) const { return q_.value(column); }
  QVariant value(const QString& column) const;  // case-insensitive name
  bool isNull(const QString& column) const { return value(column).isNull(); }
  QSqlRecord record() const { return q_.record(); }
  int rowsAffected() const { return q_.numRowsAffected(); }
  QVariant lastInsertId() const { return q_.lastInsertId(); }
  void finish() { q_.finish(); }
  QSqlQuery& raw() { return q_; }

 private:
  bool check(bool ok);
  QSqlQuery q_;
  QString connection_;
  mutable QSqlRecord record_;  // column names of the current result, read once
  mutable bool haveRecord_ = false;
  QString sql_;
  QString error_;
};

// One-line helpers. exec/scalar throw DbError; tryExec returns false and the error text.
void exec(const QString& connection, const QString& sql, const QVariantList& binds = {});
bool tryExec(const QString& connection, const QString& sql, const QVariantList& binds = {},
             QString* error = nullptr);
// First column of the first row; a null QVariant when there is no row.
QVariant scalar(const QString& connection, const QString& sql, const QVariantList& binds = {});

}  // namespace db
