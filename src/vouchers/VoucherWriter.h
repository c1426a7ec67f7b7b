#pragma once
// Writing the voucher on the entry screen to the journal ("書込（F7)").
//
// put() checks the voucher of the work table wkdenpyo with the date boxes and
// the two marks, in this order, and stops at the first refusal with its
// message (nothing is written then):
//   1. the date: the three boxes form a calendar date not before 会計期首;
//   2. the line pass: an account with sub-accounts needs one (the sub-account
//      of an account without them is cleared, in the grid too);
//   3. every line is complete (code with amount, amount with code, a
//      department where there is a code);
//   4. a department-0 line has exactly one apportioned account;
//   5. a department-0 line has equal amounts on both sides;
//   6. the voucher balances.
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
  // A refusal: the message and whether it carries the error icon.
  struct Refusal {
    QString text;
    bool errorIcon = false;
  };

  explicit VoucherWriter(VoucherEntry& entry);
  virtual ~VoucherWriter() = default;

  // The whole save of the voucher in the work table with this head.
  virtual Outcome put(const VoucherInput& input);
  // The same with the entry's own date and marks; true when written.
  bool write();

  // Steps 1–6 alone, showing nothing: the first refusal, or nullopt with the
  // date. The line pass runs (clearing sub-accounts in the grid) and the line
  // array of the entry receives the lines.
  std::optional<Refusal> check(const VoucherInput& input, QDate* date);

  static QString writeErrorText();     // the transaction failed
  static QString positionErrorText();  // positioning the list failed

 protected:
  // The transaction (step 7); throws db::DbError. Returns the number written.
  virtual int store(const QDate& date, bool seiri, bool mikessai);

  VoucherEntry& entry_;
};

}  // namespace vouchers
