/*
 * Tests the opening of a data set: what a new folder is given, what an existing one keeps, and the
 * one-time conversions the opening runs on older data. Most tests call the fixture's open() once
 * to make the data set, change it through sql(), then call open() again to see what that opening
 * did. Results are read back through value(), the local rows() helper and the messages collected
 * in ui. Failures are checked either through openEnds() with the text shown, or as a thrown
 * DataFolderRefused or SilentAbort.
 */
#include <QFile>

#include "core/OpeningFixture.h"
#include "core/services/PasswordHash.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/FiscalYear.h"

namespace {

const QString kUnexpectedError =
    QStringLiteral("予期しないエラーが発生しましたので、終了します。\nもう一度起動してください。");

// Runs sql on the connection and flattens the result for one string comparison: cells joined by a
// space with NULL shown as "-", rows joined by " | ", e.g. "0 - | 1 1". A failing statement throws
// from execOrThrow.
QString rows(const QString& connection, const QString& sql) {
  QStringList out;
  db::Query q(connection);
  q.execOrThrow(sql);
  while (q.next()) {
    QStringList cells;
    for (int i = 0; i < q.record().count(); ++i)
      cells << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
    out << cells.join(u' ');
  }
  return out.join(QStringLiteral(" | "));
}

}  // namespace

// The year turns between February and March: 2024-02-15 and 2024-01-10 start on 2023-04-01, while
// 2024-03-01 already starts on 2024-04-01.
TEST(FiscalYearTest, StartsInAprilOfLastYearInJanuaryAndFebruary) {
  const struct {
    QDate today, start, end;
  } cases[] = {{{2024, 2, 15}, {2023, 4, 1}, {2024, 3, 31}},
               {{2024, 3, 1}, {2024, 4, 1}, {2025, 3, 31}},
               {{2024, 1, 10}, {2023, 4, 1}, {2024, 3, 31}},
               {{2024, 12, 31}, {2024, 4, 1}, {2025, 3, 31}}};
  for (const auto& c : cases) {
    const core::FiscalYear fy = core::defaultFiscalYear(c.today);
    EXPECT_EQ(fy.start, c.start) << c.today.toString().toStdString();
    EXPECT_EQ(fy.end, c.end) << c.today.toString().toStdString();
  }
}

TEST_F(OpeningTest, NewFolderGetsEveryTableAndItsFiscalYear) {
  for (const auto& [today, start, end] :
       {std::tuple{QDate(2024, 2, 15), QString("2023-04-01"), QString("2024-03-31")},
        std::tuple{QDate(2024, 3, 1), QString("2024-04-01"), QString("2025-03-31")}}) {
    FixedClock clock(today);
    // Each date gets its own folder ("20240215/", "20240301/"), so every pass creates a fresh data
    // set rather than reopening the previous one.
    dm.DataPathName = today.toString(QStringLiteral("yyyyMMdd/"));
    const core::OpenedDataSet opened = open();

    // Relative to the program folder, whatever the current directory is.
    EXPECT_TRUE(QFile::exists(folders.programDir() + dm.DataPathName + "data.db"));
    EXPECT_EQ(opened.caption, QStringLiteral("データパス名【") + dm.DataPathName + "】");
    EXPECT_FALSE(opened.locked);
    // A new head row holds the fiscal start three times (会計期首, 自期日), its end in 至期日, PM1 and PM2
    // set to 1, and PM3 and PM5 left NULL.
    EXPECT_EQ(rows(db::AAA, "SELECT 会計期首, 自期日, 至期日, PM1, PM2, PM3, PM5 FROM head"),
              start + " " + start + " " + end + " 1 1 - -");
    for (const QString& t : TMakeTable::scriptTables(TMakeTable::MakeTableA()))
      EXPECT_TRUE(db::tableExists(db::AAA, t)) << t.toStdString();
    for (const QString& t : TMakeTable::scriptTables(TMakeTable::MakeTableW()))
      EXPECT_TRUE(db::tableExists(db::WWW, t)) << t.toStdString();
    // The work tables are bound to the work folder, not to the data folder.
    EXPECT_EQ(db::folderOf(db::WWW), db::folderPath(folders.workDir()));
    EXPECT_EQ(dm.RenbanMode, 1);
    EXPECT_EQ(dm.SeirekiMode, 1);
    EXPECT_EQ(dm.KaikeiKisyu, QDate::fromString(start, Qt::ISODate));
    EXPECT_EQ(dm.CurBumonCode, -1);
    EXPECT_EQ(dm.DataLock, -1);
    EXPECT_EQ(value("PRAGMA trusted_schema").toInt(), 0);
  }
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(OpeningTest, ExistingFiscalYearIsKept) {
  FixedClock clock(QDate(2024, 6, 1));
  open();
  // PM1 = 0 is read back as RenbanMode 0, so the module's mode follows the stored row, not the
  // defaults of a new data set.
  sql("UPDATE head SET 会計期首 = '2020-04-01', PM1 = 0, PM2 = 0");
  open();
  EXPECT_EQ(rows(db::AAA, "SELECT 会計期首, PM1, PM2 FROM head"), "2020-04-01 0 0");
  EXPECT_EQ(dm.RenbanMode, 0);
  EXPECT_EQ(dm.KaikeiKisyu, QDate(2020, 4, 1));
}

TEST_F(OpeningTest, DepartmentsAreLoadedAndInputDepartmentsChosen) {
  open();
  sql("INSERT INTO BUMON (code, Bumonmei, F1, F2) VALUES (0, '合計', 0, NULL), "
      "(1, '本部', 1, 1234), (2, '支部', 1, NULL), (3, '集計', 0, 7)");
  // Filled with 9 first so the check shows each slot is rewritten by the opening, not left over.
  dm.BumonF1Tbl.fill(9);
  open();
  // Only departments with F1 = 1 get F11 = 1; the others keep NULL.
  EXPECT_EQ(rows(db::AAA, "SELECT code, F11 FROM BUMON ORDER BY code"), "0 - | 1 1 | 2 1 | 3 -");
  EXPECT_EQ(dm.BumonCount, 4);
  // Slots 0 to 3 copy F1 by code, and slot 4, past the four departments, is reset to 0.
  EXPECT_EQ((std::array{dm.BumonF1Tbl[0], dm.BumonF1Tbl[1], dm.BumonF1Tbl[2], dm.BumonF1Tbl[3],
                        dm.BumonF1Tbl[4]}),
            (std::array{0, 1, 1, 0, 0}));
  // Slot 101 + code is 1 when F2 is set: code 1 (1234) gives slot 102 and code 3 (7) gives slot
  // 104.
  EXPECT_EQ(
      (std::array{dm.BumonF1Tbl[101], dm.BumonF1Tbl[102], dm.BumonF1Tbl[104], dm.BumonF1Tbl[105]}),
      (std::array{0, 1, 1, 0}));  // a password is set (kept only as a hash)
}

TEST_F(OpeningTest, MoreThan101DepartmentsAreRefused) {
  open();
  // Codes 0 to 101 make 102 departments, one more than allowed.
  for (int code = 0; code <= 101; ++code)
    sql("INSERT INTO BUMON (code, Bumonmei, F1) VALUES (?, 'x', 1)", {code});
  openEnds(kUnexpectedError);
  EXPECT_EQ(core::DataSetOpener::unexpectedErrorText(),
            QStringLiteral(
                "予期しないエラーが発生しましたので、終了します。\nもう一度起動してください。"));
}

class TaxShiftTest : public OpeningTest {
 protected:
  void SetUp() override {
    OpeningTest::SetUp();
    open();
    // PM3 = 1 selects the simplified method and PM9 = 0 marks the shift as not yet done.
    sql("UPDATE head SET PM3 = 1, PM9 = 0");
    sql("INSERT INTO denpyou1 (SNo, Sub_No, hizuke, LflgS, RflgS) VALUES "
        "(1, 1, '2019-09-30', 6, 5), (2, 1, '2019-09-29', 6, 8), (3, 1, '2019-10-05', 3, 8), "
        "(4, 1, '2020-01-01', NULL, 12)");
  }
  QString classes() { return rows(db::AAA, "SELECT LflgS, RflgS FROM denpyou1 ORDER BY SNo"); }
  const QString before = "6 5 | 6 8 | 3 8 | - 12";
};

TEST_F(TaxShiftTest, ClassesAbove5FromTheDayBeforeTheSwitchAreRaisedOnce) {
  open();
  // Only classes above 5 on or after 2019-09-30 rise by one: row 1's 6 becomes 7 and row 3's 8
  // becomes 9. Row 2 (09-29), the 5s, the 3 and the NULL stay as they were.
  const QString shifted = "7 5 | 6 8 | 3 9 | - 13";
  EXPECT_EQ(classes(), shifted);
  EXPECT_EQ(value("SELECT PM9 FROM head").toInt(), 1);
  // With PM9 now 1, a second opening leaves the classes alone.
  open();
  EXPECT_EQ(classes(), shifted);
}

TEST_F(TaxShiftTest, OnlyTheSimplifiedMethodShifts) {
  sql("UPDATE head SET PM3 = 0");
  open();
  EXPECT_EQ(classes(), before);
}

TEST_F(TaxShiftTest, AnInterruptedShiftChangesNothing) {
  // The mark cannot be written (a second row already holds it under a unique
  // index) after the classes were shifted.
  sql("INSERT INTO head (PM9) VALUES (1)");
  sql("CREATE UNIQUE INDEX head_stop ON head (PM9) WHERE PM9 = 1");
  openEnds(kUnexpectedError);
  // Failing to write the mark rolls back the class changes already made.
  EXPECT_EQ(classes(), before);
  EXPECT_EQ(value("SELECT PM9 FROM head").toInt(), 0);
}

class RatioTest : public OpeningTest {
 protected:
  void SetUp() override {
    OpeningTest::SetUp();
    open();
    // Two department columns for the conversion to scale alongside 合計.
    sql("ALTER TABLE anbunwari ADD bumon1 INTEGER");
    sql("ALTER TABLE anbunwari ADD bumon2 INTEGER");
  }
  void ratio(const QString& code, int flgA, int total, int b1, int b2) {
    sql("INSERT INTO anbunwari (code, FlgA, 合計, bumon1, bumon2) VALUES (?, ?, ?, ?, ?)",
        {code, flgA, total, b1, b2});
  }
  QString ratios() {
    return rows(db::AAA, "SELECT code, 合計, bumon1, bumon2 FROM anbunwari ORDER BY code");
  }
};

TEST_F(RatioTest, PercentRatiosBecomePerMille) {
  ratio("41000", 0, 0, 5, 0);
  ratio("41100", 0, 100, 60, 40);
  ratio("41200", 1, 100, 50, 50);
  ratio("41300", 0, 100, 30, 70);
  open();
  EXPECT_EQ(ui.texts(),
            QStringList{"按分割を100分率から1000分率に変更しましたので、現在の按分率に10"
                        "をかける処理を行います。"});
  // Rows with FlgA 0 and a total of 100 are multiplied by ten in every column: 60/40 become
  // 600/400, and 41000's 5 becomes 50 with its total 0 kept. FlgA 1 rows are not touched. The
  // message is shown only on the opening that converts.
  EXPECT_EQ(ratios(), "41000 0 50 0 | 41100 1000 600 400 | 41200 100 50 50 | 41300 1000 300 700");
  ui.clear();
  open();
  EXPECT_TRUE(ui.texts().isEmpty());
}

TEST_F(RatioTest, PerMilleFirstMeansNothingToDo) {
  // Once a row already totals 1000, no row is converted, not even 41300 still at 100.
  ratio("41100", 0, 1000, 600, 400);
  ratio("41300", 0, 100, 30, 70);
  open();
  EXPECT_TRUE(ui.texts().isEmpty());
  EXPECT_EQ(ratios(), "41100 1000 600 400 | 41300 100 30 70");
}

TEST_F(RatioTest, AnInterruptedConversionChangesNothing) {
  ratio("41100", 0, 100, 60, 40);
  ratio("41300", 0, 100, 30, 70);
  // 41300's ratio cannot become 300 (a unique index), after 41100's was raised.
  ratio("41400", 1, 100, 300, 0);
  sql("CREATE UNIQUE INDEX anbunwari_stop ON anbunwari (bumon1)");
  EXPECT_THROW(open(), core::SilentAbort);
  EXPECT_EQ(ui.lastText(), kUnexpectedError);
  // 41100's raised values were rolled back with the rest.
  EXPECT_EQ(ratios(), "41100 100 60 40 | 41300 100 30 70 | 41400 100 300 0");
}

TEST_F(OpeningTest, LockIsShownWithItsDate) {
  open();
  // Fkey 9271 marks the data set as locked; the date is shown as yyyy/MM/dd.
  sql("INSERT INTO LockF (Fkey, Fdate) VALUES (9271, '2024-05-31')");
  core::OpenedDataSet opened = open();
  EXPECT_TRUE(opened.locked);
  EXPECT_EQ(opened.lockText,
            QStringLiteral("このデータはロックされています。\nロック期日：2024/05/31"));
  EXPECT_EQ(dm.DataLock, 1);

  // Any other key reads as unlocked, and DataLock returns to -1.
  sql("UPDATE LockF SET Fkey = 5");
  opened = open();
  EXPECT_FALSE(opened.locked);
  EXPECT_TRUE(opened.lockText.isEmpty());
  EXPECT_EQ(dm.DataLock, -1);
}

TEST_F(OpeningTest, TableCreationFailuresEndTheProgram) {
  open();
  db::closeConnection(db::AAA);
  {
    auto data = db::FolderConnection::open(dataFolder(), db::FolderConnection::ReadWrite);
    // An index holds the name of a table the script creates.
    db::exec(data.name(), "DROP TABLE hojokamoku");
    // The index takes the table's name, so the AAA script's CREATE TABLE fails.
    db::exec(data.name(), "CREATE INDEX hojokamoku ON head (PM1)");
  }
  openEnds(QStringLiteral("予期しないエラーが発生しましたので、終了します。(Make AAA)"));
  db::closeConnection(db::AAA);
  db::closeConnection(db::WWW);
  // Both files are removed so the next opening runs both scripts again, and this time the WWW
  // script meets the view.
  QFile::remove(dataFolder() + "data.db");
  QFile::remove(folders.workDir() + "work.db");

  {
    auto work = db::FolderConnection::open(folders.workDir(), db::FolderConnection::ReadWrite,
                                           nullptr, "work.db");
    db::exec(work.name(), "CREATE VIEW kamoku AS SELECT 1 AS code");
  }
  openEnds(QStringLiteral("予期しないエラーが発生しましたので、終了します。(Make WWW)"));
}

TEST_F(OpeningTest, FolderOfTheOriginalEngineIsRefused) {
  setPathName1("data/");
  QDir().mkpath(dataFolder());
  // A KAMOKU.DAT file marks data from the older engine: the opening ends, no data.db is made, and
  // PathName1 is cleared.
  QFile dat(dataFolder() + "KAMOKU.DAT");
  ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
  dat.close();
  openEnds(QStringLiteral(
      "データのバージョンが異なるので、このソフトでは実行できませんので、終了します。"));
  EXPECT_FALSE(QFile::exists(dataFolder() + "data.db"));
  EXPECT_TRUE(pathName1().isEmpty());
}

// A data file holding a trigger is refused at its opening, by name, before
// anything is bound to it or written to it.
TEST_F(OpeningTest, ADataFileWithATriggerIsRefusedByName) {
  open();
  sql("CREATE TRIGGER keep AFTER UPDATE ON BUMON BEGIN SELECT 1; END");
  db::closeConnection(db::AAA);
  db::closeConnection(db::WWW);
  QFile file(dataFolder() + "data.db");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The bytes are kept so the refusal can be shown to leave the file unchanged.
  const QByteArray before = file.readAll();
  file.close();
  ui.clear();
  EXPECT_THROW(open(), core::DataFolderRefused);
  EXPECT_EQ(ui.texts(), QStringList{"「" + QDir::toNativeSeparators(dataFolder() + "data.db") +
                                    "」には、この会計が作らないトリガー・ビューがありますので、"
                                    "使用できません。\ntrigger keep"});
  EXPECT_FALSE(ui.endRequested());
  EXPECT_FALSE(db::isOpen(db::AAA));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

// Clear-text department passwords (a data set from before hashing) hold only
// hashes after the opening, and the passwords still open their departments.
TEST_F(OpeningTest, ClearTextDepartmentPasswordsBecomeHashes) {
  // A low iteration count keeps the hashing quick; Restore puts the default back when the test
  // leaves scope.
  core::PasswordHash::setIterations(500);
  struct Restore {
    ~Restore() { core::PasswordHash::setIterations(core::PasswordHash::kDefaultIterations); }
  } restore;
  open();
  sql("INSERT INTO BUMON (code, Bumonmei, F1, F2) VALUES (0, '合計', 0, NULL), "
      "(1, '本部', 1, 'hon1'), (2, '支部', 1, NULL), (3, '青年部', 1, '4321')");
  open();
  // F2 becomes 1 where a password was set and stays NULL otherwise.
  EXPECT_EQ(rows(db::AAA, "SELECT code, F2 FROM BUMON ORDER BY code"), "0 - | 1 1 | 2 - | 3 1");
  EXPECT_EQ(value("SELECT COUNT(*) FROM BUMON WHERE F2Hash LIKE '%hon1%' OR F2Hash LIKE "
                  "'%4321%'")
                .toInt(),
            0);
  const auto hashOf = [&](int code) {
    return value("SELECT F2Hash FROM BUMON WHERE code = ?", {code});
  };
  EXPECT_TRUE(core::departmentPasswordAccepted(hashOf(1), "hon1"));
  EXPECT_FALSE(core::departmentPasswordAccepted(hashOf(1), "4321"));
  EXPECT_TRUE(core::departmentPasswordAccepted(hashOf(3), "4321"));
  // A department without a password accepts the empty string.
  EXPECT_TRUE(core::departmentPasswordAccepted(hashOf(2), ""));
  EXPECT_EQ(dm.BumonF1Tbl[102], 1);
  EXPECT_EQ(dm.BumonF1Tbl[104], 1);
}
