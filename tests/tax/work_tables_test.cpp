#include <QSqlRecord>
#include <cstdio>
#include <limits>

#include "TaxFixture.h"
#include "core/journal/WorkJournal.h"
#include "core/storage/TableMaker.h"
#include "platform/db/Db.h"
#include "platform/db/FileStamp.h"
#include "support/GeneratedYear.h"
#include "tax/TaxGeneralCalc.h"
#include "tax/TaxWorkTables.h"

using namespace taxtest;

namespace {

const QDate kFrom(2019, 4, 1), kTo(2020, 3, 31);
const QDate kNew(2019, 10, 1), kOld(2019, 9, 30);

const QStringList kWtbl9Columns = {"code", "kin2", "kin3", "kin4", "kin5"};

QStringList wtbl9() { return rows("WTBL9", kWtbl9Columns, "SNo"); }

}  // namespace

// One line at a time: the taxable sides of WTBL9 with the tax included in
// their amounts.
TEST_F(TaxTest, EachTaxableSideCarriesItsIncludedTax) {
  struct Case {
    const char* what;
    Line line;
    QStringList expected;  // code|kin2|kin3|kin4|kin5
  };
  const Case cases[] = {
      {"10 % purchase", {kNew, "50100", 1, "10100", {}, 110}, {"50100|110|10|∅|∅"}},
      {"8 % purchase before the switch", {kOld, "50100", 1, "10100", {}, 108}, {"50100|108|8|∅|∅"}},
      {"itemised purchase", {kNew, "50100", 2, "10100", {}, 1100}, {"50100|1100|100|∅|∅"}},
      {"reduced-rate sale", {kNew, "10100", {}, "40100", 11, 108}, {"40100|∅|∅|8|108"}},
      // Each side at its own class's rate.
      {"standard purchase against a reduced sale",
       {kNew, "50100", 1, "40100", 11, 110},
       {"50100|110|10|∅|∅", "40100|∅|∅|8|110"}},
      // The other side of an account's normal direction is subtracted.
      {"debit of an income account", {kNew, "40100", 1, "10100", {}, 110}, {"40100|-110|∅|-10|∅"}},
      {"credit of an expense account",
       {kNew, "10100", {}, "50100", 12, 1080},
       {"50100|∅|-80|∅|-1080"}},
      {"class 10 is not taxable", {kNew, "50100", 10, "10100", {}, 110}, {}},
      {"specific income is not taxable", {kNew, "10100", {}, "40100", 3, 110}, {}},
      {"no class", {kNew, "50100", {}, "10100", {}, 110}, {}},
  };
  for (const Case& c : cases) {
    clearJournal();
    addLine(c.line);
    runGeneral(kFrom, kTo);
    EXPECT_EQ(wtbl9(), c.expected) << c.what;
  }
}

// A line with a class on both sides: each side's included tax follows its
// own class (1.1 for 1 and 2 after the switch, 1.08 before it and for 11 to
// 13), never the other side's.
TEST_F(TaxTest, EachSideOfALineIsTaxedAtItsOwnClassRate) {
  struct Case {
    QDate date;
    int debitClass, creditClass;
    QStringList expected;  // code|kin2|kin3|kin4|kin5 of the expense debit, the income credit
  };
  const Case cases[] = {
      {kNew, 1, 11, {"50100|110|10|∅|∅", "40100|∅|∅|8|110"}},
      {kNew, 11, 1, {"50100|∅|8|∅|110", "40100|110|∅|10|∅"}},
      {kNew, 2, 12, {"50100|110|10|∅|∅", "40100|∅|∅|8|110"}},
      {kNew, 13, 2, {"50100|∅|8|∅|110", "40100|110|∅|10|∅"}},
      {kNew, 11, 12, {"50100|∅|8|∅|110", "40100|∅|∅|8|110"}},
      {kNew, 1, 2, {"50100|110|10|∅|∅", "40100|110|∅|10|∅"}},
      {kOld, 1, 11, {"50100|110|8|∅|∅", "40100|∅|∅|8|110"}},
      {kNew, 3, 11, {"40100|∅|∅|8|110"}},
      {kNew, 1, 0, {"50100|110|10|∅|∅"}},
  };
  for (const Case& c : cases) {
    clearJournal();
    addLine({c.date, "50100", c.debitClass, "40100", c.creditClass, 110});
    runGeneral(kFrom, kTo);
    EXPECT_EQ(wtbl9(), c.expected) << c.date.toString(Qt::ISODate).toStdString() << " "
                                   << c.debitClass << "/" << c.creditClass;
  }
}

TEST_F(TaxTest, IncludedTaxTruncatesTowardZero) {
  using R = tax::TaxWorkTables::Rounding;
  EXPECT_EQ(tax::TaxWorkTables::includedTax(110, 1.1, R::Truncate), 10);
  EXPECT_EQ(tax::TaxWorkTables::includedTax(-110, 1.1, R::Truncate), -10);
  EXPECT_EQ(tax::TaxWorkTables::includedTax(105, 1.1, R::Truncate), 9);  // 9.545…
  EXPECT_EQ(tax::TaxWorkTables::includedTax(-105, 1.1, R::Truncate), -9);
  EXPECT_EQ(tax::TaxWorkTables::includedTax(105, 1.1, R::Round), 10);
  EXPECT_EQ(tax::TaxWorkTables::includedTax(-105, 1.1, R::Round), -10);
  EXPECT_EQ(tax::TaxWorkTables::includedTax(101, 1.1, R::RoundUp), 10);  // 9.18… + 0.9
  // Every whole amount up to 300,000 yen at both factors: the double result
  // equals the exact one, a − ceil(a / k) with k = 11/10 and 27/25.
  for (qint64 a = 1; a <= 300000; ++a) {
    ASSERT_EQ(qint64(tax::TaxWorkTables::includedTax(double(a), 1.1, R::Truncate)),
              a - (10 * a + 10) / 11)
        << a;
    ASSERT_EQ(qint64(tax::TaxWorkTables::includedTax(double(a), 1.08, R::Truncate)),
              a - (25 * a + 26) / 27)
        << a;
  }
}

TEST_F(TaxTest, VoucherLineNumbersReadAsTheirFormatGivesThem) {
  for (const auto& [sno, sub] : std::vector<std::pair<qint64, qint64>>{
           {0, 0},
           {12, 3},
           {99999, 99},
           {100000, 100},
           {990001, 3},
           {-7, -1},
           {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}}) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.5lld-%.2lld", static_cast<long long>(sno),
                  static_cast<long long>(sub));
    EXPECT_EQ(tax::TaxWorkTables::voucherLineNumber(sno, sub), QString::fromLatin1(expected));
  }
}

// One journal through all three tables: per-account totals by class, one row
// per classed side with its voucher-line number, the taxable sides.
TEST_F(TaxTest, OneJournalFillsTheThreeTables) {
  const QString kanji20 = QString(20, QChar(u'漢'));
  addLine({kNew, "50100", 1, "10100", {}, 110, 12, 3, 1, "文具", "購入"});
  // A per-department number from 990001 up keeps every digit.
  addLine({kOld, "10100", {}, "40100", 11, 108, 990001, 3});
  // Class 10 adds to kin only; a heading row (FlgB 0) gets no total row.
  addLine({kNew, "40100", 10, "49000", 0, 50, 13});
  // 20 + 1 + 20 characters of text: cut to 80 bytes between characters.
  addLine({kNew, "50200", 2, "10100", {}, 220, 14, 1, 1, kanji20, kanji20});
  addLine({QDate(2020, 4, 1), "50100", 1, "10100", {}, 999, 15});  // after the period
  addLine({kNew, "50100", 5, "40200", 4, 30, 16});
  addLine({kNew, "50100", 1, "10100", {}, 777, 17, 1, 2});  // another department

  const tax::TaxWorkTables::Counts counts = runGeneral(kFrom, kTo);
  EXPECT_EQ(counts.lines, 5);

  EXPECT_EQ(
      rows("WTBL9a",
           {"code", "flgC", "kamoku", "flgF", "kubun", "kin", "kin0", "kin1", "kin2", "kin4",
            "kin5", "kin10", "kin11"},
           "code"),
      (QStringList{"10100|0|現金|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅", "40100|1|事業収入|10|10|58|∅|∅|∅|∅|∅|∅|108",
                   "40200|1|受取利息|4|∅|30|∅|∅|∅|30|∅|∅|∅",
                   "50100|0|消耗品費|1|5|140|∅|110|∅|∅|30|∅|∅",
                   "50200|0|ABCDEFGHIJKLMNOPQRSTUVWXY|2|2|220|∅|∅|220|∅|∅|∅|∅"}));

  EXPECT_EQ(
      rows("WTBL9b",
           {"SNo", "denpyoNo", "code", "kamoku", "flgC", "kubun", "zeikubun", "hizuke", "kin",
            "kin0", "kin1", "kin2", "kin4", "kin5", "kin10", "kin11"},
           "SNo"),
      (QStringList{"1|00012-03|50100|消耗品費|0|1|∅|2019-10-01|110|∅|110|∅|∅|∅|∅|∅",
                   "2|00013-01|40100|事業収入|1|10|∅|2019-10-01|-50|∅|∅|∅|∅|∅|∅|∅",
                   "3|00013-01|49000|収入の部|1|0|1.1|2019-10-01|50|50|∅|∅|∅|∅|∅|∅",
                   "4|00014-01|50200|ABCDEFGHIJKLMNOPQRST|0|2|∅|2019-10-01|220|∅|∅|220|∅|∅|∅|∅",
                   "5|00016-01|50100|消耗品費|0|5|∅|2019-10-01|30|∅|∅|∅|∅|30|∅|∅",
                   "6|00016-01|40200|受取利息|1|4|1.1|2019-10-01|30|∅|∅|∅|30|∅|∅|∅",
                   "7|990001-03|40100|事業収入|1|11|1.08|2019-09-30|108|∅|∅|∅|∅|∅|∅|108"}));
  EXPECT_EQ(rows("WTBL9b", {"tekiyo"}, "SNo").value(0), QStringLiteral("文具 購入"));
  EXPECT_EQ(rows("WTBL9b", {"tekiyo"}, "SNo").value(3), kanji20 + u' ' + kanji20.left(19));

  EXPECT_EQ(wtbl9(), (QStringList{"50100|110|10|∅|∅", "50200|220|20|∅|∅", "40100|∅|∅|8|108"}));
  EXPECT_EQ(rows("WTBL9", {"SNo", "kamoku", "hizuke", "kin1", "kin6", "kubun"}, "SNo").value(2),
            QStringLiteral("3|事業収入|2019-09-30|∅|∅|∅"));

  // The totals the computation reads.
  const tax::TaxGeneralCalc::Sums income = tax::TaxGeneralCalc::readSums(1);
  const tax::TaxGeneralCalc::Sums purchase = tax::TaxGeneralCalc::readSums(0);
  EXPECT_EQ(income.kin, 88);
  EXPECT_EQ(income.kin4, 30);
  EXPECT_EQ(income.kin11, 108);
  EXPECT_EQ(purchase.kin, 360);
  EXPECT_EQ(purchase.kin1, 110);
  EXPECT_EQ(purchase.kin2, 220);

  // A second run numbers its rows from 1 again.
  runGeneral(kFrom, kTo);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT MIN(SNo) || '-' || MAX(SNo) FROM WTBL9b").toString(),
            "1-7");
  EXPECT_EQ(db::scalar(db::WWW, "SELECT MIN(SNo) || '-' || MAX(SNo) FROM WTBL9").toString(), "1-3");

  // The tables are kept in the scratch file: computing them leaves work.db
  // unwritten.
  const QString workFile = db::attachedFile(db::WWW, "main");
  const auto before = db::changeCounter(workFile);
  ASSERT_TRUE(before);
  tax::TaxWorkTables::create(*DM().dataSet(), kFrom, kTo);
  EXPECT_EQ(db::changeCounter(workFile), before);
  for (const char* table : {"WTBL9a", "WTBL9b", "WTBL9"})
    EXPECT_EQ(db::schemaOf(db::WWW, QString::fromLatin1(table)), db::kScratchSchema) << table;
  EXPECT_EQ(wtbl9(), (QStringList{"50100|110|10|∅|∅", "50200|220|20|∅|∅", "40100|∅|∅|8|108"}));
}

TEST_F(TaxTest, ASummaryDepartmentSumsItsChosenDepartmentsAndStaysCurrent) {
  addDepartment(0, false, false);
  addDepartment(1, true, false);
  addDepartment(2, true, false);
  addLine({kNew, "50100", 1, "10100", {}, 110, 0, 1, 1});
  addLine({kNew, "50100", 1, "10100", {}, 220, 0, 1, 2});
  selectDepartment(0, false);

  // No chosen input department: three empty tables.
  runGeneral(kFrom, kTo);
  for (const char* t : {"WTBL9a", "WTBL9b", "WTBL9"}) {
    EXPECT_TRUE(db::tableExists(db::WWW, QString::fromLatin1(t))) << t;
    EXPECT_EQ(db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 0)
        << t;
  }
  EXPECT_EQ(dm().CurBumonCode, 0);

  db::exec(db::AAA, "UPDATE BUMON SET F11 = 1 WHERE F1 = 1");
  runGeneral(kFrom, kTo);
  EXPECT_EQ(wtbl9(), (QStringList{"50100|110|10|∅|∅", "50100|220|20|∅|∅"}));
  EXPECT_EQ(rows("WTBL9a", {"code", "kin1"}, "code"), (QStringList{"10100|∅", "50100|330"}));
  // The summary department stays current, so a second run copies its chart again.
  EXPECT_EQ(dm().CurBumonCode, 0);
  EXPECT_EQ(dm().CurBumonStr, "0");
}

TEST_F(TaxTest, TheRunStoresThePeriodAndReportsItAsStored) {
  addLine({kNew, "50100", 1, "10100", {}, 110});
  for (const QDate& from : {QDate(2019, 4, 1), kNew}) {
    const tax::TaxWorkTables::Counts counts = runGeneral(from, kTo);
    const QSqlRecord head = dm().DS_head();
    EXPECT_EQ(db::dateFromSql(head.value("自期日")), from);
    EXPECT_EQ(db::dateFromSql(head.value("至期日")), kTo);
    EXPECT_EQ(counts.from, from);
    EXPECT_EQ(counts.to, kTo);
    EXPECT_EQ(wtbl9(), QStringList{"50100|110|10|∅|∅"});  // the line's own date decides
  }
}

// The run leaves the work journal to be built when read and reads the data set
// itself: its own departments' lines and the shares of the apportioned lines,
// in the journal's key order. Every row of the three tables is the one a built
// work journal gives, for the summary of every department and for one input
// department, over a period that cuts the year.
TEST(TaxWorkTablesOfAPendingJournal, EqualThoseOfTheBuiltJournal) {
  datagen::Options o;
  o.departments = 4;
  o.lines = 3000;
  o.fiscalStart = QDate(2019, 4, 1);
  GeneratedYear year(o);
  TDM& dm = year.dm();
  TMakeTable make;
  make.MkTableA();
  make.MkTableW();
  dm.ConstInitil();
  db::exec(db::AAA, "UPDATE BUMON SET F11 = 1 WHERE F1 = 1");
  // Apportioned lines (department 0) are among those read.
  ASSERT_GT(db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1 WHERE FlgT = 0").toInt(), 0);
  const auto table = [](const QString& name) {
    QStringList out;
    db::Query q(db::WWW);
    q.execOrThrow(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(name));
    while (q.next()) {
      QStringList v;
      for (int i = 0; i < q.record().count(); ++i)
        v << (q.value(i).isNull() ? QStringLiteral("∅") : q.value(i).toString());
      out << v.join(u'|');
    }
    return out;
  };
  const auto tables = [&] {
    return std::vector<QStringList>{table("WTBL9a"), table("WTBL9b"), table("WTBL9")};
  };
  struct Case {
    int department;
    QDate from, to;
  };
  for (const Case& c : {Case{0, QDate(2019, 4, 1), QDate(2020, 3, 31)},
                        Case{0, QDate(2019, 7, 15), QDate(2019, 12, 31)},
                        Case{2, QDate(2019, 4, 1), QDate(2020, 3, 31)}}) {
    SCOPED_TRACE(c.department);
    dm.CurBumonCode = dm.SelBumonCode = c.department;
    dm.CurBumonStr = QString::number(c.department);
    dm.BumonMode = c.department == 0 ? 0 : 1;

    const tax::TaxWorkTables::Counts pending = runGeneral(c.from, c.to);
    ASSERT_TRUE(core::WorkJournal::pending().has_value());
    const std::vector<QStringList> fromDataSet = tables();

    core::WorkJournal::ensureBuilt();
    const tax::TaxWorkTables::Counts built =
        tax::TaxWorkTables::create(*DM().dataSet(), c.from, c.to);
    EXPECT_EQ(built.lines, pending.lines);
    EXPECT_EQ(built.sides, pending.sides);
    EXPECT_EQ(built.taxable, pending.taxable);
    EXPECT_GT(pending.taxable, 0);
    const std::vector<QStringList> fromJournal = tables();
    for (size_t i = 0; i < fromJournal.size(); ++i) EXPECT_EQ(fromDataSet[i], fromJournal[i]) << i;
  }
}
