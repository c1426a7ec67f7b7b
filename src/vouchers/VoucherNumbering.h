#pragma once
// Voucher numbers of the journal (denpyou1 of 'AAA').
//
// A new voucher takes the greatest number of the voucher list + 1. With one
// series (RenbanMode 0) the list is the whole journal; with per-department
// numbering (RenbanMode 1) it is the vouchers having lines of department d, and
// a result below 10000 moves into the department's range: d × 10000 + n, or
// n + 990000 for department 0.

class VoucherNumbering {
 public:
  VoucherNumbering(int renbanMode, int department) : renban_(renbanMode), department_(department) {}

  // The rule on a known greatest number (0 for an empty list).
  static int entryNumber(int greatest, int renbanMode, int department);

  // The greatest number of the voucher list (0 when empty).
  int greatestListed() const;
  // The number of a new voucher by the rule above.
  int nextEntry() const { return entryNumber(greatestListed(), renban_, department_); }
  // A copied voucher's provisional number: the greatest listed + 1, taken raw
  // (the rule applies again when it is written).
  int nextCopy() const { return greatestListed() + 1; }

 private:
  int renban_;
  int department_;
};
