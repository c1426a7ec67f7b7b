#pragma once
// The rules behind the trial balance screen: the two lists over the work
// accounts, the carry-over check, the footer totals and the drill-down
// choices. The screen (Tshisanhyou1) only shows what this computes.

#include <QString>
#include <QVariant>

namespace books::trialbalance {

enum Tab { BalanceSheet = 0, IncomeStatement = 1 };

// The columns a list shows, in grid order, and their titles; the query also
// returns FlgA and FlgD after them (hidden in the grid).
struct ListColumn {
  QString field;
  QString title;  // empty: the field's own name
  QString format;
};
QList<ListColumn> listColumns(Tab tab);
// The list's statement: the statement's rows (level rows included) in the
// order of the tab; with showZero false only rows that carry an amount.
QString listSql(Tab tab, bool showZero);

// Next-year carry-over of the balance-sheet side (残高合計 of the FlgG 110 row)
// and of the income side (FlgG 111), in stored units. A side without its row
// counts 0; with several rows the last in code order counts.
struct CarryOvers {
  qint64 bs = 0;
  qint64 pl = 0;
  bool equal() const { return bs == pl; }
};
CarryOvers readCarryOvers();

// The message of unequal carry-overs.
QString mismatchText();

// Reads the carry-overs and shows the mismatch message when they differ.
// Returns the values read (what the income footer shows).
CarryOvers checkCarryOvers();

// The footer of a tab: two labels and two amounts (stored units).
struct Footer {
  QString upperLabel;
  QString lowerLabel;
  qint64 upper = 0;
  qint64 lower = 0;
};
// Balance sheet: sums of 残高合計 of the posting rows by normal side (0 upper,
// 1 lower), whatever the zero-row choice. Income: the carry-overs of the
// screen's last check.
Footer footer(Tab tab, const CarryOvers& carryOvers);
// Text of a footer box: thousands separators, no trailing zeros.
QString footerText(qint64 raw);

// Account choice of the sub-account totals for a row: its code when the row
// has a sub-account flag, else "00000" (all accounts).
QString subAccountChoice(const QVariant& flgD, const QString& code);
// The description totals run only on posting rows (FlgA 0).
bool descriptionAllowed(const QVariant& flgA);

// Address of the screen's manual document.
QString manualAddress();

}  // namespace books::trialbalance
