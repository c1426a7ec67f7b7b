// BackgroundRows: one SELECT read on a worker thread, on a read-only connection
// of its own to a database file, while the caller goes on with other statements
// (the work journal reads the data set's apportioned lines this way while it
// copies the department's own lines). The rows come back in the order the
// statement gives them, kept packed until they are taken one by one: a row of
// cells would take several times the memory, and on a large read the first
// writes to that memory cost more than the read itself.
//
//   db::BackgroundRows zero(file, "SELECT ... FROM \"denpyou1\" WHERE \"FlgT\" = 0");
//   if (zero.started()) {
//     ...other statements...
//     auto rows = zero.take();
//     std::vector<db::Cell> row;
//     while (rows.next(row)) ...
//   }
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

  // The rows of a finished read, handed out in order.
  class Rows {
   public:
    Rows();
    ~Rows();
    Rows(Rows&&) noexcept;
    Rows& operator=(Rows&&) noexcept;

    std::size_t size() const { return count_; }
    // The next row into `row` (as many cells as the statement has columns;
    // its texts keep their room); false after the last.
    bool next(std::vector<Cell>& row);

   private:
    friend class BackgroundRows;
    struct Store;
    std::unique_ptr<Store> store_;
    std::size_t count_ = 0;
    std::size_t taken_ = 0;
    std::size_t chunk_ = 0;
    std::size_t at_ = 0;
  };

  // Waits for the read and hands over its rows. Throws DbError when the read
  // failed. Once only.
  Rows take();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace db
