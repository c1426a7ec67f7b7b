// The four level names of an account (款, 項, 目, 節) from the chart.

#include <gtest/gtest.h>

#include "core/journal/AccountLevels.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "support/TestDM.h"

namespace {

const QVariant null;

class AccountLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct Row {
      const char* code;
      const char* name;
      QVariant flgA, flgE;
    };
    for (const Row& r : {Row{"11100", "現　金", 0, null}, Row{"50000", "事　業　費", 3, null},
                         Row{"51000", "会議費", 2, null}, Row{"51100", "会場費", 0, null},
                         Row{"51200", "飲食費計", 1, null}, Row{"51210", "飲食費／弁当", 0, 1},
                         Row{"51220", "飲食費／茶菓", 0, 1}, Row{"52000", "旅　費", 2, null},
                         Row{"52010", "交　通　費", null, null}, Row{"60000", "管理費", 3, null},
                         Row{"61000", "事務費", 2, null}, Row{"61100", "通信費", 0, null},
                         Row{"61110", "通信費／切手", 0, 1}, Row{"61200", "通信費計", 1, null},
                         Row{"61210", "郵送／小包", 0, 1}})
      db::exec(db::AAA,
               R"(INSERT INTO "kamoku" ("code", "科目名", "FlgA", "FlgE") VALUES (?, ?, ?, ?))",
               {QString::fromUtf8(r.code), QString::fromUtf8(r.name), r.flgA, r.flgE});
  }
  TestDM env;
};

TEST_F(AccountLevelsTest, LevelsByWalkingBackToTheMajorClass) {
  struct Case {
    const char* code;
    const char *kan, *kou, *moku, *setu, *kan1, *moku1;
  } cases[] = {
      // An item under its 目 total: the total names the 目, the item the 節.
      {"51210", "事業費", "会議費", "飲食費計", "弁当", "50000", "51210"},
      {"51220", "事業費", "会議費", "飲食費計", "茶菓", "50000", "51220"},
      // A plain account is its own 目 and has no 節.
      {"51100", "事業費", "会議費", "会場費", "", "50000", "51100"},
      // An empty FlgA reads as a plain account.
      {"52010", "事業費", "旅費", "交通費", "", "50000", "52010"},
      // An item with no 目 total between it and its 款: its own name is both.
      {"61110", "管理費", "事務費", "切手", "切手", "60000", "61110"},
      // The first 目 total met walking back is the nearest one.
      {"61210", "管理費", "事務費", "通信費計", "小包", "60000", "61210"},
      // No class above it: the walk runs off the top of the chart.
      {"11100", "", "", "現金", "", "", "11100"},
      // Not in the chart, a prefix of a code, empty.
      {"99999", "", "", "", "", "", ""},
      {"5121", "", "", "", "", "", ""},
      {"", "", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    const core::AccountLevels l = core::accountLevels(QString::fromUtf8(c.code), db::AAA);
    EXPECT_EQ(l.kan, QString::fromUtf8(c.kan)) << c.code;
    EXPECT_EQ(l.kou, QString::fromUtf8(c.kou)) << c.code;
    EXPECT_EQ(l.moku, QString::fromUtf8(c.moku)) << c.code;
    EXPECT_EQ(l.setu, QString::fromUtf8(c.setu)) << c.code;
    EXPECT_EQ(l.kan1, QString::fromUtf8(c.kan1)) << c.code;
    EXPECT_EQ(l.moku1, QString::fromUtf8(c.moku1)) << c.code;
  }
}

}  // namespace
