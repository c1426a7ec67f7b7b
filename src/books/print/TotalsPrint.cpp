/*
 * Builds the three drill-down prints of the trial balance: the sub-account totals of a choice, the
 * description totals of one account, and the journal rows behind one description. Each setUp
 * function first calls load, which loads a bundled template, binds the head row and fills the
 * title and the period, and then binds the rows of one query under the data set name its template
 * uses. Each run function makes a local report, calls the matching setUp and passes the report to
 * printcommon::show with the scope. Query failures come from prepareOrThrow and execOrThrow, and a
 * template failure comes from failWith.
 */
#include "books/print/TotalsPrint.h"

#include "books/SubAccountTotals.h"
#include "core/services/Scope.h"
#include "core/services/SilentAbort.h"
#include "core/session/OpenDataSet.h"
#include "core/tables/WWW_head.h"
#include "core/tables/Work_WTBL.h"
#include "core/tables/Work_Wktbl4.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "printcommon/Preview.h"
#include "printcommon/WorkRows.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initTotalsReports() { Q_INIT_RESOURCE(books_reports); }

namespace books::totalsprint {

namespace {

namespace head = core::tables::www::head;
namespace w4 = core::tables::work::Wktbl4;
namespace wt = core::tables::work::WTBL;

// Reads a prepared statement into a data set, its money columns as amounts.
report::DataSet rowsOf(db::Query& q, const QStringList& amounts) {
  // Only the listed fields that the query actually returns are marked as amounts, so a name
  // missing from the result is skipped rather than failing.
  report::DataSet data = report::DataSet::fromQuery(q.raw());
  for (const QString& f : amounts)
    if (data.hasField(f)) data.setAmountField(f);
  return data;
}

// The template, the print head and the title band common to the three prints.
void load(report::Report& r, const QString& path, const QString& title, const core::OpenDataSet& ds,
          const core::Scope& scope) {
  // Registers the books_reports resource before loading, so the ":/books/reports/..." template
  // paths resolve.
  initTotalsReports();
  // A template that does not load stops the setup here with the report's error text, before any
  // data is bound.
  if (!r.load(path)) core::failWith(r.errorString());
  // Only the first row of the head table is bound (LIMIT 1), and an empty table gives an empty
  // data set.
  r.setDataSet(
      QStringLiteral("head"),
      printcommon::readRows(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(head::kTable.sql())));
  r.text(QStringLiteral("memoTitle")).setText(title);
  // Both ends of the scope's period are formatted in the opened data set's date style, with style
  // argument 1 for the start and 2 for the end.
  r.text(QStringLiteral("memoStart")).setText(ds.dspDate(scope.from, 1));
  r.text(QStringLiteral("memoEnd")).setText(ds.dspDate(scope.to, 2));
}

}  // namespace

QString subAccountTitle() { return QStringLiteral("補助科目による金額集計"); }

QString descriptionTitle(const QString& accountName) {
  // Appends the fixed suffix to the account name; for the account "現金" the result is
  // "現金の摘要名による金額集計", and an empty name leaves only the suffix.
  return accountName + QStringLiteral("の摘要名による金額集計");
}

QString detailTitle(const QString& description) {
  return description + QStringLiteral("の明細書印刷");
}

void setUpSubAccounts(report::Report& r, const QString& choice, const core::OpenDataSet& ds,
                      const core::Scope& scope) {
  load(r, QStringLiteral(":/books/reports/Tshisanhyou2.frxReport1.xml"), subAccountTitle(), ds,
       scope);
  // The choice becomes a pair of bounds, bound in the order first then second into the two
  // parameters of listSql.
  const auto range = subaccounttotals::range(choice);
  db::Query q(db::WWW);
  q.prepareOrThrow(subaccounttotals::listSql());
  q.addBind(range.first).addBind(range.second).execOrThrow();
  r.setDataSet(QStringLiteral("hojokamoku"),
               rowsOf(q, {QStringLiteral("前残高"), QStringLiteral("借方"), QStringLiteral("貸方"),
                          QStringLiteral("残高合計")}));
}

void setUpDescriptions(report::Report& r, const QString& accountName, const core::OpenDataSet& ds,
                       const core::Scope& scope) {
  load(r, QStringLiteral(":/books/reports/Tshisanhyou3.frxReport1.xml"),
       descriptionTitle(accountName), ds, scope);
  db::Query q(db::WWW);
  // Selects description, carry-over and the three money columns of Wktbl4; %1 is reused in ORDER
  // BY, so the rows sort by description name.
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 ORDER BY %1")
                       .arg(w4::tekiyoumei.sql(), w4::kurikoshi.sql(), w4::Lkin.sql(),
                            w4::Rkin.sql(), w4::zandaka.sql(), w4::kTable.sql()));
  q.execOrThrow();
  // Amounts are marked by the plain column names from name(), because those are the field names
  // the data set reads from the query, not the sql() forms.
  r.setDataSet(QStringLiteral("Wktbl4"), rowsOf(q, {w4::kurikoshi.name(), w4::Lkin.name(),
                                                    w4::Rkin.name(), w4::zandaka.name()}));
}

void setUpDetails(report::Report& r, const QString& description, const core::OpenDataSet& ds,
                  const core::Scope& scope) {
  load(r, QStringLiteral(":/books/reports/Tshisanhyou3.frxReport2.xml"), detailTitle(description),
       ds, scope);
  // The description is bound, whatever characters it holds; the empty
  // description is stored as NULL.
  db::Query q(db::WWW);
  // "IS ?" matches both a bound null and an equal value, whereas "= ?" would match no row for a
  // null; this is what lets the empty description find its rows.
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9 WHERE %10 IS ? "
                                  "ORDER BY %1")
                       .arg(wt::SNo.sql(), wt::ID.sql(), wt::hizuke.sql(), wt::aitekamoku.sql(),
                            wt::tekimei.sql(), wt::kurikoshi.sql(), wt::Lkin.sql(), wt::Rkin.sql(),
                            wt::kTable.sql(), wt::tekimeiID.sql()));
  // For example, an empty description binds a null QVariant and selects the rows whose tekimeiID
  // IS NULL, while "家賃" is bound unchanged as text.
  q.addBind(description.isEmpty() ? QVariant() : QVariant(description)).execOrThrow();
  r.setDataSet(QStringLiteral("WTBL"),
               rowsOf(q, {wt::kurikoshi.name(), wt::Lkin.name(), wt::Rkin.name()}));
}

void runSubAccounts(const QString& choice, const core::OpenDataSet& ds, const core::Scope& scope,
                    QWidget* parent) {
  // The report is a local object, so it is destroyed when the function returns after
  // printcommon::show; an exception from setUp leaves before the preview.
  report::Report r;
  setUpSubAccounts(r, choice, ds, scope);
  printcommon::show(r, scope, parent);
}

void runDescriptions(const QString& accountName, const core::OpenDataSet& ds,
                     const core::Scope& scope, QWidget* parent) {
  report::Report r;
  setUpDescriptions(r, accountName, ds, scope);
  printcommon::show(r, scope, parent);
}

void runDetails(const QString& description, const core::OpenDataSet& ds, const core::Scope& scope,
                QWidget* parent) {
  report::Report r;
  setUpDetails(r, description, ds, scope);
  printcommon::show(r, scope, parent);
}

}  // namespace books::totalsprint
