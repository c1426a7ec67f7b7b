/*
 * Prints the property inventory. setUp loads the Tzaisan template and builds the "zaisan" data set
 * of code, name, note and balance from the rows printedRows keeps. It adds the first head row and
 * applies the options to the date, the name lines and the page number. print sets up the same way
 * and previews.
 */
#include "books/print/PropertyInventoryPrint.h"

#include <array>

#include "books/print/StatementsPrint.h"
#include "core/services/SilentAbort.h"
#include "core/tables/AAA_zaisan.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "printcommon/Preview.h"
#include "printcommon/PrintParts.h"
#include "printcommon/WorkRows.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initInventoryReports() { Q_INIT_RESOURCE(books_reports); }

namespace books {

namespace {

namespace zai = core::tables::aaa::zaisan;
namespace wp = core::tables::www::head;

constexpr int kFontSize = 10;  // the template's
}  // namespace

void setUp(report::Report& r, const QList<Row>& rows, const PrintOptions& o) {
  // Converted first, so a spacing that is not a whole number fails before the template is loaded.
  const int spacing = printcommon::wholeNumber(o.spacing);
  initInventoryReports();
  if (!r.load(QStringLiteral(":/books/reports/Tzaisan.frxReport1.xml")))
    core::failWith(r.errorString());

  report::DataSet data(
      core::tables::names(std::array{zai::code, zai::科目名, zai::注記, zai::残高}));
  data.setAmountField(zai::残高.name());
  for (const Row& row : printedRows(rows))
    data.addRow({row.code, row.name, row.note, db::moneyToSql(row.balance)});
  r.setDataSet(QStringLiteral("zaisan"), std::move(data));
  r.setDataSet(
      QStringLiteral("head"),
      printcommon::readRows(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(wp::kTable.sql())));

  r.text(QStringLiteral("memoDate")).setText(o.dataSet.dspDate(o.scope.to, 0));
  r.text(QStringLiteral("memoHoujin")).setVisible(o.organisation == 0);
  r.text(QStringLiteral("memoShisetu")).setVisible(o.department == 0);

  report::TextObject& page = r.text(QStringLiteral("memoPage"));
  // An offset of start − 1: start page 5 prints 5 on the first page.
  page.setPageOffset(books::statementsprint::startPage(o.startPage) - 1);
  page.setVisible(o.pageNumbers == 0);

  // Only the spacing comes from the options; the font stays at the template's 10 points.
  printcommon::setRowBand(r, QStringLiteral("MasterData1"), spacing, kFontSize);
}

void print(const QList<Row>& rows, const PrintOptions& o, QWidget* parent) {
  report::Report r;
  setUp(r, rows, o);
  printcommon::show(r, o.scope, parent);
}

}  // namespace books
