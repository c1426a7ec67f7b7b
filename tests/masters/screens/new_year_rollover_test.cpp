// The new-fiscal-year roll-over on generated data sets: the copy, the carry of
// every department and of the total row, the purge and renumbering, the new
// fiscal year and the list of years (relative to the program folder), the
// dialog's proposal, refusals and messages, the refusals and failures that
// must change nothing, and what an interrupted run leaves behind.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>
#include <memory>
#include <tuple>

#include "aggregation/AccountTotals.h"
#include "core/session/DataPathChoice.h"
#include "core/session/DataSetOpen.h"
#include "core/session/TDM.h"
#include "core/session/UnfinishedYear.h"
#include "core/storage/DataLockStore.h"
#include "corescreens/U_PathRec.h"
#include "masters/NewYearRollover.h"
#include "masters/screens/RolloverModule.h"
#include "masters/screens/U_Shinnendo.h"
#include "platform/db/Cp932.h"
#include "platform/db/Db.h"
#include "platform/db/ParallelScan.h"
#include "platform/shell/FolderCopy.h"
#include "support/GeneratedYear.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "widgets/LibEdit.h"

namespace {

QVariant nullAsZero(const QVariant& v) { return v.isNull() ? QVariant(qint64(0)) : v; }

// Reads a data file on a connection of its own (the old year stays untouched).
QStringList readFile(const QString& file, const QString& sql) {
  QStringList out;
  {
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
  QSqlDatabase::removeDatabase(QStringLiteral("peek"));
  return out;
}

// The numbering mode, and whether the data set's journal is read in parts side
// by side (as a large one is).
class RolloverTest : public ::testing::TestWithParam<std::tuple<int, bool>> {
 protected:
  void open(const datagen::Options& o) {
    year_ = std::make_unique<GeneratedYear>(folders_.programDir(), o);
    summary_ = year_->summary();
    dm_ = &year_->dm();  // as right after start-up: no department check yet
    dm_->RenbanMode = o.numbering;
    calc1_ = std::make_unique<TCalc1>();
  }
  void TearDown() override {
    db::setScanSplitFrom(0);
    calc1_.reset();
    dm_ = nullptr;
    year_.reset();
  }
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
  // The total row's (department 0) opening balances of posting accounts and
  // sub-accounts, by account / sub-account, beside the sums of the input
  // departments' (first, second).
  static std::map<QString, std::pair<qint64, qint64>> totalOpeningsAndInputSums() {
    std::map<QString, std::pair<qint64, qint64>> out;
    const QString inputs = QStringLiteral("(SELECT code FROM BUMON WHERE F1 = 1)");
    db::Query q(db::AAA);
    q.execOrThrow(
        QStringLiteral(
            "SELECT t.code, coalesce(t.期首繰越, 0), (SELECT coalesce(sum(m.期首繰越), 0) "
            "FROM Mkamoku m WHERE m.code = t.code AND m.B_ID IN %1) FROM Mkamoku t "
            "WHERE t.B_ID = 0 AND t.FlgB = 1 AND t.FlgA = 0 "
            "UNION ALL SELECT t.kamoku_CD || '/' || t.hojo_CD, coalesce(t.期首繰越, 0), "
            "(SELECT coalesce(sum(m.期首繰越), 0) FROM Mhojokamoku m WHERE m.kamoku_CD = "
            "t.kamoku_CD AND m.hojo_CD = t.hojo_CD AND m.B_ID IN %1) FROM Mhojokamoku t "
            "WHERE t.B_ID = 0")
            .arg(inputs));
    while (q.next())
      out[q.value(0).toString()] = {q.value(1).toLongLong(), q.value(2).toLongLong()};
    return out;
  }
  static std::map<QString, qint64> totalOpenings() {
    std::map<QString, qint64> out;
    for (const auto& [key, sums] : totalOpeningsAndInputSums()) out[key] = sums.first;
    return out;
  }
  QString oldFile() const { return summary_.dataDir + QStringLiteral("data.db"); }
  QString newFolder() const { return summary_.programDir + QStringLiteral("2024/"); }

  // What the program folder holds, by name.
  QStringList programEntries() const {
    QStringList names =
        QDir(summary_.programDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
  }

  TestFolders folders_;
  std::unique_ptr<GeneratedYear> year_;
  datagen::Summary summary_;
  TDM* dm_ = nullptr;
  std::unique_ptr<TCalc1> calc1_;
  ScriptedUi ui_;
};

}  // namespace

TEST_P(RolloverTest, CarriesEveryDepartmentIntoANewFolder) {
  const auto [numbering, inParts] = GetParam();
  open(options(numbering));
  if (inParts) {
    db::setScanSplitFrom(100);
    ASSERT_GT(db::scanParts(600), 1);
  }
  if (numbering == 1) {
    earlyLine(10900, 1, QDate(2024, 4, 5));
    earlyLine(20900, 2, QDate(2024, 4, 2));
    earlyLine(990900, 0, QDate(2024, 4, 3));
  } else {
    earlyLine(9000, 1, QDate(2024, 4, 5));
    earlyLine(9001, 2, QDate(2024, 4, 2));
    earlyLine(9002, 0, QDate(2024, 4, 3));
  }
  // A line of the closing year whose description is found nowhere else.
  const QByteArray closingText = QStringLiteral("閉じる年度だけの摘要").toUtf8();
  db::RecordWriter(db::AAA, QStringLiteral("denpyou1"))
      .insert({{QStringLiteral("SNo"), numbering == 1 ? 10899 : 8999},
               {QStringLiteral("Sub_No"), 1},
               {QStringLiteral("hizuke"), QDate(2024, 3, 20)},
               {QStringLiteral("Lcode"), QStringLiteral("10210")},
               {QStringLiteral("Rcode"), QStringLiteral("10220")},
               {QStringLiteral("Lkingaku"), qint64(500)},
               {QStringLiteral("Rkingaku"), qint64(500)},
               {QStringLiteral("tekiyou1"), QString::fromUtf8(closingText)},
               {QStringLiteral("FlgT"), 1}});
  const QDate E(2024, 3, 31);

  // What the closing year computes at its last day, per department.
  std::map<QString, QVariant> closing, nextBudget, budget;
  for (int d = 1; d <= 3; ++d) {
    dm_->CurBumonCode = dm_->SelBumonCode = d;
    dm_->CurBumonStr = QString::number(d);
    dm_->BumonMode = 1;
    dm_->WdenpyoMake();
    calc1_->CreateTable(moduleScope(), false);
    calc1_->Calc1(moduleScope(), QDate(2023, 4, 1), QDate(2023, 4, 1), E, false);
    calc1_->Calc2(moduleScope(), false);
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
  const std::map<QString, qint64> totalBefore = totalOpenings();
  dm_->BumonCount = 0;  // as after start-up
  const QStringList oldBefore =
      readFile(oldFile(),
               "SELECT COUNT(*), SUM(\"Lkingaku\"), (SELECT SUM(\"期首繰越\") FROM \"Mkamoku\") "
               "FROM \"denpyou1\"");
  const int oldLater =
      db::scalar(db::AAA, "SELECT COUNT(*) FROM \"denpyou1\" WHERE \"hizuke\" > ?", {"2024-03-31"})
          .toInt();
  const int lastNo = db::scalar(db::HM, "SELECT MAX(\"No\") FROM \"PathRec\"").toInt();

  ui_.answer(core::Answer::Yes);
  masters::NewYearRollover rollover = masters::rolloverOf(*dm_);
  EXPECT_EQ(rollover.proposedBoundary(), E);
  ASSERT_EQ(rollover.run(QStringLiteral("2024"), E), masters::NewYearRollover::Outcome::Done)
      << ui_.lastText().toStdString();
  EXPECT_EQ(ui_.texts(),
            (QStringList{"新年度更新処理を実行しますが、実行してもよろしいでしょうか？",
                         "新年度更新処理が終了しました。"}));

  EXPECT_EQ(QDir(db::folderOf(db::AAA)).absolutePath(), QDir(newFolder()).absolutePath());
  EXPECT_EQ(db::dateFromSql(dm_->MHead().value(QStringLiteral("会計期首"))), QDate(2024, 4, 1));
  // Balances and budgets carried, department by department.
  int carried = 0;
  for (const auto& [key, value] : closing) {
    const QStringList k = key.split(u'/');
    const QVariant opening = db::scalar(
        db::AAA, "SELECT \"期首繰越\" FROM \"Mkamoku\" WHERE \"B_ID\" = ? AND \"code\" = ?",
        {k[0].toInt(), k[1]});
    EXPECT_EQ(nullAsZero(opening).toLongLong(), nullAsZero(value).toLongLong())
        << key.toStdString();
    if (nullAsZero(value).toLongLong() != 0) ++carried;
  }
  EXPECT_GT(carried, 10);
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
  EXPECT_EQ(db::scalar(db::AAA, "SELECT COUNT(*) FROM \"denpyou1\"").toInt(), oldLater);
  if (numbering == 1)
    EXPECT_EQ(numbers, (QStringList{"0:990001", "1:10001", "2:20001"}));
  else
    EXPECT_EQ(numbers, (QStringList{"0:2", "1:3", "2:1"}));

  // None of the closing year's lines stays in the new year's file, not even
  // in a free page.
  EXPECT_EQ(db::scalar(db::AAA, "PRAGMA freelist_count").toInt(), 0);
  {
    QFile file(newFolder() + QStringLiteral("data.db"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains(closingText));
    QFile old(oldFile());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_TRUE(old.readAll().contains(closingText));
  }

  // The total row opens with the sums of what the input departments carried,
  // not with last year's openings.
  const std::map<QString, qint64> totalNow = totalOpenings();
  ASSERT_EQ(totalNow.size(), totalBefore.size());
  int changed = 0;
  for (const auto& [key, sums] : totalOpeningsAndInputSums()) {
    EXPECT_EQ(sums.first, sums.second) << key.toStdString();
    if (totalBefore.at(key) != sums.first) ++changed;
  }
  EXPECT_GT(changed, 3);
  // The year list, the remembered folder and the print head: the new folder
  // lies in the program folder and is stored relative to it.
  const auto rows = core::PathRecList::rows();
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows.last().No, lastNo + 1);
  EXPECT_EQ(rows.last().year, QStringLiteral("2024 年度会計"));
  EXPECT_EQ(rows.last().path, QStringLiteral("2024") + QDir::separator());
  EXPECT_EQ(dm_->HeadM().value(QStringLiteral("PathName1")).toString(), rows.last().path);
  EXPECT_EQ(dm_->DataPathName, rows.last().path);
  EXPECT_EQ(db::dateFromSql(dm_->DS_head().value(QStringLiteral("自期日"))), QDate(2024, 4, 1));
  EXPECT_EQ(db::dateFromSql(dm_->DS_head().value(QStringLiteral("至期日"))), QDate(2025, 3, 31));
  EXPECT_EQ(dm_->ShinnendoMode, 0);
  // The closing year's folder is as it was.
  EXPECT_EQ(readFile(oldFile(),
                     "SELECT COUNT(*), SUM(\"Lkingaku\"), (SELECT SUM(\"期首繰越\") "
                     "FROM \"Mkamoku\") FROM \"denpyou1\""),
            oldBefore);
}

INSTANTIATE_TEST_SUITE_P(Numbering, RolloverTest,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Bool()));

class RolloverRefusalTest : public RolloverTest {};

TEST_F(RolloverRefusalTest, RefusalsAndAFailureChangeNothing) {
  datagen::Options o = options(0);
  o.lines = 200;
  open(o);
  core::DataLockStore(db::AAA).lock(QDate(2024, 5, 31));
  const QString pathName = dm_->HeadM().value(QStringLiteral("PathName1")).toString();
  const int years = int(core::PathRecList::rows().size());
  QStringList entries = programEntries();
  const QDate E(2024, 3, 31);
  const auto unchanged = [&](const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(QDir(db::folderOf(db::AAA)).absolutePath(), QDir(summary_.dataDir).absolutePath());
    EXPECT_EQ(dm_->HeadM().value(QStringLiteral("PathName1")).toString(), pathName);
    EXPECT_EQ(core::PathRecList::rows().size(), years);
    EXPECT_EQ(programEntries(), entries);
  };

  masters::NewYearRollover rollover = masters::rolloverOf(*dm_);
  ui_.answer(core::Answer::No);
  EXPECT_EQ(rollover.run(QStringLiteral("2024"), E), masters::NewYearRollover::Outcome::Stopped);
  unchanged("no");

  // Refusals come before the question, which is then not asked.
  QDir().mkpath(summary_.programDir + QStringLiteral("taken"));
  const QStringList before = programEntries();
  const struct {
    const char* folder;
    QDate boundary;
    QString message;
  } refusals[] = {{"a*b", E, "データパス名に誤りがありますので、訂正してください。"},
                  {"", E, "データパス名に誤りがありますので、訂正してください。"},
                  {"taken", E, "同名のデータフォルダが既に存在しますので、実行できません。"},
                  {"2024", QDate(2024, 2, 31), "日付に誤りがあります。"},
                  {"2024", QDate(2024, 4, 1), "日付に誤りがあります。"}};
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.folder);
    ui_.clear();
    EXPECT_EQ(rollover.run(QString::fromUtf8(r.folder), r.boundary),
              masters::NewYearRollover::Outcome::Refused);
    EXPECT_EQ(ui_.texts(), QStringList{r.message});
    EXPECT_EQ(programEntries(), before);
  }
  QDir(summary_.programDir + QStringLiteral("taken")).removeRecursively();

  // A failure in the second department: back to the closing year, nothing of
  // the new one left, not even the parent folders it made.
  rollover.progress = [](int department, int) {
    if (department == 2) throw db::DbError(QStringLiteral("disk full"));
  };
  for (const char* name : {"2024", "new/years/2024"}) {
    SCOPED_TRACE(name);
    ui_.answer(core::Answer::Yes);
    EXPECT_EQ(rollover.run(QString::fromUtf8(name), E), masters::NewYearRollover::Outcome::Stopped);
    EXPECT_EQ(ui_.lastText(), QStringLiteral("新年度更新処理を正常に実行できませんでした。"));
    unchanged("failure");
    EXPECT_TRUE(core::DataLockStore(db::AAA).read().locked);
  }

  // A locked closing year gives an unlocked new year.
  rollover.progress = nullptr;
  ui_.answer(core::Answer::Yes);
  ASSERT_EQ(rollover.run(QStringLiteral("2024"), E), masters::NewYearRollover::Outcome::Done)
      << ui_.lastText().toStdString();
  EXPECT_FALSE(core::DataLockStore(db::AAA).read().locked);
  EXPECT_EQ(readFile(oldFile(), "SELECT COUNT(*) FROM \"LockF\""), QStringList{"1"});
  entries << QStringLiteral("2024");
  entries.sort();
  EXPECT_EQ(programEntries(), entries);
}

TEST_F(RolloverRefusalTest, AYearStartingOnTheTwentyNinthOfFebruary) {
  datagen::Options o = options(0);
  o.fiscalStart = QDate(2024, 2, 29);
  o.departments = 1;
  o.content = datagen::Content::ChartOnly;
  open(o);
  masters::NewYearRollover rollover = masters::rolloverOf(*dm_);
  EXPECT_EQ(rollover.proposedBoundary(), QDate(2025, 2, 28));
  ui_.answer(core::Answer::Yes);
  ASSERT_EQ(rollover.run(QStringLiteral("next"), QDate(2025, 2, 28)),
            masters::NewYearRollover::Outcome::Done);
  EXPECT_EQ(db::dateFromSql(dm_->MHead().value(QStringLiteral("会計期首"))), QDate(2025, 3, 1));
}

// The year list keeps working when the program folder moves: the new year is
// stored relative to it, as the data-folder dialog stores a folder inside it.
TEST_F(RolloverRefusalTest, TheNewYearFollowsAMovedProgramFolder) {
  datagen::Options o = options(0);
  o.content = datagen::Content::ChartOnly;
  o.departments = 1;
  open(o);
  ui_.answer(core::Answer::Yes);
  ASSERT_EQ(masters::rolloverOf(*dm_).run(QStringLiteral("2024"), QDate(2024, 3, 31)),
            masters::NewYearRollover::Outcome::Done);
  dm_ = nullptr;
  year_.reset();

  const QString moved = folders_.root() + QStringLiteral("/moved/");
  ASSERT_TRUE(QDir().rename(QDir::cleanPath(summary_.programDir), QDir::cleanPath(moved)));
  GeneratedYear again(moved, moved + QStringLiteral("2023/"));
  TDM& dm = again.dm();
  const QString stored = dm.HeadM().value(QStringLiteral("PathName1")).toString();
  EXPECT_EQ(stored, QStringLiteral("2024") + QDir::separator());
  core::PathRecList list(dm.HomeDir);
  EXPECT_TRUE(list.select(core::PathRecList::rows().last().path)) << ui_.lastText().toStdString();
  EXPECT_EQ(list.chosen(), stored);
  dm.DataPathName = list.chosen();
  dm.DataPath();
  EXPECT_EQ(QDir(db::folderOf(db::AAA)).canonicalPath(),
            QDir(moved + QStringLiteral("2024")).canonicalPath());
  EXPECT_EQ(db::dateFromSql(dm.MHead().value(QStringLiteral("会計期首"))), QDate(2024, 4, 1));
}

// A new year in a folder typed with a long path: its 会計年度 (50 wide)
// keeps the year and " 年度会計", the path shortened in the middle; a short
// one is kept whole.
TEST_F(RolloverRefusalTest, ALongFolderNameKeepsTheYearInTheYearList) {
  datagen::Options o = options(0);
  o.content = datagen::Content::ChartOnly;
  o.departments = 1;
  open(o);
  ui_.answer(core::Answer::Yes);
  const QString typed = QStringLiteral(
      "全日本サンプル労働組合/労働組合会計データ保管用フォルダ/中央執行委員会/一般会計と特別会計/"
      "2024");
  ASSERT_EQ(masters::rolloverOf(*dm_).run(typed, QDate(2024, 3, 31)),
            masters::NewYearRollover::Outcome::Done)
      << ui_.lastText().toStdString();
  const QString year = core::PathRecList::rows().last().year;
  EXPECT_LE(cp932::byteLength(year), 50) << year.toStdString();
  EXPECT_TRUE(year.endsWith(QStringLiteral("/2024 年度会計"))) << year.toStdString();
  EXPECT_TRUE(year.startsWith(QStringLiteral("全日本"))) << year.toStdString();
  EXPECT_TRUE(year.contains(QChar(0x2026))) << year.toStdString();
  if (const QString keep = qEnvironmentVariable("KAIKEI_SCREEN_SHOTS"); !keep.isEmpty()) {
    TPathRec list(*dm_);
    list.resize(1000, list.height());
    list.show();
    QApplication::processEvents();
    list.grab().save(QDir(keep).filePath(QStringLiteral("TPathRec_long_folder.png")));
  }
  EXPECT_EQ(core::PathRecList::yearLabel(QStringLiteral("2024")), QStringLiteral("2024 年度会計"));
  const QString fits(41, u'x');
  EXPECT_EQ(core::PathRecList::yearLabel(fits), fits + QStringLiteral(" 年度会計"));
}

TEST(RolloverFolderName, ProposesTheNextYear) {
  const QChar sep = QDir::separator();
  const struct {
    QString current;
    int year;
    QString proposed;
  } cases[] = {
      {QStringLiteral("2023") + sep, 2023, QStringLiteral("2024")},
      {QStringLiteral("data") + sep, 2023, QStringLiteral("2024")},
      {QStringLiteral("kaikei2023") + sep, 2023, QStringLiteral("kaikei2024")},
      {QStringLiteral("D:\\会計データ\\2005nen\\"), 2005,
       QStringLiteral("D:\\会計データ\\2006nen")},
      {QStringLiteral("/home/kumiai/2023/"), 2023, QStringLiteral("/home/kumiai/2024")},
      // Only the last folder's own year counts.
      {QStringLiteral("/2023/data/"), 2023, QStringLiteral("2024")},
      {QStringLiteral("20231/"), 2023, QStringLiteral("2024")},
      {QStringLiteral("2023-2023/"), 2023, QStringLiteral("2023-2024")},
      {QStringLiteral("2023/"), 2024, QStringLiteral("2025")},
      {QString(), 2023, QStringLiteral("2024")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(masters::NewYearRollover::nextFolderName(c.current, c.year), c.proposed)
        << c.current.toStdString();
}

TEST_F(RolloverRefusalTest, DialogProposesTheNextYearAndStaysOpenOnARefusal) {
  datagen::Options o = options(0);
  o.content = datagen::Content::ChartOnly;
  o.departments = 1;
  open(o);
  TShinnendo dialog(*dm_);
  dialog.show();
  EXPECT_EQ(dialog.SpinEdit1->value(), 2024);
  EXPECT_EQ(dialog.SpinEdit2->value(), 3);
  EXPECT_EQ(dialog.SpinEdit3->value(), 31);
  EXPECT_TRUE(dialog.SpinEdit1->isReadOnly());
  EXPECT_EQ(dialog.LibEdit1->text(), QStringLiteral("2024"));
  dialog.unlockBoundary();
  EXPECT_FALSE(dialog.SpinEdit3->isReadOnly());

  // An existing folder: the message, no question, and the dialog stays for another name.
  QDir().mkpath(summary_.programDir + QStringLiteral("2024"));
  dialog.BitBtn1->click();
  EXPECT_EQ(ui_.texts(), QStringList{"同名のデータフォルダが既に存在しますので、実行できません。"});
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);

  dialog.LibEdit1->setText(QStringLiteral("2024b"));
  ui_.clear();
  ui_.answer(core::Answer::Yes);
  dialog.BitBtn1->click();
  EXPECT_EQ(ui_.texts(),
            (QStringList{"新年度更新処理を実行しますが、実行してもよろしいでしょうか？",
                         "新年度更新処理が終了しました。"}));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  EXPECT_EQ(dm_->DataPathName, QStringLiteral("2024b") + QDir::separator());
}

// What a run killed midway leaves is never opened as a year, and goes with
// the next start or the next roll-over beside it; a year the list names that
// still carries its mark (killed just before the mark went) only loses it.
TEST_F(RolloverRefusalTest, LeftoversOfAnInterruptedRunAreNeverOpenedAndGo) {
  datagen::Options o = options(0);
  o.content = datagen::Content::ChartOnly;
  o.departments = 1;
  open(o);
  const QString home = dm_->HomeDir;
  const auto leftover = [&](const QString& name, const QString& markedFor) {
    const QString folder = summary_.programDir + name;
    QDir().mkpath(folder);
    EXPECT_TRUE(shell::copyFile(oldFile(), folder + QStringLiteral("/data.db")));
    EXPECT_TRUE(core::mark(folder, markedFor));
    return folder;
  };
  const QString working = leftover(QStringLiteral(".2024-rollover-AbC123"), home);
  const QString renamed = leftover(QStringLiteral("2025"), home);
  const QString listed = leftover(QStringLiteral("2022"), home);
  const QString foreign = leftover(QStringLiteral("2021"), folders_.root());
  // Killed before its mark was written, or halfway through writing it.
  const QString bare = summary_.programDir + QStringLiteral(".2024-rollover-Bare01");
  QDir().mkpath(bare);
  const QString cut = summary_.programDir + QStringLiteral(".2024-rollover-Cut001");
  QDir().mkpath(cut);
  {
    QFile f(cut + QStringLiteral("/rollover.unfinished"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QFileInfo(home).canonicalFilePath().left(3).toUtf8());
  }
  // A hidden folder of the user's that merely looks like one stays.
  const QString own = summary_.programDir + QStringLiteral(".2024-rollover-Mine01");
  QDir().mkpath(own + QStringLiteral("/notes"));
  core::PathRecList::setPath(core::PathRecList::add(), QStringLiteral("2022/"));

  for (const QString& f : {working, renamed, listed, foreign}) {
    ui_.clear();
    EXPECT_FALSE(core::acceptDataFolder(f, core::FolderChooser::DataPath)) << f.toStdString();
    EXPECT_EQ(ui_.lastText(), core::unfinishedYearText());
  }
  dm_->DataPathName = QStringLiteral("2025/");
  EXPECT_THROW(core::DataSetOpener(*dm_).open(), core::DataFolderRefused);
  EXPECT_EQ(ui_.lastText(), core::unfinishedYearText());
  dm_->DataPathName = summary_.dataDir;
  dm_->DataPath();

  core::clearAtStart(home);
  EXPECT_FALSE(QFileInfo::exists(working));
  EXPECT_FALSE(QFileInfo::exists(renamed));
  EXPECT_FALSE(core::isMarked(listed));
  EXPECT_TRUE(core::isMarked(foreign));  // another program folder's
  EXPECT_FALSE(QFileInfo::exists(bare));
  EXPECT_FALSE(QFileInfo::exists(cut));
  EXPECT_TRUE(QFileInfo::exists(own));
  ui_.clear();
  EXPECT_TRUE(core::acceptDataFolder(listed, core::FolderChooser::DataPath))
      << ui_.lastText().toStdString();

  // The next roll-over under the same name clears what a killed one left.
  const QString again = leftover(QStringLiteral("2024"), home);
  leftover(QStringLiteral(".2024-rollover-XyZ789"), home);
  ui_.answer(core::Answer::Yes);
  ASSERT_EQ(masters::rolloverOf(*dm_).run(QStringLiteral("2024"), QDate(2024, 3, 31)),
            masters::NewYearRollover::Outcome::Done)
      << ui_.lastText().toStdString();
  EXPECT_FALSE(core::isMarked(again));
  EXPECT_FALSE(QFileInfo::exists(summary_.programDir + QStringLiteral(".2024-rollover-XyZ789")));
  EXPECT_EQ(db::dateFromSql(dm_->MHead().value(QStringLiteral("会計期首"))), QDate(2024, 4, 1));
}
