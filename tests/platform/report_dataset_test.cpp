// Data sets read from queries and bound to a report.

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "report_test_support.h"

using namespace report;

namespace {

TEST(ReportDataSet, ReadsAWholeQueryAndPrintsAmountsAndDates) {
  QTemporaryDir dir;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rds"));
    db.setDatabaseName(dir.filePath(QStringLiteral("t.db")));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(
        q.exec(QStringLiteral("CREATE TABLE \"denpyou1\" (\"hizuke\" DATE, \"科目名\" VARCHAR(40), "
                              "\"Lkingaku\" MONEY)")));
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO \"denpyou1\" VALUES (?, ?, ?)")));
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
    EXPECT_EQ(data.fieldIndex(QStringLiteral("LKINGAKU")), 2);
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
    DataSet& bound = r.setDataSet(QStringLiteral("Lines"), std::move(data));
    bound.setAmountField(QStringLiteral("Lkingaku"));
    bound.setDisplayFormat(QStringLiteral("hizuke"), QStringLiteral("ggee'年'm'月'd'日'"));
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    EXPECT_EQ(report_test::textsOf(r.prepared(), QStringLiteral("D")),
              QStringList({"令和06年5月3日", "令和06年5月4日", "令和06年5月4日"}));
    EXPECT_EQ(report_test::textsOf(r.prepared(), QStringLiteral("N")),
              QStringList({"現金", "[PAGE#]", "預金"}));
    EXPECT_EQ(report_test::textsOf(r.prepared(), QStringLiteral("K")),
              QStringList({"1,234,567", "", "△0.5"}));
    EXPECT_EQ(report_test::textsOf(r.prepared(), QStringLiteral("S")),
              QStringList({"1,234,566.5"}));  // exact sum of 1/10000 yen units
  }
  QSqlDatabase::removeDatabase(QStringLiteral("rds"));
}

}  // namespace
