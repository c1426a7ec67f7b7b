/*
 * Converts money held as 1/10000-yen units to and from doubles and text, and does the arithmetic
 * on it. Blank text parses to an empty amount, which stays apart from zero. Display shows both
 * empty and zero as an empty cell. Sums go through the checked helpers, so a result beyond 64 bits
 * throws AmountOverflow instead of wrapping.
 */
#include "platform/db/Amount.h"

#include <cmath>

namespace {

// A comma goes before digit i when the count of digits from i to the end is a multiple of three:
// 1234567 (n = 7) gets commas before i = 1 and i = 4, giving "1,234,567". A minus sign would be
// counted as a digit, hence v >= 0.
QString groupThousands(qint64 v) {  // v >= 0
  QString digits = QString::number(v);
  QString out;
  const qsizetype n = digits.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
    out += digits[i];
  }
  return out;
}

}  // namespace

Amount Amount::fromDouble(double yen) {
  // 9e14 yen is 9e18 units, just under the qint64 maximum of about 9.22e18, so the cast below
  // stays in range; std::round takes halves away from zero.
  if (!std::isfinite(yen) || std::fabs(yen) > 9e14) return Amount();
  return Amount(qint64(std::round(yen * double(kScale))));
}

std::optional<Amount> Amount::parse(QStringView text) {
  QString t = text.trimmed().toString();
  t.remove(QLatin1Char(','));
  if (t.isEmpty()) return Amount();
  bool negative = false;
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(u'△') || t.startsWith(u'▲')) {
    negative = true;
    t = t.mid(1).trimmed();
  } else if (t.startsWith(QLatin1Char('+'))) {
    t = t.mid(1);
  }
  const qsizetype dot = t.indexOf(QLatin1Char('.'));
  QString whole = dot < 0 ? t : t.left(dot);
  QString frac = dot < 0 ? QString() : t.mid(dot + 1);
  // "." alone leaves both parts empty and is refused; at most 14 whole digits keeps whole * kScale
  // within 64 bits.
  if ((whole.isEmpty() && frac.isEmpty()) || frac.size() > 4 || whole.size() > 14)
    return std::nullopt;
  auto allDigits = [](const QString& s) {
    for (QChar c : s)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
  };
  if (!allDigits(whole) || !allDigits(frac)) return std::nullopt;
  qint64 units = whole.isEmpty() ? 0 : whole.toLongLong() * kScale;
  // The fraction is padded on the right to four digits: "5" becomes 5000 units (0.5 yen), "05"
  // becomes 500.
  if (!frac.isEmpty()) units += frac.leftJustified(4, QLatin1Char('0')).toLongLong();
  return Amount(negative ? -units : units);
}

qint64 Amount::yen() const {
  const qint64 r = raw();
  // Rounds the magnitude, then restores the sign, so halves go away from zero: raw 15000 gives 2
  // and raw -15000 gives -2, where plain division would truncate both toward zero.
  return r >= 0 ? (r + kScale / 2) / kScale : -((-r + kScale / 2) / kScale);
}

QString Amount::display(Negative negative) const {
  const qint64 y = yen();
  if (y == 0) return QString();
  if (y > 0) return groupThousands(y);
  return (negative == Negative::Triangle ? QStringLiteral("△") : QStringLiteral("-")) +
         groupThousands(-y);
}

QString Amount::plainText() const {
  if (isEmpty()) return QString();
  const qint64 r = raw();
  const qint64 a = r < 0 ? -r : r;
  QString s = QString::number(a / kScale);
  // Trailing zeros are dropped: raw -12345000 gives 1234 and f = 5000, so "5000" becomes "5" and
  // the result is "-1234.5".
  if (const qint64 f = a % kScale) {
    QString frac = QString::number(f).rightJustified(4, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    s += QLatin1Char('.') + frac;
  }
  return r < 0 ? QLatin1Char('-') + s : s;
}

Amount Amount::operator+(const Amount& o) const {
  // With only one side empty, raw() counts that side as 0.
  if (isEmpty() && o.isEmpty()) return Amount();
  return Amount(checked::add(raw(), o.raw()));
}

Amount Amount::operator-(const Amount& o) const {
  if (isEmpty() && o.isEmpty()) return Amount();
  return Amount(checked::sub(raw(), o.raw()));
}

Amount Amount::operator-() const { return isEmpty() ? Amount() : Amount(checked::neg(raw())); }

AmountOverflow::AmountOverflow()
    : std::overflow_error(
          "金額の合計が計算できる範囲を超えたため、処理を中止しました。"
          "データは変更されていません。\n"
          "入力されている金額に誤りがないか確認してください。") {}

void checked::overflow() { throw AmountOverflow(); }
