/*
 * Builds the print of the monthly totals. setUp loads the template and reads the statement's rows
 * from Mtukibetu or Mtukibetu2 in the work database into the "tukibetu" data set. It then places
 * the month columns from the paper width, the left margin and the widest amount. planColumns
 * decides whether every column fits on one page or the columns are split into parts, and each part
 * calls placeColumns again on the same template objects. run sets up and previews; a failure in
 * setUp throws before anything is shown.
 */
#include "books/print/MonthlyPrint.h"

#include <QPageSize>
#include <QSqlRecord>
#include <cmath>

#include "books/RowFilter.h"
#include "core/services/PrintFileName.h"
#include "core/services/SilentAbort.h"
#include "core/storage/RegistFields.h"
#include "core/storage/SharedRows.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"
#include "printcommon/Preview.h"
#include "printcommon/PrintParts.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initMonthlyReports() { Q_INIT_RESOURCE(books_reports); }

namespace books::monthlyprint {

namespace {

namespace reg = core::tables::hm::Regist;
namespace wp = core::tables::www::head;

// Every field of the query from this index on is a month or 計 column, so K = field count − 18.
constexpr int kFirstMonth = 18;  // position of the first month column
// The month columns start this far right. With the 10 mm right allowance this makes the 80 mm
// columnWidth subtracts.
constexpr int kNameWidth = 70;   // mm of the name column

}  // namespace

void run(const Options& o, QWidget* parent) {
  report::Report r;
  setUp(r, o);
  printcommon::show(r, o.scope, parent);
}

// The stored options, in the order they are written.
constexpr core::RegistOption<Options> kOptions[] = {
    {reg::P1, &Options::zeroRows},
    {reg::P3, &Options::largeZero},
    {reg::P4, &Options::zeroDisplay},
    {reg::P8, &Options::shading},
    {reg::P2, &Options::range},
    {reg::P11, &Options::paper},
    {reg::P10, &Options::orientation},
    {reg::S1, &Options::spacing},
    {reg::S2, &Options::fontSize},
    {reg::S3, &Options::width},
    {reg::S4, &Options::margin, core::RegistRule::EmptyKeepsDefault}};

// Only the fields in kOptions are read; an empty stored S4 keeps the default "15".
Options loadOptions() { return core::loadRegistOptions<Options>(kRegistId, kOptions); }

void saveOptions(const Options& o) { core::saveRegistOptions<Options>(kRegistId, kOptions, o); }

// A statement outside 0–2 leaves the prefix empty, and any mode but 1 reads as 増減. Example:
// statement 1, mode 1, seiriMode 2 gives syohyoMei[1] + "の月別累計 【整理伝票のみ】".
QString title(const core::OpenDataSet& ds, int statement, int mode, int seiriMode) {
  QString t = statement >= 0 && statement <= 2 ? ds.syohyoMei[size_t(statement)] : QString();
  t += mode == 1 ? QStringLiteral("の月別累計") : QStringLiteral("の月別増減");
  if (seiriMode == 1) t += QStringLiteral(" 【整理伝票を除く】");
  if (seiriMode == 2) t += QStringLiteral(" 【整理伝票のみ】");
  return t;
}

// The built-in name is used only when the data set's title for that statement is empty.
QString statementCaption(const core::OpenDataSet& ds, int statement) {
  if (statement < 0 || statement > 2) return {};
  const QString given = ds.syohyoMei[size_t(statement)];
  if (!given.isEmpty()) return given;
  static const char* const own[] = {"貸借対照表", "収支計算書", "資金収支計算書"};
  return QString::fromUtf8(own[statement]);
}

// Unlike title, this uses the caption with its fallback and adds no adjusting-voucher suffix.
QString documentName(const core::OpenDataSet& ds, const core::Scope& scope, int statement,
                     int mode) {
  return core::printname::make(
      statementCaption(ds, statement) +
          (mode == 1 ? QStringLiteral("の月別累計") : QStringLiteral("の月別増減")),
      scope.department.name, scope.from, scope.to);
}

// Each flag is true when its zero rows are to be printed (option value 0).
QString rowFilter(const Options& o) {
  return books::all({books::monthlyZeroRows(o.zeroRows == 0, o.largeZero == 0),
                     books::monthlyPrintRange(o.range)});
}

// The balance sheet reads FlgB 1 in FlgC then code order, income and expenditure reads FlgB ≥ 2 in
// code order, and any other statement reads Mtukibetu2 in SNo order. The filter is joined with
// AND.
QString rowsSql(const Options& o) {
  const QString f = QStringLiteral(" AND ") + rowFilter(o);
  switch (o.statement) {
    case 0:
      return QStringLiteral("SELECT * FROM \"Mtukibetu\" WHERE \"FlgB\" = 1") + f +
             QStringLiteral(" ORDER BY \"FlgC\", \"code\"");
    case 1:
      return QStringLiteral("SELECT * FROM \"Mtukibetu\" WHERE \"FlgB\" >= 2") + f +
             QStringLiteral(" ORDER BY \"code\"");
    default:
      return QStringLiteral("SELECT * FROM \"Mtukibetu2\" WHERE \"FlgB\" >= 2") + f +
             QStringLiteral(" ORDER BY \"SNo\"");
  }
}

// Text that is not a number falls back here, so a margin that fails to convert gives 0, not the
// stored default "15".
int leftMargin(const Options& o) { return printcommon::numberOr(o.margin, 0); }
int lineSpacing(const Options& o) { return printcommon::numberOr(o.spacing, 5); }
int fontSize(const Options& o) { return printcommon::numberOr(o.fontSize, 9); }

// Width across the page in mm. Any paper value but 1 counts as A4: A3 gives 420 landscape or 297
// portrait, A4 gives 297 or 210.
int paperWidth(int paper, int orientation) {
  if (paper == 1) return orientation == 1 ? 420 : 297;
  return orientation == 1 ? 297 : 210;
}

// Example: if pointsToMm(9) is about 3.175, ten characters need 10 × 0.5 × 3.175 + 1 ≈ 16.9 mm.
double amountWidth(int fontPoints, int characters) {
  // A half-width digit is half an em wide; a millimetre for the cell's paddings.
  return characters * 0.5 * report::pointsToMm(fontPoints) + 1.0;
}

// Integer division truncates. Example: A4 portrait, margin 15, 13 columns gives (210 − 15 − 70 −
// 10) / 13 = 8 mm.
int columnWidth(int paperWidthMm, int leftMarginMm, int columns) {
  if (columns <= 0) return 0;
  return (paperWidthMm - leftMarginMm - kNameWidth - 10) / columns;
}

// Starts from all the columns on one page and keeps that plan when they are wide enough, when
// there are no columns or when there is no room.
ColumnPlan planColumns(int paperWidthMm, int leftMarginMm, int columns, double neededMm) {
  ColumnPlan plan;
  plan.perPart = columns;
  plan.width = columnWidth(paperWidthMm, leftMarginMm, columns);
  // Whole millimetres, as the columns are.
  const double needed = std::ceil(neededMm);
  const int room = paperWidthMm - leftMarginMm - kNameWidth - 10;
  if (columns <= 0 || plan.width >= needed || room <= 0) return plan;
  // At least one column per part, so an amount wider than the room still prints and the division
  // below never divides by zero. Example: room 115, needed 17 gives fit 6.
  const int fit = std::max(1, int(room / needed));
  // parts rounds up: 13 columns at 6 a part gives 3 parts.
  plan.parts = (columns + fit - 1) / fit;
  // Spreads the columns evenly over the parts (13 over 3 gives 5, 5, 3) instead of filling the
  // first parts to fit. The width is then recomputed for 5 columns: 115 / 5 = 23 mm.
  plan.perPart = (columns + plan.parts - 1) / plan.parts;
  plan.width = columnWidth(paperWidthMm, leftMarginMm, plan.perPart);
  return plan;
}

QString tooManyColumnsText() {
  return QStringLiteral("月別集計の印刷は12か月までです。期間を12か月以内にしてください。");
}

namespace {

// The title, the organisation, the period and the department of the head.
void setHead(report::Report& r, const Options& o) {
  const core::OpenDataSet& ds = o.dataSet;
  // The adjusting-voucher suffix follows the scope's seiri mode.
  r.text(QStringLiteral("MemoTitle")).setText(title(ds, o.statement, o.mode, o.scope.seiri));
  r.text(QStringLiteral("meisyou")).setText(ds.houjinMei);
  r.text(QStringLiteral("MemoStart"))
      .setText(ds.dspDate(o.scope.from, 1) + QStringLiteral("   ") + ds.dspDate(o.scope.to, 2));
  // The facility name as the print head holds it.
  r.text(QStringLiteral("bumonmei")).setText(core::printHead().value(wp::施設名.name()).toString());
}

// The widest amount of the month columns, in characters as printed
// ("-1,234,567"), so that the columns are made wide enough for it.
int widestAmount(const report::DataSet& data, qsizetype fieldCount) {
  // Starts at 1 so an empty data set still asks for a one-character column.
  int widest = 1;
  for (int row = 0; row < data.rowCount(); ++row)
    for (int i = kFirstMonth; i < fieldCount; ++i) {
      // Integer division by 10000 of the stored value, truncating toward zero, before the digits
      // are counted.
      const qint64 yen = data.value(row, i).toLongLong() / 10000;
      const int digits = int(QString::number(std::llabs(yen)).size());
      // The digits, plus a comma for each full group of three after the first, plus a minus sign.
      // −1234567 gives 7 + 2 + 1 = 10.
      widest = std::max(widest, digits + (digits - 1) / 3 + (yen < 0 ? 1 : 0));
    }
  return widest;
}

// Shows the columns first … first + count − 1 of the query, from the name
// column rightwards, each w mm wide, and fits the rules and titles to them.
void placeColumns(report::Report& r, const QStringList& fields, int w, int first, int count) {
  // Goes through all 13 template slots so that slots past count are hidden. A short last part then
  // shows no leftover columns from an earlier part.
  for (int k = 0; k < kMaxColumns; ++k) {
    report::TextObject& header = r.text(QStringLiteral("memo%1").arg(k + 3));
    report::TextObject& cell = r.text(QStringLiteral("memo%1").arg(k + 34));
    header.setVisible(k < count);
    cell.setVisible(k < count);
    if (k >= count) continue;
    // The field index is offset by first: with 5 columns a part, the second part shows fields 23
    // to 27.
    QString caption = fields[kFirstMonth + first + k];
    caption.replace(QChar(0x3000), QLatin1Char(' '));
    header.setText(caption.trimmed());
    cell.setDataField(fields[kFirstMonth + first + k]);
    // Each part restarts at the name column's right edge, so the names print again beside every
    // part.
    const double left = w * k + kNameWidth;
    for (report::TextObject* t : {&header, &cell}) {
      t->setLeft(left);
      t->setWidth(w);
    }
    // The last column carries the heavy rule on its right.
    const bool last = k == count - 1;
    // The last header drops its right rule and the last cell takes the 1.5 rule, as the comment
    // above says.
    header.frame().right.on = !last;
    cell.frame().right.width = last ? 1.5 : 0.5;
  }
  // Rules, the shading shape and the head texts are stretched to the table's width, for example 70
  // + 5 × 23 = 185 mm.
  const double total = double(w * count + kNameWidth);
  for (const QString& name : {QStringLiteral("Line3"), QStringLiteral("Line4"),
                              QStringLiteral("Shape1"), QStringLiteral("ShapeColor")})
    r.shape(name).setWidth(total);
  for (const QString& name :
       {QStringLiteral("MemoTitle"), QStringLiteral("MemoStart"), QStringLiteral("memoPage")})
    r.text(name).setWidth(total);
  report::TextObject& unit = r.text(QStringLiteral("youshiki"));
  // Right-aligns the unit text with the table's right edge.
  unit.setLeft(total - unit.box().width());
}

void setPage(report::Report& r, const Options& o, int leftMarginMm) {
  report::PageSettings& page = r.page();
  page.size = QPageSize(o.paper == 1 ? QPageSize::A3 : QPageSize::A4);
  page.orientation = o.orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
  page.left = leftMarginMm;
  // The 10 mm right margin matches the 10 mm columnWidth keeps free.
  page.right = 10;
  page.top = 10;
  page.bottom = 5;
}

}  // namespace

void setUp(report::Report& r, const Options& o) {
  initMonthlyReports();
  // The template must be loaded before any of its objects are looked up below.
  if (!r.load(QStringLiteral(":/books/reports/TtukibetuPForm.frxReport1.xml")))
    core::failWith(r.errorString());

  setHead(r, o);

  db::Query q(db::WWW);
  q.execOrThrow(rowsSql(o));
  report::DataSet data = report::DataSet::fromQuery(q.raw());
  const QStringList fields = data.fields();
  // Counts the month and 計 columns from the query's own fields, so the layout follows however many
  // months the table holds.
  const int K = std::max(0, int(fields.size()) - kFirstMonth);
  // More columns than the 13 slots fail with the message before anything is bound.
  if (K > kMaxColumns) core::failWith(tooManyColumnsText());
  for (int i = kFirstMonth; i < fields.size(); ++i) data.setAmountField(fields[i]);
  data.setAmountField(QStringLiteral("前残高"));
  // Measured before the data set is moved into the report below.
  const int widest = widestAmount(data, fields.size());
  r.setDataSet(QStringLiteral("tukibetu"), std::move(data));

  const bool hideZeros = o.zeroDisplay == 1;
  // Applied to all 13 cells, hidden ones included, so each part keeps the same zero display.
  for (int k = 0; k < kMaxColumns; ++k)
    r.text(QStringLiteral("memo%1").arg(k + 34)).setHideZeros(hideZeros);

  const int L = leftMargin(o);
  const double rowHeight = printcommon::rowHeightMm(lineSpacing(o));
  report::Band& band = r.band(QStringLiteral("MasterData1"));
  band.setHeight(rowHeight);
  // The band and every object in it get the same height, so the cells' rules meet from row to row.
  for (const auto& object : band.objects()) object->setHeight(rowHeight);

  const int W = paperWidth(o.paper, o.orientation);
  const ColumnPlan plan = planColumns(W, L, K, amountWidth(fontSize(o), widest));
  // fields is copied into the lambda, so the part callback keeps working after setUp returns; r is
  // held by reference and must outlive it.
  const auto place = [&r, fields, w = plan.width](int first, int count) {
    placeColumns(r, fields, w, first, count);
  };
  // The first part is laid out now; further parts re-place the same objects.
  place(0, plan.perPart);
  if (plan.parts > 1)
    r.setParts(plan.parts, [place, plan, K](int part) {
      const int first = part * plan.perPart;
      // The count is clipped for the last part: part 2 with 5 a part gives first 10 and min(5, 13
      // − 10) = 3.
      place(first, std::min(plan.perPart, K - first));
    });
  // The second rule is shown only for the balance sheet.
  r.shape(QStringLiteral("Line4")).setVisible(o.statement == 0);
  r.setDocumentName(documentName(o.dataSet, o.scope, o.statement, o.mode));

  band.setFontSize(fontSize(o));
  setPage(r, o, L);

  report::ShapeObject& shape = r.shape(QStringLiteral("ShapeColor"));
  shape.setVisible(o.shading == 0);
  const QColor grey = report::colorFromTColor(0x00DFDFDF);
  // Before each row prints, the shading shape is filled grey only when FlgA is 3, and a null FlgA
  // means no fill. The shape is captured by reference, so the callback lives only as long as the
  // report.
  r.onBeforePrint(QStringLiteral("MasterData1"), [&shape, grey](const report::Row& row) {
    const QVariant flgA = row[QStringLiteral("FlgA")];
    // No fill elsewhere, so the cell rules of the rows stay whole.
    shape.setFill(!flgA.isNull() && flgA.toInt() == 3 ? grey : QColor());
  });
}

}  // namespace books::monthlyprint
