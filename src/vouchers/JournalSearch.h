#pragma once
// The journal search of the entry screen ("仕訳検索"), without a window.
//
// The conditions typed into the search boxes become one WHERE clause over
// denpyou1 ('AAA') whose every value is a bound parameter: codes and
// sub-account codes as text, the description as a LIKE pattern with %, _ and the
// backslash escaped, amounts parsed and scaled to the stored form, the period as dates.
// The structure is the entry screen's: accounts, sub-accounts, description,
// department, amounts (either side in range), period, voucher kind.
//
// The result fills the work table wdenpyo ('WWW') in one transaction; it holds
// only lines of the vouchers the login may open. Single lines (equal amounts)
// can be corrected there; the corrected rows are written back to denpyou1
// after the save's checks, in one transaction, never while the data set is
// locked, never for a view-only login and never for a voucher or a department
// the login may not use.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "platform/db/Amount.h"

namespace core {
class Access;
struct OpenDataSet;
}  // namespace core

namespace vouchers {

struct JournalSearchConditions {
  enum Kind { AllVouchers = 0, Adjusting = 1, Unsettled = 2, Internal = 3 };
  QString debit, credit;          // "借方", "貸方" account codes
  QString debitSub, creditSub;    // the sub-account boxes
  QString text;                   // "摘要名"
  std::optional<int> department;  // "部門別": the department; empty for "すべて"
  // For a login held to some departments: the one department every search
  // stays in, whatever "部門選択" says.
  std::optional<int> onlyDepartment;
  QString lower, upper;  // "金額範囲" から / まで, as typed
  QDate from, to;        // "期間範囲"
  Kind kind = AllVouchers;
};

struct JournalSearchQuery {
  QString where;       // the condition, with ? for each value
  QVariantList binds;  // the values, in order
};

// One row of wdenpyo as the search grid shows it.
struct JournalSearchRow {
  int SNo = 0;
  int Sub_No = 0;
  QDate hizuke;
  QString Lcode, Rcode, LHcode, RHcode;
  Amount Lkingaku, Rkingaku;
  QString tekiyou1, tekiyou2;
  QVariant LflgS, RflgS, FlgT, FlgU, FlgV, FlgW;
  QString Lkamokumei, Rkamokumei, LHkamokumei, RHkamokumei;
  bool chkmdy = false;
  // A line of a compound voucher (複合仕訳): its amounts differ.
  bool compound() const { return Lkingaku != Rkingaku; }
};

class JournalSearch {
 public:
  enum class Order { Number, Date };  // "並び順"
  enum class WriteOutcome { Nothing, Locked, Refused, Written };
  struct Totals {
    int count = 0;
    Amount debit, credit;
  };

  // %, _ and \ escaped with \ (for LIKE … ESCAPE '\').
  static QString escapeLike(const QString& text);
  // The condition of these boxes; nullopt and the message when an amount is
  // not a number.
  static std::optional<JournalSearchQuery> condition(const JournalSearchConditions& c,
                                                     QString* refusal = nullptr);
  // The statement over 'AAA' with the four names, for this condition.
  static QString statement(const QString& where);

  // Runs the search: wdenpyo emptied and filled with the result, in one
  // transaction. False and the message shown when an amount is not a number.
  // A search of conditions with onlyDepartment is one of that department; a
  // voucher the access does not allow is never in the result.
  bool run(const JournalSearchConditions& c, const core::Access& access);
  bool hasResult() const { return ready_; }

  // The rows of wdenpyo in this order.
  static QList<JournalSearchRow> rows(Order order);
  static Totals totals();

  // A corrected row put back into wdenpyo: the credit amount follows the debit
  // amount and the row is marked changed. Refused (false) for a compound line.
  static bool putRow(JournalSearchRow row);
  // A code typed into the result: the account name from the work accounts, or
  // nullopt when there is no such account.
  static std::optional<QString> accountName(const QString& code);
  // The sub-account name of (code, sub) in the work sub-accounts, or nullopt.
  static std::optional<QString> subAccountName(const QString& code, const QString& sub);
  // The department test of a line's department: "" when the department can be
  // given to a line, else the refusal's text (not an input department, or a
  // department the login's access does not open).
  static QString departmentRefusal(const core::OpenDataSet& ds, int code);

  // Rows marked changed and not yet written.
  static int pendingCount();
  // Writes every changed row back over its denpyou1 line ('AAA'), after
  // checking each with the save's rules; all or nothing. Messages are shown.
  // Refused whole for a view-only login and when a changed line's voucher
  // holds a line of a department the access does not open.
  WriteOutcome writeBack(const core::OpenDataSet& ds);
  // Forgets the changes (the marks of wdenpyo cleared).
  static void forgetChanges();

 private:
  bool ready_ = false;
};

}  // namespace vouchers
