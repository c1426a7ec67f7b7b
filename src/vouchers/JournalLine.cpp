/*
 * Turns one edited voucher line into a denpyou1 row through one statement, prepared in the
 * constructor and bound anew by each insert call, converting descriptions, tax classes and marks
 * on the way.
 */
#include "vouchers/JournalLine.h"

#include "core/services/TextUtils.h"
#include "core/tables/AAA_denpyou1.h"
#include "platform/db/Convert.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;

constexpr int kDescriptionBytes = 40;

// Trimmed text read as an integer, else NULL: " 3 " gives 3; "" and "3a" give NULL.
QVariant classValue(const QString& text) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok);
  return ok ? QVariant(v) : QVariant();
}

// Only a mark of 1 is stored; any other value becomes NULL.
QVariant markValue(int mark) { return mark == 1 ? QVariant(1) : QVariant(); }

}  // namespace

JournalLineInsert::JournalLineInsert(const QString& connection) : q_(connection) {
  // Every column of the journal, in its order.
  static_assert(den::kColumns.size() == 17);
  // The 17 placeholders match the 17 asserted columns; insert binds in den::kColumns' order.
  q_.prepareOrThrow(
      QStringLiteral(
          "INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
          .arg(den::kTable.sql(), core::tables::sqlList(den::kColumns)));
}

void JournalLineInsert::insert(const TDenpyou3& e, int voucherNo, const QDate& date) {
  q_.bindAll(
      {voucherNo, e.SuB_No, db::dateToSql(date), db::textToSql(e.LCode), db::textToSql(e.RCode),
       db::textToSql(e.LHCode), db::textToSql(e.RHCode), db::moneyToSql(e.Lkingaku),
       db::moneyToSql(e.Rkingaku), db::textToSql(LeftByteStr(e.tekiyou1, kDescriptionBytes)),
       db::textToSql(LeftByteStr(e.tekiyou2, kDescriptionBytes)), classValue(e.LflgS),
       classValue(e.RflgS), classValue(e.flgT), markValue(e.flgU), markValue(e.flgV), e.flgW});
  q_.execOrThrow();
}

}  // namespace vouchers
