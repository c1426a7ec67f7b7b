// Voucher forms: the page builder into WTBL8, the voucher types, the line
// query by department mode and range, the templates' common settings, and the
// print form.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <tuple>

#include "aggregation/DepartmentComputations.h"
#include "books/ReportItems.h"
#include "core/services/ScreenRegistry.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ValueFormat.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "vouchers/print/VoucherFormPrint.h"
#include "vouchers/print/VoucherPages.h"
#include "vouchers/print/VoucherPrintTexts.h"
#include "vouchers/screens/U_Input3Pform.h"
#include "vouchers/screens/VoucherFormDepartment.h"
#include "vouchers/screens/VoucherFormDepartmentCheck.h"
#include "widgets/LibEdit.h"
#include "widgets/RadioGroup.h"

namespace vp = vouchers::voucherpages;
namespace vprint = vouchers::voucherprint;

namespace {

// One (SNo1, SNo2, SNo, Sub_No) row of WTBL8; Sub_No 0 for a filler.
using Key = std::tuple<int, int, int, int>;

// Reads every WTBL8 row in page order (SNo1, then SNo2), so one comparison checks the whole layout
// of a build. COALESCE turns a filler's NULL Sub_No into 0, which matches the Key convention
// above.
std::vector<Key> keys() {
  std::vector<Key> out;
  db::Query q(db::WWW);
  q.execOrThrow("SELECT SNo1, SNo2, SNo, COALESCE(Sub_No, 0) FROM WTBL8 ORDER BY SNo1, SNo2");
  while (q.next())
    out.emplace_back(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                     q.value(3).toInt());
  return out;
}

// Returns one WTBL8 column in the same page order as keys(), so index i in both refers to the same
// slot. NULL comes back as "-", so a filler can be told apart from a line whose text is empty. The
// name is pasted into the SQL inside double quotes, so callers pass only literal column names.
QStringList column(const char* name) {
  QStringList out;
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT \"%1\" FROM WTBL8 ORDER BY SNo1, SNo2").arg(QString::fromUtf8(name)));
  while (q.next()) out << (q.value(0).isNull() ? QStringLiteral("-") : q.value(0).toString());
  return out;
}

using reportitems::printed;

// Builds a bare PrintLine for the paging tests. Paging reads only the voucher number, the line
// number and the department flag. FlgT defaults to department 1.
vp::PrintLine lineOf(qint64 sno, qint64 sub, int flgT = 1) {
  vp::PrintLine l;
  l.SNo = sno;
  l.Sub_No = sub;
  l.FlgT = flgT;
  return l;
}

// Every test starts from the same data. The chart has five accounts and one sub-account, there are
// departments 0 to 3 and 9, and the head holds an organisation name. Department 1 is current in
// mode 1. Tests then add journal lines with put() or workVoucher() and build or print from them.
class VoucherPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // code, name, FlgB, FlgC, FlgG (−1: empty)
    struct Account {
      const char* code;
      const char* name;
      int FlgB, FlgC, FlgG;
    };
    // The chart goes into both AAA and WWW, so a query on the data set and one on the work copy
    // see the same accounts. The FlgG values feed the voucher types: 1 marks the two fund
    // accounts, 0 and NULL do not.
    for (const Account& a :
         {Account{"11100", "現　金", 1, 0, 1}, Account{"11300", "普通預金", 1, 0, 1},
          Account{"21100", "未払金", 1, 1, -1}, Account{"41100", "組合費収入", 2, 1, -1},
          Account{"51100", "会議費", 2, 0, 0}}) {
      // FlgG −1 in the table above becomes NULL, the "empty" case of the type rules.
      const QVariant flgG = a.FlgG < 0 ? QVariant() : QVariant(a.FlgG);
      for (const QString& c : {db::AAA, db::WWW})
        db::exec(
            c,
            R"(INSERT INTO kamoku (code, "科目名", FlgA, FlgB, FlgC, FlgG) VALUES (?, ?, 0, ?, ?, ?))",
            {a.code, QString::fromUtf8(a.name), a.FlgB, a.FlgC, flgG});
    }
    for (const QString& c : {db::AAA, db::WWW})
      db::exec(
          c,
          R"(INSERT INTO hojokamoku (kamoku_CD, hojo_CD, "補助科目名") VALUES ('51100', '001', '会場'))");
    // Departments 0 and 9 are added with both flags false and 1 to 3 with both true.
    // DepartmentChoicesAndTheirChecks depends on this split: choosing 0 or 9 runs the merge
    // dialog, and choosing 2 does not.
    t.addDepartment(0, false, false);
    t.addDepartment(1, true, true);
    t.addDepartment(2, true, true);
    t.addDepartment(3, true, true);
    t.addDepartment(9, false, false);
    db::exec(db::WWW,
             R"(INSERT INTO head ("法人名", "職印１") VALUES ('テスト労働組合', '委員長'))");
    // This starting state is what the form tests expect. For example, ComboBox1 opens at index 2
    // (department 1) with RadioGroup8 hidden.
    t.dm().CurBumonCode = 1;
    t.dm().BumonMode = 1;
  }
  // The previewer and the "Theigou" screen are registered process-wide and capture test locals by
  // reference. Resetting them here keeps the next test from calling into a finished test's stack.
  void TearDown() override {
    report::setPreviewer({});
    core::screens().remove(QStringLiteral("Theigou"));
  }

  // A journal line: in 'AAA' or in the work journal of 'WWW'.
  static void put(const QString& connection, int sno, int sub, int flgT, const char* lcode,
                  const char* rcode, qint64 yen, const char* date = "2023-05-01",
                  QVariant lflgS = {}, const char* lh = "") {
    // A negative yen value means "no amount" and is stored as NULL. put() passes −1 for a side
    // whose account code is empty, so a one-sided line has NULL in that amount column.
    const auto money = [](qint64 y) {
      return y < 0 ? QVariant() : db::moneyToSql(Amount::fromYen(y));
    };
    // tekiyou1 becomes "摘要<SNo>-<Sub_No>", so any printed description can be traced to its line.
    db::exec(connection,
             "INSERT INTO denpyou1 (SNo, Sub_No, hizuke, Lcode, Rcode, LHcode, Lkingaku, Rkingaku, "
             "tekiyou1, LflgS, FlgT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {sno, sub, QString::fromUtf8(date), db::textToSql(QString::fromUtf8(lcode)),
              db::textToSql(QString::fromUtf8(rcode)), db::textToSql(QString::fromUtf8(lh)),
              money(*lcode ? yen : -1), money(*rcode ? yen : -1),
              QStringLiteral("摘要%1-%2").arg(sno).arg(sub), lflgS, flgT});
  }
  // A voucher of n expense-against-cash lines in the work journal of department
  // 1 (or in the data set's journal, which a run copies into the work journal).
  static void workVoucher(int sno, int n, int flgT = 1, const QString& connection = db::WWW) {
    // Line i gets 100·i yen. For example, n = 3 writes 100, 200 and 300, each with debit 51100 and
    // credit 11100.
    for (int i = 1; i <= n; ++i) put(connection, sno, i, flgT, "51100", "11100", 100 * i);
  }
  // Selects by voucher number, from and to inclusive; NumberRangeAndDepartmentOfTheQuery shows
  // that 12..12 keeps voucher 12. Mode and department default to 1, matching the fixture's current
  // department.
  static vp::LineQuery byNumber(qint64 from, qint64 to, int mode = 1, int department = 1) {
    vp::LineQuery q;
    q.mode = mode;
    q.department = department;
    q.byNumber = true;
    q.fromNo = from;
    q.toNo = to;
    return q;
  }
  // The request covers 2023-04-01 to 2024-03-31 and number texts "0" to "999999", in order 1, for
  // department 1 in mode 1. Callers change only the layout and the options under test.
  static vprint::Request request(int layout) {
    vprint::Request r;
    r.options.layout = layout;
    r.options.order = 1;
    r.options.fromNo = QStringLiteral("0");
    r.options.toNo = QStringLiteral("999999");
    r.from = QDate(2023, 4, 1);
    r.to = QDate(2024, 3, 31);
    r.mode = 1;
    r.department = 1;
    r.departmentText = QStringLiteral("部門1");
    return r;
  }

  TestDM t;
  ScriptedUi ui;
  // The computation module the program creates at start (the merge of a
  // summary department runs on it).
  TCalc5 calc5_;
};

TEST(VoucherPagesPaging, SlotsByLayout) {
  std::vector<vp::PrintLine> nine;
  for (int i = 1; i <= 9; ++i) nine.push_back(lineOf(12, i));
  const auto seven = vp::paginate(nine, vp::pagingOf(vp::A4OneVoucher));
  ASSERT_EQ(seven.size(), 14u);
  for (int s = 0; s < 7; ++s) {
    EXPECT_EQ(seven[size_t(s)].SNo1, 1);
    EXPECT_EQ(seven[size_t(s)].SNo2, s + 1);
    EXPECT_EQ(seven[size_t(s)].line, s);
  }
  EXPECT_EQ(seven[7].SNo1, 2);
  EXPECT_EQ(seven[7].line, 7);
  EXPECT_EQ(seven[8].line, 8);
  for (int s = 9; s < 14; ++s) {
    EXPECT_EQ(seven[size_t(s)].SNo1, 2);
    EXPECT_EQ(seven[size_t(s)].SNo2, s - 6);
    EXPECT_FALSE(seven[size_t(s)].line.has_value());
    EXPECT_EQ(seven[size_t(s)].SNo, 12);
  }

  // A4Twenty has twenty slots and no padding. Of 25 lines, 20 go in group 1 and 5 in group 2, so
  // the last one lands at SNo2 5.
  std::vector<vp::PrintLine> many;
  for (int i = 1; i <= 25; ++i) many.push_back(lineOf(30, i));
  const auto twenty = vp::paginate(many, vp::pagingOf(vp::A4Twenty));
  ASSERT_EQ(twenty.size(), 25u);  // no fillers
  EXPECT_EQ(twenty[19].SNo1, 1);
  EXPECT_EQ(twenty[20].SNo1, 2);
  EXPECT_EQ(twenty[24].SNo2, 5);

  // One-line layouts give each line its own group at slot 1, so the ninth line lands at SNo1 9,
  // SNo2 1.
  for (int layout : {int(vp::A5One), int(vp::A4One)}) {
    const auto one = vp::paginate(nine, vp::pagingOf(layout));
    ASSERT_EQ(one.size(), 9u) << layout;
    EXPECT_EQ(one[8].SNo1, 9);
    EXPECT_EQ(one[8].SNo2, 1);
  }
}

// The expected pages fit page = ceil(sub / slots). With seven slots, sub 7 is page 1 and sub 8 is
// page 2; with twenty, sub 21 is page 2; with one slot, page equals sub. A NULL sub, as on a
// filler, gives a NULL page.
TEST(VoucherPagesPaging, PageNumberOfALine) {
  struct Case {
    int sub, layout;
    qint64 page;
  } cases[] = {{1, vp::A4OneVoucher, 1}, {7, vp::A4OneVoucher, 1}, {8, vp::A4OneVoucher, 2},
               {9, vp::A5Seven, 2},      {20, vp::A4Twenty, 1},    {21, vp::A4Twenty, 2},
               {3, vp::A5One, 3},        {3, vp::A4One, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(vp::pageNo(c.sub, c.layout).toLongLong(), c.page) << c.sub << " " << c.layout;
  EXPECT_TRUE(vp::pageNo(QVariant(), vp::A4OneVoucher).isNull());
}

// The table expects type 0 when only the credit account is a fund account and 1 when only the
// debit is. It expects 2 when neither is and no type when both are. A missing debit account with a
// non-fund credit gives 1, as on a receipt line with no debit code; two missing accounts give no
// type.
TEST(VoucherPagesTypes, TypeOfALineFromItsAccounts) {
  const vp::ChartEntry fund = QVariant(1);
  const vp::ChartEntry other = QVariant(0);
  const vp::ChartEntry empty = QVariant();  // FlgG empty: not a fund account
  const vp::ChartEntry missing = std::nullopt;
  struct Case {
    vp::ChartEntry debit, credit;
    std::optional<int> type;
  } cases[] = {{other, fund, 0},    {fund, empty, 1},       {other, empty, 2}, {fund, fund, {}},
               {missing, empty, 1}, {missing, missing, {}}, {empty, fund, 0}};
  for (const Case& c : cases) EXPECT_EQ(vp::voucherType(c.debit, c.credit), c.type);
}

// The cases fit this rule: the last row of each voucher is its reference, and a row whose type
// differs from it becomes 2 (transfer). For example, {1, 1, 0} becomes {2, 2, 0}. When the last
// row has no type, nothing changes. The title follows the first row: 2 is 振替伝票, 1 is 入金伝票 and 0 is
// 出金伝票.
TEST(VoucherPagesTypes, HarmonisingWalksUpFromTheLastRow) {
  using T = std::vector<std::optional<int>>;
  struct Case {
    T before, after;
    QString title;
  } cases[] = {
      {{1, 1, 0}, {2, 2, 0}, QStringLiteral("振替伝票")},
      {{0, 1, 0}, {0, 2, 0}, QStringLiteral("出金伝票")},
      {{1, 1, {}, {}, {}, {}, {}}, {1, 1, {}, {}, {}, {}, {}}, QStringLiteral("入金伝票")},
      {{0, 0}, {0, 0}, QStringLiteral("出金伝票")},
  };
  for (Case& c : cases) {
    // Every row belongs to the same voucher 7, so each case harmonises as one voucher.
    const std::vector<qint64> vouchers(c.before.size(), 7);
    vp::harmonise(vouchers, c.before);
    EXPECT_EQ(c.before, c.after);
    EXPECT_EQ(vp::typeTitle(c.before.front() ? QVariant(*c.before.front()) : QVariant()), c.title);
  }
  // Each voucher has its own reference.
  T types = {1, 0, 1, 1};
  // Voucher 1 (types 1, 0) has reference 0, so its first row becomes 2. Voucher 2 (1, 1) already
  // matches its reference and keeps both rows.
  vp::harmonise({1, 1, 2, 2}, types);
  EXPECT_EQ(types, (T{2, 0, 1, 1}));
}

// Surrounding spaces are trimmed. Text that is not a whole number, including an empty text or one
// with trailing SQL, gives 0. Callers can therefore always use the result as a number.
TEST(VoucherPagesRange, RangeTextsAreWholeNumbersOrZero) {
  EXPECT_EQ(vp::rangeNumber(QStringLiteral("12")), 12);
  EXPECT_EQ(vp::rangeNumber(QStringLiteral(" 20 ")), 20);
  EXPECT_EQ(vp::rangeNumber(QStringLiteral("abc")), 0);
  EXPECT_EQ(vp::rangeNumber(QStringLiteral("")), 0);
  EXPECT_EQ(vp::rangeNumber(QStringLiteral("1; DROP TABLE x")), 0);
}

// Mode 0 formats dates in the Japanese era and mode 1 in the Gregorian calendar, both zero-padded.
// 2019-04-30 is the last day of 平成 and prints as 平成31年, while 2023 is 令和05年.
TEST(VoucherPrintDates, DateObjectByCalendarMode) {
  const auto show = [](const char* date, int mode) {
    report::ValueFormat f;
    f.pattern = vprint::dateFormat(mode);
    return report::formatValue(QString::fromUtf8(date), f);
  };
  EXPECT_EQ(show("2023-05-01", 0), QStringLiteral("令和05年05月01日"));
  EXPECT_EQ(show("2019-04-30", 0), QStringLiteral("平成31年04月30日"));
  EXPECT_EQ(show("2023-05-01", 1), QStringLiteral("2023年05月01日"));
}

// build() returns the number of WTBL8 rows it wrote, fillers included: 9 lines plus 5 fillers
// gives 14.
TEST_F(VoucherPrintTest, NineLineVoucherFillsTwoPageGroups) {
  workVoucher(12, 9);
  vp::recreateTable();
  EXPECT_EQ(vp::build(byNumber(0, 99), vp::A4OneVoucher, false), 14);
  std::vector<Key> expected;
  for (int s = 1; s <= 7; ++s) expected.emplace_back(1, s, 12, s);
  expected.emplace_back(2, 1, 12, 8);
  expected.emplace_back(2, 2, 12, 9);
  for (int s = 3; s <= 7; ++s) expected.emplace_back(2, s, 12, 0);
  EXPECT_EQ(keys(), expected);
  // A filler carries only its place and voucher.
  const QStringList codes = column("Lcode");
  EXPECT_EQ(codes[8], "51100");
  EXPECT_EQ(codes[9], "-");
  // Types were off in this build (third argument false), so every real line gets FlgC 2.
  EXPECT_EQ(column("FlgC").mid(0, 9), QStringList(9, "2"));  // without types, 振替
  EXPECT_EQ(column("FlgC")[9], "-");

  // reportRows joins the names onto the rows. A filler's PageNo stays NULL, and account names have
  // their full-width space made half-width.
  const report::DataSet rows = vp::reportRows(vp::A4OneVoucher);
  ASSERT_EQ(rows.rowCount(), 14);
  EXPECT_EQ(rows.value(6, "PageNo").toInt(), 1);
  EXPECT_EQ(rows.value(7, "PageNo").toInt(), 2);
  EXPECT_TRUE(rows.value(10, "PageNo").isNull());
  EXPECT_EQ(rows.value(0, "Lkamoku").toString(), "会議費");
  EXPECT_EQ(rows.value(0, "Rkamoku").toString(), "現 金");  // full-width space made half-width
  EXPECT_EQ(rows.value(0, "Bumonmei").toString(), "部門1");
}

TEST_F(VoucherPrintTest, TwentyLineLayoutWritesNoFillers) {
  workVoucher(30, 25);
  vp::recreateTable();
  EXPECT_EQ(vp::build(byNumber(0, 99), vp::A4Twenty, false), 25);
  const std::vector<Key> k = keys();
  EXPECT_EQ(k[19], Key(1, 20, 30, 20));
  EXPECT_EQ(k[20], Key(2, 1, 30, 21));
  EXPECT_EQ(k[24], Key(2, 5, 30, 25));
}

TEST_F(VoucherPrintTest, NumberRangeAndDepartmentOfTheQuery) {
  workVoucher(11, 1);
  workVoucher(12, 2);
  workVoucher(13, 1);
  // A line of department 2 is added under voucher 12.
  workVoucher(12, 1, 2);  // another department's line never shows for department 1
  // The department-2 line is renumbered to Sub_No 3, so it would show as a third line of voucher
  // 12 if the query kept other departments' lines.
  db::exec(db::WWW, "UPDATE denpyou1 SET Sub_No = 3 WHERE FlgT = 2");
  vp::recreateTable();
  vp::build(byNumber(vp::rangeNumber("12"), vp::rangeNumber("12")), vp::A5One, false);
  EXPECT_EQ(keys(), (std::vector<Key>{{1, 1, 12, 1}, {2, 1, 12, 2}}));
  vp::recreateTable();
  // "abc" reads as 0, so the range is 0..12, which covers voucher 11 and both lines of 12.
  vp::build(byNumber(vp::rangeNumber("abc"), vp::rangeNumber("12")), vp::A5One, false);
  EXPECT_EQ(column("SNo"), (QStringList{"11", "12", "12"}));
  vp::recreateTable();
  // "x" reads as 0, so the range 5..0 is empty.
  vp::build(byNumber(vp::rangeNumber("5"), vp::rangeNumber("x")), vp::A5One, false);
  EXPECT_TRUE(keys().empty());  // a to-text that is no number selects nothing
}

TEST_F(VoucherPrintTest, DateOrderTakesThePeriod) {
  put(db::WWW, 20, 1, 1, "51100", "11100", 100, "2023-06-01");
  put(db::WWW, 21, 1, 1, "51100", "11100", 100, "2023-04-30");
  put(db::WWW, 22, 1, 1, "51100", "11100", 100, "2023-05-15");
  put(db::WWW, 23, 1, 1, "51100", "11100", 100, "2023-05-02");
  // With no byNumber, the period selects by hizuke, inclusive at both ends: 2023-06-01 stays and
  // 2023-04-30 drops. Rows then come in date order: 23 (05-02), 22 (05-15), 20 (06-01).
  vp::LineQuery q;
  q.mode = 1;
  q.department = 1;
  q.from = QDate(2023, 5, 1);
  q.to = QDate(2023, 6, 1);
  vp::recreateTable();
  vp::build(q, vp::A4One, false);
  EXPECT_EQ(column("SNo"), (QStringList{"23", "22", "20"}));
}

TEST_F(VoucherPrintTest, VoucherTypesAndTitlesFromTheChart) {
  // 40: expense / cash then cash / income: the last line's type is 0, so the
  // receipt line becomes a transfer and the page prints as 振替伝票.
  put(db::WWW, 40, 1, 1, "11100", "41100", 500);
  put(db::WWW, 40, 2, 1, "51100", "11100", 300);
  // 41: receipts only.
  put(db::WWW, 41, 1, 1, "11100", "41100", 500);
  put(db::WWW, 41, 2, 1, "", "41100", 200);
  // 42: cash / bank: no type at all.
  put(db::WWW, 42, 1, 1, "11100", "11300", 100);
  vp::recreateTable();
  // Types are on (true), so the chart decides each line's FlgC and harmonise then applies per
  // voucher.
  vp::build(byNumber(40, 42), vp::A4OneVoucher, true);
  const QStringList types = column("FlgC");
  EXPECT_EQ(types.mid(0, 2), (QStringList{"2", "0"}));
  // Each voucher starts its own page group. Voucher 41 begins at index 7, after voucher 40's two
  // lines and five fillers. Both of its receipt lines are type 1.
  EXPECT_EQ(types.mid(7, 2), (QStringList{"1", "1"}));
  // Index 14 is voucher 42's line, cash against bank, where both accounts are fund accounts. It
  // has no type, so FlgC is NULL even though it is a real line.
  EXPECT_EQ(types[14], "-");
  // Layout 5 keeps each line's own type.
  vp::recreateTable();
  vp::build(byNumber(40, 40), vp::A5One, true);
  // A5One keeps types unharmonised: voucher 40's first line stays 1.
  EXPECT_EQ(column("FlgC"), (QStringList{"1", "0"}));
}

TEST_F(VoucherPrintTest, ApportionmentModePrintsOnlyDepartmentZeroUnlessEveryLineIsAsked) {
  put(db::AAA, 990001, 1, 0, "51100", "11100", 900);
  put(db::AAA, 990001, 2, 0, "51100", "11100", 300);
  put(db::AAA, 990001, 3, 0, "", "", 0);  // description only
  put(db::AAA, 20001, 1, 2, "51100", "11100", 50);
  // Apportion mode with department 0 keeps only FlgT 0 lines. That is 990001's three lines,
  // including the one with no accounts, padded to seven slots. Bumonmei reads 自動按分.
  vp::LineQuery q = byNumber(0, 999999, vp::kApportionMode, 0);
  vp::recreateTable();
  vp::build(q, vp::A4OneVoucher, false);
  EXPECT_EQ(keys().size(), 7u);
  EXPECT_EQ(column("SNo"), QStringList(7, "990001"));
  EXPECT_EQ(column("Bumonmei").mid(0, 3), QStringList(3, QStringLiteral("自動按分")));

  // oncePerLine takes lines of every department. Vouchers come in number order, each on its own
  // page group. 20001 has one line and six fillers, and 990001 has three lines and four fillers,
  // for 14 rows.
  q.oncePerLine = true;
  vp::recreateTable();
  vp::build(q, vp::A4OneVoucher, false);
  const std::vector<Key> k = keys();
  ASSERT_EQ(k.size(), 14u);  // each voucher on pages of its own
  EXPECT_EQ(k[0], Key(1, 1, 20001, 1));
  EXPECT_EQ(k[1], Key(1, 2, 20001, 0));
  EXPECT_EQ(k[7], Key(2, 1, 990001, 1));
  EXPECT_EQ(k[9], Key(2, 3, 990001, 3));
  EXPECT_EQ(k[10], Key(2, 4, 990001, 0));

  // With access held to department 0, the department-2 voucher 20001 drops out again and only
  // 990001 remains.
  q.access = core::Access::only({0});  // a login held to department 0
  vp::recreateTable();
  vp::build(q, vp::A4OneVoucher, false);
  EXPECT_EQ(column("SNo"), QStringList(7, "990001"));
}

TEST_F(VoucherPrintTest, SummaryModePrintsASharedLineOnceUnderEveryLineShown) {
  // The merged work journal: the accumulation row (FlgT 0) and the shares of
  // departments 1, 2 and 3 of one apportioned line, and a line of department 2.
  put(db::WWW, 990005, 1, 0, "51100", "11100", 900);
  put(db::WWW, 990005, 1, 1, "51100", "11100", 300);
  put(db::WWW, 990005, 1, 2, "51100", "11100", 300);
  put(db::WWW, 990005, 1, 3, "51100", "11100", 300);
  put(db::WWW, 20007, 1, 2, "51100", "11100", 70);
  // Summary mode leaves out the FlgT 0 accumulation row. It keeps the department shares and the
  // other department's line: 20007 first by number, then the shares of 1, 2 and 3.
  vp::LineQuery q = byNumber(0, 999999, vp::kSummaryMode, 0);
  vp::recreateTable();
  vp::build(q, vp::A4Twenty, false);
  EXPECT_EQ(column("FlgT"), (QStringList{"2", "1", "2", "3"}));  // shares, each department

  // oncePerLine prints the apportioned line once, from its accumulation row. It shows the full 900
  // yen (stored as 900·10000), under 自動按分.
  q.oncePerLine = true;
  vp::recreateTable();
  vp::build(q, vp::A4Twenty, false);
  EXPECT_EQ(column("SNo"), (QStringList{"20007", "990005"}));
  EXPECT_EQ(column("Bumonmei")[1], QStringLiteral("自動按分"));
  EXPECT_EQ(column("Lkingaku")[1], QString::number(900 * 10000));
}

TEST_F(VoucherPrintTest, FormOfSevenLinesPrintsTitleNumberAndSums) {
  // The first line carries LflgS 5 and sub-account 001, which print as 税5 and 会場.
  put(db::AAA, 12, 1, 1, "51100", "11100", 1200, "2023-05-01", 5, "001");
  put(db::AAA, 12, 2, 1, "51100", "11100", 34000);
  vprint::Request r = request(vp::A4OneVoucher);
  // With kinds 1 the title follows the type. Both lines are expense against cash, type 0, so the
  // title is 出金伝票.
  r.options.kinds = 1;
  int previews = 0;
  report::setPreviewer([&](report::Report& rep, QWidget*) {
    ASSERT_TRUE(rep.prepare()) << rep.errorString().toStdString();
    ++previews;
    EXPECT_EQ(printed(rep, "memoTitle"), QStringList{QStringLiteral("出金伝票")});
    EXPECT_EQ(printed(rep, "memoNo"), QStringList{QStringLiteral("伝票番号　12-1")});
    // Both sides sum 1,200 + 34,000 = 35,200.
    EXPECT_EQ(printed(rep, "memoLsum"), QStringList{QStringLiteral("35,200")});
    EXPECT_EQ(printed(rep, "memoRsum"), QStringList{QStringLiteral("35,200")});
    EXPECT_EQ(printed(rep, "memoDate"), QStringList{QStringLiteral("令和05年05月01日")});
    EXPECT_EQ(printed(rep, "memoBumon"), QStringList{QStringLiteral("部門1")});
    EXPECT_EQ(printed(rep, "memoLtax"), QStringList{QStringLiteral("税5")});
    EXPECT_EQ(printed(rep, "memoLHkamoku").mid(0, 1), QStringList{QStringLiteral("会場")});
    EXPECT_EQ(printed(rep, "memoHoujin"), QStringList{QStringLiteral("テスト労働組合")});
    EXPECT_TRUE(printed(rep, "rectNoMask").isEmpty());
    EXPECT_EQ(rep.prepared().pageCount(), 1);
    EXPECT_EQ(printed(rep, "memoBumonmei").mid(0, 1), QStringList{QStringLiteral("部門1")});
  });
  // run() returns the WTBL8 row count: 2 lines and 5 fillers make 7. The previewer is called once
  // per run.
  EXPECT_EQ(vprint::run(*t.dm().dataSet(), r, nullptr), 7);
  EXPECT_EQ(previews, 1);
  // The run wrote the period into the print head and P10 into row 1.
  EXPECT_EQ(t.dm().DS_head().value("自期日").toDate(), QDate(2023, 4, 1));
  EXPECT_EQ(t.dm().readRegist(1)->value("P10").toInt(), 1);

  // The options hide the department names and the organisation, mask the number.
  r.options.departmentName = 1;
  r.options.numberPrint = 1;
  r.options.houjin = 1;
  report::setPreviewer([&](report::Report& rep, QWidget*) {
    ASSERT_TRUE(rep.prepare());
    EXPECT_TRUE(printed(rep, "memoBumonmei").isEmpty());
    EXPECT_TRUE(printed(rep, "memoHoujin").isEmpty());
    EXPECT_EQ(printed(rep, "rectNoMask").size(), 1);
  });
  vprint::run(*t.dm().dataSet(), r, nullptr);
}

TEST_F(VoucherPrintTest, PageSizesReceiptAndSheetsPerLayout) {
  // AAA holds voucher 12 with 9 lines and voucher 13 with 2 lines. With seven slots that is 2 + 1
  // = 3 page groups; with twenty slots 1 + 1 = 2; with one-line layouts 9 + 2 = 11 pages.
  workVoucher(12, 9, 1, db::AAA);
  workVoucher(13, 2, 1, db::AAA);
  struct Case {
    int layout;
    QSizeF paperMm;
    int pages;
  } cases[] = {{vp::A4OneVoucher, {210, 297}, 3},  {vp::A4TwoVouchers, {210, 297}, 2},
               {vp::A4Twenty, {210, 297}, 2},      {vp::A5Seven, {210, 148}, 3},
               {vp::B5Seven, {257, 182}, 3},       {vp::A5One, {210, 148}, 11},
               {vp::B5TwoVouchers, {182, 257}, 2}, {vp::A4One, {210, 297}, 11}};
  for (const Case& c : cases) {
    int previews = 0;
    report::setPreviewer([&](report::Report& rep, QWidget*) {
      ASSERT_TRUE(rep.prepare()) << rep.errorString().toStdString();
      ++previews;
      EXPECT_EQ(rep.prepared().pageCount(), c.pages) << c.layout;
      const QSizeF paper = rep.prepared().pages.front().paperMm;
      EXPECT_NEAR(paper.width(), c.paperMm.width(), 0.5) << c.layout;
      EXPECT_NEAR(paper.height(), c.paperMm.height(), 0.5) << c.layout;
      // Only A4Twenty prints a receipt, once per page, so its two pages give two memoReceipt
      // texts.
      const bool receipt = c.layout == vp::A4Twenty;
      EXPECT_EQ(printed(rep, "memoReceipt").size(), receipt ? 2 : 0) << c.layout;
    });
    vprint::run(*t.dm().dataSet(), request(c.layout), nullptr);
    EXPECT_EQ(previews, 1) << c.layout;
  }
  vprint::Request r = request(vp::A4Twenty);
  // receipt 1 removes the receipt from A4Twenty.
  r.options.receipt = 1;
  report::setPreviewer([&](report::Report& rep, QWidget*) {
    ASSERT_TRUE(rep.prepare());
    EXPECT_TRUE(printed(rep, "memoReceipt").isEmpty());
  });
  vprint::run(*t.dm().dataSet(), r, nullptr);
}

// With KAIKEI_VOUCHER_PDF=<folder> the pages of layouts 0, 2 and 3 are kept as
// PDF files there, to be looked at.
TEST_F(VoucherPrintTest, PdfPagesOfTheMainLayouts) {
  put(db::AAA, 12, 1, 1, "51100", "11100", 12000, "2023-05-01", 5, "001");
  put(db::AAA, 12, 2, 1, "51100", "11100", 3400);
  put(db::AAA, 12, 3, 1, "11100", "41100", 250000);
  db::exec(db::AAA, "UPDATE denpyou1 SET tekiyou2 = '第3回定期大会　会場費' WHERE Sub_No = 1");
  // Without the variable, the files go to the test data folder. A size above 1000 bytes is taken
  // as evidence that pages were written.
  const QString folder = qEnvironmentVariable("KAIKEI_VOUCHER_PDF", t.folders().dataDir());
  for (int layout : {int(vp::A4OneVoucher), int(vp::A4Twenty), int(vp::A5Seven)}) {
    const QString path = QDir(folder).filePath(QStringLiteral("voucher-layout%1.pdf").arg(layout));
    vprint::Request r = request(layout);
    r.options.kinds = 1;
    report::setPreviewer([&](report::Report& rep, QWidget*) { EXPECT_TRUE(rep.exportPdf(path)); });
    vprint::run(*t.dm().dataSet(), r, nullptr);
    EXPECT_GT(QFileInfo(path).size(), 1000) << layout;
  }
}

TEST_F(VoucherPrintTest, DepartmentChoicesAndTheirChecks) {
  int merges = 0;
  core::screens().add(QStringLiteral("Theigou"), [&](QWidget*) {
    ++merges;
    return 0;
  });
  const auto entries = vprint::departmentEntries();
  ASSERT_EQ(entries.size(), 6);
  EXPECT_EQ(entries[0].text, QStringLiteral("自動按分"));
  EXPECT_EQ(entries[1].text, QStringLiteral("合　　計"));
  EXPECT_EQ(entries[2].code, 1);

  // −1 chooses apportionment. It sets BumonMode 999, reports the department text as 部門0, offers
  // the apportion choice and runs no merge.
  auto c = vprint::changeDepartment(-1);  // 自動按分
  EXPECT_TRUE(c.accepted);
  EXPECT_TRUE(c.offerApportion);
  EXPECT_EQ(c.departmentText, "部門0");
  EXPECT_EQ(t.dm().BumonMode, 999);
  EXPECT_EQ(t.dm().CurBumonName, QStringLiteral("自動按分"));

  // 0 is the total. It runs the merge through the "Theigou" screen and sets BumonMode 0.
  c = vprint::changeDepartment(0);  // 合　　計: merged through the dialog
  EXPECT_TRUE(c.accepted);
  EXPECT_TRUE(c.offerApportion);
  EXPECT_EQ(merges, 1);
  EXPECT_EQ(t.dm().BumonMode, 0);

  // An input department only becomes current in mode 1. It offers no apportion choice and runs no
  // merge.
  c = vprint::changeDepartment(2);  // department 2
  EXPECT_TRUE(c.accepted);
  EXPECT_FALSE(c.offerApportion);
  EXPECT_EQ(t.dm().CurBumonCode, 2);
  EXPECT_EQ(t.dm().BumonMode, 1);

  // An unknown code is reported as not found and leaves the current department unchanged.
  c = vprint::changeDepartment(19);  // no such department: nothing happens
  EXPECT_FALSE(c.found);
  EXPECT_EQ(t.dm().CurBumonCode, 2);

  // A summary department also merges. Because the merged journal is the total's, the current
  // department becomes 0 while the text reads 部門9.
  c = vprint::changeDepartment(9);  // summary department 9
  EXPECT_TRUE(c.accepted);
  EXPECT_TRUE(c.offerApportion);
  EXPECT_EQ(c.departmentText, "部門9");
  EXPECT_EQ(merges, 2);
  EXPECT_EQ(t.dm().BumonMode, 0);
  // The merged journal is the total's: it becomes the current department.
  EXPECT_EQ(t.dm().CurBumonCode, 0);
  EXPECT_EQ(t.dm().CurBumonStr, QStringLiteral("0"));

  // A check that throws leaves the next check as it was: department 0 is the
  // total again, and its merge dialog is shown.
  core::screens().add(QStringLiteral("Theigou"),
                      [](QWidget*) -> int { throw db::DbError("broken"); });
  EXPECT_THROW(vprint::changeDepartment(0), db::DbError);
  core::screens().add(QStringLiteral("Theigou"), [&](QWidget*) {
    ++merges;
    return 0;
  });
  // BumonChk after the throw still treats 0 as the total: the merge runs again and the mode is 0.
  EXPECT_TRUE(t.dm().BumonChk(false, 0));
  EXPECT_EQ(merges, 3);
  EXPECT_EQ(t.dm().BumonMode, 0);
}

TEST_F(VoucherPrintTest, FormRunsTheMergeOnTheTotalAndStoresItsOptions) {
  int merges = 0;
  core::screens().add(QStringLiteral("Theigou"), [&](QWidget*) {
    ++merges;
    return 0;
  });
  // With the period ending 2023-09-30, the form's SpinEdit5 starts at 9. SpinEdit5 and SpinEdit6
  // set the month and day of the end date, which BitBtn2 writes back.
  t.dm().writeDS_head({{"自期日", QDate(2023, 4, 1)}, {"至期日", QDate(2023, 9, 30)}});
  {
    TInput3Pform form;
    form.show();
    auto* list = form.findChild<QComboBox*>("ComboBox1");
    auto* apportion = form.findChild<widgets::RadioGroup*>("RadioGroup8");
    EXPECT_EQ(list->currentIndex(), 2);  // department 1
    // With KAIKEI_SCREENSHOT_PFORM=<file.png> the form is saved as a picture.
    if (qEnvironmentVariableIsSet("KAIKEI_SCREENSHOT_PFORM"))
      form.grab().save(qEnvironmentVariable("KAIKEI_SCREENSHOT_PFORM"));
    EXPECT_FALSE(apportion->isVisible());
    EXPECT_TRUE(form.findChild<QWidget*>("GroupBox1")->isVisible());
    EXPECT_EQ(form.findChild<QSpinBox*>("SpinEdit5")->value(), 9);
    // Choosing the total runs the merge at once and shows RadioGroup8, the apportion choice.
    list->setCurrentIndex(1);  // 合　　計
    EXPECT_EQ(merges, 1);
    EXPECT_TRUE(apportion->isVisible());

    // Every layout is offered; "相手方表示" shows for layout 6 only and
    // "伺い日付を空白にする" for layout 9 only.
    for (int k = 0; k < vp::kLayoutCount; ++k)
      EXPECT_TRUE(
          form.findChild<QAbstractButton*>(QStringLiteral("RadioGroup1_%1").arg(k))->isEnabled())
          << k;
    auto* layouts = form.findChild<widgets::RadioGroup*>("RadioGroup1");
    layouts->setItemIndex(6);
    EXPECT_TRUE(form.findChild<QWidget*>("RadioGroup3")->isVisible());
    EXPECT_FALSE(form.findChild<QWidget*>("CheckBox1")->isVisible());
    layouts->setItemIndex(9);
    EXPECT_FALSE(form.findChild<QWidget*>("RadioGroup3")->isVisible());
    EXPECT_TRUE(form.findChild<QWidget*>("CheckBox1")->isVisible());
    layouts->setItemIndex(2);
    EXPECT_TRUE(form.findChild<QWidget*>("RadioGroup6")->isVisible());
    layouts->setItemIndex(7);
    EXPECT_FALSE(form.findChild<QWidget*>("RadioGroup6")->isVisible());
    EXPECT_FALSE(form.findChild<QWidget*>("RadioGroup7")->isVisible());
    // RadioGroup2 index 1 switches to the number range in LibEdit1 and LibEdit2, as the preset
    // test shows, and hides GroupBox1.
    form.findChild<widgets::RadioGroup*>("RadioGroup2")->setItemIndex(1);
    EXPECT_FALSE(form.findChild<QWidget*>("GroupBox1")->isVisible());
    // The form stores the range texts as typed. "abc" is saved as S1 even though it reads as 0
    // when printing.
    form.findChild<TLibEdit*>("LibEdit1")->setText("abc");
    form.findChild<TLibEdit*>("LibEdit2")->setText("20");
    apportion->setItemIndex(1);
    form.findChild<QSpinBox*>("SpinEdit6")->setValue(15);
    // BitBtn2 saves and closes. It writes the options into regist row 1 and sets the end date from
    // month 9 and day 15 to 2023-09-15.
    form.findChild<QPushButton*>("BitBtn2")->click();
  }
  const auto row = t.dm().readRegist(1);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->value("P1").toInt(), 7);
  EXPECT_EQ(row->value("P2").toInt(), 1);
  EXPECT_EQ(row->value("P11").toInt(), 1);
  EXPECT_EQ(row->value("S1").toString(), "abc");
  EXPECT_EQ(row->value("S2").toString(), "20");
  EXPECT_EQ(t.dm().DS_head().value("至期日").toDate(), QDate(2023, 9, 15));
}

TEST_F(VoucherPrintTest, FormPrintsTheLinesOfTheDepartmentItChose) {
  core::screens().add(QStringLiteral("Theigou"), [](QWidget*) { return 0; });
  put(db::AAA, 10001, 1, 1, "51100", "11100", 100);
  put(db::AAA, 20001, 1, 2, "51100", "11100", 200);
  put(db::AAA, 990001, 1, 0, "51100", "11100", 300);
  // P2 1 with 0..999999 selects every voucher by number, so the department choice alone decides
  // which lines print.
  t.dm().writeRegist(1, {{"P2", 1}, {"S1", "0"}, {"S2", "999999"}});
  QStringList numbers;
  QStringList departments;
  report::setPreviewer([&](report::Report& rep, QWidget*) {
    ASSERT_TRUE(rep.prepare());
    numbers = printed(rep, "memoNo");
    departments = printed(rep, "memoBumon");
  });
  TInput3Pform form;
  form.show();
  auto* list = form.findChild<QComboBox*>("ComboBox1");
  auto* run = form.findChild<QPushButton*>("BitBtn1");
  struct Case {
    int index;
    QStringList numbers;
    QString department;
  } cases[] = {
      // An input department: its lines and its share of the apportioned line.
      {2, {"伝票番号　10001-1", "伝票番号　990001-1"}, "部門1"},
      {3, {"伝票番号　20001-1", "伝票番号　990001-1"}, "部門2"},
      {0, {"伝票番号　990001-1"}, "部門0"},  // 自動按分
      {1, {"伝票番号　10001-1", "伝票番号　20001-1", "伝票番号　990001-1"}, "部門0"},  // 合　　計
  };
  // An input department prints its own lines and its share of 990001. 自動按分 prints only 990001. The
  // total prints all three.
  for (const Case& c : cases) {
    list->setCurrentIndex(c.index);
    run->click();
    EXPECT_EQ(numbers, c.numbers) << c.index;
    EXPECT_EQ(departments.value(0), c.department) << c.index;
  }
}

TEST_F(VoucherPrintTest, FormPutsBackARefusedDepartment) {
  // Department 3 gets a password that the empty login key does not match, so choosing it must be
  // refused.
  db::exec(db::AAA, "UPDATE BUMON SET F2 = 'secret' WHERE code = 3");
  core::prepareDepartmentPasswords();
  t.dm().BumonPassF = 1;
  t.dm().setLoginKey(core::LoginKey());
  TInput3Pform form;
  form.show();
  auto* list = form.findChild<QComboBox*>("ComboBox1");
  list->setCurrentIndex(0);  // 自動按分
  EXPECT_EQ(t.dm().BumonMode, 999);
  ui.clear();
  list->setCurrentIndex(4);  // department 3: its password is not the login's
  EXPECT_EQ(ui.lastText(), QStringLiteral("権限がないので、選択できません。"));
  // After the refusal the list goes back to the previous choice (index 0). MemoCBInd, RadioGroup8
  // and BumonMode stay as they were for 自動按分.
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(form.MemoCBInd, 0);
  EXPECT_TRUE(form.findChild<QWidget*>("RadioGroup8")->isVisible());
  EXPECT_EQ(t.dm().BumonMode, 999);
}

TEST_F(VoucherPrintTest, FormRefusesAnImpossibleDateAndStillSavesOnClose) {
  workVoucher(12, 1, 1, db::AAA);
  t.dm().writeDS_head({{"自期日", QDate(2023, 4, 1)}, {"至期日", QDate(2023, 9, 30)}});
  int previews = 0;
  report::setPreviewer([&](report::Report&, QWidget*) { ++previews; });
  {
    TInput3Pform form;
    form.show();
    form.findChild<widgets::RadioGroup*>("RadioGroup1")->setItemIndex(3);
    // Month 2 and day 30 make an end date that cannot exist, so printing is refused before any
    // preview.
    form.findChild<QSpinBox*>("SpinEdit5")->setValue(2);
    form.findChild<QSpinBox*>("SpinEdit6")->setValue(30);
    form.findChild<QPushButton*>("BitBtn1")->click();
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(ui.lastText(), QStringLiteral("日付に誤りがあります。"));
    ui.clear();
    // Closing shows the same message and keeps the stored end date, but still saves the other
    // options: P1 3.
    form.findChild<QPushButton*>("BitBtn2")->click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("日付に誤りがあります。"));
  }
  EXPECT_EQ(t.dm().DS_head().value("至期日").toDate(), QDate(2023, 9, 30));  // kept
  EXPECT_EQ(t.dm().readRegist(1)->value("P1").toInt(), 3);                   // saved
}

TEST_F(VoucherPrintTest, SingleVoucherPresetPrintsThatVoucher) {
  workVoucher(11, 1, 1, db::AAA);
  workVoucher(12, 3, 1, db::AAA);
  t.dm().writeRegist(1, {{"P2", 0}, {"S1", "1"}, {"S2", "99"}});
  QStringList numbers;
  report::setPreviewer([&](report::Report& rep, QWidget*) {
    ASSERT_TRUE(rep.prepare());
    numbers = printed(rep, "memoNo");
  });
  // A preset number overrides the stored range of 1..99. The form opens by number with both ends
  // 12, so voucher 11 is left out and voucher 12 prints under one number.
  TInput3Pform form(core::VoucherPrintRequest{"12"});
  EXPECT_TRUE(form.TanpyoF);
  form.show();
  EXPECT_EQ(form.findChild<widgets::RadioGroup*>("RadioGroup2")->itemIndex(), 1);
  EXPECT_EQ(form.findChild<TLibEdit*>("LibEdit1")->text(), "12");
  EXPECT_EQ(form.findChild<TLibEdit*>("LibEdit2")->text(), "12");
  form.findChild<QPushButton*>("BitBtn1")->click();
  EXPECT_EQ(numbers, QStringList{QStringLiteral("伝票番号　12-1")});
}

}  // namespace
