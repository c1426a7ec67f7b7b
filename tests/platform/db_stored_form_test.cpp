/*
 * Checks how values become their stored form for a column: dates are written as text with
 * four-digit years and read back, texts are cut to a declared width, integers are checked against
 * the range of their declared type, and variants are wrapped as cells. The helper below builds a
 * column description from a declared type string through parseColumnType. Each case therefore
 * reaches toStorage the same way a real column would.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "platform/db/Cell.h"
#include "platform/db/Columns.h"
#include "platform/db/Convert.h"

namespace {

// Copies only kind and width from the parsed type, so toStorage sees the column as declared; the
// other fields of ColumnInfo keep their defaults.
db::ColumnInfo column(const char* declared) {
  db::ColumnInfo c;
  c.declaredType = QString::fromUtf8(declared);
  const db::ColumnType t = db::parseColumnType(c.declaredType);
  c.kind = t.kind;
  c.width = t.width;
  return c;
}

}  // namespace

TEST(StoredForm, DatesAreStoredWithFourDigitYears) {
  const struct {
    QDate date;
    const char* stored;
  } cases[] = {
      {QDate(2024, 2, 29), "2024-02-29"},  {QDate(2019, 12, 1), "2019-12-01"},
      {QDate(1, 1, 1), "0001-01-01"},      {QDate(999, 10, 9), "0999-10-09"},
      {QDate(9999, 12, 31), "9999-12-31"},
  };
  // Each date is checked four ways: written directly, written through a DATE column, read back
  // from what was written, and read from the expected text. Years 1 and 999 show the zero padding
  // to four digits.
  for (const auto& c : cases) {
    EXPECT_EQ(db::dateToSql(c.date).toString(), QString::fromLatin1(c.stored)) << c.stored;
    EXPECT_EQ(db::toStorage(column("DATE"), c.date)->toString(), QString::fromLatin1(c.stored));
    EXPECT_EQ(db::dateFromSql(db::dateToSql(c.date)), c.date) << c.stored;
    EXPECT_EQ(db::dateFromText(c.stored), c.date) << c.stored;
  }
  // Read as text, any other form is read as dateFromSql reads it.
  for (const char* t : {"2024-02-30", "2024/06/01", "2024-6-1", "", "20240601", "2024-06-01 "})
    EXPECT_EQ(db::dateFromText(t), db::dateFromSql(QString::fromLatin1(t))) << t;
  // A year four digits cannot write keeps no text; an invalid date is NULL.
  EXPECT_EQ(db::dateToSql(QDate(10000, 1, 1)).toString(), QString());
  // A negative year cannot be written in four digits either, so it also gives an empty text. The
  // invalid QDate below is checked with isNull instead, which tells NULL apart from that empty
  // text.
  EXPECT_EQ(db::dateToSql(QDate(-44, 3, 15)).toString(), QString());
  EXPECT_TRUE(db::dateToSql(QDate()).isNull());
}

// The cases show that full-width kana and kanji count two bytes and that ASCII and half-width
// katakana count one. A character that would cross the limit is dropped whole. For "ab予c" in
// VARCHAR(4): a and b take 2 bytes, 予 brings the total to 4, and c would make 5, so the result is
// "ab予".
TEST(StoredForm, TextsAreCutToTheirColumnsBytesAndIntegersToTheirType) {
  const struct {
    const char* declared;
    QString in;
    QString stored;
  } texts[] = {
      {"VARCHAR(5)", QStringLiteral("79010"), QStringLiteral("79010")},
      {"VARCHAR(5)", QStringLiteral("790101"), QStringLiteral("79010")},
      {"VARCHAR(5)", QStringLiteral("あいう"), QStringLiteral("あい")},
      {"VARCHAR(5)", QStringLiteral("ｱｲｳｴｵｶ"), QStringLiteral("ｱｲｳｴｵ")},
      {"VARCHAR(5)", QStringLiteral("ab予c"), QStringLiteral("ab予c")},
      {"VARCHAR(4)", QStringLiteral("ab予c"), QStringLiteral("ab予")},
      {"VARCHAR(3)", QStringLiteral("000"), QStringLiteral("000")},
  };
  // toStorage returns an optional; each text case is expected to be kept, only shortened, so it is
  // dereferenced directly.
  for (const auto& c : texts)
    EXPECT_EQ(db::toStorage(column(c.declared), c.in)->toString(), c.stored)
        << c.declared << " " << c.in.toStdString();

  // Type names are matched regardless of case and surrounding spaces (" SmallInt "). Each range is
  // tested at both ends: 32767 fits SMALLINT while 32768 and -32769 do not, and 2147483648 fails
  // INT but fits BIGINT.
  const struct {
    const char* declared;
    qlonglong value;
    bool kept;
  } integers[] = {
      {"SMALLINT", 32767, true}, {"smallint", 32768, false},     {" SmallInt ", -32769, false},
      {"INT", 2147483647, true}, {"integer", 2147483648, false}, {"BIGINT", 2147483648, true},
  };
  // has_value false means toStorage refuses the value instead of wrapping it into the column's
  // range.
  for (const auto& c : integers)
    EXPECT_EQ(db::toStorage(column(c.declared), c.value).has_value(), c.kept)
        << c.declared << " " << c.value;
}

TEST(StoredForm, CellsHoldWhatTheVariantHolds) {
  const db::Cell ascii = db::Cell::of(QStringLiteral("2024-04-01"));
  EXPECT_EQ(ascii.kind, db::Cell::Text);
  EXPECT_EQ(ascii.text, "2024-04-01");
  const db::Cell japanese = db::Cell::of(QStringLiteral("予備費　4月分"));
  EXPECT_EQ(japanese.kind, db::Cell::Text);
  EXPECT_EQ(japanese.text, "予備費　4月分");
  // Cell::of tells an empty QString, which becomes an empty text, apart from a QVariant made with
  // a type but no value, which becomes NULL whatever that type is.
  EXPECT_EQ(db::Cell::of(QString()).kind, db::Cell::Text);  // an empty text, not NULL
  EXPECT_TRUE(db::Cell::of(QVariant(QMetaType::fromType<QString>())).isNull());
  EXPECT_TRUE(db::Cell::of(QVariant(QMetaType::fromType<int>())).isNull());
  const db::Cell small = db::Cell::of(QVariant(-7));
  EXPECT_EQ(small.kind, db::Cell::Integer);
  EXPECT_EQ(small.integer, -7);
  // A value far beyond 32 bits still becomes an Integer cell and reads back unchanged.
  const db::Cell large = db::Cell::of(QVariant(qlonglong(999'999'999'999'9999LL)));
  EXPECT_EQ(large.kind, db::Cell::Integer);
  EXPECT_EQ(large.integer, 999'999'999'999'9999LL);
}
