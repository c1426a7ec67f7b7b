/*
 * Turns the ticked levels and categories of a Choice into a selection on the work chart, runs it
 * for the account names, and binds those names as rows to the label template of the chosen stock.
 * setUp calls names, which calls statement; an empty statement stops the run with kNothingChosen
 * before any query.
 */
#include "books/print/IndexLabels.h"

#include "core/services/SilentAbort.h"
#include "core/services/TextUtils.h"
#include "core/tables/WWW_kamoku.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"

namespace books::indexlabels {

namespace {

namespace wk = core::tables::www::kamoku;

// Keeps only the ticked terms, joined by " or"; each term brings its own leading space, so ticking
// levels 3 and 0 gives " FlgA=3  or FlgA=0 ". Returns empty when nothing is ticked.
QString joined(const QList<QPair<bool, QString>>& terms) {
  QString out;
  for (const auto& [ticked, term] : terms) {
    if (!ticked) continue;
    if (!out.isEmpty()) out += QStringLiteral(" or");
    out += term;
  }
  return out;
}

QString level(int n) { return QStringLiteral(" %1=%2 ").arg(wk::FlgA.sql()).arg(n); }

// FlgB (1, or 2 and above) and FlgC of a category.
QString category(const char* flgB, int flgC) {
  // For example, income gives " (FlgB>=2 and FlgC=1)".
  return QStringLiteral(" (%1%2 and %3=%4)")
      .arg(wk::FlgB.sql(), QLatin1String(flgB), wk::FlgC.sql(), QString::number(flgC));
}

}  // namespace

QString statement(const Choice& c) {
  const QString levels = joined(
      {{c.level3, level(3)}, {c.level2, level(2)}, {c.level1, level(1)}, {c.level0, level(0)}});
  const QString categories = joined({{c.asset, category("=1", 0)},
                                     {c.liability, category("=1", 1)},
                                     {c.income, category(">=2", 1)},
                                     {c.expense, category(">=2", 0)}});
  // Both groups must be non-empty, or the statement would hold an empty pair of brackets.
  if (levels.isEmpty() || categories.isEmpty()) return QString();
  QString sql = QStringLiteral(" Select * from %1 Where (").arg(wk::kTable.sql()) + levels +
                QStringLiteral(") and (") + categories + QStringLiteral(")");
  // Only accounts with a debit, a credit or a closing balance total that is not zero.
  if (c.used == 1)
    sql += QStringLiteral(" and (%1<>0 or %2<>0 or %3<>0)")
               .arg(wk::借方.sql(), wk::貸方.sql(), wk::残高合計.sql());
  return sql + QStringLiteral(" Order By %1 ").arg(wk::code.sql());
}

QStringList names(const Choice& c) {
  const QString sql = statement(c);
  if (sql.isEmpty()) core::failWith(kNothingChosen);
  db::Query q(db::WWW);
  q.execOrThrow(sql);
  QStringList out;
  while (q.next()) out << DelSpace(q.value(wk::科目名.name()).toString());
  return out;
}

void setUp(report::Report& r, const Choice& c) {
  const QStringList labels = names(c);
  // Stock 1 takes the first template; any other value takes the second.
  const QString path = c.stock == 1 ? QStringLiteral(":/books/reports/TIndex.frxReport1.xml")
                                    : QStringLiteral(":/books/reports/TIndex.frxReport2.xml");
  if (!r.load(path)) core::failWith(r.errorString());
  report::DataSet& d =
      r.setDataSet(QStringLiteral("frxDBDataset1"), report::DataSet({QStringLiteral("科目名")}));
  for (const QString& name : labels) d.addRow({name});
}

}  // namespace books::indexlabels
