#pragma once
// The checks both voucher CSV imports run over a file before anything is
// written: the journal's rules for a line as it would be stored, and the
// balance of each voucher. Each check gives the refusal's text (without the
// line of the file, which the caller adds), or nothing.
//
// A line is held to what the entry screen holds a voucher line to: its
// accounts are in the chart of the line's department (Mkamoku, B_ID = the
// department) and take voucher lines; a sub-account is one of that
// department's for the account (Mhojokamoku), and an account with
// sub-accounts has one where the layout has the column; a code and its amount
// come together; a department-0 line has exactly one apportioned account and
// equal amounts. Its date lies in the data set's fiscal year.

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

#include "platform/db/Amount.h"

namespace vouchers {

// An amount cell as the imports accept it: digits, one optional sign in
// front, one optional decimal point with at most four places (the MONEY
// column's 1/10000 yen), blanks around it ignored; within the amount limit.
struct AmountCell {
  enum Status { Empty, Plain, NotPlain, BeyondLimit };
  Status status = Empty;
  Amount amount;  // for Plain
};
AmountCell readAmount(const QString& text);

// The refusal for an amount cell that is neither empty nor plain within the
// limit; nothing otherwise. column names the cell ("Lkingaku", "借方金額").
std::optional<QString> amountProblem(const AmountCell& cell, const QString& text,
                                     const QString& column);

// A code cell longer than its column (CP932 bytes): the refusal, or nothing.
// A code is never cut.
std::optional<QString> codeWidthProblem(const QString& text, int width, const QString& column);

// A description holding a control character (a NUL, a line break, a tab, …):
// the refusal, or nothing.
std::optional<QString> controlCharacterProblem(const QString& text, const QString& column);

// One journal line as it would be stored: what the checks look at.
struct LineFacts {
  int department = 0;
  QDate date;
  QString code[2];    // debit, credit account
  QString sub[2];     // debit, credit sub-account
  Amount amount[2];   // debit, credit
  QString column[2];  // the names of the code columns in messages
  QString subColumn[2];
  QString amountColumn[2];
  // The outside office's layout has no sub-account columns: its lines keep
  // their sub-accounts empty, whatever the account.
  bool subAccountColumns = true;
};

class JournalRules {
 public:
  // Reads the fiscal year (head.会計期首 of 'AAA') and the apportioned
  // accounts; department charts are read when first needed.
  JournalRules();

  // A date outside the data set's fiscal year: the refusal.
  std::optional<QString> dateProblem(const QDate& date) const;
  // The first rule the line breaks, debit side before credit.
  std::optional<QString> lineProblem(const LineFacts& line);

 private:
  struct Account {
    bool takesVouchers = false;
    bool hasSubAccounts = false;
    QString name;
  };
  struct Chart {
    QHash<QString, Account> accounts;
    QSet<QString> subAccounts;  // account code + '\n' + sub-account code
  };
  const Chart& chart(int department);
  std::optional<QString> sideProblem(const LineFacts& line, int side);

  QDate first_, last_;
  QSet<QString> apportioned_;  // anbunwari.合計 = 1000
  QHash<int, Chart> charts_;
};

// The debit and credit totals of one voucher, summed exactly.
class VoucherTotals {
 public:
  // False when the total would leave the 64-bit units (the voucher is refused).
  bool add(const Amount& debit, const Amount& credit);
  bool balanced() const { return !overflow_ && debit_ == credit_; }
  // The refusal of an unbalanced voucher; voucher names it as the file does.
  QString problem(const QString& voucher) const;

 private:
  qint64 debit_ = 0, credit_ = 0;
  bool overflow_ = false;
};

}  // namespace vouchers
