#pragma once
// The chart of a generated data set as the generator sees it: its rows in code
// order with their flags and sub-accounts, and the roles the voucher mix draws on.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace datagen {

struct Account {
  QString code;
  QString fullName;  // as stored, with its indentation
  QString name;      // without the indentation
  std::optional<int> flgA, flgB, flgC, flgD, flgE, flgF, flgG, flgH, flgI, flgJ;
  QStringList subs;  // sub-account codes, for accounts with FlgD 1

  bool posting() const { return flgA == 0; }
  bool hasSubs() const { return flgD == 1; }
};

struct Chart {
  std::vector<Account> rows;  // code order

  // Roles, as indexes into rows.
  std::vector<int> funds;            // money accounts (FlgG 1) on the debit side
  std::vector<int> income;           // income rows a voucher may name
  std::vector<int> expense;          // expenditure rows a voucher may name
  std::vector<int> internalIncome;   // "区分間" income rows
  std::vector<int> internalExpense;  // "区分間" expenditure rows
  std::vector<int> linkedAssets;     // FlgG 2-4 assets whose purchase posts a linked row
  std::vector<int> otherAssets;      // non-money assets without system role
  std::vector<int> liabilities;      // liabilities without system role
  std::vector<int> mirrors;          // FlgG 12-14 rows
  int netRow = -1;                   // FlgG 110
  int carryRow = -1;                 // FlgG 112 or 119

  // Rows of the chart (code order) read from a connection's kamoku and hojokamoku;
  // the roles are derived from the flags and names. Throws db::DbError.
  static Chart read(const QString& connection);

  int find(const QString& code) const;
  // First row among candidates whose name contains text; -1 when none.
  int named(const std::vector<int>& candidates, const QString& text) const;
};

}  // namespace datagen
