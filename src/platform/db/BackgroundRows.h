// BackgroundRows: one SELECT read on a worker thread, on a read-only connection
// of its own to a database file, while the caller goes on with other statements
// (the work journal reads the data set's apportioned lines this way while it
// copies the department's own lines). The rows come back as cells, in the order
// the statement gives them.
//
//   db::BackgroundRows zero(file, "SELECT ... FROM \"denpyou1\" WHERE \"FlgT\" = 0");
//   if (zero.started()) { ...other statements...; for (auto& row : zero.take()) ... }
//
// Only where the direct way of this layer is available (see DirectSqlite.h);
// otherwise started() is false and the caller reads as usual. The read sees the
// file as last committed: callers use it only where the connection bound to the
// file holds no uncommitted changes of the rows read.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/db/Cell.h"

namespace db {

class BackgroundRows {
 public:
  BackgroundRows(const QString& file, const QString& sql);
  ~BackgroundRows();  // waits for the worker
  BackgroundRows(const BackgroundRows&) = delete;
  BackgroundRows& operator=(const BackgroundRows&) = delete;

  bool started() const;

  // Waits for the read and hands over its rows (each as many cells as the
  // statement has columns). Throws DbError when the read failed. Once only.
  std::vector<std::vector<Cell>> take();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace db
