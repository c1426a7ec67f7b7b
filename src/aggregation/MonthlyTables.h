#pragma once
// The month columns of the monthly totals tables Mtukibetu and Mtukibetu2 of
// 'WWW', and the periods their layout can hold.
//
// Column order, fixed because the readers address columns by position:
//   Mtukibetu:  code, 科目名, FlgA … FlgL, FlgAN, kubun, dumy, 前残高 (17),
//               the month columns from position 18, 計 at 18 + N;
//   Mtukibetu2: SNo, 科目名, FlgA … FlgL, FlgAN, kubun, Code (16), 前残高 (17),
//               the month columns from position 18, 計 at 18 + N.
// A month column is named by a full-width space, the month number and "月"
// ("　4月"); a journal line dated year y, month m lies at position
// 18 + (y − Sy) × 12 + (m − Sm) for a period starting in year Sy, month Sm.

#include <QDate>
#include <QString>
#include <QStringList>

namespace aggregation {

constexpr int kFirstMonthColumn = 18;

// The month columns of the period S … E in a fiscal year starting at K: the
// months counted from K's calendar year (a month of a later year counts 12
// more), one column per month from the start's to the end's; none when the end
// comes before the start.
QStringList monthCaptions(const QDate& K, const QDate& S, const QDate& E);

// The name of month m's column ("　4月").
QString monthCaption(int m);

// Why the layout cannot hold the period S … E of the fiscal year starting at K
// (the start after the end, more than twelve months, or months outside January
// of K's year to December of the next year); empty when it can.
QString periodRefusal(const QDate& K, const QDate& S, const QDate& E);

}  // namespace aggregation
