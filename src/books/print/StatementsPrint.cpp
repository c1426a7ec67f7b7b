/*
 * Sets up the statement prints in layouts A, B, C and A2. The template is chosen from the layout
 * and the statement. setUp then binds the head row, the work chart's accounts under the trial
 * balance print's filter, and the sub-account details or WTBL7 rows where a layout uses them.
 * After that it applies the notes, page number, margin, row bands, head texts and zero display. A
 * bad number or template throws through failWith; run sets up and previews.
 */
#include "books/print/StatementsPrint.h"

#include <QFileInfo>

#include "books/RowFilter.h"
#include "books/StatementNotes.h"
#include "books/print/TrialBalancePrint.h"
#include "core/services/SilentAbort.h"
#include "core/storage/RegistFields.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/WWW_head.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/Work_WTBL7.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "printcommon/Preview.h"
#include "printcommon/PrintParts.h"
#include "printcommon/WorkRows.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initStatementReports() { Q_INIT_RESOURCE(books_reports); }

namespace books::statementsprint {

namespace tp = books::trialbalanceprint;
namespace reg = core::tables::hm::Regist;
namespace wp = core::tables::www::head;
namespace wk = core::tables::www::kamoku;
namespace wh = core::tables::www::hojokamoku;
namespace w7 = core::tables::work::WTBL7;

namespace {

// A takes templates 1 to 4 by statement + 1, B shares template 1, C uses 5 and A2 uses 6.
QString templatePath(Layout layout, int statement) {
  int n = 1;
  switch (layout) {
    case PrintA:
      n = statement + 1;
      break;
    case PrintB:
      n = 1;
      break;
    case PrintC:
      n = 5;
      break;
    case PrintA2:
      n = 6;
      break;
  }
  return QStringLiteral(":/books/reports/TkessansyoPForm.frxReport%1.xml").arg(n);
}

// Maps to the trial balance print's options so that both prints filter rows alike. Any statement
// but IncomeStatement is filtered as the balance sheet, net assets and carry-over included.
tp::Options filterOptions(const Options& o) {
  tp::Options f;
  f.zeroRows = o.zeroRows;
  f.range = o.range;
  f.largeZero = o.largeZero;
  f.statement = o.statement == IncomeStatement ? books::IncomeStatement : books::BalanceSheet;
  return f;
}

// The number of amount objects (memoF1 … memoFn) whose zeros the options hide.
int amountObjects(Layout layout, int statement) {
  // B and C have memoF1 to memoF6, the carry-over template two and the other A templates three. A2
  // never asks, because setUp returns before this is used.
  if (layout == PrintB || layout == PrintC) return 6;
  return statement == CarryOver ? 2 : 3;
}

}  // namespace

namespace {

// statement, leftMargin and the three show flags are not listed, so loading leaves them at their
// defaults and saving does not write them.
constexpr core::RegistOption<Options> kStoredOptions[] = {
    {reg::P1, &Options::zeroRows},    {reg::P7, &Options::largeZero},
    {reg::P4, &Options::zeroDisplay}, {reg::P2, &Options::range},
    {reg::P8, &Options::shading},     {reg::P6, &Options::pageNumbers},
    {reg::S3, &Options::startPage},   {reg::S1, &Options::spacing},
    {reg::S2, &Options::fontSize}};

}  // namespace

Options loadOptions() { return core::loadRegistOptions<Options>(kRegistId, kStoredOptions); }

void saveOptions(const Options& o) {
  core::saveRegistOptions<Options>(kRegistId, kStoredOptions, o);
}

QStringList statementItems() {
  return {QStringLiteral("貸借対照表"), QStringLiteral("収支計算書"),
          QStringLiteral("ストック式正味財産計算書"), QStringLiteral("次期繰越収支差額の内容")};
}

// Any statement not matched above, the carry-over one included, gets the carry-over title.
QString title(int statement) {
  switch (statement) {
    case BalanceSheet:
      return QStringLiteral(" 貸 借 対 照 表");
    case IncomeStatement:
      return QStringLiteral("収 支 計 算 書");
    case NetAssets:
      return QStringLiteral("ストック式正味財産増減計算書");
    default:
      return QStringLiteral("次期繰越収支差額の内容");
  }
}

QString rowFilter(const Options& o) { return tp::rowFilter(filterOptions(o)); }

// Every statement but income and expenditure reads FlgB 1. In A2 a side of 0 or more adds FlgC 0
// or 1, and a side below zero adds no side condition. The filter is wrapped in parentheses before
// the ORDER BY.
QString accountSql(Layout layout, const Options& o, int side) {
  const bool bs = o.statement != IncomeStatement;
  QString where =
      QStringLiteral("%1 = %2").arg(wk::FlgB.sql(), bs ? QStringLiteral("1") : QStringLiteral("2"));
  if (layout == PrintA2 && side >= 0)
    where += QStringLiteral(" AND %1 = %2").arg(wk::FlgC.sql(), QString::number(side ? 1 : 0));
  // Balance-sheet rows outside A2 are ordered by FlgC and then code; every other case by code
  // alone.
  const QString order = bs && layout != PrintA2
                            ? QStringLiteral(" ORDER BY %1, %2").arg(wk::FlgC.sql(), wk::code.sql())
                            : QStringLiteral(" ORDER BY %1").arg(wk::code.sql());
  return QStringLiteral("SELECT * FROM %1 WHERE ").arg(wk::kTable.sql()) + where +
         QStringLiteral(" AND (") + rowFilter(o) + QLatin1Char(')') + order;
}

// Text that is not a number gives page 1; in leftMargin it gives margin 0.
int startPage(const QString& text) { return printcommon::numberOr(text, 1); }

int leftMargin(const QString& text) { return printcommon::numberOr(text, 0); }

// A layout not in the switch offers no statement.
bool offers(int statement, Layout layout) {
  switch (layout) {
    case PrintA:
      return statement >= BalanceSheet && statement <= CarryOver;
    case PrintB:
    case PrintC:
      return statement == BalanceSheet || statement == IncomeStatement;
    case PrintA2:
      return statement == BalanceSheet;
  }
  return false;
}

void run(Layout layout, const Options& o, QWidget* parent) {
  report::Report r;
  setUp(r, layout, o);
  printcommon::show(r, o.scope, parent);
}

namespace {

// The rows of the print: the head, the accounts (or the lists of the net
// assets and the carry-over statements), the details and the columns.
void setDataSets(report::Report& r, Layout layout, const Options& o) {
  const int statement = o.statement;
  r.setDataSet(
      QStringLiteral("head"),
      printcommon::readRows(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(wp::kTable.sql())));
  switch (layout) {
    case PrintA2:
      // A2 prints two lists side by side: FlgC 0 on the left and FlgC 1 on the right.
      r.setDataSet(QStringLiteral("left"), printcommon::readRows(accountSql(layout, o, 0)));
      r.setDataSet(QStringLiteral("right"), printcommon::readRows(accountSql(layout, o, 1)));
      break;
    case PrintA:
      if (statement == NetAssets) {
        // Net assets reads Stock1 in insertion order and no accounts.
        r.setDataSet(
            QStringLiteral("Stock1"),
            printcommon::readRows(QStringLiteral("SELECT * FROM \"Stock1\" ORDER BY rowid")));
        break;
      }
      if (statement == CarryOver) {
        // Tkamokumei is the name with ideographic spaces turned into spaces and trimmed.
        r.setDataSet(QStringLiteral("Stock2"),
                     printcommon::readRows(QStringLiteral(
                         "SELECT *, TRIM(REPLACE(\"kamokumei\", '　', ' ')) AS \"Tkamokumei\" "
                         "FROM \"Stock2\" ORDER BY rowid")));
        break;
      }
      // The other A statements, like B and C, read the filtered accounts as "kamoku".
      [[fallthrough]];
    default:
      r.setDataSet(QStringLiteral("kamoku"), printcommon::readRows(accountSql(layout, o)));
      break;
  }

  // Prints B and C: the detail rows and the columns of the statement.
  if (layout == PrintB || (layout == PrintA && statement == BalanceSheet)) {
    // B gets every sub-account ordered by account and sub-account code. A's balance sheet gets the
    // same table with WHERE 0, so its detail band has a data set but no rows, and the band is
    // hidden.
    r.setDataSet(
        QStringLiteral("hojokamoku"),
        printcommon::readRows(
            layout == PrintB ? QStringLiteral("SELECT * FROM %1 ORDER BY %2, %3")
                                   .arg(wh::kTable.sql(), wh::kamoku_CD.sql(), wh::hojo_CD.sql())
                             : QStringLiteral("SELECT * FROM %1 WHERE 0").arg(wh::kTable.sql())));
    r.band(QStringLiteral("DetailData1")).setVisible(layout == PrintB);
  }
  // C's columns come from WTBL7 in code order.
  if (layout == PrintC)
    r.setDataSet(
        QStringLiteral("WTBL7"),
        printcommon::readRows(
            QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(w7::kTable.sql(), w7::code.sql())));
}

// The amount columns of prints B and C.
void setAmountColumns(report::Report& r, Layout layout, bool income) {
  // Layouts A and A2 keep their template's columns.
  if (layout != PrintB && layout != PrintC) return;
  if (income) {
    r.text(QStringLiteral("h1")).setText(QStringLiteral("予　　算"));
    r.text(QStringLiteral("h2")).setText(QStringLiteral("決　　算"));
    r.text(QStringLiteral("h3")).setText(QStringLiteral("予算差異"));
    // For income the columns read budget and closing total; memoF3 keeps its template binding.
    r.text(QStringLiteral("memoF1")).setDataField(wk::予算.name());
    r.text(QStringLiteral("memoF2")).setDataField(wk::残高合計.name());
    // Detail rows: their closing balance alone, under "決　　算".
    r.text(QStringLiteral("memoF4")).setVisible(false);
    if (layout == PrintB) r.text(QStringLiteral("memoF5")).setDataField(wh::残高合計.name());
    r.text(QStringLiteral("memoF6")).setVisible(false);
    if (layout == PrintB) r.band(QStringLiteral("GroupFooter1")).setVisible(false);
  } else {
    if (layout == PrintC) r.text(QStringLiteral("memoF5")).setVisible(false);
  }
}

// The notes of the department under print A of the balance sheet; no
// template here.
void setNotes(report::Report& r, Layout layout, const Options& o, bool income) {
  // The notes file is found from the data path and the department. It is read only when it exists,
  // and Summary1 is shown only then.
  if (layout == PrintA && o.statement == BalanceSheet) {
    r.shape(QStringLiteral("lineEnd")).setVisible(false);
    const QString file =
        books::statementnotes::filePath(o.dataSet.dataPath, o.scope.department.str);
    QString notes;
    const bool hasNotes = QFileInfo(file).isFile();
    if (hasNotes) notes = books::statementnotes::load(file, QString());
    r.text(QStringLiteral("memoNotes")).setText(notes);
    r.band(QStringLiteral("Summary1")).setVisible(hasNotes);
  } else if (layout == PrintB) {
    // Print B closes with a rule under the income statement, without notes.
    r.text(QStringLiteral("memoNotes")).setVisible(false);
    // B keeps its summary band only for income and expenditure.
    r.band(QStringLiteral("Summary1")).setVisible(income);
  }
}

// The title, the period (the closing day of a balance sheet) and what the
// head shows.
void setHead(report::Report& r, int statement, const Options& o) {
  r.text(QStringLiteral("memoTitle")).setText(title(statement));
  const core::OpenDataSet& ds = o.dataSet;
  const QDate from = o.scope.from;
  const QDate to = o.scope.to;
  // A balance sheet shows only the closing day in date style 0; other statements show from (style
  // 1) and to (style 2).
  r.text(QStringLiteral("memoEnd"))
      .setText(statement == BalanceSheet
                   ? ds.dspDate(to, 0)
                   : ds.dspDate(from, 1) + QStringLiteral("  ") + ds.dspDate(to, 2));
  // Each head item shows when its option is 0.
  r.text(QStringLiteral("memoHoujin")).setVisible(o.showOrganisation == 0);
  r.text(QStringLiteral("memoShisetu")).setVisible(o.showDepartment == 0);
  r.text(QStringLiteral("memoDateTime")).setVisible(o.showDate == 0);
}

}  // namespace

void setUp(report::Report& r, Layout layout, const Options& o) {
  // Both numbers are converted before the template is loaded, so a bad value fails early.
  const int spacing = printcommon::wholeNumber(o.spacing);
  const int fontSize = printcommon::wholeNumber(o.fontSize);
  const int statement = o.statement;
  const bool income = statement == IncomeStatement;
  initStatementReports();
  if (!r.load(templatePath(layout, statement))) core::failWith(r.errorString());

  setDataSets(r, layout, o);
  setAmountColumns(r, layout, income);
  setNotes(r, layout, o, income);

  // Page number: start + page − 1, between dashes.
  report::TextObject& page = r.text(QStringLiteral("memoPage"));
  page.setPageOffset(startPage(o.startPage) - 1);
  page.setVisible(o.pageNumbers == 0);

  // The carry-over statement keeps its own margin.
  if (!(layout == PrintA && statement == CarryOver)) r.page().left = leftMargin(o.leftMargin);

  // A2 keeps the template's row bands; B and C also size the detail band.
  if (layout != PrintA2) {
    printcommon::setRowBand(r, QStringLiteral("MasterData1"), spacing, fontSize);
    if (layout == PrintB || layout == PrintC)
      printcommon::setRowBand(r, QStringLiteral("DetailData1"), spacing, fontSize);
  }

  setHead(r, statement, o);

  // A2 returns here, so it gets neither zero hiding nor shading.
  if (layout == PrintA2) return;  // the template's display, no shading
  for (int i = 1; i <= amountObjects(layout, statement); ++i)
    r.text(QStringLiteral("memoF%1").arg(i)).setHideZeros(o.zeroDisplay == 1);
  // Shading is turned on for every layout that gets this far when the option is 0.
  printcommon::shadeLargeAccounts(r, o.shading == 0);
}

}  // namespace books::statementsprint
