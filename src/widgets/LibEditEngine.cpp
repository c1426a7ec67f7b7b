/*
 * Turns typed text into the box's display form and back. FormatText applies the width conversion,
 * trims trailing spaces and then, by entry mode, rounds a number, parses a date, checks a time or
 * fills digit groups. UsingSet adds the min/max limits around it, and UsingCut strips the display
 * form again. A date passes DateStr through readTypedDate, shiftShortInput, fillFromToday,
 * moveRelative and fullYear into ChkDate, which leaves date_ for formatDateValue to read, so
 * DateStr must run before date_ is used. Numbers are held as signed 64-bit counts of 1/10000,
 * rounded on the fifth decimal.
 */
#include "widgets/LibEditEngine.h"

#include <QTime>
#include <algorithm>

#include "core/services/Clock.h"
#include "core/services/Ui.h"
#include "platform/text/DisplayFormat.h"
#include "platform/text/JapaneseText.h"
#include "widgets/FieldLink.h"

namespace widgets {

namespace {

const QString kDateFormat = QStringLiteral("yyyy/MM/dd");
constexpr int kFirstYear = 1868;
constexpr int kLastYear = 2087;
// Numbers beyond this are refused (yen × 10000).
constexpr qint64 kNumberLimitRaw = Q_INT64_C(500000000000) * 10000;

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The era a typed date names by letter or kanji; 0 when none. The box shows
// 令和 dates with their era name, so its own text must read back as 令和.
int eraBase(const QString& text) {
  // The groups are tried in order and the first mark found anywhere in the text wins. For "H5" the
  // base is 1988, which fullYear later turns into 1993.
  static const struct {
    const char16_t* marks;
    int base;
  } groups[] = {
      {u"Ｈｈ平Hh", 1988}, {u"Ｓｓ昭Ss", 1925}, {u"Ｔｔ大Tt", 1911},
      {u"Ｍｍ明Mm", 1867}, {u"令", 2018},
  };
  for (const auto& g : groups) {
    for (const char16_t* p = g.marks; *p; ++p) {
      if (text.contains(QChar(*p))) return g.base;
    }
  }
  return 0;
}

// Accepts one to three colon-separated parts, each made of 1 to 4 ASCII digits; missing parts
// count as 0. "12" passes as 12:00:00, while "25:00" and an empty text fail.
bool validTimeText(const QString& text) {
  const QStringList parts = text.split(u':');
  if (parts.size() > 3) return false;
  int values[3] = {0, 0, 0};
  for (int i = 0; i < int(parts.size()); ++i) {
    const QString p = parts[i].trimmed();
    if (p.isEmpty() || !std::all_of(p.begin(), p.end(), isAsciiDigit) || p.size() > 4) return false;
    values[i] = p.toInt();
  }
  return QTime::isValid(values[0], values[1], values[2]);
}

QDate parseDate(const QString& text) { return QDate::fromString(text, kDateFormat); }

bool yearInRange(int year) { return year >= kFirstYear && year <= kLastYear; }

// A typed date: its runs of digits and the year, month and day read from them.
struct TypedDate {
  QStringList runs;
  int y = 0;
  int m = 0;
  int d = 0;
};

// Which parts the box's date pattern shows, and whether its years are western.
struct DateShape {
  bool month = false;
  bool day = false;
  bool western = false;
};

// The parts as typed; a single run is a whole date without separators.
TypedDate readTypedDate(const QString& text, int base) {
  // Any non-digit separates runs. Several runs give year, month and day from their leading 4, 2
  // and 2 digits, and a single run is split by position below.
  TypedDate t;
  QString digits;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!isAsciiDigit(text[i])) continue;
    QString run;
    while (i < text.size() && isAsciiDigit(text[i])) run.append(text[i++]);
    t.runs.append(run);
    digits += run;
  }
  // A lone digit is padded, so "5" reads as y=5 (the 4-digit year 500 is out of range), and
  // shiftShortInput then moves it to the day.
  if (digits.size() == 1) digits.prepend(u'0');

  t.y = t.runs.size() > 0 ? t.runs[0].left(4).toInt() : 0;
  t.m = t.runs.size() > 1 ? t.runs[1].left(2).toInt() : 0;
  t.d = t.runs.size() > 2 ? t.runs[2].left(2).toInt() : 0;
  if (t.runs.size() != 1) return t;
  const auto readShort = [&t](const QString& s) {
    t.y = s.mid(0, 2).toInt();
    t.m = s.mid(2, 2).toInt();
    t.d = s.mid(4, 2).toInt();
  };
  if (base) {
    readShort(digits + QStringLiteral("000000"));
  } else {
    // Tries a 4-digit year first: "20240315" gives 2024/3/15. "240315" gives the year 2403, which
    // is out of range, so it is reread as 24/3/15.
    const QString s = digits + QStringLiteral("00000000");
    t.y = s.mid(0, 4).toInt();
    t.m = s.mid(4, 2).toInt();
    t.d = s.mid(6, 2).toInt();
    if (digits.size() < 4 || !yearInRange(t.y)) readShort(s);
  }
  return t;
}

// Shorter inputs name the day (and month) rather than the year.
void shiftShortInput(TypedDate& t, const DateShape& shape) {
  // Shifts the parts right when the pattern shows them but they are empty. "0315" read as 3/15/0
  // becomes y=0, m=3, d=15 for a pattern with a day.
  if (shape.month && t.m == 0) {
    t.m = t.y;
    t.y = 0;
  }
  if (shape.day && t.d == 0) {
    t.d = t.m;
    t.m = t.y;
    t.y = 0;
  }
  // A zero year with a month, typed as two or three runs, becomes 2000 or 1988. fullYear leaves
  // such a year alone because it is above 99.
  if (t.y == 0 && t.m != 0 && (t.runs.size() == 3 || (t.runs.size() == 2 && !shape.day))) {
    t.y = shape.western ? 2000 : 1988;
  }
}

// Missing parts from today.
void fillFromToday(TypedDate& t, const DateShape& shape, const QDate& today, bool relative) {
  // With no month the year falls back to 2000 rather than today's, except for relative input.
  if (shape.day && t.d == 0) t.d = today.day();
  if (shape.month && t.m == 0) t.m = today.month();
  if (t.y == 0) t.y = (t.m == 0 && !relative) ? 2000 : today.year();
}

// Relative dates: "-" the latest such date on or before today, "/" the
// earliest on or after it; "--" and "//" move unconditionally.
void moveRelative(TypedDate& t, const DateShape& shape, const QString& value, const QDate& today) {
  // One run (a day) moves by a month, and month/day moves by a year. Take today 2024/05/10 and
  // "-20": the date 2024/05/20 is after today, so it moves to 2024/04/20.
  const bool back = value.startsWith(u'-');
  const bool forced =
      value.startsWith(QStringLiteral("--")) || value.startsWith(QStringLiteral("//"));
  const int step = back ? -1 : 1;
  // t keeps its values when the moved parts do not make a valid date.
  auto moved = [&t](int yy, int mm, int dd) {
    const QDate c = parseDate(MakeDateStr(yy, mm, dd));
    if (c.isValid()) {
      t.y = c.year();
      t.m = c.month();
      t.d = c.day();
    }
  };
  const qsizetype runs = t.runs.size();
  if (shape.day && (runs == 1 || runs == 2)) {
    const QDate c = parseDate(MakeDateStr(t.y, t.m, t.d));
    const bool wrongSide = c.isValid() && (back ? c > today : c < today);
    if (runs == 1) {
      moved(t.y, (forced || wrongSide) ? t.m + step : t.m, t.d);
    } else {
      moved((forced || wrongSide) ? t.y + step : t.y, t.m, t.d);
    }
  } else if (shape.month && !shape.day && runs == 1) {
    // Compares year and month as a single month count, so "-6" in a year-month pattern on 2024/05
    // lands in 2023/06.
    const int ym = t.y * 12 + t.m;
    const int todayYm = today.year() * 12 + today.month();
    const bool wrongSide = back ? ym > todayYm : ym < todayYm;
    if (forced || wrongSide) t.y += step;
  }
}

// A two-digit year in the era typed, or else in the box's own reckoning.
int fullYear(int y, int base, bool western) {
  // Only 1..99 is expanded. Western years up to 87 go to 2000+ (87 gives 2087) and 88 or more to
  // 1900+ (88 gives 1988); without an era or western reckoning the year is added to 1988.
  if (y < 1 || y > 99) return y;
  if (base) return y + base;
  if (western) return y + (y <= 87 ? 2000 : 1900);
  return y + 1988;
}

}  // namespace

LibEditEngine::LibEditEngine() = default;

bool LibEditEngine::isDateMode(TEditType type) {
  return type == TEditType::Dayin || type == TEditType::DayinWa || type == TEditType::DayinBi;
}

// These modes compare against their limits by numeric value in below().
bool LibEditEngine::isNumericMode(TEditType type) {
  switch (type) {
    case TEditType::Numin:
    case TEditType::NuminNo:
    case TEditType::StrinNo:
    case TEditType::Codein:
    case TEditType::Timein:
    case TEditType::TimeinH:
      return true;
    default:
      return false;
  }
}

QString LibEditEngine::defaultPattern(TEditType type) {
  switch (type) {
    case TEditType::Strin:
      return QString();
    case TEditType::Numin:
      return QStringLiteral("###,###,###,###,##0.####");
    case TEditType::NuminNo:
      return QStringLiteral("00000000");
    case TEditType::Dayin:
      return QStringLiteral("yyyy/mm/dd");
    case TEditType::DayinWa:
      return QStringLiteral("gg ee/mm/dd");
    case TEditType::DayinBi:
      return QStringLiteral("gg ee\"年\" mm\"月\" dd\"日\"");
    case TEditType::StrinNo:
    case TEditType::Codein:
      return QStringLiteral("000-000-000");
    case TEditType::Timein:
    case TEditType::TimeinH:
      return QStringLiteral("00:00:00");
  }
  return QString();
}

// The pattern resets MaxLength only when it differs from the current one. Switching between
// StrinNo and Codein, which share a pattern, therefore keeps a MaxLength set by hand.
void LibEditEngine::setEditType(TEditType type) {
  editType_ = type;
  setUsingText(defaultPattern(type));
}

void LibEditEngine::setUsingText(const QString& pattern) {
  if (pattern == usingText_) return;
  usingText_ = pattern;
  // "yyyy/mm/dd" in a date mode gives 10 + 5 = 15.
  maxLength_ = int(pattern.size()) + (isDateMode(editType_) ? 5 : 0);
}

void LibEditEngine::setExitMinChk(const QString& limit) {
  if (limit.isEmpty()) {
    minChk_.clear();
    return;
  }
  // Limits are stored already formatted so that UsingSet compares like with like. They are
  // formatted under the current mode, so the mode must be set before them. A relative date limit
  // is resolved against today when it is set.
  minChk_ = FormatText(isDateMode(editType_) ? DateStr(limit) : limit);
}

void LibEditEngine::setExitMaxChk(const QString& limit) {
  if (limit.isEmpty()) {
    maxChk_.clear();
    return;
  }
  maxChk_ = FormatText(isDateMode(editType_) ? DateStr(limit) : limit);
}

void LibEditEngine::beepIfChecking() const {
  if (checkBeep_) core::ui().beep();
}

bool LibEditEngine::acceptsChar(QChar c) const {
  const bool digit = isAsciiDigit(c);
  switch (editType_) {
    case TEditType::Strin:
      return true;
    case TEditType::Numin:
      if (digit || c == u'-') return true;
      // The default Numin pattern contains ',' and '.', so those keys pass while '\' does not.
      return (c == u',' || c == u'.' || c == u'\\') && usingText_.contains(c);
    case TEditType::NuminNo:
    case TEditType::StrinNo:
    case TEditType::Codein:
      return digit || ((c == u'-' || c == u'.') && usingText_.contains(c));
    case TEditType::Dayin:
    case TEditType::DayinWa:
    case TEditType::DayinBi:
      return digit || QStringLiteral(" -/,.MTSHmtshＭＴＳＨｍｔｓｈ明治大正昭和平成").contains(c);
    case TEditType::Timein:
    case TEditType::TimeinH:
      return digit || (c == u':' && usingText_.contains(c));
  }
  return false;
}

QString LibEditEngine::ValStr(const QString& value) const {
  const QString n = NumStr(value);
  if (editType_ == TEditType::NuminNo || editType_ == TEditType::StrinNo ||
      editType_ == TEditType::Codein) {
    const QString unsignedText = DelStr(QStringLiteral("-"), n);
    // In unsigned modes "-" alone becomes "0".
    return unsignedText.isEmpty() ? QStringLiteral("0") : unsignedText;
  }
  return n;
}

// Each digit group consumes digits from the current run of the value; the next run is read only
// after the current one is used up. With "12-3456" and "00-00" the groups take "12" and "34", and
// the leftover "56" is dropped.
QString LibEditEngine::UsingStr(const QString& value, const QString& pattern) {
  auto isGroupChar = [](QChar c) { return c == u'#' || isAsciiDigit(c); };
  QString out;
  QString pending;  // digits of the current run not yet used
  qsizetype vi = 0;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    if (!isGroupChar(pattern[i])) {
      out.append(pattern[i]);
      continue;
    }
    qsizetype end = i;
    while (end < pattern.size() && isGroupChar(pattern[end])) ++end;
    const QString group = pattern.mid(i, end - i);
    i = end - 1;
    if (pending.isEmpty()) {
      while (vi < value.size() && !isAsciiDigit(value[vi])) ++vi;
      while (vi < value.size() && isAsciiDigit(value[vi])) pending.append(value[vi++]);
    }
    const QString take = pending.left(group.size());
    pending.remove(0, take.size());
    out += fmt::formatFloat(group, take.isEmpty() ? 0.0 : take.toDouble());
  }
  return out;
}

std::optional<QDate> LibEditEngine::ChkDate(int year, int month, int day) {
  date_.reset();
  bool error = false;
  if (year < kFirstYear || year > kLastYear) {
    error = true;
  } else {
    if (month > 12 || day > 31) error = true;
    int m = std::clamp(month, 1, 12);
    int d = std::clamp(day, 1, 31);
    while (!QDate::isValid(year, m, d) && d > 26) {
      --d;
      error = true;
    }
    if (QDate::isValid(year, m, d)) date_ = QDate(year, m, d);
  }
  // All-zero input, as from an empty text, fails without a beep.
  if (error && (year != 0 || month != 0 || day != 0)) beepIfChecking();
  return date_;
}

QString LibEditEngine::DateStr(const QString& value) {
  const int base = eraBase(value);
  const QDate today = today_ ? today_() : core::Clock::today();
  TypedDate t = readTypedDate(ZenkakuToSpace(value), base);
  const DateShape shape{.month = usingText_.contains(u'm', Qt::CaseInsensitive),
                        .day = usingText_.contains(u'd', Qt::CaseInsensitive),
                        .western = editType_ == TEditType::Dayin};
  // Only input without an era mark and with an out-of-range year is shifted; "2024/3/15" keeps its
  // parts.
  if (!base && !yearInRange(t.y)) shiftShortInput(t, shape);

  const bool relative = value.startsWith(u'-') || value.startsWith(u'/');
  // An empty value keeps all parts at zero, so ChkDate fails silently and an empty string results.
  if (!value.isEmpty()) fillFromToday(t, shape, today, relative);
  if (relative) moveRelative(t, shape, value, today);
  t.y = fullYear(t.y, base, shape.western);

  const auto made = ChkDate(t.y, t.m, t.d);
  return made ? made->toString(kDateFormat) : QString();
}

// Example: "1234.56785" gives intPart 1234 and frac "56785", so raw = 12345678, and the fifth
// decimal '5' raises it to 12345679. A refused number falls back to the text held on entering.
QString LibEditEngine::formatNumber(const QString& value) {
  const QString num = ValStr(value);
  const bool negative = num.startsWith(u'-');
  const QString body = negative ? num.mid(1) : num;
  const qsizetype point = body.indexOf(u'.');
  QString intPart = point < 0 ? body : body.left(point);
  const QString frac = point < 0 ? QString() : body.mid(point + 1);
  while (intPart.startsWith(u'0')) intPart.remove(0, 1);
  // Beyond twelve digits the number is past the limit below (and its units
  // past 64 bits).
  if (intPart.size() > 12) {
    beepIfChecking();
    return enterText_;
  }
  // Round half away from zero to four places, on the decimal digits.
  qint64 raw = intPart.toLongLong() * 10000 + frac.left(4).leftJustified(4, u'0').toLongLong();
  if (frac.size() > 4 && frac[4] >= u'5') ++raw;
  if (raw > kNumberLimitRaw) {
    beepIfChecking();
    return enterText_;
  }
  QString result = fmt::formatAmount(usingText_, negative ? -raw : raw);
  // A result that came out in exponent form is refused like an over-limit number.
  if (result.contains(u'E')) {
    beepIfChecking();
    return enterText_;
  }
  // ".5" becomes "0.5" and "-.5" becomes "-0.5".
  if (result.startsWith(u'.')) {
    result.prepend(u'0');
  } else if (result.startsWith(QStringLiteral("-."))) {
    result.insert(1, u'0');
  }
  return result;
}

QString LibEditEngine::formatDateValue(const QString& value) {
  // Called for its side effect of setting date_, which ChkDate leaves empty when no valid date
  // results.
  DateStr(value);
  if (!date_) return QString();
  const QString pattern = usingText_.isEmpty() ? QStringLiteral("yyyy/mm/dd") : usingText_;
  return ShowaToHeisei(fmt::formatDate(pattern, *date_), pattern);
}

QString LibEditEngine::formatTime(const QString& value, bool check) {
  QString v = value;
  // Only Timein checks the time; a refused value falls back to the entering text, which is not
  // checked again.
  if (check && !validTimeText(UsingStr(v, usingText_))) {
    beepIfChecking();
    v = enterText_;
  }
  // A zero time shows as empty.
  if (ValStr(v).toDouble() == 0) return QString();
  QString result = UsingStr(v, usingText_);
  if (maxLength_ > 0 && result.size() > maxLength_) result.truncate(maxLength_);
  return result;
}

QString LibEditEngine::FormatText(const QString& value) {
  QString v = value;
  switch (exitMode_) {
    case TExitMode::Zenkaku:
      v = HanToZen(v, 3);
      break;
    case TExitMode::Hankaku:
      v = DelZenkaku(ZenToHan(HiraToKata(v), 3));
      break;
    case TExitMode::None:
      break;
  }
  // Trailing spaces are trimmed after the width conversion and before any mode formatting.
  v = TrimSpace(v, QStringLiteral("R"));

  switch (editType_) {
    case TEditType::Strin:
      return cutToLimit(v);
    case TEditType::Numin:
    case TEditType::NuminNo:
    case TEditType::Codein: {
      QString result = editType_ == TEditType::Codein ? UsingStr(v, usingText_) : formatNumber(v);
      // Numbers keep their rightmost characters, that is, their last digits.
      if (maxLength_ > 0 && result.size() > maxLength_) result = result.right(maxLength_);
      return result;
    }
    case TEditType::Dayin:
    case TEditType::DayinWa:
    case TEditType::DayinBi:
      return formatDateValue(v);
    case TEditType::StrinNo: {
      QString result;
      // A zero value shows the pattern with its zeros blanked, and the loop below then chops the
      // trailing spaces, points and dashes this leaves.
      if (ValStr(v).toDouble() == 0) {
        result =
            TrimSpace(fmt::formatFloat(usingText_, 0).replace(u'0', u' '), QStringLiteral("R"));
      } else {
        result = UsingStr(v, usingText_);
      }
      while (!result.isEmpty() &&
             (result.endsWith(u' ') || result.endsWith(u'.') || result.endsWith(u'-'))) {
        result.chop(1);
      }
      if (maxLength_ > 0 && result.size() > maxLength_) result.truncate(maxLength_);
      return result;
    }
    case TEditType::Timein:
      return formatTime(v, true);
    case TEditType::TimeinH:
      return formatTime(v, false);
  }
  return v;
}

QString LibEditEngine::UsingCut(const QString& value) {
  switch (editType_) {
    case TEditType::Strin:
    case TEditType::StrinNo:
    case TEditType::Timein:
    case TEditType::TimeinH:
      return value;
    case TEditType::Numin:
    case TEditType::NuminNo:
    case TEditType::Codein: {
      // Through the pattern and back, so the value carries the pattern's
      // rounding; a number beyond the pattern's reach stays as typed.
      const QString num = ValStr(value);
      const bool negative = num.startsWith(u'-');
      const QString body = negative ? num.mid(1) : num;
      const qsizetype point = body.indexOf(u'.');
      QString intPart = point < 0 ? body : body.left(point);
      const QString frac = point < 0 ? QString() : body.mid(point + 1);
      while (intPart.startsWith(u'0')) intPart.remove(0, 1);
      // A number beyond fourteen integer digits skips the round trip and is returned as ValStr
      // gave it.
      if (intPart.size() > 14) return num;
      qint64 raw = intPart.toLongLong() * 10000 + frac.left(4).leftJustified(4, u'0').toLongLong();
      if (frac.size() > 4 && frac[4] >= u'5') ++raw;
      // formatAmount applies the pattern's decimal places, and ValStr strips the separators again.
      return ValStr(fmt::formatAmount(usingText_, negative ? -raw : raw));
    }
    case TEditType::Dayin:
    case TEditType::DayinWa:
    case TEditType::DayinBi:
      return DateStr(value);
  }
  return value;
}

bool LibEditEngine::below(const QString& v, const QString& limit) {
  if (isNumericMode(editType_)) return ValStr(v).toDouble() < ValStr(limit).toDouble();
  // Other modes compare their formatted texts as strings.
  return v < limit;
}

// Unbound, the limit replaces the value. Bound but not editing, the value is left as is. While
// editing, the limit is written to the column with limitsHeld_ set, so any UsingSet reached during
// that write skips the limit checks. The column's text is what the caller gets back.
QString LibEditEngine::clampTo(const QString& v, const QString& limit) {
  if (!link_) return limit;
  if (!link_->isEditing()) return v;
  const QString column = link_->text();
  if (!column.isEmpty() && column != limit) beepIfChecking();
  if (column != limit) {
    limitsHeld_ = true;
    if (!link_->setText(limit)) core::ui().beep();
    limitsHeld_ = false;
  }
  return link_->text();
}

QString LibEditEngine::UsingSet(const QString& value) {
  // The value is formatted before the comparison and again afterwards, because a limit or column
  // text returned by clampTo also needs the display form.
  QString v = FormatText(value);
  if (!limitsHeld_) {
    // Limits given the wrong way round are swapped for good. Numbers compare
    // by value ("1,000" sorts before "200" as text).
    if (!minChk_.isEmpty() && !maxChk_.isEmpty() && below(maxChk_, minChk_)) {
      beepIfChecking();
      std::swap(minChk_, maxChk_);
    }
    if (!minChk_.isEmpty() && below(v, minChk_)) v = clampTo(v, minChk_);
    if (!maxChk_.isEmpty() && below(maxChk_, v)) v = clampTo(v, maxChk_);
  }
  return FormatText(v);
}

// "ｱA漢" counts 1 + 1 + 2 = 4. A surrogate pair counts 2 through its high half only.
int LibEditEngine::byteLength(const QString& text) {
  int bytes = 0;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (c.isLowSurrogate()) continue;  // a pair counts once
    bytes += (u < 0x80 || u == 0x00A5 || (u >= 0xFF61 && u <= 0xFF9F)) ? 1 : 2;
  }
  return bytes;
}

int LibEditEngine::textLimitBytes() const {
  // A column width applies only while a column is bound and MaxLength is 0; otherwise MaxLength
  // governs.
  return (link_ && maxLength_ == 0) ? link_->byteWidth() : 0;
}

// Whole characters are added while they fit: with width 5, "漢字A漢" keeps "漢字A" (2 + 2 + 1) and
// drops the last 漢.
QString LibEditEngine::cutToLimit(const QString& text) const {
  if (const int width = textLimitBytes(); width > 0) {
    QString out;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
      const QString unit = text.mid(i, len);
      const int b = byteLength(unit);
      if (bytes + b > width) break;
      out += unit;
      bytes += b;
      i += len - 1;
    }
    return out;
  }
  const int limit = maxLength_;
  if (limit <= 0 || text.size() < limit) return text;
  // A high surrogate at the cut is left out with its pair: limit 3 on "ab😀" keeps "ab".
  return text.left(text[limit - 1].isHighSurrogate() ? limit - 1 : limit);
}

}  // namespace widgets
