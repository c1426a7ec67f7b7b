/*
 * Holds what a login may touch as an optional set of department codes plus a view-only flag, where
 * no set means every department. Every check and SQL fragment branches the same three ways: no set
 * (all allowed, "1=1"), an empty set (nothing allowed), or a list of codes written as integers
 * into the SQL text. A voucher is refused when any of its lines in the denpyou1 journal has a
 * department outside the set or none at all. firstVoucherRefused runs one prepared query on the
 * named connection, AAA when none is named.
 */
#include "core/session/Access.h"

#include <QStringList>
#include <algorithm>

#include "core/session/DepartmentCheck.h"
#include "core/tables/AAA_denpyou1.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace core {
namespace {

namespace den = core::tables::aaa::denpyou1;

// An empty name falls back to db::AAA, which is what the header's default argument relies on.
QString connectionOr(const QString& connection) {
  return connection.isEmpty() ? QString(db::AAA) : connection;
}

// The allowed codes as "1,3,7" (sorted, so that the text is stable).
QString codeList(const QSet<int>& codes) {
  // QSet order is unspecified, so sorting keeps equal sets giving equal SQL text: {7,1,3} gives
  // "1,3,7".
  QList<int> sorted(codes.begin(), codes.end());
  std::sort(sorted.begin(), sorted.end());
  QStringList texts;
  for (int c : sorted) texts << QString::number(c);
  return texts.join(u',');
}

}  // namespace

Access Access::only(QSet<int> departments, bool viewOnly) {
  Access a;
  a.departments_ = std::move(departments);
  a.viewOnly_ = viewOnly;
  return a;
}

Access Access::all(bool viewOnly) {
  Access a;
  a.viewOnly_ = viewOnly;
  return a;
}

bool Access::allows(int department) const {
  // No set allows every code, 0 included; an empty set allows none.
  return !departments_ || departments_->contains(department);
}

bool Access::allowsEach(const QList<int>& departments) const {
  // An empty list passes, since all_of holds with nothing to test.
  return std::all_of(departments.begin(), departments.end(), [this](int d) { return allows(d); });
}

QString Access::sqlAllows(const QString& departmentColumn) const {
  if (!departments_) return QStringLiteral("1=1");
  // An empty set yields a condition no row meets, instead of an IN list with nothing in it.
  if (departments_->isEmpty()) return QStringLiteral("0=1");
  return QStringLiteral("%1 IN (%2)").arg(departmentColumn, codeList(*departments_));
}

QString Access::sqlVoucherAllowed(const QString& numberExpression, const QString& table) const {
  if (!departments_) return QStringLiteral("1=1");
  // The alias "__gate" keeps the inner journal's columns apart from the outer query's, which may
  // read the same table.
  const QString flgT = QStringLiteral("\"__gate\".") + den::FlgT.sql();
  // A line without a department belongs to no department a password opens.
  const QString refused =
      departments_->isEmpty()
          ? QStringLiteral("1=1")
          : QStringLiteral("(%1 IS NULL OR %1 NOT IN (%2))").arg(flgT, codeList(*departments_));
  // IS NULL is needed because NOT IN on a null department gives null, not true, so such lines
  // would otherwise pass. With an empty set every line refuses, yet a voucher with no lines still
  // passes through NOT EXISTS.
  return QStringLiteral(
             "NOT EXISTS (SELECT 1 FROM %1 AS \"__gate\" WHERE \"__gate\".%2 = %3 AND %4)")
      .arg(table, den::SNo.sql(), numberExpression, refused);
}

bool Access::voucherAllowed(int number, const QString& connection) const {
  return !firstVoucherRefused({number}, connection).has_value();
}

std::optional<int> Access::firstVoucherRefused(const QList<int>& numbers,
                                               const QString& connection) const {
  // With every department allowed, no query runs at all.
  if (!departments_) return std::nullopt;
  QList<int> sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  // Each number is queried once, in ascending order, so the refusal found is the smallest one:
  // {9,4,9} with 4 and 9 both refused returns 4.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  const QString condition = departments_->isEmpty()
                                ? QStringLiteral("1=1")
                                : QStringLiteral("(%1 IS NULL OR %1 NOT IN (%2))")
                                      .arg(den::FlgT.sql(), codeList(*departments_));
  db::Query q(connectionOr(connection));
  q.prepareOrThrow(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 LIMIT 1")
                       .arg(den::kTable.sql(), den::SNo.sql(), condition));
  // finish() resets the statement for the next bind; the first hit returns at once.
  for (int n : sorted) {
    q.bind(0, n);
    q.execOrThrow();
    if (q.next()) return n;
    q.finish();
  }
  return std::nullopt;
}

QString Access::noRightText() { return kNoRight; }

QString Access::allDepartmentsText() {
  return QStringLiteral("全ての部門の権限がないので、実行できません。");
}

QString Access::viewOnlyText() { return QStringLiteral("閲覧のみのため、変更できません。"); }

}  // namespace core
