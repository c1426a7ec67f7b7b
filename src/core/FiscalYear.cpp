#include "core/FiscalYear.h"

FiscalYear defaultFiscalYear(const QDate& today) {
  FiscalYear fy;
  fy.year = today.month() <= 2 ? today.year() - 1 : today.year();
  fy.start = QDate(fy.year, 4, 1);
  fy.end = QDate(fy.year + 1, 3, 31);
  return fy;
}
