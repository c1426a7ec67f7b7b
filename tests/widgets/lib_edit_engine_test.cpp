/*
 * Exercises LibEditEngine, the per-mode formatting, parsing and checking behind an edit box, with
 * no widget involved. Each engine comes from engineFor with a fixed "today", so relative dates
 * give the same result on any run. A ScriptedUi counts the beeps the engine makes on bad input.
 * FakeFieldLink stands in for a bound column, with a byte width, an edit flag and writes that can
 * fail. Tables pair a mode and an input with the expected text and beep count.
 */
#include <gtest/gtest.h>

#include "FakeFieldLink.h"
#include "support/QtPrint.h"
#include "support/ScriptedUi.h"
#include "widgets/LibEditEngine.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// setEditType runs first because it installs the per-mode defaults, such as MaxLength and
// UsingText, as SetterOrder shows. The lambda captures today by value, so each engine keeps its
// own date.
widgets::LibEditEngine engineFor(TEditType type, QDate today = QDate(2024, 6, 20)) {
  widgets::LibEditEngine e;
  e.setEditType(type);
  e.setToday([today] { return today; });
  return e;
}

struct FormatCase {
  TEditType type;
  const char* value;
  const char* shown;
  // The number of beeps one FormatText call is expected to make.
  int beeps;
};

// Numin groups thousands and rounds to four decimals on both signs, and 0.00004 rounds to "0".
// Above 500,000,000,000 in size the value is refused with a beep. NuminNo pads to eight digits,
// drops the sign and rounds 12.5 to 13. Codein and StrinNo fill 000-000-000 groups, but StrinNo
// shows "0" as empty. TimeinH allows 25:60, while Timein refuses it. Dates before 1868 give empty
// text and a beep.
TEST(LibEditEngine, FormatTextByMode) {
  const FormatCase cases[] = {
      {TEditType::Numin, "9876.5", "9,876.5", 0},
      {TEditType::Numin, ".5", "0.5", 0},
      {TEditType::Numin, "-.5", "-0.5", 0},
      {TEditType::Numin, "", "0", 0},
      {TEditType::Numin, "9,876", "9,876", 0},
      {TEditType::Numin, "-9.8.7", "-9.87", 0},
      {TEditType::Numin, "△", "0", 0},
      {TEditType::Numin, "△1,000", "1,000", 0},  // reads back positive
      {TEditType::Numin, "1.23455", "1.2346", 0},
      {TEditType::Numin, "-1.23455", "-1.2346", 0},
      {TEditType::Numin, "0.00004", "0", 0},
      {TEditType::Numin, "500000000000", "500,000,000,000", 0},
      {TEditType::Numin, "-500000000000.0001", "12", 1},  // back to the entering value
      {TEditType::Numin, "600,000,000,000", "12", 1},
      {TEditType::Numin, "123456789012345678901234567890", "12", 1},
      {TEditType::NuminNo, "123", "00000123", 0},
      {TEditType::NuminNo, "-123", "00000123", 0},
      {TEditType::NuminNo, "12.5", "00000013", 0},
      {TEditType::Codein, "987654321", "987-654-321", 0},
      {TEditType::Codein, "987", "987-000-000", 0},
      {TEditType::Codein, "12-345678", "012-345-678", 0},
      {TEditType::StrinNo, "0", "", 0},
      {TEditType::StrinNo, "", "", 0},
      {TEditType::StrinNo, "98", "098-000-000", 0},
      {TEditType::StrinNo, "987654321", "987-654-321", 0},
      {TEditType::Timein, "235959", "23:59:59", 0},
      {TEditType::Timein, "256000", "12:00:00", 1},  // invalid time: entering value
      {TEditType::Timein, "0", "", 0},
      {TEditType::TimeinH, "256000", "25:60:00", 0},
      {TEditType::Dayin, "2024/4/1", "2024/04/01", 0},
      {TEditType::Dayin, "", "", 0},
      {TEditType::Dayin, "1867/1/1", "", 1},
      {TEditType::DayinWa, "2024/4/1", "令和 06/04/01", 0},
      {TEditType::DayinWa, "2019/4/30", "平成 31/04/30", 0},
      {TEditType::DayinWa, "1989/1/7", "平成 01/01/07", 0},  // 昭和64 shown as 平成 01
      {TEditType::DayinWa, "1989/1/8", "平成 01/01/08", 0},
      {TEditType::DayinWa, "1926/12/25", "昭和 01/12/25", 0},
      {TEditType::DayinWa, "令和 06/04/01", "令和 06/04/01", 0},  // its own text reads back
      {TEditType::DayinBi, "2024/4/1", "令和 06年 04月 01日", 0},
      {TEditType::DayinBi, "令和 06年 04月 01日", "令和 06年 04月 01日", 0},
  };
  for (const auto& c : cases) {
    ScriptedUi s;
    widgets::LibEditEngine e = engineFor(c.type);
    // When input is refused, the enter text is formatted and shown instead. Timein therefore gets
    // "120000", which appears as 12:00:00, and the other modes get "12".
    e.setEnterText(c.type == TEditType::Timein ? u("120000") : u("12"));
    EXPECT_EQ(e.FormatText(u(c.value)), u(c.shown)) << int(c.type) << " " << c.value;
    EXPECT_EQ(s.beeps(), c.beeps) << int(c.type) << " " << c.value;
  }
}

// With ###-###, a separator that no digit follows is dropped, so "12" stays "12" rather than
// "12-".
TEST(LibEditEngine, StrinNoStripsTrailingSeparatorsAndMaxLengthCuts) {
  widgets::LibEditEngine e = engineFor(TEditType::StrinNo);
  e.setUsingText(u("###-###"));
  EXPECT_EQ(e.FormatText(u("12")), u("12"));
  EXPECT_EQ(e.FormatText(u("12345")), u("123-45"));

  widgets::LibEditEngine n = engineFor(TEditType::Numin);
  n.setMaxLength(5);  // numbers keep their last characters
  // The formatted "123,456,789" is cut to its last five characters, "6,789". The time "12:34:56"
  // keeps its first five, "12:34".
  EXPECT_EQ(n.FormatText(u("123456789")), u("6,789"));
  widgets::LibEditEngine t = engineFor(TEditType::TimeinH);
  t.setMaxLength(5);  // times their first ones
  EXPECT_EQ(t.FormatText(u("123456")), u("12:34"));
}

TEST(LibEditEngine, ValStrUsingStrAndUsingCut) {
  widgets::LibEditEngine n = engineFor(TEditType::Numin);
  EXPECT_EQ(n.ValStr(u("9,876")), u("9876"));
  // ValStr applies the same cleaning as NumStr, and UsingCut also applies the pattern's
  // four-decimal rounding.
  EXPECT_EQ(n.ValStr(u("-9.8.7")), u("-9.87"));
  EXPECT_EQ(n.ValStr(u("△")), u("0"));
  EXPECT_EQ(n.UsingCut(u("9,876.5")), u("9876.5"));
  EXPECT_EQ(n.UsingCut(u("1.23456")), u("1.2346"));  // the pattern's rounding
  EXPECT_EQ(n.ExitText(u("-9,876.5")), u("-9876.5"));
  widgets::LibEditEngine c = engineFor(TEditType::Codein);
  // Codein values have no sign, so the minus is dropped.
  EXPECT_EQ(c.ValStr(u("-12")), u("12"));
  EXPECT_EQ(c.UsingCut(u("987-654-321")), u("987654321"));
  widgets::LibEditEngine d = engineFor(TEditType::DayinWa);
  EXPECT_EQ(d.ExitText(u("2024/4/1")), u("2024/04/01"));
  widgets::LibEditEngine t = engineFor(TEditType::Strin);
  // Strin exit text loses only trailing blanks, both half- and full-width, and the leading space
  // stays.
  EXPECT_EQ(t.ExitText(u(" a b　 ")), u(" a b"));

  const struct {
    const char* value;
    const char* pattern;
    const char* out;
  } cases[] = {
      {"987654321", "000-000-000", "987-654-321"},
      {"987", "000-000-000", "987-000-000"},
      {"98", "000-000-000", "098-000-000"},
      {"12-345678", "000-000-000", "012-345-678"},
      {"235959", "00:00:00", "23:59:59"},
      {"", "00:00", "00:00"},
      {"a1b2", "00-00", "01-02"},
  };
  // Digits fill the pattern's groups from the left. A group cut short, by the value's end or by a
  // non-digit in it, is zero-padded on the left ("12-345678" gives 012-345-678). Groups never
  // reached stay zeros.
  for (const auto& c : cases) {
    EXPECT_EQ(widgets::LibEditEngine::UsingStr(u(c.value), u(c.pattern)), u(c.out)) << c.value;
  }
}

// Compact, dotted and slashed forms all parse. A lone day or month-day uses today's month or year,
// and a lone year falls back to today. Two-digit years 0 and 87 land in 20xx, but 99 in 1999. Era
// letters work in either case and width, and so do kanji era names. An impossible day or month is
// clamped with one beep.
TEST(LibEditEngine, DateStr) {
  const struct {
    TEditType type;
    QDate today;
    const char* typed;
    const char* date;
    int beeps;
  } cases[] = {
      {TEditType::Dayin, {2024, 6, 20}, "20230401", "2023/04/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "230401", "2023/04/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "2023/4/1", "2023/04/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "23.4.1", "2023/04/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "4/1", "2024/04/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "1", "2024/06/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "1231", "2024/12/31", 0},
      {TEditType::Dayin, {2024, 6, 20}, "2024", "2024/06/20", 0},
      {TEditType::Dayin, {2024, 6, 20}, "H5/4/1", "1993/04/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "ｈ5.4.1", "1993/04/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "平成5年4月1日", "1993/04/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "H050401", "1993/04/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "S64/1/7", "1989/01/07", 0},
      {TEditType::Dayin, {2024, 6, 20}, "T15/12/24", "1926/12/24", 0},
      {TEditType::Dayin, {2024, 6, 20}, "M45/7/29", "1912/07/29", 0},
      {TEditType::Dayin, {2024, 6, 20}, "99/1/1", "1999/01/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "87/1/1", "2087/01/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "0/4/1", "2000/04/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "2023/2/30", "2023/02/28", 1},
      {TEditType::Dayin, {2024, 6, 20}, "2023/13/5", "2023/12/05", 1},
      {TEditType::Dayin, {2024, 6, 20}, "1867/1/1", "", 1},
      {TEditType::Dayin, {2024, 6, 20}, "", "", 0},
      // No range check against the era.
      {TEditType::Dayin, {2024, 6, 20}, "H1/1/1", "1989/01/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "H31/5/1", "2019/05/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "S65/1/1", "1990/01/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "H40/1/1", "2028/01/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "H2023/4/1", "2023/04/01", 0},
      // Relative dates.
      {TEditType::Dayin, {2024, 6, 20}, "/25", "2024/06/25", 0},
      {TEditType::Dayin, {2024, 6, 20}, "/5", "2024/07/05", 0},
      {TEditType::Dayin, {2024, 6, 20}, "/20", "2024/06/20", 0},
      {TEditType::Dayin, {2024, 6, 20}, "-5", "2024/06/05", 0},
      {TEditType::Dayin, {2024, 6, 20}, "-25", "2024/05/25", 0},
      {TEditType::Dayin, {2024, 6, 20}, "//5", "2024/07/05", 0},
      {TEditType::Dayin, {2024, 6, 20}, "//25", "2024/07/25", 0},
      {TEditType::Dayin, {2024, 6, 20}, "--5", "2024/05/05", 0},
      {TEditType::Dayin, {2024, 6, 20}, "/4/1", "2025/04/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "-6/1", "2024/06/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "-7/1", "2023/07/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "/6/1", "2025/06/01", 0},
      {TEditType::Dayin, {2024, 6, 20}, "//6/25", "2025/06/25", 0},
      {TEditType::Dayin, {2024, 3, 15}, "-31", "2024/02/29", 0},
      {TEditType::Dayin, {2024, 12, 20}, "/5", "2025/01/05", 0},
      // Era modes: a year without a letter counts from 1989.
      {TEditType::DayinWa, {2024, 6, 20}, "5/4/1", "1993/04/01", 0},
      {TEditType::DayinWa, {2024, 6, 20}, "6/4/1", "1994/04/01", 0},
      {TEditType::DayinWa, {2024, 6, 20}, "2023/4/1", "2023/04/01", 0},
      {TEditType::DayinWa, {2024, 6, 20}, "R6/4/1", "1994/04/01", 0},
      {TEditType::DayinBi, {2024, 6, 20}, "0/4/1", "1988/04/01", 0},
  };
  for (const auto& c : cases) {
    ScriptedUi s;
    widgets::LibEditEngine e = engineFor(c.type, c.today);
    EXPECT_EQ(e.DateStr(u(c.typed)), u(c.date)) << c.typed;
    // date() holds a value exactly when the returned text is non-empty.
    EXPECT_EQ(e.date().has_value(), *c.date != 0) << c.typed;
    EXPECT_EQ(s.beeps(), c.beeps) << c.typed;
  }
}

// Under a yyyy/mm pattern the day becomes 01, and relative numbers count months. With today in
// June 2024, "/4" is next April, 2025, and "-7" is last July, 2023.
TEST(LibEditEngine, DateStrWithAMonthPattern) {
  widgets::LibEditEngine e = engineFor(TEditType::Dayin);
  e.setUsingText(u("yyyy/mm"));
  EXPECT_EQ(e.DateStr(u("2023/4")), u("2023/04/01"));
  EXPECT_EQ(e.DateStr(u("/4")), u("2025/04/01"));
  EXPECT_EQ(e.DateStr(u("-6")), u("2024/06/01"));
  EXPECT_EQ(e.DateStr(u("-7")), u("2023/07/01"));
  EXPECT_EQ(e.FormatText(u("2023/4")), u("2023/04"));
}

// ChkDate clamps the month to 1..12 and the day to the month's length, with one beep. A 0 month or
// day becomes 1 with no beep. Dates outside 1868-01-01 to 2087-12-31 give nullopt and a beep, but
// all zeros give nullopt silently.
TEST(LibEditEngine, ChkDate) {
  const struct {
    int y, m, d;
    QDate date;
    int beeps;
  } cases[] = {
      {2023, 2, 31, {2023, 2, 28}, 1},
      {2024, 2, 31, {2024, 2, 29}, 1},
      {2024, 13, 1, {2024, 12, 1}, 1},
      {2024, 1, 32, {2024, 1, 31}, 1},
      {2024, 0, 0, {2024, 1, 1}, 0},
      {1868, 1, 1, {1868, 1, 1}, 0},
      {2087, 12, 31, {2087, 12, 31}, 0},
      {2088, 1, 1, {}, 1},
      {1867, 12, 31, {}, 1},
      {0, 0, 0, {}, 0},
  };
  for (const auto& c : cases) {
    ScriptedUi s;
    widgets::LibEditEngine e = engineFor(TEditType::Dayin);
    const auto got = e.ChkDate(c.y, c.m, c.d);
    EXPECT_EQ(got.value_or(QDate()), c.date) << c.y << "/" << c.m << "/" << c.d;
    EXPECT_EQ(s.beeps(), c.beeps) << c.y << "/" << c.m << "/" << c.d;
  }
  ScriptedUi quiet;
  widgets::LibEditEngine e = engineFor(TEditType::Dayin);
  // With the check beep off, clamping happens without a sound.
  e.setCheckBeep(false);
  e.ChkDate(2023, 2, 31);
  EXPECT_EQ(quiet.beeps(), 0);
}

// Dayin takes the four older era letters in both widths and their kanji names, but not R, 令 or
// ':'. DayinWa refuses R and 令 as well.
TEST(LibEditEngine, KeyTestsByMode) {
  const struct {
    TEditType type;
    const char* accepted;
    const char* refused;
  } cases[] = {
      {TEditType::Strin, "aあ-", ""},
      {TEditType::Numin, "0123456789-,.", "a+ e\\"},  // "\" only when the pattern has it
      {TEditType::NuminNo, "0123456789", "-.,a"},
      {TEditType::Codein, "0123456789-", ".,a"},
      {TEditType::Dayin, "09 -/,.MTSHmtshＭＴＳＨｍｔｓｈ明治大正昭和平成", "Rr令aK:"},
      {TEditType::DayinWa, "H平", "R令"},
      {TEditType::Timein, "09:", "-./a"},
  };
  for (const auto& c : cases) {
    widgets::LibEditEngine e = engineFor(c.type);
    for (QChar ch : u(c.accepted))
      EXPECT_TRUE(e.acceptsChar(ch)) << int(c.type) << " " << int(ch.unicode());
    for (QChar ch : u(c.refused))
      EXPECT_FALSE(e.acceptsChar(ch)) << int(c.type) << " " << int(ch.unicode());
  }
}

TEST(LibEditEngine, WidthConversionAndFreeTextLimits) {
  widgets::LibEditEngine e = engineFor(TEditType::Strin);
  // Even with no exit mode, trailing half- and full-width blanks are trimmed.
  EXPECT_EQ(e.FormatText(u("abc　 ")), u("abc"));
  e.setExitMode(TExitMode::Zenkaku);
  // The Zenkaku exit mode merges ｶﾞ into ガ, and the Hankaku mode drops characters that have no
  // half-width form.
  EXPECT_EQ(e.FormatText(u("ｶﾞA1 ")), u("ガＡ１"));
  e.setExitMode(TExitMode::Hankaku);
  EXPECT_EQ(e.FormatText(u("ｱいう－漢 ")), u("ｱｲｳ"));  // － and 漢 have no half-width form
  e.setExitMode(TExitMode::None);
  e.setMaxLength(5);
  EXPECT_EQ(e.FormatText(u("abcdefg")), u("abcde"));
  // MaxLength counts UTF-16 units. The emoji needs units 5 and 6, so it is dropped whole; in
  // "abc😀x" it fits exactly.
  EXPECT_EQ(e.FormatText(u("abcd😀x")), u("abcd"));  // never half a surrogate pair
  EXPECT_EQ(e.FormatText(u("abc😀x")), u("abc😀"));

  // A bound column limits by byteLength instead: full-width and surrogate pairs count 2, the rest
  // 1. あいうえおか is 12. "abｱあいうえ" is 11, and adding お would make 13.
  FakeFieldLink column(QString(), 12);
  widgets::LibEditEngine bound = engineFor(TEditType::Strin);
  bound.setLink(&column);
  EXPECT_EQ(bound.FormatText(u("あいうえおかき")), u("あいうえおか"));
  EXPECT_EQ(bound.FormatText(u("abｱあいうえおか")), u("abｱあいうえ"));
  EXPECT_EQ(widgets::LibEditEngine::byteLength(u("aｱ¥あ😀")), 1 + 1 + 1 + 2 + 2);
}

// A MaxLength 0 applies before any type is set. Setting a different pattern recomputes MaxLength,
// for example 15 for yyyy/mm/dd. Setting the same pattern again keeps an explicit value, so a
// custom MaxLength survives only if no new pattern follows it.
TEST(LibEditEngine, SetterOrder) {
  widgets::LibEditEngine e;
  EXPECT_EQ(e.MaxLength(), 0);
  e.setEditType(TEditType::Numin);
  EXPECT_EQ(e.MaxLength(), 24);
  e.setEditType(TEditType::DayinWa);
  EXPECT_EQ(e.UsingText(), u("gg ee/mm/dd"));
  EXPECT_EQ(e.MaxLength(), 16);
  e.setUsingText(u("yyyy/mm/dd"));
  EXPECT_EQ(e.MaxLength(), 15);
  e.setMaxLength(12);
  e.setUsingText(u("yyyy/mm/dd"));  // unchanged pattern: MaxLength kept
  EXPECT_EQ(e.MaxLength(), 12);
}

// Limits are stored in display form, such as "1,000" or a padded date. On an unbound box UsingSet
// clamps to them without a beep.
TEST(LibEditEngine, LimitsOnAnUnboundBox) {
  ScriptedUi s;
  widgets::LibEditEngine e = engineFor(TEditType::Numin);
  e.setExitMinChk(u("100"));
  e.setExitMaxChk(u("1000"));
  EXPECT_EQ(e.ExitMaxChk(), u("1,000"));
  EXPECT_EQ(e.UsingSet(u("50")), u("100"));
  EXPECT_EQ(e.UsingSet(u("5000")), u("1,000"));
  EXPECT_EQ(e.UsingSet(u("500")), u("500"));
  EXPECT_EQ(s.beeps(), 0);

  widgets::LibEditEngine d = engineFor(TEditType::Dayin);
  d.setExitMinChk(u("2024/4/1"));
  EXPECT_EQ(d.ExitMinChk(), u("2024/04/01"));
  EXPECT_EQ(d.UsingSet(u("2024/3/31")), u("2024/04/01"));
  EXPECT_EQ(s.beeps(), 0);
}

// The first UsingSet finds min above max, swaps them, beeps once and stores them swapped. Strings
// compare as text, so "b" over "a" is swapped too, and "c" clamps to the new maximum "b".
TEST(LibEditEngine, LimitsGivenTheWrongWayRoundAreSwapped) {
  ScriptedUi s;
  widgets::LibEditEngine e = engineFor(TEditType::Numin);
  e.setExitMinChk(u("1000"));
  e.setExitMaxChk(u("200"));
  EXPECT_EQ(e.UsingSet(u("5000")), u("1,000"));
  EXPECT_EQ(e.ExitMinChk(), u("200"));
  EXPECT_EQ(e.ExitMaxChk(), u("1,000"));
  EXPECT_EQ(s.beeps(), 1);
  e.UsingSet(u("500"));  // swapped once, for good
  EXPECT_EQ(s.beeps(), 1);

  widgets::LibEditEngine t = engineFor(TEditType::Strin);
  t.setExitMinChk(u("b"));
  t.setExitMaxChk(u("a"));
  EXPECT_EQ(t.UsingSet(u("c")), u("b"));
  EXPECT_EQ(s.beeps(), 2);
}

// A bound box clamps only while the column is in edit state, and writes the clamped value to the
// column with a beep.
TEST(LibEditEngine, LimitsOnABoundBox) {
  ScriptedUi s;
  FakeFieldLink column(u("50"));
  widgets::LibEditEngine e = engineFor(TEditType::Numin);
  e.setLink(&column);
  e.setExitMinChk(u("100"));

  EXPECT_EQ(e.UsingSet(u("50")), u("50"));  // not in edit state: left alone
  EXPECT_EQ(column.text(), u("50"));
  EXPECT_EQ(s.beeps(), 0);

  column.editing = true;
  EXPECT_EQ(e.UsingSet(u("50")), u("100"));
  EXPECT_EQ(column.text(), u("100"));
  EXPECT_EQ(s.beeps(), 1);

  column.load(QString());  // an empty column is set without a beep
  EXPECT_EQ(e.UsingSet(QString()), u("100"));
  EXPECT_EQ(column.text(), u("100"));
  EXPECT_EQ(s.beeps(), 1);

  column.load(u("20"));
  column.failWrites = true;  // a failed write beeps and leaves the column
  EXPECT_EQ(e.UsingSet(u("20")), u("20"));
  EXPECT_EQ(column.text(), u("20"));
  // One beep for the clamp and one for the failed write. The return value is the column's
  // unchanged text.
  EXPECT_EQ(s.beeps(), 3);
}

}  // namespace
