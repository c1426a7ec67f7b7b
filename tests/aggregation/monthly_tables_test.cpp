// The monthly totals tables: month columns of a period, the periods the layout
// holds, and the tables built on the work chart.

#include <QStringList>

#include "AggFixture.h"
#include "aggregation/MonthlyTables.h"

namespace aggtest {
namespace {

const QDate K(2024, 4, 1);

QStringList captions(std::initializer_list<int> months) {
  QStringList c;
  for (int m : months) c << QStringLiteral("　%1月").arg(m);
  return c;
}

TEST(MonthlyColumnsTest, MonthCaptionsOfAPeriod) {
  struct Case {
    QDate S, E;
    QStringList expected;
  };
  const QList<Case> cases = {
      {QDate(2024, 4, 1), QDate(2025, 3, 31), captions({4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3})},
      {QDate(2025, 2, 1), QDate(2025, 3, 31), captions({2, 3})},  // wholly in the next year
      {QDate(2024, 7, 1), QDate(2024, 7, 31), captions({7})},
      {QDate(2024, 12, 15), QDate(2025, 1, 10), captions({12, 1})},
      {QDate(2024, 9, 1), QDate(2024, 6, 30), {}},  // end before start: no month
  };
  for (const Case& c : cases)
    EXPECT_EQ(aggregation::monthCaptions(K, c.S, c.E), c.expected)
        << c.S.toString(Qt::ISODate).toStdString();
}

TEST(MonthlyColumnsTest, PeriodsTheLayoutHolds) {
  struct Case {
    QDate S, E;
    const char* refusal;  // a word of the message; nullptr when accepted
  };
  const QList<Case> cases = {
      {QDate(2024, 4, 1), QDate(2025, 3, 31), nullptr},
      {QDate(2024, 1, 1), QDate(2024, 12, 31), nullptr},  // earliest start
      {QDate(2025, 1, 1), QDate(2025, 12, 31), nullptr},  // latest end
      {QDate(2024, 4, 1), QDate(2025, 4, 30), "12か月"},  // 13 months
      {QDate(2024, 5, 1), QDate(2024, 4, 30), "終了日より後"},
      {QDate(2024, 6, 2), QDate(2024, 6, 1), "終了日より後"},
      {QDate(2023, 12, 1), QDate(2024, 3, 31), "2024年1月から2025年12月"},
      {QDate(2025, 6, 1), QDate(2026, 1, 31), "2024年1月から2025年12月"},
  };
  for (const Case& c : cases) {
    const QString refusal = aggregation::periodRefusal(K, c.S, c.E);
    if (c.refusal)
      EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
    else
      EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
  }
}

class MonthlyTablesTest : public AggTest {
 protected:
  QStringList columns(const QString& table) { return db::tableLayout(db::WWW, table).names(); }
};

TEST_F(MonthlyTablesTest, TablesOfAFiscalYear) {
  addAccount(-1, Account{"11010", "現金", 0, 1, 0, {}, 1, {}, {{"前残高", 5}}});
  addAccount(-1, Account{"51010", "会議費", 0, 3, 0, 1, {}, 7, {}});
  db::RecordWriter(db::WWW, "kamoku2")
      .insert(
          {{"SNo", 20}, {"科目名", "事業活動収入"}, {"FlgA", 1}, {"FlgC", 1}, {"code", "-0011"}});
  db::RecordWriter(db::WWW, "kamoku2").insert({{"SNo", 10}, {"科目名", "会費"}, {"code", "41010"}});

  calc5_.tukibetuCreateTB2(QDate(2024, 4, 1), QDate(2025, 3, 31), K);

  const QStringList flags = {"FlgA", "FlgB", "FlgC", "FlgD", "FlgE", "FlgF", "FlgG",
                             "FlgH", "FlgI", "FlgJ", "FlgK", "FlgL", "FlgAN"};
  const QStringList months = captions({4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3});
  const QStringList tail = QStringList{"前残高"} + months + QStringList{"計"};
  EXPECT_EQ(columns("Mtukibetu"),
            QStringList({"code", "科目名"}) + flags + QStringList({"kubun", "dumy"}) + tail);
  EXPECT_EQ(columns("Mtukibetu2"),
            QStringList({"SNo", "科目名"}) + flags + QStringList({"kubun", "Code"}) + tail);
  // A line dated 2025-01 belongs at 18 + 12 + (1 − 4).
  EXPECT_EQ(columns("Mtukibetu")[aggregation::kFirstMonthColumn + 12 + (1 - 4)], "　1月");
  EXPECT_EQ(columns("Mtukibetu").indexOf("計"), 30);

  // Base rows: the chart's code, name and flags; nothing else written.
  EXPECT_EQ(workTableRows("Mtukibetu"),
            (QStringList{"11010|現金|0|1|0|∅|∅|∅|1|∅|∅|∅|∅|∅|∅" + QString("|∅").repeated(16),
                         "51010|会議費|0|3|0|∅|1|∅|∅|7|∅|∅|∅|∅|∅" + QString("|∅").repeated(16)}));
  EXPECT_EQ(workTableRows("Mtukibetu2"),
            (QStringList{
                "10|会費|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|41010" + QString("|∅").repeated(14),
                "20|事業活動収入|1|∅|1|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|∅|-0011" + QString("|∅").repeated(14)}));

  // Indexes under the tables' own names, apart from those of the work chart.
  QStringList indexNames;
  for (const char* t : {"Mtukibetu", "Mtukibetu2"})
    for (const db::IndexInfo& i : db::indexes(db::WWW, QString::fromUtf8(t))) indexNames << i.name;
  indexNames.sort();
  EXPECT_EQ(indexNames,
            (QStringList{"Mtukibetu2_Ccode", "Mtukibetu2_FlgCBcode", "Mtukibetu_FlgCBcode"}));
  EXPECT_TRUE(db::indexExists(db::WWW, u"kamoku_FlgCBcode"));
}

// A second run with another period leaves only its own month columns; an empty
// chart gives empty tables with the whole column set.
TEST_F(MonthlyTablesTest, SecondRunReplacesTheColumns) {
  calc5_.tukibetuCreateTB2(QDate(2024, 4, 1), QDate(2025, 3, 31), K);
  calc5_.tukibetuCreateTB2(QDate(2025, 2, 1), QDate(2025, 3, 31), K);
  for (const char* t : {"Mtukibetu", "Mtukibetu2"}) {
    EXPECT_EQ(columns(QString::fromUtf8(t)).mid(17),
              (QStringList{"前残高", "　2月", "　3月", "計"}));
    EXPECT_TRUE(workTableRows(QString::fromUtf8(t)).isEmpty());
  }
}

// A creation that fails (here the work fund-flow table is missing) keeps the
// tables of the last run whole.
TEST_F(MonthlyTablesTest, FailedCreationKeepsTheLastTables) {
  addAccount(-1, Account{"11010", "現金", 0, 1, 0, {}, 1, {}, {}});
  calc5_.tukibetuCreateTB2(QDate(2024, 4, 1), QDate(2024, 6, 30), K);
  db::dropTable(db::WWW, "kamoku2");
  EXPECT_THROW(calc5_.tukibetuCreateTB2(QDate(2024, 4, 1), QDate(2025, 3, 31), K), db::DbError);
  EXPECT_FALSE(db::inTransaction(db::WWW));
  EXPECT_EQ(columns("Mtukibetu").mid(17), (QStringList{"前残高", "　4月", "　5月", "　6月", "計"}));
  EXPECT_EQ(columns("Mtukibetu2").size(), 22);
  EXPECT_EQ(workTableRows("Mtukibetu").size(), 1);
}

}  // namespace
}  // namespace aggtest
