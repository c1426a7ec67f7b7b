#pragma once
// The rules behind the entry screen's keys, without a window: which account
// a typed code stands for and whether it takes voucher lines, sub-account
// names, the amount keys, the default tax class, the copy of the line above,
// a line's department, and the recently-used lists updated when a code field
// is left. Accounts and sub-accounts are those of the work folder (the
// current department's copy of the chart).

#include <QSqlRecord>
#include <QString>
#include <functional>
#include <optional>

#include "vouchers/VoucherLine.h"

namespace core {
struct OpenDataSet;
}

namespace vouchers {

// An account of the work chart as the entry screen sees it.
struct Account {
  bool found = false;
  bool accepted = false;  // takes voucher lines
  QString code;
  QString name;                 // 科目名, blanks made half-width and trimmed
  bool hasSubAccounts = false;  // FlgD "1"
  QString defaultClass;         // FlgF as text; empty when none
};

// Whether an account row takes voucher lines: FlgA "0" (compared as text, so
// an empty FlgA does not), not FlgB 2 with FlgH 21 … 79, not FlgG 31.
bool takesVouchers(const QSqlRecord& row);
// The account with this code in the work chart ('WWW').
Account account(const QString& code);
// The name of a sub-account of the work chart, or nothing when the pair is not there.
std::optional<QString> subAccountName(const QString& account, const QString& sub);

// What the write says of a line side's account and sub-account in the data
// set's chart ('AAA'): "【code】は勘定科目にありませんので登録できません。",
// "【code】は仕訳に使えない科目ですので登録できません。" (a subtotal or heading
// row, or a rejected account, as takesVouchers), "【code】に補助科目【sub】が
// ありませんので登録できません。" (a sub-account given that the account does not
// have), or an empty text. A missing sub-account is the line pass's own message.
struct SideRefusal {
  QString text;
  bool atSubAccount = false;  // the sub-account is at fault, not the account
};
SideRefusal sideRefusal(const QString& code, const QString& sub);

// A code is complete when it has CodeLen characters.
bool complete(const QString& code, int codeLen);

// An amount field's character keys: "." is dropped (whole yen) and "/" adds
// "000" to the amount typed so far. The field's new text, or nothing for
// other keys (which work as usual).
std::optional<QString> amountKey(const QString& text, const QString& key);

// Enter in an amount field: the side's tax class afterwards, and whether the
// focus goes to the tax class field (else to the next field of the path).
struct TaxStep {
  QString taxClass;
  bool toClassField = false;
};
// defaultClass: the account's default class; codeTaken: the code taken by the
// last Enter in the side's code field; codeAtFocusIn: the text that field held
// when it got the focus.
TaxStep taxOnAmountEnter(const QString& defaultClass, const QString& codeTaken,
                         const QString& codeAtFocusIn, const QString& currentClass);

// "*" in the debit code: the line takes every field of the line above except
// its voucher number, line number, date and counterpart-department name.
TDenpyou3 copyOfAbove(const TDenpyou3& above, const TDenpyou3& line);

// A line's side made empty after its code was emptied: sub-account, amount,
// tax class and label, the name and the default class.
void clearDebit(TDenpyou3& line);
void clearCredit(TDenpyou3& line);

// The department of a line, typed or taken from the screen.
enum class DepartmentOutcome { Taken, NotFound, Refused };
struct Department {
  DepartmentOutcome outcome = DepartmentOutcome::NotFound;
  QString name;  // Bumonmei trimmed, or "自動按分" for department 0
};
// The department check a department passes to be taken: the screen gives
// the shared module's check (without the merge dialog, requiring an input
// department unless the code is 0), which makes the department the current one.
using DepartmentCheck = std::function<bool(int code)>;
// Looks the code up in BUMON of the data set ("該当する部門がありません。" when
// it is not there) and runs the department check. Taken: the check passed.
Department takeDepartment(int code, const DepartmentCheck& check);
// The same for a department code as typed (not a whole number: not found).
Department takeDepartment(const QString& typed, const DepartmentCheck& check);
// What takeDepartment would say of a department code as typed, without
// showing it or making the department current: "該当する部門がありません。",
// the department check's refusal (not an input department, or one the login's
// access does not open), or "" when the department can be given to a line.
QString departmentRefusal(const core::OpenDataSet& ds, const QString& typed);

// The recently-used lists when a code field is left, from the codes taken by
// the last Enter (the debit code lcode, the credit code rcode): the debit code
// to rank 1 of WKTBL0 when lcode is complete (codeLen characters); the pair to
// rank 1 of WKTBL1 when both are.
void debitCodeLeft(const QString& lcode, int codeLen);
void creditCodeLeft(const QString& lcode, const QString& rcode, int codeLen);

}  // namespace vouchers
