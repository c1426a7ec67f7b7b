#pragma once
// The print of the cash and deposit book ("印　　刷"): the listed rows with
// the four figures, A4 portrait, shown in the report preview.

#include <QString>

#include "vouchers/CashBook.h"

class QWidget;
namespace report {
class Report;
}

namespace vouchers::cashbookprint {

// A figure as the screen and the print show it: "%10.0n", trimmed.
QString figureText(qint64 yen);
// The title: the fund account's name, four spaces, the sub-account's name.
QString title(const CashBook& book);
// Loads the template and fills it from the book and its figures.
void setUp(report::Report& r, const CashBook& book, const CashBook::Figures& figures);
// setUp, then the preview (or the previewer that tests set); department: the
// current department's name, which the file name an export proposes includes.
void run(const CashBook& book, const CashBook::Figures& figures, const QString& department,
         QWidget* parent);

}  // namespace vouchers::cashbookprint
