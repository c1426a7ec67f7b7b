#include "tax/print/SimplifiedTaxPrint.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include "core/SilentAbort.h"
#include "core/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "tax/SimplifiedTax.h"

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initSyohizei2Reports() { Q_INIT_RESOURCE(syohizei2_reports); }

namespace tax::simplifiedtaxprint {

namespace {

const QString kClassColumn = QStringLiteral("消費税区分");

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

Previewer g_previewer;

}  // namespace

QString title(Form form) {
  return form == Summary ? QStringLiteral("消　費　税　計　算")
                         : QStringLiteral("消費税仕訳明細一覧表");
}

report::DataSet lineList() {
  const report::DataSet rows =
      read(QStringLiteral(R"(SELECT * FROM "WTBL9B" ORDER BY "code", "hizuke", "SNo")"));
  QStringList fields = rows.fields();
  fields << kClassColumn;
  report::DataSet out(fields);
  const int flgS = rows.fieldIndex(QStringLiteral("FlgS"));
  for (int i = 0; i < rows.rowCount(); ++i) {
    QVariantList values;
    for (int f = 0; f < rows.fields().size(); ++f) values << rows.value(i, f);
    values << SimplifiedTax::classText(rows.value(i, flgS).toString());
    out.addRow(values);
  }
  out.setAmountField(QStringLiteral("kin"));
  return out;
}

void setUp(report::Report& r, Form form) {
  initSyohizei2Reports();
  const QString path = form == Summary ? QStringLiteral(":/tax/reports/Tsyohizei2.frxReport1.xml")
                                       : QStringLiteral(":/tax/reports/Tsyohizei2.frxReport2.xml");
  if (!r.load(path)) core::failWith(r.errorString());
  if (form == Summary)
    r.setDataSet(QStringLiteral("WTBL9"),
                 read(QStringLiteral(R"(SELECT * FROM "WTBL9" ORDER BY "code")")));
  else
    r.setDataSet(QStringLiteral("WTBL9B"), lineList());
  r.setDataSet(QStringLiteral("head"), read(QStringLiteral(R"(SELECT * FROM "head" LIMIT 1)")));

  r.text(QStringLiteral("memoTitle")).setText(title(form));
  const QSqlRecord head = DM().DS_head();
  r.text(QStringLiteral("memoStart"))
      .setText(DM().dspDate(db::dateFromSql(head.value(QStringLiteral("自期日"))), 1) +
               DM().dspDate(db::dateFromSql(head.value(QStringLiteral("至期日"))), 2));
}

void setPreviewer(Previewer previewer) { g_previewer = std::move(previewer); }

void run(Form form, QWidget* parent) {
  report::Report r;
  setUp(r, form);
  report::preview(r, parent, g_previewer);
}

}  // namespace tax::simplifiedtaxprint
