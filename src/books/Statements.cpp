/*
 * Defines the four lists of the statements screen. listColumns() is the one source of the columns:
 * listSql() selects exactly those fields in the same order, and listTable() names the table whose
 * column types the grid reads. The two account tabs read the work accounts filtered by FlgB side,
 * with an optional zero-row filter and a tab-specific order. The two net-assets tabs read Stock1
 * or Stock2 unfiltered in rowid order.
 */
#include "books/Statements.h"

#include <QStringList>

#include "books/RowFilter.h"
#include "core/services/WebAddresses.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/Work_Stock1.h"
#include "core/tables/Work_Stock2.h"
#include "platform/db/Db.h"

namespace books::statements {

namespace {
namespace wk = core::tables::www::kamoku;
namespace s1 = core::tables::work::Stock1;
namespace s2 = core::tables::work::Stock2;
}  // namespace

QList<ListColumn> listColumns(Tab tab) {
  const QString name = QStringLiteral("科　目　名");
  switch (tab) {
    case BalanceSheet:
      return {{wk::code.name(), QStringLiteral("コード"), QString()},
              {wk::科目名.name(), name, QString()},
              {wk::残高合計.name(), QStringLiteral("当年度末"), QStringLiteral("#,###")},
              {wk::前残高.name(), QStringLiteral("前年度末"), QStringLiteral("#,#")},
              {wk::差異.name(), QStringLiteral("増    減"), QStringLiteral("#,#")}};
    case IncomeStatement:
      return {{wk::code.name(), QStringLiteral("コード"), QString()},
              {wk::科目名.name(), name, QString()},
              {wk::予算.name(), QStringLiteral("予    算"), QStringLiteral("#,#")},
              {wk::残高合計.name(), QStringLiteral("決    算"), QStringLiteral("#,#")},
              {wk::差異.name(), QStringLiteral("差    異"), QStringLiteral("#,#")},
              {wk::比.name(), QString(), QStringLiteral("#.#")},
              {wk::注記.name(), QString(), QString()}};
    case NetAssets:
      return {{s1::kamokumei.name(), name, QString()},
              {s1::kin0.name(), QStringLiteral("小　　計"), QStringLiteral("#,###")},
              {s1::kin1.name(), QStringLiteral("中　　計"), QStringLiteral("#,###")},
              {s1::kin2.name(), QStringLiteral("大　　計"), QStringLiteral("#,###")}};
    case CarryOver:
      return {{s2::kamokumei.name(), name, QString()},
              {s2::kin1.name(), QStringLiteral("前期末残高"), QStringLiteral("#,###")},
              {s2::kin4.name(), QStringLiteral("当期末残高"), QStringLiteral("#,###")}};
  }
  // This line is reached only by a value outside the enum, which gets no columns.
  return {};
}

QString listTable(Tab tab) {
  switch (tab) {
    case NetAssets:
      return s1::kTable.name();
    case CarryOver:
      return s2::kTable.name();
    default:
      return wk::kTable.name();
  }
}

QString listSql(Tab tab, bool showZero) {
  QStringList fields;
  // The query's columns keep the grid order, so grid column k shows query column k.
  for (const ListColumn& c : listColumns(tab)) fields << db::quoteId(c.field);
  const QString from = QStringLiteral(" FROM ") + db::quoteId(listTable(tab));
  // The net-assets tabs return here, without FlgA and FlgD and without any WHERE clause.
  if (tab == NetAssets || tab == CarryOver)
    return QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + from +
           QStringLiteral(" ORDER BY rowid");
  // FlgA and FlgD come after the visible columns, at indexes listColumns(tab).size() and size() +
  // 1.
  fields << wk::FlgA.sql() << wk::FlgD.sql();
  const bool bs = tab == BalanceSheet;
  QString sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + from +
                QStringLiteral(" WHERE %1 = ").arg(wk::FlgB.sql()) +
                (bs ? QStringLiteral("1") : QStringLiteral("2"));
  if (!showZero) {
    sql += QStringLiteral(" AND ") +
           books::anyNonZero({wk::残高合計.name(), bs ? wk::期首繰越.name() : wk::予算.name()});
  }
  // The balance sheet orders by FlgC and then by code; the income statement orders by code alone.
  sql += bs ? QStringLiteral(" ORDER BY %1, %2").arg(wk::FlgC.sql(), wk::code.sql())
            : QStringLiteral(" ORDER BY %1").arg(wk::code.sql());
  return sql;
}

QString manualAddress() { return core::site() + QStringLiteral("manual/kessansyo.html"); }

}  // namespace books::statements
