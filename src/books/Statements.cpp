#include "books/Statements.h"

#include <QStringList>

#include "books/RowFilter.h"
#include "core/WebAddresses.h"
#include "platform/db/Db.h"

namespace books::statements {

QList<ListColumn> listColumns(Tab tab) {
  const QString name = QStringLiteral("科　目　名");
  switch (tab) {
    case BalanceSheet:
      return {{QStringLiteral("code"), QStringLiteral("コード"), QString()},
              {QStringLiteral("科目名"), name, QString()},
              {QStringLiteral("残高合計"), QStringLiteral("当年度末"), QStringLiteral("#,###")},
              {QStringLiteral("前残高"), QStringLiteral("前年度末"), QStringLiteral("#,#")},
              {QStringLiteral("差異"), QStringLiteral("増    減"), QStringLiteral("#,#")}};
    case IncomeStatement:
      return {{QStringLiteral("code"), QStringLiteral("コード"), QString()},
              {QStringLiteral("科目名"), name, QString()},
              {QStringLiteral("予算"), QStringLiteral("予    算"), QStringLiteral("#,#")},
              {QStringLiteral("残高合計"), QStringLiteral("決    算"), QStringLiteral("#,#")},
              {QStringLiteral("差異"), QStringLiteral("差    異"), QStringLiteral("#,#")},
              {QStringLiteral("比"), QString(), QStringLiteral("#.#")},
              {QStringLiteral("注記"), QString(), QString()}};
    case NetAssets:
      return {{QStringLiteral("kamokumei"), name, QString()},
              {QStringLiteral("kin0"), QStringLiteral("小　　計"), QStringLiteral("#,###")},
              {QStringLiteral("kin1"), QStringLiteral("中　　計"), QStringLiteral("#,###")},
              {QStringLiteral("kin2"), QStringLiteral("大　　計"), QStringLiteral("#,###")}};
    case CarryOver:
      return {{QStringLiteral("kamokumei"), name, QString()},
              {QStringLiteral("kin1"), QStringLiteral("前期末残高"), QStringLiteral("#,###")},
              {QStringLiteral("kin4"), QStringLiteral("当期末残高"), QStringLiteral("#,###")}};
  }
  return {};
}

QString listTable(Tab tab) {
  switch (tab) {
    case NetAssets:
      return QStringLiteral("Stock1");
    case CarryOver:
      return QStringLiteral("Stock2");
    default:
      return QStringLiteral("kamoku");
  }
}

QString listSql(Tab tab, bool showZero) {
  QStringList fields;
  for (const ListColumn& c : listColumns(tab)) fields << db::quoteId(c.field);
  const QString from = QStringLiteral(" FROM ") + db::quoteId(listTable(tab));
  if (tab == NetAssets || tab == CarryOver)
    return QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + from +
           QStringLiteral(" ORDER BY rowid");
  fields << QStringLiteral("\"FlgA\"") << QStringLiteral("\"FlgD\"");
  const bool bs = tab == BalanceSheet;
  QString sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + from +
                QStringLiteral(" WHERE \"FlgB\" = ") +
                (bs ? QStringLiteral("1") : QStringLiteral("2"));
  if (!showZero) {
    sql += QStringLiteral(" AND ") +
           books::anyNonZero({QStringLiteral("残高合計"),
                              bs ? QStringLiteral("期首繰越") : QStringLiteral("予算")});
  }
  sql += bs ? QStringLiteral(" ORDER BY \"FlgC\", \"code\"") : QStringLiteral(" ORDER BY \"code\"");
  return sql;
}

QString manualAddress() { return core::site() + QStringLiteral("manual/kessansyo.html"); }

}  // namespace books::statements
