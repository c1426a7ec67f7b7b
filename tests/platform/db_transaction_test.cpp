/*
 * Checks db::Transaction guards on the db::AAA connection. A guard left without commit, whether
 * through an exception or at scope end, rolls back its work. A guard opened inside another is a
 * savepoint, which can be rolled back or released on its own while the outer guard still decides
 * the whole.
 */
#include "DbFixture.h"
#include "platform/db/Transaction.h"

TEST_F(DbTest, ErrorInsideGuardLeavesNoRowsAndConnectionUsable) {
  sql(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY)"));
  // The second insert throws before commit, so the guard's destructor must roll back the first
  // insert as well.
  auto work = [] {
    db::Transaction tx(db::AAA);
    db::exec(db::AAA, QStringLiteral("INSERT INTO t VALUES (1)"));
    db::exec(db::AAA, QStringLiteral("INSERT INTO t VALUES (1)"));  // duplicate key: throws
    tx.commit();
  };
  EXPECT_THROW(work(), db::DbError);
  // After unwinding no transaction is left open, so the next guard starts a fresh one rather than
  // a savepoint.
  EXPECT_FALSE(db::inTransaction(db::AAA));
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);

  {
    db::Transaction tx(db::AAA);  // a new transaction begins
    db::exec(db::AAA, QStringLiteral("INSERT INTO t VALUES (2)"));
    tx.commit();
  }
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
}

TEST_F(DbTest, NestedGuardsAreSavepoints) {
  sql(QStringLiteral("CREATE TABLE t (a INTEGER)"));
  {
    db::Transaction outer(db::AAA);
    db::exec(db::AAA, QStringLiteral("INSERT INTO t VALUES (1)"));
    {
      db::Transaction inner(db::AAA);
      EXPECT_TRUE(inner.isNested());
      db::exec(db::AAA, QStringLiteral("INSERT INTO t VALUES (2)"));
    }  // inner rolled back alone
    {
      db::Transaction inner(db::AAA);
      db::exec(db::AAA, QStringLiteral("INSERT INTO t VALUES (3)"));
      inner.commit();
    }
    outer.commit();
  }
  EXPECT_EQ(value(QStringLiteral("SELECT group_concat(a) FROM t")).toString(),
            QStringLiteral("1,3"));

  {
    db::Transaction outer(db::AAA);
    db::Transaction inner(db::AAA);
    db::exec(db::AAA, QStringLiteral("INSERT INTO t VALUES (4)"));
    inner.commit();
  }  // the outer guard was not committed: the released savepoint goes too
  // Releasing the inner savepoint does not make row 4 permanent: the outer rollback takes it too,
  // leaving only rows 1 and 3.
  EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2);
  EXPECT_FALSE(db::inTransaction(db::AAA));
}
