// The budget prints: the revised-budget work table, the selection of rows,
// the column layout, titles and period, the option forms and their Regist rows,
// the budget screen's print buttons, and PDFs of a generated data set.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "books/ReportItems.h"
#include "core/session/DepartmentCheck.h"
#include "core/session/TDM.h"
#include "masters/print/BudgetPrint.h"
#include "masters/screens/U_yosan.h"
#include "masters/screens/U_yosanPForm.h"
#include "masters/screens/U_yosanPForm2.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"
#include "support/FormLayout.h"
#include "support/GeneratedYear.h"
#include "support/ScriptedUi.h"
#include "support/TestDM.h"
#include "support/TestFolders.h"
#include "widgets/RadioGroup.h"

namespace bp = masters::budgetprint;
using namespace reportitems;

namespace {

// Turns an optional whole-yen amount into the SQL money value Mkamoku stores, or a null QVariant
// when absent, so "no amount" stays NULL in the table rather than becoming 0.
QVariant money(std::optional<qint64> yen) {
  return yen ? db::moneyToSql(Amount::fromYen(*yen)) : QVariant();
}

// One Mkamoku row for addAccount; tests build it by position, so the field order (code, name,
// flgA, the eight amounts, flgE, flgG, flgB, bId) is part of every test's data and must not be
// rearranged.
struct Account {
  QString code;
  QString name;
  QVariant flgA;  // null for none
  // Amounts in column order: 当初予算, 補正額１–４, 予算, 前年度予算, 次年度予算; an empty optional is written as NULL.
  std::optional<qint64> tousho, hosei1, hosei2, hosei3, hosei4, yosan, zennendo, jinendo;
  // flgE and flgG of 0 are written as NULL by addAccount, so 0 here means "no flag", not a stored
  // 0; flgB defaults to 2 and bId to department 1.
  int flgE = 0;
  int flgG = 0;
  int flgB = 2;
  int bId = 1;
};

// Writes one account into Mkamoku with FlgC fixed at 1 and 注記 set to the name plus "の注記", the text
// the remarks-column tests look for.
void addAccount(const Account& a) {
  db::exec(db::AAA,
           "INSERT INTO Mkamoku (B_ID, code, 科目名, FlgA, FlgB, FlgC, FlgE, FlgG, 当初予算, "
           "補正額１, 補正額２, 補正額３, 補正額４, 予算, 前年度予算, 次年度予算, 注記) "
           "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {a.bId, a.code, a.name, a.flgA, a.flgB, a.flgE ? QVariant(a.flgE) : QVariant(),
            a.flgG ? QVariant(a.flgG) : QVariant(), money(a.tousho), money(a.hosei1),
            money(a.hosei2), money(a.hosei3), money(a.hosei4), money(a.yosan), money(a.zennendo),
            money(a.jinendo), a.name + QStringLiteral("の注記")});
}

// Each test gets its own TestDM and ScriptedUi; SetUp fixes western-year dates, no
// adjusting-voucher mode and a WWW head row whose organisation, facility and 2023-04-01 to
// 2024-03-31 period the head-text and period assertions expect.
class BudgetPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.dm().SeirekiMode = 1;
    t.dm().SeiriMode = 0;
    db::exec(db::WWW,
             "INSERT INTO head (法人名, 施設名, 会計期首, 自期日, 至期日) VALUES ('中央労働組合', "
             "'本部', '2023-04-01', '2023-04-01', '2024-03-31')");
  }
  // Clears the previewer so a lambda that captures a test's locals is not called after that test
  // ends.
  void TearDown() override { report::setPreviewer({}); }

  // Prepares a print of department 1 and returns the account names it printed.
  QStringList names(bp::Statement s, const bp::Options& o, report::Report& r, int revision = 1) {
    // The Revised statement is checked against the WKTBL rows that buildRevisedTable fills, so the
    // table is rebuilt for department 1 and the chosen revision before setUp reads it.
    if (s == bp::Revised) bp::buildRevisedTable(1, revision);
    bp::setUp(r, *t.dm().dataSet(), t.dm().scope(), s, o, 1, revision);
    EXPECT_TRUE(r.prepare()) << r.errorString().toStdString();
    // Account names in print order, as the memoKamoku object printed them.
    return printed(r, QStringLiteral("memoKamoku"));
  }
  // For cases where only the names matter, the report is a throwaway local.
  QStringList names(bp::Statement s, const bp::Options& o) {
    report::Report r;
    return names(s, o, r);
  }

  // Reads one raw cell of WKTBL; SNo is the account code as a number (code "51100" is row 51100),
  // and the column name is quoted as an identifier.
  static QVariant kin(qint64 sno, const char* column) {
    return db::scalar(db::WWW,
                      QStringLiteral("SELECT %1 FROM WKTBL WHERE SNo = ?")
                          .arg(db::quoteId(QString::fromUtf8(column))),
                      {sno});
  }
  // Same cell converted to whole yen, for the amount columns.
  static qint64 yen(qint64 sno, const char* column) {
    return db::moneyFromSql(kin(sno, column)).yen();
  }

  TestDM t;
  ScriptedUi ui;
};

}  // namespace

// Revision k holds before = 当初予算 plus 補正額 1..k−1, change = 補正額 k, after = before + change; e.g.
// revision 3: 1000+100−50 = 1050, +30 → 1080. Revision 4 gives 1087, not the stored 予算 of 1080, so
// the amounts are summed from the revisions.
TEST_F(BudgetPrintTest, RevisedTableHoldsTheBudgetBeforeTheRevisionTheRevisionAndAfter) {
  addAccount({"50000", "支出の部", 9, {}, {}, {}, {}, {}, {}, {}, {}});
  addAccount({"50100", "見出しなし", {}, 5, 5, {}, {}, {}, {}, {}, {}});
  addAccount({"51100", "組合費", 0, 1000, 100, -50, 30, 7, 1080, {}, {}});
  addAccount({"51200", "空の科目", 0, {}, {}, {}, {}, {}, {}, {}, {}});
  // Same code in department 2 must stay out of department 1's table; the count of 4 below is the
  // four department-1 accounts.
  addAccount({"51100", "他部門", 0, 9, 9, 9, 9, 9, 9, {}, {}, 0, 0, 2, 2});
  // The revision switches of the budget screen play no part.
  db::exec(db::AAA, "INSERT INTO head (chk1, chk2, chk3, chk4) VALUES (0, 0, 0, 0)");

  struct Case {
    int revision;
    qint64 before, change, after;
  };
  for (const Case& c : {Case{1, 1000, 100, 1100}, Case{2, 1100, -50, 1050}, Case{3, 1050, 30, 1080},
                        Case{4, 1080, 7, 1087}}) {
    bp::buildRevisedTable(1, c.revision);
    EXPECT_EQ(yen(51100, "kin1"), c.before) << c.revision;
    EXPECT_EQ(yen(51100, "kin2"), c.change) << c.revision;
    EXPECT_EQ(yen(51100, "kin3"), c.after) << c.revision;
    EXPECT_TRUE(kin(51100, "kin4").isNull());
    // Empty amounts count as 0.
    EXPECT_EQ(yen(51200, "kin3"), 0);
    EXPECT_FALSE(kin(51200, "kin3").isNull());
    // Heading rows (FlgA 9 or none) carry no amounts.
    for (qint64 heading : {50000, 50100})
      for (const char* column : {"kin1", "kin2", "kin3", "kin4"})
        EXPECT_TRUE(kin(heading, column).isNull()) << heading << column;
  }
  // Four rows: two headings, 組合費 and 空の科目; the department-2 duplicate is absent.
  EXPECT_EQ(db::scalar(db::WWW, "SELECT count(*) FROM WKTBL").toInt(), 4);
  EXPECT_EQ(db::scalar(db::WWW,
                       "SELECT kamokumei || '/' || Memo || '/' || FlgA FROM WKTBL "
                       "WHERE SNo = 51100")
                .toString(),
            QStringLiteral("組合費/組合費の注記/0"));
  // A good build shows no message.
  EXPECT_TRUE(ui.texts().isEmpty());
}

// A first build succeeds, then an account whose code cannot be a row number is added; printing
// from the revised form must stop before any preview, name the code in its message and leave WKTBL
// with the earlier run's amounts.
TEST_F(BudgetPrintTest, ACodeThatIsNoNumberStopsTheRevisedBudgetNamingIt) {
  addAccount({"51100", "組合費", 0, 1000, 100, {}, {}, {}, 1100, {}, {}});
  bp::buildRevisedTable(1, 1);
  addAccount({"5A100", "壊れた科目", 0, 10, {}, {}, {}, {}, 10, {}, {}});
  int previews = 0;
  report::setPreviewer([&](report::Report&, QWidget*) { ++previews; });
  TyosanPForm2 form(1);
  form.RadioGroup3->setItemIndex(1);
  form.Button1->click();
  EXPECT_EQ(previews, 0);
  EXPECT_EQ(ui.texts(),
            QStringList{QStringLiteral(
                "科目コード「5A100」が数字ではありませんので、補正予算書を作成できません。")});
  EXPECT_TRUE(ui.lastText().contains(QStringLiteral("5A100")));
  // The table of the last run is left as it was.
  EXPECT_EQ(yen(51100, "kin1"), 1000);
  EXPECT_EQ(yen(51100, "kin2"), 100);
}

// The 10100 account (FlgB 1) and the department-2 account are never printed, as the all list
// shows; the other nine rows test the zero filters and the range.
TEST_F(BudgetPrintTest, SelectionFollowsTheStatementTheZeroOptionsAndTheRange) {
  addAccount({"50000", "収入の部", 9, {}, {}, {}, {}, {}, {}, {}, {}});
  addAccount({"51000", "大科目", 3, {}, {}, {}, {}, {}, 0, 0, 0});
  addAccount({"51050", "準大科目", 2, {}, {}, {}, {}, {}, 300, {}, {}});
  addAccount({"51100", "前年度だけ", 0, {}, {}, {}, {}, {}, {}, 500, {}});
  addAccount({"51200", "次年度だけ", 0, {}, {}, {}, {}, {}, {}, {}, 700});
  addAccount({"51300", "当初だけ", 0, 100, -100, {}, {}, {}, 0, {}, {}});
  addAccount({"51400", "小科目", 0, {}, {}, {}, {}, {}, 50, {}, {}, 1});
  addAccount({"51500", "九九九行", 0, {}, {}, {}, {}, {}, {}, {}, {}, 0, 999});
  addAccount({"51600", "百十二行", 0, {}, {}, {}, {}, {}, {}, {}, {}, 0, 112});
  addAccount({"10100", "貸借の科目", 0, {}, {}, {}, {}, {}, 5, 5, 5, 0, 0, 1});
  addAccount({"51700", "他部門", 0, 5, {}, {}, {}, {}, 5, 5, 5, 0, 0, 2, 2});

  struct Case {
    bp::Statement statement;
    int zeroRows, largeZero, range;
    QStringList expected;
  };
  // Every printable department-1 account in code order, as printed with nothing filtered out.
  const QStringList all = {"収入の部", "大科目", "準大科目", "前年度だけ", "次年度だけ",
                           "当初だけ", "小科目", "九九九行", "百十二行"};
  // With zero rows dropped, ThisYear keeps 前年度だけ (500 last year) but drops 次年度だけ, NextYear the
  // reverse, and Revisions keeps 当初だけ for its 当初予算 of 100 though its 予算 is 0.
  const Case cases[] = {
      {bp::ThisYear, 0, 1, 0, all},
      // Zero rows dropped: this year keeps a row with last year's budget only,
      // next year does not; an empty amount is no amount.
      {bp::ThisYear, 1, 1, 0, {"準大科目", "前年度だけ", "小科目"}},
      {bp::NextYear, 1, 1, 0, {"準大科目", "次年度だけ", "小科目"}},
      {bp::Revisions, 1, 1, 0, {"準大科目", "当初だけ", "小科目"}},
      // "大科目の0円" printed: zero rows of level 3 stay.
      {bp::ThisYear, 1, 0, 0, {"収入の部", "大科目", "準大科目", "前年度だけ", "小科目"}},
      // Range 1 drops minor accounts only (an empty FlgE is not minor).
      {bp::ThisYear,
       0,
       1,
       1,
       {"収入の部", "大科目", "準大科目", "前年度だけ", "次年度だけ", "当初だけ", "九九九行",
        "百十二行"}},
      // Ranges 2 and 3 keep the FlgG 999 and 112 rows.
      {bp::ThisYear, 0, 1, 2, {"収入の部", "大科目", "準大科目", "九九九行", "百十二行"}},
      {bp::NextYear, 0, 1, 3, {"収入の部", "大科目", "九九九行", "百十二行"}},
  };
  // Each case gets fresh Options with only the three fields under test changed.
  for (const Case& c : cases) {
    bp::Options o;
    o.zeroRows = c.zeroRows;
    o.largeZero = c.largeZero;
    o.range = c.range;
    EXPECT_EQ(names(c.statement, o), c.expected)
        << "statement " << c.statement << " zero " << c.zeroRows << " large " << c.largeZero
        << " range " << c.range;
  }

  // The revised budget selects by its own amounts: revision 1 of 当初だけ
  // ends on 100 − 100 = 0 but is kept for its amount before the revision; the
  // other rows have no initial budget.
  bp::Options o;
  report::Report r;
  // Default options with revision 1 print only 当初だけ, the one row with a 当初予算.
  EXPECT_EQ(names(bp::Revised, o, r, 1), QStringList{"当初だけ"});
  // Range 2 with zero rows kept gives the same rows for revision 2 as for this year's statement at
  // range 2.
  o.range = 2;
  o.zeroRows = 0;
  report::Report r2;
  EXPECT_EQ(names(bp::Revised, o, r2, 2),
            (QStringList{"収入の部", "大科目", "準大科目", "九九九行", "百十二行"}));
}

// With remarks (remarks 0) the name column is 65 mm and three 25 mm amount columns abut at 65, 90,
// 115 from the name's left; without remarks they widen to 75 mm and 35 mm at 75, 110, 145.
// Headings H1–H3 follow their MemoF columns.
TEST_F(BudgetPrintTest, RemarksColumnSetsTheWidthsOfNameAndAmounts) {
  addAccount({"51000", "大科目", 3, 1000, {}, {}, {}, {}, 1000, 900, {}});
  addAccount({"51100", "組合費", 0, 1000, {}, {}, {}, {}, 1000, 900, {}});
  struct Case {
    bp::Statement statement;
    int remarks;
    double name, left[3], width;
  };
  const Case cases[] = {{bp::ThisYear, 0, 65, {65, 90, 115}, 25},
                        {bp::ThisYear, 1, 75, {75, 110, 145}, 35},
                        {bp::NextYear, 0, 65, {65, 90, 115}, 25},
                        {bp::Revised, 1, 75, {75, 110, 145}, 35}};
  for (const Case& c : cases) {
    bp::Options o;
    o.remarks = c.remarks;
    report::Report r;
    names(c.statement, o, r, 1);
    const report::PreparedItem* name = firstItem(r, QStringLiteral("memoKamoku"));
    const report::PreparedItem* title = firstItem(r, QStringLiteral("Memo16"));
    ASSERT_TRUE(name && title);
    const double x0 = name->rect.left();
    EXPECT_NEAR(name->rect.width(), c.name, 0.01);
    EXPECT_NEAR(title->rect.width(), c.name, 0.01);
    for (int i = 0; i < 3; ++i) {
      for (const QString& object :
           {QStringLiteral("MemoF%1").arg(i + 1), QStringLiteral("H%1").arg(i + 1)}) {
        const report::PreparedItem* item = firstItem(r, object);
        ASSERT_TRUE(item) << object.toStdString();
        EXPECT_NEAR(item->rect.left() - x0, c.left[i], 0.01) << object.toStdString();
        EXPECT_NEAR(item->rect.width(), c.width, 0.01) << object.toStdString();
      }
    }
    // remarks 0 means the remarks column is printed.
    const bool remarks = c.remarks == 0;
    // Heading H4 exists only with the remarks column, and the account's note fills MemoF4 except
    // on next year's statement.
    EXPECT_EQ(firstItem(r, QStringLiteral("H4")) != nullptr, remarks);
    EXPECT_EQ(printed(r, QStringLiteral("MemoF4")).contains(QStringLiteral("組合費の注記")),
              remarks && c.statement != bp::NextYear);
    // Line spacing 5: rows of Trunc(5 × 3.7795) = 18 units.
    EXPECT_NEAR(report::mmToUnits(name->rect.height()), 18.0, 1e-6);
  }
  // The revised budget's shading shape is 18 cm wide.
  bp::Options o;
  report::Report r;
  names(bp::Revised, o, r, 1);
  // Widths are in millimetres, so 180 is the 18 cm stated above.
  EXPECT_NEAR(firstItem(r, QStringLiteral("ShapeColor"))->rect.width(), 180.0, 0.01);
}

// title's third argument picks the suffix: 0 none, 1 【整理伝票を除く】, 2 【整理伝票のみ】; the Revised title
// carries the revision as a full-width digit.
TEST_F(BudgetPrintTest, TitlesPeriodHeadTextsShadingAndZeros) {
  addAccount({"51000", "大科目", 3, {}, {}, {}, {}, {}, 0, 0, 0});
  addAccount({"51100", "組合費", 0, 1000, 100, -50, 30, {}, 1080, 0, {}});

  EXPECT_EQ(bp::title(bp::ThisYear, 1, 0), QStringLiteral(" 収 支 予 算 書"));
  EXPECT_EQ(bp::title(bp::Revisions, 1, 2), QStringLiteral(" 収 支 予 算 書 【整理伝票のみ】"));
  EXPECT_EQ(bp::title(bp::Revised, 3, 1), QStringLiteral(" ３次補正予算書 【整理伝票を除く】"));

  struct Period {
    QDate start;
    int seireki;
    QString text;
  };
  // The period ends a year on less one day, so a start of 2024-02-29 ends on 2025-02-28;
  // SeirekiMode 0 prints 令和 with two-digit years.
  for (const Period& p :
       {Period{QDate(2023, 4, 1), 1, QStringLiteral("2023年 4月 1日から    2024年 3月31日まで")},
        Period{QDate(2024, 2, 29), 1, QStringLiteral("2024年 2月29日から    2025年 2月28日まで")},
        Period{QDate(2023, 4, 1), 0,
               QStringLiteral("令和05年 4月 1日から    令和06年 3月31日まで")}}) {
    t.dm().SeirekiMode = p.seireki;
    EXPECT_EQ(bp::periodText(p.start, *t.dm().dataSet()), p.text);
  }
  // Restores western years, which the printed period below expects.
  t.dm().SeirekiMode = 1;

  // The revised budget of revision 3 as printed, with the adjusting-voucher
  // mode; "%2.0n" prints at least two characters.
  t.dm().SeiriMode = 1;
  bp::Options o;
  o.zeroRows = 0;
  o.zeroDisplay = 0;
  o.remarks = 0;
  report::Report r;
  names(bp::Revised, o, r, 3);
  EXPECT_EQ(printed(r, QStringLiteral("memoTitle")),
            QStringList{QStringLiteral(" ３次補正予算書 【整理伝票を除く】")});
  EXPECT_EQ(printed(r, QStringLiteral("memoStartEnd")),
            QStringList{QStringLiteral("2023年 4月 1日から    2024年 3月31日まで")});
  // 大科目 prints zero as " 0"; 組合費 before revision 3 is 1000+100−50 = 1050, change 30, after 1080.
  EXPECT_EQ(printed(r, QStringLiteral("MemoF1")), (QStringList{" 0", "1,050"}));
  EXPECT_EQ(printed(r, QStringLiteral("MemoF2")), (QStringList{" 0", "30"}));
  EXPECT_EQ(printed(r, QStringLiteral("MemoF3")), (QStringList{" 0", "1,080"}));
  EXPECT_EQ(printed(r, QStringLiteral("Memohoujinmei")), QStringList{"中央労働組合"});
  EXPECT_EQ(printed(r, QStringLiteral("Memobumon")), QStringList{"本部"});
  EXPECT_EQ(printed(r, QStringLiteral("SysMemo2")).size(), 1);
  EXPECT_EQ(printed(r, QStringLiteral("memoPage")), QStringList{"1 / 1"});
  t.dm().SeiriMode = 0;

  // This year: shading of level 3, zeros as 0 or blank, head texts switched off.
  struct Case {
    int shading, zeroDisplay, show;
    QString zero;  // 前年度予算 of 組合費
  };
  // Case one: shading on, zeros as " 0", head texts on; case two: no shading, zeros blank,
  // organisation, department and date hidden.
  for (const Case& c : {Case{0, 0, 0, " 0"}, Case{1, 1, 1, ""}}) {
    bp::Options p;
    p.zeroRows = 0;
    p.shading = c.shading;
    p.zeroDisplay = c.zeroDisplay;
    p.showOrganisation = p.showDepartment = p.showDate = c.show;
    report::Report s;
    names(bp::ThisYear, p, s);
    // This year's statement leaves the period empty in both cases.
    EXPECT_TRUE(printed(s, QStringLiteral("memoStartEnd")).value(0).isEmpty());
    EXPECT_EQ(printed(s, QStringLiteral("MemoF2")).value(1), c.zero);
    EXPECT_EQ(printed(s, QStringLiteral("MemoF1")).value(1), QStringLiteral("1,080"));
    EXPECT_EQ(printed(s, QStringLiteral("Memohoujinmei")).size(), c.show == 0 ? 1 : 0);
    EXPECT_EQ(printed(s, QStringLiteral("Memobumon")).size(), c.show == 0 ? 1 : 0);
    EXPECT_EQ(printed(s, QStringLiteral("SysMemo2")).size(), c.show == 0 ? 1 : 0);
    QList<QColor> fills;
    for (const auto& item : s.prepared().pages[0].items)
      if (item.name() == QLatin1String("ShapeColor")) fills << item.fill();
    if (c.shading == 0) {
      // Shading on draws two ShapeColor fills on the page, grey then white.
      EXPECT_EQ(fills, (QList<QColor>{QColor(0xE0, 0xE0, 0xE0), QColor(Qt::white)}));
    } else {
      EXPECT_TRUE(fills.isEmpty());
    }
  }

  // A department without accounts: the head of the report and no lines.
  for (const bp::Statement st : {bp::ThisYear, bp::Revised}) {
    if (st == bp::Revised) bp::buildRevisedTable(3, 2);
    report::Report e;
    bp::setUp(e, *t.dm().dataSet(), t.dm().scope(), st, bp::Options(), 3, 2);
    ASSERT_TRUE(e.prepare()) << e.errorString().toStdString();
    EXPECT_EQ(e.prepared().pageCount(), 1);
    EXPECT_EQ(printed(e, QStringLiteral("memoTitle")).size(), 1);
    EXPECT_EQ(printed(e, QStringLiteral("Memo16")).size(), 1);
    EXPECT_TRUE(printed(e, QStringLiteral("memoKamoku")).isEmpty());
  }

  // Breakdown by revision: six amounts, negatives with a minus sign.
  bp::Options b;
  report::Report rb;
  // Default options drop 大科目's zero row, so each breakdown column holds only 組合費: MemoF3 is 補正額２
  // and MemoF6 the 予算.
  names(bp::Revisions, b, rb);
  EXPECT_EQ(printed(rb, QStringLiteral("MemoF3")), QStringList{"-50"});
  EXPECT_EQ(printed(rb, QStringLiteral("MemoF6")), QStringList{"1,080"});
  EXPECT_EQ(printed(rb, QStringLiteral("H6")), QStringList{"予算額"});
}

// Spacing (Edit1) and font size (Edit2) must be whole numbers: letters, empty, 0, a minus sign and
// a trailing point each give one message and no preview; only "9"/"12" prints, in 12 pt.
TEST_F(BudgetPrintTest, SpacingAndFontSizeMustBeWholeNumbersFrom1To99) {
  addAccount({"51100", "組合費", 0, 1000, {}, {}, {}, {}, 1000, {}, {}});
  int previews = 0;
  double fontSize = 0;
  report::setPreviewer([&](report::Report& r, QWidget*) {
    ++previews;
    EXPECT_TRUE(r.prepare());
    fontSize = firstItem(r, QStringLiteral("MemoF1"))->style()->font.pointSizeF();
  });
  TyosanPForm form(1);
  struct Case {
    QString spacing, size;
    bool prints;
  };
  const Case cases[] = {{"a", "9", false},  {"5", "", false},   {"0", "9", false},
                        {"5", "-1", false}, {"5", "1.", false}, {"9", "12", true}};
  for (const Case& c : cases) {
    ui.clear();
    form.Edit1->setText(c.spacing);
    form.Edit2->setText(c.size);
    form.Button1->click();
    // ui.clear() before each click makes this count the messages of that click alone.
    EXPECT_EQ(ui.messages().size(), c.prints ? 0 : 1)
        << c.spacing.toStdString() << "/" << c.size.toStdString();
  }
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(fontSize, 12);

  // The revised budget leaves WKTBL alone when a box is wrong.
  TyosanPForm2 form2(1);
  form2.Edit1->setText(QStringLiteral("x"));
  ui.clear();
  form2.Button1->click();
  EXPECT_EQ(ui.messages().size(), 1);
  // Validation comes before the table is built, so a bad box leaves WKTBL uncreated.
  EXPECT_FALSE(db::tableExists(db::WWW, QStringLiteral("WKTBL")));
  EXPECT_EQ(previews, 1);
}

// TyosanPForm keeps its options in HM Regist row 203 and TyosanPForm2 in row 204; closing with
// BitBtn1 stores them and the next form reads them back.
TEST_F(BudgetPrintTest, FormsKeepTheirOptionsInTheirRegistRows) {
  {
    TyosanPForm form(1);
    EXPECT_EQ(form.RadioGroup1->itemIndex(), 1);
    EXPECT_EQ(form.RemarksGroup->itemIndex(), 1);
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("9"));
    EXPECT_FALSE(form.RadioGroup7->isHidden());
    form.RadioGroup1->setItemIndex(0);
    // RadioGroup7 hides once RadioGroup1 is set to 0.
    EXPECT_TRUE(form.RadioGroup7->isHidden());  // "大科目の0円" only while zeros are left out
    form.RadioGroup2->setItemIndex(3);
    form.RadioGroup4->setItemIndex(0);
    form.RemarksGroup->setItemIndex(0);
    form.RadioGroup8->setItemIndex(1);
    form.RadioGroup12->setItemIndex(1);
    form.RadioGroup14->setItemIndex(1);
    form.Edit1->setText(QStringLiteral("7"));
    form.Edit2->setText(QStringLiteral("11"));
    // "印　刷　Ｂ" is offered for this year's statement only.
    form.setStatement(1);
    EXPECT_TRUE(form.Button2->isHidden());
    form.setStatement(0);
    EXPECT_FALSE(form.Button2->isHidden());
    form.BitBtn1->click();
  }
  // The hidden "改ページ" is written back as it was read.
  db::exec(db::HM, "UPDATE Regist SET P5 = 0 WHERE ID = 203");
  {
    TyosanPForm form(1);
    EXPECT_EQ(form.RadioGroup1->itemIndex(), 0);
    EXPECT_EQ(form.RadioGroup2->itemIndex(), 3);
    EXPECT_EQ(form.RadioGroup4->itemIndex(), 0);
    EXPECT_EQ(form.RemarksGroup->itemIndex(), 0);
    EXPECT_EQ(form.RadioGroup8->itemIndex(), 1);
    EXPECT_EQ(form.RadioGroup12->itemIndex(), 1);
    // P5 = 0 reads back as RadioGroup13 index 0.
    EXPECT_EQ(form.RadioGroup13->itemIndex(), 0);
    EXPECT_EQ(form.RadioGroup14->itemIndex(), 1);
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("7"));
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("11"));
    form.BitBtn1->click();
  }
  EXPECT_EQ(db::scalar(db::HM, "SELECT P5 FROM Regist WHERE ID = 203").toInt(), 0);

  // Row 204: "摘要欄の印刷" and the revision are not stored; the hidden
  // "印刷年月日" (P6) is written back as it was read.
  {
    TyosanPForm2 form(1);
    // The revision choice always opens at 0; RemarksGroup also comes back at 1 despite being set
    // to 0, while RadioGroup2 is kept.
    EXPECT_EQ(form.RadioGroup3->itemIndex(), 0);
    form.RadioGroup3->setItemIndex(2);
    form.RemarksGroup->setItemIndex(0);
    form.RadioGroup2->setItemIndex(1);
    form.BitBtn1->click();
  }
  db::exec(db::HM, "UPDATE Regist SET P6 = 1 WHERE ID = 204");
  {
    TyosanPForm2 form(1);
    EXPECT_EQ(form.RadioGroup3->itemIndex(), 0);
    EXPECT_EQ(form.RemarksGroup->itemIndex(), 1);
    EXPECT_EQ(form.RadioGroup2->itemIndex(), 1);
    EXPECT_EQ(form.RadioGroup1->itemIndex(), 1);  // row 203's choice is its own
    form.BitBtn1->click();
  }
  EXPECT_EQ(db::scalar(db::HM, "SELECT P6 FROM Regist WHERE ID = 204").toInt(), 1);
  EXPECT_TRUE(ui.texts().isEmpty());
}

// The budget screen's Button1 opens TyosanPForm with its statement set to the current tab, and
// Button4 opens TyosanPForm2; chk1–4 of 1 and one department set up give both buttons enabled.
TEST_F(BudgetPrintTest, BudgetScreenOpensThePrintFormsOnTheTabShown) {
  t.addDepartment(1, true, true);
  db::exec(db::AAA,
           "INSERT INTO head (法人名, chk1, chk2, chk3, chk4) VALUES ('組合', 1, 1, 1, 1)");
  addAccount({"51100", "組合費", 0, 1000, {}, {}, {}, {}, {}, {}, {}});
  t.dm().CurBumonCode = 1;
  t.dm().CurBumonStr = QStringLiteral("1");
  t.dm().CurBumonName = QStringLiteral("部門1");
  t.dm().BumonMode = 1;
  int previews = 0;
  report::setPreviewer([&](report::Report& r, QWidget*) {
    ++previews;
    EXPECT_TRUE(r.prepare());
    EXPECT_EQ(printed(r, QStringLiteral("memoKamoku")), QStringList{"組合費"});
  });

  Tyosan screen;
  auto* tabs = screen.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  auto* print = screen.findChild<QPushButton*>(QStringLiteral("Button1"));
  auto* revised = screen.findChild<QPushButton*>(QStringLiteral("Button4"));
  ASSERT_TRUE(tabs && print && revised);
  EXPECT_TRUE(print->isEnabled());
  EXPECT_TRUE(revised->isEnabled());

  for (int tab : {0, 1}) {
    tabs->setCurrentIndex(tab);
    int shown = -1;
    // click() below blocks in the form's modal loop, so this zero-delay timer runs inside it: it
    // reads the form's state, prints (Button1, reaching the previewer) and closes (BitBtn1).
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TyosanPForm*>(QApplication::activeModalWidget());
      ASSERT_TRUE(form);
      shown = form->RadioGroup3->itemIndex();
      EXPECT_EQ(form->Button2->isHidden(), tab == 1);
      form->Button1->click();
      form->BitBtn1->click();
    });
    // Tab 0 shows Button2, tab 1 hides it, and RadioGroup3 follows the tab index.
    print->click();
    EXPECT_EQ(shown, tab);
  }
  tabs->setCurrentIndex(0);
  bool disabled = false;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TyosanPForm2*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    // Button4 is disabled while its form is open and enabled again after it closes.
    disabled = !revised->isEnabled();
    form->Button1->click();
    form->BitBtn1->click();
  });
  revised->click();
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(revised->isEnabled());
  // Three previews: two statements and one revised budget, the last of which built WKTBL from
  // 組合費's 1000.
  EXPECT_EQ(previews, 3);
  EXPECT_EQ(yen(51100, "kin1"), 1000);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join('\n').toStdString();
}

// A budget statement and a revised budget of a generated data set written as
// PDF. With KAIKEI_PRINT_DIR set the files stay there to be looked at.
TEST(BudgetPrintGenerated, StatementAndRevisedBudgetExportToPdf) {
  // Generated year of two departments with 10 lines each; department 1 must be selectable before
  // printing it.
  ScriptedUi ui;
  TestFolders folders;
  datagen::Options o;
  o.departments = 2;
  o.lines = 10;
  GeneratedYear year(folders.programDir(), o);
  TDM& dm = year.dm();
  dm.SeirekiMode = 1;
  dm.HoujinMei = QStringLiteral("全国一般労働組合");
  ASSERT_TRUE(dm.BumonChk(false, 1));
  const QString keep = QString::fromLocal8Bit(qgetenv("KAIKEI_PRINT_DIR"));
  // Without KAIKEI_PRINT_DIR the PDFs go to the test's program folder.
  const QString dir = keep.isEmpty() ? folders.programDir() : keep;
  struct Case {
    bp::Statement statement;
    int revision;
    int remarks;
    const char* file;
  };
  for (const Case& c : {Case{bp::ThisYear, 1, 0, "budget-this-year.pdf"},
                        Case{bp::Revisions, 1, 1, "budget-revisions.pdf"},
                        Case{bp::Revised, 2, 1, "budget-revised-2.pdf"}}) {
    bp::Options opt;
    opt.remarks = c.remarks;
    if (c.statement == bp::Revised) bp::buildRevisedTable(1, c.revision);
    report::Report r;
    bp::setUp(r, *dm.dataSet(), dm.scope(), c.statement, opt, 1, c.revision);
    const QString path = QDir(dir).filePath(QLatin1String(c.file));
    ASSERT_TRUE(r.exportPdf(path)) << r.errorString().toStdString();
    // Over 1000 bytes and more than five account rows show the export drew real content.
    EXPECT_GT(QFileInfo(path).size(), 1000);
    EXPECT_GT(printed(r, QStringLiteral("memoKamoku")).size(), 5) << c.file;
    EXPECT_FALSE(printed(r, QStringLiteral("Memobumon")).value(0).isEmpty());
    EXPECT_EQ(printed(r, QStringLiteral("Memohoujinmei")), QStringList{dm.HoujinMei});
  }
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join('\n').toStdString();
}

TEST_F(BudgetPrintTest, PrintFormKeepsItsLayoutWhateverTheOptionsAndStatement) {
  TyosanPForm form(1);
  form.show();
  // The form is shown so its laid-out geometry can be checked as fixed.
  formlayout::expectFixedLayout(form);
}
