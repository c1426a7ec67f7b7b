#pragma once
// Row filters of the print forms and lists: SQL WHERE fragments put together
// from fixed pieces chosen by option, never from a typed value. An empty flag
// or amount counts as 0, so every column is read through COALESCE.

#include <QString>
#include <QStringList>

namespace books {

// "COALESCE("column", 0)".
QString value(const QString& column);

// "(c1 <> 0 OR c2 <> 0 …)": a row with any of these amounts.
QString anyNonZero(const QStringList& amountColumns);

// Joins fragments with AND, each in parentheses; empty fragments are skipped.
// No fragment at all gives "1=1".
QString all(const QStringList& fragments);

// ---- the account rows of the trial balance and statement prints ----

enum Statement { BalanceSheet = 0, IncomeStatement = 1 };

// Zero rows: with printZero every row; otherwise only rows with an amount of
// the statement's columns (前残高, 借方, 貸方, 残高合計 and, for the income
// statement, 予算), and with keepLargeZero also rows of level 3 and above.
QString zeroRows(Statement s, bool printZero, bool keepLargeZero);

// Print range: 0 every row; 1 without minor accounts (FlgE 1) and the FlgG 510
// row; 2 level 2 and above; 3 level 3 and above (2 and 3 keep FlgG 999 rows).
QString printRange(int range);

// The balance sheet never prints the debit-side total row of level 5.
QString statementRows(Statement s);

// ---- the rows of the monthly totals prints ----

// Zero rows, judged by the posting's mark kubun (heading rows and rows with a
// month): with printZero every row; otherwise marked rows, and with
// keepLargeZero also rows of level 3 and above.
QString monthlyZeroRows(bool printZero, bool keepLargeZero);
// Print range: 0 every row; 1 without minor accounts (FlgE 1); 2 level 2 and
// above; 3 level 3 and above (2 and 3 keep the FlgG 999 and 112 rows).
QString monthlyPrintRange(int range);

// ---- the rows of the department breakdown prints ----

// Zero rows, judged by the breakdown's mark chk: with printZero every row;
// otherwise marked rows and rows of level 4 and above, or of level 3 and above
// with keepLargeZero.
QString breakdownZeroRows(bool printZero, bool keepLargeZero);
// Print range: 0 every row; 1 without minor accounts (FlgE 1); 2 level 2 and
// above; 3 level 3 and above.
QString breakdownPrintRange(int range);
// Rows with a level of at least least (rows without a level never).
QString levelAtLeast(int least);

// Rows with an empty FlgA never print.
QString hasLevel();

}  // namespace books
