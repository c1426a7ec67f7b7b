/*
 * Prints the journal search result. setUp takes JournalSearch's rows in the chosen order, converts
 * both amounts with db::moneyToSql, and binds them as "lines" with the amount columns marked. run
 * registers the resources, loads the template, sets the department name and opens the preview.
 */
#include "vouchers/print/JournalSearchPrint.h"

#include "platform/db/Db.h"
#include "platform/report/Report.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initSearchReports() { Q_INIT_RESOURCE(journal_search_reports); }

namespace vouchers::journalsearchprint {

void setUp(report::Report& r, JournalSearch::Order order) {
  report::DataSet lines({"SNo", "Sub_No", "hizuke", "Lkingaku", "Lcode", "LHcode", "Lkamokumei",
                         "tekiyou1", "tekiyou2", "Rkingaku", "Rcode", "RHcode", "Rkamokumei"});
  // The printed rows keep the order that JournalSearch::rows returns for the order given.
  for (const JournalSearchRow& row : JournalSearch::rows(order))
    lines.addRow({row.SNo, row.Sub_No, row.hizuke, db::moneyToSql(row.Lkingaku), row.Lcode,
                  row.LHcode, row.Lkamokumei, row.tekiyou1, row.tekiyou2,
                  db::moneyToSql(row.Rkingaku), row.Rcode, row.RHcode, row.Rkamokumei});
  report::DataSet& set = r.setDataSet(QStringLiteral("lines"), std::move(lines));
  set.setAmountField(QStringLiteral("Lkingaku"));
  set.setAmountField(QStringLiteral("Rkingaku"));
}

void run(JournalSearch::Order order, const QString& department, QWidget* parent) {
  initSearchReports();
  // initSearchReports has to run before this constructor loads the ":/" template, so that the path
  // can be found.
  report::Report r(QStringLiteral(":/vouchers/reports/TInput3.frxReport1.xml"));
  setUp(r, order);
  r.setDepartmentName(department);
  report::preview(r, parent);
}

}  // namespace vouchers::journalsearchprint
