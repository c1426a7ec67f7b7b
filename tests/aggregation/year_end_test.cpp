// The year-end carry of the work accounts (TCalc1.CalcB1) and the purge and
// renumbering of the new year's journal (TCalc1.CalcB2).

#include "AggFixture.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"

using namespace aggtest;

namespace {

// Tests TCalc1's year-end steps on a fixture database. CalcB2 drops journal lines dated up to the
// boundary from denpyou1 on the AAA connection and renumbers the rest by date: in one series for
// the data set under RenbanMode 0, and in one series per department under RenbanMode 1. CalcB1
// carries the work accounts' balances and budgets into the new year. Each written line keeps its
// old number and department in tekiyou1, so numbers() maps old numbers to new ones.
struct Old {
  int sNo, subNo;
  QDate date;
  QVariant dept;  // FlgT; null for a line of no department
};

class YearEndTest : public AggTest {
 protected:
  // The roll-over counts the departments before the purge: 0 to 2 here.
  YearEndTest() { dm().BumonCount = 3; }
  // Writes one balanced line of 1000 from 11100 to 51000, amounts scaled by 10000, labelled old
  // SNo-Sub_No-department, with ∅ for no department.
  void line(const Old& o) {
    db::RecordWriter(db::AAA, QStringLiteral("denpyou1"))
        .insert({{QStringLiteral("SNo"), o.sNo},
                 {QStringLiteral("Sub_No"), o.subNo},
                 {QStringLiteral("hizuke"), o.date},
                 {QStringLiteral("Lcode"), QStringLiteral("11100")},
                 {QStringLiteral("Rcode"), QStringLiteral("51000")},
                 {QStringLiteral("Lkingaku"), qint64(1000) * 10000},
                 {QStringLiteral("Rkingaku"), qint64(1000) * 10000},
                 {QStringLiteral("tekiyou1"),
                  QStringLiteral("%1-%2-%3")
                      .arg(o.sNo)
                      .arg(o.subNo)
                      .arg(o.dept.isNull() ? QStringLiteral("∅") : o.dept.toString())},
                 {QStringLiteral("FlgT"), o.dept}});
  }
  // "old SNo-old Sub_No-dept" → "new SNo,new Sub_No", by the text each line keeps.
  std::map<QString, QString> numbers() {
    std::map<QString, QString> out;
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral("SELECT \"tekiyou1\", \"SNo\", \"Sub_No\" FROM \"denpyou1\""));
    while (q.next())
      out[q.value(0).toString()] = q.value(1).toString() + "," + q.value(2).toString();
    return out;
  }
  void sample() {
    // Two lines of 30 March to be purged, then lines of departments 1 and 2 on 2 April and a
    // department 0 line on 5 April.
    for (const Old& o : {Old{3, 1, QDate(2024, 3, 30), 1}, Old{3, 2, QDate(2024, 3, 30), 1},
                         Old{7, 1, QDate(2024, 4, 2), 2}, Old{5, 1, QDate(2024, 4, 2), 1},
                         Old{5, 2, QDate(2024, 4, 2), 2}, Old{1, 1, QDate(2024, 4, 5), 0}})
      line(o);
  }
  QString folder() const { return db::folderOf(db::AAA); }
  // Collects the messages CalcB2 shows.
  ScriptedUi ui;
};

}  // namespace

TEST_F(YearEndTest, PurgeAndRenumberInEitherNumberingMode) {
  sample();
  dm().RenbanMode = 0;
  // One series for the data set: the two 2 April vouchers keep old order, 5 before 7, and 5-2 of
  // department 2 stays inside voucher 1 as its second line.
  ASSERT_TRUE(calc1_.CalcB2(QDate(2024, 3, 31), folder(), DM().RenbanMode, DM().BumonCount));
  EXPECT_EQ(numbers(),
            (std::map<QString, QString>{
                {"5-1-1", "1,1"}, {"5-2-2", "1,2"}, {"7-1-2", "2,1"}, {"1-1-0", "3,1"}}));
  // The journal keeps its date index and its format.
  EXPECT_TRUE(db::indexExists(db::AAA, QStringLiteral("denpyou1_hizuke")));
  EXPECT_FALSE(db::tableExists(db::AAA, QStringLiteral("W$$$")));

  db::exec(db::AAA, "DELETE FROM \"denpyou1\"");
  sample();
  dm().RenbanMode = 1;
  // Department n numbers from n × 10000 + 1 and department 0 from 990001; 5-1 and 5-2 become
  // separate vouchers because their departments differ.
  ASSERT_TRUE(calc1_.CalcB2(QDate(2024, 3, 31), folder(), DM().RenbanMode, DM().BumonCount));
  EXPECT_EQ(numbers(), (std::map<QString, QString>{{"1-1-0", "990001,1"},
                                                   {"5-1-1", "10001,1"},
                                                   {"5-2-2", "20001,1"},
                                                   {"7-1-2", "20002,1"}}));
}

TEST_F(YearEndTest, AVoucherNumberOnTwoDatesBecomesTwoVouchersAndAnEarlyBoundaryOnlyRenumbers) {
  line({4, 1, QDate(2024, 4, 10), 1});
  line({4, 2, QDate(2024, 4, 11), 1});
  line({2, 1, QDate(2024, 4, 11), 1});
  dm().RenbanMode = 0;
  // Voucher 4 spans two dates and is split, ordered by date and then by old number: 4-1 of 10
  // April is 1, then on 11 April old 2 comes before 4-2. Nothing lies before the boundary, so
  // nothing is purged.
  ASSERT_TRUE(calc1_.CalcB2(QDate(2024, 3, 31), folder(), DM().RenbanMode, DM().BumonCount));
  EXPECT_EQ(numbers(),
            (std::map<QString, QString>{{"4-1-1", "1,1"}, {"2-1-1", "2,1"}, {"4-2-1", "3,1"}}));
}

// Lines of no department (imported or older data) or of a department the
// data set does not have get numbers as the voucher tools' renumbering gives
// them: one series above the departments' own numbers, by date.
TEST_F(YearEndTest, PerDepartmentLinesOfNoDepartmentAreNumberedAboveTheDepartments) {
  sample();
  for (const Old& o :
       {Old{4, 1, QDate(2024, 4, 3), QVariant()}, Old{4, 2, QDate(2024, 4, 3), QVariant()},
        Old{6, 1, QDate(2024, 4, 1), 12}, Old{2, 1, QDate(2024, 4, 6), QVariant()},
        Old{8, 1, QDate(2024, 3, 20), QVariant()}})
    line(o);
  dm().RenbanMode = 1;
  // After department 0's own 990001, department 12 (beyond BumonCount 3) and the lines of no
  // department follow by date: 6-1 is 990002, 4-1 and 4-2 share 990003, 2-1 is 990004. 8-1 of 20
  // March is purged.
  ASSERT_TRUE(calc1_.CalcB2(QDate(2024, 3, 31), folder(), DM().RenbanMode, DM().BumonCount));
  EXPECT_EQ(numbers(), (std::map<QString, QString>{{"1-1-0", "990001,1"},
                                                   {"5-1-1", "10001,1"},
                                                   {"5-2-2", "20001,1"},
                                                   {"7-1-2", "20002,1"},
                                                   {"6-1-12", "990002,1"},
                                                   {"4-1-∅", "990003,1"},
                                                   {"4-2-∅", "990003,2"},
                                                   {"2-1-∅", "990004,1"}}));
}

TEST_F(YearEndTest, AFailureOrAnotherFolderLeavesTheJournalAsItWas) {
  sample();
  // Department 99's series 990000 + n meets department 0's: the copy fails
  // after the delete, and everything is rolled back.
  line({9, 1, QDate(2024, 4, 5), 99});
  const auto before = numbers();
  dm().RenbanMode = 1;
  // With BumonCount 100, department 99's series starts at 99 × 10000 + 1 = 990001.
  dm().BumonCount = 100;
  EXPECT_THROW(calc1_.CalcB2(QDate(2024, 3, 31), folder(), DM().RenbanMode, DM().BumonCount),
               db::DbError);
  EXPECT_EQ(numbers(), before);
  EXPECT_FALSE(db::inTransaction(db::AAA));

  dm().RenbanMode = 0;
  // A folder other than the data set's makes CalcB2 return false after one message, with the
  // journal untouched.
  EXPECT_FALSE(calc1_.CalcB2(QDate(2024, 3, 31), folder() + QStringLiteral("elsewhere/"),
                             DM().RenbanMode, DM().BumonCount));
  EXPECT_EQ(numbers(), before);
  EXPECT_EQ(ui.messages().size(), 1);

  // The count after is the count before less the purged lines.
  ASSERT_TRUE(calc1_.CalcB2(QDate(2024, 3, 31), folder(), DM().RenbanMode, DM().BumonCount));
  // The two 30 March lines go; mode 0 uses a single series, so the department 99 line collides
  // with nothing.
  EXPECT_EQ(numbers().size(), before.size() - 2);
}

TEST_F(YearEndTest, CarryIntoTheNewYear) {
  // An asset account whose 残高合計 becomes next year's 期首繰越 while the other columns are cleared.
  const auto bs = Account{"11100",
                          "現金",
                          0,
                          1,
                          0,
                          {},
                          {},
                          {},
                          {{QStringLiteral("残高合計"), 1520000},
                           {QStringLiteral("前残高"), 1},
                           {QStringLiteral("借方"), 2},
                           {QStringLiteral("前年実績"), 3}}};
  // Its 予算 moves to 前年度予算, 次年度予算 becomes both 当初予算 and 予算, 残高合計 becomes 前年実績, and 補正額１ and 次年度予算
  // are cleared.
  const auto pl = Account{"51000",
                          "会費",
                          0,
                          2,
                          1,
                          {},
                          {},
                          {},
                          {{QStringLiteral("予算"), 1200000},
                           {QStringLiteral("次年度予算"), 1300000},
                           {QStringLiteral("残高合計"), 1100000},
                           {QStringLiteral("補正額１"), 50000}}};
  // With no budget at all, 前年度予算 comes out 0 rather than null.
  const auto noBudget = Account{"52000", "雑収入", 0, 2, 1, {}, {}, {}, {}};
  addAccounts(-1, {bs, pl, noBudget});
  // Written unscaled by raw SQL, so 4000000 reads back through workSub as 400, a factor of 10000.
  db::exec(db::WWW,
           "INSERT INTO \"hojokamoku\" (\"kamoku_CD\", \"hojo_CD\", \"残高合計\", "
           "\"借方\", \"予算\") VALUES ('11100', '001', 4000000, 10000, 50000), "
           "('51000', '001', 30000, 10000, 70000)");
  // kamoku2's 予算 100000 and 次年度予算 200000 read back as 10 and 20 after the carry, and its 比 is
  // cleared.
  db::exec(db::WWW,
           "INSERT INTO \"kamoku2\" (\"SNo\", \"FlgB\", \"予算\", \"次年度予算\", "
           "\"比\") VALUES (1, 2, 100000, 200000, 50)");

  calc1_.CalcB1();

  EXPECT_EQ(work("11100", "期首繰越"), 1520000);
  for (const char* c : {"前残高", "借方", "残高合計", "前年実績"})
    EXPECT_FALSE(work("11100", c).has_value()) << c;
  EXPECT_EQ(workSub("11100", "001", "期首繰越"), 400);
  EXPECT_FALSE(workSub("11100", "001", "借方").has_value());

  EXPECT_EQ(work("51000", "前年度予算"), 1200000);
  EXPECT_EQ(work("51000", "当初予算"), 1300000);
  EXPECT_EQ(work("51000", "予算"), 1300000);
  EXPECT_EQ(work("51000", "前年実績"), 1100000);
  EXPECT_FALSE(work("51000", "補正額１").has_value());
  EXPECT_FALSE(work("51000", "次年度予算").has_value());
  EXPECT_FALSE(workSub("51000", "001", "予算").has_value());
  EXPECT_EQ(work("52000", "前年度予算"), 0);

  EXPECT_EQ(work("1", "前年度予算", "kamoku2"), 10);
  EXPECT_EQ(work("1", "予算", "kamoku2"), 20);
  EXPECT_TRUE(workValue("1", "比", "kamoku2").isNull());
}
