// A union's year, from an empty program folder to the next year's opening
// balances, worked through the program's own screens.

#include <gtest/gtest.h>

#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include "YearWalk.h"
#include "core/session/TDM.h"
#include "platform/db/Cp932.h"
#include "platform/db/Db.h"
#include "support/QtWarnings.h"
#include "support/TestFolders.h"

using namespace e2e;

TEST(UnionYear, FromAnEmptyFolderToTheNextYearsOpeningBalances) {
  // Nothing of the year writes a Qt warning to the console.
  QtWarnings warnings;
  FixedClock clock(QDate(2025, 5, 12));
  YearWalk walk;
  // A folder that does not exist yet: the program makes it.
  const QString dataFolder = walk.folders().root() + QStringLiteral("/組合会計/2024/");

  // First hour: login, the organisation, the data folder, the fiscal year.
  walk.firstStart(QStringLiteral("ぬらぽて労働組合"), dataFolder);
  ASSERT_FALSE(HasFatalFailure());
  walk.setFiscalYear(QDate(2024, 4, 1));
  EXPECT_EQ(DM().DS_head().value(QStringLiteral("至期日")).toDate(), QDate(2025, 3, 31));

  // The departments from the balance-sheet template, then the chart: one new
  // account and the bank account's sub-account.
  walk.registerDepartments(
      {QStringLiteral("一般会計"), QStringLiteral("闘争資金会計"), QStringLiteral("共済会計")});
  EXPECT_EQ(db::scalar(db::AAA, "SELECT count(*) FROM BUMON WHERE F1 = 1").toInt(), 3);
  for (int d : kInputDepartments) {
    EXPECT_EQ(
        db::scalar(db::AAA, "SELECT 科目名 FROM Mkamoku WHERE B_ID = ? AND code = '74065'", {d})
            .toString(),
        QStringLiteral("　　会場使用料"))
        << d;
    EXPECT_EQ(
        db::scalar(db::AAA,
                   "SELECT 補助科目名 FROM Mhojokamoku WHERE B_ID = ? AND kamoku_CD = '10220' "
                   "AND hojo_CD = '001'",
                   {d})
            .toString(),
        QStringLiteral("労働金庫"))
        << d;
  }

  ASSERT_FALSE(HasFailure());

  // The shared office rent is apportioned 60 : 25 : 15.
  walk.setRatios({{QStringLiteral("74060"), {600, 250, 150}}});

  // Opening balances: what the last year's books closed with.
  walk.setOpeningBalances(kGeneral,
                          {{QStringLiteral("10210"), 300000},
                           {QStringLiteral("11110"), 300000},
                           {QStringLiteral("20110"), 40000},
                           {QStringLiteral("30110"), 300000},
                           {QStringLiteral("30900"), 1740000}},
                          {{QStringLiteral("001"), 1480000}});
  walk.setOpeningBalances(kStrike,
                          {{QStringLiteral("11220"), 2000000},
                           {QStringLiteral("30120"), 2000000},
                           {QStringLiteral("30900"), 600000}},
                          {{QStringLiteral("001"), 600000}});
  walk.setOpeningBalances(kMutual,
                          {{QStringLiteral("10210"), 30000}, {QStringLiteral("30900"), 480000}},
                          {{QStringLiteral("001"), 450000}});
  for (auto [d, carried] : {std::pair{kGeneral, 1740000}, {kStrike, 600000}, {kMutual, 480000}})
    EXPECT_EQ(db::moneyFromSql(db::scalar(db::AAA,
                                          "SELECT 期首繰越 FROM Mkamoku WHERE B_ID = ? AND code "
                                          "= '30900'",
                                          {d}))
                  .yen(),
              carried)
        << d;

  // The budgets of the year.
  walk.setBudgets(kGeneral, {{QStringLiteral("41010"), 3600000},
                             {QStringLiteral("73010"), 300000},
                             {QStringLiteral("74060"), 720000},
                             {QStringLiteral("76010"), 600000}});
  walk.setBudgets(kStrike, {{QStringLiteral("41020"), 600000}, {QStringLiteral("72500"), 200000}});
  walk.setBudgets(kMutual, {{QStringLiteral("42010"), 360000}, {QStringLiteral("71030"), 250000}});
  ASSERT_FALSE(HasFailure());

  // The year's vouchers, typed into the entry screen.
  const QString bank = QStringLiteral("10220"), cash = QStringLiteral("10210"),
                roukin = QStringLiteral("001");
  std::vector<Voucher> general;
  for (int m = 0; m < 12; ++m) {
    const QDate month = QDate(2024, 4, 1).addMonths(m);
    Voucher v{QDate(month.year(), month.month(), 25),
              {{bank,
                roukin,
                QStringLiteral("41010"),
                {},
                300000,
                QStringLiteral("%1月分組合費").arg(month.month())}}};
    if (m % 4 == 0)  // new members join in spring, summer and winter
      v.lines.push_back(
          {bank, roukin, QStringLiteral("41030"), {}, 3000, QStringLiteral("加入金")});
    general.push_back(v);
  }
  general.push_back(
      {QDate(2024, 6, 15),
       {{QStringLiteral("73010"), {}, cash, {}, 120000, QStringLiteral("定期大会会場費")},
        {QStringLiteral("74030"), {}, cash, {}, 66000, QStringLiteral("大会議案書印刷")}}});
  general.push_back(
      {QDate(2024, 7, 10),
       {{QStringLiteral("74065"), {}, cash, {}, 33000, QStringLiteral("執行委員会会場")}}});
  general.push_back(
      {QDate(2024, 9, 30),
       {{QStringLiteral("74020"), {}, cash, {}, 11000, QStringLiteral("コピー用紙")}}});
  general.push_back(
      {QDate(2024, 10, 5),
       {{QStringLiteral("11110"), {}, bank, roukin, 165000, QStringLiteral("事務机購入")}}});
  general.push_back(
      {QDate(2024, 12, 20),
       {{QStringLiteral("74010"), {}, bank, roukin, 22000, QStringLiteral("電話料金")}}});
  general.push_back({QDate(2025, 1, 31),
                     {{QStringLiteral("77010"),
                       {},
                       bank,
                       roukin,
                       100000,
                       QStringLiteral("闘争資金会計へ繰出")}}});
  general.push_back(
      {QDate(2025, 3, 31),
       {{bank, roukin, QStringLiteral("43010"), {}, 120, QStringLiteral("預金利息")}}});
  walk.enterVouchers(kGeneral, general);
  ASSERT_FALSE(HasFatalFailure());

  // One voucher a quarter of the year, on the day given.
  const auto quarterly = [](int firstMonth, int day, const Line& line) {
    std::vector<Voucher> out;
    for (int q = 0; q < 4; ++q)
      out.push_back({QDate(2024, firstMonth, day).addMonths(3 * q), {line}});
    return out;
  };
  std::vector<Voucher> strike = quarterly(
      4, 28, {bank, roukin, QStringLiteral("41020"), {}, 150000, QStringLiteral("臨時組合費")});
  strike.push_back(
      {QDate(2024, 11, 1),
       {{QStringLiteral("72500"), {}, bank, roukin, 80000, QStringLiteral("争議支援")}}});
  strike.push_back(
      {QDate(2025, 1, 31),
       {{bank, roukin, QStringLiteral("44010"), {}, 100000, QStringLiteral("一般会計より繰入")}}});
  strike.push_back(
      {QDate(2025, 3, 31),
       {{QStringLiteral("11220"), {}, bank, roukin, 300000, QStringLiteral("闘争資金積立")}}});
  walk.enterVouchers(kStrike, strike);
  ASSERT_FALSE(HasFatalFailure());

  std::vector<Voucher> mutual = quarterly(
      5, 10, {bank, roukin, QStringLiteral("42010"), {}, 90000, QStringLiteral("共済掛金")});
  mutual.push_back({QDate(2024, 9, 12),
                    {{QStringLiteral("71030"), {}, cash, {}, 20000, QStringLiteral("結婚祝金")}}});
  mutual.push_back({QDate(2024, 12, 3),
                    {{cash, {}, QStringLiteral("42020"), {}, 55000, QStringLiteral("物品斡旋")}}});
  mutual.push_back({QDate(2025, 2, 14),
                    {{QStringLiteral("71030"), {}, cash, {}, 30000, QStringLiteral("見舞金")}}});
  walk.enterVouchers(kMutual, mutual);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(db::scalar(db::AAA, "SELECT count(DISTINCT SNo) FROM denpyou1").toInt(),
            int(general.size() + strike.size() + mutual.size()));

  // The quarterly fee to the federation: typed once, kept as a template and
  // entered from it afterwards.
  walk.enterWithTemplate(
      kGeneral,
      {QDate(2024, 4, 30),
       {{QStringLiteral("76010"), {}, bank, roukin, 50000, QStringLiteral("上部団体会費")}}},
      QStringLiteral("上部団体会費"),
      {QDate(2024, 7, 31), QDate(2024, 10, 31), QDate(2025, 1, 31)});
  ASSERT_FALSE(HasFatalFailure());

  // The office rent is shared: one voucher of department 0, apportioned.
  walk.enterVouchers(0, {{QDate(2024, 4, 30),
                          {{QStringLiteral("74060"),
                            {},
                            bank,
                            roukin,
                            720000,
                            QStringLiteral("事務所家賃（年額）")}}}});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(db::scalar(db::AAA, "SELECT count(*) FROM denpyou1 WHERE FlgT = 0").toInt(), 1);

  // Petty cash through the cash book.
  walk.enterCashBook(
      kGeneral,
      {{QDate(2024, 5, 20), QStringLiteral("74020"), 5500, false, QStringLiteral("文具")},
       {QDate(2024, 8, 8), QStringLiteral("74040"), 8800, false, QStringLiteral("交通費")},
       {QDate(2024, 11, 11), QStringLiteral("43030"), 2000, true, QStringLiteral("資料代")}});
  ASSERT_FALSE(HasFatalFailure());

  // The mutual-aid account's lines kept by its committee in a spreadsheet,
  // read in through the voucher tools' CSV exchange with new numbers.
  const QString csv = walk.folders().root() + QStringLiteral("/共済追加.csv");
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp932::encode(QStringLiteral(
        R"("SNo","Sub_No","hizuke","Lcode","Rcode","LHcode","RHcode","Lkingaku",)"
        R"("Rkingaku","tekiyou1","tekiyou2","LflgS","RflgS","FlgT","FlgU","FlgV",)"
        R"("FlgW")"
        "\r\n"
        R"(1,1,"2024/06/30","10220","42010","001","",45000,45000,"共済掛金（追加）",)"
        R"("",,,3,,,)"
        "\r\n"
        R"(2,1,"2024/10/15","71030","10210","","",15000,15000,"弔慰金","",,,3,,,)"
        "\r\n")));
  }
  walk.importVoucherCsv(kMutual, csv, 2);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(db::scalar(db::AAA, "SELECT count(*) FROM denpyou1 WHERE FlgT = 3 AND tekiyou1 = ?",
                       {QStringLiteral("弔慰金")})
                .toInt(),
            1);

  // Before closing the year: the journal check finds nothing wrong.
  walk.checkJournal(kGeneral);

  // The closing figures of each department, worked out from the vouchers:
  // assets, liabilities and funds, and the carry-over to next year.
  struct Closing {
    int department;
    std::map<QString, qint64> balance;  // closing balance of the balance-sheet accounts
    qint64 assets;
    qint64 carry;
  };
  const std::vector<Closing> closings = {
      {kGeneral,
       {{cash, 57700},
        {bank, 4170120},
        {QStringLiteral("11110"), 465000},
        {QStringLiteral("20110"), 40000},
        {QStringLiteral("30110"), 465000},
        {QStringLiteral("30900"), 4187820}},
       4692820,
       4187820},
      {kStrike,
       {{bank, 740000},
        {QStringLiteral("11220"), 2300000},
        {QStringLiteral("30120"), 2300000},
        {QStringLiteral("30900"), 740000}},
       3040000,
       740000},
      {kMutual, {{cash, 20000}, {bank, 747000}, {QStringLiteral("30900"), 767000}}, 767000, 767000},
  };

  // Trial balance of each department, then of the total; the ledger-cli
  // comparison of every posting account right after each computation.
  int compared = 0;
  for (const Closing& c : closings) {
    SCOPED_TRACE(c.department);
    const TrialFigures t = walk.trialBalance(
        c.department, c.department == kGeneral ? QStringLiteral("E1_trial_balance") : QString());
    EXPECT_TRUE(t.messages.isEmpty()) << t.messages.join(u'|').toStdString();
    EXPECT_EQ(t.debitTotal, c.assets);
    EXPECT_EQ(t.creditTotal, c.assets);
    EXPECT_EQ(t.carryBs, c.carry);
    EXPECT_EQ(t.carryPl, c.carry);
    for (const auto& [code, yen] : c.balance) {
      ASSERT_TRUE(t.closing.count(code)) << code.toStdString();
      EXPECT_EQ(t.closing.at(code), yen) << code.toStdString();
    }
    compared += walk.compareWithLedgerCli(c.department, t);
  }
  const qint64 totalAssets = 4692820 + 3040000 + 767000, totalCarry = 4187820 + 740000 + 767000;
  {
    const TrialFigures t = walk.trialBalance(0);
    EXPECT_TRUE(t.messages.isEmpty()) << t.messages.join(u'|').toStdString();
    EXPECT_EQ(t.debitTotal, totalAssets);
    EXPECT_EQ(t.creditTotal, totalAssets);
    EXPECT_EQ(t.carryBs, totalCarry);
    EXPECT_EQ(t.carryPl, totalCarry);
    compared += walk.compareWithLedgerCli(0, t);
  }
  std::printf("[  LEDGER  ] %d accounts compared in all\n", compared);

  // The bank account's ledger of the general account.
  walk.ledger(kGeneral, bank, 4170120);

  // Statements of each department and of the total.
  for (const Closing& c : closings) {
    SCOPED_TRACE(c.department);
    const StatementFigures f = walk.statements(
        c.department, c.department == kGeneral ? QStringLiteral("E1_statements") : QString());
    EXPECT_EQ(f.balanceSheet.at(QStringLiteral("資産合計")), c.assets);
    EXPECT_EQ(f.balanceSheet.at(QStringLiteral("負債及び正味財産合計")), c.assets);
    EXPECT_EQ(f.income.at(QStringLiteral("次期繰越収支差額(A)－(B)")), c.carry);
  }
  {
    // Budget against the year's figures of the general account.
    const StatementFigures f = walk.statements(kGeneral);
    EXPECT_EQ(f.budget.at(QStringLiteral("一般組合費")), 3600000);
    EXPECT_EQ(f.income.at(QStringLiteral("一般組合費")), 3600000);
    EXPECT_EQ(f.budget.at(QStringLiteral("事務所賃借料")), 720000);
    EXPECT_EQ(f.income.at(QStringLiteral("事務所賃借料")), 432000);
  }
  {
    const StatementFigures f = walk.statements(0);
    EXPECT_EQ(f.balanceSheet.at(QStringLiteral("資産合計")), totalAssets);
    EXPECT_EQ(f.income.at(QStringLiteral("次期繰越収支差額(A)－(B)")), totalCarry);
  }

  // The breakdown of the total by department: each department's assets and
  // their sum.
  walk.breakdown(QStringLiteral("E1_breakdown"));
  {
    ASSERT_TRUE(walk.breakdown_.rows.count(QStringLiteral("19000")));
    const QList<qint64> assets = walk.breakdown_.rows.at(QStringLiteral("19000"));
    for (const Closing& c : closings) EXPECT_TRUE(assets.contains(c.assets)) << c.department;
    EXPECT_TRUE(assets.contains(totalAssets));
  }

  // Monthly totals: the general account's dues, month by month.
  walk.monthlyTotals(kGeneral, QStringLiteral("E1_monthly"));
  {
    ASSERT_TRUE(walk.monthly_.rows.count(QStringLiteral("41010")));
    const QList<qint64> dues = walk.monthly_.rows.at(QStringLiteral("41010"));
    EXPECT_EQ(dues.count(300000), 12);
    EXPECT_TRUE(dues.contains(3600000));
  }
  walk.monthlyTotals(0);

  // Consumption tax of the union as a whole.
  // Sales of goods 55,000 (tax included) against purchases of 1,116,300 with
  // their taxable class (1,102,000 typed as vouchers, 14,300 through the cash
  // book, whose lines take their accounts' classes): output tax 50,000 × 7.8 %
  // = 3,900, input tax 1,116,300 × 7.8 / 110 = 79,155 (taxable sales 99.76 %:
  // all of it deductible); ⑥ −75,255 cut to −75,200, local tax ⑦ −75,200 ×
  // 22 / 78 = −21,210 cut to −21,200: ⑧ a refund of 96,400.
  EXPECT_EQ(walk.consumptionTax(QStringLiteral("E1_tax")), -96400);

  // A backup, then the new fiscal year.
  walk.backup(walk.folders().root() + QStringLiteral("/保存"));
  EXPECT_TRUE(QFileInfo::exists(walk.folders().root() +
                                QStringLiteral("/保存/2025年05月12日10時00分/2024/data.db")));
  // The new year's folder beside the closing one.
  const QString nextFolder = walk.folders().root() + QStringLiteral("/組合会計/2025/");
  walk.rollOver(nextFolder);
  EXPECT_TRUE(QFileInfo::exists(nextFolder + QStringLiteral("data.db")));
  EXPECT_EQ(DM().HeadM().value(QStringLiteral("PathName1")).toString(), nextFolder);
  EXPECT_EQ(DM().MHead().value(QStringLiteral("会計期首")).toDate(), QDate(2025, 4, 1));
  EXPECT_TRUE(QFileInfo::exists(dataFolder + QStringLiteral("data.db")));  // the closed year stays
  for (const Closing& c : closings) {
    SCOPED_TRACE(c.department);
    const std::map<QString, qint64> opening = walk.openingBalances(c.department);
    for (const auto& [code, yen] : c.balance) {
      ASSERT_TRUE(opening.count(code)) << code.toStdString();
      EXPECT_EQ(opening.at(code), yen) << code.toStdString();
    }
  }
  EXPECT_TRUE(warnings.texts().isEmpty()) << warnings.texts().join(u'\n').toStdString();
}
