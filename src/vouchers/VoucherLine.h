#pragma once
// One line of the voucher being edited (TDenpyou3) and the line array the entry
// screen, the saving and the template dialog exchange lines through.
//
// Amounts are Amount values: an empty amount and an amount of 0 stay distinct.

#include <QDate>
#include <QList>
#include <QString>
#include <array>

#include "platform/db/Amount.h"

struct TDenpyou3 {
  int SNo = 0;
  int SuB_No = 0;
  QDate hizuke;
  QString LCode, RCode;
  QString LHCode, RHCode;
  Amount Lkingaku, Rkingaku;
  QString Lkamoku, Rkamoku;
  QString LHkamoku, RHkamoku;
  QString tekiyou1, tekiyou2;
  QString Bumonmei;
  QString naitoriBumonmei;
  QString LflgS, RflgS;  // tax class as text; empty when none
  QString flgT;          // department code as text
  int flgU = 0, flgV = 0, flgW = 0;
  int LflgD = 0, RflgD = 0;
  QString LflgF, RflgF;  // default tax class of the account

  // An element with nothing but its numbers.
  static TDenpyou3 empty(int voucherNo, int lineNo) {
    TDenpyou3 line;
    line.SNo = voucherNo;
    line.SuB_No = lineNo;
    return line;
  }
  bool hasCode() const { return !LCode.isEmpty() || !RCode.isEmpty(); }
  friend bool operator==(const TDenpyou3&, const TDenpyou3&) = default;
};

namespace vouchers {
using VoucherLine = TDenpyou3;

// The line array: element k holds line k + 1; the first MaxGyou are in use.
inline constexpr int kVoucherArraySize = 101;
using VoucherDraft = std::array<TDenpyou3, kVoucherArraySize>;

// The lines a voucher holds on the entry screen for the data set's lines per
// voucher (head, MaxGyou): 1 to 100. A longer stored voucher cannot be
// corrected there without losing lines.
constexpr int linesPerVoucher(int maxGyou) {
  return maxGyou < 1 ? 1 : (maxGyou > kVoucherArraySize - 1 ? kVoucherArraySize - 1 : maxGyou);
}

// One voucher as the entry screen holds it and the writer takes it: the head
// of the entry tab and its grid lines, line k + 1 at index k.
struct Voucher {
  QDate date;             // null when the date boxes form no calendar date
  bool seiri = false;     // "整理伝票"
  bool mikessai = false;  // "未決済伝票"
  QList<TDenpyou3> lines;
};

// The date of the three date boxes as typed; null unless each holds a whole
// number (blanks around it aside) and together they form a calendar date.
inline QDate boxDate(const QString& year, const QString& month, const QString& day) {
  bool okY = false, okM = false, okD = false;
  const QDate d(year.trimmed().toInt(&okY), month.trimmed().toInt(&okM), day.trimmed().toInt(&okD));
  return okY && okM && okD ? d : QDate();
}
}  // namespace vouchers
