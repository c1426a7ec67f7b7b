#pragma once
// Voucher numbers of the journal (denpyou1 of 'AAA'): the one place that holds
// every writer's form of the numbering rule.
//
// A new voucher takes the greatest number of the voucher list + 1. With one
// series (RenbanMode 0) the list is the whole journal; with per-department
// numbering (RenbanMode 1) it is the vouchers having lines of department d, and
// a result below 10000 moves into the department's range: d × 10000 + n, or
// n + 990000 for department 0.
//
// The other writers of the journal keep their own forms, which must not be
// mixed up with the rule above:
//   nextCashBook      the cash book: head.PM1 read at the moment of use; the
//                     department's greatest + 1 is not moved (57 gives 58), and
//                     a department without vouchers starts at d × 10000 + 1;
//   loadCounterStart  loading from another data folder: the counter before the
//                     first loaded voucher (the department's greatest, or
//                     d × 10000 when it has none);
//   importCounterStart the CSV import with new numbers: the rule above − 1;
//   renumberBase      renumbering by date and the year-end purge: fresh numbers
//                     base + 1, base + 2, … (core/journal/VoucherSeries.h);
//   nextCopy          a copied voucher's provisional number (greatest + 1, raw;
//                     the rule applies again when it is written).

#include <QString>

namespace vouchers {

class VoucherNumbering {
 public:
  // renbanMode: head.PM1 as held by the data module (RenbanMode); department:
  // the department the functions without an argument number for.
  VoucherNumbering(int renbanMode, int department) : renban_(renbanMode), department_(department) {}

  // The rule on a known greatest number (0 for an empty list).
  static int entryNumber(int greatest, int renbanMode, int department);
  // The first number of a department's own range less one: d × 10000, or
  // 990000 for department 0.
  static int departmentBase(int department);

  // The greatest number of the voucher list (0 when empty).
  int greatestListed() const { return greatestListed(department_); }
  int greatestListed(int department) const;
  // The greatest number of the whole journal (0 when empty).
  static int greatestOfJournal();
  // The greatest number among the lines of one department (0 when none).
  static int greatestOfDepartment(int department);

  // The number of a new voucher by the rule.
  int nextEntry() const { return nextEntry(department_); }
  int nextEntry(int department) const;
  // A copied voucher's provisional number: the greatest listed + 1, raw.
  int nextCopy() const { return greatestListed() + 1; }

  // The cash book's number of a new voucher; reads head.PM1 itself.
  static int nextCashBook(int department);
  // The counter before the first voucher loaded from another data folder.
  int loadCounterStart(int department) const;
  // The counter before the first voucher of a CSV import with new numbers.
  int importCounterStart(int department) const { return nextEntry(department) - 1; }
  // The counter before the first renumbered voucher of a department.
  int renumberBase(int department) const;

  // True when the journal holds any line with this number.
  static bool used(int number);
  // The first number from this one on that holds no line.
  static int firstFree(int from);

 private:
  int renban_;
  int department_;
};

}  // namespace vouchers
