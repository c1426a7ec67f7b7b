#pragma once
// The Japanese eras the program knows, oldest first. Qt has no Japanese
// calendar, so the table is our own; an era year counts from 1 ("01"), there
// is no 元年.

#include <QDate>
#include <QString>
#include <vector>

struct JapaneseEra {
  QString name;          // 昭和 (the "gg" form)
  QString abbreviation;  // 昭 (the "g" form)
  QDate firstDay;
  int baseYear;  // Western year = baseYear + era year
};

namespace jera {

const std::vector<JapaneseEra>& eras();

// The era a date falls in; nullptr before 1868-01-01 or for an invalid date.
const JapaneseEra* eraOf(const QDate& date);
// The year within its era (1 for the first year); 0 when the date has no era.
int eraYear(const QDate& date);

// Reverse conversion. The era is named by its name or its abbreviation.
// Returns 0 for an unknown era or an era year below 1. The era's end is not
// checked: (平成, 40) gives 2028.
int westernYear(const QString& era, int eraYear);
// The date of (era, era year, month, day); invalid when any part is.
QDate toDate(const QString& era, int eraYear, int month, int day);

}  // namespace jera
