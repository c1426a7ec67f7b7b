#pragma once
// The value rules of the typed edit box without a window: entry modes, the
// display pattern, limits, width conversion, date and number parsing. The
// widget (LibEdit.h) holds one and feeds it the text; tests drive it directly.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace widgets {
class FieldLink;
}

enum class TEditType {
  Strin,
  Numin,
  NuminNo,
  Dayin,
  DayinWa,
  DayinBi,
  StrinNo,
  Codein,
  Timein,
  TimeinH
};
enum class TExitMode { None, Zenkaku, Hankaku };

namespace widgets {
class LibEditEngine {
 public:
  LibEditEngine();

  // Choosing a mode sets its default pattern (and through it MaxLength).
  TEditType EditType() const { return editType_; }
  void setEditType(TEditType type);
  // Setting a different pattern sets MaxLength to its length (+5 for dates).
  QString UsingText() const { return usingText_; }
  void setUsingText(const QString& pattern);
  // 0 = unlimited.
  int MaxLength() const { return maxLength_; }
  void setMaxLength(int length) { maxLength_ = length < 0 ? 0 : length; }
  TExitMode ExitMode() const { return exitMode_; }
  void setExitMode(TExitMode mode) { exitMode_ = mode; }
  bool CheckBeep() const { return checkBeep_; }
  void setCheckBeep(bool on) { checkBeep_ = on; }
  // The value held on entering; a rejected number or time falls back to it.
  QString EnterText() const { return enterText_; }
  void setEnterText(const QString& text) { enterText_ = text; }
  // Limits, stored in display form; empty = none.
  QString ExitMinChk() const { return minChk_; }
  void setExitMinChk(const QString& limit);
  QString ExitMaxChk() const { return maxChk_; }
  void setExitMaxChk(const QString& limit);

  // The bound column (not owned); nullptr when unbound.
  void setLink(FieldLink* link) { link_ = link; }
  FieldLink* link() const { return link_; }
  // "Today" for dates with missing parts; the clock service by default.
  void setToday(std::function<QDate()> today) { today_ = std::move(today); }

  static bool isDateMode(TEditType type);
  static bool isNumericMode(TEditType type);
  static QString defaultPattern(TEditType type);
  // Whether a typed character passes the mode's key test (the free-text
  // length rule is the widget's).
  bool acceptsChar(QChar c) const;

  // Number text of a value: sign, digits and the first point ("0" if none);
  // the unsigned modes drop every "-".
  QString ValStr(const QString& value) const;
  // Fills the digit groups of a pattern ("000-000-000") with the digits of a
  // value, from the left.
  static QString UsingStr(const QString& value, const QString& pattern);
  // Typed date text to "yyyy/mm/dd"; empty when no valid date results.
  QString DateStr(const QString& value);
  // A valid date from year, month and day (see the .cpp); none for a year
  // outside 1868..2087. Beeps (with CheckBeep) on a corrected input.
  std::optional<QDate> ChkDate(int year, int month, int day);
  // The last date DateStr or ChkDate made.
  std::optional<QDate> date() const { return date_; }
  // The raw value of a displayed text.
  QString UsingCut(const QString& value);
  // The display text of a value: formatted and clamped to the limits.
  QString UsingSet(const QString& value);
  // The display form of a value (pattern and width conversion, no limits).
  QString FormatText(const QString& value);
  // The value without display formatting: UsingCut of FormatText.
  QString ExitText(const QString& text) { return UsingCut(FormatText(text)); }

  // Cuts a free text to the box's limit: the bound column's width in bytes, or
  // the length limit, never splitting a surrogate pair.
  QString cutToLimit(const QString& text) const;
  // The bound column's width in code-page bytes when it limits a free text
  // (bound text column, MaxLength 0); 0 otherwise.
  int textLimitBytes() const;
  // Code-page bytes of a text, counted as the column's store does: one byte
  // for ASCII, half-width katakana and the yen sign, two for other characters
  // (a character outside the code page counts two, never fewer than stored).
  static int byteLength(const QString& text);

 private:
  void beepIfChecking() const;
  QString formatNumber(const QString& value);
  QString formatDateValue(const QString& value);
  QString formatTime(const QString& value, bool check);
  bool below(const QString& v, const QString& limit);
  QString clampTo(const QString& v, const QString& limit);

  TEditType editType_ = TEditType::Strin;
  TExitMode exitMode_ = TExitMode::None;
  QString usingText_;
  int maxLength_ = 0;
  bool checkBeep_ = true;
  QString enterText_;
  QString minChk_;
  QString maxChk_;
  bool limitsHeld_ = false;
  FieldLink* link_ = nullptr;
  std::function<QDate()> today_;
  std::optional<QDate> date_;
};
}  // namespace widgets
