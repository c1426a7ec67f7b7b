/*
 * Tests the simplified-method tax. SimplifiedTax::side splits one side's amount into a
 * tax-exclusive amount and a net tax by class. runSimplified fills WTBL9 with per-account totals
 * and WTBL9B with a signed line list, and the Tsyohizei2 screen checks its period and previews one
 * of two forms. The fixture gives 40100 and 50100 a default class in Mkamoku and sets the period
 * to 2024-04-01 through 2025-03-31. Table tests refill the journal per case and read rows back as
 * pipe-joined strings, with ∅ where a column is empty.
 */
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTest>
#include <cmath>

#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "tax/SimplifiedTax.h"
#include "tax/TaxFixture.h"
#include "tax/TaxWorkTables.h"
#include "tax/screens/U_syohizei2.h"

using namespace taxtest;

namespace {

// kDay falls inside the period; one day past kTo is used to check the period's end bound.
const QDate kFrom(2024, 4, 1), kTo(2025, 3, 31), kDay(2024, 6, 10);

// Income 40100 and expense 50100 carry a default tax class; income 40200 does not.
class SimplifiedTaxTest : public TaxTest {
 protected:
  // Setting FlgF in the constructor runs before any SetUp, so SimplifiedScreen's seeded lines
  // already see the default classes.
  SimplifiedTaxTest() {
    for (const char* code : {"40100", "50100"})
      db::exec(db::AAA, QStringLiteral(R"(UPDATE "Mkamoku" SET "FlgF" = 1 WHERE "code" = ?)"),
               {QString::fromLatin1(code)});
    dm().writeDS_head({{"会計期首", kFrom}, {"自期日", kFrom}, {"至期日", kTo}});
  }
};

// code always leads and orders the rows, so each expected string starts with the account.
QStringList wtbl9(const QStringList& columns) {
  return rows("WTBL9", QStringList{"code"} + columns, "code");
}

const QStringList kLineColumns = {"SNo", "code", "kamoku", "FlgS", "tekiyo", "kin", "hizuke"};

}  // namespace

// One side at a time on an income account with a default class: the class's
// column and the total get the amount, the tax-exclusive amount and the net tax.
TEST_F(SimplifiedTaxTest, EachSideOfAnIncomeAccountFillsItsClassColumn) {
  // cls chooses which class's kin, akin and bkin are read next to the totals kin0, akin0 and bkin0
  // and the outside columns kin, akin and bkin.
  struct Case {
    const char* what;
    Line line;
    QStringList expected;  // code|kin|akin|bkin|kinC|akinC|bkinC|kin0|akin0|bkin0
    int cls;
  };
  // Class 1 with 1,080 gives 1,080 / 1.08 = 1,000 and 1,000 × 0.1 × 0.08 = 8. Class 12 with 1,100
  // gives 1,000 × 0.6 × 0.10 = 60. Class 5 with 108,000 gives 100,000 × 0.5 × 0.08 = 4,000. A side
  // with class 0 or no class lands in the outside columns at 1,000 and 0, leaving every class
  // column empty.
  const Case cases[] = {
      {"8 %, ratio 90 %",
       {kDay, "10100", {}, "40100", 1, 1080},
       {"40100|∅|∅|∅|1080|1000|8|1080|1000|8"},
       1},
      {"10 %, ratio 40 %",
       {kDay, "10100", {}, "40100", 12, 1100},
       {"40100|∅|∅|∅|1100|1000|60|1100|1000|60"},
       12},
      {"10 %, ratio 90 %",
       {kDay, "10100", {}, "40100", 7, 1100},
       {"40100|∅|∅|∅|1100|1000|10|1100|1000|10"},
       7},
      {"8 %, ratio 50 %",
       {kDay, "10100", {}, "40100", 5, 108000},
       {"40100|∅|∅|∅|108000|100000|4000|108000|100000|4000"},
       5},
      {"half up", {kDay, "10100", {}, "40100", 1, 105}, {"40100|∅|∅|∅|105|97|1|105|97|1"}, 1},
      {"outside the tax, 10 % divisor",
       {kDay, "10100", {}, "40100", 0, 1100},
       {"40100|1100|1000|0|∅|∅|∅|∅|∅|∅"},
       1},
      {"no class counts as outside",
       {kDay, "10100", {}, "40100", {}, 1100},
       {"40100|1100|1000|0|∅|∅|∅|∅|∅|∅"},
       1},
      // A debit (a correction) cancels its sale exactly.
      {"debit",
       {kDay, "40100", 1, "10100", {}, 1080},
       {"40100|∅|∅|∅|-1080|-1000|-8|-1080|-1000|-8"},
       1},
      {"class 13 adds nothing",
       {kDay, "10100", {}, "40100", 13, 1100},
       {"40100|∅|∅|∅|∅|∅|∅|∅|∅|∅"},
       1},
  };
  // Each case starts from an empty journal, so only its one line reaches the tables.
  for (const Case& c : cases) {
    clearJournal();
    addLine(c.line);
    runSimplified(kFrom, kTo);
    const QString n = QString::number(c.cls);
    const QStringList cols = {"kin",      "akin", "bkin",  "kin" + n, "akin" + n,
                              "bkin" + n, "kin0", "akin0", "bkin0"};
    EXPECT_EQ(wtbl9(cols), c.expected) << c.what;
  }
}

// side takes the amount in Amount units, kScale of them per yen, together with the class number.
TEST_F(SimplifiedTaxTest, SidesAreRoundedExactlyAndByMagnitude) {
  using S = tax::SimplifiedTax::SideTax;
  const qint64 yen = Amount::kScale;
  EXPECT_EQ(tax::SimplifiedTax::side(1080 * yen, 1), (S{1000, 8}));
  EXPECT_EQ(tax::SimplifiedTax::side(-1080 * yen, 1), (S{-1000, -8}));
  EXPECT_EQ(tax::SimplifiedTax::side(1100 * yen, 0), (S{1000, 0}));
  EXPECT_EQ(tax::SimplifiedTax::side(1100 * yen, 20), (S{1000, 0}));  // 10 % divisor, no tax
  // Half a yen rounds up, less rounds down: 0.54 yen / 1.08 = 0.5; 1,133 / 1.08 = 1,049.07….
  EXPECT_EQ(tax::SimplifiedTax::side(1133 * yen, 1).excluded, 1049);
  EXPECT_EQ(tax::SimplifiedTax::side(5400, 1).excluded, 1);
  EXPECT_EQ(tax::SimplifiedTax::side(5399, 1).excluded, 0);
  // t = 50 × 0.1 × 0.10 = 0.5: up; 49 gives 0.49: down.
  EXPECT_EQ(tax::SimplifiedTax::side(55 * yen, 7), (S{50, 1}));
  EXPECT_EQ(tax::SimplifiedTax::side(54 * yen, 7), (S{49, 0}));
  // Against the plain double formulas, the way a treasurer checks by hand.
  for (qint64 a = 1; a <= 30000; a += 7)
    for (int c : {0, 1, 4, 6, 7, 10, 12}) {
      // r is 8 % for classes 1 to 6 and 10 % otherwise. q is ((c − 1) mod 6 + 1) / 10 for classes
      // 1 to 12 and 0 otherwise, so classes 1 and 7 give 0.1 and classes 6 and 12 give 0.6. Adding
      // 0.5 before truncating rounds halves up for these positive amounts. For example, a = 1,100
      // in class 12 gives x = 1,000 and t = 60.
      const double r = c >= 1 && c <= 6 ? 0.08 : 0.10;
      const double q = c >= 1 && c <= 12 ? ((c - 1) % 6 + 1) / 10.0 : 0;
      const auto x = qint64(std::trunc(double(a) / (1 + r) + 0.5));
      const auto t = qint64(std::trunc(double(x) * q * r + 0.5));
      ASSERT_EQ(tax::SimplifiedTax::side(a * yen, c), (S{x, t})) << a << " class " << c;
    }
}

// Which accounts and sides the two tables take, how the line list is signed,
// and that the tables replace the general method's.
TEST_F(SimplifiedTaxTest, TheTablesTakeAccountsWithADefaultClass) {
  // The general run leaves its own layouts in WTBL9 and the line table, which the checks below
  // show replaced.
  runGeneral(kFrom, kTo);  // the general method's layouts first
  addLine({kDay, "10100", {}, "40100", 7, 11000, 0, 1, 1, "会費", "六月分"});
  addLine({kDay.addDays(1), "10100", {}, "40200", 7, 500});  // no default class
  addLine({kDay.addDays(2), "50100", 7, "10100", {}, 330, 0, 1, 1, "文具"});
  addLine({kDay.addDays(3), "10100", {}, "50100", {}, 30});   // return of a purchase
  addLine({kDay.addDays(4), "40100", {}, "10100", {}, 200});  // correction without class
  addLine({kTo.addDays(1), "10100", {}, "40100", 7, 99999});  // after the period
  addLine({kDay, "10100", {}, "40100", 7, 77777, 0, 1, 2});   // another department
  // Five lines fall in the period and department, one account reaches WTBL9, and four sides reach
  // the line list. The 40200 sale is left out because its account lacks a default class.
  const tax::SimplifiedTax::Counts n = runSimplified(kFrom, kTo);
  EXPECT_EQ(n.lines, 5);
  EXPECT_EQ(n.accounts, 1);
  EXPECT_EQ(n.sides, 4);

  // For 40100 the class-7 sale gives 11,000 / 1.1 = 10,000 and 10,000 × 0.1 × 0.10 = 100. The
  // correction without a class counts as outside at −200, and −200 / 1.1 = −181.8 rounds by
  // magnitude to −182.
  EXPECT_EQ(wtbl9({"kamoku", "kin", "akin", "bkin", "kin7", "akin7", "bkin7", "kin0"}),
            QStringList{"40100|事業収入|-200|-182|0|11000|10000|100|11000"});
  EXPECT_FALSE(db::tableLayout(db::WWW, u"WTBL9").find(u"SNo"));
  // Expense sides count positive when debited and income sides when credited, so both the purchase
  // return and the income correction appear as negatives.
  EXPECT_EQ(
      rows("WTBL9B", kLineColumns, "SNo"),
      (QStringList{"1|40100|事業収入|7|会費|11000|2024-06-10",
                   "2|50100|消耗品費|7|文具|330|2024-06-12", "3|50100|消耗品費|0|∅|-30|2024-06-13",
                   "4|40100|事業収入|0|∅|-200|2024-06-14"}));
  EXPECT_FALSE(db::tableLayout(db::WWW, u"WTBL9b").find(u"denpyoNo"));

  // A second run starts again from 1 and loses nothing.
  runSimplified(kFrom, kTo);
  // A rerun rebuilds the list from SNo 1 with the same four rows instead of appending to the old
  // ones.
  EXPECT_EQ(rows("WTBL9B", {"SNo"}, "SNo"), (QStringList{"1", "2", "3", "4"}));
}

// The text depends only on the FlgS string: 0, 13, an empty string and a non-number all give no
// text.
TEST(SimplifiedTaxText, TheLineListNamesTheBusinessClass) {
  const std::pair<const char*, const char*> cases[] = {{"1", "仕入率90％(8%)"},
                                                       {"6", "仕入率40％(8%)"},
                                                       {"7", "仕入率90％(10%)"},
                                                       {"9", "仕入率70％(10%)"},
                                                       {"12", "仕入率40％(10%)"},
                                                       {"0", ""},
                                                       {"13", ""},
                                                       {"", ""},
                                                       {"x", ""}};
  for (const auto& [flgS, text] : cases)
    EXPECT_EQ(tax::SimplifiedTax::classText(QString::fromUtf8(flgS)), QString::fromUtf8(text))
        << flgS;
}

namespace {

class SimplifiedScreen : public SimplifiedTaxTest {
 protected:
  // Two June sales, 1,080 in class 1 and 1,100 in class 12, give the form's totals of 2,180 and
  // 2,000 and a net tax of 8 + 60 = 68.
  void SetUp() override {
    addLine({kDay, "10100", {}, "40100", 1, 1080, 0, 1, 1, "会費"});
    addLine({kDay, "10100", {}, "40100", 12, 1100});
    report::setPreviewer([this](report::Report& r, QWidget*) {
      ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
      printed_ << r.dump();
    });
    screen_ = std::make_unique<Tsyohizei2>();
    screen_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen_.get()));
  }
  void TearDown() override {
    screen_.reset();
    report::setPreviewer({});
  }
  QSpinBox* box(int n) {
    return screen_->findChild<QSpinBox*>(QStringLiteral("SpinEdit%1").arg(n));
  }
  void run() { QTest::mouseClick(screen_->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton); }

  std::unique_ptr<Tsyohizei2> screen_;
  QStringList printed_;
};

}  // namespace

// Setting day 1 and then month 2 keeps the start valid until day 30 turns it into 2024-02-30. A
// bad start moves focus to box 1 and a bad end to box 6. Neither run prints, creates WTBL9B or
// changes the head.
TEST_F(SimplifiedScreen, AnImpossibleDateStopsTheRunAtItsFirstBox) {
  EXPECT_EQ(box(1)->value(), 2024);
  EXPECT_EQ(box(6)->value(), 31);
  box(3)->setValue(1);
  box(2)->setValue(2);
  box(3)->setValue(30);  // 2024-02-30
  ui_.clear();
  run();
  EXPECT_EQ(ui_.texts(), QStringList{"日付に誤りがあります。"});
  EXPECT_EQ(screen_->focusWidget(), box(1));
  box(3)->setValue(1);
  box(5)->setValue(4);  // 2025-04-31
  ui_.clear();
  run();
  EXPECT_EQ(ui_.texts(), QStringList{"日付に誤りがあります。"});
  EXPECT_EQ(screen_->focusWidget(), box(6));
  EXPECT_TRUE(printed_.isEmpty());
  EXPECT_FALSE(db::tableExists(db::WWW, u"WTBL9B"));
  EXPECT_EQ(db::dateFromSql(dm().DS_head().value("自期日")), kFrom);
}

TEST_F(SimplifiedScreen, TheRunPreviewsTheChosenForm) {
  EXPECT_TRUE(screen_->findChild<QRadioButton*>("RadioButton1")->isChecked());
  EXPECT_TRUE(screen_->findChild<QWidget*>("Label1")->isVisible());
  // Month 5 moves the start to 2024-05-01, which is written to the head; both June sales still
  // fall inside the period.
  box(2)->setValue(5);
  run();
  EXPECT_TRUE(ui_.texts().isEmpty()) << ui_.texts().join('|').toStdString();
  EXPECT_EQ(db::dateFromSql(dm().DS_head().value("自期日")), QDate(2024, 5, 1));
  ASSERT_EQ(printed_.size(), 1);
  for (const char* text :
       {"消　費　税　計　算", "上　税込　　中　税抜　　下　消費税", "8%税率", "10%税率",
        "仕入率90%", "合計（税込）", "合計（税抜）", "消費税", "事業収入", "2,180", "2,000", "68"})
    EXPECT_TRUE(printed_[0].contains(QString::fromUtf8(text))) << text;

  screen_->findChild<QRadioButton*>("RadioButton2")->setChecked(true);
  run();
  ASSERT_EQ(printed_.size(), 2);
  for (const char* text : {"消費税仕訳明細一覧表", "税込金額", "課税区分", "仕入率90％(8%)",
                           "仕入率40％(10%)", "会費", "24/06/10", "2,180"})
    EXPECT_TRUE(printed_[1].contains(QString::fromUtf8(text))) << text;

  // A period without lines gives empty forms.
  box(1)->setValue(2030);
  box(4)->setValue(2030);
  for (QRadioButton* b : screen_->findChildren<QRadioButton*>()) {
    b->setChecked(true);
    run();
  }
  EXPECT_EQ(printed_.size(), 4);
  EXPECT_FALSE(printed_[2].contains(QStringLiteral("事業収入")));
  EXPECT_FALSE(printed_[3].contains(QStringLiteral("事業収入")));
  EXPECT_TRUE(ui_.texts().isEmpty()) << ui_.texts().join('|').toStdString();
}
