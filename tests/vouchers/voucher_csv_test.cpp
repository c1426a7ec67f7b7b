// The journal's CSV exchange: export, import with the file's numbers and with
// new ones, the outside office's layout, and the refusals that leave the
// journal as it was.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "core/TDM.h"
#include "VoucherFixture.h"
#include "core/Clock.h"
#include "platform/db/Cp932.h"
#include "vouchers/U_CSV_Out.h"
#include "vouchers/U_CSV_denpyo.h"
#include "vouchers/VoucherCsv.h"
#include "vouchers/VoucherCsvTexts.h"
#include "widgets/RadioGroup.h"

namespace texts = vouchercsv::texts;

namespace {

// Column names of the program's own layout. Each is quoted, and there are 17 of them. It is the
// first line of every system-layout file these tests write, and the first line the export tests
// expect back.
const char* const kHeader =
    R"("SNo","Sub_No","hizuke","Lcode","Rcode","LHcode","RHcode","Lkingaku","Rkingaku",)"
    R"("tekiyou1","tekiyou2","LflgS","RflgS","FlgT","FlgU","FlgV","FlgW")";
// Header of the outside office's layout, eleven unquoted columns. In the office lines below, the
// department code comes first, the date third and the debit code fourth. The two amounts are sixth
// and ninth, the text is tenth, and a read marker is eleventh.
const char* const kOfficeHeader =
    "部門,部門名,日付,借方,借方名,借方金額,貸方,貸方名,貸方金額,摘要,読込";

// Journal helpers shared by the CSV tests. The office tests expect voucher 44 of a line with no
// date to be dated 2023-06-30, so they rely on the clock that SetUp fixes.
class VoucherCsvTest : public VoucherFixture {
 protected:
  // The clock is fixed at 30 June 2023, 09:00. An office line with no date takes this day.
  void SetUp() override {
    VoucherFixture::SetUp();
    Clock::setFixed(QDateTime(QDate(2023, 6, 30), QTime(9, 0)));
  }
  // Sets an empty QDateTime, so the fixed time of SetUp is not left for the test that runs next.
  void TearDown() override { Clock::setFixed(QDateTime()); }

  // A journal line with every column.
  static void put(int sno, int sub, int flgT, const QString& date, qint64 yen,
                  const QString& tekiyou1, QVariant flgW = {}, QVariant lh = {}) {
    // Both amounts come from the same yen value, passed through moneyToSql, and they read back as
    // ten thousand times the yen. For example, 3000 yen is stored as 30000000. Lcode and Rcode are
    // always 51100 and 11100. LHcode comes from lh, and RHcode is never set. A default flgW or lh
    // writes NULL, which lines() shows as ∅.
    db::exec(db::AAA,
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, Lkingaku, Rkingaku, "
             "tekiyou1, FlgT, FlgW) VALUES (?, ?, ?, '51100', '11100', ?, ?, ?, ?, ?, ?)",
             {sno, sub, date, lh, db::moneyToSql(Amount::fromYen(yen)),
              db::moneyToSql(Amount::fromYen(yen)), db::textToSql(tekiyou1), flgT, flgW});
  }
  // Test files live in the data folder of the fixture's data set, so each test writes to a fresh
  // place.
  QString file(const char* name) const { return QDir(t.folders().dataDir()).filePath(name); }
  // Writes the lines as the importers read them: joined with CRLF, ended with a final CRLF, and
  // encoded in CP932. An ASSERT failure here returns only from this helper.
  static void write(const QString& path, const QStringList& lines) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  }
  // Reads an exported file back in CP932 and splits it on CRLF.
  static QStringList readBack(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList lines = cp932::decode(f.readAll()).split(QStringLiteral("\r\n"));
    // The final CRLF leaves an empty last element, which is dropped. For example, a header and two
    // lines come back as a list of three.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  // Every journal line as text, in key order, a line each.
  static std::string journal(const char* where = "1") {
    // Joins the lines with a newline, so a whole journal compares in one EXPECT_EQ and a mismatch
    // shows every line.
    return lines(where).join(u'\n').toStdString();
  }
  // The where text is spliced into the SQL as it stands. Only conditions written in these tests
  // reach it.
  static QStringList lines(const char* where) {
    QStringList out;
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral("SELECT * FROM denpyou1 WHERE %1 ORDER BY SNo, Sub_No")
                      .arg(QString::fromUtf8(where)));
    while (q.next()) {
      QStringList v;
      // The first 17 columns are taken. NULL is shown as ∅, so it stays apart from an empty
      // string.
      for (int i = 0; i < 17; ++i)
        v << (q.value(i).isNull() ? QStringLiteral("∅") : q.value(i).toString());
      out << v.join(u'|');
    }
    return out;
  }
  // Each key is rendered as "SNo-Sub_No", for example "10001-2", in key order.
  static QStringList keys(const char* where = "1") {
    QStringList out;
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral("SELECT SNo, Sub_No FROM denpyou1 WHERE %1 ORDER BY SNo, Sub_No")
                      .arg(QString::fromUtf8(where)));
    while (q.next()) out << q.value(0).toString() + u'-' + q.value(1).toString();
    return out;
  }
  // A system-layout line of department flgT.
  static QString systemLine(const QString& sno, int sub, int flgT, const QString& yen = "100",
                            const QString& lh = "") {
    // Builds one 17-column line dated 2023/05/01. The first arg fills %1 and the second fills %2.
    // arg(lh, yen) fills %3 (LHcode) and both %4 amounts, and the last arg puts flgT in the FlgT
    // column. For example, systemLine("7", 1, 1) gives
    // 7,1,"2023/05/01","51100","11100","","",100,100,"摘要","",,,1,,, and the tests'
    // replace(",,,1,,,", …) depends on this exact text.
    return QStringLiteral(R"(%1,%2,"2023/05/01","51100","11100","%3","",%4,%4,"摘要","",,,%5,,,)")
        .arg(sno)
        .arg(sub)
        .arg(lh, yen)
        .arg(flgT);
  }
};

}  // namespace

// Export covers vouchers 12 to 12, so voucher 13 is left out. Dates come out as quoted yyyy/MM/dd
// and amounts in yen. A NULL FlgW is written as an empty cell, while a stored 0 is written as 0.
TEST_F(VoucherCsvTest, ExportWritesTheProgramsOwnLayout) {
  put(12, 1, 1, "2023-05-01", 3000, "会場費", 0);
  put(12, 2, 2, "2023-05-01", 10, "他部門");
  put(13, 1, 1, "2023-05-02", 5, "範囲外");
  const QString path = file("out.csv");
  // std::nullopt is passed where the department-password export passes a department, and every
  // department's lines are written.
  vouchercsv::exportRange(12, 12, path, std::nullopt);
  EXPECT_EQ(readBack(path),
            (QStringList{kHeader,
                         R"(12,1,"2023/05/01","51100","11100","","",3000,3000,"会場費","",,,1,,,0)",
                         R"(12,2,"2023/05/01","51100","11100","","",10,10,"他部門","",,,2,,,)"}));
  // With department passwords only the form's department is written.
  vouchercsv::exportRange(12, 12, path, 2);
  // The second export overwrites the same file with the header and the single line of department
  // 2.
  EXPECT_EQ(readBack(path).size(), 2);
  EXPECT_TRUE(readBack(path).at(1).startsWith("12,2,"));
}

// Six vouchers of two lines each make 12 lines. Their texts hold a quote, a comma and characters
// CP932 maps, so quoting and encoding must survive the round trip.
TEST_F(VoucherCsvTest, KeepingNumbersRewritesTheSameLines) {
  for (int sno = 100; sno <= 105; ++sno)
    for (int sub = 1; sub <= 2; ++sub)
      put(sno, sub, sub, "2023-05-01", sno * 10 + sub,
          // The file is CP932: a character comes back as the code page's own
          // (MINUS SIGN as FULLWIDTH HYPHEN-MINUS).
          sub == 1 ? QStringLiteral("5\"の釘,10本") : cp932::normalize(u"～①㈱−"),
          sub == 1 ? 1 : QVariant(), sub == 2 ? QVariant("001") : QVariant());
  // put stores the normalized text, so this snapshot equals what comes back through CP932.
  const std::string before = journal();
  const QString path = file("round.csv");
  vouchercsv::exportRange(100, 105, path, std::nullopt);
  // Lines changed after the export come back as the file holds them.
  db::exec(db::AAA, "UPDATE denpyou1 SET tekiyou1 = 'changed', Lkingaku = 0 WHERE SNo = 103");
  db::exec(db::AAA, "DELETE FROM denpyou1 WHERE SNo = 105 AND Sub_No = 2");
  // The department is passed as text and as a number, as the form holds it. The return value 12
  // counts every file line taken.
  EXPECT_EQ(vouchercsv::importSystem(path, vouchercsv::KeepNumbers, {"1", 1}), 12);
  EXPECT_EQ(journal(), before);
  EXPECT_EQ(ui.lastText(), QStringLiteral(" 12 件の仕訳を読込見ました。"));
}

// Only file lines of the form's department 1 are taken. 10001-1 is rewritten and 10001-2 is added.
// 20001-1 of department 2 is left as stored, so the return is 2.
TEST_F(VoucherCsvTest, PerDepartmentKeepingNumbersTouchesOnlyTheFormsDepartment) {
  perDepartment();
  put(10001, 1, 1, "2023-05-01", 100, "部門1");
  put(20001, 1, 2, "2023-05-01", 200, "部門2");
  const QString path = file("dept.csv");
  write(path, {kHeader, systemLine("10001", 1, 1, "111"), systemLine("20001", 1, 2, "222"),
               systemLine("10001", 2, 1, "333")});
  EXPECT_EQ(vouchercsv::importSystem(path, vouchercsv::KeepNumbers, {"1", 1}), 2);
  EXPECT_EQ(keys(), (QStringList{"10001-1", "10001-2", "20001-1"}));
  // The stored 200 yen, not the file's 222, shows that the department-2 line was skipped.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT Lkingaku FROM denpyou1 WHERE SNo = 20001").toLongLong(),
            200 * 10000);
  EXPECT_EQ(ui.lastText(), QStringLiteral(" 2 件の仕訳を読込見ました。"));
}

// Five file lines in two vouchers get fresh keys, and gaps in the sub numbers (1, 3, 9) close to
// 1, 2, 3. With one series, numbering continues after the highest number, 57. Per department,
// department 3 starts at 30001 and department 0 at 990001. Department 2 already holds 57 and
// continues at 20058.
TEST_F(VoucherCsvTest, NewNumbersFollowTheNumberingRule) {
  struct Case {
    bool perDepartment;
    int department;
    QStringList expected;
  };
  const QList<Case> cases = {
      {false, 1, {"58-1", "58-2", "58-3", "59-1", "59-2"}},  // one series after 57
      {true, 3, {"30001-1", "30001-2", "30001-3", "30002-1", "30002-2"}},
      {true, 0, {"990001-1", "990001-2", "990001-3", "990002-1", "990002-2"}},
      {true, 2, {"20058-1", "20058-2", "20058-3", "20059-1", "20059-2"}},  // 2 holds 57
  };
  for (const Case& c : cases) {
    // Each case starts from a journal holding only voucher 57 of department 2.
    db::exec(db::AAA, "DELETE FROM denpyou1");
    put(57, 1, 2, "2023-04-01", 1, "old");
    // RenbanMode 1 numbers per department and 0 numbers in one series.
    t.dm().RenbanMode = c.perDepartment ? 1 : 0;
    const QString d = QString::number(c.department);
    const QString path = file("new.csv");
    // Vouchers 100 (three lines) and 101 (two), numbers with gaps.
    write(path, {kHeader, systemLine("100", 1, c.department), systemLine("100", 3, c.department),
                 systemLine("100", 9, c.department), systemLine("101", 1, c.department),
                 systemLine("101", 2, c.department)});
    EXPECT_EQ(vouchercsv::importSystem(path, vouchercsv::NewNumbers, {d, c.department}), 5);
    // Voucher 57 is left out so that only the imported keys are compared.
    EXPECT_EQ(keys("SNo <> 57"), c.expected) << c.perDepartment << c.department;
  }
}

// 30001 lies in department 3's range but is held by department 1. New numbers for department 3
// pass over it and give 30002 and 30003.
TEST_F(VoucherCsvTest, NewNumbersSkipANumberAnotherDepartmentHolds) {
  perDepartment();
  put(30001, 1, 1, "2023-04-01", 1, "stray");  // department 1 holds 30001
  const QString path = file("skip.csv");
  write(path, {kHeader, systemLine("1", 1, 3), systemLine("2", 1, 3)});
  vouchercsv::importSystem(path, vouchercsv::NewNumbers, {"3", 3});
  EXPECT_EQ(keys("FlgT = 3"), (QStringList{"30002-1", "30003-1"}));
}

// The sub-account cell is padded to three digits: "7" becomes "007". "abc" becomes "000", and an
// empty cell becomes NULL. Three lines are skipped without an error: department 3, "01" (which
// does not match "1") and an empty department. So the return is 3.
TEST_F(VoucherCsvTest, SubAccountCodesAndSkippedLines) {
  perDepartment();
  const QString path = file("sub.csv");
  write(path, {kHeader, systemLine("10001", 1, 1, "1", "7"), systemLine("10001", 2, 1, "1", "abc"),
               systemLine("10001", 3, 1, "1", ""),
               systemLine("10001", 4, 3),  // another department: skipped
               systemLine("10001", 5, 1).replace(",,,1,,,", ",,,01,,,"),  // "01" is not "1"
               systemLine("10001", 6, 1).replace(",,,1,,,", ",,,,,,")});  // no department
  EXPECT_EQ(vouchercsv::importSystem(path, vouchercsv::KeepNumbers, {"1", 1}), 3);
  QStringList sub;
  db::Query q(db::AAA);
  q.execOrThrow("SELECT COALESCE(LHcode, '∅') FROM denpyou1 ORDER BY Sub_No");
  while (q.next()) sub << q.value(0).toString();
  EXPECT_EQ(sub, (QStringList{"007", "000", "∅"}));
}

// Only the cells that hold values overwrite the stored line. The unpadded date 2023/5/2 becomes
// 2023-05-02, and Rkingaku 200 becomes 2000000. Lkingaku stays at 1000000, and the codes, tekiyou1
// and FlgW 1 are kept.
TEST_F(VoucherCsvTest, AnEmptyCellKeepsTheStoredValueInModeZero) {
  put(5, 1, 1, "2023-05-01", 100, "元の摘要", 1);
  const QString path = file("keep.csv");
  write(path, {kHeader, R"(5,1,"2023/5/2","","","","",,200,"","",,,1,,,)"});
  vouchercsv::importSystem(path, vouchercsv::KeepNumbers, {"1", 1});
  EXPECT_EQ(journal(), "5|1|2023-05-02|51100|11100|∅|∅|1000000|2000000|元の摘要|∅|∅|∅|1|∅|∅|1");
}

TEST_F(VoucherCsvTest, ABadLineWritesNothingAndIsNamed) {
  put(1, 1, 1, "2023-05-01", 100, "既存");
  const std::string before = journal();
  struct Case {
    QStringList lines;  // after the header
    QString start;      // the message begins so
  };
  const QList<Case> cases = {
      {{systemLine("7", 1, 1), systemLine("7", 2, 1), systemLine("7", 3, 1, "abc")}, "4 行目："},
      {{systemLine("7", 1, 1), R"(7,2,"2023/02/30","51100","11100","","",1,1,"","",,,1,,,)"},
       "3 行目："},
      {{systemLine("7", 1, 1), "7,2,\"x\""}, "3 行目：項目の数が足りません（17 項目が必要です）。"},
      {{systemLine("7", 1, 9)},
       "2 行目：部門コード '9' の部門には読み込めません。"},  // a summary department
      {{systemLine("7", 1, 4)}, "2 行目：部門コード '4' の部門には読み込めません。"},  // none
      {{systemLine("x", 1, 1)}, "2 行目："},
  };
  for (const Case& c : cases) {
    const QString path = file("bad.csv");
    write(path, QStringList{kHeader} + c.lines);
    EXPECT_EQ(vouchercsv::importSystem(path, vouchercsv::KeepNumbers, {"1", 1}), -1);
    EXPECT_TRUE(ui.lastText().startsWith(c.start)) << ui.lastText().toStdString();
    EXPECT_EQ(journal(), before);
  }
  // A key that another department holds, with one series left over from
  // numbers per department.
  perDepartment();
  put(20001, 1, 2, "2023-05-01", 1, "部門2");
  const QString path = file("bad.csv");
  write(path, {kHeader, systemLine("10001", 1, 1), systemLine("20001", 1, 1)});
  // 10001-1 is valid, but 20001-1 is held by department 2. The whole file is refused, so even
  // 10001-1 is not written.
  EXPECT_EQ(vouchercsv::importSystem(path, vouchercsv::KeepNumbers, {"1", 1}), -1);
  EXPECT_EQ(ui.lastText(), "3 行目：伝票番号 20001-1 は他の部門の仕訳にあります。");
  EXPECT_EQ(keys(), (QStringList{"1-1", "20001-1"}));
}

// With DataLock set, both importers refuse before writing anything, and both give the same lock
// message.
TEST_F(VoucherCsvTest, ALockedDataSetRefusesBothImports) {
  const QString system = file("locked.csv");
  write(system, {kHeader, systemLine("7", 1, 1)});
  const QString office = file("office.csv");
  write(office, {kOfficeHeader, "1,,2023/04/01,51100,,100,11100,,100,会費,"});
  t.dm().DataLock = 1;
  EXPECT_EQ(vouchercsv::importSystem(system, vouchercsv::NewNumbers, {"1", 1}), -1);
  EXPECT_EQ(ui.lastText(), QStringLiteral("データがロックされていますので、変更できません。"));
  EXPECT_EQ(vouchercsv::importOutsideOffice(office, 1), -1);
  EXPECT_EQ(ui.lastText(), QStringLiteral("データがロックされていますので、変更できません。"));
  EXPECT_TRUE(keys().isEmpty());
}

// Lines of one date share a voucher number after the highest existing number, 41. 2023/04/01 and
// 2023/4/1 count as one date and become 42-1 and 42-2. The 2 April lines use 43 although neither
// is taken. The undated line takes the fixed clock's day and gets 44. The line without a debit
// code stops reading, so the 4 April line is never read.
TEST_F(VoucherCsvTest, OutsideOfficeLinesMakeAVoucherPerDate) {
  put(41, 1, 2, "2023-03-31", 1, "old");
  const QString path = file("office.csv");
  write(path,
        {kOfficeHeader, R"(1,本部,2023/04/01,51100,消耗品費,"3,000",11100,現金,"3,000",a"b"c,)",
         "1,本部,2023/4/1,51100,,200,11100,,200,２行目,",
         "1,本部,2023/04/02,51100,,300,11100,,300,読込済,1",  // read before: not taken
         "2,支部,2023/04/02,51100,,400,11100,,400,他部門,",   // another department
         "1,本部,,51100,,500,11100,,500,日付なし,",           // today
         "1,本部,2023/04/03,,,600,11100,,600,終わり,",        // no debit code: the end
         "1,本部,2023/04/04,51100,,700,11100,,700,読まない,"});
  // The count is 5: the lines read before the end line, including the two not taken. Only three of
  // them reach the journal.
  EXPECT_EQ(vouchercsv::importOutsideOffice(path, 1), 5);
  EXPECT_EQ(ui.lastText(), QStringLiteral("仕訳件数【5】のデータ読込が完了しました。"));
  // The quoted "3,000" is read as 3000 yen, shown as 30000000. The text a"b"c comes back as abc.
  EXPECT_EQ(journal("SNo <> 41"),
            "42|1|2023-04-01|51100|11100|∅|∅|30000000|30000000|abc|∅|∅|∅|1|∅|∅|∅\n"
            "42|2|2023-04-01|51100|11100|∅|∅|2000000|2000000|２行目|∅|∅|∅|1|∅|∅|∅\n"
            "44|1|2023-06-30|51100|11100|∅|∅|5000000|5000000|日付なし|∅|∅|∅|1|∅|∅|∅");
  // Voucher 43 (2 April) was used by the lines not taken.
}

// Per department, department 3's office vouchers start at 30001, one voucher for each date.
TEST_F(VoucherCsvTest, OutsideOfficeNumbersPerDepartmentAndRefusals) {
  perDepartment();
  const QString path = file("office.csv");
  write(path, {kOfficeHeader, "3,,2023/04/01,51100,,1,11100,,1,a,",
               "3,,2023/04/01,51100,,2,11100,,2,b,", "3,,2023/04/02,51100,,3,11100,,3,c,"});
  EXPECT_EQ(vouchercsv::importOutsideOffice(path, 3), 3);
  EXPECT_EQ(ui.lastText(), QStringLiteral("仕訳件数【3】のデータ読込が完了しました。"));
  EXPECT_EQ(keys(), (QStringList{"30001-1", "30001-2", "30002-1"}));

  // 501 characters make the line longer than 500. The 101-character case stays under 500
  // characters in all but exceeds 100 characters in one field.
  const QString tooLong = QString(501, u'x');
  struct Case {
    QString line;
    QString message;
  };
  const QList<Case> cases = {
      {"3,,2023/04/05,51100,,1,11100,,1," + tooLong + ",",
       "3 行目：行が長すぎます（500 文字まで、1 項目 100 文字まで、18 項目まで）。"},
      {"3,,2023/04/05,51100,,1,11100,,1," + QString(101, u'y') + ",",
       "3 行目：行が長すぎます（500 文字まで、1 項目 100 文字まで、18 項目まで）。"},
      {"3,,2023/04/05,51100,,1,11100,,1,d,,,,,,,,,",
       "3 行目：行が長すぎます（500 文字まで、1 項目 100 文字まで、18 項目まで）。"},  // 19 columns
      {"3,,2023/04/05,51100,,abc,11100,,1,d,", "3 行目："},
  };
  for (const Case& c : cases) {
    write(path, {kOfficeHeader, "3,,2023/04/05,51100,,9,11100,,9,ok,", c.line});
    EXPECT_EQ(vouchercsv::importOutsideOffice(path, 3), -1);
    EXPECT_TRUE(ui.lastText().startsWith(c.message)) << ui.lastText().toStdString();
    EXPECT_EQ(keys().size(), 3);
  }
}

// A summary department is refused, and heigouShow stays 0. Department 2 is accepted and sets both
// the current department code and its text.
TEST_F(VoucherCsvTest, OfficeDepartmentChoiceRunsTheDepartmentCheck) {
  EXPECT_FALSE(vouchercsv::chooseOfficeDepartment(9));  // a summary department
  EXPECT_EQ(t.dm().heigouShow, 0);
  EXPECT_TRUE(vouchercsv::chooseOfficeDepartment(2));
  EXPECT_EQ(t.dm().CurBumonCode, 2);
  EXPECT_EQ(t.dm().CurBumonStr, "2");
  // "/", ":" and "*" each become "_", and ".CSV" is appended.
  EXPECT_EQ(TCSV_denpyo::proposedFileName(QStringLiteral("A/B:組合*")),
            QStringLiteral("A_B_組合_.CSV"));
}

// Drives the exchange form through its buttons. A bad end number, then an export, then an import
// with the mode chosen on the radio group. Finally the chosen mode is found saved once the form is
// gone.
TEST_F(VoucherCsvTest, ExchangeFormExportsAndImportsAndKeepsItsMode) {
  put(12, 1, 1, "2023-05-01", 3000, "会場費", 0);
  const QString path = file("form.csv");
  {
    TCSV_Out form;
    form.aBID = "1";
    form.aBBID = 1;
    form.aBumonmei = "部門1";
    form.show();
    // Registry entry 501 is present as soon as the form is shown.
    EXPECT_TRUE(t.dm().readRegist(501).has_value());              // appended on activation
    EXPECT_FALSE(find<QWidget>(form, "BumonName")->isVisible());  // one series
    // A screenshot is saved only when the environment variable names a path.
    if (qEnvironmentVariableIsSet("KAIKEI_SCREENSHOT_CSVOUT"))
      form.grab().save(qEnvironmentVariable("KAIKEI_SCREENSHOT_CSVOUT"));
    find<QLineEdit>(form, "Edit1")->setText("12");
    find<QLineEdit>(form, "Edit2")->setText("x");
    // The file chooser is replaced, so no dialog opens.
    form.chooseSaveFile = [&] { return path; };
    find<QPushButton>(form, "BtnExport")->click();
    // A non-integer end number stops the export before any file is created.
    EXPECT_EQ(ui.lastText(), QStringLiteral("'x' は有効な整数値ではありません。"));
    EXPECT_FALSE(QFile::exists(path));
    find<QLineEdit>(form, "Edit2")->setText("12");
    find<QPushButton>(form, "BtnExport")->click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("ＣＳＶ出力が完了しました。"));
    EXPECT_EQ(readBack(path).size(), 2);

    find<RadioGroup>(form, "RadioGroup1")->setItemIndex(1);
    form.chooseOpenFile = [&] { return path; };
    find<QPushButton>(form, "BtnImport")->click();
    EXPECT_EQ(ui.lastText(), QStringLiteral(" 1 件の仕訳を読込見ました。"));
    EXPECT_EQ(keys(), (QStringList{"12-1", "13-1"}));
    find<QPushButton>(form, "BtnClose")->click();
  }
  // The form was destroyed at the end of the block above. Its chosen item, 1, is now read back
  // from P1 of entry 501.
  EXPECT_EQ(t.dm().readRegist(501)->value("P1").toInt(), 1);

  // The office form imports into the chosen department and closes.
  const QString office = file("office.csv");
  // One office line of department 2.
  write(office, {kOfficeHeader, "2,,2023/04/01,51100,,1,11100,,1,a,"});
  TCSV_denpyo form;
  form.aBID = "1";
  form.aBBID = 1;
  form.show();
  if (qEnvironmentVariableIsSet("KAIKEI_SCREENSHOT_CSVDENPYO"))
    form.grab().save(qEnvironmentVariable("KAIKEI_SCREENSHOT_CSVDENPYO"));
  auto* list = find<QComboBox>(form, "ComboBox1");
  // The department list starts on the form's department, 1.
  EXPECT_EQ(list->currentData().toInt(), 1);
  list->setCurrentIndex(list->findData(2));
  form.chooseOpenFile = [&] { return office; };
  find<QPushButton>(form, "BitBtn1")->click();
  EXPECT_EQ(ui.lastText(), QStringLiteral("仕訳件数【1】のデータ読込が完了しました。"));
  // One series: the office voucher takes 14, the number after 13 from the import above.
  EXPECT_EQ(keys("FlgT = 2"), QStringList{"14-1"});
  // After a successful import the dialog closes as accepted.
  EXPECT_EQ(form.result(), QDialog::Accepted);
}
