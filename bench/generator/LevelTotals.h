#pragma once
// The level totals that the opening-balance and budget screens store in a
// department's account rows, so that generated per-department copies look exactly
// as those screens leave them: subtotal and total rows equal to the sums of their
// items, empty amounts of posting and total rows 0, heading rows empty.

#include <QString>
#include <optional>
#include <vector>

namespace datagen {

struct LevelRow {
  QString code;
  std::optional<int> flgA, flgC, flgE, flgG;
  std::vector<std::optional<qint64>> values;  // raw amounts, one per column
};

// Opening balances (one column) of a department's balance-sheet rows, given in the
// order debit side then credit side, each in code order.
void openingTotals(std::vector<LevelRow>& rows);

// Budget columns of a department's income and expenditure rows, in code order.
void budgetTotals(std::vector<LevelRow>& rows);

}  // namespace datagen
