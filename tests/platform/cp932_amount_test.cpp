/*
 * Checks the code-page text helpers and the Amount money type against tables of expected results.
 * The cp932 tests cover byte lengths, encoding, decoding and cutting text to a byte limit. The
 * Amount tests cover the storage scale, display, the difference between empty and zero, sums,
 * parsing and plain text. Each table is a local struct array walked in a loop, so adding a case
 * means adding a row, and failures print the input text to show which row failed.
 */
#include <gtest/gtest.h>

#include "platform/db/Amount.h"
#include "platform/db/Cp932.h"

TEST(Cp932, ByteLengthsAndCodePageCharacters) {
  struct Case {
    const char16_t* text;
    qsizetype bytes;
  };
  // Lengths count code-page bytes, not UTF-16 units: two kanji count 4 and three half-width kana
  // count 3. A character outside the code page counts 1 because it is written as a single '?', as
  // the encode check below shows.
  const Case cases[] = {
      {u"", 0},
      {u"abc", 3},
      {u"科目", 4},
      {u"ｱｲｳ", 3},  // half-width kana: 1 byte
      {u"～－①∥￢髙", 12},
      {u"〜−‖", 6},  // IME code points mapped to the code page
      {u"😀", 1},     // not in the code page: one '?'
  };
  for (const Case& c : cases) {
    const QString t = QString::fromUtf16(c.text);
    EXPECT_EQ(cp932::byteLength(t), c.bytes) << t.toStdString();
  }
  EXPECT_EQ(cp932::encode(u"～髙"), QByteArray("\x81\x60\xFB\xFC"));
  // The IME wave dash encodes to the same bytes as the full-width tilde above, so text typed
  // either way is stored the same.
  EXPECT_EQ(cp932::encode(u"〜"), QByteArray("\x81\x60"));
  EXPECT_EQ(cp932::decode(QByteArray("\x89\xc8\x96\xda")), QStringLiteral("科目"));
  // Unencodable characters become '?' in place, and the bytes around them are kept.
  EXPECT_EQ(cp932::encode(u"a😀b"), QByteArray("a?b"));
}

TEST(Cp932, LeftBytesNeverSplitsADoubleByteCharacter) {
  const QString a39 = QString(39, QLatin1Char('a'));
  struct Case {
    QString text;
    qsizetype max;
    QString expected;
  };
  // With 39 single-byte characters, a double-byte character would need bytes 40 and 41, so a
  // 40-byte limit stops at 39 bytes. With 38 characters, the first kanji fits exactly in bytes 39
  // and 40.
  const Case cases[] = {
      {a39 + QStringLiteral("漢字"), 40, a39},  // 40th byte would be a lead byte
      {QString(38, QLatin1Char('a')) + QStringLiteral("漢字"), 40,
       QString(38, QLatin1Char('a')) + QStringLiteral("漢")},
      {QStringLiteral("科目名"), 5, QStringLiteral("科目")},
      {QStringLiteral("ｱｲｳｴ"), 3, QStringLiteral("ｱｲｳ")},
      {QStringLiteral("short"), 40, QStringLiteral("short")},
      {QStringLiteral("〜〜"), 3, QStringLiteral("〜")},  // the text keeps its own code points
  };
  for (const Case& c : cases) EXPECT_EQ(cp932::leftBytes(c.text, c.max), c.expected);
  // The cut result is one byte short of the limit rather than holding half a character.
  EXPECT_EQ(cp932::byteLength(cp932::leftBytes(a39 + QStringLiteral("漢字"), 40)), 39);
}

TEST(AmountTest, StorageUnitsAndDisplay) {
  // raw() holds ten thousand units per yen, so 1234 yen is 12340000.
  EXPECT_EQ(Amount::fromYen(1234).raw(), 12340000);
  struct Case {
    Amount amount;
    const char16_t* minus;
    const char16_t* triangle;
  };
  // display() shows both zero and empty as an empty string and rounds to whole yen. Raw 12345000
  // is 1234.5 yen and shows as 1,235, while raw 4999 rounds to 0 and shows blank. The Triangle
  // form replaces the minus sign with a triangle.
  const Case cases[] = {
      {Amount::fromYen(1234), u"1,234", u"1,234"},
      {Amount::fromYen(0), u"", u""},
      {Amount(), u"", u""},
      {Amount::fromYen(-1234), u"-1,234", u"△1,234"},
      {Amount::fromYen(1234567890), u"1,234,567,890", u"1,234,567,890"},
      {Amount::fromRaw(12345000), u"1,235", u"1,235"},  // 1234.5 rounds half away from zero
      {Amount::fromRaw(-12345000), u"-1,235", u"△1,235"},
      {Amount::fromRaw(4999), u"", u""},  // 0.4999 yen shows as zero
      {Amount::fromYen(999), u"999", u"999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.amount.display(), QString::fromUtf16(c.minus));
    EXPECT_EQ(c.amount.display(Amount::Negative::Triangle), QString::fromUtf16(c.triangle));
  }
}

// An empty Amount is unequal to zero. Adding two empties stays empty, but empty plus a value gives
// that value, so a sum can start from a default Amount.
TEST(AmountTest, EmptyIsNotZeroAndSums) {
  EXPECT_TRUE(Amount().isEmpty());
  EXPECT_FALSE(Amount::fromYen(0).isEmpty());
  EXPECT_NE(Amount(), Amount::fromYen(0));
  EXPECT_TRUE((Amount() + Amount()).isEmpty());
  EXPECT_EQ(Amount() + Amount::fromYen(5), Amount::fromYen(5));
  Amount sum;
  // 100 - 30 + 5 = 75, with the first addition replacing the empty start.
  for (int y : {100, -30, 5}) sum += Amount::fromYen(y);
  EXPECT_EQ(sum.yen(), 75);
  EXPECT_EQ((-Amount::fromYen(3)).yen(), -3);
}

TEST(AmountTest, ParseAndPlainText) {
  struct Case {
    const char16_t* text;
    std::optional<qint64> raw;  // nullopt = refused; -1 sentinel not used
    bool empty;
  };
  // Blank or whitespace text parses to an empty Amount rather than a refusal. More than four
  // decimals are refused because raw holds ten-thousandths: 0.0001 is raw 1. The triangle prefix
  // is read as a minus sign.
  const Case cases[] = {
      {u"1,234", 12340000, false}, {u"-1234", -12340000, false},  {u"△1,234", -12340000, false},
      {u"12.5", 125000, false},    {u"0.0001", 1, false},         {u"", std::nullopt, true},
      {u"  ", std::nullopt, true}, {u"12a", std::nullopt, false}, {u"1.23456", std::nullopt, false},
  };
  for (const Case& c : cases) {
    const auto a = Amount::parse(QString::fromUtf16(c.text));
    if (c.empty) {
      ASSERT_TRUE(a.has_value());
      EXPECT_TRUE(a->isEmpty());
    } else if (!c.raw) {
      EXPECT_FALSE(a.has_value()) << QString::fromUtf16(c.text).toStdString();
    } else {
      ASSERT_TRUE(a.has_value());
      EXPECT_EQ(a->raw(), *c.raw);
    }
  }
  // plainText has no separators and no trailing zeros: raw -12345000 gives -1234.5. An empty
  // Amount gives a null string.
  EXPECT_EQ(Amount::fromRaw(-12345000).plainText(), QStringLiteral("-1234.5"));
  EXPECT_EQ(Amount::fromYen(7).plainText(), QStringLiteral("7"));
  EXPECT_EQ(Amount().plainText(), QString());
}
