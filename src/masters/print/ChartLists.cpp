#include "masters/print/ChartLists.h"

#include <QSqlQuery>

#include "platform/db/Db.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initChartReports() { Q_INIT_RESOURCE(chart_reports); }

namespace masters {

namespace {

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
  return load(QStringLiteral("TkamokuPForm.frxReport1.xml"), QStringLiteral("kamoku"), connection,
              QStringLiteral("SELECT \"code\", \"科目名\", \"FlgA\", \"FlgB\", \"FlgC\", \"FlgD\", "
                             "\"FlgE\", \"FlgF\", \"FlgG\", \"FlgH\" FROM \"kamoku\" ORDER BY "
                             "\"code\""));
}

std::unique_ptr<report::Report> subAccountList(const QString& connection) {
  return load(QStringLiteral("TkamokuPForm.frxReport2.xml"), QStringLiteral("hojokamoku"),
              connection,
              QStringLiteral("SELECT h.\"kamoku_CD\" AS \"code\", k.\"科目名\", h.\"hojo_CD\", "
                             "h.\"補助科目名\" FROM \"hojokamoku\" AS h LEFT JOIN \"kamoku\" AS k "
                             "ON k.\"code\" = h.\"kamoku_CD\" ORDER BY h.\"kamoku_CD\", "
                             "h.\"hojo_CD\""));
}

}  // namespace masters
