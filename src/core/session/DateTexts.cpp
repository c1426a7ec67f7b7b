/*
 * Builds date texts and display formats for prints and screens. dspDate writes one date in era or
 * Western style, chosen by seirekiMode. headDateFormats writes the format strings for the print
 * head's three date columns. OpenDataSet::dspDate passes the data set's own style to dspDate.
 */
#include "core/session/DateTexts.h"

#include "core/session/OpenDataSet.h"
#include "core/tables/WWW_head.h"
#include "platform/text/DisplayFormat.h"

namespace core {

QString dspDate(const QDate& Adate, int Kubun, int seirekiMode) {
  if (!Adate.isValid()) return QString();
  // Month and day are padded with blanks to width 2. For example, mode 1, kubun 1 and 5 April 2024
  // give "2024年 4月 5日から".
  auto period = [&](const QString& year, const QString& tail) {
    return QStringLiteral("%1年%2月%3日").arg(year).arg(Adate.month(), 2).arg(Adate.day(), 2) +
           tail;
  };
  if (seirekiMode == 0) {
    switch (Kubun) {
      case 0:
        return fmt::formatDate(QStringLiteral("ggee\"年\"m\"月\"d\"日\""), Adate);
      case 1:
        return period(fmt::formatDate(QStringLiteral("ggee"), Adate), QStringLiteral("から"));
      case 2:
        return period(fmt::formatDate(QStringLiteral("ggee"), Adate), QStringLiteral("まで"));
    }
  } else if (seirekiMode == 1) {
    // The year is padded with blanks to width 4, so the text keeps its width for any year below
    // 1000.
    const QString year = QStringLiteral("%1").arg(Adate.year(), 4);
    switch (Kubun) {
      case 0:
        return fmt::formatDate(QStringLiteral("yyyy\"年\"m\"月\"d\"日\""), Adate);
      case 1:
        return period(year, QStringLiteral("から"));
      case 2:
        return period(year, QStringLiteral("まで"));
    }
  }
  // Reached for a seirekiMode other than 0 or 1, and for a kubun other than 0, 1 or 2.
  return QString();
}

QMap<QString, QString> headDateFormats(int P, const QDate& from, const QDate& to, int seirekiMode) {
  namespace whead = core::tables::www::head;
  // A month or day below 10 gets a leading blank. An empty date counts as
  // two-digit (the engine's zero date is 30 December).
  auto part = [](int value, QChar letter) {
    return value > 9 || value == 0 ? QString(letter) : QStringLiteral(" ") + letter;
  };
  auto period = [&](const QString& year, const QDate& d, const QString& tail) {
    // For example, Western style with a start on 1 April 2024 gives yyyy"年" m"月" d"日から".
    return year + part(d.month(), u'm') + QStringLiteral("\"月\"") + part(d.day(), u'd') + tail;
  };
  const bool western = seirekiMode != 0;
  const QString year = western ? QStringLiteral("yyyy\"年\"") : QStringLiteral("ggee\"年\"");
  QMap<QString, QString> formats;
  formats[whead::会計期首.name()] =
      western ? QStringLiteral("yyyy' 年度") : QStringLiteral("gg''ee' 年度");
  formats[whead::自期日.name()] = period(year, from, QStringLiteral("\"日から\""));
  // With P = 1, the end is formatted as a full date with no blank padding.
  formats[whead::至期日.name()] = P == 1 ? (western ? QStringLiteral("yyyy'年'm'月'd'日'")
                                                    : QStringLiteral("gg''ee'年'm'月'd'日'"))
                                         : period(year, to, QStringLiteral("\"日まで\""));
  return formats;
}

QString OpenDataSet::dspDate(const QDate& date, int kubun) const {
  return core::dspDate(date, kubun, seirekiMode);
}

}  // namespace core
