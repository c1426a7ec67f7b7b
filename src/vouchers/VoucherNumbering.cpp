/*
 * Derives voucher numbers from the journal's current greatest numbers, over the whole journal or
 * per department (FlgT), the per-department series offset by core::voucherseries::departmentBase.
 * Each query reads db::AAA when called, so inside a transaction it counts lines already written
 * there; renban_ picks the series for the member methods.
 */
#include "vouchers/VoucherNumbering.h"

#include "core/journal/VoucherSeries.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_head.h"
#include "platform/db/Db.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace head = core::tables::aaa::head;

// MAX() over no rows gives NULL, counted as 0: no voucher yet.
int intOrZero(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

}  // namespace

int VoucherNumbering::entryNumber(int greatest, int renbanMode, int department) {
  const int n = greatest + 1;
  // The base is added only below 10000: greatest 5 under per-department numbering gives base + 6,
  // while a next number of 10000 or more is returned as it is.
  if (renbanMode == 1 && n < 10000) return departmentBase(department) + n;
  return n;
}

int VoucherNumbering::departmentBase(int department) {
  return core::voucherseries::departmentBase(department);
}

int VoucherNumbering::greatestOfJournal() {
  return intOrZero(db::scalar(
      db::AAA, QStringLiteral("SELECT MAX(%1) FROM %2").arg(den::SNo.sql(), den::kTable.sql())));
}

int VoucherNumbering::greatestOfDepartment(int department) {
  return intOrZero(db::scalar(db::AAA,
                              QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                                  .arg(den::SNo.sql(), den::kTable.sql(), den::FlgT.sql()),
                              {department}));
}

int VoucherNumbering::greatestListed(int department) const {
  return renban_ == 1 ? greatestOfDepartment(department) : greatestOfJournal();
}

int VoucherNumbering::nextEntry(int department) const {
  return entryNumber(greatestListed(department), renban_, department);
}

// Reads head PM1 itself rather than renban_: only PM1 = 1 numbers per department, and a department
// with no voucher starts at base + 1.
int VoucherNumbering::nextCashBook(int department) {
  const QVariant pm1 = db::scalar(
      db::AAA,
      QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(head::PM1.sql(), head::kTable.sql()));
  if (intOrZero(pm1) != 1) return greatestOfJournal() + 1;
  const int g = greatestOfDepartment(department);
  return g == 0 ? departmentBase(department) + 1 : g + 1;
}

// Returns the number before the first one to give; the caller adds 1, so an empty department
// begins at base + 1.
int VoucherNumbering::loadCounterStart(int department) const {
  if (renban_ != 1) return greatestOfJournal();
  const int g = greatestOfDepartment(department);
  return g == 0 ? departmentBase(department) : g;
}

int VoucherNumbering::renumberBase(int department) const {
  return core::voucherseries::renumberBase(renban_, department);
}

bool VoucherNumbering::used(int number) {
  return !db::scalar(db::AAA,
                     QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                         .arg(den::kTable.sql(), den::SNo.sql()),
                     {number})
              .isNull();
}

// When from is taken, finds the lowest number at or above it whose successor no line holds and
// returns that successor: with 121 to 123 used and 124 free, from 121 gives 124.
int VoucherNumbering::firstFree(int from) {
  if (!used(from)) return from;
  // The end of the run of used numbers that starts here, in one pass over the
  // number index.
  return db::scalar(db::AAA,
                    QStringLiteral(R"(SELECT a.%2 + 1 FROM %1 a
          WHERE a.%2 >= ? AND NOT EXISTS
            (SELECT 1 FROM %1 b WHERE b.%2 = a.%2 + 1)
          ORDER BY a.%2 LIMIT 1)")
                        .arg(den::kTable.sql(), den::SNo.sql()),
                    {from})
      .toInt();
}

}  // namespace vouchers
