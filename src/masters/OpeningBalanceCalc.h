#pragma once
// OpeningBalanceCalc: the opening-balance rules of the opening-balance screen
// without a window. The balance-sheet rows of one department (Mkamoku,
// FlgB = 1) are held in memory in the screen's order (all debit rows, then all
// credit rows, each in code order); the level totals, the normalisation with
// the footer sums (GoukeiSet), the summary department's copy of the
// consolidated sums and the sub-account sums work on them and write them back,
// each in one transaction.
//
// With the data set locked (DataLock = 1) or opened view-only nothing is
// written: the recalculation only computes the figures for display.

#include <QString>
#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/session/OpenDataSet.h"
#include "platform/db/Amount.h"

namespace masters::opening {

// One balance-sheet row of a department.
struct Row {
  QString code;
  QString name;
  std::optional<int> FlgA;  // empty: a heading
  int FlgC = 0;             // 0 debit side, 1 credit side
  std::optional<int> FlgD;  // 1: the balance is the sum of the sub-accounts
  int FlgE = 0;             // 1 minor account, 10 locked row
  Amount balance;           // 期首繰越

  bool is(int level) const { return FlgA && *FlgA == level; }
  // A heading row (FlgA 9 or none) carries no balance.
  bool heading() const { return !FlgA || *FlgA == 9; }
  bool hasSubAccounts() const { return FlgD && *FlgD == 1; }
};

// The balance of the row can be typed: a posting row (FlgA 0) or a heading
// entered like one (FlgA 10), without sub-accounts (any stored FlgD, 0
// included, makes it read-only) and not locked (FlgE 10).
bool editable(const Row& row);

// The sums of the posting rows (FlgA 0) by side: "借方合計" and "貸方合計".
struct Footer {
  Amount debit;
  Amount credit;
};

// The level totals over the rows in screen order, all from the posting rows:
// level 1 (FlgA 1 over the FlgE 1 rows after it), levels 2 and 3 (walking up),
// levels 4 and 5 (walking down; a debit-side level-4 row also starts a new
// level-5 sum, a credit-side one does not).
void computeLevels(std::vector<Row>& rows);

// The footer sums, then the normalisation: an empty balance becomes 0, a
// heading row's balance becomes empty.
Footer goukeiSet(std::vector<Row>& rows);

// The footer sums alone.
Footer footer(const std::vector<Row>& rows);

// One sub-account of an account.
struct SubRow {
  QString hojo;  // hojo_CD
  QString name;  // 補助科目名
  Amount balance;
};

}  // namespace masters::opening

namespace masters {
class OpeningBalanceCalc {
 public:
  // dataSet: the lock (locked or view-only) and the departments' F1 as the
  // data set was opened.
  explicit OpeningBalanceCalc(const core::OpenDataSet& dataSet)
      : locked_(dataSet.writeLocked()), bumonF1Tbl_(dataSet.bumonF1Tbl) {}

  // Nothing may be written (DataLock = 1 or view-only).
  bool locked() const { return locked_; }
  // The department's BUMON row is an input department (F1 = 1).
  static bool inputDepartment(int bId);
  // Balances of this department can be typed: its entry in BumonF1Tbl and its
  // BUMON row are input departments, and nothing is locked.
  bool enterable(int bId) const;

  // The department's balance-sheet rows in screen order.
  std::vector<masters::opening::Row> load(int bId) const;

  struct Result {
    std::vector<masters::opening::Row> rows;
    masters::opening::Footer footer;
    bool accountsMatch = true;     // the summary sums and the rows agree in number
    bool subAccountsMatch = true;  // the same for the sub-accounts
  };
  // The recalculation of one department. For a summary department the
  // consolidated balances of the work copy (B_ID 0 rows, after WKDataCopy and
  // Goukei) are first written into its accounts by code and into its
  // sub-accounts by account and sub-account code. Then the level totals and
  // the normalisation. One transaction on the data set, rolled back and thrown
  // (db::DbError) on error. Locked: computed in memory only.
  Result recalc(int bId, bool summary);
  // The recalculation of the total row (department 0) as the new-year roll-over
  // leaves it: every balance-sheet account and sub-account of the department
  // takes the sum of the input departments' balances (BUMON F1 = 1), then the
  // level totals and the normalisation. One transaction, as recalc.
  Result recalcAsTotal(int bId = 0);

  // The normalisation of the rows shown (Enter): footers returned, the rows
  // written in one transaction. Locked: in memory only.
  masters::opening::Footer goukeiSet(int bId, std::vector<masters::opening::Row>& rows);

  // One typed balance of an account. Refused (false) when locked or when the
  // row's balance cannot be typed.
  bool saveBalance(int bId, const masters::opening::Row& row, const Amount& balance);

  // The sub-accounts of one account, in code order.
  std::vector<masters::opening::SubRow> subAccounts(int bId, const QString& code) const;
  // One typed balance of a sub-account. Refused (false) when locked.
  bool saveSubBalance(int bId, const QString& code, const QString& hojo, const Amount& balance);
  // The sum of the account's sub-accounts (empty counts 0), stored as the
  // account's balance unless locked. Returns the sum.
  Amount storeSubAccountSum(int bId, const QString& code);

 private:
  // Balances by account code, and by account and sub-account code.
  struct Sums {
    std::map<QString, Amount> accounts;
    std::map<std::pair<QString, QString>, Amount> subAccounts;
  };
  // The recalculation, with the sums (when given) written into the accounts
  // and sub-accounts first.
  Result recalcWith(int bId, const Sums* sums);

  bool locked_;
  std::array<int, 202> bumonF1Tbl_;
};
}  // namespace masters
