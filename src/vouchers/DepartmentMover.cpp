#include "vouchers/DepartmentMover.h"

#include "core/OpenDataSet.h"
#include "core/SharedRows.h"
#include "core/Ui.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_denpyou1.h"
#include "platform/db/Db.h"
#include "vouchers/JournalTools.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace bum = core::tables::aaa::BUMON;

}  // namespace

bool DepartmentMover::move(const core::OpenDataSet& ds, const QString& from, const QString& to,
                           int source, int target, bool oneSeries) {
  if (ds.writeLocked()) return false;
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
  db::Transaction tx(db::AAA);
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
  tx.commit();
  return true;
}

QString DepartmentMover::refusalOf(int code) {
  const auto row = core::departmentRow(code);
  if (row && row->value(bum::F1.name()).toInt() == 1) return QString();
  return QStringLiteral("ここは小計ですので、選択できません。");
}

}  // namespace vouchers
