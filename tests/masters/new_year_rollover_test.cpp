// The new-fiscal-year roll-over on generated data sets: the copy, the carry of
// every department, the purge and renumbering, the new fiscal year and the
// list of years, and the refusals and failures that must change nothing.

#include <gtest/gtest.h>

#include <QDir>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
#include <memory>

#include "aggregation/U_Calc1.h"
#include "core/DataLockStore.h"
#include "core/DataPathChoice.h"
#include "core/TDM.h"
#include "masters/NewYearRollover.h"
#include "masters/U_Shinnendo.h"
#include "platform/db/Db.h"
#include "support/GeneratedYear.h"
#include "support/ScriptedUi.h"
#include "widgets/LibEdit.h"

namespace {

// Treats NULL as 0, so a missing balance or budget on one side compares equal to a 0 on the other.
QVariant nullAsZero(const QVariant& v) { return v.isNull() ? QVariant(qint64(0)) : v; }

// Reads a data file on a connection of its own (the old year stays untouched).
QStringList readFile(const QString& file, const QString& sql) {
  QStringList out;
  {
    // A separate read-only connection named "peek" to the given file, so the old year is read
    // without the connections under test.
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
    d.setDatabaseName(file);
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    EXPECT_TRUE(d.open());
    QSqlQuery q(d);
    EXPECT_TRUE(q.exec(sql));
    while (q.next()) {
      QStringList cells;
      for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
      out << cells.join(u'|');
    }
  }
  // removeDatabase runs after the block ends, once the QSqlDatabase and QSqlQuery handles are
  // destroyed. Qt warns when a connection still in use is removed.
  QSqlDatabase::removeDatabase(QStringLiteral("peek"));
  return out;
}

// Takes the numbering mode, RenbanMode 0 or 1, as its parameter.
class RolloverTest : public ::testing::TestWithParam<int> {
 protected:
  // Builds a generated year from the options and keeps its summary and TDM. TCalc1 is created
  // after RenbanMode is set.
  void open(const datagen::Options& o) {
    year_ = std::make_unique<GeneratedYear>(o);
    summary_ = year_->summary();
    dm_ = &year_->dm();  // as right after start-up: no department check yet
    dm_->RenbanMode = o.numbering;
    calc1_ = std::make_unique<TCalc1>();
  }
  // dm_ points into the generated year, so it is cleared and TCalc1 dropped before the year is
  // destroyed.
  void TearDown() override {
    calc1_.reset();
    dm_ = nullptr;
    year_.reset();
  }
  // Three departments and 600 lines in a fiscal year from 2023-04-01, whose last day is the
  // boundary 2024-03-31 used below.
  datagen::Options options(int numbering) {
    datagen::Options o;
    o.departments = 3;
    o.lines = 600;
    o.fiscalStart = QDate(2023, 4, 1);
    o.numbering = numbering;
    return o;
  }
  // A line of the new year entered before the roll-over.
  void earlyLine(int sNo, int dept, const QDate& date) {
    db::RecordWriter(db::AAA, QStringLiteral("denpyou1"))
        .insert({{QStringLiteral("SNo"), sNo},
                 {QStringLiteral("Sub_No"), 1},
                 {QStringLiteral("hizuke"), date},
                 {QStringLiteral("Lcode"), QStringLiteral("10210")},
                 {QStringLiteral("Rcode"), QStringLiteral("10220")},
                 {QStringLiteral("Lkingaku"), qint64(1000)},
                 {QStringLiteral("Rkingaku"), qint64(1000)},
                 {QStringLiteral("FlgT"), dept}});
  }
  // The closing year's data file, later read through readFile.
  QString oldFile() const { return summary_.dataDir + QStringLiteral("data.db"); }
  // The folder the roll-over is expected to create for the name "2024".
  QString newFolder() const { return summary_.programDir + QStringLiteral("2024/"); }

  std::unique_ptr<GeneratedYear> year_;
  datagen::Summary summary_;
  TDM* dm_ = nullptr;
  std::unique_ptr<TCalc1> calc1_;
  ScriptedUi ui_;
};

}  // namespace

TEST_P(RolloverTest, CarriesEveryDepartmentIntoANewFolder) {
  const int numbering = GetParam();
  open(options(numbering));
  // Lines dated in the new year. With numbering 1 the numbers carry each department's prefix, e.g.
  // 10900 for department 1. With numbering 0 the three lines take consecutive numbers from one
  // series.
  if (numbering == 1) {
    earlyLine(10900, 1, QDate(2024, 4, 5));
    earlyLine(20900, 2, QDate(2024, 4, 2));
    earlyLine(990900, 0, QDate(2024, 4, 3));
  } else {
    earlyLine(9000, 1, QDate(2024, 4, 5));
    earlyLine(9001, 2, QDate(2024, 4, 2));
    earlyLine(9002, 0, QDate(2024, 4, 3));
  }
  const QDate E(2024, 3, 31);

  // What the closing year computes at its last day, per department.
  std::map<QString, QVariant> closing, nextBudget, budget;
  // For each department, the aggregation runs over the whole closing year. The FlgB 1 balances in
  // 残高合計 are kept under keys such as "2/10210". The FlgB 2 rows of Mkamoku supply 次年度予算 and 予算 for
  // the budget checks.
  for (int d = 1; d <= 3; ++d) {
    dm_->CurBumonCode = dm_->SelBumonCode = d;
    dm_->CurBumonStr = QString::number(d);
    dm_->BumonMode = 1;
    dm_->WdenpyoMake();
    calc1_->CreateTable(false);
    calc1_->Calc1(QDate(2023, 4, 1), QDate(2023, 4, 1), E, false);
    calc1_->Calc2(false);
    db::Query q(db::WWW);
    q.execOrThrow(
        QStringLiteral("SELECT \"code\", \"残高合計\" FROM \"kamoku\" WHERE \"FlgB\" = 1"));
    while (q.next())
      closing[QStringLiteral("%1/%2").arg(d).arg(q.value(0).toString())] = q.value(1);
    db::Query m(db::AAA);
    m.prepareOrThrow(QStringLiteral("SELECT \"code\", \"次年度予算\", \"予算\" FROM \"Mkamoku\" "
                                    "WHERE \"B_ID\" = ? AND \"FlgB\" = 2"))
        .bindAll({d})
        .execOrThrow();
    while (m.next()) {
      const QString key = QStringLiteral("%1/%2").arg(d).arg(m.value(0).toString());
      nextBudget[key] = m.value(1);
      budget[key] = m.value(2);
    }
  }
  dm_->BumonCount = 0;  // as after start-up
  // Line count, amount total and opening total of the old file. The same query at the end shows
  // the closing year's file is unchanged.
  const QStringList oldBefore =
      readFile(oldFile(),
               "SELECT COUNT(*), SUM(\"Lkingaku\"), (SELECT SUM(\"期首繰越\") FROM \"Mkamoku\") "
               "FROM \"denpyou1\"");
  // Lines dated after the boundary, the only ones expected in the new year's denpyou1. The dates
  // compare as ISO text.
  const int oldLater =
      db::scalar(db::AAA, "SELECT COUNT(*) FROM \"denpyou1\" WHERE \"hizuke\" > ?", {"2024-03-31"})
          .toInt();
  // The new year's PathRec row must take the next No after this one.
  const int lastNo = db::scalar(db::HM, "SELECT MAX(\"No\") FROM \"PathRec\"").toInt();

  // Answers Yes to the confirmation; the refusal test shows that No makes run return false.
  ui_.answer(Answer::Yes);
  NewYearRollover rollover(*dm_);
  EXPECT_EQ(rollover.proposedBoundary(), E);
  ASSERT_TRUE(rollover.run(QStringLiteral("2024"), E)) << ui_.lastText().toStdString();

  // After the run, the data set connection is on the new folder, and the fiscal start is the day
  // after the boundary.
  EXPECT_EQ(QDir(db::folderOf(db::AAA)).absolutePath(), QDir(newFolder()).absolutePath());
  EXPECT_EQ(db::dateFromSql(dm_->MHead().value(QStringLiteral("会計期首"))), QDate(2024, 4, 1));
  // Balances and budgets carried, department by department.
  int carried = 0;
  // Each closing balance becomes the 期首繰越 of the same department and account in the new year.
  for (const auto& [key, value] : closing) {
    const QStringList k = key.split(u'/');
    const QVariant opening = db::scalar(
        db::AAA, "SELECT \"期首繰越\" FROM \"Mkamoku\" WHERE \"B_ID\" = ? AND \"code\" = ?",
        {k[0].toInt(), k[1]});
    EXPECT_EQ(nullAsZero(opening).toLongLong(), nullAsZero(value).toLongLong())
        << key.toStdString();
    if (nullAsZero(value).toLongLong() != 0) ++carried;
  }
  // More than ten non-zero carries are required, so the loop cannot pass on zeros alone.
  EXPECT_GT(carried, 10);
  // The new 予算 must equal the old 次年度予算, and the new 前年度予算 must equal the old 予算.
  for (const auto& [key, value] : nextBudget) {
    const QStringList k = key.split(u'/');
    db::Query q(db::AAA);
    q.prepareOrThrow(QStringLiteral("SELECT \"予算\", \"前年度予算\" FROM \"Mkamoku\" WHERE "
                                    "\"B_ID\" = ? AND \"code\" = ?"))
        .bindAll({k[0].toInt(), k[1]})
        .execOrThrow();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), value) << key.toStdString();
    EXPECT_EQ(nullAsZero(q.value(1)).toLongLong(), nullAsZero(budget[key]).toLongLong());
  }
  // The later vouchers, numbered again in date order.
  QStringList numbers;
  db::Query j(db::AAA);
  j.execOrThrow(
      QStringLiteral("SELECT \"FlgT\", \"SNo\" FROM \"denpyou1\" WHERE \"Sub_No\" = 1 "
                     "ORDER BY \"FlgT\", \"SNo\""));
  while (j.next()) numbers << j.value(0).toString() + ":" + j.value(1).toString();
  // Only the later lines remain; earlier ones are purged from the new year.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT COUNT(*) FROM \"denpyou1\"").toInt(), oldLater);
  // Numbering 1 restarts each department's series: 10900 becomes 10001, 20900 becomes 20001 and
  // 990900 becomes 990001. Numbering 0 renumbers in date order across departments: department 2's
  // line of 2 April becomes 1, department 0's of 3 April becomes 2, and department 1's of 5 April
  // becomes 3.
  if (numbering == 1)
    EXPECT_EQ(numbers, (QStringList{"0:990001", "1:10001", "2:20001"}));
  else
    EXPECT_EQ(numbers, (QStringList{"0:2", "1:3", "2:1"}));

  // The year list, the remembered folder and the print head.
  const auto rows = PathRecList::rows();
  ASSERT_FALSE(rows.isEmpty());
  // The new year appends a PathRec row with the next No, the year text and the new folder.
  // PathName1 points at that folder, and the print head spans 2024-04-01 to 2025-03-31.
  EXPECT_EQ(rows.last().No, lastNo + 1);
  EXPECT_EQ(rows.last().year, QStringLiteral("2024 年度会計"));
  EXPECT_EQ(QDir(rows.last().path).absolutePath(), QDir(newFolder()).absolutePath());
  EXPECT_EQ(dm_->HeadM().value(QStringLiteral("PathName1")).toString(), rows.last().path);
  EXPECT_EQ(db::dateFromSql(dm_->DS_head().value(QStringLiteral("自期日"))), QDate(2024, 4, 1));
  EXPECT_EQ(db::dateFromSql(dm_->DS_head().value(QStringLiteral("至期日"))), QDate(2025, 3, 31));
  EXPECT_EQ(dm_->ShinnendoMode, 0);
  // The closing year's folder is as it was.
  EXPECT_EQ(readFile(oldFile(),
                     "SELECT COUNT(*), SUM(\"Lkingaku\"), (SELECT SUM(\"期首繰越\") "
                     "FROM \"Mkamoku\") FROM \"denpyou1\""),
            oldBefore);
}

// Runs the carry test once with each numbering mode.
INSTANTIATE_TEST_SUITE_P(Numbering, RolloverTest, ::testing::Values(0, 1));

// Reuses the fixture without its parameter; these tests choose their own options.
class RolloverRefusalTest : public RolloverTest {};

TEST_F(RolloverRefusalTest, RefusalsAndAFailureChangeNothing) {
  datagen::Options o = options(0);
  o.lines = 200;
  open(o);
  // The closing year is locked before any attempt, so that what happens to the lock on failure and
  // on success can be checked.
  DataLockStore(db::AAA).lock(QDate(2024, 5, 31));
  const QString pathName = dm_->HeadM().value(QStringLiteral("PathName1")).toString();
  const int years = int(PathRecList::rows().size());
  const QDate E(2024, 3, 31);
  // Conditions every refused or failed run must leave: the same data folder, the same PathName1,
  // the same number of years and no new folder.
  const auto unchanged = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(QDir(db::folderOf(db::AAA)).absolutePath(), QDir(summary_.dataDir).absolutePath());
    EXPECT_EQ(dm_->HeadM().value(QStringLiteral("PathName1")).toString(), pathName);
    EXPECT_EQ(PathRecList::rows().size(), years);
    EXPECT_FALSE(QDir(newFolder()).exists());
  };

  NewYearRollover rollover(*dm_);
  ui_.answer(Answer::No);
  EXPECT_FALSE(rollover.run(QStringLiteral("2024"), E));
  unchanged("no");

  ui_.clear();
  ui_.answer(Answer::Yes);
  // A name containing '*' is refused with the path message.
  EXPECT_FALSE(rollover.run(QStringLiteral("a*b"), E));
  EXPECT_EQ(ui_.lastText(), QStringLiteral("データパス名に誤りがありますので、訂正してください。"));
  unchanged("name");

  ui_.answer(Answer::Yes);
  // QDate(2024, 2, 31) is an invalid date. It and the valid date one day past the proposed
  // boundary both give the date message.
  EXPECT_FALSE(rollover.run(QStringLiteral("2024"), QDate(2024, 2, 31)));
  EXPECT_EQ(ui_.lastText(), QStringLiteral("日付に誤りがあります。"));
  ui_.answer(Answer::Yes);
  EXPECT_FALSE(rollover.run(QStringLiteral("2024"), QDate(2024, 4, 1)));
  EXPECT_EQ(ui_.lastText(), QStringLiteral("日付に誤りがあります。"));
  unchanged("date");

  // A folder of the requested name already exists under the program folder.
  QDir().mkpath(summary_.programDir + QStringLiteral("taken"));
  ui_.answer(Answer::Yes);
  EXPECT_FALSE(rollover.run(QStringLiteral("taken"), E));
  EXPECT_EQ(ui_.lastText(),
            QStringLiteral("同名のデータフォルダが既に存在しますので、実行できません。"));
  unchanged("exists");

  // A failure in the second department: back to the closing year, no new folder.
  rollover.progress = [](int department, int) {
    if (department == 2) throw db::DbError(QStringLiteral("disk full"));
  };
  ui_.answer(Answer::Yes);
  EXPECT_FALSE(rollover.run(QStringLiteral("2024"), E));
  unchanged("failure");
  EXPECT_TRUE(DataLockStore(db::AAA).read().locked);

  // A locked closing year gives an unlocked new year.
  rollover.progress = nullptr;
  ui_.answer(Answer::Yes);
  ASSERT_TRUE(rollover.run(QStringLiteral("2024"), E)) << ui_.lastText().toStdString();
  EXPECT_FALSE(DataLockStore(db::AAA).read().locked);
  EXPECT_EQ(readFile(oldFile(), "SELECT COUNT(*) FROM \"LockF\""), QStringList{"1"});
}

TEST_F(RolloverRefusalTest, AYearStartingOnTheTwentyNinthOfFebruary) {
  datagen::Options o = options(0);
  // A fiscal year starting 2024-02-29. 2025 has no 29 February, so the proposed boundary is
  // 2025-02-28 and the new year starts 2025-03-01.
  o.fiscalStart = QDate(2024, 2, 29);
  o.departments = 1;
  o.content = datagen::Content::ChartOnly;
  open(o);
  NewYearRollover rollover(*dm_);
  EXPECT_EQ(rollover.proposedBoundary(), QDate(2025, 2, 28));
  ui_.answer(Answer::Yes);
  ASSERT_TRUE(rollover.run(QStringLiteral("next"), QDate(2025, 2, 28)));
  EXPECT_EQ(db::dateFromSql(dm_->MHead().value(QStringLiteral("会計期首"))), QDate(2025, 3, 1));
}

TEST_F(RolloverRefusalTest, DialogProposesTheBoundaryAndUnlocksItOnDoubleClick) {
  datagen::Options o = options(0);
  o.content = datagen::Content::ChartOnly;
  open(o);
  // The dialog shows the proposed boundary 2024-03-31 as year, month and day, with the year
  // read-only, and shows DataPathName as the folder name. unlockBoundary makes the day editable.
  TShinnendo dialog(*dm_);
  dialog.show();
  EXPECT_EQ(dialog.SpinEdit1->value(), 2024);
  EXPECT_EQ(dialog.SpinEdit2->value(), 3);
  EXPECT_EQ(dialog.SpinEdit3->value(), 31);
  EXPECT_TRUE(dialog.SpinEdit1->isReadOnly());
  EXPECT_EQ(dialog.LibEdit1->text(), dm_->DataPathName);
  dialog.unlockBoundary();
  EXPECT_FALSE(dialog.SpinEdit3->isReadOnly());
}
