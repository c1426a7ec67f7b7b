#include "vouchers/DepartmentMover.h"

#include <QList>
#include <QStringList>
#include <optional>

#include "core/services/Ui.h"
#include "core/session/Access.h"
#include "core/session/OpenDataSet.h"
#include "core/storage/SharedRows.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_denpyou1.h"
#include "platform/db/Db.h"
#include "vouchers/JournalTools.h"
#include "vouchers/ToolGate.h"
#include "vouchers/VoucherNumbering.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace bum = core::tables::aaa::BUMON;

// The lines the move takes: the range, and with one series the source
// department's lines only.
QString selection(bool oneSeries) {
  return oneSeries
             ? QStringLiteral("%1 >= ? AND %1 <= ? AND %2 = ?").arg(den::SNo.sql(), den::FlgT.sql())
             : QStringLiteral("%1 >= ? AND %1 <= ?").arg(den::SNo.sql());
}

QVariantList selectionBinds(int first, int last, int source, bool oneSeries) {
  return oneSeries ? QVariantList{first, last, source} : QVariantList{first, last};
}

// The first voucher the move would touch that holds a line of a department
// the login may not use.
std::optional<int> firstRefusedVoucher(const core::Access& access, int first, int last, int source,
                                       bool oneSeries) {
  const QVariant sno =
      db::scalar(db::AAA,
                 QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %3 AND NOT (%4)")
                     .arg(den::SNo.sql(), den::kTable.sql(), selection(oneSeries),
                          access.sqlVoucherAllowed(den::kTable.sql() + u'.' + den::SNo.sql(),
                                                   den::kTable.sql())),
                 selectionBinds(first, last, source, oneSeries));
  if (sno.isNull()) return std::nullopt;
  return sno.toInt();
}

// Per department, for a login that may not renumber the whole journal, the
// vouchers of the range that have a line of another department than the
// target (read before the lines move), in date order.
QList<int> vouchersToNumber(int first, int last, int target) {
  QList<int> moved;
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral(R"(SELECT %1 FROM %2 WHERE %1 >= ? AND %1 <= ?
      GROUP BY %1 HAVING SUM(CASE WHEN %3 = ? THEN 0 ELSE 1 END) > 0
      ORDER BY MIN(%4), %1)")
                       .arg(den::SNo.sql(), den::kTable.sql(), den::FlgT.sql(), den::hizuke.sql()));
  q.bindAll({first, last, target}).execOrThrow();
  while (q.next()) moved << q.value(0).toInt();
  return moved;
}

// Those vouchers, now of the target department, take the next free numbers
// after the target's greatest among its other vouchers (or the start of its
// range). Runs in the caller's transaction, after the lines moved.
void numberIntoTarget(const QList<int>& moved, int target) {
  if (moved.isEmpty()) return;
  QStringList marks;
  QVariantList binds{target};
  for (int sno : moved) {
    marks << QStringLiteral("?");
    binds << sno;
  }
  const QVariant greatest =
      db::scalar(db::AAA,
                 QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ? AND %1 NOT IN (%4)")
                     .arg(den::SNo.sql(), den::kTable.sql(), den::FlgT.sql(), marks.join(u',')),
                 binds);
  int counter = greatest.isNull() ? VoucherNumbering::departmentBase(target) : greatest.toInt();
  db::Query renumber(db::AAA);
  renumber.prepareOrThrow(
      QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(den::kTable.sql(), den::SNo.sql()));
  for (int sno : moved) {
    counter = VoucherNumbering::firstFree(counter + 1);
    renumber.bindAll({counter, sno}).execOrThrow();
  }
}

}  // namespace

bool DepartmentMover::move(const core::OpenDataSet& ds, const QString& from, const QString& to,
                           int source, int target, bool oneSeries) {
  if (!toolMayRun(ds, ToolReach::Departments)) return false;
  if (core::ui().ask({QStringLiteral("伝票の部門を変更します。"), core::QuestionIcon::Information,
                      core::Buttons::YesNo}) != core::Answer::Yes)
    return false;
  if (from.trimmed().isEmpty() || to.trimmed().isEmpty() || target < 0 ||
      (oneSeries && source < 0)) {
    core::ui().information(QStringLiteral("設定項目が不備ですので、中断します。"));
    return false;
  }
  const auto first = vouchers::integerOf(from);
  if (!first) return false;
  const auto last = vouchers::integerOf(to);
  if (!last) return false;

  const core::Access& access = ds.access;
  if (!access.allowsAll()) {
    if (!access.allows(target) || (oneSeries && !access.allows(source))) {
      core::ui().information(core::Access::noRightText());
      return false;
    }
    if (const auto refused = firstRefusedVoucher(access, *first, *last, source, oneSeries)) {
      core::ui().information(QStringLiteral("伝票番号【%1】は").arg(*refused) +
                             core::Access::noRightText());
      return false;
    }
  }

  db::Transaction tx(db::AAA);
  const bool numberHere = !access.allowsAll() && !oneSeries;
  const QList<int> moved = numberHere ? vouchersToNumber(*first, *last, target) : QList<int>();
  if (oneSeries)
    db::exec(db::AAA,
             QStringLiteral(R"(UPDATE %1 SET %2 = ?
                 WHERE %3 >= ? AND %3 <= ? AND %2 = ?)")
                 .arg(den::kTable.sql(), den::FlgT.sql(), den::SNo.sql()),
             {target, *first, *last, source});
  else
    db::exec(db::AAA,
             QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 >= ? AND %3 <= ?")
                 .arg(den::kTable.sql(), den::FlgT.sql(), den::SNo.sql()),
             {target, *first, *last});
  numberIntoTarget(moved, target);
  tx.commit();
  return true;
}

QString DepartmentMover::refusalOf(const core::Access& access, int code) {
  if (!access.allows(code)) return core::Access::noRightText();
  return refusalOf(code);
}

QString DepartmentMover::refusalOf(int code) {
  const auto row = core::departmentRow(code);
  if (row && row->value(bum::F1.name()).toInt() == 1) return QString();
  return QStringLiteral("ここは小計ですので、選択できません。");
}

}  // namespace vouchers
