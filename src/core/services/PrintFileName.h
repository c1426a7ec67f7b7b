#pragma once
// The file name an export of a report proposes: the report's title, the
// department and, where the report has one, its period, joined by "_", for
// example "試算表_一般会計_2024年4月～2025年3月". Spaces inside the title
// (its letter spacing, "試　算　表") are dropped.

#include <QDate>
#include <QString>

namespace core::printname {

// The period as a treasurer names it: "2024年4月～2025年3月" for whole
// months, "2024年4月" for one whole month, one date for a single day (a
// balance sheet's date), full dates otherwise ("2024年4月15日～2024年5月20日");
// empty when either end is missing.
QString periodText(const QDate& from, const QDate& to);

// Title, department and period joined by "_"; an empty part is left out.
QString make(const QString& title, const QString& department, const QDate& from = {},
             const QDate& to = {});

}  // namespace core::printname
