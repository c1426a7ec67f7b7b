/*
 * Turns a data value into printed text according to a ValueFormat. Amounts are tried first, then
 * other numbers, then dates, times and booleans. Anything else prints as its text, which is read
 * again as a date, date-time or number when the pattern is not a Format pattern. isFormatPattern
 * tells Format patterns (a % directive) from FormatFloat ones, and the fmt functions do the
 * formatting.
 */
#include "platform/report/ValueFormat.h"
#include "platform/db/VariantKind.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include "platform/text/DisplayFormat.h"

namespace report {
namespace {

bool isNumber(const QVariant& v) { return db::isNumericVariant(v); }

bool isIntegral(const QVariant& v) { return db::isIntegerVariant(v); }

// Shortest text of a double, as FloatToStr gives it (15 significant digits).
QString plainDouble(double d) {
  QString s = QString::number(d, 'g', 15);
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return s;
}

}  // namespace

bool isFormatPattern(const QString& pattern) {
  // Matches "%2.0n" and "%d件" but not "#,0".
  static const QRegularExpression directive(
      QStringLiteral("%(\\d+:)?-?\\d*(\\.\\d*)?[dDuUxXsSfFnNmMgGeE]"));
  // A report prints many values with the same few patterns.
  thread_local QHash<QString, bool> known;
  const auto it = known.constFind(pattern);
  if (it != known.cend()) return *it;
  const bool is = pattern.contains(directive);
  // At most 256 patterns are remembered per thread; past that, new patterns are tested on each
  // call.
  if (known.size() < 256) known.insert(pattern, is);
  return is;
}

QString formatValue(const QVariant& value, const ValueFormat& f) {
  if (value.isNull() || !value.isValid()) return QString();

  // Amounts held as text are read through toLongLong.
  if (f.amount && (isNumber(value) || value.typeId() == QMetaType::QString)) {
    const qint64 raw = value.toLongLong();
    if (f.hideZeros && raw == 0) return QString();
    // A raw value of 12345000 is 1234.5 yen.
    const double yen = double(raw) / 10000.0;
    if (f.pattern.isEmpty()) return plainDouble(yen);
    if (isFormatPattern(f.pattern)) {
      // A whole number of yen within the fifteen digits a double's text keeps
      // formats the same as an integer, without the double's decimal expansion.
      constexpr qint64 kExactYen = 1000000000000000;
      // A raw value of 15000000 is exactly 1500 yen and goes to the formatter as the integer 1500.
      if (raw % 10000 == 0 && raw / 10000 < kExactYen && raw / 10000 > -kExactYen)
        return fmt::format(f.pattern, {QVariant::fromValue(qlonglong(raw / 10000))});
      return fmt::format(f.pattern, {yen});
    }
    // A FormatFloat pattern gets the raw value, in 1/10000 yen.
    return fmt::formatAmount(f.pattern, raw);
  }
  if (isNumber(value)) {
    if (f.hideZeros && value.toDouble() == 0) return QString();
    if (f.pattern.isEmpty())
      return isIntegral(value) ? value.toString() : plainDouble(value.toDouble());
    if (isFormatPattern(f.pattern)) return fmt::format(f.pattern, {value});
    return fmt::formatFloat(f.pattern, value.toDouble());
  }
  switch (value.typeId()) {
    case QMetaType::QDate:
      return f.pattern.isEmpty() ? value.toDate().toString(QStringLiteral("yyyy/MM/dd"))
                                 : fmt::formatDate(f.pattern, value.toDate());
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      if (!f.pattern.isEmpty()) return fmt::formatDateTime(f.pattern, dt);
      // A date-time at midnight prints its date only.
      return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy/MM/dd"))
                                      : dt.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
    }
    case QMetaType::QTime:
      // A time given a pattern is set on 1899-12-30, UTC, so that the date-time formatter can take
      // it.
      return f.pattern.isEmpty()
                 ? value.toTime().toString(QStringLiteral("H:mm:ss"))
                 : fmt::formatDateTime(f.pattern,
                                       QDateTime(QDate(1899, 12, 30), value.toTime(), Qt::UTC));
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
      // Byte arrays always print as nothing.
      return QString();
    default:
      break;
  }
  const QString text = value.toString();
  if (f.pattern.isEmpty()) return text;
  if (isFormatPattern(f.pattern)) return fmt::format(f.pattern, {text});
  // Text read from a DATE column ("yyyy-MM-dd") or a number held as text.
  const QDate date = QDate::fromString(text, Qt::ISODate);
  if (date.isValid()) return fmt::formatDate(f.pattern, date);
  const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODate);
  if (dateTime.isValid()) return fmt::formatDateTime(f.pattern, dateTime);
  bool ok = false;
  const double number = text.toDouble(&ok);
  // Re-enters with the parsed double, so the number branches format it.
  if (ok) return formatValue(number, f);
  return text;
}

}  // namespace report
