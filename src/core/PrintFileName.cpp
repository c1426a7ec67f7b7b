/*
 * Builds print and export document names from a title, a department and a period, joining the
 * non-empty parts with underscores. withPrintHeadPeriod takes the period from the work folder's
 * print head. withDepartment uses only the current department. Both fall back to the bare title
 * when no data module exists.
 */
#include "core/PrintFileName.h"

#include <QSqlRecord>
#include <QStringList>

#include "core/TDM.h"
#include "core/tables/WWW_head.h"
#include "platform/db/Db.h"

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

// An invalid date on either side gives an empty text, which make then drops. For example,
// 2024-04-01..2025-03-31 covers whole months and gives "2024年4月～2025年3月", 2024-04-01..2024-04-30
// gives "2024年4月", and 2024-04-05..2024-04-20 gives the two full days.
QString periodText(const QDate& from, const QDate& to) {
  if (!from.isValid() || !to.isValid()) return {};
  if (from == to) return day(from);
  const bool wholeMonths = from.day() == 1 && to.day() == to.daysInMonth();
  if (!wholeMonths) return day(from) + QStringLiteral("～") + day(to);
  if (from.year() == to.year() && from.month() == to.month()) return month(from);
  return month(from) + QStringLiteral("～") + month(to);
}

// Empty parts are skipped, so no doubled or trailing underscores appear: ("収支 計算書", "本部", invalid
// dates) gives "収支計算書_本部".
QString make(const QString& title, const QString& department, const QDate& from, const QDate& to) {
  QStringList parts;
  for (const QString& part :
       {withoutSpaces(title), withoutSpaces(department), periodText(from, to)})
    if (!part.isEmpty()) parts << part;
  return parts.join(QLatin1Char('_'));
}

QString withPrintHeadPeriod(const QString& title) {
  if (!hasDM()) return make(title, QString());
  QDate from, to;
  // If the head cannot be read, from and to stay invalid, so periodText gives an empty part.
  try {
    const QSqlRecord head = DM().DS_head();
    from = db::dateFromSql(head.value(core::tables::www::head::自期日.name()));
    to = db::dateFromSql(head.value(core::tables::www::head::至期日.name()));
  } catch (const db::DbError&) {
    // Without a print head the name has no period.
  }
  return make(title, DM().CurBumonName, from, to);
}

QString withDepartment(const QString& title) {
  return make(title, hasDM() ? DM().CurBumonName : QString());
}

}  // namespace core::printname
