/*
 * Builds the two simplified-method tax prints from the work tables in the WWW database. setUp
 * loads the form's template from the resources and binds its data: the WTBL9 rows for Summary, or
 * for LineList the WTBL9B rows with an extra class column. In both cases it also binds one
 * print-head row as "head" and writes the title and the period. run creates a report, sets it up,
 * adds the department name and hands it to the preview. read is the query step shared by every
 * binding.
 */
#include "tax/print/SimplifiedTaxPrint.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include "core/services/SilentAbort.h"
#include "core/session/OpenDataSet.h"
#include "core/tables/WWW_head.h"
#include "core/tables/Work_WTBL9B_simplified.h"
#include "core/tables/Work_WTBL9_simplified.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "tax/SimplifiedTax.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initSyohizei2Reports() { Q_INIT_RESOURCE(syohizei2_reports); }

namespace tax::simplifiedtaxprint {

namespace {

namespace wp = core::tables::www::head;
namespace w9 = core::tables::work::WTBL9_simplified;
namespace w9b = core::tables::work::WTBL9B_simplified;

const QString kClassColumn = QStringLiteral("消費税区分");

// Runs the query and throws on failure. It then marks each field named kin, akin or bkin with
// optional digits (kin3, akin12) as an amount; a name like kingaku does not match.
report::DataSet read(const QString& sql) {
  db::Query q(db::WWW);
  q.execOrThrow(sql);
  report::DataSet data = report::DataSet::fromQuery(q.raw());
  // Every money column (kin…, akin…, bkin…) prints as yen.
  static const QRegularExpression money(QStringLiteral("^[ab]?kin[0-9]*$"));
  for (const QString& f : data.fields())
    if (money.match(f).hasMatch()) data.setAmountField(f);
  return data;
}

}  // namespace

QString title(Form form) {
  return form == Summary ? QStringLiteral("消　費　税　計　算")
                         : QStringLiteral("消費税仕訳明細一覧表");
}

// Copies each row value by value and appends the text that SimplifiedTax::classText gives for the
// row's FlgS.
report::DataSet lineList() {
  const report::DataSet rows =
      read(QStringLiteral("SELECT * FROM %1 ORDER BY %2, %3, %4")
               .arg(w9b::kTable.sql(), w9b::code.sql(), w9b::hizuke.sql(), w9b::SNo.sql()));
  QStringList fields = rows.fields();
  fields << kClassColumn;
  // A new data set built from field names alone, so the amount marks that read set on rows do not
  // carry over.
  report::DataSet out(fields);
  const int flgS = rows.fieldIndex(w9b::FlgS.name());
  for (int i = 0; i < rows.rowCount(); ++i) {
    QVariantList values;
    for (int f = 0; f < rows.fields().size(); ++f) values << rows.value(i, f);
    values << SimplifiedTax::classText(rows.value(i, flgS).toString());
    out.addRow(values);
  }
  // Only kin is marked here, so the line list prints just that column as yen.
  out.setAmountField(w9b::kin.name());
  return out;
}

void setUp(report::Report& r, Form form, const core::OpenDataSet& dataSet, const QDate& from,
           const QDate& to) {
  // The ":/tax/reports/…" paths below resolve only once the resource is registered.
  initSyohizei2Reports();
  const QString path = form == Summary ? QStringLiteral(":/tax/reports/Tsyohizei2.frxReport1.xml")
                                       : QStringLiteral(":/tax/reports/Tsyohizei2.frxReport2.xml");
  if (!r.load(path)) core::failWith(r.errorString());
  if (form == Summary)
    r.setDataSet(
        QStringLiteral("WTBL9"),
        read(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(w9::kTable.sql(), w9::code.sql())));
  else
    r.setDataSet(QStringLiteral("WTBL9B"), lineList());
  r.setDataSet(QStringLiteral("head"),
               read(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(wp::kTable.sql())));

  r.text(QStringLiteral("memoTitle")).setText(title(form));
  // The start and end texts go into the single memoStart object, end directly after start.
  r.text(QStringLiteral("memoStart")).setText(dataSet.dspDate(from, 1) + dataSet.dspDate(to, 2));
}

void run(Form form, const core::OpenDataSet& dataSet, const QDate& from, const QDate& to,
         const QString& department, QWidget* parent) {
  report::Report r;
  setUp(r, form, dataSet, from, to);
  r.setDepartmentName(department);
  report::preview(r, parent);
}

}  // namespace tax::simplifiedtaxprint
