// A line written by the cash book reaches the general-method tax tables as a
// line of the entry screen does: it carries its accounts' default classes.

#include "TaxFixture.h"
#include "platform/db/Db.h"
#include "tax/TaxGeneralCalc.h"
#include "tax/TaxWorkTables.h"
#include "vouchers/CashBook.h"

using namespace taxtest;

TEST_F(TaxTest, APaymentOfTheCashBookIsATaxablePurchase) {
  // The data set's chart: cash without a class, the expense taxable (class 1).
  db::exec(db::AAA, R"(INSERT INTO kamoku (code, "科目名", FlgA, FlgB, FlgC, FlgF, FlgG) VALUES
                       ('10100', '現　金', 0, 1, 0, NULL, 1), ('50100', '消耗品費', 0, 1, 0, 1, NULL))");
  const QDate day(2019, 10, 1);
  vouchers::CashBook book;
  book.setDepartment(1);
  book.setFund(QStringLiteral("10100"));
  book.setPeriod(day, day);
  book.getdata();
  const std::optional<int> row = book.newVoucher(*dm().dataSet(), day);
  ASSERT_TRUE(row);
  book.setCounter(*row, QStringLiteral("50100"));
  book.row(*row).Okingaku = Amount::fromYen(5000);
  ASSERT_TRUE(book.putdata(*dm().dataSet()));

  runGeneral(QDate(2019, 4, 1), QDate(2020, 3, 31));
  EXPECT_EQ(rows("WTBL9b", {"denpyoNo", "code", "kubun", "kin", "kin1"}, "SNo"),
            QStringList{"00001-01|50100|1|5000|5000"});
  EXPECT_EQ(rows("WTBL9", {"code", "kin2", "kin3"}, "SNo"), QStringList{"50100|5000|454"});
  EXPECT_EQ(tax::TaxGeneralCalc::readSums(0).kin1, 5000);  // 課税仕入
}
