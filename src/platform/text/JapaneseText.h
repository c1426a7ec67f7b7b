#pragma once
// Japanese text and date conversions on strings of UTF-16 code units, used by
// the typed edit box and the space helpers. Free functions without state.
//
// A double-width character is any code unit outside U+0000..U+007E and outside
// the half-width katakana block U+FF61..U+FF9F.

#include <QString>

bool IsZenkaku(QChar c);
// Position of sub in text, 1-based; 0 when text or sub is empty or sub is absent.
int FindStr(const QString& sub, const QString& text);
// Every double-width character removed.
QString DelZenkaku(const QString& text);
// Every double-width character replaced by a half-width blank.
QString ZenkakuToSpace(const QString& text);
// Removes ' ' and U+3000: at the start when options is empty or holds "L"/"l",
// at the end when options is empty or holds "R"/"r". No other white space.
QString TrimSpace(const QString& text, const QString& options = QString());
// Every occurrence of sub removed, repeated until none is left.
QString DelStr(const QString& sub, const QString& text);
// The number in a typed text: "-" when the text holds a hyphen-minus anywhere,
// then its digits and its first "."; "0" when nothing (or only "-") is left.
// Double-width characters (full-width digits too) count as blanks.
QString NumStr(const QString& text);
// Half-width to full-width. mode 1: letters, digits and symbols; 2: katakana;
// anything else: both.
QString HanToZen(const QString& text, int mode);
// Full-width to half-width, same modes.
QString ZenToHan(const QString& text, int mode);
// Hiragana U+3041..U+3093 to katakana.
QString HiraToKata(const QString& text);

// "yyyy/mm/dd" of the last day of the month of a "y/m/..." text; empty when the
// year or month cannot be read.
QString MonthEndDate(const QString& dateText);
// "yyyy/mm/dd" from year, month and day: the month is carried into the year,
// a day beyond the month's end becomes the month's last day, and a day that
// still gives no date (0 or below) also gives the month's last day.
QString MakeDateStr(int year, int month, int day);
// Shows 1989-01-01..07 (昭和64) as the first year of 平成: a text containing both
// "昭" and "64" gets 平 for 昭, 成 for 和 and "01" (pattern with "ee") or "1"
// for 64. Any other text is returned unchanged.
QString ShowaToHeisei(const QString& text, const QString& pattern);
