// The opening balance sheet: the rows of each side per option combination
// (through the laid-out report), row height, font size, title, the day before
// the fiscal year, shading, zero display, the refused sizes, the options of
// Regist row 206 and the form's print button.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>

#include "core/reports/ReportServices.h"
#include "core/session/TDM.h"
#include "masters/print/OpeningBalancePrint.h"
#include "masters/screens/U_kurikoshiPForm.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"
#include "support/FormLayout.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "widgets/RadioGroup.h"

namespace kp = masters::kurikoshiprint;

namespace {

class OpeningBalancePrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::installReportServices();
    t.addDepartment(1, true, true);
    t.dm().CurBumonCode = 1;
    t.dm().CurBumonStr = "1";
    db::exec(db::WWW, "INSERT INTO head (施設名, 会計期首) VALUES ('本部', '2023-04-01')");
    // code, FlgA, FlgC, FlgE, balance
    account("10000", 3, 0, 0, 0);
    // Every left-side account here has FlgC 0 and every right-side one FlgC 1; 10110 is the only
    // account with FlgE 1, and it is the one range 1 drops from the left side.
    account("10100", 2, 0, 0, 100);
    account("10110", 0, 0, 1, 100);
    account("10120", 0, 0, 0, 0);
    account("10200", 1, 0, 0, 50);
    account("19000", 5, 0, 0, 150);
    account("20000", 3, 1, 0, 80);
    account("20100", 0, 1, 0, 80);
    // An empty optional stores NULL, and the cases treat it as a zero balance: 20200 drops out
    // wherever zero rows are hidden, unless largeZero is 0 and its FlgA 9 keeps it.
    account("20200", 9, 1, 0, {});
    account("29000", 4, 1, 0, 0);
    // These rows must never print: a B_ID 2 copy of 10000 and a department 1 account with FlgB 2.
    // No expected side lists 50000 or repeats 10000.
    db::exec(db::AAA,
             "INSERT INTO Mkamoku (B_ID, code, 科目名, FlgA, FlgB, FlgC, 期首繰越) VALUES "
             "(2, '10000', 'N10000', 3, 1, 0, 1), (1, '50000', 'N50000', 0, 2, 0, 1)");
  }
  // Adds a department 1 account with FlgB 1. It is named "N" + code so that the dump's names give
  // back the code, and an empty yen stores NULL.
  static void account(const QString& code, int flgA, int flgC, int flgE,
                      std::optional<qint64> yen) {
    db::exec(db::AAA,
             "INSERT INTO Mkamoku (B_ID, code, 科目名, FlgA, FlgB, FlgC, FlgE, 期首繰越) "
             "VALUES (1, ?, ?, ?, 1, ?, ?, ?)",
             {code, "N" + code, flgA, flgC, flgE,
              yen ? db::moneyToSql(Amount::fromYen(*yen)) : QVariant()});
  }
  // The printed names of a side, in print order.
  static QString side(const QString& dump, const char* object) {
    // Captures the object name and the digits after the last "N on the line, because .* is greedy;
    // lines of other objects are skipped below.
    static const QRegularExpression line(QStringLiteral(R"re(text (\w+) .* "N(\d+)")re"));
    QStringList codes;
    for (const QString& l : dump.split('\n')) {
      const auto m = line.match(l);
      if (m.hasMatch() && m.captured(1) == QLatin1String(object)) codes << m.captured(2);
    }
    return codes.join(' ');
  }
  // Prepares the report for department 1. A failed prepare is recorded with EXPECT, so the dump is
  // still returned and the side checks report their own differences.
  QString dumpOf(const kp::Options& o) {
    report::Report r;
    kp::setUp(r, *t.dm().dataSet(), t.dm().scope(), o, 1);
    EXPECT_TRUE(r.prepare()) << r.errorString().toStdString();
    return r.dump();
  }

  TestDM t;
  ScriptedUi ui;
};

}  // namespace

// Each case is zeroRows/range/largeZero. With 1/0/1 every zero balance is hidden, so 10000, 10120,
// 20200 (NULL) and 29000 go. With 1/0/0 the zeros with FlgA 3 or more return (10000, 20200, 29000)
// but 10120 does not. With 0/2/1 only FlgA 2 or more stays, so 10110, 10120, 10200 and 20100 drop.
TEST_F(OpeningBalancePrintTest, RowsOfEachSidePerOption) {
  struct Case {
    int zeroRows, range, largeZero;
    const char* left;
    const char* right;
  } cases[] = {
      {0, 0, 1, "10000 10100 10110 10120 10200 19000", "20000 20100 20200 29000"},
      {1, 0, 1, "10100 10110 10200 19000", "20000 20100"},
      {1, 0, 0, "10000 10100 10110 10200 19000", "20000 20100 20200 29000"},
      {0, 1, 1, "10000 10100 10120 10200 19000", "20000 20100 20200 29000"},
      {0, 2, 1, "10000 10100 19000", "20000 20200 29000"},
      {1, 3, 0, "10000 19000", "20000 20200 29000"},
      {1, 3, 1, "19000", "20000"},
  };
  for (const Case& c : cases) {
    kp::Options o;
    o.zeroRows = c.zeroRows;
    o.range = c.range;
    o.largeZero = c.largeZero;
    const QString dump = dumpOf(o);
    // Names the failing case in the message, for example "1/3/0".
    const QString label = QStringLiteral("%1/%2/%3").arg(c.zeroRows).arg(c.range).arg(c.largeZero);
    EXPECT_EQ(side(dump, "memoNameL"), c.left) << label.toStdString();
    EXPECT_EQ(side(dump, "memoNameR"), c.right) << label.toStdString();
  }
}

TEST_F(OpeningBalancePrintTest, ConditionIsMadeOfFixedPiecesAndTheDepartmentIsBound) {
  kp::Options o;
  o.zeroRows = 1;
  o.largeZero = 0;
  o.range = 3;
  // The condition is compared as exact text, including the double space between pieces, so any
  // change in how the pieces are joined fails here. The options (1, 3, 0) give the zero clause
  // with its FlgA 3 exemption plus the range 3 clause.
  EXPECT_EQ(kp::condition(o),
            R"( AND ((COALESCE("期首繰越", 0) <> 0) OR (COALESCE("FlgA", 0) >= 3))  AND )"
            R"((COALESCE("FlgA", 0) >= 3) )");
  // The department id is a bound :bid parameter in each side's SQL.
  EXPECT_TRUE(kp::sideSql(1, o).contains(QStringLiteral("\"B_ID\" = :bid")));
}

TEST_F(OpeningBalancePrintTest, LayoutTitleDateShadingAndZeros) {
  // With these two modes the head is expected to carry the 【整理伝票のみ】 mark and a date written with
  // the western year.
  t.dm().SeirekiMode = 1;
  t.dm().SeiriMode = 2;
  kp::Options o;
  o.zeroRows = 0;
  o.fontSize = "11";
  report::Report r;
  kp::setUp(r, *t.dm().dataSet(), t.dm().scope(), o, 1);
  // Band height and font are read after setUp but before prepare; 18 report units are converted
  // with unitsToMm for the comparison.
  EXPECT_DOUBLE_EQ(r.band("MasterDataL").height(), report::unitsToMm(18));
  EXPECT_DOUBLE_EQ(r.band("MasterDataR").height(), report::unitsToMm(18));
  EXPECT_EQ(r.band("MasterDataL").font().size, 11);
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  const QString dump = r.dump();
  EXPECT_TRUE(dump.contains(QStringLiteral("\" 貸 借 対 照 表 【整理伝票のみ】\"")))
      << dump.toStdString();
  EXPECT_TRUE(dump.contains(QStringLiteral("\"2023年3月31日\""))) << dump.toStdString();
  EXPECT_TRUE(dump.contains(QStringLiteral("\"本部\"")));
  EXPECT_TRUE(dump.contains(QStringLiteral("\"1 / 1\"")));

  // Level-3 rows shaded, the others unfilled; zero balances blank.
  QString previousFill;
  // previousFill carries the fill of the last rect line down to the name line after it. lastCode
  // charges an amount line to the row whose name came before it.
  QStringList shaded, blankZero;
  static const QRegularExpression rect(QStringLiteral(R"(rect ShapeColor[LR] .* fill=(\S+))"));
  static const QRegularExpression name(QStringLiteral(R"re(text memoName[LR] .* "N(\d+)")re"));
  static const QRegularExpression amount(QStringLiteral(R"re(text MemoF[12] .* "(.*)")re"));
  QString lastCode;
  for (const QString& l : dump.split('\n')) {
    if (const auto m = rect.match(l); m.hasMatch()) previousFill = m.captured(1);
    if (const auto m = name.match(l); m.hasMatch()) {
      lastCode = m.captured(1);
      if (previousFill != QLatin1String("none")) shaded << lastCode + "=" + previousFill;
    }
    if (const auto m = amount.match(l); m.hasMatch() && m.captured(1).isEmpty())
      blankZero << lastCode;
  }
  // Only FlgA 3 rows get the fill; 19000 (FlgA 5), 29000 (FlgA 4) and 20200 (FlgA 9) stay
  // unfilled.
  EXPECT_EQ(shaded.join(' '), "10000=#f5fff0 20000=#f5fff0");
  // Zero and NULL balances both print blank: 10000, 10120 and 29000 hold 0, and 20200 holds NULL.
  EXPECT_EQ(blankZero.join(' '), "10000 10120 20200 29000");

  // Turning zero display and shading the other way drops the fill colour and prints zeros,
  // possibly with one leading space.
  o.zeroDisplay = 0;
  o.shading = 1;
  report::Report plain;
  kp::setUp(plain, *t.dm().dataSet(), t.dm().scope(), o, 1);
  ASSERT_TRUE(plain.prepare());
  EXPECT_FALSE(plain.dump().contains(QStringLiteral("#f5fff0")));
  EXPECT_TRUE(
      plain.dump().contains(QRegularExpression(QStringLiteral(R"re(text MemoF1 .* " ?0")re"))))
      << plain.dump().toStdString();

  // When KAIKEI_KEEP_PRINTS names a directory, kurikoshi_bs.pdf is written there for checking by
  // eye. The 70 added rows are codes 30000 to 30069 in department 1: every tenth has FlgA 3, every
  // third is on the right side, and balances are 123456 yen times i, so the first one is zero.
  if (const QString keep = qEnvironmentVariable("KAIKEI_KEEP_PRINTS"); !keep.isEmpty()) {
    // Enough rows for a second page, with names as the chart has them.
    for (int i = 0; i < 70; ++i)
      db::exec(
          db::AAA,
          "INSERT INTO Mkamoku (B_ID, code, 科目名, FlgA, FlgB, FlgC, 期首繰越) VALUES (1, ?, "
          "?, ?, 1, ?, ?)",
          {QString::number(30000 + i), QStringLiteral("　　普通預金　第%1口").arg(i + 1),
           i % 10 == 0 ? 3 : 0, i % 3 == 0 ? 1 : 0, db::moneyToSql(Amount::fromYen(123456 * i))});
    report::Report pdf;
    kp::Options shown;
    shown.zeroRows = 0;
    kp::setUp(pdf, *t.dm().dataSet(), t.dm().scope(), shown, 1);
    ASSERT_TRUE(pdf.exportPdf(QDir(keep).filePath("kurikoshi_bs.pdf")));
  }
}

// The previewer is replaced by a counter, so a print that gets through counts as one preview
// instead of opening a window. " 7" with "99" prints, while "x", "0", "-1", "1.5" and an empty
// font are refused.
TEST_F(OpeningBalancePrintTest, SizesMustBeWholeNumbersFrom1To99) {
  int previews = 0;
  report::setPreviewer([&](report::Report&, QWidget*) { ++previews; });
  struct Case {
    const char* spacing;
    const char* font;
    bool prints;
  } cases[] = {{"5", "9", true},   {"x", "9", false},   {"5", "", false},  {"0", "9", false},
               {"5", "-1", false}, {"1.5", "9", false}, {" 7", "99", true}};
  for (const Case& c : cases) {
    ui.clear();
    previews = 0;
    TkurikoshiPForm form;
    form.Edit1->setText(c.spacing);
    form.Edit2->setText(c.font);
    form.Button1->click();
    EXPECT_EQ(previews, c.prints ? 1 : 0) << c.spacing << "/" << c.font;
    // A refused size shows a message; a print shows none.
    EXPECT_EQ(ui.messages().isEmpty(), c.prints) << c.spacing << "/" << c.font;
    form.reject();
  }
  // Restores an empty previewer so that later tests are not counted here.
  report::setPreviewer({});
}

// A fresh form shows these defaults. accept writes RadioGroup1, 2, 4 and 5 to P1, P2, P4 and P8,
// and the two edits to S1 and S2; "x" is saved as typed, because saving does not check the sizes.
TEST_F(OpeningBalancePrintTest, FormKeepsItsOptionsInRow206) {
  {
    TkurikoshiPForm form;
    EXPECT_EQ(form.RadioGroup1->itemIndex(), 1);
    EXPECT_EQ(form.RadioGroup3->itemIndex(), 1);
    EXPECT_EQ(form.RadioGroup4->itemIndex(), 1);
    EXPECT_EQ(form.RadioGroup5->itemIndex(), 0);
    EXPECT_EQ(form.Edit1->text(), "5");
    EXPECT_EQ(form.Edit2->text(), "9");
    EXPECT_FALSE(form.RadioGroup3->isHidden());
    form.RadioGroup1->setItemIndex(0);
    // RadioGroup3 is hidden while RadioGroup1 is at 0.
    EXPECT_TRUE(form.RadioGroup3->isHidden());
    form.RadioGroup2->setItemIndex(2);
    form.RadioGroup4->setItemIndex(0);
    form.RadioGroup5->setItemIndex(1);
    form.Edit1->setText("7");
    form.Edit2->setText("x");
    form.accept();
  }
  const std::optional<QSqlRecord> row = t.dm().readRegist(206);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->value("P1").toInt(), 0);
  EXPECT_EQ(row->value("P2").toInt(), 2);
  EXPECT_EQ(row->value("P4").toInt(), 0);
  EXPECT_EQ(row->value("P8").toInt(), 1);
  EXPECT_EQ(row->value("S1").toString(), "7");
  EXPECT_EQ(row->value("S2").toString(), "x");
  // A new form reads row 206 back, and RadioGroup3's hidden state follows the restored
  // RadioGroup1.
  TkurikoshiPForm again;
  EXPECT_EQ(again.RadioGroup2->itemIndex(), 2);
  EXPECT_TRUE(again.RadioGroup3->isHidden());
  EXPECT_EQ(again.Edit2->text(), "x");
}

TEST_F(OpeningBalancePrintTest, PrintFormKeepsItsLayoutWhateverTheOptions) {
  TkurikoshiPForm form;
  form.show();
  // The shown form must pass formlayout's fixed-layout check.
  formlayout::expectFixedLayout(form);
}
