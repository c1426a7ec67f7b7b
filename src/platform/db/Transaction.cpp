/*
 * Implements nested transaction guards on top of a per-connection depth counter, kept in a
 * process-wide map under a mutex. The constructor reads the depth and issues BEGIN at depth 1, or
 * SAVEPOINT txguard_<level> when nested. It then records the new depth and the connection's
 * generation; commit and rollback set the depth back to level - 1. resetTransactionDepth zeroes
 * the depth and increases the generation when a connection closes. After that, older guards refuse
 * to commit and skip their rollback SQL.
 */
#include "platform/db/Transaction.h"

#include <QHash>
#include <mutex>

#include "platform/db/Query.h"

namespace db {
namespace {

struct State {
  int depth = 0;
  quint64 generation = 0;  // changes whenever the connection is closed
};

// The states of every connection, each used by the thread that opened it
// (the work journal is built ahead on a connection of its own thread).
QHash<QString, State>& states() {
  static QHash<QString, State> map;
  return map;
}
// Guards the shared map, since several threads each use connections of their own.
std::mutex& statesMutex() {
  static std::mutex m;
  return m;
}
// Returns a copy; an unknown connection gives a zeroed State.
State stateOf(const QString& connection) {
  const std::lock_guard<std::mutex> lock(statesMutex());
  return states().value(connection);
}
void setDepth(const QString& connection, int depth) {
  const std::lock_guard<std::mutex> lock(statesMutex());
  states()[connection].depth = depth;
}

// The name depends only on the nesting level, so one savepoint name per depth is reused by
// successive inner guards.
QString savepoint(int level) { return QStringLiteral("txguard_%1").arg(level); }

}  // namespace

Transaction::Transaction(const QString& connection) : connection_(connection) {
  // The new depth is recorded only after the statement succeeds, so a failing BEGIN or SAVEPOINT
  // throws with the depth unchanged.
  const int level = stateOf(connection).depth + 1;
  Query q(connection);
  q.execOrThrow(level == 1 ? QStringLiteral("BEGIN")
                           : QStringLiteral("SAVEPOINT ") + savepoint(level));
  {
    const std::lock_guard<std::mutex> lock(statesMutex());
    State& st = states()[connection];
    st.depth = level;
    // The stored generation lets commit and rollback tell whether the connection was closed, and
    // perhaps reopened under the same name, since this guard began.
    generation_ = st.generation;
  }
  level_ = level;
  active_ = true;
}

// Relies on rollback doing nothing once the guard has committed or already rolled back.
Transaction::~Transaction() { rollback(); }

void Transaction::commit() {
  // A guard that outlived a close of its connection throws here instead of committing on another
  // session.
  if (!active_ || stateOf(connection_).generation != generation_)
    throw DbError(QStringLiteral("transaction is not active"));
  Query q(connection_);
  q.execOrThrow(level_ == 1 ? QStringLiteral("COMMIT")
                            : QStringLiteral("RELEASE ") + savepoint(level_));
  // active_ is cleared only after the SQL succeeded, so after a failing COMMIT the destructor
  // still rolls back.
  active_ = false;
  setDepth(connection_, level_ - 1);
}

void Transaction::rollback() {
  if (!active_) return;
  // Cleared before any SQL, so a second call, or the destructor after an explicit rollback,
  // returns at once.
  active_ = false;
  {
    const std::lock_guard<std::mutex> lock(statesMutex());
    State& st = states()[connection_];
    if (st.generation != generation_) return;  // the connection was closed meanwhile
    st.depth = level_ - 1;
  }
  Query q(connection_);
  if (level_ == 1) {
    q.exec(QStringLiteral("ROLLBACK"));
  } else {
    // ROLLBACK TO undoes the savepoint's work but keeps the savepoint open; the RELEASE that
    // follows removes it.
    q.exec(QStringLiteral("ROLLBACK TO ") + savepoint(level_));
    q.exec(QStringLiteral("RELEASE ") + savepoint(level_));
  }
}

bool inTransaction(const QString& connection) { return stateOf(connection).depth > 0; }

namespace detail {
// Increasing the generation makes every guard created before the close inactive for commit and
// rollback.
void resetTransactionDepth(const QString& connection) {
  const std::lock_guard<std::mutex> lock(statesMutex());
  State& st = states()[connection];
  st.depth = 0;
  ++st.generation;
}
}  // namespace detail

}  // namespace db
