#include "core/session/FiscalYear.h"

#include "core/storage/SharedRows.h"
#include "core/tables/AAA_head.h"
#include "core/tables/WWW_head.h"

namespace core {

FiscalYear defaultFiscalYear(const QDate& today) {
  FiscalYear fy;
  fy.year = today.month() <= 2 ? today.year() - 1 : today.year();
  fy.start = QDate(fy.year, 4, 1);
  fy.end = QDate(fy.year + 1, 3, 31);
  return fy;
}

QDate fiscalYearEnd(const QDate& start) {
  if (!start.isValid()) return {};
  // QDate::addYears moves 29 February to 28 February; a day taken from 1 March
  // keeps every other start on its own day.
  if (start.month() == 2 && start.day() == 29) return QDate(start.year() + 1, 3, 1).addDays(-1);
  return start.addYears(1).addDays(-1);
}

void printHeadToWholeFiscalYear() {
  namespace head = core::tables::aaa::head;
  namespace whead = core::tables::www::head;
  const QDate start = dataHead().value(head::会計期首.name()).toDate();
  writePrintHead({{whead::自期日.name(), start}, {whead::至期日.name(), fiscalYearEnd(start)}});
}

}  // namespace core
