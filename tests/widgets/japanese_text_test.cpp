/*
 * Checks the Japanese text helpers by calling each free function on fixed inputs and comparing the
 * result with the expected QString. The helpers covered are width tests, search and delete,
 * hiragana to katakana, blank trimming, number cleaning, half- and full-width conversion, date
 * building and the Showa to Heisei swap. Table-driven tests stream the input into each failure
 * message, so a failing row names itself.
 */
#include <gtest/gtest.h>

#include "support/QtPrint.h"
#include "platform/text/JapaneseText.h"

namespace {

// Reads the literal as UTF-8, so the Japanese text in the source reaches QString intact.
QString u(const char* s) { return QString::fromUtf8(s); }

TEST(JapaneseText, WidthClassesAndSimpleHelpers) {
  EXPECT_FALSE(IsZenkaku(u'A'));
  // These pairs test range edges. 0x7E is still half-width, while 0x7F already counts as
  // full-width. The two ends of the half-width katakana block, 0xFF61 and 0xFF9F, are half-width,
  // and their outside neighbours 0xFF60 and 0xFFA0 are not.
  EXPECT_FALSE(IsZenkaku(QChar(0x7E)));
  EXPECT_TRUE(IsZenkaku(QChar(0x7F)));
  EXPECT_FALSE(IsZenkaku(QChar(0xFF61)));  // ｡
  EXPECT_FALSE(IsZenkaku(QChar(0xFF9F)));  // ﾟ
  EXPECT_TRUE(IsZenkaku(QChar(0xFF60)));
  EXPECT_TRUE(IsZenkaku(QChar(0xFFA0)));
  EXPECT_TRUE(IsZenkaku(QChar(0x3042)));

  // The result is a 1-based position of the first match. "b" in "abcb" gives 2, and a miss or an
  // empty source gives 0.
  EXPECT_EQ(FindStr(u("b"), u("abcb")), 2);
  EXPECT_EQ(FindStr(u("x"), u("abc")), 0);
  EXPECT_EQ(FindStr(u("a"), QString()), 0);
  // Only ASCII and half-width katakana survive. Here あ and the full-width １ go.
  EXPECT_EQ(DelZenkaku(u("aあｱ１b")), u("aｱb"));
  EXPECT_EQ(ZenkakuToSpace(u("１,２ｱ")), u(" , ｱ"));
  // A trace: "aabbxab" loses both "ab" to become "abx", then loses that "ab" to become "x".
  EXPECT_EQ(DelStr(u("ab"), u("aabbxab")), u("x"));  // repeated until none is left
  EXPECT_EQ(DelStr(u("-"), u("1-2-3")), u("123"));
  // あいうん map to katakana, but ゔゕゖ come back unchanged. ー passes through.
  EXPECT_EQ(HiraToKata(u("あいうゔゕゖんー")), u("アイウゔゕゖンー"));
}

TEST(JapaneseText, TrimSpaceOnlyHalfAndFullWidthBlanks) {
  const QString text = u(" 　a b　 \t");
  EXPECT_EQ(TrimSpace(text, u("R")), text);  // a tab is not a blank here
  EXPECT_EQ(TrimSpace(u(" 　a b　 "), u("R")), u(" 　a b"));
  // A lower-case side letter is accepted as well.
  EXPECT_EQ(TrimSpace(u(" 　a b　 "), u("l")), u("a b　 "));
  EXPECT_EQ(TrimSpace(u(" 　a b　 "), QString()), u("a b"));
  // U+00A0 is not one of the two blanks, so it stays.
  EXPECT_EQ(TrimSpace(u("\u00A0a"), QString()), u("\u00A0a"));
  // A string made only of blanks trims to an empty QString.
  EXPECT_EQ(TrimSpace(u("　 "), u("LR")), QString());
}

// Digits and the first dot are kept, and later dots are dropped ("1.2.3" gives "1.23"). A '-'
// anywhere makes the result negative ("12-3" gives "-123"). Full-width digits, U+2212 and △ add
// nothing, and no digits at all gives "0".
TEST(JapaneseText, NumStr) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"-9,876.5円", "-9876.5"},
      {"1.2.3", "1.23"},
      {"", "0"},
      {"-", "0"},
      {"５", "0"},
      {"−5", "5"},
      {"9,876", "9876"},
      {"-9.8.7", "-9.87"},
      {"△", "0"},
      {"△1,000", "1000"},
      {"12-3", "-123"},
      {".5", ".5"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumStr(u(c.in)), u(c.out)) << c.in;
}

// Mode 1 converts only letters, digits and symbols, mode 2 only katakana, and mode 3 both. A
// voicing mark merges when a voiced katakana exists (ｶﾞ gives ガ); otherwise it stays a separate ゛
// (ｳﾞ gives ウ゛, ﾅﾞ gives ナ゛). Kanji and hiragana are untouched.
TEST(JapaneseText, HanToZen) {
  const struct {
    const char* in;
    int mode;
    const char* out;
  } cases[] = {
      {"ｶﾞｷﾞ", 3, "ガギ"},
      {"ﾊﾟﾋﾟﾌﾞ", 3, "パピブ"},
      {"ｳﾞ", 3, "ウ゛"},
      {"ﾂﾞﾄﾞﾅﾞ", 3, "ヅドナ゛"},
      {"ｱﾟ", 3, "ア゜"},
      {"ﾞ", 3, "゛"},
      {"-\"'\\ ~A1", 3, "―″′￥　～Ａ１"},
      {"｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰ", 3, "。「」、・ヲァィゥェォャュョッー"},
      {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ", 3,
       "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワ"
       "ン"},
      {"Aｱ", 1, "Ａｱ"},
      {"Aｱ", 2, "Aア"},
      {"漢字あ", 3, "漢字あ"},
  };
  for (const auto& c : cases) EXPECT_EQ(HanToZen(u(c.in), c.mode), u(c.out)) << c.in;
}

// The reverse splits voiced katakana into a base and ﾞ or ﾟ. Kana with no half-width form stay as
// they are. Several dashes, quotes and tildes collapse into one ASCII character each, yet －＂＇＼
// stay full-width.
TEST(JapaneseText, ZenToHan) {
  const struct {
    const char* in;
    int mode;
    const char* out;
  } cases[] = {
      {"ガ", 3, "ｶﾞ"},
      {"パ", 3, "ﾊﾟ"},
      {"－＂＇＼", 3, "－＂＇＼"},  // these stay full-width
      {"―−", 3, "--"},
      {"“”″′", 3, "\"\"\"'"},
      {"‾〜～", 3, "~~~"},
      {"￥　！＃Ａｚ０９［］｛｝", 3, "\\ !#Az09[]{}"},
      {"ヮヰヱヴヵヶヽヾ", 3, "ヮヰヱヴヵヶヽヾ"},
      {"、。「」゛゜・ー", 3, "､｡｢｣ﾞﾟ･ｰ"},
      {"ァアィイッャヤュユョヨワヲンヅドボポ", 3, "ｧｱｨｲｯｬﾔｭﾕｮﾖﾜｦﾝﾂﾞﾄﾞﾎﾞﾎﾟ"},
      {"Ａア", 1, "Aア"},
      {"Ａア", 2, "Ａｱ"},
      {"あ漢", 3, "あ漢"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZenToHan(u(c.in), c.mode), u(c.out)) << c.in;
}

TEST(JapaneseText, WidthConversionsRoundTripTheKatakanaBlock) {
  // Every half-width code from 0xFF61 to 0xFF9F, the lone ﾞ and ﾟ included, survives HanToZen
  // followed by ZenToHan.
  for (char16_t half = 0xFF61; half <= 0xFF9F; ++half) {
    const QString h(QChar{half});
    EXPECT_EQ(ZenToHan(HanToZen(h, 3), 3), h) << int(half);
  }
}

// Months outside 1 to 12 roll the year: month 0 of 2024 is December 2023, and month -12 counts 12
// further back, to December 2022. A day past the month end is clamped, not rolled, so 2023/2/31
// gives 02/28.
TEST(JapaneseText, Dates) {
  const struct {
    int y, m, d;
    const char* out;
  } cases[] = {
      {2024, 13, 1, "2025/01/01"},  {2024, 0, 15, "2023/12/15"},  {2023, 2, 31, "2023/02/28"},
      {2024, 2, 30, "2024/02/29"},  {2024, 4, 0, "2024/04/30"},  // day 0: the month's last day
      {2024, -12, 5, "2022/12/05"}, {2024, 25, 31, "2026/01/31"}, {2024, 6, 20, "2024/06/20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeDateStr(c.y, c.m, c.d), u(c.out)) << c.y << "/" << c.m << "/" << c.d;
  }
  // Unpadded input is accepted and the result is zero-padded. An impossible month or a non-date
  // gives an empty string.
  EXPECT_EQ(MonthEndDate(u("2024/2/10")), u("2024/02/29"));
  EXPECT_EQ(MonthEndDate(u("2023/12/01")), u("2023/12/31"));
  EXPECT_EQ(MonthEndDate(u("2023/13/01")), QString());
  EXPECT_EQ(MonthEndDate(u("abc")), QString());
}

TEST(JapaneseText, ShowaToHeisei) {
  // Only year 64 of Showa is rewritten, to Heisei 1, padded as "01" under "ee" and bare under "e".
  // Showa 63 and real Heisei dates stay as they are.
  EXPECT_EQ(ShowaToHeisei(u("昭和 64/01/07"), u("gg ee/mm/dd")), u("平成 01/01/07"));
  EXPECT_EQ(ShowaToHeisei(u("昭和 64/01/07"), u("gg e/mm/dd")), u("平成 1/01/07"));
  EXPECT_EQ(ShowaToHeisei(u("昭和 63/12/31"), u("gg ee/mm/dd")), u("昭和 63/12/31"));
  EXPECT_EQ(ShowaToHeisei(u("平成 01/01/08"), u("gg ee/mm/dd")), u("平成 01/01/08"));
  // A substring rule: a Western year with 64 in it is also touched. No pattern
  // of the program combines the two.
  EXPECT_EQ(ShowaToHeisei(u("1964 昭和39"), u("yyyy gge")), u("191 平成39"));
}

}  // namespace
