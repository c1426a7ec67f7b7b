/*
 * The generator reads a data set's chart from kamoku and hojokamoku and sorts its posting rows
 * into the roles the voucher mix draws on. Sub-account codes are gathered per account first, then
 * each account row is loaded with its flags, keeping NULL as no value. A second pass picks the
 * net-assets and carry rows and the mirror rows and assigns roles. A last pass drops linked assets
 * that lack a matching expenditure row or mirror row. find and named are linear searches over rows
 * in code order.
 */
#include "Chart.h"

#include <map>

#include "platform/db/Db.h"

namespace datagen {
namespace {

// A NULL column becomes nullopt rather than 0, so posting() (flgA == 0) is false for a row without
// FlgA.
std::optional<int> flag(const db::Query& q, const char* column) {
  const QVariant v = q.value(QString::fromUtf8(column));
  if (v.isNull()) return std::nullopt;
  return v.toInt();
}

// For example, FlgH values 21 to 79 count as linked; 20 and 80 do not.
bool isLinkedIncomeOrExpense(const Account& a) {
  return a.flgB == 2 && a.flgH && *a.flgH > 20 && *a.flgH < 80;
}

bool isSystemRow(const Account& a) { return a.flgG.has_value() && *a.flgG != 0; }

}  // namespace

int Chart::find(const QString& code) const {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].code == code) return int(i);
  return -1;
}

int Chart::named(const std::vector<int>& candidates, const QString& text) const {
  for (int i : candidates)
    if (rows[size_t(i)].name.contains(text)) return i;
  return -1;
}

Chart Chart::read(const QString& connection) {
  Chart c;
  std::map<QString, QStringList> subs;
  {
    db::Query q(connection);
    q.execOrThrow(QStringLiteral(
        R"(SELECT "kamoku_CD", "hojo_CD" FROM "hojokamoku" ORDER BY "kamoku_CD", "hojo_CD")"));
    while (q.next()) subs[q.value(0).toString()] << q.value(1).toString();
  }
  db::Query q(connection);
  q.execOrThrow(QStringLiteral(R"(SELECT * FROM "kamoku" ORDER BY "code")"));
  while (q.next()) {
    Account a;
    a.code = q.value(QStringLiteral("code")).toString();
    a.fullName = q.value(QStringLiteral("科目名")).toString();
    a.name = a.fullName;
    while (!a.name.isEmpty() && (a.name[0] == u'　' || a.name[0] == u' ')) a.name.remove(0, 1);
    a.flgA = flag(q, "FlgA");
    a.flgB = flag(q, "FlgB");
    a.flgC = flag(q, "FlgC");
    a.flgD = flag(q, "FlgD");
    a.flgE = flag(q, "FlgE");
    a.flgF = flag(q, "FlgF");
    a.flgG = flag(q, "FlgG");
    a.flgH = flag(q, "FlgH");
    a.flgI = flag(q, "FlgI");
    a.flgJ = flag(q, "FlgJ");
    // Operator[] yields an empty list for an account with no hojokamoku rows, which the role pass
    // then skips.
    if (a.hasSubs()) a.subs = subs[a.code];
    c.rows.push_back(a);
  }

  for (size_t i = 0; i < c.rows.size(); ++i) {
    const Account& a = c.rows[i];
    const int g = a.flgG.value_or(0);
    // If several rows carry these FlgG values, the last one in code order wins.
    if (g == 110) c.netRow = int(i);
    if (g == 112 || g == 119) c.carryRow = int(i);
    // Mirror rows are collected whether or not they are posting rows, before the posting filter
    // below.
    if (a.flgB == 1 && g >= 12 && g <= 14) c.mirrors.push_back(int(i));
    // Accounts with sub-accounts but none defined cannot take a voucher.
    if (!a.posting() || (a.hasSubs() && a.subs.isEmpty())) continue;
    const bool internal = a.name.contains(QStringLiteral("区分間"));
    if (a.flgB == 2) {
      if (isLinkedIncomeOrExpense(a) || isSystemRow(a)) continue;
      // Only FlgC 1 or 0 places a row; any other value leaves it in no role.
      if (a.flgC == 1) (internal ? c.internalIncome : c.income).push_back(int(i));
      if (a.flgC == 0) (internal ? c.internalExpense : c.expense).push_back(int(i));
    } else if (a.flgB == 1 && !internal) {
      const bool linked = a.flgH.value_or(0) != 0;
      if (g == 1 && a.flgC == 0) {
        c.funds.push_back(int(i));
      } else if (g >= 2 && g <= 4 && linked && a.flgC == 0) {
        c.linkedAssets.push_back(int(i));
      } else if (g == 0 && !linked && a.code.startsWith(u'1')) {
        c.otherAssets.push_back(int(i));
      } else if (g == 0 && !linked && a.code.startsWith(u'2')) {
        c.liabilities.push_back(int(i));
      }
    }
  }
  // A linked asset keeps the two nets equal only when its movements reach both an
  // expenditure row with its link code and a mirror row.
  std::vector<int> usable;
  for (int i : c.linkedAssets) {
    const Account& a = c.rows[size_t(i)];
    bool expenseRow = false, mirror = false;
    for (const Account& r : c.rows) {
      if (r.flgB == 2 && r.flgC == 0 && r.flgH == a.flgH) expenseRow = true;
      // The mirror is the FlgG ten higher; for example, a linked asset with FlgG 3 needs a balance
      // row with FlgG 13. *a.flgG is set here because only FlgG 2 to 4 reached linkedAssets.
      if (r.flgB == 1 && r.flgG == *a.flgG + 10) mirror = true;
    }
    if (expenseRow && mirror) usable.push_back(i);
  }
  c.linkedAssets = usable;
  return c;
}

}  // namespace datagen
