// CellStatement: one prepared statement executed many times with cells bound by
// position: on SQLite's own statement where the direct way is available (see
// DirectSqlite.h), else through Query. Each execution counts as one statement.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/db/Cell.h"

namespace db {

class Query;

class CellStatement {
 public:
  CellStatement(const QString& connection, const QString& sql);  // prepares; throws DbError
  ~CellStatement();
  CellStatement(const CellStatement&) = delete;
  CellStatement& operator=(const CellStatement&) = delete;

  // Binds values[0..count) to the parameters 1..count (the others NULL) and
  // runs the statement to its end; throws DbError. The texts are bound where
  // they lie: the statement reads them only while it runs, here.
  void exec(const Cell* values, std::size_t count);

 private:
  QString sql_;
  std::unique_ptr<Query> query_;
  void* stmt_ = nullptr;
  void* db_ = nullptr;
  std::vector<char> bound_;  // the parameters bound to a value, not NULL
};

}  // namespace db
