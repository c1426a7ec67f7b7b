/*
 * Loads the two chart list reports. Each call registers the report resources and builds the
 * template from its resource path. It then runs one query without parameters on the given
 * connection and hands the result to the report under the data set name the form reads. The caller
 * owns the returned report.
 */
#include "masters/print/ChartLists.h"

#include <QSqlQuery>
#include <array>

#include "core/tables/AAA_hojokamoku.h"
#include "core/tables/AAA_kamoku.h"
#include "platform/db/Db.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initChartReports() { Q_INIT_RESOURCE(chart_reports); }

namespace masters {

namespace {

// The chart of the connection: the data set's or a template folder's.
namespace kamoku = core::tables::aaa::kamoku;
namespace hojo = core::tables::aaa::hojokamoku;

// A query error throws from execOrThrow before any report is returned.
std::unique_ptr<report::Report> load(const QString& templateName, const QString& dataSet,
                                     const QString& connection, const QString& sql) {
  initChartReports();
  auto r = std::make_unique<report::Report>(QStringLiteral(":/masters/reports/") + templateName);
  db::Query q(connection);
  q.execOrThrow(sql);
  r->setDataSet(dataSet, report::DataSet::fromQuery(q.raw()));
  return r;
}

}  // namespace

std::unique_ptr<report::Report> accountList(const QString& connection) {
  // Ten columns, the code, the name and FlgA to FlgH, ordered by code.
  return load(QStringLiteral("TkamokuPForm.frxReport1.xml"), QStringLiteral("kamoku"), connection,
              QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                  .arg(core::tables::sqlList(std::array{
                           kamoku::code, kamoku::科目名, kamoku::FlgA, kamoku::FlgB, kamoku::FlgC,
                           kamoku::FlgD, kamoku::FlgE, kamoku::FlgF, kamoku::FlgG, kamoku::FlgH}),
                       kamoku::kTable.sql(), kamoku::code.sql()));
}

// The left join keeps a sub-account whose account code has no kamoku row, printing it with an
// empty name. Rows sort by account code, then sub-account code.
std::unique_ptr<report::Report> subAccountList(const QString& connection) {
  return load(QStringLiteral("TkamokuPForm.frxReport2.xml"), QStringLiteral("hojokamoku"),
              connection,
              // The form's field "code" is the sub-account's account.
              QStringLiteral("SELECT h.%1 AS \"code\", k.%2, h.%3, h.%4 FROM %5 AS h LEFT JOIN %6 "
                             "AS k ON k.%7 = h.%1 ORDER BY h.%1, h.%3")
                  .arg(hojo::kamoku_CD.sql(), kamoku::科目名.sql(), hojo::hojo_CD.sql(),
                       hojo::補助科目名.sql(), hojo::kTable.sql(), kamoku::kTable.sql(),
                       kamoku::code.sql()));
}

}  // namespace masters
