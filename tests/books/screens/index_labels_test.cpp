// Index labels of the ledger: which accounts get a label, their names, and
// the sheets of 42 labels.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include "books/WorkTables.h"
#include "books/print/IndexLabels.h"
#include "books/screens/U_Index.h"
#include "platform/report/Report.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "widgets/RadioGroup.h"

using namespace worktables;

namespace {

// SetUp empties kamoku and inserts seven accounts covering FlgA 0, 1 and 3, FlgB 1 to 3, FlgC 0
// and 1, and one account whose figures are all zero.
class IndexLabelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db::exec(db::WWW, QStringLiteral("DELETE FROM \"kamoku\""));
    // code, name, FlgA, FlgB, FlgC; debit, credit, closing.
    addAccount({"10000", "資　産", 3, 1, 0, {}, {}, {}, {}, 100, 0, 100, {}});
    addAccount({"10210", "現　　金", 0, 1, 0, {}, {}, {}, {}, 100, 0, 100, {}});
    addAccount({"10300", "普通 預金", 0, 1, 0, {}, {}, {}, {}, 0, 0, 0, {}});  // unused
    addAccount({"20100", "未払金", 0, 1, 1, {}, {}, {}, {}, 0, 0, 50, {}});
    addAccount({"51000", "組合費収入", 0, 2, 1, {}, {}, {}, {}, 0, 300, 300, {}});
    addAccount({"52000", "会議費", 0, 3, 0, {}, {}, {}, {}, 20, 0, 20, {}});
    addAccount({"52100", "旅費", 1, 2, 0, {}, {}, {}, {}, 20, 0, 20, {}});
  }
  // Resets the previewer so no lambda capturing a finished test's locals is called later.
  void TearDown() override { report::setPreviewer({}); }
  TestDM dm;
  ScriptedUi ui;
};

}  // namespace

TEST_F(IndexLabelsTest, ChosenAccountsWithoutSpaces) {
  struct Case {
    const char* name;
    // Each case edits a default Choice; the expected names follow code order with ASCII and
    // full-width spaces removed, e.g. "普通 預金" gives "普通預金".
    std::function<void(books::indexlabels::Choice&)> change;
    QStringList labels;
  };
  // The defaults leave out the FlgA 3 account 資産, the FlgA 1 account 旅費 and the all-zero 普通預金.
  const Case cases[] = {
      {"defaults", [](books::indexlabels::Choice&) {}, {"現金", "未払金", "組合費収入", "会議費"}},
      {"large accounts too",
       [](books::indexlabels::Choice& c) { c.level3 = true; },
       {"資産", "現金", "未払金", "組合費収入", "会議費"}},
      {"every account",
       [](books::indexlabels::Choice& c) { c.used = 0; },
       {"現金", "普通預金", "未払金", "組合費収入", "会議費"}},
      {"income and expenditure",
       [](books::indexlabels::Choice& c) { c.asset = c.liability = false; },
       {"組合費収入", "会議費"}},
      {"liabilities and totals of small accounts",
       [](books::indexlabels::Choice& c) {
         // With assets and income off, 未払金 stays among the FlgB 1 rows and 会議費 among the rest.
         // Level 1 adds 旅費.
         c.asset = c.income = false;
         c.level1 = true;
       },
       {"未払金", "会議費", "旅費"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    books::indexlabels::Choice choice;
    c.change(choice);
    EXPECT_EQ(books::indexlabels::names(choice), c.labels);
  }
}

TEST_F(IndexLabelsTest, NothingTickedShowsAMessageAndPrintsNothing) {
  TIndex form(printedScope());
  bool previewed = false;
  report::setPreviewer([&](report::Report&, QWidget*) { previewed = true; });
  // Unticking CheckBox8 alone is enough for the message. Then, with it ticked again, unticking
  // CheckBox1 to CheckBox4 gives a second message.
  form.CheckBox8->setChecked(false);
  form.Button2->click();
  EXPECT_EQ(ui.lastText(),
            QStringLiteral("印刷する科目の階層と区分を、それぞれ一つ以上選んでください。"));
  EXPECT_FALSE(previewed);
  form.CheckBox8->setChecked(true);
  for (QCheckBox* b : {form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4})
    b->setChecked(false);
  form.Button2->click();
  EXPECT_EQ(ui.messages().size(), 2);
  EXPECT_FALSE(previewed);
  // An empty selection yields no statement, so nothing is queried.
  EXPECT_TRUE(books::indexlabels::statement(form.choice()).isEmpty());
}

TEST_F(IndexLabelsTest, FortyThreeAccountsFillASheetAndOneLabel) {
  db::exec(db::WWW, QStringLiteral("DELETE FROM \"kamoku\""));
  // Codes 10001 to 10043: arg(i, 4, 10, '0') pads i to four digits, so i = 7 gives "10007". The
  // full-width space in each name is dropped when printed.
  for (int i = 1; i <= 43; ++i)
    addAccount({QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0')),
                QStringLiteral("科目　%1").arg(i),
                0,
                1,
                0,
                {},
                {},
                {},
                {},
                i,
                0,
                i,
                {}});
  TIndex form(printedScope());
  EXPECT_EQ(form.RadioGroup1->itemIndex(), 0);
  EXPECT_EQ(form.RadioGroup4->itemIndex(), 1);
  QString dump;
  int pages = 0;
  report::setPreviewer([&](report::Report& r, QWidget*) {
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    pages = r.prepared().pageCount();
    dump = r.dump();
  });
  form.Button2->click();
  ASSERT_EQ(pages, 2);
  const QStringList sheets = dump.split(QStringLiteral("page "), Qt::SkipEmptyParts);
  ASSERT_EQ(sheets.size(), 2);
  // 43 accounts make 42 labels on the first sheet and 1 on the second.
  EXPECT_EQ(sheets[0].count(QStringLiteral("text Memo1 ")), 42);
  EXPECT_EQ(sheets[1].count(QStringLiteral("text Memo1 ")), 1);
  // KPC-T691B-R: margins 10 and 11 mm; the name 6.5 mm and 20 mm below the label's top.
  EXPECT_TRUE(sheets[1].contains(
      QStringLiteral("text Memo1 11.5,17.5 24.0x12.0 \"科目43\" vertical rotation=90")))
      << sheets[1].toStdString();
  // Memo2 repeats the name 13.5 mm below Memo1 (31.0 − 17.5). Together with label 42 at
  // 176.5,257.5, this puts labels 33 mm apart across and 40 mm apart down.
  EXPECT_TRUE(sheets[1].contains(
      QStringLiteral("text Memo2 11.5,31.0 24.0x12.0 \"科目43\" vertical rotation=90")));
  // Label 42 closes the first sheet: column 6, row 7.
  EXPECT_TRUE(sheets[0].contains(QStringLiteral("text Memo1 176.5,257.5 24.0x12.0 \"科目42\"")))
      << sheets[0].toStdString();
}
