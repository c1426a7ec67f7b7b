#pragma once
// The lists of the financial statements screen: the balance sheet and the
// income and expenditure statement from the work accounts, the two net-assets
// statements from Stock1 and Stock2 in their stored order. The screen
// (Tkessansyo1) only shows what these statements read.

#include <QList>
#include <QString>

namespace books::statements {

enum Tab { BalanceSheet = 0, IncomeStatement = 1, NetAssets = 2, CarryOver = 3 };

struct ListColumn {
  QString field;
  QString title;  // empty: the field's own name
  QString format;
};
// The columns a list shows, in grid order. The two account lists also return
// FlgA and FlgD after them (hidden in the grid, for the row colours).
QList<ListColumn> listColumns(Tab tab);
// The table a list reads (for the column types).
QString listTable(Tab tab);
// The list's statement. With showZero false the balance sheet keeps rows with
// a closing or an opening balance of the year, the income statement rows with
// a closing balance or a budget; the net-assets lists are never filtered.
QString listSql(Tab tab, bool showZero);

// Address of the screen's manual document.
QString manualAddress();

}  // namespace books::statements
