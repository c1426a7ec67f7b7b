/*
 * Turns numbers, stored amounts, dates and argument lists into display text, following three
 * pattern languages: number patterns of 0, #, comma, point and quoted text in up to three
 * sections, date patterns of letter runs, and printf-like directives. Numbers first become a
 * Decimal of digit strings (fromUnsigned, fromRaw for amounts kept in ten-thousandths, fromDouble
 * to 15 significant digits), are rounded on those digits and are then laid out by render or fixed.
 * Date patterns are read one character at a time: literals are copied, and runOf and tokenText
 * turn each run of a token letter into text. format pads by display columns.
 */
#include "platform/text/DisplayFormat.h"
#include "platform/db/VariantKind.h"

#include <QTime>
#include <cmath>
#include <limits>

#include "platform/text/JapaneseEra.h"
#include "platform/text/JapaneseText.h"

namespace fmt {
namespace {

// ---------------------------------------------------------------------------
// Decimal digits of a non-negative value, kept as text so that rounding is done
// on the decimal digits (half away from zero) and amounts never pass through a
// binary float.

struct Decimal {
  QString intDigits;   // no leading zeros; empty for a value below 1
  QString fracDigits;  // no trailing zeros
  bool isZero() const { return intDigits.isEmpty() && fracDigits.isEmpty(); }
};

// Strips leading integer zeros and trailing fraction zeros, so zero has two empty strings and
// isZero holds: "007" and "500" become "7" and "5".
void normalise(Decimal& d) {
  qsizetype lead = 0;
  while (lead < d.intDigits.size() && d.intDigits[lead] == u'0') ++lead;
  d.intDigits.remove(0, lead);
  qsizetype end = d.fracDigits.size();
  while (end > 0 && d.fracDigits[end - 1] == u'0') --end;
  d.fracDigits.truncate(end);
}

Decimal fromUnsigned(quint64 v) {
  // QString::number gives "0" for zero, which normalise empties.
  Decimal d{QString::number(v), QString()};
  normalise(d);
  return d;
}

Decimal fromRaw(quint64 absRaw) {
  // The raw value counts ten-thousandths. 123450 gives "12" and "3450", then "345"; rightJustified
  // keeps the fraction's leading zeros, so 5 gives "0005".
  Decimal d{QString::number(absRaw / 10000),
            QString::number(absRaw % 10000).rightJustified(4, u'0')};
  normalise(d);
  return d;
}

// A finite, non-negative double to its first 15 significant digits.
Decimal fromDouble(double v) {
  Decimal d;
  if (v == 0) return d;
  // The 'e' form with 14 decimals holds 15 significant digits. For 0.05 it is
  // 5.00000000000000e-02, so point is -1 and the fraction becomes "05" after normalise.
  const QString s = QString::number(v, 'e', 14);
  const qsizetype ePos = s.indexOf(u'e');
  const QString mantissa = s.left(ePos).remove(u'.');
  // point is the number of mantissa digits that fall before the decimal point, or zeros to insert
  // when it is negative.
  const int point = s.mid(ePos + 1).toInt() + 1;
  if (point <= 0) {
    d.fracDigits = QString(-point, u'0') + mantissa;
  } else if (point >= mantissa.size()) {
    d.intDigits = mantissa + QString(point - mantissa.size(), u'0');
  } else {
    d.intDigits = mantissa.left(point);
    d.fracDigits = mantissa.mid(point);
  }
  normalise(d);
  return d;
}

Decimal rounded(Decimal d, int decimals) {
  // Only the first dropped digit decides; 5 or more rounds up. Because the value is absolute, this
  // is half away from zero.
  if (d.fracDigits.size() <= decimals) return d;
  const bool up = d.fracDigits[decimals] >= u'5';
  d.fracDigits.truncate(decimals);
  if (up) {
    bool carry = true;
    // The carry runs through the fraction, then the integer digits, and a carry left over prepends
    // 1. For 9.995 to two places: "99" becomes "00", "9" becomes "0", and the result is 10.
    for (qsizetype i = d.fracDigits.size() - 1; carry && i >= 0; --i) {
      if (d.fracDigits[i] == u'9') {
        d.fracDigits[i] = u'0';
      } else {
        d.fracDigits[i] = QChar(d.fracDigits[i].unicode() + 1);
        carry = false;
      }
    }
    for (qsizetype i = d.intDigits.size() - 1; carry && i >= 0; --i) {
      if (d.intDigits[i] == u'9') {
        d.intDigits[i] = u'0';
      } else {
        d.intDigits[i] = QChar(d.intDigits[i].unicode() + 1);
        carry = false;
      }
    }
    if (carry) d.intDigits.prepend(u'1');
  }
  normalise(d);
  return d;
}

// Plain digits with an optional thousands separator every three places.
QString grouped(const QString& digits, bool grouping) {
  if (!grouping) return digits;
  QString out;
  for (qsizetype i = 0; i < digits.size(); ++i) {
    out.append(digits[i]);
    const qsizetype remaining = digits.size() - 1 - i;
    // A comma goes wherever the number of digits still to come is a multiple of three: "1234567"
    // becomes "1,234,567".
    if (remaining > 0 && remaining % 3 == 0) out.append(u',');
  }
  return out;
}

// Delphi's general number form: up to `precision` significant digits, trailing
// zeros dropped, exponent written "E20" / "E-5".
QString generalText(double v, int precision) {
  if (std::isnan(v)) return QStringLiteral("NAN");
  if (std::isinf(v)) return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  QString s = QString::number(v, 'g', precision);
  const qsizetype ePos = s.indexOf(u'e');
  if (ePos < 0) return s;
  const int exponent = s.mid(ePos + 1).toInt();
  // toInt drops the plus sign and leading zeros: "1e+20" becomes "1E20" and "1e-05" becomes
  // "1E-5".
  return s.left(ePos) + u'E' + QString::number(exponent);
}

// ---------------------------------------------------------------------------
// FormatFloat patterns.

struct Element {
  enum Kind { Zero, Hash, Point, Literal } kind;
  QString text;
};

// intPlaceholders counts the 0 and # marks before the point. maxDec is the number of places
// rounded to. minDec reaches the last 0 after the point. minInt is the count of digits forced from
// the first integer 0 onwards.
struct Section {
  QList<Element> elements;
  bool grouping = false;
  int intPlaceholders = 0;
  int minInt = 0;
  int maxDec = 0;
  int minDec = 0;
};

// Reads a quoted literal starting at pattern[i] (the quote); an unterminated
// quote runs to the end. Leaves i on the closing quote (or past the end).
QString quoted(const QString& pattern, qsizetype& i) {
  const QChar quote = pattern[i];
  const qsizetype close = pattern.indexOf(quote, i + 1);
  const qsizetype end = close < 0 ? pattern.size() : close;
  const QString text = pattern.mid(i + 1, end - i - 1);
  i = end;
  return text;
}

// A semicolon inside quotes does not split. The quotes stay in the section text, so parseSection
// reads them again. There is always at least one section.
QStringList splitSections(const QString& pattern) {
  QStringList sections;
  QString current;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == u'\'' || c == u'"') {
      const qsizetype start = i;
      quoted(pattern, i);
      current += pattern.mid(start, i - start + 1);
    } else if (c == u';') {
      sections.append(current);
      current.clear();
    } else {
      current.append(c);
    }
  }
  sections.append(current);
  return sections;
}

// For "#,##0.0#": four integer placeholders with the first 0 at index 3 give minInt 1; grouping is
// on wherever the comma stands; maxDec is 2 and minDec is 1.
Section parseSection(const QString& text) {
  Section s;
  bool afterPoint = false;
  int firstIntZero = -1;
  int decPlaceholders = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\'' || c == u'"') {
      s.elements.append({Element::Literal, quoted(text, i)});
    } else if (c == u'0' || c == u'#') {
      const bool zero = c == u'0';
      s.elements.append({zero ? Element::Zero : Element::Hash, QString()});
      if (afterPoint) {
        ++decPlaceholders;
        if (zero) s.minDec = decPlaceholders;
      } else {
        if (zero && firstIntZero < 0) firstIntZero = s.intPlaceholders;
        ++s.intPlaceholders;
      }
    } else if (c == u'.') {
      if (!afterPoint) s.elements.append({Element::Point, QString()});
      afterPoint = true;  // a second point is ignored
    } else if (c == u',') {
      s.grouping = true;
    } else {
      s.elements.append({Element::Literal, QString(c)});
    }
  }
  s.maxDec = decPlaceholders;
  // Every placeholder from the first integer 0 up to the point counts, so "#0#" forces two digits.
  s.minInt = firstIntZero < 0 ? 0 : s.intPlaceholders - firstIntZero;
  return s;
}

// For "#,##0.0#" and 1234.5, each placeholder takes one digit and grouping gives "1,234.5". For
// 0.5, the digits are padded to "0", the placeholders that fall left of the digits write nothing,
// and the result is "0.5".
QString render(const Section& s, const Decimal& value, bool minus) {
  QString digits = value.intDigits;
  if (digits.size() < s.minInt) digits = digits.rightJustified(s.minInt, u'0');
  QString frac = value.fracDigits;
  if (frac.size() < s.minDec) frac = frac.leftJustified(s.minDec, u'0');

  QString out;
  if (minus) out.append(u'-');
  const qsizetype n = digits.size();
  auto emitDigits = [&](qsizetype from, qsizetype to) {
    for (qsizetype i = std::max<qsizetype>(from, 0); i <= to; ++i) {
      out.append(digits[i]);
      const qsizetype remaining = n - 1 - i;
      if (s.grouping && remaining > 0 && remaining % 3 == 0) out.append(u',');
    }
  };
  int intIndex = 0;
  int decIndex = 0;
  bool afterPoint = false;
  for (const Element& e : s.elements) {
    switch (e.kind) {
      case Element::Literal:
        out.append(e.text);
        break;
      case Element::Point:
        // With no integer placeholders the whole integer is written at the point. The point itself
        // appears only when fraction digits remain, so "#.##" writes 3 as "3".
        if (s.intPlaceholders == 0) emitDigits(0, n - 1);
        if (!frac.isEmpty()) out.append(u'.');
        afterPoint = true;
        break;
      case Element::Zero:
      case Element::Hash:
        if (afterPoint) {
          // Decimal places past the fraction's digits write nothing, so # drops zero digits while
          // 0 was already padded by minDec.
          if (decIndex < frac.size()) out.append(frac[decIndex]);
          ++decIndex;
        } else {
          // Placeholders take the digits from the right; the first one also
          // takes every digit beyond the placeholders.
          const qsizetype at = n - s.intPlaceholders + intIndex;
          // Under the pattern "0", 1234567 gives at 6 for the only placeholder, so emitDigits
          // writes all seven digits.
          emitDigits(intIndex == 0 ? 0 : at, at);
          ++intIndex;
        }
        break;
    }
  }
  return out;
}

// The rounding places come from the section chosen for the sign. A negative section, when present,
// carries its own sign, so a minus is added only when the positive section stands in. The zero
// section applies once the rounded value is zero, which is never shown with a minus: -0.4 under
// "0;-0;'nil'" gives nil.
template <typename General>
QString formatDecimal(const QString& pattern, bool negative, const Decimal& value,
                      General general) {
  if (pattern.isEmpty()) return general();
  const QStringList sections = splitSections(pattern);
  const Section positive = parseSection(sections[0]);
  const bool hasNegative = sections.size() > 1 && !sections[1].isEmpty();
  const bool hasZero = sections.size() > 2 && !sections[2].isEmpty();
  const Section negativeSection = hasNegative ? parseSection(sections[1]) : Section();
  const Section& chosen = negative && hasNegative ? negativeSection : positive;
  const Decimal r = rounded(value, chosen.maxDec);
  // More than 18 integer digits fall back to the general form.
  if (r.intDigits.size() > 18) return general();
  if (r.isZero()) return render(hasZero ? parseSection(sections[2]) : positive, r, false);
  return render(chosen, r, negative && !hasNegative);
}

// ---------------------------------------------------------------------------
// FormatDateTime patterns.

const QString kWeekdays = QStringLiteral("月火水木金土日");

QString twoDigits(int v) { return QString::number(v).rightJustified(2, u'0'); }

QString longTime(const QTime& t) {
  return QString::number(t.hour()) + u':' + twoDigits(t.minute()) + u':' + twoDigits(t.second());
}

// Counts the run of `c` starting at pattern[i]; leaves i on its last character.
int runOf(const QString& pattern, qsizetype& i) {
  const QChar c = pattern[i];
  int count = 1;
  while (i + 1 < pattern.size() && pattern[i + 1] == c) {
    ++i;
    ++count;
  }
  return count;
}

bool startsWithAt(const QString& pattern, qsizetype i, const QString& what) {
  return pattern.mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Text of one date or time token of `n` letters.

QString yearText(int n, const QDate& date) {
  return n <= 2 ? twoDigits(date.year() % 100)
                : QString::number(date.year()).rightJustified(4, u'0');
}

QString monthText(int n, const QDate& date) {
  if (n == 1) return QString::number(date.month());
  if (n == 2) return twoDigits(date.month());
  return QString::number(date.month()) + QStringLiteral("月");
}

// dayOfWeek counts from 1 for Monday, which indexes the weekday string from Monday. Five letters
// give the numeric date and six or more give the long date.
QString dayText(int n, const QDate& date) {
  if (n == 1) return QString::number(date.day());
  if (n == 2) return twoDigits(date.day());
  if (n == 3) return kWeekdays[date.dayOfWeek() - 1];
  if (n == 4) return kWeekdays[date.dayOfWeek() - 1] + QStringLiteral("曜日");
  if (n == 5) return date.toString(QStringLiteral("yyyy/MM/dd"));
  return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

// One letter gives the figure as it is, more give it two digits.
QString oneOrTwoDigits(int n, int v) { return n == 1 ? QString::number(v) : twoDigits(v); }

// On a twelve-hour clock, 0 and 12 both read 12, and 13 reads 1.
QString hourText(int n, const QTime& time, bool twelveHour) {
  int h = time.hour();
  if (twelveHour) {
    h %= 12;
    if (h == 0) h = 12;
  }
  return oneOrTwoDigits(n, h);
}

QString millisecondText(int n, const QTime& time) {
  // One or two letters write 7 ms as "7"; three or more write "007".
  return n < 3 ? QString::number(time.msec())
               : QString::number(time.msec()).rightJustified(3, u'0');
}

QString timeText(int n, const QTime& time) {
  // Hours are not padded: "t" gives 9:05 and "tt" gives 9:05:00.
  return n == 1 ? QString::number(time.hour()) + u':' + twoDigits(time.minute()) : longTime(time);
}

QString dateAndTimeText(const QDate& date, const QTime& time) {
  QString out = date.toString(QStringLiteral("yyyy/MM/dd"));
  // Midnight leaves the time out, so "c" under formatDate writes only the date.
  if (time != QTime(0, 0)) out += u' ' + longTime(time);
  return out;
}

// An am/pm designator at pattern[i]; leaves i on its last character. A lone
// 'a' stays as written.
QString designatorText(const QString& pattern, qsizetype& i, const QTime& time) {
  const bool pm = time.hour() >= 12;
  if (startsWithAt(pattern, i, QStringLiteral("am/pm"))) {
    const QString designator = pattern.mid(i + (pm ? 3 : 0), 2);
    i += 4;
    return designator;
  }
  if (startsWithAt(pattern, i, QStringLiteral("a/p"))) {
    const QChar letter = pattern[i + (pm ? 2 : 0)];
    i += 2;
    return letter;
  }
  if (startsWithAt(pattern, i, QStringLiteral("ampm"))) {
    i += 3;
    return pm ? QStringLiteral("午後") : QStringLiteral("午前");
  }
  return pattern[i];
}

// A following am/pm designator turns the hours into a 12-hour clock.
bool twelveHourAfter(const QString& pattern, qsizetype from) {
  // Searches the whole rest of the pattern, not only the next token, and ignores case.
  const QString rest = pattern.mid(from).toLower();
  return rest.contains(QStringLiteral("am/pm")) || rest.contains(QStringLiteral("a/p")) ||
         rest.contains(QStringLiteral("ampm"));
}

// Characters copied as they stand: quoted text, separators and anything that is
// not an ASCII letter. Returns false for a token letter.
bool appendLiteral(const QString& pattern, qsizetype& i, QString& out) {
  const QChar c = pattern[i];
  if (c == u'\'' || c == u'"') {
    out += quoted(pattern, i);
    return true;
  }
  // Only ASCII letters are tokens. Digits, spaces and any non-ASCII character, such as a kanji,
  // are copied as they stand.
  if (c == u'/' || c == u':' || !(c.unicode() < 0x80 && c.isLetter())) {
    out += c;
    return true;
  }
  return false;
}

// The text of the token letter (upper-cased) at pattern[i]; leaves i on the
// token's last character.
QString tokenText(QChar token, const QString& pattern, qsizetype& i, const QDateTime& value) {
  const QDate date = value.date();
  const QTime time = value.time();
  switch (token.unicode()) {
    case u'Y':
      return yearText(runOf(pattern, i), date);
    case u'M':
      return monthText(runOf(pattern, i), date);
    case u'D':
      return dayText(runOf(pattern, i), date);
    case u'H': {
      const int n = runOf(pattern, i);
      return hourText(n, time, twelveHourAfter(pattern, i + 1));
    }
    case u'N':
      return oneOrTwoDigits(runOf(pattern, i), time.minute());
    case u'S':
      return oneOrTwoDigits(runOf(pattern, i), time.second());
    case u'Z':
      return millisecondText(runOf(pattern, i), time);
    case u'T':
      return timeText(runOf(pattern, i), time);
    case u'C':
      return dateAndTimeText(date, time);
    case u'A':
      return designatorText(pattern, i, time);
    case u'G': {
      const int n = runOf(pattern, i);
      const JapaneseEra* era = jera::eraOf(date);
      // One letter gives the era's abbreviation and more give its name; a date outside every era
      // gives nothing.
      return era ? (n == 1 ? era->abbreviation : era->name) : QString();
    }
    case u'E': {
      const int n = runOf(pattern, i);
      // Outside any era the Gregorian year stands in.
      return oneOrTwoDigits(n, jera::eraOf(date) ? jera::eraYear(date) : date.year());
    }
    default:
      return pattern[i];
  }
}

// ---------------------------------------------------------------------------
// Format.

// Columns of a character in a fixed-pitch listing: double-width characters take
// two, the yen sign (a single byte in the Japanese code page) one.
int columns(QChar c) { return IsZenkaku(c) && c != QChar(0x00A5) ? 2 : 1; }

int displayWidth(const QString& text) {
  int w = 0;
  for (QChar c : text) w += columns(c);
  return w;
}

// Stops before a character that would overflow, so a double-width character at the edge leaves a
// column unused: a width of 3 holds one such character.
QString cutToWidth(const QString& text, int width) {
  QString out;
  int w = 0;
  for (QChar c : text) {
    const int cw = columns(c);
    if (w + cw > width) break;
    out.append(c);
    w += cw;
  }
  return out;
}

bool isIntegral(const QVariant& v) {
  // Bools count as integers, so true is written as 1.
  return db::isIntegerVariant(v) || v.typeId() == QMetaType::Bool;
}

// Absolute value and sign of a numeric argument, exact for integers.
Decimal decimalOf(const QVariant& v, bool& negative) {
  // Unsigned values come first because toLongLong would wrap values above the largest qint64.
  if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong) {
    negative = false;
    return fromUnsigned(v.toULongLong());
  }
  if (isIntegral(v)) {
    const qint64 i = v.toLongLong();
    negative = i < 0;
    // Negating through quint64 also covers the smallest qint64, whose absolute value 2^63 has no
    // signed form.
    return fromUnsigned(negative ? quint64(0) - quint64(i) : quint64(i));
  }
  const double d = v.toDouble();
  negative = d < 0;
  // A non-finite double counts as zero.
  return fromDouble(std::isfinite(d) ? std::fabs(d) : 0.0);
}

QString fixed(const QVariant& arg, int precision, bool grouping, const QString& prefix) {
  bool negative = false;
  const Decimal r = rounded(decimalOf(arg, negative), precision);
  QString out = grouped(r.intDigits.isEmpty() ? QStringLiteral("0") : r.intDigits, grouping);
  if (precision > 0) out += u'.' + r.fracDigits.leftJustified(precision, u'0');
  // The minus appears only when the rounded value is non-zero, so -0.001 to two places gives
  // "0.00". The prefix follows the sign: "-¥1,000".
  return (negative && !r.isZero() ? QStringLiteral("-") : QString()) + prefix + out;
}

QString scientific(double v, int precision) {
  if (!std::isfinite(v)) return generalText(v, 15);
  // The precision counts significant digits, and the exponent is always signed and three digits
  // long: 1234.5 at precision 3 gives "1.23E+003".
  const QString s = QString::number(v, 'e', std::max(precision, 1) - 1);
  const qsizetype ePos = s.indexOf(u'e');
  const int exponent = s.mid(ePos + 1).toInt();
  return s.left(ePos) + u'E' + (exponent < 0 ? u'-' : u'+') +
         QString::number(std::abs(exponent)).rightJustified(3, u'0');
}

// Width and precision of one directive after its '%'.
struct Directive {
  int width = 0;
  bool left = false;
  int precision = 0;
  bool hasPrecision = false;
};

// Reads the index, width and precision of a directive; leaves i on its type
// letter (or past the end of the pattern).
class DirectiveReader {
 public:
  DirectiveReader(const QString& pattern, const QVariantList& args, qsizetype& i, int& nextArg)
      : pattern_(pattern), args_(args), i_(i), nextArg_(nextArg) {}

  Directive read() {
    Directive d;
    // "%1:d" reads 1 as an argument index that sets the next argument, not as a width. "%-8.2f"
    // gives a left-aligned width of 8 with 2 places, and "%*d" takes its width from the next
    // argument.
    bool hasWidth = number(d.width);
    if (hasWidth && at(u':')) {
      nextArg_ = d.width;
      ++i_;
      hasWidth = false;
      d.width = 0;
    }
    if (at(u'-')) {
      d.left = true;
      ++i_;
    }
    if (!hasWidth) hasWidth = number(d.width);
    if (at(u'.')) {
      ++i_;
      number(d.precision);
      // A negative precision taken from an argument counts as none.
      d.hasPrecision = d.precision >= 0;
      if (!d.hasPrecision) d.precision = 0;
    }
    return d;
  }

 private:
  bool at(char16_t c) const { return i_ < pattern_.size() && pattern_[i_] == c; }

  // A figure, or '*' taking it from the next argument.
  bool number(int& value) {
    bool any = false;
    value = 0;
    if (at(u'*')) {
      // '*' counts as a figure even when no argument is left, giving 0, and it still uses up an
      // argument slot.
      value = nextArg_ < args_.size() ? args_[nextArg_].toInt() : 0;
      ++nextArg_;
      ++i_;
      return true;
    }
    // Only ASCII digits are accepted, so full-width digits end the figure.
    while (i_ < pattern_.size() && pattern_[i_].isDigit() && pattern_[i_].unicode() < 0x80) {
      value = value * 10 + pattern_[i_].digitValue();
      any = true;
      ++i_;
    }
    return any;
  }

  const QString& pattern_;
  const QVariantList& args_;
  qsizetype& i_;
  int& nextArg_;
};

// %d, %u and %x; a negative int reads as its 32-bit unsigned pattern for %u and %x.
QString integerText(QChar type, const QVariant& arg, const Directive& d) {
  const qint64 v = arg.toLongLong();
  QString digits;
  bool negative = false;
  if (type == u'x') {
    // A negative value of a wider type keeps its 64-bit pattern, while an Int of -1 gives
    // "FFFFFFFF".
    const quint64 bits =
        (arg.typeId() == QMetaType::Int && v < 0) ? quint64(quint32(v)) : quint64(v);
    digits = QString::number(bits, 16).toUpper();
  } else if (type == u'u') {
    digits =
        QString::number(arg.typeId() == QMetaType::Int && v < 0 ? quint64(quint32(v)) : quint64(v));
  } else {
    negative = v < 0;
    digits = QString::number(negative ? quint64(0) - quint64(v) : quint64(v));
  }
  // Zero padding for a precision goes inside the sign: -5 with ".3" gives "-005".
  if (d.hasPrecision && digits.size() < d.precision) {
    digits = digits.rightJustified(d.precision, u'0');
  }
  return (negative ? QStringLiteral("-") : QString()) + digits;
}

// The argument's text for a directive of the (lower-case) type, before padding.
QString directiveText(QChar type, const QVariant& arg, const Directive& d) {
  const int precision = d.precision;
  const bool hasPrecision = d.hasPrecision;
  switch (type.unicode()) {
    case u'd':
    case u'u':
    case u'x':
      return integerText(type, arg, d);
    case u's': {
      const QString text = arg.toString();
      // The precision cuts by display columns, not by characters.
      return hasPrecision ? cutToWidth(text, precision) : text;
    }
    case u'f':
      // Default places: two for f and n, none for m, and 15 significant digits for g and e.
      return fixed(arg, hasPrecision ? precision : 2, false, QString());
    case u'n':
      return fixed(arg, hasPrecision ? precision : 2, true, QString());
    case u'm':
      return fixed(arg, hasPrecision ? precision : 0, true, QStringLiteral("¥"));
    case u'g':
      return generalText(arg.toDouble(), hasPrecision && precision > 0 ? precision : 15);
    case u'e':
      return scientific(arg.toDouble(), hasPrecision && precision > 0 ? precision : 15);
    default:
      return QString();
  }
}

}  // namespace

QString formatFloat(const QString& pattern, double value) {
  // Non-finite values go straight to the general form, which gives NAN, INF or -INF.
  if (!std::isfinite(value)) return generalText(value, 15);
  return formatDecimal(pattern, value < 0, fromDouble(std::fabs(value)),
                       [value] { return generalText(value, 15); });
}

QString formatAmount(const QString& pattern, qint64 raw) {
  const bool negative = raw < 0;
  const quint64 absRaw = negative ? quint64(0) - quint64(raw) : quint64(raw);
  // The fallback writes every stored place with trailing zeros trimmed: raw -12345 gives "-1.2345"
  // and raw 10000 gives "1".
  return formatDecimal(pattern, negative, fromRaw(absRaw), [raw] {
    const Decimal d = fromRaw(raw < 0 ? quint64(0) - quint64(raw) : quint64(raw));
    QString s = (d.intDigits.isEmpty() ? QStringLiteral("0") : d.intDigits);
    if (!d.fracDigits.isEmpty()) s += u'.' + d.fracDigits;
    return (raw < 0 ? QStringLiteral("-") : QString()) + s;
  });
}

QString formatDateTime(const QString& pattern, const QDateTime& value) {
  if (!value.isValid()) return QString();
  QString out;
  QChar lastToken;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    if (appendLiteral(pattern, i, out)) continue;
    // 'm' right after an hour token means minutes.
    QChar token = pattern[i].toUpper();
    // lastToken is not reset by literals, so in "h:m" the m still follows the hour and means
    // minutes, while in "yyyy/mm" it means the month.
    if (token == u'M' && lastToken == u'H') token = u'N';
    lastToken = token;
    out += tokenText(token, pattern, i, value);
  }
  return out;
}

QString formatDate(const QString& pattern, const QDate& value) {
  if (!value.isValid()) return QString();
  // In UTC: the tokens read only the date and the time, and a local time would
  // have the system look up its time zone for every date formatted.
  return formatDateTime(pattern, QDateTime(value, QTime(0, 0), Qt::UTC));
}

// "%%" writes a percent sign. An unknown type letter is copied together with its directive, and a
// directive cut off at the end is copied as it stands. A directive with no argument left writes
// nothing. Padding counts display columns and never cuts: "%5d" with 42 gives three spaces then
// 42.
QString format(const QString& pattern, const QVariantList& args) {
  QString out;
  int nextArg = 0;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c != u'%') {
      out += c;
      continue;
    }
    const qsizetype start = i;
    ++i;
    if (i < pattern.size() && pattern[i] == u'%') {
      out += u'%';
      continue;
    }
    const Directive d = DirectiveReader(pattern, args, i, nextArg).read();
    if (i >= pattern.size()) {
      out += pattern.mid(start);
      break;
    }
    const QChar type = pattern[i].toLower();
    if (QStringLiteral("duxsfnmge").indexOf(type) < 0) {
      out += pattern.mid(start, i - start + 1);
      continue;
    }
    if (nextArg >= args.size()) {
      qWarning("fmt::format: no argument for a directive of \"%s\"", qPrintable(pattern));
      continue;
    }
    QString text = directiveText(type, args[nextArg++], d);
    const int pad = d.width - displayWidth(text);
    if (pad > 0) text = d.left ? text + QString(pad, u' ') : QString(pad, u' ') + text;
    out += text;
  }
  return out;
}

}  // namespace fmt
