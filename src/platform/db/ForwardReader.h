// ForwardReader: a forward-only SELECT for passes over large tables (the work
// journal), reading each row's values as integers and UTF-8 text without building
// a QVariant per value. Where the program is built against the same SQLite library
// as the Qt driver (KAIKEI_SQLITE_DIRECT), it steps the statement on the driver's
// own connection handle, inside whatever transaction that connection has open;
// otherwise it reads through Query. Both ways give the same values, and each
// executed statement counts once in db::statementCount().
//
//   db::ForwardReader r(db::WWW, "SELECT \"Lcode\", \"Lkingaku\" FROM \"denpyou1\"");
//   while (r.next()) { std::string_view code = r.text(0); qint64 raw = r.integer(1); }
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <memory>
#include <string_view>
#include <vector>

namespace db {

struct Cell;

class ForwardReader {
 public:
  // Prepares and executes; binds are positional (Amount, QDate, bool converted as
  // Query does). Throws DbError.
  ForwardReader(const QString& connection, const QString& sql, const QVariantList& binds = {});
  ~ForwardReader();
  ForwardReader(const ForwardReader&) = delete;
  ForwardReader& operator=(const ForwardReader&) = delete;

  // Next row; false at the end. Throws DbError on a read error.
  bool next();

  bool isNull(int column) const;
  // True when the value is stored as text.
  bool isText(int column) const;
  // The value as a 64-bit integer (MONEY raw units, flags); 0 when NULL.
  qint64 integer(int column) const;
  // The value as UTF-8 text; empty when NULL. Valid until the next call of next().
  std::string_view text(int column) const;

  // The value as stored (kind kept), into out, reusing its text buffer.
  void cell(int column, Cell& out) const;

  // True when this reader steps SQLite directly (for tests of both ways).
  bool isDirect() const;

  // Turns the direct way off (or back on, where it is built) for this process,
  // for every reader and writer of this layer; tests use it to run the same pass
  // both ways.
  static void setDirectEnabled(bool enabled);
  static bool directAvailable();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace db
