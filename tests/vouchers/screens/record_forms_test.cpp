// The record forms (調書): the classing of journal lines, the levels, the
// budget figures, the texts and seal titles of each format, and the option
// form.

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "books/ReportItems.h"
#include "core/services/Clock.h"
#include "core/services/ScreenRequests.h"
#include "core/session/Access.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "vouchers/print/RecordFormTexts.h"
#include "vouchers/print/RecordForms.h"
#include "vouchers/screens/U_cyosyosettei.h"

namespace rf = vouchers::recordforms;
using reportitems::printed;

namespace {

// Each test starts from the accounts, budget, departments and work tables SetUp writes; TearDown
// resets the previewer and fixed clock that tests install, so nothing of them reaches the next
// test.
class RecordFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The four flags go into kamoku as given; the tests below show their effect, e.g. 50000, 51000
    // and 51200 become the levels printed above 51210.
    struct Account {
      const char* code;
      const char* name;
      int FlgA, FlgB, FlgC, FlgE;
    };
    // Cash, a balance-sheet pair, income, and an expense class with its levels.
    for (const Account& a :
         {Account{"11100", "現　金", 0, 1, 0, 0}, Account{"11200", "普通預金", 0, 1, 0, 0},
          Account{"41100", "組合費収入", 0, 2, 1, 0}, Account{"50000", "事　業　費", 3, 2, 0, 0},
          Account{"51000", "会議費", 2, 2, 0, 0}, Account{"51100", "会場費", 0, 2, 0, 0},
          Account{"51200", "飲食費計", 1, 2, 0, 0},
          Account{"51210", "飲食費／弁　当", 0, 2, 0, 1}}) {
      // Names are UTF-8 literals passed through QString::fromUtf8, so the Japanese text reaches
      // the table unchanged.
      db::exec(db::AAA,
               R"(INSERT INTO kamoku (code, "科目名", FlgA, FlgB, FlgC, FlgE)
                  VALUES (?, ?, ?, ?, ?, ?))",
               {a.code, QString::fromUtf8(a.name), a.FlgA, a.FlgB, a.FlgC, a.FlgE});
    }
    // Department 1's row for 51100 holds a budget of 100,000 yen, from which
    // BudgetFiguresOfTheAccount and Format12 derive their remaining figures.
    db::exec(db::AAA,
             R"(INSERT INTO Mkamoku (B_ID, code, "科目名", FlgB, FlgC, "予算")
                VALUES (1, '51100', '会場費', 2, 0, ?))",
             {db::moneyToSql(Amount::fromYen(100000))});
    t.addDepartment(0, false, false);
    // Department 0 plus departments 1 to 5, the third argument true only for department 1; the
    // FlgT value of each journal line below names one of these.
    for (int d = 1; d <= 5; ++d) t.addDepartment(d, true, d == 1);
    // The organisation name that heads Format4's forms, e.g. memoHoujin followed by the form's
    // kind.
    db::exec(db::WWW, R"(INSERT INTO head ("法人名") VALUES ('テスト労働組合'))");
    // Department 1 matches the B_ID of the Mkamoku row above.
    t.dm().CurBumonCode = 1;
    // Runs once per test, after the data and before any build, reportRows or run below.
    rf::prepareTables(core::Access());
  }
  // Empty values undo the previewer print() installs and the time the clock tests fix.
  void TearDown() override {
    report::setPreviewer({});
    core::Clock::setFixed({});
  }

  // The same amount goes on both sides, so every line balances by itself; flgT is the line's
  // department.
  static void put(int sno, int sub, const char* date, const char* lcode, const char* rcode,
                  qint64 yen, int flgT = 1, const char* tekiyou1 = "", const char* tekiyou2 = "") {
    // Amounts are stored in raw units, not yen, which is why readers divide by Amount::kScale.
    const QVariant amount = db::moneyToSql(Amount::fromYen(yen));
    db::exec(db::AAA,
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, "
             "tekiyou1, tekiyou2, FlgT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {sno, sub, QString::fromUtf8(date), QString::fromUtf8(lcode), QString::fromUtf8(rcode),
              amount, amount, QString::fromUtf8(tekiyou1), QString::fromUtf8(tekiyou2), flgT});
  }
  // One row of Cyosyo as "kubun kin yobi1 kamokumei".
  static QStringList cyosyo() {
    // A NULL kubun or kin shows as "-", so a line the build leaves unclassed reads "- -  " with
    // its empty account fields.
    QStringList rows;
    db::Query q(db::WWW);
    q.execOrThrow("SELECT kubun, kin, yobi1, kamokumei FROM Cyosyo ORDER BY SNo, SubNo");
    while (q.next())
      rows << QStringLiteral("%1 %2 %3 %4")
                  .arg(q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString(),
                       q.value(1).isNull() ? QStringLiteral("-")
                                           : QString::number(db::moneyFromSql(q.value(1)).yen()),
                       q.value(2).toString(), q.value(3).toString());
    return rows;
  }
  // Runs a format and hands each prepared preview to check.
  int print(const rf::Request& request, const std::function<void(report::Report&, int)>& check) {
    // check gets the zero-based index of each preview; callers compare rf::run's result with the
    // number of previews they expect.
    int previews = 0;
    report::setPreviewer([&](report::Report& r, QWidget*) {
      // A report that fails to prepare is reported with its error text, and check still runs on
      // it.
      EXPECT_TRUE(r.prepare()) << r.errorString().toStdString();
      check(r, previews++);
      // With KAIKEI_CYOSYO_PDF naming a folder, each preview is also saved there as
      // format<format+1>_<count>.pdf, the count taken after the increment, e.g. format 0's first
      // preview as format1_1.pdf.
      if (const QByteArray dir = qgetenv("KAIKEI_CYOSYO_PDF"); !dir.isEmpty())
        r.exportPdf(QDir(QString::fromLocal8Bit(dir))
                        .filePath(QStringLiteral("format%1_%2.pdf")
                                      .arg(request.options.format + 1)
                                      .arg(previews)));
    });
    // No parent widget; every report this run prepares reaches the previewer above.
    return rf::run(*t.dm().dataSet(), request, nullptr);
  }
  // Eight seal titles with the fifth empty and three pairs of a body and a person; the range goes
  // in as text so that the run itself checks it is a whole number.
  static rf::Request request(int format, int from, int to) {
    rf::Request r;
    r.options.format = format;
    r.options.year = QStringLiteral("2023年度");
    r.options.titles = {"委員長", "副委員長", "書記長", "会計", "", "監査", "七", "八"};
    r.options.pairs = {"県職労", "県職太郎", "連合会", "連合花子", "病院労組", "病院次郎"};
    r.fromNo = QString::number(from);
    r.toNo = QString::number(to);
    return r;
  }

  // t holds the test data set and its TDM; ui records the messages the code shows, read back with
  // texts() and emptied with clear().
  TestDM t;
  ScriptedUi ui;
};

TEST_F(RecordFormsTest, ClassesEachLineByItsAccounts) {
  // One voucher, five lines: each case below expects one Cyosyo row per line, in line order.
  put(1, 1, "2023-04-10", "51100", "11100", 1000);  // expense / cash
  put(1, 2, "2023-04-10", "11100", "41100", 2000);  // cash / income
  put(1, 3, "2023-04-10", "11100", "51100", 300);   // refund: cash / expense
  put(1, 4, "2023-04-10", "51100", "41100", 400);   // expense / income
  put(1, 5, "2023-04-10", "11200", "11100", 500);   // balance-sheet pair
  struct Case {
    int format;
    QStringList rows;
  } cases[] = {
      {rf::Format8,
       {"0 1000 51100 現金", "1 2000 41100 現金", "1 300 51100 現金", "0 400 51100 組合費収入",
        "- -  "}},
      {rf::Format4,
       {"0 1000 51100 現金", "1 2000 41100 現金", "- -  ", "0 400 51100 組合費収入", "- -  "}},
  };
  for (const Case& c : cases) {
    rf::build(1, 1, c.format, core::Access());
    EXPECT_EQ(cyosyo(), c.rows) << c.format;
  }
  // The same rule on its own, with empty flags as 0.
  EXPECT_EQ(rf::kindOf({2, 0}, {2, 1}, true), rf::kExpenditure);
  EXPECT_EQ(rf::kindOf({1, 0}, {2, 0}, true), std::nullopt);
  EXPECT_EQ(rf::kindOf({1, 1}, {2, 0}, false), std::nullopt);
  EXPECT_EQ(rf::kindOf({0, 0}, {0, 0}, false), std::nullopt);
}

TEST_F(RecordFormsTest, ItemsPrintTheirLevels) {
  // 51210's name holds a slash; the part after it, without its full-width space, fills the lowest
  // level.
  put(2, 1, "2023-04-10", "51210", "11100", 800, 1, "研修会", "弁当店");
  put(2, 2, "2023-04-10", "51100", "11100", 100);
  rf::build(2, 2, rf::Format8, core::Access());
  db::Query q(db::WWW);
  // kan to setu are the level names from the top down; kan1 and moku1 are the codes of the top
  // level and of the line's own account.
  q.execOrThrow("SELECT kan, kou, moku, setu, kan1, moku1 FROM Cyosyo ORDER BY SubNo");
  QStringList rows;
  while (q.next()) {
    QStringList row;
    for (int i = 0; i < 6; ++i) row << q.value(i).toString();
    rows << row.join(u'|');
  }
  // 51100 sits a level higher than 51210, so its name fills moku and setu stays empty.
  EXPECT_EQ(rows, (QStringList{"事業費|会議費|飲食費計|弁当|50000|51210",
                               "事業費|会議費|会場費||50000|51100"}));
}

TEST_F(RecordFormsTest, BudgetFiguresOfTheAccount) {
  put(1, 1, "2023-04-10", "51100", "11100", 20000);
  put(2, 1, "2023-05-01", "51100", "11100", 5000);  // the record
  // FlgT 2: a line of department 2 still counts towards the account's figures.
  put(3, 1, "2023-04-15", "51100", "11100", 30000, 2);
  put(4, 1, "2023-06-01", "51100", "11100", 7000);
  put(5, 1, "2023-06-02", "11100", "51100", 1000);  // a credit is not on the debit side
  rf::build(2, 2, rf::Format12, core::Access());
  // One row for the one line of voucher 2, its amounts in raw units.
  report::DataSet rows = rf::reportRows(core::Access());
  ASSERT_EQ(rows.rowCount(), 1);
  const auto yen = [&rows](const char* field) {
    return rows.value(0, QString::fromUtf8(field)).toLongLong() / Amount::kScale;
  };
  EXPECT_EQ(yen("予算"), 100000);
  // 20000 + 5000 + 30000 + 7000 = 62000: every debit of 51100, the 1000 credit left out.
  EXPECT_EQ(yen("執行予定額累計"), 62000);
  // 57000 is 62000 less the record's own 5000.
  EXPECT_EQ(yen("出納済額累計"), 57000);
  // Budget less the execution total: 100000 - 62000 = 38000.
  EXPECT_EQ(yen("執行後予算"), 38000);
  EXPECT_EQ(rows.value(0, "Pbumonmei").toString(), t.dm().bumonRow(1)->value("Bumonmei"));
  // Month and day unpadded, three spaces after the year and after the month.
  EXPECT_EQ(rows.value(0, "Phiduke").toString(), QStringLiteral("2023年   5月   1日"));

  // A chart whose side differs from the department account's counts nothing.
  db::exec(db::AAA, "UPDATE kamoku SET FlgC = 1 WHERE code = '51100'");
  // Once kamoku's FlgC (1) differs from the department row's (0), the sum for department 0's side
  // is 0.
  EXPECT_EQ(rf::executionSum("51100", 0, core::Access()), 0);
  rows = rf::reportRows(core::Access());
  EXPECT_EQ(rows.value(0, "執行予定額累計").toLongLong(), 0);
  // With nothing counted the remaining budget is the whole 100,000.
  EXPECT_EQ(rows.value(0, "執行後予算").toLongLong() / Amount::kScale, 100000);
  // Without the department account row: budget 0, debit side.
  db::exec(db::AAA, "DELETE FROM Mkamoku");
  db::exec(db::AAA, "UPDATE kamoku SET FlgC = 0 WHERE code = '51100'");
  // Without a department row the budget reads 0, and with FlgC back at 0 the debits count again:
  // 62000.
  rows = rf::reportRows(core::Access());
  EXPECT_EQ(rows.value(0, "予算").toLongLong(), 0);
  EXPECT_EQ(rows.value(0, "執行予定額累計").toLongLong() / Amount::kScale, 62000);
}

TEST_F(RecordFormsTest, DatesAndYearTexts) {
  EXPECT_EQ(rf::phiduke(QDate(2023, 4, 5)), QStringLiteral("2023年   4月   5日"));
  // Two-digit months and days keep the same three spaces.
  EXPECT_EQ(rf::phiduke(QDate(2023, 12, 25)), QStringLiteral("2023年   12月   25日"));
  core::Clock::setFixed(QDateTime(QDate(2025, 7, 1), QTime(9, 0)));
  // The year text follows the fixed clock's year, 2025.
  EXPECT_EQ(rf::loadOptions().year, QStringLiteral("2025年度"));
  EXPECT_EQ(rf::loadOptions().receiptWording, QStringLiteral("上記の金額確かに領収しました。"));
}

TEST_F(RecordFormsTest, RangesAreWholeNumbersAndOnlyVouchersTheLoginOpens) {
  // One voucher of two lines in departments 1 and 2.
  put(7, 1, "2023-04-10", "51100", "11100", 100, 1);
  put(7, 2, "2023-04-10", "51100", "11100", 200, 2);
  rf::Request r = request(rf::Format8, 7, 7);
  r.fromNo = QStringLiteral("7 OR 1=1");
  // Text that is not a whole number, even one beginning with digits, stops the run with one
  // message and no preview.
  EXPECT_EQ(print(r, [](report::Report&, int) {}), 0);
  EXPECT_EQ(ui.texts(), QStringList{QStringLiteral("伝票番号は整数で入力して下さい。")});
  r.fromNo = QStringLiteral("7");
  // A login held to department 1 prints nothing of a voucher that also holds a
  // line of department 2; one that opens both prints both lines.
  EXPECT_EQ(rf::build(7, 7, rf::Format8, core::Access::only({0, 1})).rows, 0);
  EXPECT_EQ(rf::build(7, 7, rf::Format8, core::Access::only({1, 2})).rows, 2);
  EXPECT_EQ(rf::build(7, 7, rf::Format8, core::Access()).rows, 2);
  // A format without a run says so and prints nothing.
  ui.clear();
  // Format index 0 has no run; the message lists the formats that do.
  r.options.format = 0;
  EXPECT_EQ(print(r, [](report::Report&, int) {}), 0);
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral(
                "この書式の調書印刷はありません。書式４、８、９、１０、１２を選んで下さい。")});
}

TEST_F(RecordFormsTest, Format4PrintsIncomeAndExpenditureApart) {
  // An income line, an expense line and a balance-sheet line: the balance-sheet line gives no
  // preview.
  put(8, 1, "2023-04-10", "11100", "41100", 12000, 1, "組合費", "四月分");
  put(8, 2, "2023-04-10", "51100", "11100", 3000, 1, "大会", "会館");
  put(8, 3, "2023-04-10", "11200", "11100", 500);
  rf::Request r = request(rf::Format4, 8, 8);
  // With the tick on, a diagonal goes through each seal box whose title is empty: titles[0]
  // cleared here and titles[4] empty in request().
  r.options.diagonal = 1;
  r.options.titles[0].clear();
  r.options.meisyo = QStringLiteral("執行委員長");
  // Preview 0 is the income form, preview 1 the expenditure form.
  const int previews = print(r, [](report::Report& rep, int n) {
    EXPECT_EQ(rep.prepared().pageCount(), 1) << n;
    // Box 1 and box 5 have no title: a diagonal each.
    EXPECT_EQ(printed(rep, "lineSyasen1").size(), 1);
    EXPECT_EQ(printed(rep, "lineSyasen2").size(), 0);
    EXPECT_EQ(printed(rep, "lineSyasen5").size(), 1);
    EXPECT_EQ(printed(rep, "memoNendo"), QStringList{"2023年度"});
    EXPECT_EQ(printed(rep, "memoSyokumei2"), QStringList{"副委員長"});
    EXPECT_EQ(printed(rep, "memoNo"), QStringList{n == 0 ? "NO 8 - 1" : "NO 8 - 2"});
    if (n == 0) {
      EXPECT_EQ(printed(rep, "memoHoujin"), QStringList{"テスト労働組合　　収入伝票"});
      // The income amount prints without the yen sign, the expenditure amount with it.
      EXPECT_EQ(printed(rep, "memoKin"), QStringList{"12,000"});
      EXPECT_EQ(printed(rep, "memoTeki1"), QStringList{"組合費"});
    } else {
      EXPECT_EQ(printed(rep, "memoHoujin"),
                QStringList{"テスト労働組合　　支出命令書兼請求領収書"});
      EXPECT_EQ(printed(rep, "memoKin"), QStringList{"¥3,000"});
      EXPECT_EQ(printed(rep, "memoMoku"), QStringList{"会場費"});
      // The one meisyo text fills all three name boxes.
      for (const char* name : {"memoMeisyo1", "memoMeisyo2", "memoMeisyo3"})
        EXPECT_EQ(printed(rep, name), QStringList{"執行委員長"}) << name;
    }
  });
  EXPECT_EQ(previews, 2);
  // Without the tick, no diagonal.
  r.options.diagonal = 0;
  // Only the tick changes: the empty first title now draws no diagonal.
  print(r, [](report::Report& rep, int) { EXPECT_TRUE(printed(rep, "lineSyasen1").isEmpty()); });
}

TEST_F(RecordFormsTest, Format12CoversTheRequestPartOfIncome) {
  put(9, 1, "2023-04-10", "11100", "41100", 12000);
  put(9, 2, "2023-04-11", "51100", "11100", 3000, 1, "会館", "会場代");
  rf::Request r = request(rf::Format12, 9, 9);
  // issueDate prints as yyyy/MM/dd in memoKihyoubi on both previews.
  r.options.issueDate = QDate(2023, 4, 20);
  const int previews = print(r, [](report::Report& rep, int n) {
    EXPECT_EQ(printed(rep, "memoTitle"),
              QStringList{n == 0 ? QStringLiteral("【　　収　　入　　票　　】")
                                 : QStringLiteral("【　　支　　出　　票　　】")});
    // rectWhite appears on the income form only.
    EXPECT_EQ(printed(rep, "rectWhite").size(), n == 0 ? 1 : 0);
    EXPECT_EQ(printed(rep, "memoSyokumei6"), QStringList{"監査"});
    EXPECT_EQ(printed(rep, "memoKihyoubi"), QStringList{"2023/04/20"});
    if (n == 1) {
      // The top level of 51100, code and name, on the expenditure form.
      EXPECT_EQ(printed(rep, "memoKan"), QStringList{"50000　事業費"});
      EXPECT_EQ(printed(rep, "memoHouhou"), QStringList{"現金"});
      EXPECT_EQ(printed(rep, "memoYosanGaku"), QStringList{"100,000"});
      // 100,000 budget less this line's 3,000 gives 97,000.
      EXPECT_EQ(printed(rep, "memoZan"), QStringList{"97,000"});
      EXPECT_EQ(printed(rep, "memoKin"), QStringList{"¥3,000"});
    }
  });
  EXPECT_EQ(previews, 2);
  // A range without lines previews nothing.
  EXPECT_EQ(print(request(rf::Format12, 90, 99), [](report::Report&, int) {}), 0);
}

TEST_F(RecordFormsTest, SealTitlesAndNamesOfFormats8To10) {
  put(10, 1, "2023-04-05", "51100", "11100", 3000);
  put(10, 2, "2023-04-05", "11200", "11100", 500, 2);  // the range's last line: department 2
  // seals reads the first printed text of memoSyokumei1 up to count, an empty string where a box
  // printed nothing.
  const auto seals = [](report::Report& rep, int count) {
    QStringList titles;
    for (int i = 1; i <= count; ++i)
      titles << printed(rep, QStringLiteral("memoSyokumei%1").arg(i)).value(0);
    return titles;
  };
  // 書式８ without a pair keeps the template's lines.
  rf::Request r = request(rf::Format8, 10, 10);
  print(r, [&](report::Report& rep, int) {
    // Unlike Format4, Format8 prints the balance-sheet line too: two pages for two lines.
    EXPECT_EQ(rep.prepared().pageCount(), 2);  // the balance-sheet line prints too
    // The sixth and seventh boxes keep the template's titles, not the request's.
    EXPECT_EQ(seals(rep, 7), (QStringList{"委員長", "副委員長", "書記長", "会計", "", "会計",
                                          QStringLiteral("回　　　　　議")}));
    EXPECT_EQ(printed(rep, "memoAtena").value(0), QStringLiteral("○○○○殿"));
    EXPECT_EQ(printed(rep, "memoHiduke").value(0), QStringLiteral("2023年   4月   5日"));
    // The second page carries the second line's voucher and line number.
    EXPECT_EQ(printed(rep, "memoDenpyoNo").value(1), QStringLiteral("伝票NO.10-2"));
    // The balance-sheet line prints no amount.
    EXPECT_EQ(printed(rep, "memoKin").value(1), QString());
  });
  r.pairChoice = 2;  // 連合
  // pairChoice 2 takes pairs[2] and pairs[3] as addressee and signer.
  print(r, [](report::Report& rep, int) {
    EXPECT_EQ(printed(rep, "memoAtena").value(0), QStringLiteral("　　連合会　　殿"));
    EXPECT_EQ(printed(rep, "memoSyomei").value(0),
              QStringLiteral("　　    氏　名     連合花子　　印"));
  });

  // 書式９: department 2 uses pair 2 behind the short padding.
  r.options.format = rf::Format9;
  // Format9 takes the pair from the department of the range's last line; department 2 gives
  // pairs[2] and pairs[3].
  print(r, [&](report::Report& rep, int) {
    EXPECT_EQ(seals(rep, 10), (QStringList{"委員長", "副委員長", "書記長", "会計", "", "委員長",
                                           "副委員長", "書記長", "会計", "監査"}));
    EXPECT_EQ(printed(rep, "memoAtena1").value(0), QStringLiteral("連合会"));
    EXPECT_EQ(printed(rep, "memoAtena2").value(0),
              QStringLiteral("　　　  　　　　　　　連合会　書記長"));
    EXPECT_EQ(printed(rep, "memoAtena3").value(0), QStringLiteral("　　　　　　　連合会"));
    EXPECT_EQ(printed(rep, "memoSyomei").value(0), QStringLiteral("　　　　　　　連合花子　　印"));
    EXPECT_EQ(printed(rep, "memoIintyo").value(0),
              QStringLiteral("　　　  　　　　　　　執行委員長　　殿"));
  });
  struct Pair {
    int department;
    const char* atena1;
    const char* atena3;
  } pairs[] = {{1, "県職労", "　　　  　　　　　　　県職労"},
               {3, "連合会", "　　　　　　　連合会"},
               {4, "病院労組", "　　　　　　　病院労組"},
               {5, "　県職労", ""}};
  for (const Pair& p : pairs) {
    db::exec(db::AAA, "UPDATE denpyou1 SET FlgT = ? WHERE SNo = 10 AND Sub_No = 2", {p.department});
    print(r, [&](report::Report& rep, int) {
      EXPECT_EQ(printed(rep, "memoAtena1").value(0), QString::fromUtf8(p.atena1)) << p.department;
      EXPECT_EQ(printed(rep, "memoAtena3").value(0), QString::fromUtf8(p.atena3)) << p.department;
    });
  }

  // 書式１０
  r.options.format = rf::Format10;
  print(r, [&](report::Report& rep, int) {
    // Format10 has its own seven titles: five of the request's, then the template's two.
    EXPECT_EQ(seals(rep, 7),
              (QStringList{"委員長", "副委員長", "書記長", "会計", "会計",
                           QStringLiteral("回　　　　　議"), QStringLiteral("収入整理簿")}));
    // The voucher's date in the phiduke layout.
    EXPECT_EQ(printed(rep, "memoTuuti").value(0), QStringLiteral("2023年   4月   5日"));
  });
}

TEST_F(RecordFormsTest, OptionFormKeepsItsOptions) {
  put(11, 1, "2023-04-10", "51100", "11100", 100);
  core::Clock::setFixed(QDateTime(QDate(2025, 7, 1), QTime(9, 0)));
  {
    // A request holding "11" opens with both range ends at 11 and the year from the fixed clock.
    Tcyosyosettei form(core::RecordFormRequest{QStringLiteral("11")});
    EXPECT_EQ(form.EditFrom->text(), QStringLiteral("11"));
    EXPECT_EQ(form.EditTo->text(), QStringLiteral("11"));
    EXPECT_EQ(form.EditNendo->text(), QStringLiteral("2025年度"));
    form.ComboFormat->setCurrentIndex(rf::Format9);
    form.EditSyokumei[2]->setText(QStringLiteral("書記長"));
    form.EditPair[3]->setText(QStringLiteral("連合花子"));
    form.EditMeisyo->setText(QStringLiteral("○○支部長"));
    form.EditNendo->setText(QStringLiteral("令和7年度"));
    form.CheckSyasen->setChecked(true);
    form.DateKihyou->setDate(QDate(2025, 6, 1));
    // accept() stores what the form shows, read back by the next form's activation.
    form.accept();
  }
  Tcyosyosettei form(core::RecordFormRequest{QStringLiteral("11")});
  form.show();
  QApplication::setActiveWindow(&form);
  // The activation event makes the form load its stored options, as a real window activation
  // would.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&form, &activate);
  EXPECT_EQ(form.ComboFormat->currentIndex(), rf::Format9);
  EXPECT_EQ(form.EditSyokumei[2]->text(), QStringLiteral("書記長"));
  EXPECT_EQ(form.EditPair[3]->text(), QStringLiteral("連合花子"));
  EXPECT_EQ(form.EditMeisyo->text(), QStringLiteral("○○支部長"));
  EXPECT_EQ(form.EditNendo->text(), QStringLiteral("令和7年度"));
  EXPECT_TRUE(form.CheckSyasen->isChecked());
  // The stored 2025-06-01 is not restored; the first activation sets the clock's date.
  EXPECT_EQ(form.DateKihyou->date(), QDate(2025, 7, 1));  // today on the first activation
  EXPECT_EQ(form.PairChoice->checkedId(), -1);            // the pair choice is not kept
  EXPECT_TRUE(form.PanelPair->isVisible());
  EXPECT_TRUE(form.BtnPrint->isEnabled());
  if (const QByteArray dir = qgetenv("KAIKEI_CYOSYO_PDF"); !dir.isEmpty())
    form.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("form.png")));

  // A date set after the activation stays for the preview and later activations.
  form.DateKihyou->setDate(QDate(2025, 6, 30));
  int previews = 0;
  // The previewer sends another activation, to show that a later activation leaves the date alone.
  report::setPreviewer([&](report::Report&, QWidget*) {
    ++previews;
    QApplication::sendEvent(&form, &activate);
  });
  QTest::mouseClick(form.BtnPrint, Qt::LeftButton);
  // One preview for the one line of voucher 11.
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(form.DateKihyou->date(), QDate(2025, 6, 30));

  // Formats without a run disable the button; visibility by format.
  form.ComboFormat->setCurrentIndex(0);
  EXPECT_FALSE(form.BtnPrint->isEnabled());
  EXPECT_FALSE(form.PanelPair->isVisible());
  EXPECT_TRUE(form.PanelCode->isVisible());
  struct Shown {
    int format;
    vouchers::CyosyoVisibility v;
  } shown[] = {
      {0, {true, true, true, false, false, false}},
      {1, {true, true, false, false, false, false}},
      {2, {false, false, false, false, false, false}},
      {4, {true, true, true, false, false, false}},
      {5, {true, false, true, true, true, false}},
      {6, {true, false, false, true, false, false}},
      {7, {true, false, false, false, false, true}},
      {9, {true, false, false, false, false, true}},
      {11, {true, false, false, false, false, false}},
  };
  // The six flags for each listed format; formats 3, 8 and 10 are not checked here.
  for (const Shown& s : shown) EXPECT_EQ(vouchers::cyosyoVisibility(s.format), s.v) << s.format;
  // Closing without accepting still leaves the options stored below.
  form.reject();
  // Both option rows are stored.
  EXPECT_EQ(db::scalar(db::HM, "SELECT S6 FROM Regist WHERE ID = 101").toString(),
            QStringLiteral("○○支部長"));
  // P1 of Regist2 row 101 is 0 after the run.
  EXPECT_EQ(db::scalar(db::AAA, "SELECT P1 FROM Regist2 WHERE ID = 101").toInt(), 0);
  EXPECT_TRUE(db::tableExists(db::HM, u"HeadM2"));
}

}  // namespace
