#pragma once
// Fiscal years: the one a new data set gets, and the last day of the whole
// fiscal year that starts on a given day.

#include <QDate>

namespace core {

struct FiscalYear {
  int year = 0;  // the year it starts in
  QDate start;   // year-04-01
  QDate end;     // (year + 1)-03-31
};

// 1 April of this year (of last year in January and February) to 31 March of
// the next.
FiscalYear defaultFiscalYear(const QDate& today);

// The last day of the fiscal year starting on start: the same day one year
// later, minus one day. A start on 29 February ends on 28 February of the next
// year. Invalid for an invalid start.
QDate fiscalYearEnd(const QDate& start);

// The print head's period := the whole fiscal year of the data set: 自期日 :=
// head.会計期首, 至期日 := its fiscalYearEnd.
void printHeadToWholeFiscalYear();

}  // namespace core
