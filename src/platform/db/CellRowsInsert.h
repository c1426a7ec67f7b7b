// Rows of cells written into a table, many rows a statement. Where the direct
// way is available the rows are read by the statement itself,
//   INSERT … INTO table (columns) SELECT … FROM the cells given,
// through a table of the connection's own over the cells (nothing is bound
// value by value); elsewhere through statements of a few rows of bound values.
// Either way each value is stored as a bound one would be. The rows may be
// given as cells or packed (db::PackedRows: less memory to pass through for
// rows made on one thread and written on another).
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

namespace db {

struct Cell;
class CellStatement;
class PackedRows;

class CellRowsInsert {
 public:
  // verb: "INSERT", "INSERT OR FAIL", "INSERT OR REPLACE" (db::kInsertRolledBackWhole
  // for rows in a transaction rolled back whole). table and columns as stored
  // (quoted here); throws DbError when the statement cannot be made.
  CellRowsInsert(const QString& connection, const QString& verb, const QString& table,
                 const QStringList& columns);
  ~CellRowsInsert();
  CellRowsInsert(const CellRowsInsert&) = delete;
  CellRowsInsert& operator=(const CellRowsInsert&) = delete;

  // Writes rows rows of cells[0, rows × columns), row after row; throws DbError.
  // The cells are read only during the call.
  void insert(const Cell* cells, std::size_t rows);
  // The same for rows packed close together (as many columns as the table's).
  void insert(const PackedRows& rows);

  // Whether rows of width columns go to the connection through the table over
  // the cells (many rows a statement cost no more than a few then).
  static bool overCells(const QString& connection, std::size_t width);

 private:
  CellStatement& valuesStatement(std::size_t rows);
  void step(const void* source);

  QString connection_;
  QString head_;      // "verb INTO table (columns)"
  QString rowMarks_;  // "(?,?,…)"
  std::size_t width_ = 0;
  std::size_t rowsPerValues_ = 1;
  void* stmt_ = nullptr;  // the statement over the cells (direct way)
  void* db_ = nullptr;
  QString sql_;
  std::vector<std::unique_ptr<CellStatement>> values_;  // by row count (other way)
};

}  // namespace db
