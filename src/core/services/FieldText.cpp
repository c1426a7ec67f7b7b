/*
 * Converts between stored column values and their plain text, choosing the conversion by
 * column.kind. asString renders a value read from the database, and fromString parses text from a
 * file into the stored form. Both directions rely on the db helpers' stored encodings and must
 * stay in step with them. Kinds without their own case fall through to db::toStorage, or to
 * QVariant's text.
 */
#include "core/services/FieldText.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <optional>

#include "platform/db/Amount.h"
#include "platform/db/Convert.h"
#include "platform/db/Cp932.h"

namespace core {

QString floatToStr(double value) {
  // Zero of either sign gives "0", and infinities or NaN give an empty text.
  if (value == 0 || !std::isfinite(value)) return value == 0 ? QStringLiteral("0") : QString();
  // d.dddddddddddddde±XX: 15 significant digits and the decimal exponent.
  const QString e = QString::number(std::fabs(value), 'e', 14);
  const qsizetype ePos = e.indexOf(u'e');
  // Trailing mantissa zeros are dropped: 0.1 gives digits "1" and exponent -1.
  QString digits = e.left(ePos).remove(u'.');
  const int exponent = e.mid(ePos + 1).toInt();
  while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);

  QString text;
  // Exponents of 15 and up, or below -4, use E notation: 1e20 gives "1E20" and 1.5e-6 gives
  // "1.5E-6", while 0.0001 stays fixed.
  if (exponent >= 15 || exponent < -4) {
    text = digits.left(1);
    if (digits.size() > 1) text += u'.' + digits.mid(1);
    text += u'E' + QString::number(exponent);
  } else if (exponent < 0) {
    // 0.0123 has exponent -2 and digits "123", giving "0.0123".
    text = QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
  } else if (digits.size() <= exponent + 1) {
    // Whole numbers are padded: 1200 has digits "12" and exponent 3, giving "1200".
    text = digits + QString(exponent + 1 - digits.size(), u'0');
  } else {
    // The point goes after exponent+1 digits: 1234.5 gives "1234.5".
    text = digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
  }
  return value < 0 ? u'-' + text : text;
}

QString asString(const db::ColumnInfo& column, const QVariant& stored) {
  if (stored.isNull()) return QString();
  switch (column.kind) {
    case db::ColumnKind::Money:
      return db::moneyFromSql(stored).plainText();
    case db::ColumnKind::Date:
      return db::dateFromSql(stored).toString(QStringLiteral("yyyy/MM/dd"));
    case db::ColumnKind::DateTime: {
      const QDateTime dt = db::fromStorage(column, stored).toDateTime();
      return dt.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
    }
    case db::ColumnKind::Time:
      return db::fromStorage(column, stored).toTime().toString(QStringLiteral("H:mm:ss"));
    case db::ColumnKind::Boolean: {
      const auto b = db::boolFromSql(stored);
      // A value boolFromSql cannot read gives an empty text, like NULL.
      return b ? (*b ? QStringLiteral("True") : QStringLiteral("False")) : QString();
    }
    case db::ColumnKind::Float:
      return floatToStr(stored.toDouble());
    case db::ColumnKind::Integer:
      return QString::number(stored.toLongLong());
    case db::ColumnKind::Blob:
      return cp932::decode(stored.toByteArray());
    case db::ColumnKind::Text:
    case db::ColumnKind::Other:
      break;
  }
  // A stored double in a text or other column keeps the same 15-digit form.
  if (stored.typeId() == QMetaType::Double) return floatToStr(stored.toDouble());
  return stored.toString();
}

namespace {

std::optional<QVariant> refuse(const QString& text, const db::ColumnInfo& column,
                               const QString& what, QString* error) {
  if (error) {
    *error =
        QStringLiteral("'%1' は%2として正しくありません（項目 %3）。").arg(text, what, column.name);
  }
  return std::nullopt;
}

// A date written as three runs of ASCII digits, blanks around it
// ("2024/4/1"), read without splitting: the date those numbers make, invalid
// when they make none. nullopt for any other text, which the general reading
// below takes.
std::optional<QDate> plainDate(const QString& text) {
  const QStringView t = QStringView(text).trimmed();
  int ymd[3] = {0, 0, 0};
  int part = 0;
  int digits = 0;  // of the current part
  for (const QChar c : t) {
    if (c == u'/') {
      // A slash with no digits before it, or a fourth part, makes the text not a plain date.
      if (digits == 0 || ++part > 2) return std::nullopt;
      digits = 0;
    } else if (c >= u'0' && c <= u'9') {
      // Nine digits at most keeps each part within an int.
      if (++digits > 9) return std::nullopt;  // beyond what a part can hold
      ymd[part] = ymd[part] * 10 + (c.unicode() - u'0');
    } else {
      return std::nullopt;
    }
  }
  if (part != 2 || digits == 0) return std::nullopt;
  // QDate is built straight from the numbers, so 2024/2/30 gives an invalid date. fromString then
  // refuses it instead of trying the general reading.
  return QDate(ymd[0], ymd[1], ymd[2]);
}

}  // namespace

std::optional<QVariant> fromString(const db::ColumnInfo& column, const QString& text,
                                   QString* error) {
  // Only a truly empty text is NULL. Blanks alone go on to the kind's own parsing.
  if (text.isEmpty()) return QVariant();
  switch (column.kind) {
    case db::ColumnKind::Boolean: {
      const QString t = text.trimmed();
      // Any non-empty prefix in any case is accepted: "t" and "TRU" give 1, "F" gives 0.
      if (!t.isEmpty() && QStringLiteral("true").startsWith(t, Qt::CaseInsensitive))
        return QVariant(1);
      if (!t.isEmpty() && QStringLiteral("false").startsWith(t, Qt::CaseInsensitive))
        return QVariant(0);
      return refuse(text, column, QStringLiteral("論理値"), error);
    }
    case db::ColumnKind::Date: {
      if (const std::optional<QDate> d = plainDate(text)) {
        if (d->isValid()) return db::dateToSql(*d);
        return refuse(text, column, QStringLiteral("日付"), error);
      }
      // Other texts need exactly three slash-separated parts, each read by QString::toInt, and
      // must make a valid date.
      const QStringList parts = text.trimmed().split(u'/');
      bool ok = parts.size() == 3;
      int ymd[3] = {0, 0, 0};
      for (int i = 0; ok && i < 3; ++i) ymd[i] = parts[i].toInt(&ok);
      const QDate d = ok ? QDate(ymd[0], ymd[1], ymd[2]) : QDate();
      if (!d.isValid()) return refuse(text, column, QStringLiteral("日付"), error);
      return db::dateToSql(d);
    }
    case db::ColumnKind::Integer:
    case db::ColumnKind::Float:
    case db::ColumnKind::Money: {
      // Plain numbers; thousands separators are allowed.
      const QString t = text.trimmed().remove(u',');
      bool ok = false;
      if (column.kind == db::ColumnKind::Integer) {
        const qlonglong v = t.toLongLong(&ok);
        if (ok) {
          // A number that parses but that db::toStorage will not take for the column is refused as
          // an integer.
          if (const auto stored = db::toStorage(column, QVariant(v))) return *stored;  // range
        }
        return refuse(text, column, QStringLiteral("整数"), error);
      }
      const double v = t.toDouble(&ok);
      if (!ok || !std::isfinite(v)) {
        return refuse(text, column, QStringLiteral("数値"), error);
      }
      if (column.kind == db::ColumnKind::Float) return QVariant(v);
      // As far as an amount reaches (Amount::fromDouble gives none beyond).
      if (std::fabs(v) > 9e14) return refuse(text, column, QStringLiteral("金額"), error);
      const auto exact = Amount::parse(t);
      // Amount::parse is tried on the comma-free text first; the double is used only when it
      // yields nothing.
      const Amount a = exact ? *exact : Amount::fromDouble(v);
      return db::moneyToSql(a);
    }
    case db::ColumnKind::Time:
    case db::ColumnKind::DateTime:
    case db::ColumnKind::Text:
    case db::ColumnKind::Blob:
    case db::ColumnKind::Other:
      break;
  }
  // Times, date-times, texts, blobs and other kinds go through db::toStorage; a refusal names the
  // kind with db::kindName.
  if (const auto v = db::toStorage(column, text)) return *v;
  return refuse(text, column, db::kindName(column.kind), error);
}

}  // namespace core
