#include "vouchers/print/VoucherBudget.h"

#include <QSet>
#include <optional>

#include "core/TextUtils.h"
#include "core/U_Fanc.h"
#include "platform/db/Db.h"

namespace voucherbudget {

namespace {

const QString kCreate = QStringLiteral(
    "CREATE TABLE \"Wyosan2\" (\n"
    "  \"YSNo\" INTEGER, \"Ycode\" VARCHAR(5), \"YTNo\" INTEGER, \"hizuke\" DATE,\n"
    "  PRIMARY KEY (\"YSNo\", \"Ycode\")\n"
    ");\n"
    "CREATE TABLE \"Wyosan\" (\n"
    "  \"YSNo\" INTEGER, \"Ycode\" VARCHAR(5), \"Ykamokumei3\" VARCHAR(30),\n"
    "  \"Ykamokumei2\" VARCHAR(30), \"Ykamokumei\" VARCHAR(30), \"YTNo\" INTEGER,\n"
    "  \"yosangaku\" MONEY, \"kessangaku\" MONEY, \"tougaku\" MONEY, \"zangaku\" MONEY,\n"
    "  PRIMARY KEY (\"YSNo\", \"Ycode\")\n"
    ");\n");

struct Pair {
  qint64 voucher = 0;
  QString code;
  QVariant department;
  QVariant date;
};

// Debit minus credit of one account over the department's journal lines of a
// filter (the bound values follow the account and the department).
qint64 debitLessCredit(const QString& code, const QVariant& department, const QString& filter,
                       const QVariant& bound) {
  db::Query q(db::AAA);
  q.prepareOrThrow(
      QStringLiteral("SELECT COALESCE(SUM(CASE WHEN \"Lcode\" = ? THEN \"Lkingaku\" END), 0) - "
                     "COALESCE(SUM(CASE WHEN \"Rcode\" = ? THEN \"Rkingaku\" END), 0) "
                     "FROM \"denpyou1\" WHERE (\"Lcode\" = ? OR \"Rcode\" = ?) AND \"FlgT\" = ? "
                     "AND %1")
          .arg(filter));
  q.addBind(code).addBind(code).addBind(code).addBind(code).addBind(department).addBind(bound);
  q.execOrThrow();
  return q.next() ? q.value(0).toLongLong() : 0;
}

}  // namespace

bool qualifies(const QString& code) { return !code.isEmpty() && code >= QLatin1String("4000"); }

QString storedName(const QString& name) {
  QString rest = name;
  const qsizetype slash = rest.indexOf(QChar(0xFF0F));  // "／"
  if (slash >= 0) rest = rest.mid(slash + 2);
  return DelSpace(rest);
}

int fiscalYear(const QDate& kaikeiKisyu) { return kaikeiKisyu.addDays(-1).year() + 1; }

int build() {
  db::Transaction transaction(db::WWW);
  db::dropTable(db::WWW, QStringLiteral("Wyosan2"));
  db::dropTable(db::WWW, QStringLiteral("Wyosan"));
  db::runScript(db::WWW, kCreate);

  // The pairs, in print order, each with the first line that brought it.
  std::vector<Pair> pairs;
  QSet<QString> seen;
  {
    db::Query q(db::WWW);
    q.execOrThrow(
        QStringLiteral("SELECT \"SNo\", \"Lcode\", \"Rcode\", \"FlgT\", \"hizuke\" "
                       "FROM \"WTBL8\" ORDER BY \"SNo1\", \"SNo2\""));
    while (q.next()) {
      const qint64 voucher = q.value(0).toLongLong();
      for (int side : {1, 2}) {
        const QString code = q.value(side).toString();
        if (!qualifies(code)) continue;
        const QString key = QString::number(voucher) + u'\x1f' + code;
        if (seen.contains(key)) continue;
        seen.insert(key);
        pairs.push_back({voucher, code, q.value(3), q.value(4)});
      }
    }
  }
  db::RowBatch pairRows;
  for (const Pair& p : pairs)
    pairRows.row().add(p.voucher).add(p.code).addValue(p.department).addValue(p.date);
  db::insertRows(db::WWW, QStringLiteral("Wyosan2"),
                 {QStringLiteral("YSNo"), QStringLiteral("Ycode"), QStringLiteral("YTNo"),
                  QStringLiteral("hizuke")},
                 pairRows);

  db::RowBatch rows;
  for (const Pair& p : pairs) {
    db::Query account(db::AAA);
    account.prepareOrThrow(
        QStringLiteral("SELECT \"FlgC\", \"FlgB\", \"科目名\" FROM \"Mkamoku\" "
                       "WHERE \"B_ID\" = ? AND \"code\" = ?"));
    account.addBind(p.department).addBind(p.code).execOrThrow();
    qint64 settled = 0, voucher = 0, remaining = 0;
    QString name;
    if (account.next()) {
      const int sign = account.value(0).toInt() == 1 ? -1 : 1;  // credit-side accounts
      const bool balanceSheet = account.value(1).toInt() == 1;
      name = storedName(account.value(2).toString());
      settled =
          sign * debitLessCredit(p.code, p.department, QStringLiteral("\"hizuke\" <= ?"), p.date);
      voucher =
          sign * debitLessCredit(p.code, p.department, QStringLiteral("\"SNo\" = ?"), p.voucher);
      const qint64 budget = 0;  // the budget column prints 0
      remaining = balanceSheet ? 0 : budget - settled;
    }
    rows.row()
        .add(p.voucher)
        .add(p.code)
        .addNull()
        .addNull()
        .addValue(db::textToSql(name))
        .addValue(p.department)
        .add(qint64(0))
        .add(settled)
        .add(voucher)
        .add(remaining);
  }
  db::insertRows(db::WWW, QStringLiteral("Wyosan"),
                 {QStringLiteral("YSNo"), QStringLiteral("Ycode"), QStringLiteral("Ykamokumei3"),
                  QStringLiteral("Ykamokumei2"), QStringLiteral("Ykamokumei"),
                  QStringLiteral("YTNo"), QStringLiteral("yosangaku"), QStringLiteral("kessangaku"),
                  QStringLiteral("tougaku"), QStringLiteral("zangaku")},
                 rows);
  transaction.commit();
  return rows.rows();
}

report::DataSet reportRows() {
  report::DataSet data({QStringLiteral("YSNo"), QStringLiteral("Ycode"), QStringLiteral("Ypath"),
                        QStringLiteral("yosangaku"), QStringLiteral("kessangaku"),
                        QStringLiteral("zangaku"), QStringLiteral("tougaku")});
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT \"YSNo\", \"Ycode\", \"yosangaku\", \"kessangaku\", "
                     "\"zangaku\", \"tougaku\" FROM \"Wyosan\" "
                     "ORDER BY \"YSNo\", \"Ycode\""));
  // The program's lookup when it runs; a lookup of its own otherwise.
  std::optional<TFanc> own;
  if (!hasFanc()) own.emplace(db::AAA);
  while (q.next()) {
    const QStringList parts =
        Fanc().kamokumeiB(q.value(1).toString()).split(u'/', Qt::SkipEmptyParts);
    data.addRow({q.value(0), q.value(1), parts.join(QStringLiteral(" > ")), q.value(2), q.value(3),
                 q.value(4), q.value(5)});
  }
  for (const char* amount : {"yosangaku", "kessangaku", "zangaku", "tougaku"}) {
    data.setAmountField(QLatin1String(amount));
    data.setDisplayFormat(QLatin1String(amount), QStringLiteral("#,0"));
  }
  return data;
}

}  // namespace voucherbudget
