// Transaction guard: begins a transaction on a connection when constructed,
// commit() makes it permanent, and leaving scope without commit() rolls it back,
// so no error (exception or early return) leaves a connection inside a transaction.
//
// Nesting is supported: a guard created while another guard of the same connection
// is active becomes a savepoint. Its commit() releases the savepoint into the outer
// transaction; its rollback undoes only its own work. Nothing is permanent until the
// outermost guard commits. Guards must end in reverse order of creation (scopes).
#pragma once

#include <QString>

namespace db {

class Transaction {
 public:
  // Begins (BEGIN, or SAVEPOINT when nested). Throws DbError when that fails.
  explicit Transaction(const QString& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // Commits (or releases the savepoint). Throws DbError on failure; the guard then
  // stays active and its destructor rolls back.
  void commit();
  // Rolls back now; does nothing when already ended.
  void rollback();
  bool isActive() const { return active_; }
  bool isNested() const { return level_ > 1; }

 private:
  QString connection_;
  int level_ = 0;  // 1 = outermost
  quint64 generation_ = 0;
  bool active_ = false;
};

// True while a guard of this connection is active.
bool inTransaction(const QString& connection);

namespace detail {
void resetTransactionDepth(const QString& connection);  // the connection was closed
}

}  // namespace db
