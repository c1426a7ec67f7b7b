/*
 * make strips every space from title and department, appends periodText's result and joins the
 * non-empty parts with "_"; periodText picks the shortest form that still names the period
 * exactly.
 */
#include "core/services/PrintFileName.h"

#include <QStringList>

namespace core::printname {

namespace {

QString withoutSpaces(const QString& text) {
  QString out;
  for (const QChar c : text)
    if (!c.isSpace()) out += c;
  return out;
}

QString month(const QDate& d) { return QStringLiteral("%1年%2月").arg(d.year()).arg(d.month()); }

QString day(const QDate& d) {
  return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
}

}  // namespace

QString periodText(const QDate& from, const QDate& to) {
  if (!from.isValid() || !to.isValid()) return {};
  if (from == to) return day(from);
  // From the 1st to the last day of a month: 2024-04-01 to 2025-03-31 gives two months joined by
  // "～", 2024-04-01 to 2024-04-30 a single month.
  const bool wholeMonths = from.day() == 1 && to.day() == to.daysInMonth();
  if (!wholeMonths) return day(from) + QStringLiteral("～") + day(to);
  if (from.year() == to.year() && from.month() == to.month()) return month(from);
  return month(from) + QStringLiteral("～") + month(to);
}

QString make(const QString& title, const QString& department, const QDate& from, const QDate& to) {
  QStringList parts;
  for (const QString& part :
       {withoutSpaces(title), withoutSpaces(department), periodText(from, to)})
    if (!part.isEmpty()) parts << part;
  return parts.join(QLatin1Char('_'));
}

}  // namespace core::printname
