#pragma once
// BudgetCalc: the budget rules of the budget screen without a window. Rows of one
// department's income-and-expenditure accounts (Mkamoku, FlgB = 2) are held in
// memory; the recalculation (formula pass over every department, level totals,
// system rows, normalisation), the Enter formulas, the summary department's
// copy of the consolidated sums and the copy to next year work on them and
// write them back in one transaction each.
//
// With the data set locked (DataLock = 1) or opened view-only nothing is
// written: the recalculation only computes the figures for display.

#include <QString>
#include <QVariant>
#include <array>
#include <vector>

#include "platform/db/Amount.h"

namespace masters::budget {

// The eleven budget columns, in the order the totals are computed.
enum Column {
  Tousho,    // 当初予算
  Hosei1,    // 補正額１
  Hosei2,    // 補正額２
  Hosei3,    // 補正額３
  Hosei4,    // 補正額４
  Hosei5,    // 補正額５
  Yosan,     // 予算
  Zennendo,  // 前年度予算
  Zougen,    // 予算増減額
  Jinendo,   // 次年度予算
  Zougen2,   // 予算増減額２
  kColumns
};
const QString& columnName(int column);

// Statement side shown: every account, income (FlgC 1) or expenditure (FlgC 0).
enum class Side { All, Income, Expenditure };

struct Row {
  QString code;
  QString name;
  QVariant FlgA;  // compared as text; null for none
  int FlgC = 0;
  int FlgE = 0;
  int FlgG = 0;
  std::array<Amount, kColumns> v;
  QString note;   // 注記
  QString note2;  // 注記２

  QString flgAText() const { return FlgA.isNull() ? QString() : FlgA.toString(); }
  // A posting account or a heading handled like one: its amounts are entered.
  bool entered() const;
};

// The revision switches head.chk1 … chk4: on counts that revision into 予算.
using Switches = std::array<bool, 4>;

// 予算 of a row from its initial budget and the revisions switched on (empty
// when zero); 補正額５ never counts.
Amount budgetOf(const Row& row, const Switches& on);
// The Enter formulas: this year's tab sets 予算 and 予算増減額, next year's tab
// 予算増減額２ (each empty when zero).
void enterThisYear(Row& row, const Switches& on);
void enterNextYear(Row& row);
// The three formulas of the formula pass on one row (as enterThisYear plus
// 予算増減額２ from the new 予算).
void applyFormulas(Row& row, const Switches& on);
// Level totals 1–3, 4/5/51 and 6/7/8 and the system rows FlgG 152/153 over the
// rows of one department in code order.
void computeTotals(std::vector<Row>& rows);
// The normalisation of the eleven columns: empty becomes 0, on heading rows
// (FlgA 9 or none) everything becomes empty.
void zeroSet(std::vector<Row>& rows);

}  // namespace masters::budget

namespace masters {
class BudgetCalc {
 public:
  // Works on the data set ('AAA') and, for the summary sums, the work copy ('WWW').
  // locked: nothing may be written (DataLock = 1 or view-only).
  explicit BudgetCalc(bool locked) : locked_(locked) {}

  // Nothing may be written (DataLock = 1 or view-only).
  bool locked() const { return locked_; }

  // head.chk1 … chk4 of the data set (empty counts as on).
  masters::budget::Switches switches() const;
  // Sets every empty switch to on. Not when locked.
  void fillEmptySwitches();
  // Stores one switch (index 0 … 3). Refused (false) when locked.
  bool setSwitch(int index, bool on);

  // The department's rows (FlgB = 2, code order) of the chosen side.
  std::vector<masters::budget::Row> load(
      int bId, masters::budget::Side side = masters::budget::Side::All) const;

  // The recalculation: formula pass over every department's rows, level totals
  // and system rows of this department, then the normalisation; one transaction
  // (rolled back and thrown on error). Locked: computed in memory only.
  // Returns the department's rows as computed (every side).
  std::vector<masters::budget::Row> recalc(int bId);

  // Writes the entered columns and notes of one row of the department (Enter,
  // or a cell edit). Refused (false) when locked.
  bool saveRow(int bId, const masters::budget::Row& row);

  // The copy to next year: 次年度予算 := 予算 on every row of the side shown.
  // Refused (false) when locked.
  bool copyToNextYear(int bId, masters::budget::Side side);

  // The summary department's copy of the consolidated sums: the work copy's
  // B_ID 0 rows (FlgB = 2) written into this department's rows of the same code
  // (当初予算, 補正額１…５, 予算, 次年度予算, 前年度予算, 予算増減額; notes not
  // copied). Returns false when the two row counts differ (the copy still
  // runs). Does nothing when locked.
  bool copySums(int bId);

 private:
  bool locked_;
};
}  // namespace masters
