#pragma once
// The data of the voucher forms by kind (layout 6, one page per voucher with
// the kinds 入金/出金/振替 circled), with budget (layout 8, a page per page
// group and the budget rows of its accounts) and the request form 伺い書
// (layout 9, one form per journal line).

#include <QDate>
#include <QString>
#include <vector>

#include "platform/report/DataSet.h"

namespace vouchers::voucherkinds {

// An account's statement (FlgB: 1 balance sheet, 2 income and expenditure) and
// side (FlgC: 0 debit, 1 credit) as the circling reads them.
struct Side {
  int B = 1;
  int C = 0;
};
// The class of an empty code.
inline constexpr Side kEmptySide{1, 0};

struct LineSides {
  Side debit, credit;
};

// The kinds of a voucher to circle.
struct Kinds {
  bool receipt = false;   // 入金
  bool payment = false;   // 出金
  bool transfer = false;  // 振替
  friend bool operator==(const Kinds&, const Kinds&) = default;
};
// Over the voucher's lines: 入金 for (1, any) against (2, any) or (1, 0)
// against (1, 1); 出金 for (2, any) against (1, any) or (1, 1) against (1, 0);
// 振替 for (2, any) against (2, any).
Kinds kindsOf(const std::vector<LineSides>& lines);

// The year text of the request form: "令和" + (year of (会計期首 − 1 day) − 2018)
// + "年度"; for a year before 2019 the era in force at its end ("平成30年度").
QString requestYearText(const QDate& kaikeiKisyu);

// The request date of a line: its date less 14 days.
QDate requestDate(const QDate& date);

// Layout 6: one row per voucher of WTBL8 in print order with its first row's
// date and department name (Bumonmei), the sums Lsum and Rsum and the kinds to
// circle (receipt, payment, transfer as 1/0), reading the accounts' FlgB and
// FlgC from the data set's chart.
report::DataSet voucherRows(const report::DataSet& lines);

// Layout 8: one row per page group (SNo, SNo1) in SNo1 order with its first
// row's date and department name and the voucher's debit sum (Lsum).
report::DataSet pageGroupRows(const report::DataSet& lines);

// Layout 9: the lines of WTBL8 (fillers left out) with Uhizuke and the debit
// account's levels kan, kou, moku, setu, kan1, moku1 from the data set's chart.
report::DataSet requestRows(const report::DataSet& lines);

}  // namespace vouchers::voucherkinds
