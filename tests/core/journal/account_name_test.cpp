#include <gtest/gtest.h>

#include "core/journal/AccountNames.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/TestDM.h"

namespace {

// A chart in code order: code, name, FlgA, FlgB, FlgE (null for an empty flag).
struct Row {
  const char* code;
  const char* name;
  QVariant flgA, flgB, flgE;
};

class AccountName : public ::testing::Test {
 protected:
  void chart(std::initializer_list<Row> rows) {
    db::exec(db::AAA, QStringLiteral("DELETE FROM \"kamoku\""));
    for (const Row& r : rows)
      db::exec(db::AAA,
               QStringLiteral("INSERT INTO \"kamoku\" (\"code\", \"科目名\", \"FlgA\", \"FlgB\", "
                              "\"FlgE\") VALUES (?, ?, ?, ?, ?)"),
               {QString::fromUtf8(r.code), QString::fromUtf8(r.name), r.flgA, r.flgB, r.flgE});
  }

  TestDM env;
  TFanc fanc{db::AAA};
};

const QVariant null;

}  // namespace

TEST_F(AccountName, PathOfClassesAccountAndItem) {
  chart({
      {"10000", "流動資産", 3, 1, null},  // a 大科目計 row: left out on the balance sheet
      {"10050", "仮払金", 0, 1, null},    // directly under the 大科目計 row
      {"10100", "現金預金", 2, 1, null},
      {"10110", "現　金", 0, 1, null},  // blanks are removed
      {"10120", "普通預金", 0, 1, null},
      {"10121", "（預金）／ゆうちょ", 0, 1, 1},  // an item; text up to "／" dropped
      {"50000", "事業活動収入", 3, 2, null},
      {"50050", "受取利息", 0, 2, null},  // directly under the 大科目計 row
      {"50100", "会費収入", 2, 2, null},
      {"50110", "組合費", 0, 2, null},
      {"50111", "一般", 0, 2, 1},
      {"50112", "臨時", 0, 2, 1},
      {"50200", "寄付金収入", 0, 2, null},  // no medium class
      {"50300", "雑収入計", 1, 2, null},    // a 中科目計 row is an account
      {"50301", "雑収入", null, 2, null},   // an empty FlgA reads as a posting row
      {"60000", "支出の部", 9, 2, null},    // a heading stops the walk to the classes
      {"60100", "人件費", 0, 2, null},
      {"70000", "統計用", 0, 0, null},  // no statement
  });
  struct Case {
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      {"10110", "現金預金/現金/"},
      {"10121", "現金預金/普通預金/ゆうちょ/"},
      {"10050", "仮払金/"},
      {"50050", "事業活動収入/受取利息/"},
      {"50111", "事業活動収入/会費収入/組合費/一般/"},
      {"50112", "事業活動収入/会費収入/組合費/臨時/"},
      {"50110", "事業活動収入/会費収入/組合費/"},
      {"50200", "事業活動収入/会費収入/寄付金収入/"},
      {"50300", "事業活動収入/会費収入/雑収入計/"},
      {"50301", "事業活動収入/会費収入/雑収入/"},
      {"60100", "人件費/"},
      {"70000", ""},
      {"99999", ""},  // not in the chart
      {"1011", ""},   // nor a prefix of a code
  };
  for (const Case& c : cases)
    EXPECT_EQ(fanc.kamokumeiB(QString::fromUtf8(c.code)), QString::fromUtf8(c.expected)) << c.code;
}

TEST_F(AccountName, ItemBeforeAnyAccountAndCodeWithQuotes) {
  // An item at the top of the chart: the first walk runs off the chart.
  chart({{"00001", "孤立", 0, 2, 1}, {"00002", "科目", 0, 2, null}});
  EXPECT_EQ(fanc.kamokumeiB(QStringLiteral("00001")), QStringLiteral("孤立/"));
  // The code is a bound value, never part of the statement.
  EXPECT_EQ(fanc.kamokumeiB(QStringLiteral("' OR 1=1 --")), QString());
  EXPECT_EQ(&Fanc(), &fanc);
}
