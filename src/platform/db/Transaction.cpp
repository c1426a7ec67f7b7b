#include "platform/db/Transaction.h"

#include <QHash>

#include "platform/db/Query.h"

namespace db {
namespace {

struct State {
  int depth = 0;
  quint64 generation = 0;  // changes whenever the connection is closed
};

QHash<QString, State>& states() {
  static QHash<QString, State> map;
  return map;
}

QString savepoint(int level) { return QStringLiteral("txguard_%1").arg(level); }

}  // namespace

Transaction::Transaction(const QString& connection) : connection_(connection) {
  const int level = states().value(connection).depth + 1;
  Query q(connection);
  q.execOrThrow(level == 1 ? QStringLiteral("BEGIN")
                           : QStringLiteral("SAVEPOINT ") + savepoint(level));
  State& st = states()[connection];
  st.depth = level;
  generation_ = st.generation;
  level_ = level;
  active_ = true;
}

Transaction::~Transaction() { rollback(); }

void Transaction::commit() {
  if (!active_ || states().value(connection_).generation != generation_)
    throw DbError(QStringLiteral("transaction is not active"));
  Query q(connection_);
  q.execOrThrow(level_ == 1 ? QStringLiteral("COMMIT")
                            : QStringLiteral("RELEASE ") + savepoint(level_));
  active_ = false;
  states()[connection_].depth = level_ - 1;
}

void Transaction::rollback() {
  if (!active_) return;
  active_ = false;
  State& st = states()[connection_];
  if (st.generation != generation_) return;  // the connection was closed meanwhile
  st.depth = level_ - 1;
  Query q(connection_);
  if (level_ == 1) {
    q.exec(QStringLiteral("ROLLBACK"));
  } else {
    q.exec(QStringLiteral("ROLLBACK TO ") + savepoint(level_));
    q.exec(QStringLiteral("RELEASE ") + savepoint(level_));
  }
}

bool inTransaction(const QString& connection) { return states().value(connection).depth > 0; }

namespace detail {
void resetTransactionDepth(const QString& connection) {
  State& st = states()[connection];
  st.depth = 0;
  ++st.generation;
}
}  // namespace detail

}  // namespace db
