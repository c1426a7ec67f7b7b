#pragma once
// Writing the voucher on the entry screen to the journal ("書込（F7)").
//
// put() checks a voucher of the screen (its date, marks and grid lines) in
// this order, and stops at the first refusal with its message (nothing is
// written then):
//   a. the login may write (not view-only), and a stored voucher being
//      corrected holds no line of a department the login may not use (the
//      entry's data set carries the access);
//   0. a stored voucher being corrected has no more lines than the screen
//      holds (it would lose the lines not shown);
//   1. the date: the date boxes formed a calendar date, not before 会計期首;
//   2. the line pass: an account with sub-accounts needs one (the sub-account
//      of an account without them is cleared, in the work table too);
//   3. every code as the fields' Enter takes it, however the field was left:
//      an account of the chart that takes voucher lines, a sub-account the
//      account has, a department that exists, is an input department (or 0),
//      is allowed by the login's access and is open to its department password;
//   4. every line is complete (code with amount, amount with code, a
//      department where there is a code);
//   5. a department-0 line has exactly one apportioned account;
//   6. a department-0 line has equal amounts on both sides;
//   7. the voucher balances.
// Then, in one transaction on 'AAA', a new voucher takes its number again by
// the numbering rule (moving on past a number that another department's
// voucher already holds), the stored lines of the number are deleted and the
// lines holding an amount or a description are inserted. After a commit the
// voucher list is positioned on the number and the entry reloaded (the next
// new voucher, or the voucher as stored). A failed transaction writes nothing
// and keeps the lines on the screen. A locked data set is never written.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

#include "vouchers/VoucherLine.h"

namespace vouchers {

class VoucherEntry;

class VoucherWriter {
 public:
  enum class Outcome {
    Locked,   // the data set is locked: nothing happened
    Refused,  // a check refused the voucher (its message was shown)
    Failed,   // the write or the reload failed (its message was shown)
    Written   // stored; the entry holds the reloaded voucher
  };
  // A refusal: the message, whether it carries the error icon, and for a
  // code refused the line (1-based) and the field (its work-table column).
  struct Refusal {
    Refusal(QString text_, bool errorIcon_ = false, int line_ = 0, QString field_ = {})
        : text(std::move(text_)), errorIcon(errorIcon_), line(line_), field(std::move(field_)) {}
    QString text;
    bool errorIcon = false;
    int line = 0;
    QString field;
  };

  // What the department check says of a department code as typed: empty
  // where the department may be given to a line, else its refusal.
  using DepartmentRefusal = std::function<QString(const QString& typed)>;

  // Writes the entry's voucher: its mode, number and department are the
  // entry's, the data set's constants those the entry was given.
  VoucherWriter(VoucherEntry& entry, DepartmentRefusal departmentRefusal);
  virtual ~VoucherWriter() = default;

  // The whole save of this voucher; nothing at all while the data set is locked.
  virtual Outcome put(const Voucher& voucher, bool locked);

  // Steps 0–7 alone, showing nothing: the first refusal, or nullopt with the
  // voucher as it is to be written (its lines after the line pass, one per
  // line the screen holds). The line pass runs (clearing sub-accounts in the
  // work table) and the line array of the entry receives the lines.
  std::optional<Refusal> check(const Voucher& voucher, Voucher* checked);

  // The refusal of the last put(), if it was refused.
  const std::optional<Refusal>& lastRefusal() const { return lastRefusal_; }

  static QString writeErrorText();     // the transaction failed
  static QString positionErrorText();  // positioning the list failed

 protected:
  // The transaction (step 7) of a checked voucher; throws db::DbError.
  // Returns the number written.
  virtual int store(const Voucher& checked);

  VoucherEntry& entry_;

 private:
  DepartmentRefusal departmentRefusal_;
  std::optional<Refusal> lastRefusal_;
};

}  // namespace vouchers
