/*
 * Converts values between the forms callers hand over and the forms stored in a column of each
 * ColumnKind. toStorage dispatches on the column's kind to one converter, turns blanks into NULL,
 * and returns no value when the input cannot be stored in that kind. fromStorage and storageToText
 * read stored values back as typed values or as text. The typed helpers (moneyToSql, dateFromSql
 * and the rest) do the same for single fields without a ColumnInfo, writing an absent or empty
 * value as a typed NULL. Dates share one stored form, yyyy-MM-dd, written by isoDateText and read
 * by parseDate.
 */
#include "platform/db/Convert.h"
#include "platform/db/VariantKind.h"

#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "platform/db/Cp932.h"

namespace db {
namespace {

// The one null returned for every blank input: an invalid QVariant.
const QVariant kNull;

bool isAscii(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isNumber(const QVariant& v) { return isNumericVariant(v); }

bool isIntegral(const QVariant& v) { return isIntegerVariant(v); }

// Blank means nothing to store: a null or invalid variant, empty text or bytes, an empty Amount,
// or an invalid date, time or date-time; zero and false are not blank.
bool isBlank(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return true;
  const int id = v.metaType().id();
  if (id == QMetaType::QString) return v.toString().isEmpty();
  if (id == QMetaType::QByteArray) return v.toByteArray().isEmpty();
  if (v.metaType() == QMetaType::fromType<Amount>()) return v.value<Amount>().isEmpty();
  if (id == QMetaType::QDate) return !v.toDate().isValid();
  if (id == QMetaType::QDateTime) return !v.toDateTime().isValid();
  if (id == QMetaType::QTime) return !v.toTime().isValid();
  return false;
}

std::optional<QVariant> money(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<Amount>())
    return QVariant(qlonglong(v.value<Amount>().raw()));
  // A bool is refused as money before the numeric cases are tried.
  if (v.metaType().id() == QMetaType::Bool) return std::nullopt;
  if (isIntegral(v)) {
    const qlonglong yen = v.toLongLong();
    // Whole yen are bounded at 900 000 000 000 000 either way before being multiplied by
    // Amount::kScale; outside that bound the value is refused.
    if (yen > 900'000'000'000'000LL || yen < -900'000'000'000'000LL) return std::nullopt;
    return QVariant(qlonglong(yen * Amount::kScale));
  }
  if (isNumber(v)) {
    const double d = v.toDouble();
    // A double is refused when it is not finite or exceeds 9e14 in size; otherwise
    // Amount::fromDouble turns it into raw units.
    if (!std::isfinite(d) || std::fabs(d) > 9e14) return std::nullopt;
    return QVariant(qlonglong(Amount::fromDouble(d).raw()));
  }
  // Any other type goes through its text; an unparsable or empty amount is refused rather than
  // stored as NULL.
  const auto a = Amount::parse(v.toString());
  if (!a || a->isEmpty()) return std::nullopt;
  return QVariant(qlonglong(a->raw()));
}

// Range of the declared integer type: SMALLINT 16 bits, INTEGER 32 bits, others 64.
bool inRange(const ColumnInfo& c, qlonglong n) {
  // For example, 40000 fails for a SMALLINT column and 3000000000 for an INT or INTEGER one, and
  // toStorage then refuses the value; BIGINT and any other name take the whole qlonglong range.
  const QStringView declared = QStringView(c.declaredType).trimmed();
  // An ASCII type name is compared without making an upper-case copy.
  const bool ascii = isAscii(declared);
  // A non-ASCII name is upper-cased and compared exactly.
  const QString upper = ascii ? QString() : declared.toString().toUpper();
  const auto is = [&](QLatin1StringView name) {
    if (!ascii) return upper == name;
    // Equal length plus a case-blind compare: "int" matches INT, "integer" does not.
    return declared.size() == name.size() && declared.compare(name, Qt::CaseInsensitive) == 0;
  };
  if (is(QLatin1StringView("SMALLINT"))) return n >= -32768 && n <= 32767;
  if (is(QLatin1StringView("INTEGER")) || is(QLatin1StringView("INT")))
    return n >= -2147483648LL && n <= 2147483647LL;
  return true;
}

std::optional<QVariant> integerValue(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<Amount>())
    return QVariant(qlonglong(v.value<Amount>().yen()));
  if (v.metaType().id() == QMetaType::Bool) return QVariant(qlonglong(v.toBool() ? 1 : 0));
  if (isIntegral(v)) return QVariant(v.toLongLong());
  if (isNumber(v)) {
    const double d = v.toDouble();
    // A double counts only when it is finite, whole and within 9e18 in size: 3.0 gives 3, while
    // 2.5 is refused.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9e18) return std::nullopt;
    return QVariant(qlonglong(d));
  }
  bool ok = false;
  // Text is trimmed and read as a plain integer: " 42 " gives 42, while "1,000" and "2.0" are
  // refused.
  const qlonglong n = v.toString().trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return QVariant(n);
}

std::optional<QVariant> floating(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<Amount>()) return QVariant(v.value<Amount>().toDouble());
  if (v.metaType().id() == QMetaType::Bool) return QVariant(v.toBool() ? 1.0 : 0.0);
  if (isNumber(v)) return QVariant(v.toDouble());
  QString t = v.toString().trimmed();
  // Thousands commas are dropped before parsing, so "1,234.5" gives 1234.5; text that reads as
  // infinite or NaN is refused.
  t.remove(QLatin1Char(','));
  bool ok = false;
  const double d = t.toDouble(&ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return QVariant(d);
}

// A valid date in its stored form "yyyy-MM-dd", as QDate::toString(Qt::ISODate)
// writes it, without the formatter for the years it writes with four digits.
QString isoDateText(const QDate& date) {
  int y = 0, m = 0, d = 0;
  date.getDate(&y, &m, &d);
  // Years outside 1 to 9999 go to QDate::toString. Inside that range each digit is written by
  // hand: year 987, month 3, day 5 gives 0987-03-05.
  if (y < 1 || y > 9999) return date.toString(Qt::ISODate);
  const auto digit = [](int n) { return QChar(char16_t(u'0' + n)); };
  const QChar text[10] = {digit(y / 1000), digit(y / 100 % 10), digit(y / 10 % 10), digit(y % 10),
                          QChar(u'-'),     digit(m / 10),       digit(m % 10),      QChar(u'-'),
                          digit(d / 10),   digit(d % 10)};
  return QString(text, 10);
}

QDate parseDate(const QString& text) {
  // The stored form "yyyy-MM-dd" read without the format parser.
  if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
    int n[3] = {0, 0, 0};
    bool digits = true;
    // The loop stops after the first non-digit, and the part it spoiled is ignored because digits
    // is then false.
    for (qsizetype i = 0; i < 10 && digits; ++i) {
      if (i == 4 || i == 7) continue;
      const char16_t c = text[i].unicode();
      digits = c >= u'0' && c <= u'9';
      int& part = n[i < 4 ? 0 : i < 7 ? 1 : 2];
      part = part * 10 + (c - u'0');
    }
    if (digits) {
      const QDate d(n[0], n[1], n[2]);
      if (d.isValid()) return d;
    }
  }
  const QString t = text.trimmed();
  // The fallback trims first and tries dashed and slashed forms, with and without leading zeros,
  // then an ISO date-time whose date part is kept; if nothing matches, the date is invalid.
  for (const char* f : {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy/M/d", "yyyy-M-d"}) {
    const QDate d = QDate::fromString(t, QLatin1String(f));
    if (d.isValid()) return d;
  }
  const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
  return dt.isValid() ? dt.date() : QDate();
}

std::optional<QVariant> date(const QVariant& v) {
  QDate d;
  // Only date, date-time, string and byte-array values are read; any other type, numbers included,
  // leaves the date invalid and is refused.
  const int id = v.metaType().id();
  if (id == QMetaType::QDate) {
    d = v.toDate();
  } else if (id == QMetaType::QDateTime) {
    d = v.toDateTime().date();
  } else if (id == QMetaType::QString || id == QMetaType::QByteArray) {
    d = parseDate(v.toString());
  }
  if (!d.isValid()) return std::nullopt;
  return QVariant(isoDateText(d));
}

std::optional<QVariant> time(const QVariant& v) {
  QTime t;
  const int id = v.metaType().id();
  if (id == QMetaType::QTime) {
    t = v.toTime();
  } else if (id == QMetaType::QDateTime) {
    t = v.toDateTime().time();
  } else if (id == QMetaType::QString) {
    // Only ISO text is read as a time; the stored form keeps whole seconds and drops any
    // milliseconds.
    t = QTime::fromString(v.toString().trimmed(), Qt::ISODate);
  }
  if (!t.isValid()) return std::nullopt;
  return QVariant(t.toString(QStringLiteral("HH:mm:ss")));
}

std::optional<QVariant> dateTime(const QVariant& v) {
  QDateTime dt;
  const int id = v.metaType().id();
  if (id == QMetaType::QDateTime) {
    dt = v.toDateTime();
  } else if (id == QMetaType::QDate) {
    // A date alone becomes midnight of that day; text not in ISO form is tried as a date, again at
    // midnight.
    dt = QDateTime(v.toDate(), QTime(0, 0));
  } else if (id == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) {
      const QDate d = parseDate(s);
      if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
  }
  if (!dt.isValid()) return std::nullopt;
  // The stored form has no time zone and no milliseconds.
  return QVariant(dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
}

std::optional<QVariant> boolean(const QVariant& v) {
  if (v.metaType().id() == QMetaType::Bool) return QVariant(v.toBool() ? 1 : 0);
  // Any non-zero number is true; text is trimmed and lower-cased, so "TRUE" and " 0 " are read
  // while "yes" is refused.
  if (isNumber(v)) return QVariant(v.toDouble() != 0 ? 1 : 0);
  const QString t = v.toString().trimmed().toLower();
  if (t == QLatin1String("true") || t == QLatin1String("1")) return QVariant(1);
  if (t == QLatin1String("false") || t == QLatin1String("0")) return QVariant(0);
  return std::nullopt;
}

QString textOf(const QVariant& v) {
  const int id = v.metaType().id();
  if (v.metaType() == QMetaType::fromType<Amount>()) return v.value<Amount>().plainText();
  if (id == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
  if (id == QMetaType::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written 0.3.
  if (id == QMetaType::Double || id == QMetaType::Float)
    return QString::number(v.toDouble(), 'g', 15);
  return v.toString();
}

}  // namespace

std::optional<QVariant> toStorage(const ColumnInfo& column, const QVariant& value) {
  // Blank input is NULL in every kind.
  if (isBlank(value)) return kNull;
  // For the non-text kinds, a text of only spaces also counts as blank; Text, Other and Blob
  // columns keep it.
  if (column.kind != ColumnKind::Text && column.kind != ColumnKind::Other &&
      column.kind != ColumnKind::Blob && value.metaType().id() == QMetaType::QString &&
      value.toString().trimmed().isEmpty())
    return kNull;
  switch (column.kind) {
    case ColumnKind::Money:
      return money(value);
    case ColumnKind::Integer: {
      const auto n = integerValue(value);
      // An integer outside the declared type's range is refused, not clipped.
      if (n && !inRange(column, n->toLongLong())) return std::nullopt;
      return n;
    }
    case ColumnKind::Float:
      return floating(value);
    case ColumnKind::Date:
      return date(value);
    case ColumnKind::Time:
      return time(value);
    case ColumnKind::DateTime:
      return dateTime(value);
    case ColumnKind::Boolean:
      return boolean(value);
    case ColumnKind::Text: {
      const QString t = textOf(value);
      // An empty text is stored as NULL.
      if (t.isEmpty()) return kNull;
      // A text of at most half the width's characters fits (two bytes a
      // character at most) and is kept as it is.
      if (column.width <= 0 || t.size() * 2 <= column.width) return QVariant(t);
      // An ASCII text takes a byte a character.
      if (t.size() <= column.width && isAscii(t)) return QVariant(t);
      // Longer texts are passed to cp932::leftBytes with the width. With width 40, thirty ASCII
      // characters are kept whole above, while thirty non-ASCII characters come here.
      return QVariant(cp932::leftBytes(t, column.width));
    }
    case ColumnKind::Blob:
      if (value.metaType().id() == QMetaType::QByteArray) return value;
      // A value that is not bytes is stored as the UTF-8 bytes of its text.
      return QVariant(value.toString().toUtf8());
    case ColumnKind::Other:
      break;
  }
  // With no kind to follow, amounts, dates and bools are stored as their text from textOf; other
  // values pass unchanged.
  if (value.metaType() == QMetaType::fromType<Amount>() ||
      value.metaType().id() == QMetaType::QDate || value.metaType().id() == QMetaType::Bool)
    return QVariant(textOf(value));
  return value;
}

QVariant fromStorage(const ColumnInfo& column, const QVariant& stored) {
  // NULL reads back as an invalid QVariant in every kind.
  if (stored.isNull()) return QVariant();
  switch (column.kind) {
    case ColumnKind::Money:
      return QVariant::fromValue(moneyFromSql(stored));
    case ColumnKind::Integer:
      return QVariant(stored.toLongLong());
    case ColumnKind::Float:
      return QVariant(stored.toDouble());
    case ColumnKind::Date:
      return QVariant(dateFromSql(stored));
    case ColumnKind::Time:
      // Time and date-time text is read as ISO; text in any other form gives an invalid value.
      return QVariant(QTime::fromString(stored.toString(), Qt::ISODate));
    case ColumnKind::DateTime:
      return QVariant(QDateTime::fromString(stored.toString(), Qt::ISODate));
    case ColumnKind::Boolean:
      return QVariant(stored.toLongLong() != 0);
    case ColumnKind::Text:
      return QVariant(stored.toString());
    case ColumnKind::Blob:
      return QVariant(stored.toByteArray());
    case ColumnKind::Other:
      break;
  }
  return stored;
}

QString storageToText(const ColumnInfo& column, const QVariant& stored) {
  if (stored.isNull()) return QString();
  switch (column.kind) {
    case ColumnKind::Money:
      return moneyFromSql(stored).plainText();
    case ColumnKind::Boolean:
      return stored.toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0");
    case ColumnKind::Float:
      return QString::number(stored.toDouble(), 'g', 15);
    default:
      return stored.toString();
  }
}

QVariant moneyToSql(const Amount& amount) {
  // An empty amount becomes a NULL typed as qlonglong rather than an untyped one.
  return amount.isEmpty() ? QVariant(QMetaType::fromType<qlonglong>())
                          : QVariant(qlonglong(amount.raw()));
}

Amount moneyFromSql(const QVariant& stored) {
  if (stored.isNull()) return Amount();
  // A stored double is rounded to the nearest raw unit, halves away from zero: 12.6 gives 13 and
  // -2.5 gives -3.
  if (stored.metaType().id() == QMetaType::Double)
    return Amount::fromRaw(qint64(std::llround(stored.toDouble())));
  return Amount::fromRaw(stored.toLongLong());
}

QVariant moneyToSql(std::optional<qint64> raw) { return moneyToSql(Amount::fromRaw(raw)); }

std::optional<qint64> rawMoneyFromSql(const QVariant& stored) {
  return moneyFromSql(stored).rawOptional();
}

QVariant dateToSql(const QDate& date) {
  return date.isValid() ? QVariant(isoDateText(date)) : QVariant(QMetaType::fromType<QString>());
}

QDate dateFromSql(const QVariant& stored) {
  if (stored.isNull()) return QDate();
  if (stored.metaType().id() == QMetaType::QDate) return stored.toDate();
  return parseDate(stored.toString());
}

QDate dateFromText(std::string_view t) {
  // The digit reader runs only after the length check, so it never reads past the ten characters.
  const auto digits = [&t](std::size_t from, std::size_t n, int& out) {
    out = 0;
    for (std::size_t i = from; i < from + n; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      out = out * 10 + (t[i] - '0');
    }
    return true;
  };
  int y = 0, m = 0, d = 0;
  if (t.size() == 10 && t[4] == '-' && t[7] == '-' && digits(0, 4, y) && digits(5, 2, m) &&
      digits(8, 2, d) && QDate::isValid(y, m, d))
    return QDate(y, m, d);
  // Any other form is decoded as UTF-8 and read by dateFromSql, which falls to parseDate.
  return dateFromSql(QString::fromUtf8(t.data(), qsizetype(t.size())));
}

QVariant boolToSql(std::optional<bool> value) {
  // No value gives a NULL typed as int; true and false give 1 and 0.
  return value ? QVariant(*value ? 1 : 0) : QVariant(QMetaType::fromType<int>());
}

std::optional<bool> boolFromSql(const QVariant& stored) {
  if (stored.isNull()) return std::nullopt;
  return stored.toLongLong() != 0;
}

QVariant textToSql(const QString& text, int widthBytes) {
  // Empty text is stored as a NULL typed as QString.
  if (text.isEmpty()) return QVariant(QMetaType::fromType<QString>());
  // A positive width passes the text through cp932::leftBytes with that width; a width of 0 or
  // less keeps it whole.
  return QVariant(widthBytes > 0 ? cp932::leftBytes(text, widthBytes) : text);
}

QVariant intToSql(std::optional<qint64> value) {
  return value ? QVariant(qlonglong(*value)) : QVariant(QMetaType::fromType<qlonglong>());
}

std::optional<qint64> intFromSql(const QVariant& stored) {
  if (stored.isNull()) return std::nullopt;
  return stored.toLongLong();
}

}  // namespace db
