/*
 * Tests that changing one account's code, renumbering a range of codes and indenting names by
 * level rewrite every table holding an account code on both the AAA and WWW connections, keep each
 * department's amounts with their account, and leave both databases as they were when refused or
 * locked. The fixture seeds account 51100 once in every listed code column, and twice in Mkamoku
 * for departments 1 and 2. It also seeds 10210 and 51110 as the other sides of voucher and work
 * rows. `where` reports per-column counts for a code, and `aaa`/`www` dump whole tables as
 * before/after fingerprints. ScriptedUi supplies queued answers and records every message shown,
 * and the last test drives the same tools through their dialogs.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/session/TDM.h"
#include "core/storage/TemplateCharts.h"
#include "masters/ChartEditor.h"
#include "masters/ChartRecoding.h"
#include "masters/screens/U_kamoku.h"
#include "masters/screens/U_kamoku_Renumber.h"
#include "masters/screens/U_kamoku_Work.h"
#include "masters/screens/U_kamoku_codeCNV.h"
#include "platform/db/Db.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "widgets/LibEdit.h"

namespace {

// Every place that holds an account code, as "table.column=value" texts.
const char* const kAaaColumns[][2] = {{"kamoku", "code"},          {"Mkamoku", "code"},
                                      {"kamoku2", "code"},         {"Mkamoku2", "code"},
                                      {"hojokamoku", "kamoku_CD"}, {"Mhojokamoku", "kamoku_CD"},
                                      {"anbunwari", "code"},       {"denpyou1", "Lcode"},
                                      {"denpyou1", "Rcode"},       {"zaisan", "code"}};
// Same list for the WWW connection; `where` counts these after the AAA list, so its output order
// follows the two arrays.
const char* const kWwwColumns[][2] = {
    {"TEKIYOU", "code1"}, {"TEKIYOU", "code2"}, {"WKTBL0", "code1"}, {"WKTBL1", "code1"},
    {"WKTBL1", "code2"},  {"DMem", "Lcode"},    {"DMem", "Rcode"}};

class ChartRecodingTest : public ::testing::Test {
 protected:
  // Each seeded code column holds 51100 exactly once, except Mkamoku, which has two department
  // rows. This is the 17-entry string the first and renumbering tests expect from `where`.
  void SetUp() override {
    db::exec(db::AAA,
             "INSERT INTO kamoku (code, 科目名, FlgA) VALUES ('10210', '現金', 0), "
             "('51100', '会議費', 0), ('51110', '通信費', 0)");
    // The two 51100 department rows carry different opening/budget pairs (10000/20000,
    // 30000/40000) so a test can see that both moved whole. The 10210 row has a NULL budget.
    db::exec(db::AAA,
             "INSERT INTO Mkamoku (B_ID, code, 科目名, 期首繰越, 予算) VALUES "
             "(1, '51100', '会議費', 10000, 20000), (2, '51100', '会議費', 30000, 40000), "
             "(1, '10210', '現金', 50000, NULL)");
    db::exec(db::AAA,
             "INSERT INTO kamoku2 (SNo, code, 科目名) VALUES (1, '51100', '会議費支出'), "
             "(2, '10210', '現金収入')");
    db::exec(db::AAA,
             "INSERT INTO Mkamoku2 (B_ID, SNo, code, 科目名) VALUES (1, 1, '51100', '会議費支出'), "
             "(1, 2, '10210', '現金収入')");
    // No column list is given, so the values follow the table's own column order: kamoku_CD,
    // hojo_CD, name.
    db::exec(db::AAA, "INSERT INTO hojokamoku VALUES ('51100', '001', '本部会議')");
    db::exec(db::AAA,
             "INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD, 補助科目名, 期首繰越) VALUES "
             "(1, '51100', '001', '本部会議', 700)");
    db::exec(db::AAA,
             "INSERT INTO anbunwari (code, 科目名, 合計) VALUES ('51100', '会議費', 1000)");
    db::exec(db::AAA, "INSERT INTO zaisan (code, 科目名, 注記) VALUES ('51100', '会議費', '注')");
    // Voucher 3 uses 51110, so renumbering can be checked on a second account: it expects one
    // Lcode of 61010.
    db::exec(db::AAA,
             "INSERT INTO denpyou1 (SNo, Sub_No, Lcode, Rcode) VALUES (1, 1, '51100', '10210'), "
             "(2, 1, '10210', '51100'), (3, 1, '51110', '10210')");
    db::exec(db::WWW,
             "INSERT INTO TEKIYOU (code1, code2, RenNo, 摘要名) VALUES ('51100', '10210', 1, "
             "'会場費'), ('10210', '51100', 1, '返金')");
    db::exec(db::WWW, "INSERT INTO WKTBL0 (renNo, code1) VALUES (1, '51100'), (2, '10210')");
    db::exec(db::WWW,
             "INSERT INTO WKTBL1 (code1, renNo, code2) VALUES ('51100', 1, '10210'), "
             "('10210', 1, '51100')");
    db::exec(db::WWW,
             "INSERT INTO DMem (GID, SNo, Sub_No, Lcode, Rcode) VALUES (1, 1, 1, '51100', "
             "'10210'), (1, 1, 2, '10210', '51100')");
  }

  // How many rows of every code column hold this code.
  static QString where(const QString& code) {
    // Codes are bound as a parameter while table and column names are quoted into the SQL. Columns
    // with zero matches are skipped, so a code found nowhere yields an empty string.
    QStringList out;
    const auto count = [&](const QString& conn, const char* table, const char* column) {
      const int n = db::scalar(conn,
                               QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" = ?")
                                   .arg(QLatin1String(table), QLatin1String(column)),
                               {code})
                        .toInt();
      if (n)
        out << QStringLiteral("%1.%2=%3").arg(QLatin1String(table), QLatin1String(column)).arg(n);
    };
    for (const auto& c : kAaaColumns) count(db::AAA, c[0], c[1]);
    for (const auto& c : kWwwColumns) count(db::WWW, c[0], c[1]);
    return out.join(' ');
  }
  // Dumps every row of each listed table, with fields joined by '|' and one line per row. Ordering
  // by the first three columns makes the text stable across runs. Tables listed for two columns
  // (denpyou1, TEKIYOU, WKTBL1, DMem) are dumped twice, which does not matter for equality checks.
  // `n` must equal the array length, hence 10 and 7 below.
  static QString everything(const QString& conn, const char* const (*columns)[2], int n) {
    QString out;
    for (int i = 0; i < n; ++i) {
      db::Query q(conn);
      q.execOrThrow(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1, 2, 3")
                        .arg(QLatin1String(columns[i][0])));
      while (q.next()) {
        for (int c = 0; c < q.record().count(); ++c) out += q.value(c).toString() + '|';
        out += '\n';
      }
    }
    return out;
  }
  static QString aaa() { return everything(db::AAA, kAaaColumns, 10); }
  static QString www() { return everything(db::WWW, kWwwColumns, 7); }

  // The lock flag is read when the tool is built, so a test that sets DataLock first gets a locked
  // tool. The second argument is false for the data set; the template test passes true with the
  // template's connection.
  masters::AccountCodeChange dataSetChange() {
    return masters::AccountCodeChange(db::AAA, false, t.dm().DataLock == 1);
  }
  masters::ChartRenumbering dataSetRenumbering() {
    return masters::ChartRenumbering(db::AAA, false, t.dm().DataLock == 1);
  }

  TestDM t;
  ScriptedUi ui;
};

TEST_F(ChartRecodingTest, CodeChangeMovesTheAccountEverywhereWithItsAmounts) {
  const QString before = where("51100");
  EXPECT_EQ(before,
            "kamoku.code=1 Mkamoku.code=2 kamoku2.code=1 Mkamoku2.code=1 hojokamoku.kamoku_CD=1 "
            "Mhojokamoku.kamoku_CD=1 anbunwari.code=1 denpyou1.Lcode=1 denpyou1.Rcode=1 "
            "zaisan.code=1 TEKIYOU.code1=1 TEKIYOU.code2=1 WKTBL0.code1=1 WKTBL1.code1=1 "
            "WKTBL1.code2=1 DMem.Lcode=1 DMem.Rcode=1");
  // A request holds the old and new codes, then two old/new sequence-number pairs. Empty fields
  // are skipped, so this one only moves 51100 to 51200.
  ASSERT_TRUE(dataSetChange().run({"51100", "51200", "", "", "", ""}));
  EXPECT_EQ(where("51100"), "");
  EXPECT_EQ(where("51200"), before);
  // The subquery orders by B_ID so the two department pairs come out as 10000/20000 then
  // 30000/40000 under the new code.
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT group_concat(期首繰越 || '/' || 予算) FROM (SELECT * FROM "
                       "Mkamoku WHERE code = '51200' ORDER BY B_ID)")
                .toString(),
            "10000/20000,30000/40000");
  EXPECT_EQ(
      db::scalar(db::AAA, "SELECT 期首繰越 FROM Mhojokamoku WHERE kamoku_CD = '51200'").toInt(),
      700);
  // A successful change shows no message at all.
  EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(ChartRecodingTest, CodeChangeMovesFundFlowSequenceNumbers) {
  // Only the sequence pairs are filled: kamoku2/Mkamoku2 SNo 1 becomes 5 and 2 becomes 6. The
  // codes are left alone, so kamoku still holds 51100.
  ASSERT_TRUE(dataSetChange().run({"", "", "1", "5", "2", "6"}));
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT group_concat(SNo || code) FROM (SELECT * FROM kamoku2 ORDER BY SNo)")
                .toString(),
            "551100,610210");
  EXPECT_EQ(
      db::scalar(db::AAA, "SELECT group_concat(SNo) FROM (SELECT * FROM Mkamoku2 ORDER BY SNo)")
          .toString(),
      "5,6");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT count(*) FROM kamoku WHERE code = '51100'").toInt(), 1);
}

// Three refusals: the target code 10210 already exists, a sequence number that is not a number,
// and moving SNo 1 onto the existing 2. Each shows the same message, and both dumps must match the
// snapshot taken before the loop.
TEST_F(ChartRecodingTest, FailedCodeChangeLeavesBothDatabasesAsTheyWere) {
  const QString a = aaa(), w = www();
  struct Case {
    masters::AccountCodeChange::Request request;
    const char* why;
  };
  const Case cases[] = {{{"51100", "10210", "", "", "", ""}, "existing code"},
                        {{"51100", "51200", "1", "x", "", ""}, "sequence number not a number"},
                        {{"51100", "51200", "1", "2", "", ""}, "existing sequence number"}};
  for (const Case& c : cases) {
    ui.clear();
    EXPECT_FALSE(dataSetChange().run(c.request)) << c.why;
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("正常に実行できませんでした。指定した番号の重複などが考えられます。"))
        << c.why;
    EXPECT_EQ(aaa(), a) << c.why;
    EXPECT_EQ(www(), w) << c.why;
    // No transaction may stay open on AAA after a failed run.
    EXPECT_FALSE(db::inTransaction(db::AAA));
  }
}

// The extra row shares code2 10210 and RenNo 1 with the seeded (51100, 10210, 1) row. That seeded
// row keeps 51100, while voucher lines still move, as the denpyou1 check shows.
TEST_F(ChartRecodingTest, SharedWorkRowsThatWouldCollideKeepTheirCode) {
  // Another fiscal year already remembered descriptions under 51200.
  db::exec(
      db::WWW,
      "INSERT INTO TEKIYOU (code1, code2, RenNo, 摘要名) VALUES ('51200', '10210', 1, '旅費')");
  ASSERT_TRUE(dataSetChange().run({"51100", "51200", "", "", "", ""}));
  EXPECT_EQ(db::scalar(db::WWW,
                       "SELECT group_concat(code1 || 摘要名) FROM (SELECT * FROM TEKIYOU "
                       "WHERE code2 = '10210' ORDER BY code1)")
                .toString(),
            "51100会場費,51200旅費");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT count(*) FROM denpyou1 WHERE Lcode = '51200'").toInt(), 1);
}

// With DataLock set, change and renumbering return false and indentation returns a non-empty text.
// No question is asked, and nothing changes on either connection.
TEST_F(ChartRecodingTest, LockedDataSetIsNotRecoded) {
  t.dm().DataLock = 1;
  const QString a = aaa(), w = www();
  EXPECT_FALSE(dataSetChange().run({"51100", "51200", "1", "5", "", ""}));
  EXPECT_FALSE(dataSetRenumbering().run({"51000", "51999", "60000", "10"}));
  EXPECT_NE(masters::ChartIndentation(db::AAA, t.dm().DataLock == 1).run(), "");
  EXPECT_EQ(aaa(), a);
  EXPECT_EQ(www(), w);
  EXPECT_EQ(ui.unansweredQuestions(), 0);
}

// Runs in template folder 1 under the program directory. The codes used below, including the
// renumbering target 99990, are deleted first so the inserts and the move cannot collide. AAA and
// WWW must stay untouched throughout.
TEST_F(ChartRecodingTest, TemplateModeRecodesTheTemplateOnly) {
  ASSERT_TRUE(core::TemplateCharts::ensure(t.folders().programDir()));
  const QString folder = core::TemplateCharts::folder(t.folders().programDir(), 1);
  db::FolderConnection conn = db::FolderConnection::open(folder, db::FolderConnection::ReadWrite);
  ASSERT_TRUE(conn.isOpen());
  db::exec(conn.name(), "DELETE FROM kamoku WHERE code IN ('51100', '51200', '99990', '99991')");
  db::exec(conn.name(), "DELETE FROM hojokamoku WHERE kamoku_CD IN ('51100', '51200')");
  db::exec(conn.name(), "INSERT INTO kamoku (code, 科目名) VALUES ('51100', 'ひな形会議費')");
  db::exec(conn.name(), "INSERT INTO hojokamoku VALUES ('51100', '001', 'ひな形補助')");
  const QString a = aaa(), w = www();

  ASSERT_TRUE(
      masters::AccountCodeChange(conn.name(), true, false).run({"51100", "51200", "", "", "", ""}));
  EXPECT_EQ(db::scalar(conn.name(), "SELECT 科目名 FROM kamoku WHERE code = '51200'").toString(),
            "ひな形会議費");
  EXPECT_EQ(db::scalar(conn.name(), "SELECT 補助科目名 FROM hojokamoku WHERE kamoku_CD = '51200'")
                .toString(),
            "ひな形補助");
  EXPECT_EQ(aaa(), a);
  EXPECT_EQ(www(), w);

  ui.answer(core::Answer::Yes);
  const int n = db::scalar(conn.name(), "SELECT count(*) FROM kamoku").toInt();
  // The range 51200–51200 holds one account, so step 0 cannot produce a duplicate; it moves to
  // 99990. `n` only appears in the failure text.
  ASSERT_TRUE(
      masters::ChartRenumbering(conn.name(), true, false).run({"51200", "51200", "99990", "0"}))
      << ui.lastText().toStdString() << " " << n;
  EXPECT_EQ(db::scalar(conn.name(), "SELECT 科目名 FROM kamoku WHERE code = '99990'").toString(),
            "ひな形会議費");
  EXPECT_EQ(aaa(), a);
  EXPECT_EQ(www(), w);
}

// Each case's expected text is the last message shown. 'abc' gets the same message as 150, and a
// leading zero ('01000') the same as 200 and 151. Only 10000 passes.
TEST_F(ChartRecodingTest, RenumberingChecksCountAndDigits) {
  // 150 accounts, step 10.
  db::exec(db::AAA, "DELETE FROM kamoku");
  for (int i = 0; i < 150; ++i)
    db::exec(db::AAA, "INSERT INTO kamoku (code, 科目名) VALUES (?, 'x')",
             {QString::number(20000 + i * 10)});
  struct Case {
    const char* newStart;
    const char* message;  // "" = passes the checks
  };
  const Case cases[] = {{"10000", ""},
                        {"200", "桁数が不足しています。"},
                        {"150", "開始番号は最低でも150以上が必要です。"},
                        {"151", "桁数が不足しています。"},
                        {"01000", "桁数が不足しています。"},
                        {"abc", "開始番号は最低でも150以上が必要です。"}};
  for (const Case& c : cases) {
    ui.clear();
    ui.answer(core::Answer::Yes);
    // A range without accounts: a case that passes the checks stops with its own message.
    dataSetRenumbering().run({"90000", "90010", c.newStart, "10"});
    if (*c.message)
      EXPECT_EQ(ui.lastText(), QString::fromUtf8(c.message)) << c.newStart;
    else
      EXPECT_EQ(ui.lastText(), "指定した範囲に科目がありません。") << c.newStart;
  }
  // Anything but Yes ends silently.
  ui.clear();
  // Cancel ends the run with false after the confirmation alone. The checks below pin that
  // question's text, Warning icon, Yes/No/Cancel buttons and No as default.
  ui.answer(core::Answer::Cancel);
  EXPECT_FALSE(dataSetRenumbering().run({"20000", "20010", "30000", "10"}));
  ASSERT_EQ(ui.messages().size(), 1);  // the question only
  EXPECT_EQ(ui.messages().first().text, "実行してもよいですか。");
  EXPECT_EQ(ui.messages().first().icon, core::QuestionIcon::Warning);
  EXPECT_EQ(ui.messages().first().buttons, core::Buttons::YesNoCancel);
  EXPECT_EQ(ui.messages().first().defaultButton, core::Answer::No);
}

// 5100 and 52000 lie outside 51000–51999 and keep their codes. The three accounts inside get
// 61000, 61005 and 61010 in code order.
TEST_F(ChartRecodingTest, RenumberingMovesTheRangeInOrderWithEveryDepartmentsAmounts) {
  db::exec(db::AAA,
           "INSERT INTO kamoku (code, 科目名) VALUES ('51000', '会議費計'), ('52000', '旅費'), "
           "('5100', '短い')");
  // A department-2 row for 51110 (opening 999) checks that every department's row moves. Expected:
  // 61005 keeps B_ID 1 10000 and B_ID 2 30000, and 61010 gets 2:999.
  db::exec(db::AAA,
           "INSERT INTO Mkamoku (B_ID, code, 科目名, 期首繰越) VALUES (2, '51110', '通信費', 999)");
  // Range 51000–51999 holds 51000, 51100, 51110; new start 61000, step 5.
  ui.answer(core::Answer::Yes);
  ASSERT_TRUE(dataSetRenumbering().run({"51000", "51999", "61000", "5"}))
      << ui.lastText().toStdString();
  EXPECT_EQ(
      db::scalar(db::AAA,
                 "SELECT group_concat(code || 科目名) FROM (SELECT * FROM kamoku ORDER BY code)")
          .toString(),
      "10210現金,5100短い,52000旅費,61000会議費計,61005会議費,61010通信費");
  EXPECT_EQ(where("61005"),
            "kamoku.code=1 Mkamoku.code=2 kamoku2.code=1 Mkamoku2.code=1 hojokamoku.kamoku_CD=1 "
            "Mhojokamoku.kamoku_CD=1 anbunwari.code=1 denpyou1.Lcode=1 denpyou1.Rcode=1 "
            "zaisan.code=1 TEKIYOU.code1=1 TEKIYOU.code2=1 WKTBL0.code1=1 WKTBL1.code1=1 "
            "WKTBL1.code2=1 DMem.Lcode=1 DMem.Rcode=1");
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT group_concat(B_ID || ':' || 期首繰越) FROM (SELECT * FROM "
                       "Mkamoku WHERE code IN ('61005', '61010') ORDER BY code, B_ID)")
                .toString(),
            "1:10000,2:30000,2:999");
  EXPECT_EQ(db::scalar(db::AAA, "SELECT count(*) FROM denpyou1 WHERE Lcode = '61010'").toInt(), 1);
  EXPECT_EQ(where("51100"), "");
  // Renumbering passes through temporary codes (the refusal test shows 00003 as one), and none of
  // them may remain.
  EXPECT_EQ(where("00001"), "");
}

// 00003 and 60010 are inserted before the snapshot. The cases are: range 10210–51110 holds three
// accounts and needs 00003; new codes 60000/60010 where 60010 exists; step 0 giving 60000 twice; a
// six-digit start.
TEST_F(ChartRecodingTest, RenumberingRefusesCodesTakenOutsideTheRange) {
  db::exec(db::AAA, "INSERT INTO kamoku (code, 科目名) VALUES ('00003', '仮'), ('60010', '別')");
  const QString a = aaa(), w = www();
  struct Case {
    const char* start;
    const char* end;
    const char* newStart;
    const char* step;
    const char* why;
  };
  const Case cases[] = {{"10210", "51110", "70000", "5", "temporary code 00003 is taken"},
                        {"51100", "51110", "60000", "10", "new code 60010 is taken"},
                        {"51100", "51110", "60000", "0", "one new code twice"},
                        {"51100", "51110", "100000", "10", "six digits"}};
  for (const Case& c : cases) {
    ui.clear();
    ui.answer(core::Answer::Yes);
    EXPECT_FALSE(dataSetRenumbering().run({c.start, c.end, c.newStart, c.step})) << c.why;
    // Yes is answered, so the confirmation is shown and then the refusal. That makes exactly two
    // messages.
    EXPECT_EQ(ui.messages().size(), 2) << c.why;  // the question and the refusal
    EXPECT_EQ(aaa(), a) << c.why;
    EXPECT_EQ(www(), w) << c.why;
  }
}

// Traced from the cases: FlgA 1 or FlgA 0 gets two ideographic spaces, and FlgA 0 with FlgE 1 gets
// three. FlgA 2–4 gets one, and 5 strips the leading ones. FlgA 10 and NULL stay as written. ASCII
// and ideographic spaces inside a name are removed too.
TEST_F(ChartRecodingTest, IndentationByLevel) {
  struct Case {
    QVariant FlgA, FlgE;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {1, {}, "中科目計", "　　中科目計"}, {0, 1, "会費　収入", "　　　会費収入"},
      {0, {}, " 会 議費", "　　会議費"},   {2, {}, "大科目計", "　大科目計"},
      {3, {}, "区分計", "　区分計"},       {4, {}, "部計", "　部計"},
      {5, {}, "　　収入合計", "収入合計"}, {10, {}, "入力科目", "入力科目"},
      {{}, {}, "見出し", "見出し"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(masters::ChartIndentation::indented(QString::fromUtf8(c.name), c.FlgA, c.FlgE),
              QString::fromUtf8(c.expected))
        << c.name;
  // Two bytes per prefix space: the result stays within the 40 bytes of the column.
  const QString long20 = QString(20, QChar(0x3042));  // 40 bytes
  // 20 characters of U+3042 count as 40 bytes. Three prefix spaces take 6 bytes, so 17 characters
  // remain: 6 + 34 = 40.
  EXPECT_EQ(masters::ChartIndentation::indented(long20, 0, 1),
            QString(3, QChar(0x3000)) + QString(17, QChar(0x3042)));

  db::exec(db::AAA,
           "UPDATE kamoku SET FlgA = 0, FlgE = 1, 科目名 = '会費　収入' WHERE code = '51100'");
  db::exec(db::AAA, "UPDATE kamoku SET FlgA = 1, 科目名 = ' 計' WHERE code = '51110'");
  // An empty return means success. 10210 (FlgA 0, no FlgE) gets two spaces, 51100 three, and 51110
  // (FlgA 1) two, with its ASCII space dropped.
  EXPECT_EQ(masters::ChartIndentation(db::AAA, t.dm().DataLock == 1).run(), "");
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT group_concat(科目名, '/') FROM (SELECT * FROM kamoku ORDER BY code)")
                .toString(),
            "　　現金/　　　会費収入/　　計");
}

// The editor is built unlocked; the dialogs take it as their data source.
TEST_F(ChartRecodingTest, ScreensRunTheToolsFromTheChartEditor) {
  const masters::ChartEditor chart(db::AAA, t.dm().DataPathName, false, false);
  {
    Tkamoku_codeCNV d(nullptr, chart);
    EXPECT_EQ(d.windowTitle(), "科目のコード変更");
    d.findChild<TLibEdit*>("EditCode1")->setText("51100");
    d.findChild<TLibEdit*>("EditCode2")->setText("51200");
    // Answering No to the confirmation leaves the code as it was. The second click with Yes moves
    // it, and the first recorded message is that confirmation.
    ui.answer(core::Answer::No);
    d.findChild<QPushButton*>("BtnExecute")->click();
    EXPECT_EQ(where("51200"), "");
    ui.answer(core::Answer::Yes);
    d.findChild<QPushButton*>("BtnExecute")->click();
    EXPECT_EQ(db::scalar(db::AAA, "SELECT count(*) FROM kamoku WHERE code = '51200'").toInt(), 1);
    const ShownMessage& q = ui.messages().first();
    EXPECT_EQ(q.text, "この処理を実行しますか");
    EXPECT_EQ(q.icon, core::QuestionIcon::Warning);
    EXPECT_EQ(q.buttons, core::Buttons::YesNo);
    EXPECT_EQ(q.defaultButton, core::Answer::No);
  }
  {
    Tkamoku_Work w(nullptr, chart);
    EXPECT_EQ(w.windowTitle(), "kamoku_Work");
    w.findChild<QPushButton*>("BtnIndent")->click();
    EXPECT_EQ(db::scalar(db::AAA, "SELECT 科目名 FROM kamoku WHERE code = '10210'").toString(),
              "　　現金");
    // After the code change, 51110–51200 holds 51110 and 51200. With the default step 10 they
    // become 70000 and 70010, and 10210 stays.
    Tkamoku_Renumber r(&w, chart);
    EXPECT_EQ(r.findChild<TLibEdit*>("EditStep")->text(), "10");
    r.findChild<TLibEdit*>("EditStart")->setText("51110");
    r.findChild<TLibEdit*>("EditEnd")->setText("51200");
    r.findChild<TLibEdit*>("EditNewStart")->setText("70000");
    ui.answer(core::Answer::Yes);
    r.findChild<QPushButton*>("BtnExecute")->click();
    EXPECT_EQ(
        db::scalar(db::AAA, "SELECT group_concat(code) FROM (SELECT * FROM kamoku ORDER BY code)")
            .toString(),
        "10210,70000,70010");
  }
  // The chart editor's buttons are live once it is given the dialogs; a
  // locked data set keeps every writing control of the dialogs disabled.
  {
    // Once given the dialogs, the chart editor enables its code-change button.
    Tkamoku s(nullptr, QString(), masters::chartEditorDialogs());
    EXPECT_TRUE(s.findChild<QPushButton*>("BtnCodeChange")->isEnabled());
  }
  // Locked from here: the editor built with the lock must disable the execute, indent and renumber
  // buttons.
  t.dm().DataLock = 1;
  const masters::ChartEditor locked(db::AAA, t.dm().DataPathName, false, t.dm().DataLock == 1);
  Tkamoku_codeCNV d(nullptr, locked);
  EXPECT_FALSE(d.findChild<QPushButton*>("BtnExecute")->isEnabled());
  Tkamoku_Work w(nullptr, locked);
  EXPECT_FALSE(w.findChild<QPushButton*>("BtnIndent")->isEnabled());
  EXPECT_FALSE(w.findChild<QPushButton*>("BtnRenumber")->isEnabled());
}

}  // namespace
