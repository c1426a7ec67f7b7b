// The date texts of the shared data module. They need the era formatting of
// the platform, kept apart from the rest of the module.

#include "core/TDM.h"
#include "platform/text/DisplayFormat.h"

QString TDM::dspDate(const QDate& Adate, int Kubun) const {
  if (!Adate.isValid()) return QString();
  auto period = [&](const QString& year, const QString& tail) {
    return QStringLiteral("%1年%2月%3日").arg(year).arg(Adate.month(), 2).arg(Adate.day(), 2) +
           tail;
  };
  if (SeirekiMode == 0) {
    switch (Kubun) {
      case 0:
        return fmt::formatDate(QStringLiteral("ggee\"年\"m\"月\"d\"日\""), Adate);
      case 1:
        return period(fmt::formatDate(QStringLiteral("ggee"), Adate), QStringLiteral("から"));
      case 2:
        return period(fmt::formatDate(QStringLiteral("ggee"), Adate), QStringLiteral("まで"));
    }
  } else if (SeirekiMode == 1) {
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
  return QString();
}
