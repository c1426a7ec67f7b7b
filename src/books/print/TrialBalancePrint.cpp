/*
 * Builds the trial balance prints A, B and C for the balance sheet or the income statement. It
 * converts the spacing and font size, loads the template for the layout and statement, and binds
 * the filtered work accounts, the head row and, by layout, the sub-account or description rows. It
 * then sizes the row bands, sets the title, the period and the export document name, the shading
 * and the hiding of zero amounts. Options go to and from the Regist row through kStoredOptions.
 * run sets up a local report and hands it to printcommon::show.
 */
#include "books/print/TrialBalancePrint.h"

#include <QSqlRecord>
#include <array>

#include "core/services/PrintFileName.h"
#include "core/services/Scope.h"
#include "core/services/SilentAbort.h"
#include "core/session/OpenDataSet.h"
#include "core/storage/RegistFields.h"
#include "core/tables/HM_Regist.h"
#include "core/tables/WWW_head.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/Work_WTBL7.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"
#include "printcommon/Preview.h"
#include "printcommon/PrintParts.h"
#include "printcommon/WorkRows.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initBooksReports() { Q_INIT_RESOURCE(books_reports); }

namespace books::trialbalanceprint {

namespace {

namespace wk = core::tables::www::kamoku;
namespace wh = core::tables::www::hojokamoku;
namespace w7 = core::tables::work::WTBL7;
namespace reg = core::tables::hm::Regist;

// The list has fourteen columns in this order. The "99999" row added in accountSql gives one value
// per column in the same order, so adding or moving a column here needs a matching change there.
const QString kAccountColumns = core::tables::sqlList(
    std::array{wk::code, wk::科目名, wk::FlgA, wk::FlgB, wk::FlgC, wk::FlgE, wk::FlgG, wk::予算,
               wk::前残高, wk::借方, wk::貸方, wk::残高合計, wk::差異, wk::比});

QString templatePath(Layout layout, books::Statement s) {
  // Print C uses one template for both statements. Prints A and B share the statement's template,
  // and the DetailData1 band in setUp tells them apart.
  if (layout == PrintC) return QStringLiteral(":/books/reports/Tshisanhyou1PForm.frxReport3.xml");
  return s == books::BalanceSheet
             ? QStringLiteral(":/books/reports/Tshisanhyou1PForm.frxReport1.xml")
             : QStringLiteral(":/books/reports/Tshisanhyou1PForm.frxReport2.xml");
}

// Amount objects of the three templates, whose zeros the options hide.
const QStringList kAmountObjects = {
    QStringLiteral("memoYosan"), QStringLiteral("memoZen"),   QStringLiteral("memoKari"),
    QStringLiteral("memoKasi"),  QStringLiteral("memoZan"),   QStringLiteral("memoSai"),
    QStringLiteral("memoHi"),    QStringLiteral("memoHZen"),  QStringLiteral("memoHKari"),
    QStringLiteral("memoHKasi"), QStringLiteral("memoHZan"),  QStringLiteral("memoHSai"),
    QStringLiteral("memoHHi"),   QStringLiteral("memoTCnt"),  QStringLiteral("memoTZen"),
    QStringLiteral("memoTKari"), QStringLiteral("memoTKasi"), QStringLiteral("memoTZan"),
    QStringLiteral("memoTSai")};

}  // namespace

void run(Layout layout, const Options& o, const core::OpenDataSet& ds, const core::Scope& scope,
         QWidget* parent) {
  report::Report r;
  setUp(r, layout, o, ds, scope);
  printcommon::show(r, scope, parent);
}

namespace {

// Six options are stored, each tied to its Regist column. zeroDisplay and statement are not in
// this table, so loadOptions leaves them at their defaults and saveOptions never writes them.
constexpr core::RegistOption<Options> kStoredOptions[] = {
    {reg::P1, &Options::zeroRows}, {reg::P2, &Options::range},   {reg::P7, &Options::largeZero},
    {reg::P8, &Options::shading},  {reg::S1, &Options::spacing}, {reg::S2, &Options::fontSize}};

}  // namespace

Options loadOptions() { return core::loadRegistOptions<Options>(kRegistId, kStoredOptions); }

void saveOptions(const Options& o) {
  core::saveRegistOptions<Options>(kRegistId, kStoredOptions, o);
}

QString statementItem(const core::OpenDataSet& ds, books::Statement s) {
  // Slot 0 of syohyoMei names the balance sheet and slot 1 every other statement; an empty slot
  // falls back to the fixed name, so an empty slot 0 gives "貸借対照表(試算表)".
  QString name = ds.syohyoMei[s == books::BalanceSheet ? 0 : 1];
  if (name.isEmpty())
    name = s == books::BalanceSheet ? QStringLiteral("貸借対照表") : QStringLiteral("収支計算書");
  return name + QStringLiteral("(試算表)");
}

QString title(const core::OpenDataSet& ds, books::Statement s, int seiriMode) {
  QString t = statementItem(ds, s);
  // Only modes 1 and 2 add a suffix; any other value leaves the statement item unchanged.
  if (seiriMode == 1) t += QStringLiteral(" 【整理伝票を除く】");
  if (seiriMode == 2) t += QStringLiteral(" 【整理伝票のみ】");
  return t;
}

QString rowFilter(const Options& o) {
  // Joins four conditions with books::all. The zero-row parts become booleans that are true when
  // the option is 0 (印刷する).
  return books::all({books::zeroRows(o.statement, o.zeroRows == 0, o.largeZero == 0),
                     books::printRange(o.range), books::statementRows(o.statement),
                     books::hasLevel()});
}

QString accountSql(Layout layout, const Options& o) {
  const bool bs = o.statement == books::BalanceSheet;
  // FlgB selects the rows: 1 for the balance sheet and 2 for any other statement.
  QString rows = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                     .arg(kAccountColumns, wk::kTable.sql(), wk::FlgB.sql(),
                          bs ? QStringLiteral("1") : QStringLiteral("2"));
  // Only print A of the income statement gets the extra row, and only when no row already has the
  // code '99999', so the code never appears twice. The row's FlgB is 2, matching the income
  // statement's selection.
  if (layout == PrintA && !bs) {
    rows += QStringLiteral(
                " UNION ALL SELECT '99999', NULL, 0, 2, 0, NULL, NULL, NULL, NULL, NULL, NULL, "
                "NULL, NULL, NULL WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %2 = '99999')")
                .arg(wk::kTable.sql(), wk::code.sql());
  }
  // Balance sheet prints A and B sort by FlgC and then by code; print C and every income statement
  // print sort by code alone.
  const QString order = bs && layout != PrintC
                            ? QStringLiteral(" ORDER BY %1, %2").arg(wk::FlgC.sql(), wk::code.sql())
                            : QStringLiteral(" ORDER BY %1").arg(wk::code.sql());
  // Wrapping the rows in a subquery makes the options' filter apply to the added "99999" row as
  // well as to the real accounts.
  return QStringLiteral("SELECT * FROM (") + rows + QStringLiteral(") WHERE ") + rowFilter(o) +
         order;
}

void setUp(report::Report& r, Layout layout, const Options& o, const core::OpenDataSet& ds,
           const core::Scope& scope) {
  // Both boxes are converted first, so a value that is not a whole number stops the print before
  // the template loads or any query runs.
  const int spacing = printcommon::wholeNumber(o.spacing);
  const int fontSize = printcommon::wholeNumber(o.fontSize);
  initBooksReports();
  if (!r.load(templatePath(layout, o.statement))) core::failWith(r.errorString());

  r.setDataSet(QStringLiteral("kamoku"), printcommon::readRows(accountSql(layout, o)));
  r.setDataSet(
      QStringLiteral("head"),
      printcommon::readRows(
          QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(core::tables::www::head::kTable.sql())));
  // Print B binds every sub-account row, ordered by account and then by sub-account code. Print A
  // binds an empty result, and print C binds no sub-account data set at all.
  if (layout == PrintB) {
    r.setDataSet(
        QStringLiteral("hojokamoku"),
        printcommon::readRows(QStringLiteral("SELECT * FROM %1 ORDER BY %2, %3")
                                  .arg(wh::kTable.sql(), wh::kamoku_CD.sql(), wh::hojo_CD.sql())));
  } else if (layout == PrintA) {
    // The sub-account band stays hidden: its fields, no rows.
    r.setDataSet(
        QStringLiteral("hojokamoku"),
        printcommon::readRows(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(wh::kTable.sql())));
  }
  if (layout == PrintC) {
    r.setDataSet(
        QStringLiteral("WTBL7"),
        printcommon::readRows(
            QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(w7::kTable.sql(), w7::code.sql())));
  }
  // On the A and B templates DetailData1 is shown only for print B; print C's template is left as
  // it loaded.
  if (layout != PrintC) r.band(QStringLiteral("DetailData1")).setVisible(layout == PrintB);

  // Row height through the shading shape; the band's font for its texts.
  for (const QString& name : {QStringLiteral("MasterData1"), QStringLiteral("DetailData1")})
    printcommon::setRowBand(r, name, spacing, fontSize);

  // The title's suffix comes from the computation's scope (seiri), not from the print options.
  const QString reportTitle = title(ds, o.statement, scope.seiri);
  r.text(QStringLiteral("memoTitle")).setText(reportTitle);
  r.text(QStringLiteral("memoEnd"))
      .setText(ds.dspDate(scope.from, 1) + QStringLiteral("  ") + ds.dspDate(scope.to, 2));
  // The name an export proposes is made from the title, the scope's department name and the
  // period.
  r.setDocumentName(
      core::printname::make(reportTitle, scope.department.name, scope.from, scope.to));

  // Shading option 0 (する) turns the shading of the large accounts on.
  printcommon::shadeLargeAccounts(r, o.shading == 0);

  // zeroDisplay 1 (しない) hides zero amounts. r.find skips any name the loaded template lacks, since
  // the three templates do not all hold the same objects.
  const bool hide = o.zeroDisplay == 1;
  for (const QString& name : kAmountObjects)
    if (r.find(name)) r.text(name).setHideZeros(hide);
}

}  // namespace books::trialbalanceprint
