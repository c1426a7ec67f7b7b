#include "vouchers/VoucherNumbering.h"

#include "platform/db/Db.h"

namespace vouchers {

namespace {

int intOrZero(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

}  // namespace

int VoucherNumbering::entryNumber(int greatest, int renbanMode, int department) {
  const int n = greatest + 1;
  if (renbanMode == 1 && n < 10000) return departmentBase(department) + n;
  return n;
}

int VoucherNumbering::departmentBase(int department) {
  return department != 0 ? department * 10000 : 990000;
}

int VoucherNumbering::greatestOfJournal() {
  return intOrZero(db::scalar(db::AAA, QStringLiteral(R"(SELECT MAX("SNo") FROM "denpyou1")")));
}

int VoucherNumbering::greatestOfDepartment(int department) {
  return intOrZero(
      db::scalar(db::AAA, QStringLiteral(R"(SELECT MAX("SNo") FROM "denpyou1" WHERE "FlgT" = ?)"),
                 {department}));
}

int VoucherNumbering::greatestListed(int department) const {
  return renban_ == 1 ? greatestOfDepartment(department) : greatestOfJournal();
}

int VoucherNumbering::nextEntry(int department) const {
  return entryNumber(greatestListed(department), renban_, department);
}

int VoucherNumbering::nextCashBook(int department) {
  const QVariant pm1 = db::scalar(db::AAA, QStringLiteral(R"(SELECT "PM1" FROM "head" LIMIT 1)"));
  if (intOrZero(pm1) != 1) return greatestOfJournal() + 1;
  const int g = greatestOfDepartment(department);
  return g == 0 ? departmentBase(department) + 1 : g + 1;
}

int VoucherNumbering::loadCounterStart(int department) const {
  if (renban_ != 1) return greatestOfJournal();
  const int g = greatestOfDepartment(department);
  return g == 0 ? departmentBase(department) : g;
}

int VoucherNumbering::renumberBase(int department) const {
  return renban_ == 1 ? departmentBase(department) : 0;
}

bool VoucherNumbering::used(int number) {
  return !db::scalar(db::AAA, QStringLiteral(R"(SELECT 1 FROM "denpyou1" WHERE "SNo" = ? LIMIT 1)"),
                     {number})
              .isNull();
}

int VoucherNumbering::firstFree(int from) {
  if (!used(from)) return from;
  // The end of the run of used numbers that starts here, in one pass over the
  // number index.
  return db::scalar(db::AAA, QStringLiteral(R"(SELECT a."SNo" + 1 FROM "denpyou1" a
          WHERE a."SNo" >= ? AND NOT EXISTS
            (SELECT 1 FROM "denpyou1" b WHERE b."SNo" = a."SNo" + 1)
          ORDER BY a."SNo" LIMIT 1)"),
                    {from})
      .toInt();
}

}  // namespace vouchers
