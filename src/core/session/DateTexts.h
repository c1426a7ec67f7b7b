#pragma once
// The date texts of prints and screens by the data set's date style
// (0 era dates, 1 Western years).

#include <QDate>
#include <QMap>
#include <QString>

namespace core {

// Kubun 0 full date, 1 period start ("…日から"), 2 period end ("…日まで");
// any other style or kubun gives "".
QString dspDate(const QDate& date, int kubun, int seirekiMode);

// The display formats of the print head's 会計期首, 自期日 and 至期日 for a
// period (a month or day below 10 gets a leading blank); p = 1 shows 至期日 as
// a plain date.
QMap<QString, QString> headDateFormats(int p, const QDate& from, const QDate& to, int seirekiMode);

}  // namespace core
