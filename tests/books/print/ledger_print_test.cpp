// The ledger print over small work tables: which ledgers the drop pass takes
// out for each range and option, the batch's ledgers, the stored options and
// the titles.

#include <gtest/gtest.h>

#include <QSet>
#include <map>

#include "books/ReportItems.h"
#include "books/WorkTables.h"
#include "books/print/LedgerPrint.h"
#include "core/journal/AccountNames.h"
#include "core/session/TDM.h"
#include "core/tables/Work_WTBL2.h"
#include "core/tables/Work_WTBL2C.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "support/ModuleScope.h"

using namespace worktables;

namespace {

constexpr qint64 Y = 10000;

void line(int sNo, const QString& date, const QString& lcode, const QString& rcode, qint64 yen,
          const QString& lh = {}, const QString& rh = {}) {
  db::exec(db::WWW,
           QStringLiteral("INSERT INTO \"denpyou1\" (\"SNo\", \"Sub_No\", \"hizuke\", \"Lcode\", "
                          "\"Rcode\", \"LHcode\", \"RHcode\", \"Lkingaku\", \"Rkingaku\", "
                          "\"FlgT\") VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, 1)"),
           {sNo, date, lcode, rcode, lh.isEmpty() ? QVariant() : QVariant(lh),
            rh.isEmpty() ? QVariant() : QVariant(rh), yen * Y, yen * Y});
}

const QDate kFrom(2024, 4, 1), kTo(2025, 3, 31);

// The run the work tables are set up for: no department chosen, the fiscal
// year.
core::Scope run() { return runScope(core::DepartmentOfRun(), kFrom, kTo); }

// The builders with their default options for the period of the run.
books::LedgerBuilder builder() {
  return books::LedgerBuilder(books::state(), books::Options(), kFrom, kTo);
}

// Print options with what the head prints: the data set as opened and the
// scope of the run.
books::ledgerprint::Options headed() {
  books::ledgerprint::Options o;
  o.dataSet = *DM().dataSet();
  o.scope = run();
  return o;
}

// The ledgers left in WTBL2, in table order.
QStringList ledgers() {
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT \"Bumonmei\" FROM \"WTBL2\" ORDER BY rowid"));
  QStringList out;
  while (q.next())
    if (out.isEmpty() || out.last() != q.value(0).toString()) out << q.value(0).toString();
  return out;
}

class LedgerPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setPeriod(kFrom, kFrom, kTo);
    emptyJournalTables();
    // code, name, FlgA, FlgB, FlgC, FlgD, FlgG, -, 前残高
    addAccount({"10000", "資産の部", 3, 1, 0, {}, {}, {}, {}, {}, {}, {}, {}});
    addAccount({"10210", "現金", 0, 1, 0, {}, {}, {}, 0, {}, {}, {}, {}});       // one line
    addAccount({"10220", "小口現金", 0, 1, 0, {}, {}, {}, 0, {}, {}, {}, {}});   // nothing
    addAccount({"10230", "仮払金", 0, 1, 0, {}, {}, {}, 5000, {}, {}, {}, {}});  // balance only
    addAccount({"10300", "普通預金", 0, 1, 0, 1, {}, {}, 0, {}, {}, {}, {}});    // sub-accounts
    addAccount({"19000", "資産計", 0, 1, 0, {}, 900, {}, 0, {}, {}, {}, {}});
    addAccount({"19100", "資産合計", 0, 1, 0, {}, 905, {}, 0, {}, {}, {}, {}});
    addAccount({"19200", "別途資産", 0, 1, 0, {}, 920, {}, 0, {}, {}, {}, {}});
    addAccount({"29000", "次年度繰越収支差額", 0, 1, 1, {}, 110, {}, 3000, {}, {}, {}, {}});
    addAccount({"51000", "組合費収入", 0, 2, 1, {}, {}, {}, 0, {}, {}, {}, {}});
    addAccount({"52000", "会議費", 0, 2, 0, {}, 905, {}, 0, {}, {}, {}, {}});
    addAccount({"59000", "前年度繰越収支差額", 0, 2, 1, {}, 100, {}, 0, {}, {}, {}, {}});
    addSub(QStringLiteral("10300"), QStringLiteral("001"), QStringLiteral("労金"), 700, 0, 0, 0);
    addSub(QStringLiteral("10300"), QStringLiteral("002"), QStringLiteral("郵貯"), 0, 0, 0, 0);
    addSub(QStringLiteral("10300"), QStringLiteral("003"), QStringLiteral("信金"), 0, 0, 0, 0);
    line(1, "2024-05-01", "10210", "51000", 100);
    line(2, "2024-05-02", "10300", "51000", 200, "003");
    line(3, "2024-05-03", "19000", "51000", 1);
    line(4, "2024-05-04", "19100", "51000", 1);
    line(5, "2024-05-05", "19200", "51000", 1);
    line(6, "2024-05-06", "52000", "29000", 1);
    line(7, "2024-05-07", "59000", "10210", 1);
    books::state() = books::State();
  }

  TestDM dm;
};

enum Run { Accounts, SubAccounts, Batch };

struct DropCase {
  const char* what;
  Run run;
  int noTransactions;   // 0 印刷する, 1 印刷しない
  int withSubAccounts;  // 0 印刷する, 1 印刷しない
  QStringList printed;
};

}  // namespace

TEST_F(LedgerPrintTest, DropPassLeavesOutTheLedgersTheOptionsExclude) {
  const DropCase cases[] = {
      // Accounts with a journal line print; an empty ledger (three rows) is
      // dropped, and a balance alone keeps it only under "印刷する". FlgG 100
      // and 110 and balance-sheet rows of FlgG 901 to 919 never print.
      {"all accounts, without transactions not printed",
       Accounts,
       1,
       0,
       {"10210", "10300", "19000", "19200", "51000", "52000"}},
      {"all accounts, without transactions printed",
       Accounts,
       0,
       0,
       {"10210", "10230", "10300", "19000", "19200", "51000", "52000"}},
      {"all accounts, accounts with sub-accounts not printed",
       Accounts,
       1,
       1,
       {"10210", "19000", "19200", "51000", "52000"}},
      // Sub-account ledgers: the first rule only.
      {"all sub-accounts, without transactions not printed", SubAccounts, 1, 0, {"10300003"}},
      {"all sub-accounts, without transactions printed",
       SubAccounts,
       0,
       0,
       {"10300001", "10300003"}},
      // The batch: one ledger per sub-account, empty ones too, and none for
      // their account; the accounts as above.
      {"batch",
       Batch,
       1,
       0,
       {"10210", "10300001", "10300002", "10300003", "19000", "19200", "51000", "52000"}},
      {"batch, accounts with sub-accounts not printed",
       Batch,
       0,
       1,
       {"10210", "10230", "10300001", "10300002", "10300003", "19000", "19200", "51000", "52000"}},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.what);
    books::ledgerprint::Options o = headed();
    o.noTransactions = c.noTransactions;
    o.withSubAccounts = c.withSubAccounts;
    books::LedgerBuilder b = builder();
    if (c.run == Batch) {
      books::ledgerprint::fillBatch(b, o);
    } else {
      o.range =
          c.run == Accounts ? books::ledgerprint::AllAccounts : books::ledgerprint::AllSubAccounts;
      books::ledgerprint::fill(b, o);
    }
    EXPECT_EQ(ledgers(), c.printed);
  }
  // The batch's accumulator holds every ledger built, before the drop pass.
  EXPECT_EQ(db::scalar(db::WWW, QStringLiteral("SELECT COUNT(DISTINCT \"Bumonmei\") FROM "
                                               "\"WTBL2C\""))
                .toInt(),
            13);
}

// The batch copies whole rows between the ledger table the builder makes and
// its accumulator: both keep the ledger's columns and declared types.
TEST_F(LedgerPrintTest, BatchTableHasTheLedgerTablesLayout) {
  namespace t = core::tables::work;
  const auto layout = [](const QString& table) {
    QStringList out;
    for (const db::ColumnInfo& c : db::tableLayout(db::WWW, table).columns)
      out << c.name + u' ' + c.declaredType;
    return out;
  };
  db::dropTable(db::WWW, t::WTBL2::kTable.name());
  books::LedgerBuilder::createTable();
  db::dropTable(db::WWW, t::WTBL2C::kTable.name());
  db::exec(db::WWW, t::WTBL2C::kCreate.sql());
  const QStringList ledger = layout(t::WTBL2::kTable.name());
  EXPECT_EQ(ledger.size(), qsizetype(t::WTBL2::kColumns.size()));
  EXPECT_EQ(layout(t::WTBL2C::kTable.name()), ledger);
  db::dropTable(db::WWW, t::WTBL2::kTable.name());
  db::exec(db::WWW, t::WTBL2::kCreate.sql());
  EXPECT_EQ(layout(t::WTBL2::kTable.name()), ledger);
}

TEST_F(LedgerPrintTest, RangesSelectTheirLedgers) {
  books::ledgerprint::Options o = headed();
  o.noTransactions = 0;
  o.range = books::ledgerprint::AccountRange;
  o.startCode = QStringLiteral("10220");
  o.endCode = QStringLiteral("19100");
  books::LedgerBuilder b = builder();
  books::ledgerprint::fill(b, o);
  EXPECT_EQ(ledgers(), QStringList({"10230", "10300", "19000"}));

  o.range = books::ledgerprint::SubAccountRange;
  o.startAccount = o.endAccount = QStringLiteral("10300");
  o.startCode = QStringLiteral("002");
  o.endCode = QStringLiteral("003");
  books::ledgerprint::fill(b, o);
  EXPECT_EQ(ledgers(), QStringList({"10300003"}));

  // A range whose bounds were not picked selects nothing.
  o.startCode = o.endCode = o.startAccount = o.endAccount = QString();
  o.range = books::ledgerprint::AccountRange;
  books::ledgerprint::fill(b, o);
  EXPECT_TRUE(ledgers().isEmpty());
}

TEST_F(LedgerPrintTest, StoredOptionsRoundTripAndStartAtTheirDefaults) {
  books::ledgerprint::Options o = books::ledgerprint::loadOptions();
  EXPECT_EQ(o.noTransactions, 1);
  EXPECT_EQ(o.pageNumbers, 0);
  EXPECT_EQ(o.departmentColumn, 1);
  EXPECT_EQ(o.withSubAccounts, 0);
  o.noTransactions = 0;
  o.pageNumbers = 1;
  o.departmentColumn = 0;
  o.withSubAccounts = 1;
  o.duplex = true;
  books::ledgerprint::saveOptions(o);
  const books::ledgerprint::Options back = books::ledgerprint::loadOptions();
  EXPECT_EQ(back.noTransactions, 0);
  EXPECT_EQ(back.pageNumbers, 1);
  EXPECT_EQ(back.departmentColumn, 0);
  EXPECT_EQ(back.withSubAccounts, 1);
  EXPECT_FALSE(back.duplex);  // not stored
}

TEST_F(LedgerPrintTest, PeriodTextIsWesternWithBlankPaddedMonthsAndDays) {
  DM().SeirekiMode = 1;
  EXPECT_EQ(books::ledgerprint::periodText(*DM().dataSet(), run()),
            QStringLiteral("2024年 4月 1日から 2025年 3月31日まで"));
}

TEST_F(LedgerPrintTest, PageBreaksPerLedgerAsTheOptionsAsk) {
  books::ledgerprint::Options o = headed();
  o.range = books::ledgerprint::AllAccounts;
  o.noTransactions = 0;
  books::LedgerBuilder b = builder();
  books::ledgerprint::fill(b, o);
  ASSERT_EQ(ledgers().size(), 7);

  struct Case {
    const char* what;
    bool duplex, noPageBreak;
    int pages, blanks;
  };
  for (const Case& c : {Case{"a page per ledger", false, false, 7, 0},
                        Case{"each ledger from an odd page", true, false, 13, 6},
                        Case{"ledgers run on", false, true, 2, 0},
                        Case{"ledgers run on, two-sided", true, true, 2, 0}}) {
    SCOPED_TRACE(c.what);
    o.duplex = c.duplex;
    o.noPageBreak = c.noPageBreak;
    report::Report r;
    books::ledgerprint::setUp(r, o);
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    const report::PreparedReport& p = r.prepared();
    EXPECT_EQ(p.pageCount(), c.pages);
    int blanks = 0;
    for (const auto& page : p.pages) blanks += page.blank ? 1 : 0;
    EXPECT_EQ(blanks, c.blanks);
    // Every ledger is titled, on its own page or under the one before.
    QStringList codes = reportitems::printed(r, QStringLiteral("MemokamokuCD"));
    codes.removeDuplicates();
    EXPECT_EQ(codes.size(), 7);
    EXPECT_EQ(codes.first(), QStringLiteral("科目コード (10210)"));
    // The header is at the top of every page.
    for (int page = 0; page < p.pageCount(); ++page) {
      if (p.pages[size_t(page)].blank) continue;
      EXPECT_TRUE(p.texts(page).first().startsWith(QStringLiteral("総勘定元帳　【")));
    }
  }
}

TEST_F(LedgerPrintTest, RowsShadeMonthSubtotalsAndPrintOptionalColumns) {
  books::ledgerprint::Options o = headed();
  o.range = books::ledgerprint::AccountRange;
  o.startCode = o.endCode = QStringLiteral("10210");
  o.departmentColumn = 0;
  o.pageNumbers = 1;
  books::LedgerBuilder b = builder();
  books::ledgerprint::fill(b, o);
  report::Report r;
  books::ledgerprint::setUp(r, o);
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  EXPECT_TRUE(reportitems::printed(r, QStringLiteral("SysMemo1")).isEmpty());
  EXPECT_EQ(reportitems::printed(r, QStringLiteral("Memo17")), QStringList({"部門"}));
  // Voucher number and line; none on the rows without a voucher.
  EXPECT_EQ(reportitems::printed(r, QStringLiteral("memoDenpyouNo")),
            QStringList({"", "1-1", "7-1", "", ""}));
  // Month subtotal rows (Flg 1) on light grey, the others on white.
  QStringList fills;
  for (const auto& page : r.prepared().pages)
    for (const auto& item : page.items)
      if (item.name() == u"Shape1") fills << item.fill().name();
  EXPECT_EQ(fills, QStringList({"#ffffff", "#ffffff", "#ffffff", "#e0e0e0", "#ffffff"}));
}

namespace {

// The voucher numbers ("8-1") each ledger's pages print, by the ledger's
// code line.
std::map<QString, QStringList> vouchersByLedger(const report::Report& r) {
  std::map<QString, QStringList> out;
  const report::PreparedReport& p = r.prepared();
  for (int page = 0; page < p.pageCount(); ++page) {
    QString code;
    for (const auto& item : p.pages[size_t(page)].items) {
      if (item.name() == u"MemokamokuCD") code = p.textOf(item, page);
      if (item.name() == u"memoDenpyouNo" && !p.textOf(item, page).isEmpty())
        out[code] << p.textOf(item, page);
    }
  }
  return out;
}

}  // namespace

// A line of an account with sub-accounts that carries none of them (imported
// or older data) is printed in the account's own ledger, which the batch puts
// before the sub-account ledgers; an account whose lines all carry
// sub-accounts gets no ledger of its own (the batch case above).
TEST_F(LedgerPrintTest, BatchPrintsALineOutsideTheSubAccountsInTheAccountsLedger) {
  struct Case {
    const char* what;
    QString lcode, rcode, lh, rh;
    int withSubAccounts;
  };
  for (const Case& c :
       {Case{"a debit without a sub-account code", "10300", "51000", {}, {}, 0},
        Case{"a credit with a code the chart does not hold", "52000", "10300", {}, "009", 0},
        Case{"accounts with sub-accounts not printed (not offered in the batch)",
             "10300",
             "51000",
             {},
             {},
             1}}) {
    SCOPED_TRACE(c.what);
    db::exec(db::WWW, QStringLiteral("DELETE FROM \"denpyou1\" WHERE \"SNo\" = 8"));
    line(8, "2024-06-01", c.lcode, c.rcode, 300, c.lh, c.rh);
    books::ledgerprint::Options o = headed();
    o.withSubAccounts = c.withSubAccounts;
    books::LedgerBuilder b = builder();
    books::ledgerprint::fillBatch(b, o);
    EXPECT_EQ(ledgers(), QStringList({"10210", "10300", "10300001", "10300002", "10300003", "19000",
                                      "19200", "51000", "52000"}));

    report::Report r;
    books::ledgerprint::setUp(r, o);
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    const auto printed = vouchersByLedger(r);
    const auto of = [&printed](const char* code) {
      const auto it = printed.find(QString::fromUtf8(code));
      return it == printed.end() ? QStringList() : it->second;
    };
    // The whole account, the line with a sub-account too, closing on the
    // account's balance: an opening of 0, 200 of sub-account 003, ± 300.
    EXPECT_EQ(of("科目コード (10300)"), QStringList({"2-1", "8-1"}));
    EXPECT_EQ(of("科目コード (10300-003)"), QStringList({"2-1"}));
    EXPECT_EQ(of("科目コード (10300-001)"), QStringList());
    const QVariant closing = db::scalar(
        db::WWW, QStringLiteral("SELECT \"zandaka\" FROM \"WTBL2\" WHERE \"Bumonmei\" = '10300' "
                                "ORDER BY rowid DESC LIMIT 1"));
    EXPECT_EQ(closing.toLongLong(), (c.lcode == u"10300" ? 500 : -100) * Y);
  }
}
