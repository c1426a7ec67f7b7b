// The voucher tools: renumbering by date, range delete, the maintenance tools,
// the load from another data folder and the department change, on real
// SQLite files.

#include <QDir>
#include <QFile>

#include "VoucherFixture.h"
#include "platform/db/Db.h"
#include "vouchers/DepartmentMover.h"
#include "vouchers/JournalRenumberer.h"
#include "vouchers/JournalTools.h"
#include "vouchers/VoucherImporter.h"

namespace {

// A journal line with its date and department; tekiyou1 names it ("old-sub").
void put(const QString& connection, int sno, int sub, const char* date, QVariant flgT,
         const char* lcode = "52000", const char* rcode = "11100", qint64 yen = 100) {
  // Both amounts get the same yen figure, so every line balances. tekiyou1 keeps the original
  // "SNo-Sub_No", which lets journal() show where each line came from after renumbering changes
  // its keys. A null QVariant for flgT stores NULL as the department.
  db::exec(connection,
           "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, tekiyou1, "
           "FlgT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {sno, sub, QString::fromLatin1(date), db::textToSql(QString::fromLatin1(lcode)),
            db::textToSql(QString::fromLatin1(rcode)), db::moneyToSql(Amount::fromYen(yen)),
            db::moneyToSql(Amount::fromYen(yen)), QStringLiteral("%1-%2").arg(sno).arg(sub), flgT});
}

// "old-sub → new-sub" of every line, in new key order.
QStringList journal() {
  // Each entry reads "old>newSNo-newSub"; for example, a line put as 9-1 that renumbering turns
  // into voucher 1 reads "9-1>1-1".
  QStringList rows;
  db::Query q(db::AAA);
  // Ordering by the current keys makes the list's order the renumbered order, so one assertion
  // checks both the new numbers and their sequence.
  q.prepareOrThrow("SELECT tekiyou1, SNo, Sub_No FROM denpyou1 ORDER BY SNo, Sub_No");
  q.execOrThrow();
  while (q.next())
    rows << QStringLiteral("%1>%2-%3")
                .arg(q.value(0).toString())
                .arg(q.value(1).toInt())
                .arg(q.value(2).toInt());
  return rows;
}

// SQLite gives the indexes it makes for keys a NULL sql column, so only declared indexes are
// listed. Tests compare this list before and after a tool runs, to check that every declared index
// is still there under the same name.
QStringList journalIndexes() {
  QStringList names;
  db::Query q(db::AAA);
  q.prepareOrThrow(
      "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'denpyou1' AND sql IS "
      "NOT NULL ORDER BY name");
  q.execOrThrow();
  while (q.next()) names << q.value(0).toString();
  return names;
}

// An expression over every line in key order, joined by spaces.
QString each(const char* expression) {
  // group_concat leaves NULL values out, so callers wrap nullable columns in COALESCE when an
  // empty side must still show as a placeholder.
  return db::scalar(db::AAA, QStringLiteral("SELECT group_concat(%1, ' ') FROM "
                                            "(SELECT * FROM denpyou1 ORDER BY SNo, Sub_No)")
                                 .arg(QString::fromLatin1(expression)))
      .toString();
}

// Throws from the afterDrop hook that renumber calls, so the run fails partway through its work;
// the test that uses it checks what is left behind.
class FailingRenumberer : public vouchers::JournalRenumberer {
 protected:
  void afterDrop() override { throw db::DbError(QStringLiteral("injected")); }
};

}  // namespace

class JournalToolsTest : public VoucherFixture {};

TEST_F(JournalToolsTest, OneSeriesRenumbersByDateAndSplitsAVoucherOfTwoDates) {
  put(db::AAA, 5, 1, "2026-04-01", 1);
  put(db::AAA, 5, 2, "2026-04-01", 2);
  put(db::AAA, 2, 1, "2026-04-01", 1);
  put(db::AAA, 9, 1, "2026-03-31", 1);
  put(db::AAA, 9, 2, "2026-04-02", 1);  // the same voucher on another date
  const QStringList indexes = journalIndexes();
  // The mode passed here, 0, is the value later found in PM1.
  ASSERT_TRUE(vouchers::JournalRenumberer().renumber(*t.dm().dataSet(), 0, 4));
  // 9-1, dated 31 March, comes first; then 2-1 and voucher 5 of 1 April follow by old number.
  // Voucher 5 keeps its two lines together as 3-1 and 3-2 although their departments differ. 9-2,
  // dated 2 April, becomes a voucher of its own, 4-1.
  EXPECT_EQ(journal(), (QStringList{"9-1>1-1", "2-1>2-1", "5-1>3-1", "5-2>3-2", "9-2>4-1"}));
  EXPECT_EQ(journalIndexes(), indexes);
  EXPECT_EQ(t.dm().MHead().value("PM1").toInt(), 0);
  // The work table WTBL7 does not remain after a successful run.
  EXPECT_FALSE(db::database(db::AAA).tables().contains("WTBL7"));
}

TEST_F(JournalToolsTest, PerDepartmentNumbersEachRangeAndKeepsLinesOfNoDepartment) {
  put(db::AAA, 7, 1, "2026-04-05", 3);
  put(db::AAA, 4, 1, "2026-04-02", 3);
  put(db::AAA, 8, 1, "2026-04-01", 0);
  put(db::AAA, 1, 1, "2026-04-03", QVariant());  // a description-only line of no department
  put(db::AAA, 6, 1, "2026-04-03", 12);          // above BumonCount
  ASSERT_TRUE(vouchers::JournalRenumberer().renumber(*t.dm().dataSet(), 1, 4));
  // Department 3's lines take 30001 and 30002 in date order. Department 0, the NULL department and
  // 12 all share the 990001 range, ordered by date and then by old number, so 1-1 and 6-1, both of
  // 3 April, follow 8-1 of 1 April in that order.
  EXPECT_EQ(journal(), (QStringList{"4-1>30001-1", "7-1>30002-1", "8-1>990001-1", "1-1>990002-1",
                                    "6-1>990003-1"}));
  EXPECT_EQ(t.dm().MHead().value("PM1").toInt(), 1);
  // A second run in a row gives the same journal.
  ASSERT_TRUE(vouchers::JournalRenumberer().renumber(*t.dm().dataSet(), 1, 4));
  EXPECT_EQ(journal().size(), 5);
  EXPECT_EQ(journal()[0], "4-1>30001-1");
}

TEST_F(JournalToolsTest, AFailureAfterTheDropLeavesTheJournalAsItWas) {
  put(db::AAA, 5, 1, "2026-04-01", 1);
  put(db::AAA, 2, 1, "2026-04-01", 1);
  const QStringList before = journal();
  const QStringList indexes = journalIndexes();
  // The injected DbError leaves renumber as an exception rather than as a false return.
  EXPECT_THROW(FailingRenumberer().renumber(*t.dm().dataSet(), 0, 4), db::DbError);
  // Lines, keys and declared indexes all match the state taken before the call, and no transaction
  // stays open on AAA.
  EXPECT_EQ(journal(), before);
  EXPECT_EQ(journalIndexes(), indexes);
  EXPECT_FALSE(db::inTransaction(db::AAA));
}

TEST_F(JournalToolsTest, RangeDeleteTakesEveryDepartmentAndRefusesEmptyOrBadBoxes) {
  put(db::AAA, 10001, 1, "2026-04-01", 1);
  put(db::AAA, 10005, 1, "2026-04-01", 2);
  put(db::AAA, 10006, 1, "2026-04-01", 1);
  ui.answer(core::Answer::Yes);
  // The range "10001".."10005" includes both ends and takes lines of departments 1 and 2 alike,
  // leaving only 10006.
  EXPECT_TRUE(vouchers::JournalTools::deleteRange(*t.dm().dataSet(), "10001", "10005"));
  EXPECT_EQ(journal(), QStringList{"10006-1>10006-1"});
  EXPECT_EQ(ui.messages().last().text, "指定した範囲の伝票を削除します。");

  ui.clear();
  // The refusal is the only message shown, so no confirmation was asked for an empty from-number.
  EXPECT_FALSE(vouchers::JournalTools::deleteRange(*t.dm().dataSet(), "", "10006"));
  EXPECT_EQ(ui.texts(), QStringList{"実行できません。"});
  ui.clear();
  ui.answer(core::Answer::Yes);
  // A non-numeric from-number ends in an error message, and voucher 10006 survives.
  EXPECT_FALSE(vouchers::JournalTools::deleteRange(*t.dm().dataSet(), "1x", "10006"));
  EXPECT_EQ(ui.messages().last().kind, ShownMessage::Error);
  EXPECT_EQ(linesOf(10006), 1);
}

TEST_F(JournalToolsTest, ALockedDataSetKeepsTheJournalWhateverTheTool) {
  put(db::AAA, 1, 1, "2026-04-01", 1, "51100", "11300");
  db::exec(db::AAA, "UPDATE denpyou1 SET LHcode = '001', LflgS = 3");
  const QStringList before = journal();
  // With DataLock set, every tool below returns false (or -1 for the import) without showing a
  // single message.
  t.dm().DataLock = 1;
  EXPECT_FALSE(vouchers::JournalRenumberer().renumber(*t.dm().dataSet(), 1, 4));
  EXPECT_FALSE(vouchers::JournalTools::deleteRange(*t.dm().dataSet(), "1", "9"));
  EXPECT_FALSE(vouchers::JournalTools::setTaxClasses(*t.dm().dataSet(), QDate(2026, 1, 1),
                                                     QDate(2026, 12, 31), "1", "9",
                                                     vouchers::JournalTools::ClearAll));
  EXPECT_FALSE(vouchers::JournalTools::changeTaxClass(*t.dm().dataSet(), "3", "4"));
  EXPECT_FALSE(vouchers::JournalTools::removeSubCodes(*t.dm().dataSet(), "52000", "通信費"));
  EXPECT_FALSE(vouchers::JournalTools::reassignCodes(*t.dm().dataSet()));
  EXPECT_FALSE(vouchers::JournalTools::rebuildLearning(*t.dm().dataSet()));
  EXPECT_FALSE(vouchers::DepartmentMover::move(*t.dm().dataSet(), "1", "9", 1, 2, true));
  EXPECT_EQ(vouchers::VoucherImporter::load(*t.dm().dataSet(), t.folders().root(),
                                            QDate(2026, 1, 1), QDate(2026, 12, 31)),
            -1);
  EXPECT_EQ(journal(), before);
  // The concatenation is LflgS 3, LHcode '001' and FlgT 1, so "30011" shows that the tax class,
  // sub-code and department set before the lock are all unchanged.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT LflgS || LHcode || FlgT FROM denpyou1").toString(),
            "30011");
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(JournalToolsTest, LearningRebuildKeepsFortyOneDebitsAndCutsDescriptions) {
  for (int i = 0; i < 50; ++i)
    put(db::AAA, i + 1, 1, "2026-04-01", 1, QByteArray::number(60000 + i).constData(), "11100");
  db::exec(db::AAA, "UPDATE denpyou1 SET tekiyou1 = '水道代／６月分' WHERE SNo = 1");
  put(db::AAA, 60, 1, "2026-04-01", 2, "", "11100");  // credit only: no debit learned
  // A row already in WKTBL0. The count below equals RebuildDebitRows exactly, so this row is not
  // kept on top of the rebuilt ones.
  db::exec(db::WWW, "INSERT INTO WKTBL0 (renNo, code1) VALUES (1, '99999')");
  ui.answer(core::Answer::Yes);
  ASSERT_TRUE(vouchers::JournalTools::rebuildLearning(*t.dm().dataSet()));
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM WKTBL0").toInt(),
            vouchers::JournalTools::RebuildDebitRows);
  // Rows 40 and 41 hold 60039 and 60049, which pins which of the fifty codes fill the last two
  // places.
  EXPECT_EQ(db::scalar(db::WWW, "SELECT code1 FROM WKTBL0 WHERE renNo = 40").toString(), "60039");
  EXPECT_EQ(db::scalar(db::WWW, "SELECT code1 FROM WKTBL0 WHERE renNo = 41").toString(), "60049");
  EXPECT_EQ(
      db::scalar(db::WWW, "SELECT COUNT(*) FROM WKTBL0 WHERE code1 IS NULL OR code1 = ''").toInt(),
      0);
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM WKTBL1").toInt(), 50);
  // The learned description of 60000 is cut just after the "／", dropping "６月分", and carries BMNFlg
  // 1.
  EXPECT_EQ(
      db::scalar(db::WWW, "SELECT \"摘要名\" || '/' || BMNFlg FROM tekiyou WHERE code1 = '60000'")
          .toString(),
      "水道代／/1");
}

TEST_F(JournalToolsTest, BulkTaxSettingFollowsTheFundSideOnSimpleLines) {
  // 11300 is marked as a fund account through FlgG, and 11100 gets FlgF 2; the cases below depend
  // on these marks.
  db::exec(db::AAA, "UPDATE kamoku SET FlgG = 1 WHERE code = '11300'");
  db::exec(db::AAA, "UPDATE kamoku SET FlgF = 2 WHERE code = '11100'");
  struct Case {
    vouchers::JournalTools::TaxMode mode;
    const char* lcode;
    const char* rcode;
    qint64 ryen;
    const char* before;  // LflgS,RflgS
    // The expected "LflgS,RflgS" of the line inside the period, with an empty part where the class
    // is NULL.
    const char* after;
  };
  const Case cases[] = {
      // an expense paid from a fund account: the class on the expense side only
      {vouchers::JournalTools::SetClass, "52000", "11300", 100, "9,9", "1,"},
      // two non-fund accounts: both emptied
      {vouchers::JournalTools::SetClass, "52000", "11100", 100, "9,9", ","},
      // a compound line: each side by its own account
      {vouchers::JournalTools::SetClass, "52000", "11100", 50, "9,9", "1,9"},
      // the deposit side faces a non-fund account on a simple line: emptied too
      {vouchers::JournalTools::ClearClass, "52000", "11300", 100, "1,5", ","},
      {vouchers::JournalTools::ClearClass, "52000", "11100", 50, "1,2", ",2"},
      {vouchers::JournalTools::ClearAll, "52000", "11300", 50, "1,2", ","},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty journal, so only its own two lines are read back.
    db::exec(db::AAA, "DELETE FROM denpyou1");
    put(db::AAA, 1, 1, "2026-04-10", 1, c.lcode, c.rcode);
    put(db::AAA, 2, 1, "2025-04-10", 1, c.lcode, c.rcode);  // outside the period
    const QStringList before = QString::fromLatin1(c.before).split(u',');
    // Rkingaku becomes ryen. A value of 50 against the debit's 100 gives the compound line of the
    // cases, where each side is judged by its own account.
    db::exec(db::AAA, "UPDATE denpyou1 SET Rkingaku = ?, LflgS = ?, RflgS = ?",
             {db::moneyToSql(Amount::fromYen(c.ryen)), before[0].toInt(), before[1].toInt()});
    ui.answer(core::Answer::Yes);
    ASSERT_TRUE(vouchers::JournalTools::setTaxClasses(*t.dm().dataSet(), QDate(2026, 4, 1),
                                                      QDate(2027, 3, 31), "1", "1", c.mode));
    // COALESCE turns a NULL class into an empty part, so "1," means debit class 1 and a NULL
    // credit class.
    EXPECT_EQ(db::scalar(db::AAA,
                         "SELECT COALESCE(LflgS, '') || ',' || COALESCE(RflgS, '') FROM denpyou1 "
                         "WHERE SNo = 1")
                  .toString(),
              QString::fromLatin1(c.after))
        << c.mode << c.lcode << c.rcode << c.ryen;
    // The 2025 line lies before the period and keeps its classes in every mode.
    EXPECT_EQ(
        db::scalar(db::AAA, "SELECT LflgS || ',' || RflgS FROM denpyou1 WHERE SNo = 2").toString(),
        QString::fromLatin1(c.before));
  }
  ui.answer(core::Answer::Yes);
  // A non-numeric from-number "a" is refused even with Yes answered.
  EXPECT_FALSE(vouchers::JournalTools::setTaxClasses(*t.dm().dataSet(), QDate(2026, 4, 1),
                                                     QDate(2027, 3, 31), "a", "1",
                                                     vouchers::JournalTools::SetClass));
}

TEST_F(JournalToolsTest, BulkTaxChangeReplacesEverySideAndRefusesAMissingClass) {
  put(db::AAA, 1, 1, "2026-04-10", 1);
  put(db::AAA, 2, 1, "2020-01-10", 2);
  put(db::AAA, 3, 1, "2026-04-10", 1);
  db::exec(db::AAA, "UPDATE denpyou1 SET LflgS = 3, RflgS = 3 WHERE SNo < 3");
  db::exec(db::AAA, "UPDATE denpyou1 SET LflgS = 3, RflgS = 5 WHERE SNo = 3");
  // An empty target class is refused before any question, as no answer is queued for it.
  EXPECT_FALSE(vouchers::JournalTools::changeTaxClass(*t.dm().dataSet(), "3", ""));
  EXPECT_EQ(ui.lastText(), "消費税コードが指定されていませんので変更を実行できませんでした。");
  ui.answer(core::Answer::Yes);
  ASSERT_TRUE(vouchers::JournalTools::changeTaxClass(*t.dm().dataSet(), "3", "4"));
  EXPECT_EQ(ui.messages().last().icon, core::QuestionIcon::Warning);
  EXPECT_EQ(each("LflgS || RflgS"), "44 44 45");
}

TEST_F(JournalToolsTest, SubCodeRemovalEmptiesOnlyTheAccountsSides) {
  put(db::AAA, 1, 1, "2026-04-10", 1, "52000", "11300");
  put(db::AAA, 2, 1, "2026-04-10", 2, "11300", "52000");
  // Every line gets LHcode 001 and RHcode 002, so each side's sub-code can be told apart
  // afterwards.
  db::exec(db::AAA, "UPDATE denpyou1 SET LHcode = '001', RHcode = '002'");
  EXPECT_FALSE(vouchers::JournalTools::removeSubCodes(*t.dm().dataSet(), "", ""));
  EXPECT_EQ(ui.lastText(), "勘定科目が指定されていません。");
  // 51100 is refused as an account that carries sub-codes; refusalOfChosen gives the matching text
  // when it is picked.
  EXPECT_FALSE(vouchers::JournalTools::removeSubCodes(*t.dm().dataSet(), "51100", "消耗品費"));
  EXPECT_EQ(ui.lastText(), "補助科目がついている科目ですので処理を中止します。");
  EXPECT_EQ(vouchers::JournalTools::refusalOfChosen("51100"),
            "この科目には補助コードが付いていますので、選択できません。");
  EXPECT_TRUE(vouchers::JournalTools::refusalOfChosen("52000").isEmpty());
  ui.answer(core::Answer::Yes);
  ASSERT_TRUE(vouchers::JournalTools::removeSubCodes(*t.dm().dataSet(), "52000", "通信費"));
  EXPECT_EQ(ui.messages().last().text, "通信費の補助コードをすべて削除します。");
  EXPECT_EQ(each("COALESCE(LHcode, '-') || COALESCE(RHcode, '-')"), "-002 001-");
}

TEST_F(JournalToolsTest, CodeMapMovesEachSideOnceAndKeepsSubCodes) {
  put(db::AAA, 1, 1, "2026-04-10", 1, "52000", "11100");
  put(db::AAA, 2, 1, "2026-04-10", 3, "11100", "51100");
  db::exec(db::AAA, "UPDATE denpyou1 SET LHcode = '001'");
  // The map is made before its rows are inserted into Conv$$.
  vouchers::JournalTools::makeCodeMap();
  // 52000 maps to 11100 and 11100 maps to 51100, a chain.
  db::exec(db::WWW, R"(INSERT INTO "Conv$$" VALUES ('52000', '11100'), ('11100', '51100'))");
  ui.answer(core::Answer::Yes);
  ASSERT_TRUE(vouchers::JournalTools::reassignCodes(*t.dm().dataSet()));
  EXPECT_EQ(each("Lcode || '/' || Rcode || '/' || LHcode"), "11100/51100/001 51100/51100/001");
}

class VoucherLoadTest : public VoucherFixture {
 protected:
  // A data folder of its own with a journal.
  QString source() {
    const QString folder = t.folders().folder("source");
    QString error;
    auto c = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite, &error);
    EXPECT_TRUE(c.isOpen()) << error.toStdString();
    // The source folder gets its own denpyou1 with the journal's columns. Its lines are two May
    // vouchers of department 2 (one with two lines), a July line, and a line of department 7.
    db::exec(c.name(), R"(CREATE TABLE "denpyou1" ("SNo" INTEGER, "Sub_No" INTEGER,
      "hizuke" DATE, "Lcode" VARCHAR(5), "Rcode" VARCHAR(5), "LHcode" VARCHAR(3),
      "RHcode" VARCHAR(3), "Lkingaku" MONEY, "Rkingaku" MONEY, "tekiyou1" VARCHAR(40),
      "tekiyou2" VARCHAR(40), "LflgS" SMALLINT, "RflgS" SMALLINT, "FlgT" SMALLINT,
      "FlgU" SMALLINT, "FlgV" SMALLINT, "FlgW" SMALLINT, PRIMARY KEY ("SNo", "Sub_No")))");
    put(c.name(), 7, 1, "2026-05-01", 2);
    put(c.name(), 7, 2, "2026-05-01", 2);
    put(c.name(), 8, 1, "2026-05-02", 2);
    put(c.name(), 9, 1, "2026-07-01", 2);  // outside the period
    put(c.name(), 3, 1, "2026-05-01", 7);  // a department the data set lacks
    return folder;
  }
};

TEST_F(VoucherLoadTest, OneSeriesFollowsTheGreatestNumber) {
  const QString folder = source();
  put(db::AAA, 120, 1, "2026-04-01", 1);
  ui.answer(core::Answer::Yes);
  EXPECT_EQ(vouchers::VoucherImporter::load(*t.dm().dataSet(), folder, QDate(2026, 5, 1),
                                            QDate(2026, 6, 30)),
            4);
  // New numbers continue from the greatest existing one, 120, in old-number order: 3 becomes 121,
  // 7 becomes 122 with its sub-numbers kept, and 8 becomes 123.
  EXPECT_EQ(journal(),
            (QStringList{"120-1>120-1", "3-1>121-1", "7-1>122-1", "7-2>122-2", "8-1>123-1"}));
  // The first message is the three-button question.
  EXPECT_EQ(ui.messages().first().buttons, core::Buttons::YesNoCancel);
  EXPECT_EQ(ui.lastText(),
            "4件の仕訳の読み込みが完了しました。\n"
            "二度読み込みをすると、重複読込になりますのでご注意ください。");
}

TEST_F(VoucherLoadTest, PerDepartmentStartsInTheDepartmentsRangeAndSkipsTakenNumbers) {
  const QString folder = source();
  perDepartment();
  put(db::AAA, 20002, 1, "2026-04-01", 1);  // a number of department 2's range held by 1
  ui.answer(core::Answer::Yes);
  // Three lines come in; the department-7 line is skipped, as the data set has no such department.
  EXPECT_EQ(vouchers::VoucherImporter::load(*t.dm().dataSet(), folder, QDate(2026, 5, 1),
                                            QDate(2026, 6, 30)),
            3);
  // Department 2's range starts at 20001, and voucher 7 takes it. 20002 is already held by
  // department 1's line, so voucher 8 takes 20003.
  EXPECT_EQ(journal(),
            (QStringList{"7-1>20001-1", "7-2>20001-2", "20002-1>20002-1", "8-1>20003-1"}));
}

TEST_F(VoucherLoadTest, AFolderWithoutDataOrTheOpenFolderIsRefusedAndNothingIsMade) {
  const QString empty = t.folders().folder("empty");
  QDir().mkpath(empty);
  EXPECT_EQ(vouchers::VoucherImporter::load(*t.dm().dataSet(), empty, QDate(2026, 5, 1),
                                            QDate(2026, 6, 30)),
            -1);
  // The empty folder gets one message, and the import does not create a data.db in it.
  EXPECT_EQ(ui.texts().size(), 1);
  EXPECT_FALSE(QFile::exists(QDir(empty).filePath("data.db")));
  ui.clear();
  // Loading from the data set's own folder is refused with one message, and the journal stays
  // empty.
  EXPECT_EQ(vouchers::VoucherImporter::load(*t.dm().dataSet(), t.dm().DataPathName,
                                            QDate(2026, 5, 1), QDate(2026, 6, 30)),
            -1);
  EXPECT_EQ(ui.texts().size(), 1);
  EXPECT_EQ(db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1").toInt(), 0);
}

TEST_F(JournalToolsTest, DepartmentChangeMovesTheRangeOfTheSourceDepartment) {
  struct Case {
    bool oneSeries;
    const char* after;  // FlgT of vouchers 1, 2, 3, 4
  };
  // after lists FlgT of vouchers 1 to 4, joined by spaces as each() gives them.
  for (const Case& c : {Case{true, "1 3 2 1"}, Case{false, "1 3 3 1"}}) {
    db::exec(db::AAA, "DELETE FROM denpyou1");
    put(db::AAA, 1, 1, "2026-04-10", 1);
    put(db::AAA, 2, 1, "2026-04-10", 1);
    put(db::AAA, 3, 1, "2026-04-10", 2);
    put(db::AAA, 4, 1, "2026-04-10", 1);
    ui.answer(core::Answer::Yes);
    // Vouchers "2".."3" move from department 1 to department 3. In one series only voucher 2, of
    // department 1, changes, and voucher 3 keeps department 2. In the other mode both vouchers 2
    // and 3 end in department 3.
    ASSERT_TRUE(vouchers::DepartmentMover::move(*t.dm().dataSet(), "2", "3", 1, 3, c.oneSeries));
    EXPECT_EQ(each("FlgT"), QString::fromLatin1(c.after));
  }
  ui.answer(core::Answer::Yes);
  // A department of -1 gets the same refusal text as an empty voucher number below.
  EXPECT_FALSE(vouchers::DepartmentMover::move(*t.dm().dataSet(), "2", "3", -1, 3, true));
  EXPECT_EQ(ui.lastText(), "設定項目が不備ですので、中断します。");
  ui.answer(core::Answer::Yes);
  EXPECT_FALSE(vouchers::DepartmentMover::move(*t.dm().dataSet(), "", "3", 1, 3, false));
  EXPECT_EQ(ui.lastText(), "設定項目が不備ですので、中断します。");
  // refusalOf gives a text for department 9 and none for department 2.
  EXPECT_EQ(vouchers::DepartmentMover::refusalOf(9), "ここは小計ですので、選択できません。");
  EXPECT_TRUE(vouchers::DepartmentMover::refusalOf(2).isEmpty());
}
