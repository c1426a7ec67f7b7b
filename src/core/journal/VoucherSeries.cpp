#include "core/journal/VoucherSeries.h"

#include "core/tables/AAA_denpyou1.h"
#include "platform/db/Db.h"

namespace core::voucherseries {

namespace {

namespace den = core::tables::aaa::denpyou1;

// Appends the lines chosen by `where`, grouped into vouchers by (hizuke, old
// SNo) in date order within each `series` (an SQL expression; empty for one
// series over all), numbered `base` (an SQL expression of the series) + 1,
// + 2, ….
void appendNumbered(const QString& target, const QString& source, const QString& columns,
                    const QString& where, const QVariantList& binds, const QString& series,
                    const QString& base) {
  const QString partition =
      series.isEmpty() ? QString() : QStringLiteral("PARTITION BY %1 ").arg(series);
  const QString within = series.isEmpty() ? QString() : series + QStringLiteral(", ");
  db::exec(db::AAA,
           QStringLiteral(R"(INSERT INTO %1 (%2, %3, %4)
      SELECT %5 + DENSE_RANK() OVER (%6ORDER BY %7, %2),
             ROW_NUMBER() OVER (PARTITION BY %8%7, %2 ORDER BY %3), %4
      FROM %9 WHERE %10 ORDER BY %8%7, %2, %3)")
               .arg(target, den::SNo.sql(), den::Sub_No.sql(), columns, base, partition,
                    den::hizuke.sql(), within, source)
               .arg(where),
           binds);
}

}  // namespace

int departmentBase(int department) { return department != 0 ? department * 10000 : 990000; }

int renumberBase(int renbanMode, int department) {
  return renbanMode == 1 ? departmentBase(department) : 0;
}

void renumberInto(const QString& target, const QString& source, const QString& columns,
                  const QString& where, const QVariantList& binds, int renbanMode, int bumonCount) {
  const QString chosen = QStringLiteral("(%1)").arg(where);
  if (renbanMode != 1) {
    appendNumbered(target, source, columns, chosen, binds, QString(), QStringLiteral("0"));
    return;
  }
  const QString flgT = den::FlgT.sql();
  // Every department's own series, in one pass: department 0 from 990001,
  // department d from d × 10000 + 1 (as departmentBase).
  appendNumbered(target, source, columns,
                 chosen + QStringLiteral(" AND %1 >= 0 AND %1 <= ?").arg(flgT),
                 binds + QVariantList{bumonCount}, flgT,
                 QStringLiteral("CASE WHEN %1 = 0 THEN %2 ELSE %1 * 10000 END")
                     .arg(flgT)
                     .arg(departmentBase(0)));
  // The lines no department's series took, as one series above the highest
  // number given.
  const int top =
      db::scalar(db::AAA,
                 QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(den::SNo.sql(), target))
          .toInt();
  appendNumbered(target, source, columns,
                 chosen + QStringLiteral(" AND (%1 IS NULL OR %1 < 0 OR %1 > ?)").arg(flgT),
                 binds + QVariantList{bumonCount}, QString(), QString::number(top));
}

}  // namespace core::voucherseries
