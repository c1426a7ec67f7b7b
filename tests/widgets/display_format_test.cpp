/*
 * Checks the display formatting helpers against tables of pattern, input and expected text. The
 * tables cover number patterns on doubles, the exact amount path on scaled 64-bit integers, and
 * date and time patterns with Japanese era names. They also cover printf-like directives with
 * double-width padding, and conversions between era and western years. Each table test runs every
 * row through one fmt call and streams the pattern on failure, so a failing row names itself.
 */
#include <gtest/gtest.h>

#include "support/QtPrint.h"
#include "platform/text/DisplayFormat.h"
#include "platform/text/JapaneseEra.h"

namespace {

// One row: a pattern of up to three ';'-separated sections (positive, negative, zero), the value,
// and the exact expected text, where an empty expected string means nothing is shown.
struct FloatCase {
  const char* pattern;
  double value;
  const char* expected;
};

// '#' shows a digit only when it is significant, so '#,#' on zero gives an empty string while
// '#,0' gives "0". Rounding is decimal and half away from zero: under '#,0', 1234.5 becomes 1,235
// and -1234.5 becomes -1,235.
TEST(DisplayFormat, FloatPatterns) {
  const FloatCase cases[] = {
      {"#,#", 0, ""},
      {"#,###", 0, ""},
      {"#,#", 1234567, "1,234,567"},
      {"#,#", -1234567, "-1,234,567"},
      {"#,0", 0, "0"},
      {"#,0", 999, "999"},
      {"#,0", 1000, "1,000"},
      {"#,0", 1234.5, "1,235"},  // half away from zero
      {"#,0", -1234.5, "-1,235"},
      {"#,0", -0.4, "0"},  // a negative that rounds to zero shows no sign
      {"#.0", 0, ".0"},
      {"#.0", 0.5, ".5"},
      {"#.0", 12.34, "12.3"},
      {"#.#", 0, ""},
      {"#.#", 3, "3"},
      {"#.#", 3.25, "3.3"},
      {"0.0", 0.05, "0.1"},
      {"0.0", 1.15, "1.2"},  // decimal rounding, not the binary value 1.149999...
      {"#,0;△#,0;#,0", -1234, "△1,234"},
      {"#,0;△#,0;#,0", 1234, "1,234"},
      {"#,0;△#,0;#,0", 0, "0"},
      {"#,#;△#,#;#,#", 0, ""},
      {"#,#;△#,#;#,#", -5, "△5"},
      {"#,0;△#,0", -0.2, "0"},
      {"#,0;;ゼロ", -7, "-7"},  // empty negative section: positive with a minus
      {"#,0;;ゼロ", 0, "ゼロ"},
      {"###,###,###,###,##0.####", 9876.5, "9,876.5"},
      {"###,###,###,###,##0.####", 0.5, "0.5"},
      {"###,###,###,###,##0.####", -0.5, "-0.5"},
      {"###,###,###,###,##0.####", 0, "0"},
      {"###,###,###,###,##0.####", 1.23456, "1.2346"},
      {"###,###,###,###,##0.####", 500000000000, "500,000,000,000"},
      {"00000000", 123, "00000123"},
      {"000", 98, "098"},
      {"000", 98765, "98765"},
      {"'¥'#,0'-'", 1500, "¥1,500-"},
      {"\"税;込\"#,0", 10, "税;込10"},  // a quoted ";" does not split sections
      {"0.00%", 12.5, "12.50%"},
      {"#,0", 1e20, "1E20"},  // beyond 18 digits: general form
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fmt::formatFloat(QString::fromUtf8(c.pattern), c.value),
              QString::fromUtf8(c.expected))
        << c.pattern << " " << c.value;
  }
}

// formatAmount takes a raw integer in ten-thousandths, as the rows show. 12345670000 is
// 1,234,567.0000 and prints 1,234,567, and 1 prints 0.0001. Under '#,0', 15000 (1.5) rounds to 2,
// -25000 to -3, and 4999 to 0. Working on the integer keeps 9000000000000000001 exact to its last
// fractional digit.
TEST(DisplayFormat, AmountPatternsAreExact) {
  struct {
    const char* pattern;
    // The minimum qint64, -9223372036854775808, is -922337203685477.5808 and rounds away from zero
    // to -922,337,203,685,478.
    qint64 raw;
    const char* expected;
  } cases[] = {
      {"#,0", 12345670000, "1,234,567"},
      {"#,0;△#,0;#,0", -12340000, "△1,234"},
      {"#,#", 0, ""},
      {"###,###,###,###,##0.####", 98765000, "9,876.5"},
      {"###,###,###,###,##0.####", 1, "0.0001"},
      {"###,###,###,###,##0.####", -5000, "-0.5"},
      {"#,0", 15000, "2"},
      {"#,0", -25000, "-3"},
      {"#,0", 4999, "0"},
      {"0.0", 11500, "1.2"},
      // 900 trillion yen: beyond a double's exact integers once scaled.
      {"#,0", Q_INT64_C(9000000000000000001), "900,000,000,000,000"},
      {"#,0.####", Q_INT64_C(9000000000000000001), "900,000,000,000,000.0001"},
      {"#,0", std::numeric_limits<qint64>::min(), "-922,337,203,685,478"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fmt::formatAmount(QString::fromUtf8(c.pattern), c.raw), QString::fromUtf8(c.expected))
        << c.pattern << " " << c.raw;
  }
}

// 'gg' writes the full era name, 'g' its first character, 'ee' a two-digit era year and 'e' an
// unpadded one. 'm' means minutes right after an hour token and months otherwise, and 'nn' gives
// minutes. Text in either quote kind is copied as is, and an unterminated quote still keeps the
// text after it.
TEST(DisplayFormat, DatePatterns) {
  struct {
    const char* pattern;
    QDateTime value;
    const char* expected;
  } cases[] = {
      {"yyyy/mm/dd", QDateTime(QDate(2024, 3, 9), QTime()), "2024/03/09"},
      {"yyyy-mm-dd", QDateTime(QDate(2024, 3, 9), QTime()), "2024-03-09"},
      {"yy-mm-dd", QDateTime(QDate(2005, 11, 30), QTime()), "05-11-30"},
      {"yy/mm/dd", QDateTime(QDate(2024, 3, 9), QTime()), "24/03/09"},
      {"yyyymm", QDateTime(QDate(2024, 3, 9), QTime()), "202403"},
      {"yyyy年mm月dd日", QDateTime(QDate(2024, 3, 9), QTime()), "2024年03月09日"},
      {"ggee年mm月dd日", QDateTime(QDate(2024, 3, 9), QTime()), "令和06年03月09日"},
      {"ggee\"年\"m\"月\"d\"日\"", QDateTime(QDate(2024, 4, 1), QTime()), "令和06年4月1日"},
      {"gg''ee' 年度", QDateTime(QDate(2023, 4, 1), QTime()), "令和05 年度"},  // unterminated
      {"yyyy' 年度", QDateTime(QDate(2023, 4, 1), QTime()), "2023 年度"},
      {"yyyy'年'm'月'd'日'", QDateTime(QDate(2024, 3, 31), QTime()), "2024年3月31日"},
      {"gg''ee'年'm'月'd'日'", QDateTime(QDate(2024, 3, 31), QTime()), "令和06年3月31日"},
      {"yyyy\"年\" m\"月\" d\"日から\"", QDateTime(QDate(2023, 4, 1), QTime()),
       "2023年 4月 1日から"},
      {"gg ee/mm/dd", QDateTime(QDate(2024, 4, 1), QTime()), "令和 06/04/01"},
      {"gg ee\"年\" mm\"月\" dd\"日\"", QDateTime(QDate(1993, 4, 1), QTime()),
       "平成 05年 04月 01日"},
      {"ge.m.d", QDateTime(QDate(1926, 12, 25), QTime()), "昭1.12.25"},
      // Era boundaries.
      {"ggee", QDateTime(QDate(1912, 7, 29), QTime()), "明治45"},
      {"ggee", QDateTime(QDate(1912, 7, 30), QTime()), "大正01"},
      {"ggee", QDateTime(QDate(1926, 12, 24), QTime()), "大正15"},
      {"ggee", QDateTime(QDate(1926, 12, 25), QTime()), "昭和01"},
      {"ggee", QDateTime(QDate(1989, 1, 7), QTime()), "昭和64"},
      {"ggee", QDateTime(QDate(1989, 1, 8), QTime()), "平成01"},
      {"ggee", QDateTime(QDate(2019, 4, 30), QTime()), "平成31"},
      {"ggee", QDateTime(QDate(2019, 5, 1), QTime()), "令和01"},
      // Minutes: "m" after "h"/"hh", also across separators and literals.
      {"yyyy/mm/dd hh:mm:ss", QDateTime(QDate(2024, 3, 9), QTime(7, 5, 3)), "2024/03/09 07:05:03"},
      {"h'時'm'分'", QDateTime(QDate(2024, 3, 9), QTime(17, 8)), "17時8分"},
      {"hh:nn mm", QDateTime(QDate(2024, 3, 9), QTime(17, 8)), "17:08 03"},
      {"h:nn am/pm", QDateTime(QDate(2024, 3, 9), QTime(17, 8)), "5:08 pm"},
      {"dddd", QDateTime(QDate(2024, 3, 9), QTime()), "土曜日"},
      {"c", QDateTime(QDate(2024, 3, 9), QTime(9, 0)), "2024/03/09 9:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fmt::formatDateTime(QString::fromUtf8(c.pattern), c.value),
              QString::fromUtf8(c.expected))
        << c.pattern;
  }
  EXPECT_EQ(fmt::formatDate(QStringLiteral("yyyy/mm/dd"), QDate()), QString());
  EXPECT_EQ(fmt::formatDate(QStringLiteral("ggee"), QDate(2024, 1, 1)), QStringLiteral("令和06"));
}

// 'n' groups thousands and defaults to two decimals; 'm' adds a yen sign; 'd' zero-pads to the
// precision; 's' truncates to it; 'x' is uppercase hex. '*' takes the width or precision from the
// next argument, '%1:s' picks an argument by index, and '%%' is a literal percent.
TEST(DisplayFormat, FormatDirectives) {
  struct {
    const char* pattern;
    QVariantList args;
    const char* expected;
  } cases[] = {
      {"%2.0n", {1234567.0}, "1,234,567"},
      {"%2.0n", {0}, " 0"},
      {"%2.0n", {-1234.5}, "-1,235"},
      {"%17.0n", {1234567}, "        1,234,567"},
      {"%8.0n", {-5000}, "  -5,000"},
      {"%.0n", {999.5}, "1,000"},
      {"%20.0n円", {1000}, "               1,000円"},
      {"%15.n円", {12}, "             12円"},
      {"%10.2n = %15.0n / %15.0n * 100",
       {12.345, 100, 810},
       "     12.35 =             100 /             810 * 100"},
      {"%n", {1234.5}, "1,234.50"},
      {"%20m", {1234}, "              ¥1,234"},
      {"%.4d", {7}, "0007"},
      {"%.5d-%.2d", {123, 4}, "00123-04"},
      {"%.2d", {-3}, "-03"},
      {"%d / %d", {3, 10}, "3 / 10"},
      {"%.d", {42}, "42"},
      {"%2d ", {5}, " 5 "},
      {"%5s %s", {"ab", "c"}, "   ab c"},
      {"%.3s", {"abcdef"}, "abc"},
      {"%g", {3.0}, "3"},
      {"%g", {12.5}, "12.5"},
      {"-  %2g", {3}, "-   3"},
      {"%.3f", {2.0005}, "2.001"},
      {"%.4f", {-1.5}, "-1.5000"},
      {"%.2f", {0.125}, "0.13"},
      {"%f", {2}, "2.00"},
      {"%x", {255}, "FF"},
      {"%.4x", {10}, "000A"},
      {"%s", {"全角"}, "全角"},
      {"100%%", {}, "100%"},
      {"%1:s-%0:s", {"a", "b"}, "b-a"},
      {"%s年%2d月%2d日から", {"令和06", 4, 1}, "令和06年 4月 1日から"},
      {"%4d年%2d月%2d日まで", {2024, 3, 9}, "2024年 3月 9日まで"},
      {"%*d|", {4, 7}, "   7|"},
      {"%.*f", {1, 2.25}, "2.3"},
      {"%.*f", {-31, 1.0}, "1.00"},  // a negative precision counts as none
      {"%.*s|", {-1, "abc"}, "abc|"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fmt::format(QString::fromUtf8(c.pattern), c.args), QString::fromUtf8(c.expected))
        << c.pattern;
  }
}

// Width and precision count display columns, with a double-width character counting two. '%-10s'
// on two such characters adds six spaces, and '%.3s' on four keeps only one, since a second would
// need four columns.
TEST(DisplayFormat, StringWidthsCountDoubleWidthCharactersTwice) {
  // Fixed-pitch listings line up as on the original's byte-counted padding.
  EXPECT_EQ(fmt::format(QStringLiteral("%-10s|"), {QStringLiteral("科目")}),
            QStringLiteral("科目      |"));
  EXPECT_EQ(fmt::format(QStringLiteral("%6s"), {QStringLiteral("現金")}), QStringLiteral("  現金"));
  EXPECT_EQ(fmt::format(QStringLiteral("%8m"), {1234}), QStringLiteral("  ¥1,234"));
  EXPECT_EQ(fmt::format(QStringLiteral("%.3s|"), {QStringLiteral("現金出納")}),
            QStringLiteral("現|"));
}

// The directive left without an argument is dropped, while the literals around it stay.
TEST(DisplayFormat, FormatWithMissingArgumentOmitsTheDirective) {
  EXPECT_EQ(fmt::format(QStringLiteral("a%sb%dc"), {QStringLiteral("x")}), QStringLiteral("axbc"));
}

// eraOf returns null before the first era starts, and eraYear gives 0 there. westernYear accepts
// an abbreviated era name and returns 0 for an unknown era or for year 0. It does not check the
// era's end, so 平成 40 maps to 2028. toDate returns an invalid date for an impossible day.
TEST(JapaneseEra, ConversionsBothWays) {
  EXPECT_EQ(jera::eraOf(QDate(1867, 12, 31)), nullptr);
  EXPECT_EQ(jera::eraYear(QDate(1867, 12, 31)), 0);
  ASSERT_NE(jera::eraOf(QDate(1868, 1, 1)), nullptr);
  EXPECT_EQ(jera::eraOf(QDate(1868, 1, 1))->name, QStringLiteral("明治"));
  EXPECT_EQ(jera::eraYear(QDate(2019, 4, 30)), 31);
  EXPECT_EQ(jera::eraYear(QDate(2019, 5, 1)), 1);
  EXPECT_EQ(jera::westernYear(QStringLiteral("令和"), 6), 2024);
  EXPECT_EQ(jera::westernYear(QStringLiteral("平"), 1), 1989);
  EXPECT_EQ(jera::westernYear(QStringLiteral("平成"), 40), 2028);  // era end not checked
  EXPECT_EQ(jera::westernYear(QStringLiteral("昭和"), 0), 0);
  EXPECT_EQ(jera::westernYear(QStringLiteral("天保"), 3), 0);
  EXPECT_EQ(jera::toDate(QStringLiteral("昭和"), 64, 1, 7), QDate(1989, 1, 7));
  EXPECT_FALSE(jera::toDate(QStringLiteral("令和"), 6, 2, 30).isValid());
}

}  // namespace
