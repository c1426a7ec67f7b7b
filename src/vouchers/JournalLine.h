#pragma once
// The journal line as written: how a line of the voucher being edited becomes
// a row of denpyou1 ('AAA'). Every writer of the entry screen's kind inserts
// through here, so the rules hold in one place:
//   codes, sub-account codes, amounts and tax classes: NULL when empty;
//   tekiyou1, tekiyou2: cut to 40 bytes of CP932 without splitting a character;
//   FlgT: the line's department (flgT);
//   FlgU, FlgV: 1 when the line's mark is 1, else NULL;
//   FlgW: the line's internal-transaction value (0 for a line typed on the screen).

#include <QDate>

#include "platform/db/Query.h"
#include "vouchers/VoucherLine.h"

namespace vouchers {

class JournalLineInsert {
 public:
  // Prepares the insert on a connection ('AAA' unless told otherwise).
  explicit JournalLineInsert(const QString& connection);

  // Inserts one line with this voucher number and date (its line number is
  // line.SuB_No). Throws db::DbError when the row is refused.
  void insert(const TDenpyou3& line, int voucherNo, const QDate& date);

 private:
  db::Query q_;
};

}  // namespace vouchers
