// The journal's CSV exchange: export, import with the file's numbers and with
// new ones, the outside office's layout, and the refusals that leave the
// journal as it was.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "core/services/Clock.h"
#include "core/services/CsvReader.h"
#include "core/session/TDM.h"
#include "platform/db/Cp932.h"
#include "vouchers/VoucherCsv.h"
#include "vouchers/VoucherCsvCheck.h"
#include "vouchers/VoucherCsvTexts.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/screens/U_CSV_Out.h"
#include "vouchers/screens/U_CSV_denpyo.h"
#include "widgets/RadioGroup.h"

namespace texts = vouchers::csvtexts;

namespace {

// The program's own layout: 17 columns, the text columns quoted in every line written below.
const char* const kHeader =
    R"("SNo","Sub_No","hizuke","Lcode","Rcode","LHcode","RHcode","Lkingaku","Rkingaku",)"
    R"("tekiyou1","tekiyou2","LflgS","RflgS","FlgT","FlgU","FlgV","FlgW")";
// The outside office's layout: 11 columns, the last one the read marker.
const char* const kOfficeHeader =
    "部門,部門名,日付,借方,借方名,借方金額,貸方,貸方名,貸方金額,摘要,読込";

// Each test starts on 2023-06-30 with a fiscal year from 2023-04-01, so dates outside
// 2023/04/01–2024/03/31 are refused; departments 0, 1, 2, 3 and 9 have charts, and department 4
// has none.
class VoucherCsvTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    core::Clock::setFixed(QDateTime(QDate(2023, 6, 30), QTime(9, 0)));
    t.dm().writeMHead({{"会計期首", QDate(2023, 4, 1)}});
    // The imports hold lines to each department's chart: a level total that
    // takes no lines, 普通預金 with sub-accounts, 51100 and 52000 apportioned.
    for (int department : {0, 1, 2, 3, 9}) {
      // Each row is code, name, FlgA, FlgD; 10000 is the level total and 11300 the account holding
      // sub-accounts.
      for (const char* row : {"10000,流動資産,1,0", "11100,現金,0,0", "11300,普通預金,0,1",
                              "51100,消耗品費,0,0", "52000,通信費,0,0"}) {
        const QStringList v = QString::fromUtf8(row).split(u',');
        db::exec(db::AAA,
                 R"(INSERT INTO Mkamoku (B_ID, code, "科目名", FlgA, FlgD) VALUES (?, ?, ?, ?, ?))",
                 {department, v[0], v[1], v[2].toInt(), v[3].toInt()});
      }
      // Sub-account codes are three digits, so a file's "7" is stored as "007".
      for (const char* sub : {"000", "001", "007"})
        db::exec(db::AAA,
                 R"(INSERT INTO Mhojokamoku (B_ID, kamoku_CD, hojo_CD, "補助科目名") )"
                 R"(VALUES (?, '11300', ?, '口座'))",
                 {department, sub});
    }
    // 51100 and 52000 have a total and 11100 none; an apportioned line (FlgT 0) needs exactly one
    // side among the first two.
    db::exec(db::AAA, R"(INSERT INTO anbunwari (code, "合計") VALUES ('51100', 1000), )"
                      R"(('52000', 1000), ('11100', 0))");
  }
  // An empty date-time ends the fixed clock SetUp started.
  void TearDown() override { core::Clock::setFixed(QDateTime()); }

  // A journal line with every column.
  static void put(int sno, int sub, int flgT, const QString& date, qint64 yen,
                  const QString& tekiyou1, QVariant flgW = {}, QVariant lh = {},
                  const QString& lcode = "51100") {
    // The same amount on both sides, so the line balances by itself; 100 yen is stored as 1000000
    // raw units.
    db::exec(db::AAA,
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, Lkingaku, Rkingaku, "
             "tekiyou1, FlgT, FlgW) VALUES (?, ?, ?, ?, '11100', ?, ?, ?, ?, ?, ?)",
             {sno, sub, date, lcode, lh, db::moneyToSql(Amount::fromYen(yen)),
              db::moneyToSql(Amount::fromYen(yen)), db::textToSql(tekiyou1), flgT, flgW});
  }
  // Every file goes into the data set's data folder.
  QString file(const char* name) const { return QDir(t.folders().dataDir()).filePath(name); }
  // Files are CP932 with CRLF, and each line, the last included, ends in CRLF, as the imports
  // expect.
  static void write(const QString& path, const QStringList& lines) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  }
  static QStringList readBack(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting on the final CRLF leaves one empty piece, removed so the list holds exactly the
    // file's lines.
    QStringList lines = cp932::decode(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  // Every journal line as text, in key order, a line each.
  static std::string journal(const char* where = "1") {
    return lines(where).join(u'\n').toStdString();
  }
  // The first 17 columns, NULL shown as ∅ so that NULL and empty text differ; where is put into
  // the query as it stands.
  static QStringList lines(const char* where) {
    QStringList out;
    db::Query q(db::AAA);
    q.execOrThrow(QStringLiteral("SELECT * FROM denpyou1 WHERE %1 ORDER BY SNo, Sub_No")
                      .arg(QString::fromUtf8(where)));
    while (q.next()) {
      QStringList v;
      for (int i = 0; i < 17; ++i)
        v << (q.value(i).isNull() ? QStringLiteral("∅") : q.value(i).toString());
      out << v.join(u'|');
    }
    return out;
  }
  // Keys as "SNo-Sub_No", e.g. "10001-2".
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
                            const QString& lh = "", const QString& lcode = "51100") {
    // The three-argument arg fills %3, %4 and %5 together, leaving %6 for flgT.
    return QStringLiteral(R"(%1,%2,"2023/05/01","%3","11100","%4","",%5,%5,"摘要","",,,%6,,,)")
        .arg(sno)
        .arg(sub)
        .arg(lcode, lh, yen)
        .arg(flgT);
  }
  // A system-layout line of department 1, 51100 / 11100, 100 yen on
  // 2023/05/01; changes replace cells by column name as the file holds them
  // (text cells without their quotes, numbers bare).
  static QString row(const QString& sno, int sub, const QMap<QString, QString>& changes = {}) {
    // Cells not named here, LHcode, RHcode, tekiyou2 and the flags but FlgT, are empty.
    QMap<QString, QString> cell{{"SNo", sno},
                                {"Sub_No", QString::number(sub)},
                                {"hizuke", "2023/05/01"},
                                {"Lcode", "51100"},
                                {"Rcode", "11100"},
                                {"Lkingaku", "100"},
                                {"Rkingaku", "100"},
                                {"tekiyou1", "摘要"},
                                {"FlgT", "1"}};
    for (auto it = changes.begin(); it != changes.end(); ++it) cell[it.key()] = it.value();
    const QStringList texts = {"hizuke", "Lcode",    "Rcode",   "LHcode",
                               "RHcode", "tekiyou1", "tekiyou2"};
    QStringList out;
    // The header gives the column order; text cells are quoted even when empty, other cells left
    // bare.
    for (const QString& c : QString::fromUtf8(kHeader).remove(u'"').split(u','))
      out << (texts.contains(c) ? u'"' + cell.value(c) + u'"' : cell.value(c));
    return out.join(u',');
  }
  // Every line of the journal, every column, as one digest.
  static std::string digest() {
    // Line count and a SHA-256 of every column of every line: equal digests before and after a
    // refused import show nothing stayed.
    return std::to_string(lines("1").size()) + ':' +
           QCryptographicHash::hash(QByteArray::fromStdString(journal()),
                                    QCryptographicHash::Sha256)
               .toHex()
               .toStdString();
  }
};

}  // namespace

TEST_F(VoucherCsvTest, ExportWritesTheProgramsOwnLayout) {
  // FlgW 0 on the first line, NULL on the second: both show in the file as written.
  put(12, 1, 1, "2023-05-01", 3000, "会場費", 0);
  put(12, 2, 2, "2023-05-01", 10, "他部門");
  put(13, 1, 1, "2023-05-02", 5, "範囲外");
  const QString path = file("out.csv");
  // Voucher 13 lies outside the range and is not written.
  vouchers::exportRange(12, 12, path, core::Access());
  // The stored 0 of FlgW comes out as 0, the NULL as an empty cell.
  EXPECT_EQ(readBack(path),
            (QStringList{kHeader,
                         R"(12,1,"2023/05/01","51100","11100","","",3000,3000,"会場費","",,,1,,,0)",
                         R"(12,2,"2023/05/01","51100","11100","","",10,10,"他部門","",,,2,,,)"}));
  // A login held to some departments: a voucher holding a line of another
  // department is left out whole, and one of its own departments written.
  vouchers::exportRange(12, 13, path, core::Access::only({2}));
  EXPECT_EQ(readBack(path), QStringList{kHeader});
  // Voucher 12 holds a department 2 line, so only voucher 13 is written.
  vouchers::exportRange(12, 13, path, core::Access::only({1}));
  EXPECT_EQ(readBack(path).size(), 2);
  EXPECT_TRUE(readBack(path).at(1).startsWith("13,1,"));
  // With both departments opened, both lines of 12 are written.
  vouchers::exportRange(12, 12, path, core::Access::only({1, 2}, true));
  EXPECT_EQ(readBack(path).size(), 3);
}

TEST_F(VoucherCsvTest, KeepingNumbersRewritesTheSameLines) {
  // 6 vouchers of 2 lines: 12 lines, the second of each department 2 and on 11300 with sub-account
  // 001.
  for (int sno = 100; sno <= 105; ++sno)
    for (int sub = 1; sub <= 2; ++sub)
      put(sno, sub, sub, "2023-05-01", sno * 10 + sub,
          // The file is CP932: a character comes back as the code page's own
          // (MINUS SIGN as FULLWIDTH HYPHEN-MINUS).
          sub == 1 ? QStringLiteral("5\"の釘,10本") : cp932::normalize(u"～①㈱−"),
          sub == 1 ? 1 : QVariant(), sub == 2 ? QVariant("001") : QVariant(),
          sub == 2 ? "11300" : "51100");
  const std::string before = journal();
  const QString path = file("round.csv");
  // The export is taken before the changes below, so the import must restore that state.
  vouchers::exportRange(100, 105, path, core::Access());
  // Lines changed after the export come back as the file holds them.
  db::exec(db::AAA, "UPDATE denpyou1 SET tekiyou1 = 'changed', Lkingaku = 0 WHERE SNo = 103");
  db::exec(db::AAA, "DELETE FROM denpyou1 WHERE SNo = 105 AND Sub_No = 2");
  // With kept numbers the file rewrites 103's lines and brings back the deleted 105-2: the journal
  // equals the one before the changes.
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::KeepNumbers, {"1", 1}), 12);
  EXPECT_EQ(journal(), before);
  EXPECT_EQ(ui.lastText(), QStringLiteral(" 12 件の仕訳を読込見ました。"));
}

TEST_F(VoucherCsvTest, PerDepartmentKeepingNumbersTouchesOnlyTheFormsDepartment) {
  perDepartment();
  put(10001, 1, 1, "2023-05-01", 100, "部門1");
  put(20001, 1, 2, "2023-05-01", 200, "部門2");
  const QString path = file("dept.csv");
  // Two department 1 lines and one department 2 line; the form's department is 1.
  write(path, {kHeader, systemLine("10001", 1, 1, "111"), systemLine("20001", 1, 2, "222"),
               systemLine("10001", 2, 1, "333")});
  // The department 2 line is skipped and does not count: 2 lines taken, 10001-1 rewritten and
  // 10001-2 added.
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::KeepNumbers, {"1", 1}), 2);
  EXPECT_EQ(keys(), (QStringList{"10001-1", "10001-2", "20001-1"}));
  // 20001 keeps its stored 200 yen (2,000,000 raw), not the file's 222.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT Lkingaku FROM denpyou1 WHERE SNo = 20001").toLongLong(),
            200 * 10000);
  EXPECT_EQ(ui.lastText(), QStringLiteral(" 2 件の仕訳を読込見ました。"));
}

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
    db::exec(db::AAA, "DELETE FROM denpyou1");
    // Voucher 57 is department 2's line in every case.
    put(57, 1, 2, "2023-04-01", 1, "old");
    t.dm().RenbanMode = c.perDepartment ? 1 : 0;
    const QString d = QString::number(c.department);
    const QString path = file("new.csv");
    // Vouchers 100 (three lines) and 101 (two), numbers with gaps.
    write(path, {kHeader, systemLine("100", 1, c.department), systemLine("100", 3, c.department),
                 systemLine("100", 9, c.department), systemLine("101", 1, c.department),
                 systemLine("101", 2, c.department)});
    EXPECT_EQ(
        vouchers::importSystem(*t.dm().dataSet(), path, vouchers::NewNumbers, {d, c.department}),
        5);
    // The old voucher 57 is left out of the comparison.
    EXPECT_EQ(keys("SNo <> 57"), c.expected) << c.perDepartment << c.department;
  }
}

TEST_F(VoucherCsvTest, ALargeFileWithNewNumbersIsCheckedLineByLineBeforeItsVouchers) {
  // 1,500 vouchers of two lines each: the line checks and the vouchers' writes
  // run side by side over many lines.
  QStringList lines{kHeader};
  QStringList expected;
  for (int v = 1; v <= 1500; ++v) {
    // Each voucher is a debit line and a credit line of 100 yen: 3,000 lines after the header.
    lines << row(QString::number(v), 1, {{"Rcode", ""}, {"Rkingaku", ""}})
          << row(QString::number(v), 2, {{"Lcode", ""}, {"Lkingaku", ""}});
    expected << QStringLiteral("%1-1").arg(v) << QStringLiteral("%1-2").arg(v);
  }
  const QString path = file("large.csv");
  // The empty journal's digest, to show each refusal below leaves it so.
  const std::string before = digest();
  // An unbalanced voucher near the start (file line 5) and a line of no input
  // department near the end (file line 2,990): the line's refusal is the file's.
  QStringList bad = lines;
  bad[4] = row("2", 2, {{"Lcode", ""}, {"Lkingaku", ""}, {"Rkingaku", "90"}});
  bad[2989] = row("1495", 1, {{"Rcode", ""}, {"Rkingaku", ""}, {"FlgT", "4"}});
  write(path, bad);
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::NewNumbers, {"1", 1}), -1);
  // The line error near the end is reported, not the voucher error far earlier, since every line
  // is checked before vouchers are judged.
  EXPECT_EQ(ui.lastText(), "2990 行目：部門コード '4' の部門には読み込めません。");
  EXPECT_EQ(digest(), before);
  // Without that line the unbalanced voucher is.
  bad[2989] = lines[2989];
  write(path, bad);
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::NewNumbers, {"1", 1}), -1);
  EXPECT_EQ(ui.lastText(),
            "4 行目：伝票番号 2 の伝票の借方合計 100 円と貸方合計 90 円が一致しません。");
  EXPECT_EQ(digest(), before);
  // A write refused half-way through a statement of many lines: nothing of the
  // file stays.
  db::exec(db::AAA,
           "CREATE TRIGGER fail BEFORE INSERT ON denpyou1 WHEN NEW.SNo = 1400 "
           "BEGIN SELECT RAISE(FAIL, 'refused'); END");
  write(path, lines);
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::NewNumbers, {"1", 1}), -1);
  EXPECT_EQ(ui.lastText(), texts::kNotStored);
  EXPECT_EQ(digest(), before);
  db::exec(db::AAA, "DROP TRIGGER fail");
  // A full disk half-way: SQLite ends the transaction itself; nothing stays and
  // no transaction is left open.
  const int pages = db::scalar(db::AAA, "PRAGMA page_count").toInt();
  db::exec(db::AAA, QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2));
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::NewNumbers, {"1", 1}), -1);
  // The message adds the data folder, in native separators, to the not-stored text.
  EXPECT_EQ(ui.lastText(), texts::kNotStored +
                               QStringLiteral("\nディスクの空き容量が足りません：") +
                               QDir::toNativeSeparators(QDir::cleanPath(db::folderOf(db::AAA))));
  EXPECT_FALSE(db::inTransaction(db::AAA));
  // Lifting the page limit again lets the sound import below run to its end.
  db::exec(db::AAA, "PRAGMA max_page_count = 1073741823");
  EXPECT_EQ(digest(), before);
  // The sound file: every line, in file order.
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::NewNumbers, {"1", 1}), 3000);
  EXPECT_EQ(keys(), expected);
}

TEST_F(VoucherCsvTest, NewNumbersSkipANumberAnotherDepartmentHolds) {
  perDepartment();
  // A department 1 line holding 30001, the first number of department 3's series.
  put(30001, 1, 1, "2023-04-01", 1, "stray");  // department 1 holds 30001
  const QString path = file("skip.csv");
  write(path, {kHeader, systemLine("1", 1, 3), systemLine("2", 1, 3)});
  vouchers::importSystem(*t.dm().dataSet(), path, vouchers::NewNumbers, {"3", 3});
  // Department 3's new numbers skip 30001: the file's 1 and 2 become 30002 and 30003.
  EXPECT_EQ(keys("FlgT = 3"), (QStringList{"30002-1", "30003-1"}));
}

TEST_F(VoucherCsvTest, SubAccountCodesAndSkippedLines) {
  perDepartment();
  const QString path = file("sub.csv");
  write(path, {kHeader, systemLine("10001", 1, 1, "1", "7", "11300"),
               systemLine("10001", 2, 1, "1", "abc", "11300"), systemLine("10001", 3, 1, "1", ""),
               systemLine("10001", 4, 3),  // another department: skipped
               systemLine("10001", 5, 1).replace(",,,1,,,", ",,,01,,,"),  // "01" is not "1"
               systemLine("10001", 6, 1).replace(",,,1,,,", ",,,,,,")});  // no department
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::KeepNumbers, {"1", 1}), 3);
  QStringList sub;
  db::Query q(db::AAA);
  q.execOrThrow("SELECT COALESCE(LHcode, '∅') FROM denpyou1 ORDER BY Sub_No");
  while (q.next()) sub << q.value(0).toString();
  // "7" is padded to "007", "abc" is stored as "000", and the line without one keeps NULL.
  EXPECT_EQ(sub, (QStringList{"007", "000", "∅"}));
}

TEST_F(VoucherCsvTest, AnEmptyCellKeepsTheStoredValueInModeZero) {
  put(5, 1, 1, "2023-05-01", 100, "元の摘要", 1);
  const QString path = file("keep.csv");
  // Empty debit code, amounts, description and FlgW; the date has no zero padding, and the credit
  // code is 52000.
  write(path, {kHeader, R"(5,1,"2023/5/2","","52000","","",,,"","",,,1,,,)"});
  vouchers::importSystem(*t.dm().dataSet(), path, vouchers::KeepNumbers, {"1", 1});
  // The date and credit code change; 51100, 1000000, the description and FlgW 1 stay as stored.
  EXPECT_EQ(journal(), "5|1|2023-05-02|51100|52000|∅|∅|1000000|1000000|元の摘要|∅|∅|∅|1|∅|∅|1");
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
    EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::KeepNumbers, {"1", 1}), -1);
    EXPECT_TRUE(ui.lastText().startsWith(c.start)) << ui.lastText().toStdString();
    EXPECT_EQ(journal(), before);
  }
  // A key that another department holds, with one series left over from
  // numbers per department.
  perDepartment();
  put(20001, 1, 2, "2023-05-01", 1, "部門2");
  const QString path = file("bad.csv");
  // 10001-1 is sound, but 20001-1 is held by department 2; the refusal also drops 10001-1.
  write(path, {kHeader, systemLine("10001", 1, 1), systemLine("20001", 1, 1)});
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::KeepNumbers, {"1", 1}), -1);
  EXPECT_EQ(ui.lastText(), "3 行目：伝票番号 20001-1 は他の部門の仕訳にあります。");
  EXPECT_EQ(keys(), (QStringList{"1-1", "20001-1"}));
}

TEST_F(VoucherCsvTest, ALockedDataSetRefusesBothImports) {
  const QString system = file("locked.csv");
  write(system, {kHeader, systemLine("7", 1, 1)});
  const QString office = file("office.csv");
  write(office, {kOfficeHeader, "1,,2023/04/01,51100,,100,11100,,100,会費,"});
  // With DataLock set, both imports refuse before reading and nothing is stored.
  t.dm().DataLock = 1;
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), system, vouchers::NewNumbers, {"1", 1}), -1);
  EXPECT_EQ(ui.lastText(), QStringLiteral("データがロックされていますので、変更できません。"));
  EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), office, 1), -1);
  EXPECT_EQ(ui.lastText(), QStringLiteral("データがロックされていますので、変更できません。"));
  EXPECT_TRUE(keys().isEmpty());
}

TEST_F(VoucherCsvTest, OutsideOfficeLinesMakeAVoucherPerDate) {
  // Voucher 41 of department 2 on the day before the year: new vouchers start at 42.
  put(41, 1, 2, "2023-03-31", 1, "old");
  const QString path = file("office.csv");
  write(path,
        {kOfficeHeader, R"(1,本部,2023/04/01,51100,消耗品費,"3,000",11100,現金,"3,000",a"b"c,)",
         "1,本部,2023/4/1,51100,,200,11100,,200,２行目,",
         "1,本部,2023/04/02,51100,,300,11100,,300,読込済,1",  // read before: not taken
         "2,支部,2023/04/02,51100,,400,11100,,400,他部門,",   // another department
         "1,本部,2023/06/30,51100,,500,11100,,500,月末,",     // another date
         "1,本部,2023/04/03,,,600,11100,,600,終わり,",        // no debit code: the end
         "1,本部,2023/04/04,51100,,700,11100,,700,読まない,"});
  EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), path, 1), 5);
  EXPECT_EQ(ui.lastText().toStdString(),
            "仕訳件数【5】のデータ読込が完了しました。\n"
            "7 行目は借方科目が空欄のため、そこで読込を終えました。この行から後の 2 行は"
            "読み込んでいません。");
  EXPECT_EQ(journal("SNo <> 41"),
            "42|1|2023-04-01|51100|11100|∅|∅|30000000|30000000|abc|∅|∅|∅|1|∅|∅|∅\n"
            "42|2|2023-04-01|51100|11100|∅|∅|2000000|2000000|２行目|∅|∅|∅|1|∅|∅|∅\n"
            "44|1|2023-06-30|51100|11100|∅|∅|5000000|5000000|月末|∅|∅|∅|1|∅|∅|∅");
  // Voucher 43 (2 April) was used by the lines not taken.
}

TEST_F(VoucherCsvTest, OutsideOfficeNumbersPerDepartmentAndRefusals) {
  perDepartment();
  const QString path = file("office.csv");
  // Department 3 per department: two lines on 1 April, one on 2 April.
  write(path, {kOfficeHeader, "3,,2023/04/01,51100,,1,11100,,1,a,",
               "3,,2023/04/01,51100,,2,11100,,2,b,", "3,,2023/04/02,51100,,3,11100,,3,c,"});
  EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), path, 3), 3);
  EXPECT_EQ(ui.lastText(), QStringLiteral("仕訳件数【3】のデータ読込が完了しました。"));
  EXPECT_EQ(keys(), (QStringList{"30001-1", "30001-2", "30002-1"}));

  // Three length limits are checked: 500 characters a line, 100 a cell and 18 cells.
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
    // Each file starts with a sound line, which the refusal drops too: the three stored lines
    // stay.
    write(path, {kOfficeHeader, "3,,2023/04/05,51100,,9,11100,,9,ok,", c.line});
    EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), path, 3), -1);
    EXPECT_TRUE(ui.lastText().startsWith(c.message)) << ui.lastText().toStdString();
    EXPECT_EQ(keys().size(), 3);
  }
}

TEST_F(VoucherCsvTest, OfficeDepartmentChoiceRunsTheDepartmentCheck) {
  // Department 9 cannot be chosen; choosing 2 sets both the current code and its text.
  EXPECT_FALSE(TCSV_denpyo::chooseOfficeDepartment(9));  // a summary department
  EXPECT_TRUE(TCSV_denpyo::chooseOfficeDepartment(2));
  EXPECT_EQ(t.dm().CurBumonCode, 2);
  EXPECT_EQ(t.dm().CurBumonStr, "2");
  // The characters /, : and * become underscores, and ".CSV" is added.
  EXPECT_EQ(TCSV_denpyo::proposedFileName(QStringLiteral("A/B:組合*")),
            QStringLiteral("A_B_組合_.CSV"));
}

TEST_F(VoucherCsvTest, ExchangeFormExportsAndImportsAndKeepsItsMode) {
  put(12, 1, 1, "2023-05-01", 3000, "会場費", 0);
  const QString path = file("form.csv");
  {
    // The form takes the data set's department as text, number and name.
    TCSV_Out form;
    form.aBID = "1";
    form.aBBID = 1;
    form.aBumonmei = "部門1";
    form.show();
    // Showing the form activates it, which adds Regist row 501.
    EXPECT_TRUE(t.dm().readRegist(501).has_value());              // appended on activation
    EXPECT_FALSE(find<QWidget>(form, "BumonName")->isVisible());  // one series
    if (qEnvironmentVariableIsSet("KAIKEI_SCREENSHOT_CSVOUT"))
      form.grab().save(qEnvironmentVariable("KAIKEI_SCREENSHOT_CSVOUT"));
    find<QLineEdit>(form, "Edit1")->setText("12");
    // A range end that is not a whole number stops the export with a message and writes no file.
    find<QLineEdit>(form, "Edit2")->setText("x");
    form.chooseSaveFile = [&] { return path; };
    find<QPushButton>(form, "BtnExport")->click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("'x' は有効な整数値ではありません。"));
    EXPECT_FALSE(QFile::exists(path));
    find<QLineEdit>(form, "Edit2")->setText("12");
    find<QPushButton>(form, "BtnExport")->click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("ＣＳＶ出力が完了しました。"));
    EXPECT_EQ(readBack(path).size(), 2);

    // Option 1 imports with new numbers: voucher 12 comes back as 13.
    find<widgets::RadioGroup>(form, "RadioGroup1")->setItemIndex(1);
    form.chooseOpenFile = [&] { return path; };
    find<QPushButton>(form, "BtnImport")->click();
    EXPECT_EQ(ui.lastText(), QStringLiteral(" 1 件の仕訳を読込見ました。"));
    EXPECT_EQ(keys(), (QStringList{"12-1", "13-1"}));
    find<QPushButton>(form, "BtnClose")->click();
  }
  // Closing stores the chosen option as P1 of row 501.
  EXPECT_EQ(t.dm().readRegist(501)->value("P1").toInt(), 1);

  // The office form imports into the chosen department and closes.
  const QString office = file("office.csv");
  write(office, {kOfficeHeader, "2,,2023/04/01,51100,,1,11100,,1,a,"});
  TCSV_denpyo form;
  form.aBID = "1";
  form.aBBID = 1;
  form.show();
  if (qEnvironmentVariableIsSet("KAIKEI_SCREENSHOT_CSVDENPYO"))
    form.grab().save(qEnvironmentVariable("KAIKEI_SCREENSHOT_CSVDENPYO"));
  auto* list = find<QComboBox>(form, "ComboBox1");
  // The list starts on the form's department, 1.
  EXPECT_EQ(list->currentData().toInt(), 1);
  list->setCurrentIndex(list->findData(2));
  form.chooseOpenFile = [&] { return office; };
  find<QPushButton>(form, "BitBtn1")->click();
  EXPECT_EQ(ui.lastText(), QStringLiteral("仕訳件数【1】のデータ読込が完了しました。"));
  // The line goes to department 2 as voucher 14, after 13, and the form closes accepted.
  EXPECT_EQ(keys("FlgT = 2"), QStringList{"14-1"});
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(VoucherCsvTest, MalformedFilesOfBothLayoutsAreRefusedWithTheirLineAndStoreNothing) {
  // Voucher 1 balanced on one line; voucher 2 a compound one of two lines.
  put(1, 1, 1, "2023-05-01", 100, "既存");
  db::exec(db::AAA,
           "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, FlgT) "
           "VALUES (2, 1, '2023-05-02', '51100', NULL, 1000000, NULL, 1), "
           "(2, 2, '2023-05-02', NULL, '11100', NULL, 1000000, 1)");
  const std::string before = digest();
  enum Layout { System, Office };
  struct Case {
    const char* what;
    Layout layout;
    QStringList lines;  // after a sound first line (file line 2)
    QString message;
    // Cases without a mode use kept numbers.
    int mode = vouchers::KeepNumbers;
  };
  // The upper limit as the messages print it.
  const QString limit = Amount::fromYen(Amount::kLimitYen).display();
  const auto at = [](int line, const QString& text) { return texts::atLine(line, text); };
  // Text around one control character.
  const auto with = [](char16_t c) {
    return QStringLiteral("会") + QChar(c) + QStringLiteral("費");
  };
  // A voucher of `count` lines in the system layout, from line number `first` on.
  const auto voucher = [](const QString& sno, int count, int first = 1) {
    QStringList lines;
    for (int sub = first; sub < first + count; ++sub) lines << row(sno, sub);
    return lines;
  };
  // The outside office's lines of one date.
  const auto officeDay = [](int count, const QString& date = "2023/04/02") {
    QStringList lines;
    for (int i = 0; i < count; ++i) lines << "1,," + date + ",51100,,100,11100,,100,a,";
    return lines;
  };
  // The 20-line limit of the entry screen.
  const auto tooMany = [](const QString& voucher) { return texts::tooManyLines(voucher, 20); };
  const QList<Case> cases = {
      // The system layout.
      {"unbalanced voucher",
       System,
       {row("7", 1, {{"Rcode", ""}, {"Rkingaku", ""}}),
        row("7", 2, {{"Lcode", ""}, {"Lkingaku", ""}, {"Rkingaku", "90"}})},
       "3 行目：伝票番号 7 の伝票の借方合計 100 円と貸方合計 90 円が一致しません。"},
      {"unbalanced voucher, new numbers",
       System,
       {row("7", 1, {{"Rcode", ""}, {"Rkingaku", ""}}),
        row("7", 2, {{"Lcode", ""}, {"Lkingaku", ""}, {"Rkingaku", "90"}})},
       "3 行目：伝票番号 7 の伝票の借方合計 100 円と貸方合計 90 円が一致しません。",
       vouchers::NewNumbers},
      {"a stored line rewritten out of balance",
       System,
       {row("1", 1, {{"Lkingaku", ""}, {"Rkingaku", "50"}})},
       at(3, texts::unbalanced(texts::fileVoucher("1"), "100", "50"))},
      {"a stored voucher's other line left out of balance",
       System,
       {row("2", 1,
            {{"hizuke", "2023/05/02"}, {"Rcode", ""}, {"Lkingaku", "999.5"}, {"Rkingaku", ""}})},
       at(3, texts::unbalanced(texts::fileVoucher("2"), "999.5", "100"))},
      {"unknown account",
       System,
       {row("7", 1, {{"Lcode", "ZZZZZ"}})},
       "3 行目：科目コード 'ZZZZZ' は部門 1 の勘定科目にありません（項目 Lcode）。"},
      {"unknown account, credit",
       System,
       {row("7", 1, {{"Rcode", "99999"}})},
       at(3, texts::accountNotInChart("99999", 1, "Rcode"))},
      {"unknown account, new numbers",
       System,
       {row("7", 1, {{"Lcode", "99999"}})},
       at(3, texts::accountNotInChart("99999", 1, "Lcode")),
       vouchers::NewNumbers},
      {"a code longer than its column",
       System,
       {row("7", 1, {{"Lcode", "102109"}})},
       "3 行目：'102109' は項目 Lcode の桁数（5 桁）より長いので読み込めません。"},
      {"a sub-account code longer than its column",
       System,
       {row("7", 1, {{"Lcode", "11300"}, {"LHcode", "1234"}})},
       at(3, texts::codeTooLong("1234", 3, "LHcode"))},
      {"an account that takes no lines",
       System,
       {row("7", 1, {{"Lcode", "10000"}})},
       at(3, texts::accountTakesNoLines("10000", "流動資産", "Lcode"))},
      {"a sub-account not in the chart",
       System,
       {row("7", 1, {{"Rcode", "11300"}, {"RHcode", "9"}})},
       at(3, texts::subAccountNotInChart("009", "11300", 1, "RHcode"))},
      {"an account with sub-accounts without one",
       System,
       {row("7", 1, {{"Lcode", "11300"}})},
       "3 行目：【11300】に補助科目がありませんので登録できません。"},
      {"a sub-account of an account without them",
       System,
       {row("7", 1, {{"LHcode", "001"}})},
       at(3, texts::subAccountNotTaken("001", "51100", "LHcode"))},
      {"a code without its amount",
       System,
       {row("7", 1, {{"Rkingaku", ""}})},
       at(3, texts::incompleteSide("Rcode", "Rkingaku"))},
      {"an amount without its code",
       System,
       {row("7", 1, {{"Lcode", ""}})},
       at(3, texts::incompleteSide("Lcode", "Lkingaku"))},
      {"an impossible date",
       System,
       {row("7", 1, {{"hizuke", "2023/02/30"}})},
       "3 行目：'2023/02/30' は日付として正しくありません（項目 hizuke）。"},
      {"a date long before the year",
       System,
       {row("7", 1, {{"hizuke", "2001/01/01"}})},
       "3 行目：日付 2001/01/01 は会計年度（2023/04/01～2024/03/31）の外にあります。"},
      {"a date long after the year",
       System,
       {row("7", 1, {{"hizuke", "9999/12/31"}})},
       at(3, texts::outsideFiscalYear("9999/12/31", "2023/04/01", "2024/03/31"))},
      {"the day before the year",
       System,
       {row("7", 1, {{"hizuke", "2023/3/31"}})},
       at(3, texts::outsideFiscalYear("2023/03/31", "2023/04/01", "2024/03/31"))},
      {"the day after the year",
       System,
       {row("7", 1, {{"hizuke", "2024/04/01"}})},
       at(3, texts::outsideFiscalYear("2024/04/01", "2023/04/01", "2024/03/31"))},
      {"a new line without a date",
       System,
       {row("7", 1, {{"hizuke", ""}})},
       at(3, texts::noDate("hizuke")),
       vouchers::NewNumbers},
      {"an amount with an exponent",
       System,
       {row("7", 1, {{"Lkingaku", "1e5"}})},
       "3 行目：'1e5' は金額として正しくありません（項目 Lkingaku）。金額は数字で書き、"
       "符号と小数点（小数 4 桁まで）のほかは使えません。"},
      {"an amount with commas",
       System,
       {row("7", 1, {{"Rkingaku", R"("1,2,3")"}})},
       at(3, texts::notPlainAmount("1,2,3", "Rkingaku"))},
      {"an amount with five places",
       System,
       {row("7", 1, {{"Lkingaku", "100.12345"}})},
       at(3, texts::notPlainAmount("100.12345", "Lkingaku"))},
      {"an amount in full-width digits",
       System,
       {row("7", 1, {{"Lkingaku", "１００"}})},
       at(3, texts::notPlainAmount("１００", "Lkingaku"))},
      {"an amount with two signs",
       System,
       {row("7", 1, {{"Lkingaku", "+-100"}})},
       at(3, texts::notPlainAmount("+-100", "Lkingaku"))},
      {"an amount with two points",
       System,
       {row("7", 1, {{"Lkingaku", "1.0.0"}})},
       at(3, texts::notPlainAmount("1.0.0", "Lkingaku"))},
      {"an amount beyond the limit",
       System,
       {row("7", 1, {{"Lkingaku", "100000000000"}, {"Rkingaku", "100000000000"}})},
       "3 行目：'100000000000' は金額の上限（" + limit + " 円）を超えています（項目 Lkingaku）。"},
      {"a negative amount beyond the limit",
       System,
       {row("7", 1, {{"Lkingaku", "-99999999999.9999"}, {"Rkingaku", "-100000000000"}})},
       at(3, texts::beyondAmountLimit("-100000000000", limit, "Rkingaku"))},
      {"an amount of thirty digits",
       System,
       {row("7", 1,
            {{"Lkingaku", "000000000000000000000000000001"},
             {"Rkingaku", "100000000000000000000000000000"}})},
       at(3, texts::beyondAmountLimit("100000000000000000000000000000", limit, "Rkingaku"))},
      {"two lines of one key",
       System,
       {row("7", 1), row("7", 1, {{"tekiyou1", "二度目"}})},
       "4 行目：伝票番号 7、行番号 1 は 3 行目と重複しています。"},
      {"two lines of one key, new numbers",
       System,
       {row("7", 1), row("7", 1)},
       at(4, texts::duplicateKey("7", "1", 3)),
       vouchers::NewNumbers},
      {"a voucher number beyond its column",
       System,
       {row("99999999999", 1)},
       at(3, texts::numberOutOfRange("99999999999", "SNo"))},
      {"a line number that is not a whole number",
       System,
       {row("7", 1, {{"Sub_No", "1.5"}})},
       at(3, texts::notAnInteger("1.5", "Sub_No"))},
      {"an apportioned line without an apportioned account",
       System,
       {row("990001", 1, {{"FlgT", "0"}, {"Lcode", "11300"}, {"LHcode", "001"}})},
       at(3, texts::kNotApportioned)},
      {"an apportioned line of two apportioned accounts",
       System,
       {row("990001", 1, {{"FlgT", "0"}, {"Rcode", "52000"}})},
       at(3, texts::kBothApportioned)},
      {"an apportioned compound line",
       System,
       {row("990001", 1, {{"FlgT", "0"}, {"Rkingaku", ""}, {"Rcode", ""}}),
        row("990001", 2, {{"FlgT", "0"}, {"Lkingaku", ""}, {"Lcode", ""}})},
       at(3, texts::kApportionedCompound)},
      {"a description holding a NUL",
       System,
       {row("7", 1, {{"tekiyou1", with(0)}})},
       at(3, texts::controlCharacter(0, "tekiyou1"))},
      {"a description holding a tab",
       System,
       {row("7", 1, {{"tekiyou2", with(u'\t')}})},
       "3 行目：摘要に使えない制御文字（U+0009）があります（項目 tekiyou2）。改行やタブなどの"
       "見えない文字を除いてください。"},
      {"a description holding a line break inside its quotes",
       System,
       {row("7", 1, {{"tekiyou1", "会\r\n費"}}), row("7", 2)},
       at(3, texts::controlCharacter(0x0D, "tekiyou1")),
       vouchers::NewNumbers},
      {"a line of a department and a date only",
       System,
       {R"(7,1,"2023/05/01","","","","",,,"","",,,1,,,)"},
       "3 行目：科目コードも金額も摘要もない行は登録できません。"},
      {"a line of a department and a date only, new numbers",
       System,
       {row("7", 1), R"(7,2,"2023/05/01","","","","",,,"","",,,1,,,)"},
       at(4, texts::kEmptyLine),
       vouchers::NewNumbers},
      {"a voucher of a description only",
       System,
       {row("7", 1, {{"Lcode", ""}, {"Rcode", ""}, {"Lkingaku", ""}, {"Rkingaku", ""}})},
       "3 行目：伝票番号 7 の伝票には科目コードと金額のある行がありません。"},
      {"a voucher of descriptions only, new numbers",
       System,
       {row("7", 1, {{"Lcode", ""}, {"Rcode", ""}, {"Lkingaku", ""}, {"Rkingaku", ""}}),
        row("7", 2, {{"Lcode", ""}, {"Rcode", ""}, {"Lkingaku", ""}, {"Rkingaku", ""}})},
       at(3, texts::noAccountLines(texts::fileVoucher("7"))),
       vouchers::NewNumbers},
      {"a line of a department and a date only moving one line of a stored voucher",
       System,
       {R"(2,1,"2023/05/10","","","","",,,"","",,,1,,,)"},
       at(3, texts::twoDates(texts::fileVoucher("2"), "2023/05/02", "2023/05/10"))},
      {"a line of a stored voucher moved to another date with its other line left",
       System,
       {row("2", 2,
            {{"hizuke", "2023/05/10"}, {"Lcode", ""}, {"Lkingaku", ""}, {"Rkingaku", "100"}})},
       at(3, texts::twoDates(texts::fileVoucher("2"), "2023/05/02", "2023/05/10"))},
      {"a line added to a stored voucher on another date",
       System,
       {row("1", 2, {{"hizuke", "2023/05/03"}, {"Rkingaku", ""}, {"Rcode", ""}}),
        row("1", 3, {{"hizuke", "2023/05/03"}, {"Lkingaku", ""}, {"Lcode", ""}})},
       at(3, texts::twoDates(texts::fileVoucher("1"), "2023/05/01", "2023/05/03"))},
      {"a voucher of two dates",
       System,
       {row("7", 1), row("7", 2, {{"hizuke", "2023/05/03"}})},
       at(4, texts::twoDates(texts::fileVoucher("7"), "2023/05/01", "2023/05/03"))},
      {"a voucher of two dates, new numbers",
       System,
       {row("7", 1), row("7", 2, {{"hizuke", "2023/05/03"}})},
       at(4, texts::twoDates(texts::fileVoucher("7"), "2023/05/01", "2023/05/03")),
       vouchers::NewNumbers},
      {"a line with more columns than the layout has",
       System,
       {row("7", 1) + ",x"},
       at(3, texts::kTooManyColumns)},
      {"a line with more columns than the layout has, new numbers",
       System,
       {row("7", 1), row("7", 2) + ","},
       at(4, texts::kTooManyColumns),
       vouchers::NewNumbers},
      {"a line of a voucher the file leaves on two dates",
       System,
       {row("7", 1, {{"hizuke", "2023/05/03"}}), row("8", 1), row("7", 2)},
       at(5, texts::twoDates(texts::fileVoucher("7"), "2023/05/03", "2023/05/01"))},
      {"a voucher of 21 lines", System, voucher("7", 21),
       "23 行目：伝票番号 7 の伝票が 20 行を超えています。伝票入力画面で扱える伝票は 1 枚 20 "
       "行までですので、伝票を分けてください。"},
      {"a voucher of 21 lines, new numbers", System, voucher("7", 21),
       at(23, tooMany(texts::fileVoucher("7"))), vouchers::NewNumbers},
      {"a stored voucher of 2 lines given 19 more", System, voucher("2", 19, 3),
       at(21, tooMany(texts::fileVoucher("2")))},

      {"unbalanced voucher",
       Office,
       {"1,,2023/04/02,51100,,100,11100,,100,a,", "1,,2023/04/02,51100,,50,,,,b,"},
       "3 行目：この行から始まる 2023/04/02 の伝票の借方合計 150 円と貸方合計 100 円が"
       "一致しません。"},
      {"unbalanced voucher after a line not taken",
       Office,
       {"2,,2023/04/02,51100,,100,11100,,100,a,", "1,,2023/04/02,52000,,50,,,,b,",
        "1,,2023/04/03,52000,,50,11100,,50,c,"},
       at(4, texts::unbalanced(texts::officeVoucher("2023/04/02"), "50", "0"))},
      {"unknown account",
       Office,
       {"1,,2023/04/02,ZZZZZ,,100,11100,,100,a,"},
       at(3, texts::accountNotInChart("ZZZZZ", 1, "借方科目"))},
      {"unknown credit account",
       Office,
       {"1,,2023/04/02,51100,,100,99999,,100,a,"},
       "3 行目：科目コード '99999' は部門 1 の勘定科目にありません（項目 貸方科目）。"},
      {"a code longer than its column",
       Office,
       {"1,,2023/04/02,102109,,100,11100,,100,a,"},
       at(3, texts::codeTooLong("102109", 5, "借方科目"))},
      {"a code without its amount",
       Office,
       {"1,,2023/04/02,51100,,100,11100,,,a,"},
       at(3, texts::incompleteSide("貸方科目", "貸方金額"))},
      {"an impossible date",
       Office,
       {"1,,2025/02/30,51100,,100,11100,,100,a,"},
       "3 行目：'2025/02/30' は日付として正しくありません（項目 日付）。"},
      {"a date that is none",
       Office,
       {"1,,hello,51100,,100,11100,,100,a,"},
       at(3, texts::notADate("hello", "日付"))},
      {"no date", Office, {"1,,,51100,,100,11100,,100,a,"}, at(3, texts::noDate("日付"))},
      {"a date before the year",
       Office,
       {"1,,2001/01/01,51100,,100,11100,,100,a,"},
       at(3, texts::outsideFiscalYear("2001/01/01", "2023/04/01", "2024/03/31"))},
      {"a date after the year",
       Office,
       {"1,,9999/12/31,51100,,100,11100,,100,a,"},
       at(3, texts::outsideFiscalYear("9999/12/31", "2023/04/01", "2024/03/31"))},
      {"an amount with an exponent",
       Office,
       {"1,,2023/04/02,51100,,1e5,11100,,1e5,a,"},
       at(3, texts::notPlainAmount("1e5", "借方金額"))},
      {"an amount with five places",
       Office,
       {"1,,2023/04/02,51100,,100.12345,11100,,100.12345,a,"},
       at(3, texts::notPlainAmount("100.12345", "借方金額"))},
      {"an amount beyond the limit",
       Office,
       {"1,,2023/04/02,51100,,1,11100,,100000000000,a,"},
       at(3, texts::beyondAmountLimit("100000000000", limit, "貸方金額"))},
      {"an unclosed quote swallowing the read marker",
       Office,
       {R"(1,,2023/04/02,51100,,100,11100,,100,"abc,1)"},
       at(3, core::unclosedQuoteText())},
      {"a quote closed beyond where the line is cut",
       Office,
       {R"(1,,2023/04/02,51100,,100,11100,,100,")" + QString(600, u'x') + "\",1"},
       at(3, texts::kLineTooLong)},
      {"a description holding a NUL",
       Office,
       {"1,,2023/04/02,51100,,100,11100,,100," + with(0) + ","},
       at(3, texts::controlCharacter(0, "摘要"))},
      {"a description holding an escape",
       Office,
       {"1,,2023/04/02,51100,,100,11100,,100," + with(0x1B) + ","},
       at(3, texts::controlCharacter(0x1B, "摘要"))},
      {"a voucher of 21 lines", Office, officeDay(21),
       "23 行目：2023/04/02 の伝票が 20 行を超えています。伝票入力画面で扱える伝票は 1 枚 20 "
       "行までですので、伝票を分けてください。"},
      {"a voucher of 21 lines taken among lines not taken", Office,
       officeDay(10) + QStringList{"2,,2023/04/02,51100,,100,11100,,100,他部門,"} + officeDay(11),
       at(24, tooMany(texts::officeDay("2023/04/02")))},
  };
  for (const Case& c : cases) {
    const QString path = file("bad.csv");
    if (c.layout == System) {
      write(path, QStringList{kHeader, row("6", 1)} + c.lines);
      EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, c.mode, {"1", 1}), -1) << c.what;
    } else {
      write(path, QStringList{kOfficeHeader, "1,,2023/04/01,51100,,100,11100,,100,ok,"} + c.lines);
      EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), path, 1), -1) << c.what;
    }
    EXPECT_EQ(ui.lastText().toStdString(), c.message.toStdString()) << c.what;
    EXPECT_EQ(digest(), before) << c.what;
  }
}

TEST_F(VoucherCsvTest, SoundFilesOfEveryShapeAreTaken) {
  // Voucher 2: a compound voucher of two lines.
  db::exec(db::AAA,
           "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, FlgT) "
           "VALUES (2, 1, '2023-05-02', '51100', NULL, 1000000, NULL, 1), "
           "(2, 2, '2023-05-02', NULL, '11100', NULL, 1000000, 1)");
  const QString longText = QString(100, u'長');  // 200 bytes
  const QString path = file("sound.csv");
  write(path,
        {kHeader,
         // Line 1 of voucher 2 rewritten: it balances with the stored line 2.
         row("2", 1,
             {{"hizuke", "2023/05/02"}, {"Rcode", ""}, {"Rkingaku", ""}, {"tekiyou1", "書き換え"}}),
         // A compound voucher: a debit line and a credit line.
         row("3", 1, {{"Rcode", ""}, {"Rkingaku", ""}}),
         row("3", 2, {{"Lcode", ""}, {"Lkingaku", ""}, {"Rcode", "11300"}, {"RHcode", "7"}}),
         // The largest amounts, signs and places; descriptions too long.
         row("4", 1,
             {{"Lkingaku", "99999999999.9999"},
              {"Rkingaku", "+99999999999.9999"},
              {"tekiyou1", longText},
              {"tekiyou2", longText}}),
         row("4", 2, {{"Lkingaku", " -0.5 "}, {"Rkingaku", "-.5"}}),
         // An apportioned line.
         row("990001", 1, {{"FlgT", "0"}, {"hizuke", "2024/03/31"}})});
  // All six lines go in, and the message counts the two descriptions cut.
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::KeepNumbers, {"1", 1}), 6);
  EXPECT_EQ(ui.lastText().toStdString(),
            " 6 件の仕訳を読込見ました。\n"
            "長すぎる摘要 2 件は、40 バイト（全角 20 文字）までに切り詰めました。");
  // 2-2 is left as stored; 99999999999.9999 is stored as 999999999999999, and each 100-character
  // description is cut to 20.
  EXPECT_EQ(journal("SNo IN (2, 4)"),
            "2|1|2023-05-02|51100|∅|∅|∅|1000000|∅|書き換え|∅|∅|∅|1|∅|∅|∅\n"
            "2|2|2023-05-02|∅|11100|∅|∅|∅|1000000|∅|∅|∅|∅|1|∅|∅|∅\n"
            "4|1|2023-05-01|51100|11100|∅|∅|999999999999999|999999999999999|" +
                QString(20, u'長').toStdString() + "|" + QString(20, u'長').toStdString() +
                "|∅|∅|1|∅|∅|∅\n"
                "4|2|2023-05-01|51100|11100|∅|∅|-5000|-5000|摘要|∅|∅|∅|1|∅|∅|∅");
  EXPECT_EQ(keys("SNo = 3 OR SNo = 990001"), (QStringList{"3-1", "3-2", "990001-1"}));

  // The outside office: a compound voucher; a line not taken keeps its
  // unreadable or earlier date and only counts towards the numbering; a
  // quoted amount drops its commas; the layout has no sub-account columns,
  // so an account with sub-accounts is taken without one.
  db::exec(db::AAA, "DELETE FROM denpyou1");
  const QString office = file("office.csv");
  write(office,
        {kOfficeHeader, "1,,2022/04/01,51100,,100,11100,,100,去年,1",
         "2,,hello,51100,,100,11100,,100,他部門,", R"(1,,2023/04/02,51100,,"1,000",,,,借方,)",
         "1,,2023/04/02,,,,11100,,1000," + longText + ","});
  // The last line has no debit code: the reading ends before it.
  EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), office, 1), -1);
  EXPECT_EQ(ui.lastText().toStdString(),
            texts::atLine(4, texts::unbalanced(texts::officeVoucher("2023/04/02"), "1,000", "0"))
                .toStdString());
  write(office,
        {kOfficeHeader, "1,,2022/04/01,51100,,100,11100,,100,去年,1",
         "2,,hello,51100,,100,11100,,100,他部門,", R"(1,,2023/04/02,51100,,"1,000",,,,借方,)",
         "1,,2023/04/02,52000,,0,11300,,1000," + longText + ","});
  // 4 lines read; the two not taken only use numbers 1 and 2, so the stored voucher is 3.
  EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), office, 1), 4);
  EXPECT_EQ(ui.lastText().toStdString(),
            "仕訳件数【4】のデータ読込が完了しました。\n"
            "長すぎる摘要 1 件は、40 バイト（全角 20 文字）までに切り詰めました。");
  EXPECT_EQ(journal(),
            "3|1|2023-04-02|51100|∅|∅|∅|10000000|∅|借方|∅|∅|∅|1|∅|∅|∅\n"
            "3|2|2023-04-02|52000|11300|∅|∅|0|10000000|" +
                QString(20, u'長').toStdString() + "|∅|∅|∅|1|∅|∅|∅");
}

TEST_F(VoucherCsvTest, VoucherTotalsNeverWrap) {
  // 9,224 of the largest amounts pass the 64-bit units: the sum is refused,
  // never compared after wrapping round.
  vouchers::VoucherTotals totals;
  // The largest amount allowed, in raw units.
  const Amount largest = Amount::fromRaw(Amount::kLimitRaw);
  // Each add puts the same amount on both sides, so the totals stay equal up to this point.
  for (int i = 0; i < 9223; ++i) ASSERT_TRUE(totals.add(largest, largest));
  EXPECT_TRUE(totals.balanced());
  // The next add would pass the 64-bit range: it is refused, and balanced() then stays false.
  EXPECT_FALSE(totals.add(largest, largest));
  EXPECT_FALSE(totals.balanced());
  EXPECT_EQ(totals.problem(texts::fileVoucher("7")).toStdString(),
            "伝票番号 7 の伝票の金額の合計が大きすぎます。");
}

TEST_F(VoucherCsvTest, OfficeImportTakesDepartmentZeroAndRefusesASummaryDepartment) {
  // Department 0 as a data set holds it: the total, not an input department.
  db::exec(db::AAA, "UPDATE BUMON SET F1 = NULL, F4 = 0 WHERE code = 0");
  const QString office = file("office.csv");
  write(office,
        {kOfficeHeader, "0,,2023/04/01,51100,,1000,11100,,1000,按分,",
         "1,,2023/04/01,51100,,5,11100,,5,部門1,", "9,,2023/04/02,51100,,7,11100,,7,集計,"});
  const std::string before = digest();
  // Opens the office form, chooses the department and imports, returning how the dialog ended.
  const auto run = [&](int department) {
    TCSV_denpyo form;
    form.aBID = "1";
    form.aBBID = 1;
    form.show();
    auto* list = find<QComboBox>(form, "ComboBox1");
    list->setCurrentIndex(list->findData(department));
    form.chooseOpenFile = [&] { return office; };
    find<QPushButton>(form, "BitBtn1")->click();
    return form.result();
  };
  // A summary department holds no lines of its own: refused, the form stays.
  EXPECT_EQ(run(9), QDialog::Rejected);
  EXPECT_EQ(ui.lastText().toStdString(), "ここは入力部門ではないので、選択できません。");
  EXPECT_EQ(digest(), before);
  // The import itself refuses department 9 as the form does.
  EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), office, 9), -1);
  EXPECT_EQ(ui.lastText().toStdString(), "ここは入力部門ではないので、選択できません。");
  EXPECT_EQ(digest(), before);

  EXPECT_EQ(run(0), QDialog::Accepted);
  // Three lines read, but only department 0's is stored, as voucher 1 with FlgT 0.
  EXPECT_EQ(ui.lastText().toStdString(), texts::officeImported(3).toStdString());
  EXPECT_EQ(t.dm().CurBumonCode, 0);
  EXPECT_EQ(journal(), "1|1|2023-04-01|51100|11100|∅|∅|10000000|10000000|按分|∅|∅|∅|0|∅|∅|∅");

  // Its lines are the apportioned ones.
  db::exec(db::AAA, "DELETE FROM denpyou1");
  // 11100 against 11100 has no apportioned account.
  write(office, {kOfficeHeader, "0,,2023/04/01,11100,,1000,11100,,1000,按分なし,"});
  EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), office, 0), -1);
  EXPECT_EQ(ui.lastText().toStdString(), texts::atLine(2, texts::kNotApportioned).toStdString());
  // Debit 1,000 and credit 999 are unequal, which is refused as a compound apportioned line.
  write(office, {kOfficeHeader, "0,,2023/04/01,11100,,1000,52000,,999,按分,"});
  EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), office, 0), -1);
  EXPECT_EQ(ui.lastText().toStdString(),
            texts::atLine(2, texts::kApportionedCompound).toStdString());
  EXPECT_TRUE(keys().isEmpty());
}

TEST_F(VoucherCsvTest, AVoucherAsLongAsTheEntryScreenHoldsIsTaken) {
  // Voucher 2 holds two lines: the file fills it to 20.
  put(2, 1, 1, "2023-05-01", 100, "既存");
  put(2, 2, 1, "2023-05-01", 100, "既存");
  QStringList system{kHeader};
  for (int sub = 1; sub <= 20; ++sub) system << row("7", sub);
  for (int sub = 3; sub <= 20; ++sub) system << row("2", sub);
  // The outside office: 20 lines taken, one of another department among them.
  QStringList office{kOfficeHeader};
  for (int i = 1; i <= 21; ++i)
    office << (i == 8 ? "2,,2023/04/02,51100,,100,11100,,100,他部門,"
                      : "1,,2023/04/02,51100,,100,11100,,100,a,");
  const QString systemPath = file("twenty.csv");
  const QString officePath = file("office.csv");
  write(systemPath, system);
  write(officePath, office);
  // With kept numbers voucher 2 fills to 20 lines; with new numbers the same 38 lines go in again.
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), systemPath, vouchers::KeepNumbers, {"1", 1}),
            38);
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), systemPath, vouchers::NewNumbers, {"1", 1}),
            38);
  // 21 lines read, 20 taken, all on 2 April.
  EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), officePath, 1), 21);
  // The largest voucher holds exactly 20 lines.
  EXPECT_EQ(db::scalar(db::AAA,
                       "SELECT COUNT(*) FROM denpyou1 GROUP BY SNo "
                       "ORDER BY COUNT(*) DESC LIMIT 1")
                .toInt(),
            20);
  // A data set of 99 lines per voucher takes longer ones.
  t.dm().MaxGyou = 99;
  // Voucher 7 now has 21 lines, taken with MaxGyou at 99.
  system << row("7", 21);
  write(systemPath, system);
  const int before = db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1").toInt();
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), systemPath, vouchers::NewNumbers, {"1", 1}),
            39);
  EXPECT_EQ(db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1").toInt(), before + 39);
}

TEST_F(VoucherCsvTest, AReadingEndedEarlySaysWhereAndWhatItLeft) {
  const QString path = file("blank.csv");
  // Lines after a blank one, an empty spreadsheet row not among them.
  write(path, {kHeader, row("7", 1), "", row("8", 1), ",,,,,,,,,,,,,,,,", row("9", 1)});
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::NewNumbers, {"1", 1}), 1);
  // Of the three lines after it, the empty row of 17 cells is not counted: 2 left.
  EXPECT_EQ(ui.lastText().toStdString(),
            " 1 件の仕訳を読込見ました。\n"
            "3 行目が空白行のため、そこで読込を終えました。その後の 2 行は読み込んでいません。");
  // Nothing but blank lines and empty rows after it: the file simply ends.
  write(path, {kHeader, row("7", 1), "", "", ",,,,,,,,,,,,,,,,"});
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::NewNumbers, {"1", 1}), 1);
  EXPECT_EQ(ui.lastText(), QStringLiteral(" 1 件の仕訳を読込見ました。"));

  // The office layout stops at a blank line the same way: 1 line left.
  write(path, {kOfficeHeader, "1,,2023/04/01,51100,,1,11100,,1,a,", "",
               "1,,2023/04/02,51100,,1,11100,,1,b,"});
  EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), path, 1), 1);
  EXPECT_EQ(ui.lastText().toStdString(),
            "仕訳件数【1】のデータ読込が完了しました。\n"
            "3 行目が空白行のため、そこで読込を終えました。その後の 1 行は読み込んでいません。");
  // An empty row of 11 cells and a blank line after it add no note.
  write(path, {kOfficeHeader, "1,,2023/04/01,51100,,1,11100,,1,a,", ",,,,,,,,,,", ""});
  EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), path, 1), 1);
  EXPECT_EQ(ui.lastText(), QStringLiteral("仕訳件数【1】のデータ読込が完了しました。"));
}

TEST_F(VoucherCsvTest, ALineOfDescriptionsOnlyComesBackAsTheEntryScreenWritesIt) {
  // Voucher 3: a line and a line of descriptions only below it.
  put(3, 1, 1, "2023-05-01", 100, "会費");
  db::exec(db::AAA,
           "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, tekiyou1, FlgT) "
           "VALUES (3, 2, '2023-05-01', '５月分', 1)");
  const QString path = file("memo.csv");
  // The export, read back with new numbers, gives voucher 4.
  vouchers::exportRange(3, 3, path, core::Access());
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::NewNumbers, {"1", 1}), 2);
  // Voucher 4 matches voucher 3 column for column, the description-only line included, apart from
  // its number.
  EXPECT_EQ(lines("SNo = 4"), (QStringList{lines("SNo = 3")[0].replace("3|1|", "4|1|"),
                                           lines("SNo = 3")[1].replace("3|2|", "4|2|")}));
}

TEST_F(VoucherCsvTest, KeptNumbersMoveAStoredVoucherToAnotherDateOnlyWhole) {
  // Voucher 2: a compound voucher of two lines on 2023/05/02.
  db::exec(db::AAA,
           "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, FlgT) "
           "VALUES (2, 1, '2023-05-02', '51100', NULL, 1000000, NULL, 1), "
           "(2, 2, '2023-05-02', NULL, '11100', NULL, 1000000, 1)");
  const std::string before = digest();
  // A line of department and date only: one line of the voucher would move.
  const QString path = file("move.csv");
  // A line of department and date only, empty amounts keeping the stored ones, and the line number
  // as %1.
  const QString dateOnly = R"(2,%1,"2023/05/10","","","","",,,"","",,,1,,,)";
  write(path, {kHeader, dateOnly.arg(1)});
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::KeepNumbers, {"1", 1}), -1);
  EXPECT_EQ(ui.lastText(),
            texts::atLine(2, texts::twoDates(texts::fileVoucher("2"), "2023/05/02", "2023/05/10")));
  EXPECT_EQ(digest(), before);
  // Both lines: the voucher moves whole.
  write(path, {kHeader, dateOnly.arg(1), dateOnly.arg(2)});
  EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), path, vouchers::KeepNumbers, {"1", 1}), 2);
  // Every line of voucher 2 is now on 10 May.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT GROUP_CONCAT(DISTINCT hizuke) FROM denpyou1 WHERE SNo = 2")
                .toString(),
            QStringLiteral("2023-05-10"));
}

TEST_F(VoucherCsvTest, AControlByteInADescriptionIsNamedAsTheFileHoldsIt) {
  // The bytes as the file holds them, whatever a converter makes of them.
  const auto writeBytes = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  };
  const std::string before = digest();
  // DEL and two control bytes, each placed inside a description in both layouts.
  for (const char byte : {'\x7f', '\x1a', '\x1c'}) {
    const QByteArray text = QByteArray("a") + byte + "b";
    const QString system = file("control.csv");
    writeBytes(system, cp932::encode(QString::fromUtf8(kHeader)) + "\r\n" +
                           R"(7,1,"2023/05/01","51100","11100","","",100,100,")" + text +
                           R"(","",,,1,,,)" + "\r\n");
    EXPECT_EQ(vouchers::importSystem(*t.dm().dataSet(), system, vouchers::NewNumbers, {"1", 1}),
              -1);
    // The message names the byte's own value as a code point.
    EXPECT_EQ(ui.lastText(),
              texts::atLine(2, texts::controlCharacter(uchar(byte), QStringLiteral("tekiyou1"))));
    const QString office = file("control-office.csv");
    writeBytes(office, cp932::encode(QString::fromUtf8(kOfficeHeader)) + "\r\n" +
                           "1,,2023/04/02,51100,,100,11100,,100," + text + ",\r\n");
    EXPECT_EQ(vouchers::importOutsideOffice(*t.dm().dataSet(), office, 1), -1);
    EXPECT_EQ(ui.lastText(),
              texts::atLine(2, texts::controlCharacter(uchar(byte), QStringLiteral("摘要"))));
  }
  // No refused file left anything.
  EXPECT_EQ(digest(), before);
  // The code page's bytes below 0x80 are the same characters both ways.
  for (const char16_t c : {u'\x1a', u'\x1c', u'\x7f'}) {
    // These bytes and characters map to each other unchanged, so a message can name the byte as a
    // character.
    EXPECT_EQ(cp932::encode(QString(QChar(c))), QByteArray(1, char(c)));
    EXPECT_EQ(cp932::decode(QByteArray(1, char(c))), QString(QChar(c)));
  }
}
