#include "books/print/IndexLabels.h"

#include "core/SilentAbort.h"
#include "core/TextUtils.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"

namespace books::indexlabels {

namespace {

QString joined(const QList<QPair<bool, const char*>>& terms) {
  QString out;
  for (const auto& [ticked, term] : terms) {
    if (!ticked) continue;
    if (!out.isEmpty()) out += QStringLiteral(" or");
    out += QString::fromUtf8(term);
  }
  return out;
}

}  // namespace

QString statement(const Choice& c) {
  const QString levels = joined({{c.level3, " \"FlgA\"=3 "},
                                 {c.level2, " \"FlgA\"=2 "},
                                 {c.level1, " \"FlgA\"=1 "},
                                 {c.level0, " \"FlgA\"=0 "}});
  const QString categories = joined({{c.asset, " (\"FlgB\"=1 and \"FlgC\"=0)"},
                                     {c.liability, " (\"FlgB\"=1 and \"FlgC\"=1)"},
                                     {c.income, " (\"FlgB\">=2 and \"FlgC\"=1)"},
                                     {c.expense, " (\"FlgB\">=2 and \"FlgC\"=0)"}});
  if (levels.isEmpty() || categories.isEmpty()) return QString();
  QString sql = QStringLiteral(" Select * from \"kamoku\" Where (") + levels +
                QStringLiteral(") and (") + categories + QStringLiteral(")");
  if (c.used == 1) sql += QStringLiteral(" and (\"借方\"<>0 or \"貸方\"<>0 or \"残高合計\"<>0)");
  return sql + QStringLiteral(" Order By \"code\" ");
}

QStringList names(const Choice& c) {
  const QString sql = statement(c);
  if (sql.isEmpty()) core::failWith(kNothingChosen);
  db::Query q(db::WWW);
  q.execOrThrow(sql);
  QStringList out;
  while (q.next()) out << DelSpace(q.value(QStringLiteral("科目名")).toString());
  return out;
}

void setUp(report::Report& r, const Choice& c) {
  const QStringList labels = names(c);
  const QString path = c.stock == 1 ? QStringLiteral(":/books/reports/TIndex.frxReport1.xml")
                                    : QStringLiteral(":/books/reports/TIndex.frxReport2.xml");
  if (!r.load(path)) core::failWith(r.errorString());
  report::DataSet& d =
      r.setDataSet(QStringLiteral("frxDBDataset1"), report::DataSet({QStringLiteral("科目名")}));
  for (const QString& name : labels) d.addRow({name});
}

}  // namespace books::indexlabels
