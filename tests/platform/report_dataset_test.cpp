// Data sets read from queries and bound to a report.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "report_test_support.h"

using namespace report;

namespace {

// A SQLite file of its own in a temporary folder, open through Qt for each test.
class ReportDataSet : public ::testing::Test {
 protected:
  // Each test gets a new database file in its own temporary folder under a named connection, so no
  // table survives from one test to the next.
  void SetUp() override {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(dir_.filePath(QStringLiteral("t.db")));
    ASSERT_TRUE(db.open());
  }
  // Qt expects no query to be alive on a connection when it is removed, which is why the tests
  // keep their queries inside inner braces.
  void TearDown() override { QSqlDatabase::removeDatabase(kConnection); }
  static QSqlDatabase db() { return QSqlDatabase::database(kConnection); }

 private:
  static inline const QString kConnection = QStringLiteral("report_dataset");
  // As a member, the folder lives as long as the fixture and is deleted with it, after TearDown.
  QTemporaryDir dir_;
};

TEST_F(ReportDataSet, ReadsAWholeQueryAndPrintsAmountsAndDates) {
  {
    QSqlQuery q(db());
    ASSERT_TRUE(
        q.exec(QStringLiteral("CREATE TABLE \"denpyou1\" (\"hizuke\" DATE, \"科目名\" VARCHAR(40), "
                              "\"Lkingaku\" MONEY)")));
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO \"denpyou1\" VALUES (?, ?, ?)")));
    // 12345670000 is 1,234,567 yen in 1/10000 units, and -5000 is -0.5 yen. The middle row has a
    // null amount.
    const QVariantList rows[] = {{"2024-05-03", "現金", 12345670000LL},
                                 {"2024-05-04", "[PAGE#]", QVariant()},
                                 {"2024-05-04", "預金", -5000LL}};
    for (const QVariantList& row : rows) {
      for (int i = 0; i < row.size(); ++i) q.bindValue(i, row[i]);
      ASSERT_TRUE(q.exec());
    }
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"denpyou1\" ORDER BY rowid")));
    DataSet data = DataSet::fromQuery(q);
    EXPECT_EQ(data.fields(), QStringList({"hizuke", "科目名", "Lkingaku"}));
    EXPECT_EQ(data.rowCount(), 3);
    // fieldIndex matches field names without regard to case.
    EXPECT_EQ(data.fieldIndex(QStringLiteral("LKINGAKU")), 2);
    // The null bound at insert reads back as a null value, not as zero.
    EXPECT_TRUE(data.value(1, QStringLiteral("Lkingaku")).isNull());

    Report r;
    ASSERT_TRUE(report_test::loadXml(r, report_test::reportXml(QStringLiteral(R"(
      <band name="MasterData1" type="masterData" dataset="lines" height="5">
        <text name="D" box="0 0 30 5" field="hizuke"/>
        <text name="N" box="30 0 30 5" field="科目名"/>
        <text name="K" box="60 0 30 5" field="Lkingaku" format="#,0.####;△#,0.####"/>
      </band>
      <band name="Summary1" type="summary" height="5">
        <text name="S" box="60 0 30 5" sum="Lkingaku" format="#,0.####"/>
      </band>)")))
                    .isEmpty());
    // The name Lines reaches the band's dataset "lines", so data set names are also matched
    // without regard to case.
    DataSet& bound = r.setDataSet(QStringLiteral("Lines"), std::move(data));
    bound.setAmountField(QStringLiteral("Lkingaku"));
    // With this format, 2024-05-03 prints as 令和06年5月3日: the era, its year in two digits, and then
    // month and day without padding.
    bound.setDisplayFormat(QStringLiteral("hizuke"), QStringLiteral("ggee'年'm'月'd'日'"));
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    EXPECT_EQ(report_test::textsOf(r.prepared(), QStringLiteral("D")),
              QStringList({"令和06年5月3日", "令和06年5月4日", "令和06年5月4日"}));
    EXPECT_EQ(report_test::textsOf(r.prepared(), QStringLiteral("N")),
              QStringList({"現金", "[PAGE#]", "預金"}));
    // The second format section applies to negatives, so -0.5 yen prints with △. The null amount
    // prints empty. The optional #### digits add no fraction to a whole 1,234,567.
    EXPECT_EQ(report_test::textsOf(r.prepared(), QStringLiteral("K")),
              QStringList({"1,234,567", "", "△0.5"}));
    // The null adds nothing to the sum: 12345670000 - 5000 = 12345665000 units, which is
    // 1,234,566.5 yen.
    EXPECT_EQ(report_test::textsOf(r.prepared(), QStringLiteral("S")),
              QStringList({"1,234,566.5"}));  // exact sum of 1/10000 yen units
  }
}

// A data set filled value by value holds what fromQuery reads from the same
// rows: nulls as null texts, integers, reals and texts as the query gives
// them, and a text equal to the one above it shares its characters.
TEST_F(ReportDataSet, AFillerHoldsWhatAQueryReads) {
  {
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "CREATE TABLE t (\"hizuke\" DATE, \"name\" VARCHAR(40), \"kin\" MONEY, \"r\" FLOAT)")));
    ASSERT_TRUE(q.exec(QStringLiteral(
        "INSERT INTO t VALUES ('2024-05-03', '現金', 10000, 0.5), ('2024-05-03', NULL, NULL, "
        "NULL), ('2024-05-04', '現金', -5, 2.25), ('2024-05-04', '現金', 0, NULL)")));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM t ORDER BY rowid")));
    const DataSet read = DataSet::fromQuery(q);

    // filled starts with only the field list. The row count compared below shows that the Filler
    // ends a row after as many values as there are fields.
    DataSet filled(read.fields());
    DataSet::Filler fill(filled);
    // The query is run again because fromQuery has already read all its rows.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM t ORDER BY rowid")));
    while (q.next()) {
      for (int i = 0; i < read.fields().size(); ++i) {
        const QVariant v = q.value(i);
        // The value's type decides which add call it goes to. Anything that is neither an integer
        // nor a real, dates included, goes in as UTF-8 text.
        if (v.isNull())
          fill.addNull();
        else if (v.typeId() == QMetaType::LongLong)
          fill.addInteger(v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
          fill.addReal(v.toDouble());
        else
          fill.addText(v.toString().toStdString());
      }
    }
    ASSERT_EQ(filled.rowCount(), read.rowCount());
    for (int row = 0; row < read.rowCount(); ++row)
      for (int f = 0; f < read.fields().size(); ++f) {
        const QVariant a = read.value(row, f), b = filled.value(row, f);
        // Type and nullness are checked apart from equality, so a value that compares equal while
        // held as another type still fails.
        EXPECT_EQ(a.metaType(), b.metaType()) << row << " " << f;
        EXPECT_EQ(a.isNull(), b.isNull()) << row << " " << f;
        EXPECT_EQ(a, b) << row << " " << f;
      }
    // The date of rows 0 and 1 and the name of rows 2 and 3: one string each.
    const auto chars = [&](int row, int f) { return filled.value(row, f).toString().constData(); };
    EXPECT_EQ(chars(0, 0), chars(1, 0));
    // Row 1's name is null, so the shared name is checked on rows 2 and 3, the first pair of equal
    // names that are next to each other.
    EXPECT_EQ(chars(2, 1), chars(3, 1));
    EXPECT_NE(chars(1, 0), chars(2, 0));
    // finish releases the query's result before TearDown removes the connection.
    q.finish();
  }
}

}  // namespace
