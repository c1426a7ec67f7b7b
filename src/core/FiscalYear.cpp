#include "core/FiscalYear.h"

#include "core/TDM.h"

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

void printHeadToWholeFiscalYear(TDM& dm) {
  const QDate start = dm.MHead().value(QStringLiteral("会計期首")).toDate();
  dm.writeDS_head(
      {{QStringLiteral("自期日"), start}, {QStringLiteral("至期日"), fiscalYearEnd(start)}});
}

}  // namespace core
