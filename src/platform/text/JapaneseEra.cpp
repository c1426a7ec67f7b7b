/*
 * Maps dates to Japanese eras through one static table, oldest first, built on the first call to
 * eras(). eraOf picks the era; eraYear and westernYear differ from the Western year only by its
 * baseYear, and toDate builds on westernYear.
 */
#include "platform/text/JapaneseEra.h"

namespace jera {

const std::vector<JapaneseEra>& eras() {
  static const std::vector<JapaneseEra> table = {
      {QStringLiteral("明治"), QStringLiteral("明"), QDate(1868, 1, 1), 1867},
      {QStringLiteral("大正"), QStringLiteral("大"), QDate(1912, 7, 30), 1911},
      {QStringLiteral("昭和"), QStringLiteral("昭"), QDate(1926, 12, 25), 1925},
      {QStringLiteral("平成"), QStringLiteral("平"), QDate(1989, 1, 8), 1988},
      {QStringLiteral("令和"), QStringLiteral("令"), QDate(2019, 5, 1), 2018},
  };
  return table;
}

const JapaneseEra* eraOf(const QDate& date) {
  if (!date.isValid()) return nullptr;
  const auto& table = eras();
  // Scans newest first, so the first era whose firstDay is not after the date wins: 1989-01-07
  // gives 昭和, era year 1989 - 1925 = 64.
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    if (date >= it->firstDay) return &*it;
  }
  return nullptr;
}

int eraYear(const QDate& date) {
  const JapaneseEra* e = eraOf(date);
  return e ? date.year() - e->baseYear : 0;
}

int westernYear(const QString& era, int year) {
  if (year < 1) return 0;
  for (const auto& e : eras()) {
    if (e.name == era || e.abbreviation == era) return e.baseYear + year;
  }
  return 0;
}

QDate toDate(const QString& era, int year, int month, int day) {
  const int y = westernYear(era, year);
  return y == 0 ? QDate() : QDate(y, month, day);
}

}  // namespace jera
