// The net-assets statements built from the balance-sheet rows of the work chart.

#include <QStringList>

#include "AggFixture.h"
#include "aggregation/NetAssets.h"

namespace aggtest {
namespace {

// The rows of Stock1 or Stock2 in the order written: the caption followed by
// each amount that is not empty ("kin0=300000", in yen); "" for the empty row.
QStringList stockRows(const QString& table) {
  // Each row becomes its caption plus "kinN=yen" for each non-empty kin0–kin6, divided by 10000. A
  // row with no caption and no amount yields "", the separator rows.
  QStringList rows;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::quoteId(table)));
  while (q.next()) {
    QStringList cells{q.value(QStringLiteral("kamokumei")).toString()};
    for (int k = 0; k <= 6; ++k) {
      const QVariant v = q.value(QStringLiteral("kin%1").arg(k));
      if (!v.isNull()) cells << QStringLiteral("kin%1=%2").arg(k).arg(v.toLongLong() / 10000);
    }
    // Every row CalcA writes must leave FlgA and FlgE empty.
    EXPECT_TRUE(q.value(QStringLiteral("FlgA")).isNull());
    EXPECT_TRUE(q.value(QStringLiteral("FlgE")).isNull());
    rows << cells.join(u' ');
  }
  return rows;
}

class NetAssetsTest : public AggTest {
 protected:
  // A balance-sheet row of the work chart.
  void sheet(const QString& code, const QString& name, std::optional<int> A, std::optional<int> C,
             std::optional<int> G, std::map<QString, qint64> yen) {
    addAccount(-1, Account{code, name, A, 1, C, {}, G, {}, std::move(yen)});
  }

  TCalc3 calc3_;
};

TEST_F(NetAssetsTest, StatementsOfTheFixture) {
  // Twenty full-width letters. With the one-space indent Stock1 adds, only the first 19 fit the
  // 40-wide caption column checked below.
  const QString longName = QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴ");  // 40 bytes
  sheet("10000", "資産の部", 9, 0, {}, {});
  sheet("11010", "現金", 0, 0, 1, {{"前残高", 100000}, {"残高合計", 150000}});
  sheet("11020", "普通預金", 0, 0, 1, {{"残高合計", 50000}});  // no brought-forward balance
  // A debit of 300000 is an asset increase and a credit of 50000 a decrease.
  sheet("12010", "什器備品", 0, 0, 0, {{"借方", 300000}, {"貸方", 50000}});
  // The debit of 0 lists nothing among the increases; the credit of 20000 is a decrease.
  sheet("12020", "車両", 0, 0, {}, {{"借方", 0}, {"貸方", 20000}});  // empty FlgG: not a fund
  sheet("12030", "未登録", {}, 0, 0, {{"借方", 999}});               // empty FlgA: never listed
  sheet("12040", longName, 0, 0, 0, {{"借方", 1000}});
  sheet("21010", "未払金", 0, 1, 1, {{"前残高", 30000}, {"残高合計", 20000}});
  sheet("22010", "長期借入金", 0, 1, 0, {{"借方", 10000}, {"貸方", 40000}});
  // The 110 row's own debit of 5 appears nowhere in Stock1.
  sheet("30010", "正味財産", 0, 1, 110, {{"前残高", 1}, {"残高合計", 2}, {"借方", 5}});
  // This row, after the 110 row, supplies the brought-forward 500000 and the closing 600000.
  sheet("30020", "正味財産合計", 1, 1, 0, {{"前残高", 500000}, {"残高合計", 600000}});
  sheet("99920", "負債及び正味財産合計", 5, 1, 0, {{"前残高", 3}, {"残高合計", 4}});
  // Not on the balance sheet.
  addAccount(-1, Account{"41010", "会費収入", 0, 2, 1, {}, 0, {}, {{"借方", 7777}}});

  calc3_.CalcA();

  // Assets 100000 and 200000 less liabilities 30000 and 20000 give the closing line, 70000 and
  // 180000.
  EXPECT_EQ(stockRows("Stock2"),
            (QStringList{"現金 kin1=100000 kin4=150000", "普通預金 kin4=50000",
                         "　　合　　　計 kin1=100000 kin4=200000", "",
                         "未払金 kin1=30000 kin4=20000", "　　合　　　計 kin1=30000 kin4=20000", "",
                         "次期繰越収支差額 kin1=70000 kin4=180000"}));
  // D = 180000 − 70000 = 110000 opens the asset increases: 110000 + 300000 + 1000 = 411000, and
  // with 10000 the increase total is 421000. Decreases are 70000 + 40000 = 110000, so the change
  // is 421000 − 110000 = 311000.
  EXPECT_EQ(stockRows("Stock1"), (QStringList{"１　増加の部",
                                              "　(1) 資産増加額",
                                              "　　　当期収支差額 kin0=110000",
                                              "　什器備品 kin0=300000",
                                              "　" + longName.left(19) + " kin0=1000",
                                              "　　　資産増加額合計 kin1=411000",
                                              "　(2) 負債減少額",
                                              "　長期借入金 kin0=10000",
                                              "　　　負債減少額合計 kin1=10000",
                                              "　増　加　額　合　計 kin2=421000",
                                              "",
                                              "２　減少の部",
                                              "　(1) 資産減少額",
                                              "　什器備品 kin0=50000",
                                              "　車両 kin0=20000",
                                              "　　　資産減少額合計 kin1=70000",
                                              "　(2) 負債増加額",
                                              "　長期借入金 kin0=40000",
                                              "　　　負債増加額合計 kin1=40000",
                                              "　減　少　額　合　計 kin2=110000",
                                              "",
                                              "　当期正味財産増減額 kin2=311000",
                                              "　前期繰越正味財産額 kin2=500000",
                                              "　期末正味財産合計額 kin2=600000"}));
  const db::TableLayout layout = db::tableLayout(db::WWW, u"Stock1");
  EXPECT_EQ(layout.names(), (QStringList{"kamokumei", "kin0", "kin1", "kin2", "kin3", "kin4",
                                         "kin5", "kin6", "FlgA", "FlgE"}));
  EXPECT_EQ(layout.columns[0].width, 40);

  // A second run rebuilds the tables instead of adding to them.
  calc3_.CalcA();
  EXPECT_EQ(stockRows("Stock2").size(), 8);
  EXPECT_EQ(stockRows("Stock1").size(), 24);
}

// The change of the net fund balance D and the row whose balances close Stock1.
TEST_F(NetAssetsTest, FundChangeAndClosingRow) {
  struct Case {
    const char* what;
    qint64 fundBefore, fundAfter;
    bool rowAfter110, has110;
    QStringList increase, decrease, closing;
  };
  // D = fundAfter − fundBefore: +50 goes to the increases, 0 goes nowhere, and −60 goes to the
  // decreases as 60.
  const QList<Case> cases = {
      {"D above 0, row after 110",
       100,
       150,
       true,
       true,
       {"　　　当期収支差額 kin0=50"},
       {},
       {"　前期繰越正味財産額 kin2=700", "　期末正味財産合計額 kin2=800"}},
      {"D 0, 110 row last",
       100,
       100,
       false,
       true,
       {},
       {},
       {"　前期繰越正味財産額 kin2=500", "　期末正味財産合計額 kin2=600"}},
      {"D below 0, no 110 row",
       100,
       40,
       false,
       false,
       {},
       {"　　　当期収支差額 kin0=60"},
       {"　前期繰越正味財産額 kin2=500", "　期末正味財産合計額 kin2=600"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the work chart so that each case's rows stand alone.
    db::exec(db::WWW, "DELETE FROM kamoku");
    sheet("11010", "現金", 0, 0, 1, {{"前残高", c.fundBefore}, {"残高合計", c.fundAfter}});
    sheet("30010", "正味財産", 0, 1, c.has110 ? 110 : 0, {{"前残高", 500}, {"残高合計", 600}});
    if (c.rowAfter110)
      sheet("30020", "正味財産合計", 1, 1, 0, {{"前残高", 700}, {"残高合計", 800}});
    calc3_.CalcA();
    const QStringList rows = stockRows("Stock1");
    const qsizetype decreasePart = rows.indexOf("２　減少の部");
    // mid(2) skips the part heading and "(1) 資産増加額"; decreasePart + 2 does the same below.
    EXPECT_EQ(rows.mid(2, c.increase.size()), c.increase);
    // The asset-increase total is written even when it is 0.
    EXPECT_EQ(rows[2 + c.increase.size()],
              "　　　資産増加額合計 kin1=" + QString::number(c.increase.isEmpty() ? 0 : 50));
    EXPECT_EQ(rows.mid(decreasePart + 2, c.decrease.size()), c.decrease);
    // The D row appears once, and only on the expected side.
    EXPECT_EQ(rows.count("　　　当期収支差額 kin0=50") + rows.count("　　　当期収支差額 kin0=60"),
              c.increase.size() + c.decrease.size());
    // In the first case, the 30020 row after the 110 row gives 700 and 800; in the others, 30010
    // gives 500 and 600.
    EXPECT_EQ(rows.mid(rows.size() - 2), c.closing);
  }
}

}  // namespace
}  // namespace aggtest
