#pragma once
// Writing the voucher on the entry screen to the journal ("書込（F7)").
//
// put() checks the voucher of the work table wkdenpyo with the date boxes and
// the two marks, in this order, and stops at the first refusal with its
// message (nothing is written then):
//   0. a stored voucher being corrected has no more lines than the screen
//      holds (it would lose the lines not shown);
//   1. the date: the three boxes form a calendar date not before 会計期首;
//   2. the line pass: an account with sub-accounts needs one (the sub-account
//      of an account without them is cleared, in the grid too);
//   3. every code as the fields' Enter takes it, however the field was left:
//      an account of the chart that takes voucher lines, a sub-account the
//      account has, a department that exists, is an input department (or 0)
//      and is open to the login's department password;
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
#include <optional>
#include <utility>

namespace vouchers {

class VoucherEntry;

// The head of the voucher as the screen holds it.
struct VoucherInput {
  QString year, month, day;  // the date boxes, as typed
  bool seiri = false;        // "整理伝票"
  bool mikessai = false;     // "未決済伝票"
};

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

  explicit VoucherWriter(VoucherEntry& entry);
  virtual ~VoucherWriter() = default;

  // The whole save of the voucher in the work table with this head.
  virtual Outcome put(const VoucherInput& input);
  // The same with the entry's own date and marks; true when written.
  bool write();

  // Steps 0–7 alone, showing nothing: the first refusal, or nullopt with the
  // date. The line pass runs (clearing sub-accounts in the grid) and the line
  // array of the entry receives the lines.
  std::optional<Refusal> check(const VoucherInput& input, QDate* date);

  // The refusal of the last put(), if it was refused.
  const std::optional<Refusal>& lastRefusal() const { return lastRefusal_; }

  static QString writeErrorText();     // the transaction failed
  static QString positionErrorText();  // positioning the list failed

 protected:
  // The transaction (step 7); throws db::DbError. Returns the number written.
  virtual int store(const QDate& date, bool seiri, bool mikessai);

  VoucherEntry& entry_;

 private:
  std::optional<Refusal> lastRefusal_;
};

}  // namespace vouchers
