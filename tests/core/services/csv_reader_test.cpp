/*
 * Checks the CSV reader in three parts. splitCsvLine splits one line under one of three layouts
 * (tableCsv, voucherCsv or outsideOffice) and can report, through optional flags, that limits cut
 * the line or that a quote was left open. readCsvLines decodes a file as CP932 unless a UTF-8 or
 * UTF-16LE byte order mark says otherwise, then splits it into lines. readCsvRecords builds
 * numbered records that may span physical lines, and refuses a malformed file as a whole with a
 * Japanese error naming the line. Each table-driven case carries its name into the failure
 * message.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/services/CsvReader.h"
#include "platform/db/Cp932.h"

namespace {

// One split expectation; the options travel with each case so that a single loop covers all three
// layouts.
struct SplitCase {
  const char* name;
  core::CsvOptions options;
  QString line;
  QStringList values;
};

}  // namespace

TEST(CsvReader, SplitsEachLayout) {
  const core::CsvOptions table = core::CsvOptions::tableCsv();
  const core::CsvOptions vouchers = core::CsvOptions::voucherCsv();
  const core::CsvOptions outside = core::CsvOptions::outsideOffice();
  // The table layout drops commas inside quotes ("3,000" gives 3000), while the voucher layout
  // keeps them. In the outside-office layout each quote only toggles quoting, so a doubled quote
  // vanishes instead of becoming one quote.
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
    EXPECT_EQ(core::splitCsvLine(c.line, c.options), c.values) << c.name;
  }
}

TEST(CsvReader, LimitsCutLinesValuesAndColumns) {
  bool cut = false;
  QStringList many;
  for (int i = 0; i < 1005; ++i) many.append(QString::number(i));
  // The 1005 values are 0 to 1004. The table layout keeps the first 1001 of them, up to "1000",
  // and sets the cut flag.
  const QStringList table = core::splitCsvLine(many.join(u','), core::CsvOptions::tableCsv(), &cut);
  EXPECT_EQ(table.size(), 1001);
  EXPECT_EQ(table.last(), QStringLiteral("1000"));
  EXPECT_TRUE(cut);

  const core::CsvOptions outside = core::CsvOptions::outsideOffice();
  QStringList twenty;
  for (int i = 0; i < 20; ++i) twenty.append(QStringLiteral("v"));
  // The outside-office layout keeps 18 of 20 columns; no flag is passed here, so the cut goes
  // unreported.
  EXPECT_EQ(core::splitCsvLine(twenty.join(u','), outside).size(), 18);

  // A 150-character value is cut to 100 characters, and the value after it is still read.
  const QStringList longValue =
      core::splitCsvLine(QString(150, u'あ') + QStringLiteral(",x"), outside, &cut);
  EXPECT_EQ(longValue, (QStringList{QString(100, u'あ'), QStringLiteral("x")}));
  EXPECT_TRUE(cut);

  // 500 characters per line, counted after the quotes are dropped.
  const QString line = u'"' + QString(120, u'a') + QStringLiteral("\",") + QString(99, u'b') +
                       u',' + QString(99, u'c') + u',' + QString(99, u'd') + u',' +
                       QString(99, u'e') + QStringLiteral(",zz");
  // The first value counts 120 characters toward the line limit even though only 100 are kept, so
  // the fifth value is shortened and "zz" falls past the limit entirely.
  const QStringList values = core::splitCsvLine(line, outside, &cut);
  EXPECT_TRUE(cut);
  ASSERT_EQ(values.size(), 5);
  EXPECT_EQ(values[0], QString(100, u'a'));
  EXPECT_EQ(values[4].size(), 79);  // 500 - (120 + 1 + 3 * (99 + 1))

  // The flag is still true from the call above, so this shows a call with no cut resets it rather
  // than leaving it alone.
  core::splitCsvLine(QStringLiteral("a,b"), outside, &cut);
  EXPECT_FALSE(cut);
}

TEST(CsvReader, TellsALineEndingInsideQuotes) {
  const core::CsvOptions outside = core::CsvOptions::outsideOffice();
  const core::CsvOptions vouchers = core::CsvOptions::voucherCsv();
  const QString longText(600, u'x');
  const struct {
    const char* name;
    QString line;
    core::CsvOptions options;
    bool unclosed;
  } cases[] = {
      {"outside, closed", R"(1,"a,b",c)", outside, false},
      {"outside, open to the end", R"(1,"abc,1)", outside, true},
      {"outside, every quote switches", R"(1,a"b"c"d,1)", outside, true},
      {"outside, closed after the cut", "1,\"" + longText + "\",1", outside, false},
      {"outside, open after the cut", "1," + longText + ",\"1", outside, true},
      {"outside, open past the last column", "1,,,,,,,,,,,,,,,,,,,\"x", outside, true},
      {"vouchers, doubled quote inside", R"(1,"a""b",c)", vouchers, false},
      {"vouchers, open to the end", R"(1,"a""b,c)", vouchers, true},
      {"vouchers, a quote inside a bare value", R"(1,a"b,c)", vouchers, false},
  };
  for (const auto& c : cases) {
    // The flag starts at the opposite of the expected answer, so a call that never writes it fails
    // every case.
    bool unclosed = !c.unclosed;
    core::splitCsvLine(c.line, c.options, nullptr, &unclosed);
    EXPECT_EQ(unclosed, c.unclosed) << c.name;
  }
}

// The quote state is tracked past the 600-character cut and past the last kept column. An open
// quote there is still reported, while a doubled quote inside voucher quoting or a stray quote in
// a bare voucher value is not.
TEST(CsvReader, ReadsCp932OrTheEncodingOfItsByteOrderMark) {
  QTemporaryDir dir;
  // The QFile closes when the lambda returns, so the bytes are on disk before the reader opens the
  // path.
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  };
  // The blank third line is kept as an empty line, and the final CRLF adds no trailing empty line.
  const QStringList expected{QStringLiteral("\"code\",\"科目名\""), QStringLiteral("1,\"現金～\""),
                             QString(), QStringLiteral("2,\"預金\"")};
  const QString text = expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");

  EXPECT_EQ(core::readCsvLines(write(QStringLiteral("a.csv"), cp932::encode(text))), expected);
  EXPECT_EQ(core::readCsvLines(write(QStringLiteral("b.csv"), "\xEF\xBB\xBF" + text.toUtf8())),
            expected);
  // The UTF-16 units are written in the machine's byte order, which matches the FF FE mark on
  // little-endian hosts.
  QByteArray utf16("\xFF\xFE", 2);
  utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  EXPECT_EQ(core::readCsvLines(write(QStringLiteral("c.csv"), utf16)), expected);
  // Bare LF and CR end lines too; no final line break.
  EXPECT_EQ(core::readCsvLines(write(QStringLiteral("d.csv"), "a\nb\rc")),
            (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
  // A file that cannot be opened gives no value at all, which is different from an empty list of
  // lines.
  EXPECT_FALSE(core::readCsvLines(dir.filePath(QStringLiteral("missing.csv"))).has_value());
}

// Records for the importers: a quoted value keeps its line breaks (as the
// program's own writers write it); a malformed file is refused as a whole with
// the line that is wrong.
TEST(CsvReader, RecordsKeepQuotedLineBreaksAndRefuseMalformedLines) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    QByteArray bytes;
    // The number is the physical line on which the record starts.
    QStringList records;  // "line:value|value" of each record
    QString error;        // empty: read
  };
  // The name is encoded to CP932 so that the file holds the bytes the reader decodes by default.
  const QByteArray genkin = cp932::encode(QStringLiteral("現金"));
  const Case cases[] = {
      {"plain", "\"h\"\r\n1,\"" + genkin + "\"\r\n\r\n2,x", {"1:h", "2:1|現金", "3:", "4:2|x"}, {}},
      {"line break in quotes",
       "\"h\"\r\n1,\"a\r\nb\"\"c\",2\r\n3,\"d\ne\"\n4,e\r\n",
       {"1:h", "2:1|a\r\nb\"c|2", "4:3|d\ne", "6:4|e"},
       {}},
      {"unterminated quote",
       "h\r\n1,\"a\r\n2,b\r\n3,c\r\n",
       {},
       "2 行目：ダブルクォーテーション（\"）が閉じていません。"},
      {"text after a closing quote",
       "h\r\n1,a\r\n2,\"b\"c,3\r\n",
       {},
       "3 行目：ダブルクォーテーション（\"）で囲んだ値の後にカンマがありません。"},
      {"bytes that are not CP932",
       "h\r\n1,a\r\n2,\x81\x20\xff\r\n",
       {},
       "3 行目：シフトJISの文字として読めないバイトがあります。"},
      {"bad UTF-8 after its mark",
       "\xEF\xBB\xBFh\n1,a\n2,\xC3\x28\n",
       {},
       "3 行目：文字として読めないバイトがあります。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile f(dir.filePath(QString::fromLatin1(c.name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    QString error;
    const auto records = core::readCsvRecords(f.fileName(), core::CsvOptions::voucherCsv(), &error);
    // An empty expected error means the file must be read.
    if (!c.error.isEmpty()) {
      EXPECT_FALSE(records.has_value());
      EXPECT_EQ(error, c.error);
      continue;
    }
    ASSERT_TRUE(records.has_value()) << error.toStdString();
    QStringList got;
    for (const core::CsvRecord& r : *records)
      got << QString::number(r.line) + u':' + r.values.join(u'|');
    EXPECT_EQ(got, c.records);
  }
  // A missing file gives no records and a non-empty error text.
  QString error;
  EXPECT_FALSE(core::readCsvRecords(dir.filePath(QStringLiteral("missing.csv")),
                                    core::CsvOptions::tableCsv(), &error)
                   .has_value());
  EXPECT_FALSE(error.isEmpty());
}
