// The voucher forms by kind (入金・出金・振替), with budget, and the request
// form (伺い書): the circling rule, the budget rows, the year texts, the
// request date and the printed forms.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "books/ReportItems.h"
#include "core/journal/AccountNames.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "support/GeneratedYear.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "support/TestFolders.h"
#include "vouchers/print/VoucherBudget.h"
#include "vouchers/print/VoucherFormPrint.h"
#include "vouchers/print/VoucherKindForms.h"
#include "vouchers/print/VoucherPages.h"

namespace vp = vouchers::voucherpages;
namespace vprint = vouchers::voucherprint;
namespace vk = vouchers::voucherkinds;
namespace vb = vouchers::voucherbudget;
using reportitems::printed;

namespace {

TEST(VoucherKinds, CirclesByTheClassesOfEachLine) {
  // cash and asset are the same Side value {1, 0}, so the kind comes from the pairing: asset/asset
  // gives no kind, while cash/liability gives the first.
  const vk::Side cash{1, 0}, liability{1, 1}, income{2, 1}, expense{2, 0}, asset{1, 0};
  const vk::Side empty = vk::kEmptySide;
  struct Case {
    const char* what;
    std::vector<vk::LineSides> lines;
    vk::Kinds kinds;
  } cases[] = {
      {"cash / income", {{cash, income}}, {true, false, false}},
      {"expense / cash", {{expense, cash}}, {false, true, false}},
      {"cash / liability", {{cash, liability}}, {true, false, false}},
      {"liability / cash", {{liability, cash}}, {false, true, false}},
      {"expense / income", {{expense, income}}, {false, false, true}},
      {"asset / asset", {{asset, asset}}, {}},
      {"empty / income", {{empty, income}}, {true, false, false}},
      {"expense / empty", {{expense, empty}}, {false, true, false}},
      {"empty / liability", {{empty, liability}}, {true, false, false}},
      {"not in the chart / income", {{vk::Side{0, 0}, income}}, {}},
      {"three kinds in one voucher",
       {{cash, income}, {expense, cash}, {expense, income}},
       {true, true, true}},
  };
  // An empty side counts like cash: empty/income gives the first kind and expense/empty the
  // second. A side of {0, 0} gives nothing, even against income.
  for (const Case& c : cases) EXPECT_EQ(vk::kindsOf(c.lines), c.kinds) << c.what;
}

TEST(VoucherBudgetRules, CodesNamesAndYears) {
  // Codes from "4000" up qualify: "40000", "4000" and "51100" do, while "39999", "400" and an
  // empty code do not.
  for (const auto& [code, expected] : std::vector<std::pair<QString, bool>>{{"10000", false},
                                                                            {"39999", false},
                                                                            {"40000", true},
                                                                            {"4000", true},
                                                                            {"51100", true},
                                                                            {"", false},
                                                                            {"400", false}})
    EXPECT_EQ(vb::qualifies(code), expected) << code.toStdString();

  // Everything through the character after the first "／" goes, then the blanks.
  EXPECT_EQ(vb::storedName(QStringLiteral("飲食費／弁当代")), QStringLiteral("当代"));
  // Full-width and ASCII blanks are both removed.
  EXPECT_EQ(vb::storedName(QStringLiteral("会　議 費")), QStringLiteral("会議費"));
  // A name that ends in "／" keeps nothing.
  EXPECT_EQ(vb::storedName(QStringLiteral("雑費／")), QString());

  struct Year {
    QDate start;
    int budgetYear;
    // start is the beginning of the accounting period; budgetYear is what fiscalYear gives;
    // requestYear is the era text of the request form.
    const char* requestYear;
  } years[] = {
      {{2023, 4, 1}, 2024, "令和5年度"},  {{2019, 4, 1}, 2020, "令和1年度"},
      {{2020, 1, 1}, 2020, "令和1年度"},  {{2018, 4, 1}, 2019, "平成30年度"},
      {{2019, 1, 1}, 2019, "平成30年度"}, {{1989, 4, 1}, 1990, "平成1年度"},
  };
  // An April start gives the next calendar year as the budget year (2023-04-01 gives 2024), and a
  // January start gives its own year. The era text counts a January start in the year before, so
  // 2019-01-01 gives 平成30年度 while 2019-04-01 gives 令和1年度.
  for (const Year& y : years) {
    EXPECT_EQ(vb::fiscalYear(y.start), y.budgetYear) << y.start.toString().toStdString();
    EXPECT_EQ(vk::requestYearText(y.start), QString::fromUtf8(y.requestYear))
        << y.start.toString().toStdString();
  }
  // The request date is 14 days before the given date: 10 May gives 26 April.
  EXPECT_EQ(vk::requestDate(QDate(2023, 5, 10)), QDate(2023, 4, 26));
}

class VoucherKindFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct Account {
      const char* code;
      const char* name;
      int FlgA, FlgB, FlgC, FlgE, FlgG;
    };
    // A chart with a fund account, a balance-sheet account from "4000" on,
    // an income account and an expense class with its levels.
    for (const Account& a :
         {Account{"11100", "現　金", 0, 1, 0, 0, 1}, Account{"21100", "未払金", 0, 1, 1, 0, 0},
          Account{"40000", "預り金", 0, 1, 1, 0, 0}, Account{"41100", "組合費収入", 0, 2, 1, 0, 0},
          Account{"50000", "事　業　費", 3, 2, 0, 0, 0}, Account{"51000", "会議費", 2, 2, 0, 0, 0},
          Account{"51100", "会場費", 0, 2, 0, 0, 0}, Account{"51200", "飲食費計", 1, 2, 0, 0, 0},
          Account{"51210", "飲食費／弁当", 0, 2, 0, 1, 0}}) {
      // Each account goes into kamoku on both connections and into Mkamoku under B_ID 1,
      // department 1's chart, so deleting from Mkamoku alone later takes a code out of department
      // 1's figures only.
      for (const QString& c : {db::AAA, db::WWW})
        db::exec(c,
                 R"(INSERT INTO kamoku (code, "科目名", FlgA, FlgB, FlgC, FlgE, FlgG)
                    VALUES (?, ?, ?, ?, ?, ?, ?))",
                 {a.code, QString::fromUtf8(a.name), a.FlgA, a.FlgB, a.FlgC, a.FlgE, a.FlgG});
      db::exec(db::AAA,
               R"(INSERT INTO Mkamoku (B_ID, code, "科目名", FlgA, FlgB, FlgC)
                  VALUES (1, ?, ?, ?, ?, ?))",
               {a.code, QString::fromUtf8(a.name), a.FlgA, a.FlgB, a.FlgC});
    }
    t.addDepartment(0, false, false);
    t.addDepartment(1, true, true);
    t.addDepartment(2, true, true);
    // The corporation name and the first seal name feed memoHoujin and memoSeal1.
    db::exec(db::WWW,
             R"(INSERT INTO head ("法人名", "職印１") VALUES ('テスト労働組合', '委員長'))");
    // Department 1, per-department mode and an April 2023 start, matching the period that every
    // request in these tests uses.
    t.dm().CurBumonCode = 1;
    t.dm().BumonMode = 1;
    t.dm().KaikeiKisyu = QDate(2023, 4, 1);

    // Department 1's journal around voucher 12 of 1 May.
    put(1, 1, "2023-04-10", "51100", "11100", 5000);
    put(2, 1, "2023-04-20", "11100", "51100", 500);
    put(3, 1, "2023-04-15", "11100", "41100", 10000);
    // Voucher 12 has two expense lines paid in cash (3000 and 800) and two cash receipts (2000 of
    // income and 400 into 40000), 6,200 in all.
    put(12, 1, "2023-05-01", "51100", "11100", 3000, "第3回大会", "○○会館");
    put(12, 2, "2023-05-01", "51210", "11100", 800, "弁当", "○○弁当店");
    put(12, 3, "2023-05-01", "11100", "41100", 2000);
    put(12, 4, "2023-05-01", "11100", "40000", 400);
    put(20, 1, "2023-06-01", "51100", "11100", 9000);
    put(21, 1, "2023-05-10", "51210", "11100", 1500, "研修会弁当", "○○弁当店");
    // Another department's line of the same account stays out of the figures.
    put(13, 1, "2023-04-30", "51100", "11100", 70000, "", "", 2);
  }
  // Clearing the previewer keeps the lambda from print, which refers to that call's locals, from
  // running in a later test.
  void TearDown() override { report::setPreviewer({}); }

  // Both sides take the same amount. Only a voucher's first line gets debit tax class 5, so each
  // voucher shows a single "税5".
  static void put(int sno, int sub, const char* date, const char* lcode, const char* rcode,
                  qint64 yen, const char* tekiyou1 = "", const char* tekiyou2 = "", int flgT = 1) {
    const QVariant amount = db::moneyToSql(Amount::fromYen(yen));
    db::exec(
        db::AAA,
        "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, "
        "tekiyou1, tekiyou2, LflgS, FlgT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {sno, sub, QString::fromUtf8(date), QString::fromUtf8(lcode), QString::fromUtf8(rcode),
         amount, amount, db::textToSql(QString::fromUtf8(tekiyou1)),
         db::textToSql(QString::fromUtf8(tekiyou2)), sub == 1 ? QVariant(5) : QVariant(), flgT});
  }
  // Asks for voucher numbers from..to in the given layout, for department 1, over the fiscal year
  // 2023-04-01..2024-03-31.
  static vprint::Request request(int layout, int from, int to) {
    vprint::Request r;
    r.options.layout = layout;
    r.options.order = 1;
    r.options.fromNo = QString::number(from);
    r.options.toNo = QString::number(to);
    r.from = QDate(2023, 4, 1);
    r.to = QDate(2024, 3, 31);
    r.mode = 1;
    r.department = 1;
    r.departmentText = QStringLiteral("部門1");
    return r;
  }
  // Runs the form and hands the prepared report to check.
  void print(const vprint::Request& r, const std::function<void(report::Report&)>& check) {
    int previews = 0;
    // The previewer gets the report instead of a window. It holds previews and check by reference,
    // so it is valid only during this call, and check runs only after prepare succeeds.
    report::setPreviewer([&](report::Report& rep, QWidget*) {
      ASSERT_TRUE(rep.prepare()) << rep.errorString().toStdString();
      ++previews;
      check(rep);
    });
    vprint::run(*t.dm().dataSet(), r, nullptr);
    // Exactly one preview per run; a form that produced none, or two, fails here.
    EXPECT_EQ(previews, 1);
  }

  TestDM t;
  TFanc fanc{db::AAA};
  ScriptedUi ui;
};

TEST_F(VoucherKindFormsTest, LevelNamesOfTheRequestForm) {
  vprint::Request r = request(vp::Request, 12, 12);
  print(r, [](report::Report& rep) {
    EXPECT_EQ(rep.prepared().pageCount(), 4);  // a form per line
    // 51100 and 51210 have 事業費 and 会議費 as higher levels. The two cash lines debit 11100, which has
    // none, so those entries are empty.
    EXPECT_EQ(printed(rep, "memoKan"), (QStringList{"事業費", "事業費", QString(), QString()}));
    EXPECT_EQ(printed(rep, "memoKou"), (QStringList{"会議費", "会議費", QString(), QString()}));
    EXPECT_EQ(printed(rep, "memoMoku"), (QStringList{"会場費", "飲食費計", "現金", "現金"}));
    // Only 51210, named "飲食費／弁当", has a setu: the part after the "／".
    EXPECT_EQ(printed(rep, "memoSetu"), (QStringList{QString(), "弁当", QString(), QString()}));
    // 令和5年度 follows from the April 2023 start.
    EXPECT_EQ(printed(rep, "memoYear")[0], QStringLiteral("令和5年度"));
    EXPECT_EQ(printed(rep, "memoAmount")[1], QStringLiteral("¥800"));
    EXPECT_EQ(printed(rep, "memoPayAmount")[1], QStringLiteral("¥800"));
    EXPECT_EQ(printed(rep, "memoTekiyou1")[0], QStringLiteral("第3回大会"));
    EXPECT_EQ(printed(rep, "memoTekiyou2")[0], QStringLiteral("○○会館"));
    EXPECT_EQ(printed(rep, "memoBumon")[0], QStringLiteral("部門1"));
    EXPECT_EQ(printed(rep, "memoHoujin")[0], QStringLiteral("テスト労働組合"));
    EXPECT_EQ(printed(rep, "memoSeal1")[0], QStringLiteral("委員長"));
    // By default the request date is printed without a covering box.
    EXPECT_TRUE(printed(rep, "rectDateBlank").isEmpty());
  });
  // The request date is the line's date less 14 days; ticked, a white box covers it.
  r = request(vp::Request, 21, 21);
  r.options.blankRequestDate = true;
  print(r, [](report::Report& rep) {
    // Voucher 21 is dated 10 May 2023, so its request date is 26 April, printed with the era and
    // two-digit year, month and day.
    EXPECT_EQ(printed(rep, "memoDate"), QStringList{QStringLiteral("令和05年04月26日")});
    EXPECT_EQ(printed(rep, "rectDateBlank").size(), 1);
  });
}

TEST_F(VoucherKindFormsTest, RequestRowsReadEachAccountsLevelsOnce) {
  // Builds two lines per repeat (51210, then 51100) of voucher 12, plus a filler row with only SNo
  // set, and counts the statements requestRows issues.
  const auto rowsOf = [](int repeats) {
    report::DataSet lines({"SNo", "Sub_No", "hizuke", "Lcode"});
    for (int i = 0; i < repeats; ++i) {
      lines.addRow({12, 2 * i + 1, "2023-05-01", "51210"});
      lines.addRow({12, 2 * i + 2, "2023-05-01", "51100"});
    }
    lines.addRow({12, QVariant(), QVariant(), QVariant()});  // a filler slot
    db::resetStatementCount();
    report::DataSet rows = vk::requestRows(lines);
    return std::pair(db::statementCount(), rows);
  };
  const auto [once, one] = rowsOf(1);
  const auto [thrice, three] = rowsOf(3);
  // Tripling the lines leaves the statement count unchanged, so each account's levels are read
  // once, not once per line.
  EXPECT_EQ(thrice, once);
  // Six rows for six lines: the filler slot gives no row.
  ASSERT_EQ(three.rowCount(), 6);
  for (int r = 0; r < three.rowCount(); ++r) {
    const bool item = r % 2 == 0;
    EXPECT_EQ(three.value(r, "kan").toString(), QStringLiteral("事業費")) << r;
    EXPECT_EQ(three.value(r, "kou").toString(), QStringLiteral("会議費")) << r;
    EXPECT_EQ(three.value(r, "moku").toString(), item ? QStringLiteral("飲食費計") : "会場費") << r;
    EXPECT_EQ(three.value(r, "setu").toString(), item ? QStringLiteral("弁当") : QString()) << r;
    EXPECT_EQ(three.value(r, "moku1").toString(), item ? "51210" : "51100") << r;
    // Uhizuke is the line date less 14 days: 2023-05-01 gives 2023-04-17.
    EXPECT_EQ(three.value(r, "Uhizuke").toString(), "2023-04-17") << r;
  }
  EXPECT_EQ(one.rowCount(), 2);
}

TEST_F(VoucherKindFormsTest, BudgetRowsOfTheVoucherAccounts) {
  vprint::Request r = request(vp::ByKindBudget, 12, 12);
  print(r, [](report::Report& rep) {
    // One page for voucher 12, with one budget row for each of its accounts from "4000" up.
    EXPECT_EQ(rep.prepared().pageCount(), 1);
    // Rows by code: the balance-sheet 40000, income 41100, expenses 51100 and 51210;
    // the fund account 11100 comes before "4000" and has none.
    EXPECT_EQ(printed(rep, "memoYpath"),
              (QStringList{"預り金", "組合費収入", "事業費 > 会議費 > 会場費",
                           "事業費 > 会議費 > 飲食費計 > 弁当"}));
    // Figures run up to the voucher's date within department 1. 41100 is 10000 + 2000 = 12,000,
    // and 51100 is 5000 + 3000 debited less 500 credited = 7,500. Voucher 20 of June and
    // department 2's 70000 stay out.
    EXPECT_EQ(printed(rep, "memoYosan"), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(printed(rep, "memoKessan"), (QStringList{"400", "12,000", "7,500", "800"}));
    // Remaining is budget less settled (0 − 12,000 = −12,000), except for the balance-sheet
    // account 40000, which remains 0.
    EXPECT_EQ(printed(rep, "memoZan"), (QStringList{"0", "-12,000", "-7,500", "-800"}));
    // Each account's amount in this voucher alone, in brackets.
    EXPECT_EQ(printed(rep, "memoTou"), (QStringList{"(400)", "(2,000)", "(3,000)", "(800)"}));
    // 2024年度 is what fiscalYear gives for the April 2023 start.
    EXPECT_EQ(printed(rep, "memoYear"), QStringList{QStringLiteral("2024年度")});
    EXPECT_EQ(printed(rep, "memoBumon"), QStringList{QStringLiteral("合　計")});
    // 3000 + 800 + 2000 + 400 = 6,200.
    EXPECT_EQ(printed(rep, "memoKingaku"), QStringList{QStringLiteral("¥6,200")});
    EXPECT_EQ(printed(rep, "memoGroupNo"), QStringList{QStringLiteral("(NO.12)")});
    EXPECT_EQ(printed(rep, "memoHoujin"), QStringList{QStringLiteral("テスト労働組合")});
    EXPECT_EQ(printed(rep, "memoLtax"), QStringList{QStringLiteral("税5")});
  });
  // The stored rows: figures, department and the literal stored name.
  db::Query q(db::WWW);
  q.execOrThrow(
      "SELECT Ycode, YTNo, Ykamokumei, yosangaku, kessangaku, tougaku, zangaku "
      "FROM Wyosan ORDER BY Ycode");
  QStringList rows;
  while (q.next())
    rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                .arg(db::moneyFromSql(q.value(3)).yen())
                .arg(db::moneyFromSql(q.value(4)).yen())
                .arg(db::moneyFromSql(q.value(5)).yen())
                .arg(db::moneyFromSql(q.value(6)).yen());
  // YTNo is the department. 51210's stored name is storedName("飲食費／弁当"), which leaves "当".
  EXPECT_EQ(rows,
            (QStringList{"40000 1 預り金 0 400 400 0", "41100 1 組合費収入 0 12000 2000 -12000",
                         "51100 1 会場費 0 7500 3000 -7500", "51210 1 当 0 800 800 -800"}));
  EXPECT_EQ(db::scalar(db::WWW, "SELECT COUNT(*) FROM Wyosan2 WHERE YSNo = 12").toInt(), 4);

  // With the department names left off the lines, the text names the line's department.
  r.options.departmentName = 1;
  print(r, [](report::Report& rep) {
    EXPECT_EQ(printed(rep, "memoBumon"), QStringList{QStringLiteral("部門1")});
  });
}

TEST_F(VoucherKindFormsTest, BudgetRowsWithoutTheDepartmentAccountAreZero) {
  // Without department 1's Mkamoku row for 51100, voucher 20's only row prints 0 settled and (0)
  // for the voucher's own amount.
  db::exec(db::AAA, "DELETE FROM Mkamoku WHERE code = '51100'");
  print(request(vp::ByKindBudget, 20, 20), [](report::Report& rep) {
    EXPECT_EQ(printed(rep, "memoKessan"), QStringList{"0"});
    EXPECT_EQ(printed(rep, "memoTou"), QStringList{"(0)"});
  });
}

// Lays the journal lines of the vouchers into WTBL8 in voucher and line order,
// as the page builder copies them.
static void layOut(const QList<int>& vouchers) {
  vp::recreateTable();
  db::Query q(db::AAA);
  q.execOrThrow(
      "SELECT SNo, Sub_No, hizuke, Lcode, Rcode, FlgT FROM denpyou1 ORDER BY SNo, Sub_No");
  // slot counts the copied lines, and each page holds 20 slots; slot 21, for example, goes to SNo1
  // 2, SNo2 1.
  int slot = 0;
  while (q.next()) {
    // Lines of other vouchers are skipped, so only the listed vouchers are laid out, still in key
    // order.
    if (!vouchers.contains(q.value(0).toInt())) continue;
    ++slot;
    db::exec(db::WWW,
             "INSERT INTO WTBL8 (SNo1, SNo2, SNo, Sub_No, hizuke, Lcode, Rcode, FlgT) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {(slot - 1) / 20 + 1, (slot - 1) % 20 + 1, q.value(0), q.value(1), q.value(2),
              q.value(3), q.value(4), q.value(5)});
  }
}

// Rows are sorted by voucher and then code, each as "voucher code department name budget settled
// own remaining", with money in yen.
static QStringList storedBudgetRows() {
  db::Query q(db::WWW);
  q.execOrThrow(
      "SELECT YSNo, Ycode, YTNo, Ykamokumei, yosangaku, kessangaku, tougaku, zangaku "
      "FROM Wyosan ORDER BY YSNo, Ycode");
  QStringList rows;
  while (q.next())
    rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toString())
                .arg(db::moneyFromSql(q.value(4)).yen())
                .arg(db::moneyFromSql(q.value(5)).yen())
                .arg(db::moneyFromSql(q.value(6)).yen())
                .arg(db::moneyFromSql(q.value(7)).yen());
  return rows;
}

TEST_F(VoucherKindFormsTest, BudgetFiguresOfManyVouchersAndTwoDepartments) {
  // Department 1: a second voucher on 1 May (the same date as 12) with a
  // transfer between two expenses, and a line whose debit amount is empty.
  put(14, 1, "2023-05-01", "51100", "11100", 200);
  put(14, 2, "2023-05-01", "11100", "41100", 50);
  put(14, 3, "2023-05-01", "51210", "51100", 300);
  // Inserted directly, so that Lkingaku is NULL while the credit is 700.
  db::exec(db::AAA,
           "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, Lkingaku, Rkingaku, FlgT) "
           "VALUES (15, 1, '2023-05-01', '51100', '41100', NULL, ?, 1)",
           {db::moneyToSql(Amount::fromYen(700))});
  // Department 2 has its own 51100 (under its own name) but no 41100; voucher 17
  // starts in department 2 and has a line of department 1 as well.
  db::exec(db::AAA,
           R"(INSERT INTO Mkamoku (B_ID, code, "科目名", FlgA, FlgB, FlgC)
              VALUES (2, '51100', '部門　会場費', 0, 2, 0))");
  put(16, 1, "2023-05-01", "51100", "11100", 600, "", "", 2);
  put(17, 1, "2023-05-02", "51100", "11100", 40, "", "", 2);
  put(17, 2, "2023-05-02", "51100", "11100", 4, "", "", 1);
  put(17, 3, "2023-05-02", "11100", "41100", 10, "", "", 2);

  // Voucher 13 is not laid out, but its 70000 still counts in department 2's figures as an earlier
  // line.
  layOut({12, 14, 15, 16, 17, 20, 21});
  // build returns 14, the count of stored rows checked below.
  EXPECT_EQ(vb::build(), 14);
  // voucher, code, department, stored name, budget, settled to the voucher's
  // date (equal dates in), the voucher's own, remaining.
  EXPECT_EQ(storedBudgetRows(),
            (QStringList{
                "12 40000 1 預り金 0 400 400 0",              // balance sheet: nothing remains
                "12 41100 1 組合費収入 0 12750 2000 -12750",  // credit side counts up
                "12 51100 1 会場費 0 7400 3000 -7400",
                "12 51210 1 当 0 1100 800 -1100",
                "14 41100 1 組合費収入 0 12750 50 -12750",
                "14 51100 1 会場費 0 7400 -100 -7400",  // 200 in, 300 transferred out
                "14 51210 1 当 0 1100 300 -1100",
                "15 41100 1 組合費収入 0 12750 700 -12750",
                "15 51100 1 会場費 0 7400 0 -7400",  // the empty amount counts nothing
                "16 51100 2 部門会場費 0 70600 600 -70600",
                "17 41100 2  0 0 0 0",                      // no account of department 2
                "17 51100 2 部門会場費 0 70640 40 -70640",  // department 1's 4 stays out
                "20 51100 1 会場費 0 16404 9000 -16404",
                "21 51210 1 当 0 2600 1500 -2600",
            }));
}

TEST_F(VoucherKindFormsTest, BudgetRowsReadTheJournalPerAccountNotPerVoucher) {
  // Vouchers 14 and 15 use only accounts voucher 12 uses as well.
  put(14, 1, "2023-05-01", "51100", "11100", 200);
  put(14, 2, "2023-05-01", "11100", "41100", 50);
  put(15, 1, "2023-05-01", "51210", "41100", 70);
  // Lays out the given vouchers and counts the statements build issues.
  const auto statementsFor = [](const QList<int>& vouchers) {
    layOut(vouchers);
    db::resetStatementCount();
    vb::build();
    return db::statementCount();
  };
  // Adding vouchers whose accounts voucher 12 already uses adds no statements.
  EXPECT_EQ(statementsFor({12, 14, 15}), statementsFor({12}));

  // The printed rows name each account's path once, however many vouchers use it.
  const auto reportStatementsFor = [](const QList<int>& vouchers) {
    layOut(vouchers);
    vb::build();
    db::resetStatementCount();
    const report::DataSet rows = vb::reportRows();
    return std::pair(db::statementCount(), rows.rowCount());
  };
  // Voucher 12 gives four rows; 14 adds 41100 and 51100, and 15 adds 41100 and 51210, eight in
  // all, for the same statement count.
  const auto [once, onceRows] = reportStatementsFor({12});
  const auto [many, manyRows] = reportStatementsFor({12, 14, 15});
  EXPECT_EQ(onceRows, 4);
  EXPECT_EQ(manyRows, 8);
  EXPECT_EQ(many, once);
}

TEST_F(VoucherKindFormsTest, FormByKindCirclesAndPlacesTheDescriptions) {
  vprint::Request r = request(vp::ByKind, 12, 21);
  print(r, [](report::Report& rep) {
    EXPECT_EQ(rep.prepared().pageCount(), 3);  // vouchers 12, 20 and 21
    EXPECT_EQ(printed(rep, "memoNo"),
              (QStringList{"伝票番号　12", "伝票番号　20", "伝票番号　21"}));
    // Voucher 12 pays and receives; 20 and 21 only pay.
    EXPECT_EQ(printed(rep, "ellipseReceipt").size(), 1);
    EXPECT_EQ(printed(rep, "ellipsePayment").size(), 3);
    EXPECT_TRUE(printed(rep, "ellipseTransfer").isEmpty());
    // 6,200 is voucher 12's total. It is the same on both sides, since every line carries equal
    // amounts.
    EXPECT_EQ(printed(rep, "memoKingaku")[0], QStringLiteral("6,200"));
    EXPECT_EQ(printed(rep, "memoLsum")[0], QStringLiteral("6,200"));
    EXPECT_EQ(printed(rep, "memoRsum")[0], QStringLiteral("6,200"));
    EXPECT_EQ(printed(rep, "memoAite")[0], QStringLiteral("第3回大会"));
    EXPECT_EQ(printed(rep, "memoTekiyou")[0], QStringLiteral("○○会館"));
    // Only each voucher's first line has LflgS 5 and no line has RflgS, so there are three debit
    // marks and no credit mark.
    EXPECT_EQ(printed(rep, "memoLtax"), QStringList(3, QStringLiteral("税5")));
    EXPECT_TRUE(printed(rep, "memoRtax").isEmpty());
    EXPECT_EQ(printed(rep, "memoBumonmei")[0], QStringLiteral("部門1"));
    // The date uses the era with zero-padded figures.
    EXPECT_EQ(printed(rep, "memoDate")[0], QStringLiteral("令和05年05月01日"));
  });
  // "摘要名下段" swaps the two boxes; the other options apply as on every form.
  r.options.counterpart = 1;
  r.options.departmentName = 1;
  r.options.numberPrint = 1;
  print(r, [](report::Report& rep) {
    EXPECT_EQ(printed(rep, "memoAite")[0], QStringLiteral("○○会館"));
    EXPECT_EQ(printed(rep, "memoTekiyou")[0], QStringLiteral("第3回大会"));
    EXPECT_TRUE(printed(rep, "memoBumonmei").isEmpty());
    EXPECT_EQ(printed(rep, "rectNoMask").size(), 3);
  });
  // An expense paid by an income account is a transfer; all three kinds in one
  // voucher (kept as a PDF in KAIKEI_VOUCHER_PDF when set).
  put(30, 1, "2023-07-01", "51100", "41100", 100);
  print(request(vp::ByKind, 30, 30), [](report::Report& rep) {
    EXPECT_EQ(printed(rep, "ellipseTransfer").size(), 1);
    EXPECT_TRUE(printed(rep, "ellipsePayment").isEmpty());
  });
  // Adding a cash payment and a cash receipt gives voucher 30 all three kinds.
  put(30, 2, "2023-07-01", "51100", "11100", 200);
  put(30, 3, "2023-07-01", "11100", "41100", 300);
  print(request(vp::ByKind, 30, 30), [](report::Report& rep) {
    for (const char* kind : {"ellipseReceipt", "ellipsePayment", "ellipseTransfer"})
      EXPECT_EQ(printed(rep, kind).size(), 1) << kind;
    // The PDF is written only when the variable names a folder.
    const QString folder = qEnvironmentVariable("KAIKEI_VOUCHER_PDF");
    if (!folder.isEmpty()) {
      EXPECT_TRUE(rep.exportPdf(QDir(folder).filePath(QStringLiteral("voucher-kinds.pdf"))));
    }
  });
}

// The three forms on a generated data set. With KAIKEI_VOUCHER_PDF=<folder>
// the PDF files are kept there, to be looked at.
TEST(VoucherKindFormsGenerated, PdfPagesOfTheThreeForms) {
  TestFolders folders;
  ScriptedUi ui;
  datagen::Options options;
  options.lines = 300;
  GeneratedYear year(folders.programDir(), options);
  TDM& dm = year.dm();
  dm.ConstInitil();  // no account-name lookup alive: the budget rows make their own
  ASSERT_TRUE(dm.BumonChk(true, 1));
  dm.WkamokuCopy();  // as the entry screen that opens the form has done
  // Picks the department-1 voucher with the most lines, taking the smallest number on a tie.
  const int sno = db::scalar(db::AAA,
                             "SELECT SNo FROM denpyou1 WHERE FlgT = 1 GROUP BY SNo "
                             "ORDER BY COUNT(*) DESC, SNo LIMIT 1")
                      .toInt();
  // Fills in the corporation name and the three seal names that the forms print.
  db::exec(db::WWW, R"(UPDATE head SET "法人名" = '全国テスト労働組合', "職印１" = '委員長',
                          "職印２" = '書記長', "職印３" = '会計')");
  // Without the variable, the PDFs go to a pdf folder under the program folder.
  const QString folder =
      qEnvironmentVariable("KAIKEI_VOUCHER_PDF", folders.programDir() + QStringLiteral("pdf"));
  QDir().mkpath(folder);
  // Prints one voucher on each of the three layouts.
  for (int layout : {int(vp::ByKind), int(vp::ByKindBudget), int(vp::Request)}) {
    vprint::Request r;
    r.options.layout = layout;
    r.options.order = 1;
    r.options.fromNo = r.options.toNo = QString::number(sno);
    r.mode = dm.BumonMode;
    r.department = 1;
    r.departmentText = QStringLiteral("部門1");
    r.from = options.fiscalStart;
    r.to = options.fiscalStart.addYears(1).addDays(-1);
    const QString path = QDir(folder).filePath(QStringLiteral("voucher-layout%1.pdf").arg(layout));
    // The previewer holds path and layout by reference, so it reads this iteration's values; it is
    // cleared after the loop.
    report::setPreviewer([&](report::Report& rep, QWidget*) {
      EXPECT_TRUE(rep.exportPdf(path));
      if (layout == vp::ByKindBudget) {  // every budget row names its account
        const QStringList paths = printed(rep, "memoYpath");
        EXPECT_FALSE(paths.isEmpty());
        EXPECT_FALSE(paths.contains(QString()));
      }
    });
    // run returns a positive count, and a PDF of more than 1000 bytes must exist at path.
    EXPECT_GT(vprint::run(*dm.dataSet(), r, nullptr), 0) << layout;
    EXPECT_GT(QFileInfo(path).size(), 1000) << layout;
  }
  report::setPreviewer({});
}

}  // namespace
