#pragma once
// The fiscal year a new data set gets: 1 April of this year (of last year in
// January and February) to 31 March of the next.

#include <QDate>

struct FiscalYear {
  int year = 0;  // the year it starts in
  QDate start;   // year-04-01
  QDate end;     // (year + 1)-03-31
};

FiscalYear defaultFiscalYear(const QDate& today);
