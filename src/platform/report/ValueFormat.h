#pragma once
// How a data value prints: with a display format (FormatFloat patterns such as
// "#,0", Format patterns such as "%2.0n", FormatDateTime patterns for dates) or,
// without one, in the program's plain notation (dates "yyyy/mm/dd").

#include <QString>
#include <QVariant>

namespace report {

struct ValueFormat {
  QString pattern;
  bool amount = false;     // the value is an amount in 1/10000 yen
  bool hideZeros = false;  // a numeric zero prints as nothing
};

QString formatValue(const QVariant& value, const ValueFormat& format);

// True for a Delphi Format pattern ("%2.0n", "%d件"), false for a FormatFloat one.
bool isFormatPattern(const QString& pattern);

}  // namespace report
