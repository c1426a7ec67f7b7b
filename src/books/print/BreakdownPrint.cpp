/*
 * Prints the department breakdown in two forms. The list form puts up to kListColumns department
 * columns beside each account. The cross-tab form first writes one work-table row per account and
 * department, then lets a cross-tab object lay them out. Both forms take the printed columns from
 * printedColumns(), which keeps the "部門<code>" fields whose department is shown and within the
 * level choice. Both read their rows through rowsSql(), which combines the report's FlgB and kubun
 * with the RowFilter fragments. setUpList() or setUpCrossTab() loads the form from resources, sets
 * the header texts, data and geometry; runList() and runCrossTab() then show it.
 */
#include "books/print/BreakdownPrint.h"

#include <QPageSize>
#include <algorithm>
#include <array>
#include <cmath>

#include "books/RowFilter.h"
#include "books/print/MonthlyPrint.h"
#include "core/services/PrintFileName.h"
#include "core/services/SilentAbort.h"
#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/storage/RegistFields.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/Work_WKTBL_books.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"
#include "printcommon/Preview.h"
#include "printcommon/PrintParts.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initBreakdownReports() { Q_INIT_RESOURCE(books_reports); }

namespace books::breakdownprint {

namespace {

namespace reg = core::tables::hm::Regist;
namespace wkt = core::tables::work::WKTBL_books;

constexpr int kNameWidth = 70;        // mm of the list's name column
constexpr int kRowTitleWidth = 75;    // mm of the cross-tab's row titles
constexpr int kLeastCrossWidth = 20;  // mm

// SyohyoMei slot of each report.
constexpr int kTitleSlot[4] = {7, 8, 11, 14};

// The department code of a money field "部門<code>"; −1 for other fields.
int departmentOf(const QString& field) {
  // "部門" is two characters, so mid(2) is the code. "部門12" gives 12; a field with no number after
  // the prefix gives −1.
  if (!field.startsWith(QStringLiteral("部門"))) return -1;
  bool ok = false;
  const int code = field.mid(2).toInt(&ok);
  return ok ? code : -1;
}

void setPage(report::Report& r, const Options& o, int right) {
  report::PageSettings& page = r.page();
  // Paper 1 selects A3 and any other value A4. Orientation 1 selects landscape.
  page.size = QPageSize(o.paper == 1 ? QPageSize::A3 : QPageSize::A4);
  page.orientation = o.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
  page.left = leftMargin(o);
  page.right = right;
  page.top = o.orientation == 1 ? 20 : 10;
  page.bottom = 5;
}

// The page header texts both reports share.
void setHeadTexts(report::Report& r, const Options& o) {
  const core::OpenDataSet& ds = o.dataSet;
  r.text(QStringLiteral("MemoTitle")).setText(title(ds, o.report));
  r.text(QStringLiteral("meisyou")).setText(ds.houjinMei);
  r.text(QStringLiteral("youshiki")).setText(QString());
  const QDate from = o.scope.from;
  const QDate to = o.scope.to;
  r.text(QStringLiteral("MemoStart")).setText(periodText(ds, o.report, from, to));
  // The file name of an export names the period printed: the balance sheet's
  // end date, the next year's budget a year later.
  const int years = o.report == 3 ? 1 : 0;
  // The balance sheet (report 0) passes its end date as both ends of the period; report 3 shifts
  // both ends by the years above.
  r.setDocumentName(core::printname::make(title(ds, o.report), o.scope.department.name,
                                          o.report == 0 ? to : from.addYears(years),
                                          to.addYears(years)));
  report::TextObject& page = r.text(QStringLiteral("memoPage"));
  // The offset makes numbering begin at startPage. A start page of 5 prints 5 on the first page.
  page.setPageOffset(startPage(o) - 1);
  page.setVisible(o.pageNumbers == 0);
}

const QColor kLargeGrey = report::colorFromTColor(0x00E0E0E0);
const QColor kLargeCell = report::colorFromTColor(0x00F0FFF5);

}  // namespace

// ---- options ----

// The stored options; the department colours start at their default at every show.
constexpr core::RegistOption<Options> kOptions[] = {
    {reg::P1, &Options::zeroRows},
    {reg::P2, &Options::range},
    {reg::P3, &Options::largeZero},
    {reg::P4, &Options::zeroDisplay},
    {reg::P8, &Options::colour, core::RegistRule::SavedOnly},
    {reg::P10, &Options::orientation},
    {reg::P11, &Options::paper},
    {reg::S1, &Options::spacing},
    {reg::S2, &Options::fontSize},
    {reg::S3, &Options::width},
    {reg::S4, &Options::margin, core::RegistRule::EmptyKeepsDefault}};

// Only the fields listed in kOptions are read; the others keep the Options defaults.
Options loadOptions() { return core::loadRegistOptions<Options>(kRegistId, kOptions); }

void saveOptions(const Options& o) { core::saveRegistOptions<Options>(kRegistId, kOptions, o); }

// ---- printed columns ----

int levelChoice(const Options& o, int firstLevel) {
  // With levelMode 1 the stored level choice applies. Otherwise the first column's level picks it,
  // and levels 1 to 3 narrow the print to that depth.
  if (o.levelMode == 1) return o.levels;
  switch (firstLevel) {
    case 1:
      return Level1Only;
    case 2:
      return UpToLevel2;
    case 3:
      return UpToLevel3;
    default:
      return o.levels;
  }
}

// A choice outside the three cases leaves every level in. UpToLevel2, for example, drops levels 3
// and deeper.
bool levelLeftOut(int choice, int level) {
  switch (choice) {
    case UpToLevel3:
      return level >= 4;
    case UpToLevel2:
      return level >= 3;
    case Level1Only:
      return level >= 2;
    default:
      return false;
  }
}

std::vector<Column> printedColumns(const std::vector<Column>& money,
                                   const QHash<int, Department>& departments, int choice) {
  std::vector<Column> out;
  for (const Column& c : money) {
    const int code = departmentOf(c.field);
    // Department 0 passes without the hidden and level tests, so it always prints.
    if (code < 0) continue;  // naitori, kei
    if (code != 0) {
      const auto d = departments.constFind(code);
      // A code missing from the department table counts as shown and takes the column's own level.
      const bool hidden = d != departments.constEnd() && d->hidden;
      const int level = d != departments.constEnd() ? d->level : c.level;
      if (hidden || levelLeftOut(choice, level)) continue;
    }
    out.push_back(c);
  }
  return out;
}

std::vector<Column> moneyColumns(const aggregation::BreakdownColumns& columns) {
  std::vector<Column> out;
  const aggregation::Columns& c = columns.map;
  const QStringList& fields = columns.moneyFields;
  for (int k = 0; k < fields.size(); ++k) {
    Column col;
    col.index = k;
    col.field = fields[k];
    col.caption = ZenSpaceTrim(c.UtiwakeCaption.value(k));
    // A column without a recorded level gets level 0.
    col.level = size_t(k) < c.UtiwakeLevel.size() ? c.UtiwakeLevel[size_t(k)] : 0;
    out.push_back(col);
  }
  return out;
}

QHash<int, Department> departments() {
  QHash<int, Department> out;
  db::Query q(db::AAA);
  namespace bumon = core::tables::aaa::BUMON;
  q.execOrThrow(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                    .arg(bumon::code.sql(), bumon::F3.sql(), bumon::F4.sql(), bumon::kTable.sql()));
  while (q.next()) out.insert(q.value(0).toInt(), {q.value(1).toInt() == 1, q.value(2).toInt()});
  return out;
}

std::vector<Column> printedColumns(const Options& o) {
  const std::vector<Column> money = moneyColumns(o.columns);
  // With no money columns the first level is 0, so levelChoice falls back to o.levels.
  const int first = money.empty() ? 0 : money.front().level;
  return printedColumns(money, departments(), levelChoice(o, first));
}

// ---- statements, titles and geometry ----

QString title(const core::OpenDataSet& ds, int report) {
  // A report number outside 0 to 3 gets an empty title rather than reading past kTitleSlot.
  if (report < 0 || report > 3) return QString();
  return ds.syohyoMei[size_t(kTitleSlot[report])];
}

QString periodText(const core::OpenDataSet& ds, int report, const QDate& from, const QDate& to) {
  // The balance sheet shows its end date alone. The other reports show from and to, and report 3
  // shifts both a year later.
  if (report == 0) return ds.dspDate(to, 0);
  const int years = report == 3 ? 1 : 0;
  return ds.dspDate(from.addYears(years), 1) + QStringLiteral("   ") +
         ds.dspDate(to.addYears(years), 2);
}

QString rowFilter(const Options& o, bool crossTab) {
  // Stored 0 means "on" for zeroRows and largeZero. levelAtLeast(0) or (−1) leaves out rows with
  // an empty FlgA in both forms; the cross-tab also drops negative levels.
  return books::all({books::breakdownZeroRows(o.zeroRows == 0, o.largeZero == 0),
                     books::breakdownPrintRange(o.range), books::levelAtLeast(crossTab ? 0 : -1)});
}

QString rowsSql(const Options& o, bool crossTab) {
  static const char* const kRows[4] = {
      "\"FlgB\" = 1 AND \"kubun\" = 1", "\"FlgB\" = 2 AND \"kubun\" = 1",
      "\"FlgB\" = 2 AND \"kubun\" = 2", "\"FlgB\" = 2 AND \"kubun\" = 3"};
  // An out-of-range report is clamped, so 5 reads the report 3 rows instead of indexing past
  // kRows.
  const int report = std::clamp(o.report, 0, 3);
  return QStringLiteral("SELECT * FROM \"utiwake\" WHERE ") + QString::fromUtf8(kRows[report]) +
         QStringLiteral(" AND ") + rowFilter(o, crossTab) +
         (report == 0 ? QStringLiteral(" ORDER BY \"FlgC\", \"code\"")
                      : QStringLiteral(" ORDER BY \"code\""));
}

// Empty or non-numeric options fall back to margin 0, font size 9 and start page 1.
int leftMargin(const Options& o) { return printcommon::numberOr(o.margin, 0); }
int fontSize(const Options& o) { return printcommon::numberOr(o.fontSize, 9); }
int startPage(const Options& o) { return printcommon::numberOr(o.startPage, 1); }
int lineSpacing(const Options& o) { return printcommon::wholeNumber(o.spacing); }

int paperWidth(int paper, int orientation) {
  return books::monthlyprint::paperWidth(paper, orientation);
}

int listColumnWidth(int paperWidthMm, int leftMarginMm, int columns) {
  if (columns <= 0) return 0;
  // The name column and 10 mm more are taken off the width and the rest is shared. With width 297,
  // margin 10 and 5 columns: (297 − 10 − 70 − 10) / 5 = 41 mm. The result is never below 1.
  return std::max(1, (paperWidthMm - leftMarginMm - kNameWidth - 10) / columns);
}

int crossTabColumnWidth(int paperWidthMm, int leftMarginMm, int columns) {
  if (columns <= 0) return kLeastCrossWidth;
  // With width 420, margin 0 and 10 columns: (420 − 75) / 10 = 34 mm. With 30 columns it would be
  // 11, raised to 20. No columns also gives 20.
  return std::max(kLeastCrossWidth, (paperWidthMm - leftMarginMm - kRowTitleWidth) / columns);
}

QString tooManyColumnsText(int count) {
  return QStringLiteral("部門数が多いのでこのボタンでは実行できません。") + QString::number(count);
}

// ---- the list report ----

void setUpList(report::Report& r, const Options& o) {
  initBreakdownReports();
  const int spacing = lineSpacing(o);
  const std::vector<Column> columns = printedColumns(o);
  const int K = int(columns.size());
  // The list template has room for only kListColumns columns, so a larger count shows its message
  // and stops through abortSilently().
  if (K > kListColumns) {
    core::ui().information(tooManyColumnsText(K));
    core::abortSilently();
  }
  if (!r.load(QStringLiteral(":/books/reports/TBumonPForm.frxReport2.xml")))
    core::failWith(r.errorString());
  setHeadTexts(r, o);

  db::Query q(db::WWW);
  q.execOrThrow(rowsSql(o, false));
  report::DataSet data = report::DataSet::fromQuery(q.raw());
  // Only the money fields the query actually returned are marked as amounts.
  for (const Column& c : moneyColumns(o.columns))
    if (data.hasField(c.field)) data.setAmountField(c.field);
  r.setDataSet(QStringLiteral("frxDBDataset2"), std::move(data));

  const bool hideZeros = o.zeroDisplay == 1;
  // Every template column is hidden first and the first K are shown again below, so columns beyond
  // K stay blank. Zero hiding is set on every cell.
  for (int k = 0; k < kTemplateColumns; ++k) {
    r.text(QStringLiteral("memo%1").arg(k + 3)).setVisible(false);
    report::TextObject& cell = r.text(QStringLiteral("memo%1").arg(k + 34));
    cell.setVisible(false);
    cell.setHideZeros(hideZeros);
  }

  const double rowHeight = printcommon::rowHeightMm(spacing);
  report::Band& band = r.band(QStringLiteral("MasterData1"));
  band.setHeight(rowHeight);
  // Rules keep their own height; every other object takes the row height.
  for (const auto& object : band.objects())
    if (object->kind() != report::ReportObject::Kind::Line) object->setHeight(rowHeight);

  const int L = leftMargin(o);
  const int w = listColumnWidth(paperWidth(o.paper, o.orientation), L, K);
  for (int k = 0; k < K; ++k) {
    // Header k is memo(k+3) and its data cell is memo(k+34); the two are placed together.
    report::TextObject& header = r.text(QStringLiteral("memo%1").arg(k + 3));
    header.setText(columns[size_t(k)].caption);
    report::TextObject& cell = r.text(QStringLiteral("memo%1").arg(k + 34));
    cell.setDataField(columns[size_t(k)].field);
    for (report::TextObject* t : {&header, &cell}) {
      t->setVisible(true);
      t->setLeft(listColumnLeft(w, k));
      t->setWidth(w);
    }
  }

  // The left edge of column K, one past the last printed column, is where the right rule goes. The
  // frames and headings end there too.
  const double right = listColumnLeft(w, K);
  // The right rule runs down the whole row.
  report::ShapeObject& rule = r.shape(QStringLiteral("Line2"));
  rule.setLeft(right);
  rule.setHeight(rowHeight);
  for (const QString& name :
       {QStringLiteral("Line3"), QStringLiteral("Shape1"), QStringLiteral("ShapeColor")})
    r.shape(name).setWidth(right);
  for (const QString& name :
       {QStringLiteral("MemoTitle"), QStringLiteral("MemoStart"), QStringLiteral("memoPage")})
    r.text(name).setWidth(right);
  report::TextObject& unit = r.text(QStringLiteral("memoUnit"));
  // Aligns the unit text's right edge with the table's right edge.
  unit.setLeft(right - unit.box().width());

  band.setFontSize(fontSize(o));
  setPage(r, o, 10);

  report::ShapeObject& shape = r.shape(QStringLiteral("ShapeColor"));
  shape.setVisible(o.shading == 0);
  // The lambda holds a reference into r, so it stays valid only while r lives, as it does through
  // show() in runList(). FlgA 3 rows get the grey fill; others get an invalid QColor, i.e. no
  // fill.
  r.onBeforePrint(QStringLiteral("MasterData1"), [&shape](const report::Row& row) {
    const QVariant flgA = row[QStringLiteral("FlgA")];
    shape.setFill(!flgA.isNull() && flgA.toInt() == 3 ? kLargeGrey : QColor());
  });
}

// ---- the cross-tab report ----

int fillWorkTable(const Options& o, const std::vector<Column>& columns) {
  // The drop, create and every insert happen in one transaction that commits only at the end.
  db::Transaction tx(db::WWW);
  db::dropTable(db::WWW, wkt::kTable.name());
  db::exec(db::WWW, wkt::kCreate.sql());
  int written = 0;
  {
    db::MultiRowInsert out(
        db::WWW, wkt::kTable.name(),
        core::tables::names(std::array{wkt::B_ID, wkt::Code, wkt::FlgA, wkt::科目名, wkt::Bkei,
                                       wkt::部門名, wkt::金額}));
    db::Query q(db::WWW);
    q.execOrThrow(rowsSql(o, true));
    while (q.next()) {
      const QVariant code = q.value(QStringLiteral("code")).toInt();
      const QVariant flgA = q.value(QStringLiteral("FlgA"));
      const QVariant name = q.value(QStringLiteral("科目名"));
      for (const Column& c : columns) {
        // One work row is written per account row and printed column. 40 rows and 6 columns give
        // 240 rows, counted in written.
        out.add({c.index, code, flgA, name, c.level, c.caption, q.value(c.field)});
        ++written;
      }
    }
    // Flushing inside the scope writes the buffered rows before tx.commit().
    out.flush();
  }
  tx.commit();
  return written;
}

void setUpCrossTab(report::Report& r, const Options& o) {
  initBreakdownReports();
  const int spacing = lineSpacing(o);
  const std::vector<Column> columns = printedColumns(o);
  fillWorkTable(o, columns);
  if (!r.load(QStringLiteral(":/books/reports/TBumonPForm.frxReport1.xml")))
    core::failWith(r.errorString());
  setHeadTexts(r, o);

  db::Query q(db::WWW);
  // Rows come grouped by column index, then by account code.
  q.execOrThrow(QStringLiteral("SELECT * FROM %1 ORDER BY %2, %3")
                    .arg(wkt::kTable.sql(), wkt::B_ID.sql(), wkt::Code.sql()));
  report::DataSet data = report::DataSet::fromQuery(q.raw());
  data.setAmountField(wkt::金額.name());
  r.setDataSet(QStringLiteral("WKTBL"), std::move(data));

  const int L = leftMargin(o);
  const int W = paperWidth(o.paper, o.orientation);
  const int w = crossTabColumnWidth(W, L, int(columns.size()));
  // The page's headings span the printable width.
  const double across = std::max(100, W - L - 5);
  for (const QString& name :
       {QStringLiteral("MemoTitle"), QStringLiteral("MemoStart"), QStringLiteral("memoPage")})
    r.text(name).setWidth(across);
  report::TextObject& unit = r.text(QStringLiteral("memoUnit"));
  unit.setLeft(across - unit.box().width());
  report::CrossTabObject& table = r.crossTab(QStringLiteral("DBCross1"));
  table.format = QStringLiteral("%8.0n");
  table.font.size = fontSize(o);
  table.columnWidth = w;
  table.hideZeros = o.zeroDisplay == 1;
  const double rowHeight = printcommon::rowHeightMm(spacing);
  table.rowHeight = rowHeight;
  // Every row of the cross-tab gets the same height, whatever its contents.
  table.onCalcHeight = [rowHeight](const report::Row&) { return rowHeight; };
  const bool shading = o.shading == 0;
  // shading is captured by value, so the cell callback does not depend on o. FlgA 3 cells get
  // kLargeCell.
  table.onPrintCell = [shading](report::CrossTabCell& cell) {
    const QVariant flgA = cell.row[wkt::FlgA.name()];
    if (shading && !flgA.isNull() && flgA.toInt() == 3) cell.fill = kLargeCell;
  };
  setPage(r, o, 5);
}

void runList(const Options& o, QWidget* parent) {
  report::Report r;
  setUpList(r, o);
  // r is still alive while show() runs, which the callbacks set up in setUpList() need.
  printcommon::show(r, o.scope, parent);
}

void runCrossTab(const Options& o, QWidget* parent) {
  report::Report r;
  setUpCrossTab(r, o);
  printcommon::show(r, o.scope, parent);
}

}  // namespace books::breakdownprint
