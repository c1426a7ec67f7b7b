#include <gtest/gtest.h>

#include "ElimFixture.h"
#include "aggregation/InternalElimination.h"

using namespace elimtest;

namespace {

class EliminationTest : public ::testing::Test {
 protected:
  EliminationTest() { standardChart(); }
  TestDM t_;
};

int eliminationLines() {
  return count(db::WWW, "SELECT COUNT(*) FROM \"denpyou1\" WHERE \"FlgT\"=999");
}

}  // namespace

// A transfer between two departments, both settled in cash: the internal income
// and expenditure cancel, the cash movements stay.
TEST_F(EliminationTest, Mode0TransferPairKeepsCash) {
  addWork(5, 1, 1, "51100", "11100", 100000, 100000, 1);
  addWork(6, 1, 2, "11100", "41100", 100000, 100000, 1);
  addWork(7, 1, 1, "52100", "11100", 3000, 3000, 0);
  addWork(8, 1, 2, "52100", "11100", 4000, 4000, {});

  aggregation::InternalElimination::run(0, 0);

  EXPECT_EQ(count(db::WWW, "SELECT COUNT(*) FROM \"WTBL8\""), 2);
  EXPECT_EQ(eliminationLines(), 2);
  const auto a = elim(5), b = elim(6);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->L, Money(-100000));
  EXPECT_EQ(a->R, std::nullopt);
  EXPECT_EQ(b->L, std::nullopt);
  EXPECT_EQ(b->R, Money(-100000));
  // The other columns come from the line eliminated.
  EXPECT_EQ(
      db::scalar(db::WWW, "SELECT \"Lcode\" FROM \"denpyou1\" WHERE \"SNo\"=5 AND \"FlgT\"=999")
          .toString(),
      "51100");
}

// The emptying rules, one marked line per case.
TEST_F(EliminationTest, EmptyingRulesBySide) {
  struct Case {
    const char* what;
    QString L, R;
    Money expL, expR;
  };
  const QList<Case> cases = {
      {"internal expenditure against cash", "51100", "11100", -500, std::nullopt},
      {"cash against internal income", "11100", "41100", std::nullopt, -500},
      {"internal against non-fund", "51100", "61100", -500, -500},
      {"both internal: fund rule only", "51100", "41100", -500, -500},
      {"internal balance-sheet money account against cash", "13100", "11100", -500, std::nullopt},
      {"cash against internal balance-sheet account", "11100", "13100", std::nullopt, -500},
      {"neither internal, against cash", "52100", "11100", -500, std::nullopt},
      {"neither internal, no money side", "52100", "21100", -500, -500},
      {"internal against a payable", "51100", "21100", -500, std::nullopt},
      {"unknown accounts", "99998", "99999", -500, -500},
  };
  int sno = 1;
  for (const Case& c : cases) addWork(sno++, 1, 1, c.L, c.R, 500, 500, 1);

  aggregation::InternalElimination::run(0, 0);

  sno = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto e = elim(sno++);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->L, c.expL);
    EXPECT_EQ(e->R, c.expR);
  }
}

// An apportioned voucher line as the summary work journal holds it: the copies
// of the departments (unmarked) and the accumulation row (FlgT 0) with the sum of
// the shares of the chosen departments. Exactly one elimination line of -sum.
TEST_F(EliminationTest, ApportionedLineGivesOneEliminationLine) {
  struct Case {
    QList<int> depts;
    QList<qint64> shares;
    qint64 sum;
  };
  for (const Case& c : {Case{{1, 2, 3}, {333, 333, 334}, 1000}, Case{{1, 2}, {333, 333}, 666}}) {
    db::emptyTable(db::WWW, "denpyou1");
    for (int i = 0; i < c.depts.size(); ++i)
      addWork(9, 1, c.depts[i], "51100", "21100", c.shares[i], c.shares[i], 0);
    addWork(9, 1, 0, "51100", "21100", c.sum, c.sum, 1);

    aggregation::InternalElimination::run(0, 0);

    EXPECT_EQ(eliminationLines(), 1);
    const auto e = elim(9);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->L, Money(-c.sum));
    EXPECT_EQ(e->R, std::nullopt);  // cross rule: the payable side stays
  }
}

// Several marked copies of one voucher line fold into one line: the amounts sum,
// every other column is the last copy's in key order, the rules apply again.
TEST_F(EliminationTest, MarkedCopiesFoldIntoOneLine) {
  addWork(9, 1, 1, "51100", "11100", 333, 333, 1, "一");
  addWork(9, 1, 2, "51100", "11100", 333, 333, 1, "二");
  addWork(9, 1, 3, "51100", "11100", 334, 334, 1, "三");

  aggregation::InternalElimination::run(0, 0);

  EXPECT_EQ(eliminationLines(), 1);
  const auto e = elim(9);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->L, Money(-1000));
  EXPECT_EQ(e->R, std::nullopt);
  EXPECT_EQ(
      db::scalar(db::WWW, "SELECT \"tekiyou1\" FROM \"denpyou1\" WHERE \"FlgT\"=999").toString(),
      "三");
}

// A second run on the same journal does not eliminate twice.
TEST_F(EliminationTest, RunningTwiceKeepsOneElimination) {
  addWork(5, 1, 1, "51100", "11100", 100000, 100000, 1);
  aggregation::InternalElimination::run(0, 0);
  aggregation::InternalElimination::run(0, 0);
  EXPECT_EQ(eliminationLines(), 1);
  EXPECT_EQ(elim(5)->L, Money(-100000));
}

TEST_F(EliminationTest, Mode2SelectsMinusOneOnly) {
  addWork(1, 1, 1, "51100", "21100", 700, 700, -1);
  addWork(2, 1, 1, "51100", "21100", 800, 800, 1);
  aggregation::InternalElimination::run(2, 0);
  EXPECT_EQ(eliminationLines(), 1);
  EXPECT_EQ(elim(1)->L, Money(-700));
  EXPECT_FALSE(elim(2));
}

TEST_F(EliminationTest, NoMarkedLineLeavesJournalAlone) {
  addWork(1, 1, 1, "51100", "21100", 700, 700, 0);
  aggregation::InternalElimination::run(0, 0);
  EXPECT_EQ(count(db::WWW, "SELECT COUNT(*) FROM \"WTBL8\""), 0);
  EXPECT_EQ(eliminationLines(), 0);
}

// Mode 1, reporting the top department (level 0, group column F5): departments 3
// and 7 lie under summary 50, department 8 under 60, department 12 is not chosen.
TEST_F(EliminationTest, Mode1RemarksByGroup) {
  addBumon(0, false, false, 0);
  addBumon(3, true, true, 2, 50);
  addBumon(7, true, true, 2, 50);
  addBumon(8, true, true, 2, 60);
  addBumon(12, true, false, 2, 50);
  addBumon(50, false, false, 1);
  addBumon(60, false, false, 1);
  addWork(1, 1, 3, "51100", "21100", 100, 100, 7);
  addWork(2, 1, 7, "21100", "41100", 100, 100, 3);
  addWork(3, 1, 3, "51100", "21100", 200, 200, 8);
  addWork(4, 1, 3, "51100", "21100", 300, 300, 12);
  addWork(5, 1, 8, "51100", "21100", 400, 400, 99);  // no such department

  aggregation::InternalElimination::run(1, 0);

  EXPECT_EQ(flgW(1, 3), 7997);
  EXPECT_EQ(flgW(2, 7), 7993);
  EXPECT_EQ(flgW(3, 3), 9999);
  EXPECT_EQ(flgW(4, 3), 12);
  EXPECT_EQ(flgW(5, 8), 99);
  EXPECT_TRUE(elim(1) && elim(2) && elim(3));
  EXPECT_FALSE(elim(4));
  EXPECT_FALSE(elim(5));
  EXPECT_EQ(elim(3)->L, Money(-200));
  // The elimination line carries the re-mark.
  EXPECT_EQ(flgW(1, 999), 7997);
}

// Reporting a summary department of level 1 takes the group column F6; a level-4
// department would take F9, which is never filled: every pair counts as 9999.
TEST_F(EliminationTest, Mode1GroupColumnFollowsReportedLevel) {
  addBumon(3, true, true, 2, 50, 70);
  addBumon(7, true, true, 2, 50, 71);
  addBumon(8, true, true, 2, 50, 70);
  addBumon(50, false, false, 1);
  addBumon(90, false, false, 4);
  addWork(1, 1, 3, "51100", "21100", 100, 100, 7);
  addWork(2, 1, 3, "51100", "21100", 100, 100, 8);

  aggregation::InternalElimination::run(1, 50);
  EXPECT_EQ(flgW(1, 3), 9999);
  EXPECT_EQ(flgW(2, 3), 7997);

  db::exec(db::WWW, "UPDATE \"denpyou1\" SET \"FlgW\" = 8 WHERE \"SNo\" = 2");
  aggregation::InternalElimination::run(1, 90);
  EXPECT_EQ(flgW(2, 3), 9999);
}
