#pragma once
// The print of the search result ("検索仕訳の一覧表"): the rows of wdenpyo in
// the grid's order, two print lines each, the date and the voucher number not
// repeated under the same value.

#include "vouchers/JournalSearch.h"

class QWidget;

namespace report {
class Report;
}

namespace vouchers::journalsearchprint {

// Loads the template and binds the rows of wdenpyo in this order.
void setUp(report::Report& r, JournalSearch::Order order);
// Sets up the print and previews it modally.
// department: the current department's name, which the file name an export
// proposes includes.
void run(JournalSearch::Order order, const QString& department, QWidget* parent);

}  // namespace vouchers::journalsearchprint
