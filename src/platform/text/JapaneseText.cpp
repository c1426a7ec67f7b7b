/*
 * Converts between half-width and full-width forms and hiragana and katakana, and builds
 * "yyyy/MM/dd" date texts. The half-width katakana table is indexed by code unit minus U+FF61.
 * Voiced and semi-voiced forms are not stored but taken as the entry plus 1 or plus 2, where the
 * two mark predicates allow it. Half-to-full joins a letter and its mark into one character, and
 * full-to-half splits them again, so either direction can change the text's length.
 */
#include "platform/text/JapaneseText.h"

#include <QDate>

namespace {

constexpr char16_t kIdeographicSpace = 0x3000;

// Full-width counterparts of the half-width katakana block U+FF61..U+FF9F.
constexpr char16_t kHalfKanaToFull[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2,                          // ｡｢｣､･ｦ
    0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,                                  // ｧ..ｫ
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC,                                  // ｬｭｮｯｰ
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA,                                  // ｱ..ｵ
    0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB,  // ｶ..ｾ
    0x30BD, 0x30BF, 0x30C1,                                                  // ｿﾀﾁ
    0x30C4, 0x30C6, 0x30C8,                                                  // ﾂﾃﾄ
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE,                                  // ﾅ..ﾉ
    0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB,                                  // ﾊ..ﾎ
    0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2,                                  // ﾏ..ﾓ
    0x30E4, 0x30E6, 0x30E8,                                                  // ﾔﾕﾖ
    0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED,                                  // ﾗ..ﾛ
    0x30EF, 0x30F3, 0x309B, 0x309C,                                          // ﾜﾝﾞﾟ
};
// One entry per code unit of the block, so HanToZen's index c - 0xFF61 stays inside the table.
static_assert(std::size(kHalfKanaToFull) == 0xFF9F - 0xFF61 + 1);

constexpr char16_t kVoicedMark = 0xFF9E;
constexpr char16_t kSemiVoicedMark = 0xFF9F;

// Letters whose full-width entry plus 1 is the voiced form; HanToZen and fullKanaToHalf both rely
// on this offset.
bool takesVoicedMark(char16_t half) {
  return (half >= 0xFF76 && half <= 0xFF81) || (half >= 0xFF82 && half <= 0xFF84) ||
         (half >= 0xFF8A && half <= 0xFF8E);
}
bool takesSemiVoicedMark(char16_t half) { return half >= 0xFF8A && half <= 0xFF8E; }

bool isHalfKana(char16_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

// Half-width letter for a full-width katakana, and the mark that follows it
// (0 for none). Returns 0 when the character has no half-width form.
char16_t fullKanaToHalf(char16_t full, char16_t& mark) {
  mark = 0;
  // Each call scans the whole table, testing the plain form of an entry before its voiced and
  // semi-voiced forms.
  for (int i = 0; i < int(std::size(kHalfKanaToFull)); ++i) {
    const char16_t half = char16_t(0xFF61 + i);
    const char16_t base = kHalfKanaToFull[i];
    if (full == base) return half;
    if (takesVoicedMark(half) && full == base + 1) {
      mark = kVoicedMark;
      return half;
    }
    if (takesSemiVoicedMark(half) && full == base + 2) {
      mark = kSemiVoicedMark;
      return half;
    }
  }
  return 0;
}

// Symbols that full-width conversion keeps apart from the plain +FEE0 shift.
char16_t halfSymbolToFull(char16_t c) {
  // Five characters get fixed full-width symbols. Other printable ASCII moves by 0xFEE0 into the
  // full-width forms block, and anything else gives 0 so that the caller keeps it. Each result
  // maps back in fullSymbolToHalf.
  switch (c) {
    case u' ':
      return kIdeographicSpace;
    case u'"':
      return 0x2033;
    case u'\'':
      return 0x2032;
    case u'-':
      return 0x2015;
    case u'\\':
      return 0xFFE5;
    default:
      return (c >= 0x21 && c <= 0x7E) ? char16_t(c + 0xFEE0) : 0;
  }
}

// Several full-width dash, quote and tilde variants fold onto one ASCII character, so ZenToHan is
// not an exact inverse of HanToZen.
char16_t fullSymbolToHalf(char16_t c) {
  switch (c) {
    case kIdeographicSpace:
      return u' ';
    case 0xFFE5:
      return u'\\';
    case 0x2015:
    case 0x2212:
      return u'-';
    case 0x201C:
    case 0x201D:
    case 0x2033:
      return u'"';
    case 0x2032:
      return u'\'';
    case 0x203E:
    case 0x301C:
    case 0xFF5E:
      return u'~';
    case 0xFF02:  // ＂ ＇ － ＼ stay full-width
    case 0xFF07:
    case 0xFF0D:
    case 0xFF3C:
      return 0;
    default:
      return (c >= 0xFF01 && c <= 0xFF5D) ? char16_t(c - 0xFEE0) : 0;
  }
}

bool isBlank(QChar c) { return c == u' ' || c == QChar(kIdeographicSpace); }

QString formatDate(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }

// The day before the first of the next month, so leap years need no table: (2024, 2) gives
// 2024-02-29. An impossible month gives an invalid date.
QDate lastDayOf(int year, int month) {
  const QDate first(year, month, 1);
  return first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
}

}  // namespace

bool IsZenkaku(QChar c) {
  const char16_t u = c.unicode();
  return !(u <= 0x7E || isHalfKana(u));
}

int FindStr(const QString& sub, const QString& text) {
  if (sub.isEmpty() || text.isEmpty()) return 0;
  return int(text.indexOf(sub)) + 1;
}

QString DelZenkaku(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (!IsZenkaku(c)) out.append(c);
  }
  return out;
}

QString ZenkakuToSpace(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    if (IsZenkaku(c)) c = u' ';
  }
  return out;
}

QString TrimSpace(const QString& text, const QString& options) {
  // An options text that holds neither letter, such as "x", trims nothing.
  const bool left = options.isEmpty() || options.contains(u'L', Qt::CaseInsensitive);
  const bool right = options.isEmpty() || options.contains(u'R', Qt::CaseInsensitive);
  qsizetype begin = 0;
  qsizetype end = text.size();
  if (left) {
    while (begin < end && isBlank(text[begin])) ++begin;
  }
  if (right) {
    while (end > begin && isBlank(text[end - 1])) --end;
  }
  return text.mid(begin, end - begin);
}

QString DelStr(const QString& sub, const QString& text) {
  // Removing can join new occurrences, hence the loop: removing "ab" from "aabb" leaves "ab",
  // which the next pass removes.
  if (sub.isEmpty()) return text;
  QString out = text;
  while (out.contains(sub)) out.remove(sub);
  return out;
}

QString NumStr(const QString& text) {
  // Full-width characters become blanks first, so full-width digits and minus signs are dropped.
  // "1-2.3.4" gives "-12.34": the sign comes from anywhere in the text and only the first point is
  // kept.
  const QString plain = ZenkakuToSpace(text);
  QString out;
  if (plain.contains(u'-')) out.append(u'-');
  bool pointSeen = false;
  for (QChar c : plain) {
    if (c >= u'0' && c <= u'9') {
      out.append(c);
    } else if (c == u'.' && !pointSeen) {
      out.append(c);
      pointSeen = true;
    }
  }
  if (out.isEmpty() || out == QStringLiteral("-")) return QStringLiteral("0");
  return out;
}

QString HanToZen(const QString& text, int mode) {
  const bool symbols = mode != 2;
  const bool kana = mode != 1;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (kana && isHalfKana(c)) {
      // The following mark is consumed with ++i only when this letter can take it. A mark after
      // any other letter is converted on its own through the table.
      const char16_t full = kHalfKanaToFull[c - 0xFF61];
      const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
      if (next == kVoicedMark && takesVoicedMark(c)) {
        out.append(QChar(char16_t(full + 1)));
        ++i;
      } else if (next == kSemiVoicedMark && takesSemiVoicedMark(c)) {
        out.append(QChar(char16_t(full + 2)));
        ++i;
      } else {
        out.append(QChar(full));
      }
      continue;
    }
    const char16_t full = symbols ? halfSymbolToFull(c) : 0;
    out.append(full ? QChar(full) : QChar(c));
  }
  return out;
}

QString ZenToHan(const QString& text, int mode) {
  const bool symbols = mode != 2;
  const bool kana = mode != 1;
  QString out;
  out.reserve(text.size());
  for (QChar ch : text) {
    const char16_t c = ch.unicode();
    // Symbols are tried before kana. A voiced full-width katakana comes out as two characters: the
    // letter and then the half-width mark.
    if (symbols) {
      if (const char16_t half = fullSymbolToHalf(c)) {
        out.append(QChar(half));
        continue;
      }
    }
    if (kana) {
      char16_t mark = 0;
      if (const char16_t half = fullKanaToHalf(c, mark)) {
        out.append(QChar(half));
        if (mark) out.append(QChar(mark));
        continue;
      }
    }
    out.append(ch);
  }
  return out;
}

QString HiraToKata(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    // The hiragana and katakana blocks are 0x60 apart, so the shift gives the matching katakana.
    if (c.unicode() >= 0x3041 && c.unicode() <= 0x3093) c = QChar(char16_t(c.unicode() + 0x60));
  }
  return out;
}

QString MonthEndDate(const QString& dateText) {
  // Only the first two parts are read, so "2024/2/15" and "2024/2" both give "2024/02/29".
  // trimmed() allows blanks around the numbers.
  const QStringList parts = dateText.split(u'/');
  if (parts.size() < 2) return QString();
  bool okYear = false;
  bool okMonth = false;
  const int year = parts[0].trimmed().toInt(&okYear);
  const int month = parts[1].trimmed().toInt(&okMonth);
  if (!okYear || !okMonth) return QString();
  const QDate last = lastDayOf(year, month);
  return last.isValid() ? formatDate(last) : QString();
}

QString MakeDateStr(int year, int month, int day) {
  // Month into 1..12, carrying into the year.
  if (month > 12 || month <= 0) {
    // Floor division of month - 1 by 12. Month 14 gives carry 1 and month 2. Month 0 gives rest
    // -1, corrected to 11 with carry -1, which is December of the year before.
    const int zeroBased = month - 1;
    int carry = zeroBased / 12;
    int rest = zeroBased % 12;
    if (rest < 0) {
      rest += 12;
      --carry;
    }
    year += carry;
    month = rest + 1;
  }
  const QDate last = lastDayOf(year, month);
  if (!last.isValid()) return QString();
  // Day 31 in 2025-02 gives "2025/02/28". A day of 0 or below makes QDate invalid and also falls
  // back to the last day.
  if (day > 28 && day > last.day()) return formatDate(last);
  const QDate date(year, month, day);
  return formatDate(date.isValid() ? date : last);
}

QString ShowaToHeisei(const QString& text, const QString& pattern) {
  const QString showa = QStringLiteral("昭");
  const QString year64 = QStringLiteral("64");
  if (!text.contains(showa) || !text.contains(year64)) return text;
  QString out = text;
  // Only the first 昭, 和 and "64" are replaced, and "64" need not follow 昭. "昭和64年" becomes "平成01年"
  // with an "ee" pattern, or "平成1年" without one.
  out.replace(out.indexOf(showa), 1, QStringLiteral("平"));
  const qsizetype wa = out.indexOf(QStringLiteral("和"));
  if (wa >= 0) out.replace(wa, 1, QStringLiteral("成"));
  out.replace(out.indexOf(year64), 2,
              pattern.contains(QStringLiteral("ee")) ? QStringLiteral("01") : QStringLiteral("1"));
  return out;
}
