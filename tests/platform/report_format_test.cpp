// How values print: display formats of the object or of the data field,
// amounts held in 1/10000 yen, HideZeros, dates, [DATE]/[TIME], repeated values.

#include <gtest/gtest.h>

#include "report_test_support.h"
#include "support/TestFolders.h"

using namespace report;
using report_test::loadXml;
using report_test::reportXml;
using report_test::textsOf;

namespace {

// One printing case: the value in field v, the format set on the text objects, the field's own
// format, whether v is an amount in 1/10000 yen, whether zeros are hidden, and the text expected.
struct Case {
  QVariant value;
  const char* objectFormat;
  const char* fieldFormat;
  bool amount;
  bool hideZeros;
  const char* expected;
};

TEST(ReportFormat, FieldValuesPrintThroughTheirDisplayFormat) {
  // Some worked cases: 12345675000 units with %2.1n print as 1,234,567.5. 5000 units with #,0.##
  // print as 0.5. #,# prints nothing for 0, while #,0 prints 0. An amount with no format prints as
  // whole yen, 1234567.
  const Case cases[] = {
      {1234567, "#,0", "", false, false, "1,234,567"},
      {-1234.0, "#,0;△#,0;#,0", "", false, false, "△1,234"},
      {0, "#,#", "", false, false, ""},
      {0, "#,0", "", false, true, ""},
      {0.0, "#,0", "", false, false, "0"},
      {1234.4, "%2.0n", "", false, false, "1,234"},
      {3, "-  %2g", "", false, false, "-   3"},
      {7, "%.4d", "", false, false, "0007"},
      {qlonglong(12345670000LL), "%2.0n", "", true, false, "1,234,567"},
      {qlonglong(-12345670000LL), "%2.0n", "", true, false, "-1,234,567"},
      {qlonglong(12345675000LL), "%2.1n", "", true, false, "1,234,567.5"},
      {qlonglong(12345670000LL), "%.2f", "", true, false, "1234567.00"},
      {qlonglong(12345670000LL), "%d", "", true, false, "1234567"},
      {qlonglong(12345670000LL), "%m", "", true, false, "¥1,234,567"},
      {qlonglong(9223372036854770000LL), "%2.0n", "", true, false, "922,337,203,685,477"},
      {qlonglong(-12345670000LL), "#,0;△#,0", "", true, false, "△1,234,567"},
      {qlonglong(5000), "#,0.##", "", true, false, "0.5"},  // 1/2 yen
      {qlonglong(0), "#,0", "", true, true, ""},
      {qlonglong(12345670000LL), "", "", true, false, "1234567"},
      {0.5, "#.0", "", false, false, ".5"},
      {1234, "", "#,0", false, false, "1,234"},     // the field's format
      {1234, "0000", "#,0", false, false, "1234"},  // the object's wins
      {2.5, "", "", false, false, "2.5"},
      {QDate(2024, 5, 3), "yyyy-mm-dd", "", false, false, "2024-05-03"},
      {QDate(2024, 5, 3), "ggee年mm月dd日", "", false, false, "令和06年05月03日"},
      {QDate(2024, 5, 3), "", "yy/mm/dd", false, false, "24/05/03"},
      {QStringLiteral("2024-05-03"), "yyyy'年'm'月'd'日'", "", false, false, "2024年5月3日"},
      {QDate(2024, 5, 3), "", "", false, false, "2024/05/03"},
      {QVariant(), "#,0", "", false, false, ""},
      {QVariant(QMetaType(QMetaType::Int)), "#,0", "", false, true, ""},  // null, not zero
      {QStringLiteral("abc"), "", "", false, false, "abc"},
      {QStringLiteral("[PAGE#]"), "#,0", "", false, false, "[PAGE#]"},
  };
  // Each case builds a new report, so a format set in one case cannot carry over into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value.toString().toStdString() << " / " << c.objectFormat
                                    << " / " << c.fieldFormat);
    Report r;
    // t prints v through its field binding, and tag embeds [v] in literal text. Both routes must
    // give the same result, with tag's wrapped in parentheses.
    ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(
                               "<band name=\"MasterData1\" type=\"masterData\" dataset=\"d\" "
                               "height=\"5\"><text name=\"t\" box=\"0 0 50 5\" field=\"v\"/>"
                               "<text name=\"tag\" box=\"50 0 50 5\">([v])</text></band>")))
                    .isEmpty());
    DataSet& data = r.setDataSet(QStringLiteral("D"), DataSet({QStringLiteral("v")}));
    data.addRow({c.value});
    // The field is named V here and v below, so the data set finds fields regardless of case. An
    // empty fieldFormat leaves the field without a format of its own.
    data.setDisplayFormat(QStringLiteral("V"), QString::fromUtf8(c.fieldFormat));
    data.setAmountField(QStringLiteral("v"), c.amount);
    for (const char* name : {"t", "tag"}) {
      // Both objects get the same object format and HideZeros. A non-empty object format wins over
      // the field's, as the 0000 case shows.
      r.text(QString::fromLatin1(name)).setDisplayFormat(QString::fromUtf8(c.objectFormat));
      r.text(QString::fromLatin1(name)).setHideZeros(c.hideZeros);
    }
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    const QString expected = QString::fromUtf8(c.expected);
    EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("t")), QStringList{expected});
    EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("tag")),
              QStringList{QStringLiteral("(%1)").arg(expected)});
  }
}

TEST(ReportFormat, DateTimeAndPageTags) {
  // Pins the date and time that [DATE] and [TIME] read to 2024-04-01 14:03:09, so the expected
  // texts are fixed.
  FixedClock clock(QDate(2024, 4, 1), QTime(14, 3, 9));
  Report r;
  // Tags match without regard to case ([Time], [page]). [[ prints a single bracket, while a lone ]
  // and full-width brackets print as they are. pageOffset 4 is added to the page number, so page 1
  // prints as 5.
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band type="title" height="20">
      <text name="plain" box="0 0 80 5">[DATE]   [Time] [Page#]/[TotalPages#] [page] [totalpages]</text>
      <text name="era" box="0 5 80 5" format="ggee'年'm'月'd'日'">[DATE]</text>
      <text name="offset" box="0 10 80 5" pageOffset="4">- [PAGE#] -</text>
      <text name="escaped" box="0 15 80 5">[[PAGE#] 【注】 a]b</text>
    </band>)")))
                  .isEmpty());
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("plain")),
            QStringList{QStringLiteral("2024/04/01   14:03:09 1/1 1 1")});
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("era")),
            QStringList{QStringLiteral("令和06年4月1日")});
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("offset")), QStringList{QStringLiteral("- 5 -")});
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("escaped")),
            QStringList{QStringLiteral("[PAGE#] 【注】 a]b")});
}

TEST(ReportFormat, RepeatedValuesAreSuppressedUntilANewPageOrGroup) {
  // 40 mm pages without margins: four 10 mm rows per page.
  Report r;
  // The group header has no height and prints nothing, but it marks the group breaks that end
  // suppression.
  ASSERT_TRUE(loadXml(r, reportXml(QStringLiteral(R"(
    <band name="GroupHeader1" type="groupHeader" field="g" height="0"/>
    <band name="MasterData1" type="masterData" dataset="d" height="10">
      <text name="name" box="0 0 50 10" field="name" suppressRepeats="true"/>
      <text name="plain" box="50 0 50 10" field="name"/>
    </band>)"),
                                   QStringLiteral("<page width=\"100\" height=\"40\" left=\"0\" "
                                                  "top=\"0\" right=\"0\" bottom=\"0\"/>")))
                  .isEmpty());
  DataSet& data = r.setDataSet(QStringLiteral("d"), DataSet({"g", "name"}));
  // Seven rows in group 1 and one in group 2; at four rows a page, rows 1 to 4 fill page 1 and
  // rows 5 to 8 fill page 2.
  for (const char* name : {"A", "A", "A", "A", "A", "B", "B"}) data.addRow({1, name});
  data.addRow({2, "B"});  // a new group shows the name again
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  EXPECT_EQ(r.prepared().pageCount(), 2);
  // A shows on row 1 and again on row 5, the first of page 2. B shows on row 6, is hidden on row
  // 7, and shows on row 8 because group 2 begins there.
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("name")),
            QStringList({"A", "", "", "", "A", "B", "", "B"}));
  // The object without suppressRepeats prints every value, which shows that the blanks come only
  // from suppression.
  EXPECT_EQ(textsOf(r.prepared(), QStringLiteral("plain")),
            QStringList({"A", "A", "A", "A", "A", "B", "B", "B"}));
}

}  // namespace
