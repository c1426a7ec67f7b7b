#pragma once
// Display formats shared by screens, grids, typed edit boxes and reports,
// compatible with the Delphi patterns the program's texts are written in.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace fmt {

// Delphi FormatFloat-compatible number patterns: "0" digit, "#" optional digit,
// "." decimal point, "," thousands separators, sections "pos;neg;zero", quoted
// literals '...' and "...", any other character literal. "#,#" shows 0 as "",
// "#,0;△#,0;#,0" shows -1234 as "△1,234". Rounds half away from zero on the
// decimal digits of the value (15 significant digits).
QString formatFloat(const QString& pattern, double value);
// The same patterns on an amount held as yen × 10000 (exact, no float rounding).
QString formatAmount(const QString& pattern, qint64 raw);

// Delphi FormatDateTime-compatible: yyyy yy, m mm (minutes when following h/hh),
// mmm mmmm, d dd ddd dddd ddddd dddddd, h hh, n nn, s ss, z zzz, t tt, c,
// am/pm a/p ampm, g gg (era abbreviation and name), e ee (era year, "ee" two
// digits), "/" and ":" separators, quoted literals (an unterminated quote runs
// to the end). Invalid values give an empty text.
QString formatDateTime(const QString& pattern, const QDateTime& value);
QString formatDate(const QString& pattern, const QDate& value);

// Delphi Format subset: %[index:][-][width][.precision]type with types
// d u x s f n m g e and "%%". Widths count a double-width character as two
// columns, as the fixed-pitch listings expect.
QString format(const QString& pattern, const QVariantList& args);

}  // namespace fmt
