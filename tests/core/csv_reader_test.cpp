/*
 * Tests the CSV reader: splitCsvLine under the three layouts of CsvOptions, the limits that cut
 * lines, values and columns and report it through an optional flag, and readCsvLines, which
 * decodes a file by its byte-order mark or else as CP932 and splits it into lines.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/CsvReader.h"
#include "platform/db/Cp932.h"

namespace {

// One split case: a name streamed on failure, the layout, the raw line and the values expected.
struct SplitCase {
  const char* name;
  CsvOptions options;
  QString line;
  QStringList values;
};

}  // namespace

// The table layout drops commas inside quotes and joins text after a closing quote to the value;
// the voucher layout keeps quoted commas; outside office a quote only toggles quoting and is never
// kept.
TEST(CsvReader, SplitsEachLayout) {
  const CsvOptions table = CsvOptions::tableCsv();
  const CsvOptions vouchers = CsvOptions::voucherCsv();
  const CsvOptions outside = CsvOptions::outsideOffice();
  const SplitCase cases[] = {
      {"bare and quoted",
       table,
       QStringLiteral("101,\"現金\",,\"\""),
       {QStringLiteral("101"), QStringLiteral("現金"), QString(), QString()}},
      {"doubled quote is one quote",
       table,
       QStringLiteral("\"A\"\"B\",2"),
       {QStringLiteral("A\"B"), QStringLiteral("2")}},
      {"quoted commas dropped",
       table,
       QStringLiteral("\"3,000\",\"a,b\""),
       {QStringLiteral("3000"), QStringLiteral("ab")}},
      {"spaces are part of the value",
       table,
       QStringLiteral(" a , b"),
       {QStringLiteral(" a "), QStringLiteral(" b")}},
      {"text after the closing quote",
       table,
       QStringLiteral("\"A\"B,C"),
       {QStringLiteral("AB"), QStringLiteral("C")}},
      {"voucher layout keeps quoted commas",
       vouchers,
       QStringLiteral("\"3,000\",\"x\"\"y\""),
       {QStringLiteral("3,000"), QStringLiteral("x\"y")}},
      {"outside office: quotes toggle",
       outside,
       QStringLiteral("1,\"3,000\",a\"b,c\"d"),
       {QStringLiteral("1"), QStringLiteral("3000"), QStringLiteral("abcd")}},
      {"outside office: doubled quote vanishes",
       outside,
       QStringLiteral("\"\"x"),
       {QStringLiteral("x")}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(splitCsvLine(c.line, c.options), c.values) << c.name;
  }
}

// The table layout keeps 1001 of the 1005 values, the last being "1000", and sets cut.
TEST(CsvReader, LimitsCutLinesValuesAndColumns) {
  bool cut = false;
  QStringList many;
  for (int i = 0; i < 1005; ++i) many.append(QString::number(i));
  const QStringList table = splitCsvLine(many.join(u','), CsvOptions::tableCsv(), &cut);
  EXPECT_EQ(table.size(), 1001);
  EXPECT_EQ(table.last(), QStringLiteral("1000"));
  EXPECT_TRUE(cut);

  const CsvOptions outside = CsvOptions::outsideOffice();
  QStringList twenty;
  for (int i = 0; i < 20; ++i) twenty.append(QStringLiteral("v"));
  // Outside office keeps 18 of 20 columns.
  EXPECT_EQ(splitCsvLine(twenty.join(u','), outside).size(), 18);

  // A value is cut to 100 characters and cut is set.
  const QStringList longValue =
      splitCsvLine(QString(150, u'あ') + QStringLiteral(",x"), outside, &cut);
  EXPECT_EQ(longValue, (QStringList{QString(100, u'あ'), QStringLiteral("x")}));
  EXPECT_TRUE(cut);

  // 500 characters per line, counted after the quotes are dropped.
  const QString line = u'"' + QString(120, u'a') + QStringLiteral("\",") + QString(99, u'b') +
                       u',' + QString(99, u'c') + u',' + QString(99, u'd') + u',' +
                       QString(99, u'e') + QStringLiteral(",zz");
  // The first value counts with all 120 characters though only 100 are kept, so the fifth value
  // gets only what is left of the 500 and "zz" is lost.
  const QStringList values = splitCsvLine(line, outside, &cut);
  EXPECT_TRUE(cut);
  ASSERT_EQ(values.size(), 5);
  EXPECT_EQ(values[0], QString(100, u'a'));
  EXPECT_EQ(values[4].size(), 79);  // 500 - (120 + 1 + 3 * (99 + 1))

  // A line within the limits sets cut back to false instead of leaving the previous call's value.
  splitCsvLine(QStringLiteral("a,b"), outside, &cut);
  EXPECT_FALSE(cut);
}

// Without a byte-order mark the file is read as CP932; a UTF-8 or UTF-16 little-endian mark
// selects that encoding. The empty third line stays as an empty string and the final line break
// adds no line.
TEST(CsvReader, ReadsCp932OrTheEncodingOfItsByteOrderMark) {
  QTemporaryDir dir;
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  const QStringList expected{QStringLiteral("\"code\",\"科目名\""), QStringLiteral("1,\"現金～\""),
                             QString(), QStringLiteral("2,\"預金\"")};
  const QString text = expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");

  EXPECT_EQ(readCsvLines(write(QStringLiteral("a.csv"), cp932::encode(text))), expected);
  EXPECT_EQ(readCsvLines(write(QStringLiteral("b.csv"), "\xEF\xBB\xBF" + text.toUtf8())), expected);
  QByteArray utf16("\xFF\xFE", 2);
  // The UTF-16 code units are appended as raw bytes after the FF FE mark.
  utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  EXPECT_EQ(readCsvLines(write(QStringLiteral("c.csv"), utf16)), expected);
  // Bare LF and CR end lines too; no final line break.
  EXPECT_EQ(readCsvLines(write(QStringLiteral("d.csv"), "a\nb\rc")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  // A missing file gives an empty optional rather than an empty list.
  EXPECT_FALSE(readCsvLines(dir.filePath(QStringLiteral("missing.csv"))).has_value());
}
