// Account names on the trial balance's income prints A and B: a name that
// repeats the row above prints once, and a long name prints whole, wrapped
// inside its column.

#include <gtest/gtest.h>

#include "books/ReportItems.h"
#include "books/WorkTables.h"
#include "books/print/TrialBalancePrint.h"
#include "platform/report/Report.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"

using namespace reportitems;
using namespace worktables;
namespace tp = books::trialbalanceprint;

namespace {

// 20 full-width characters, the most 科目名 holds.
const QString kLongName = QStringLiteral("全国一般労働組合中央執行委員会特別会計費");

struct NameRow {
  QString text;
  double height;  // mm
  bool wrap;
};

std::vector<NameRow> nameRows(const report::Report& r) {
  std::vector<NameRow> rows;
  const report::PreparedReport& p = r.prepared();
  for (int page = 0; page < p.pageCount(); ++page)
    for (const auto& item : p.pages[size_t(page)].items)
      if (item.name() == QLatin1String("memoName"))
        rows.push_back({p.textOf(item, page), item.rect.height(), item.style()->wrap});
  return rows;
}

}  // namespace

TEST(TrialBalancePrintNamesTest, IncomeNamesPrintOnceAndWhole) {
  TestDM dm;
  ScriptedUi ui;
  const QDate from(2024, 4, 1), to(2025, 3, 31);
  setPeriod(from, from, to);
  // No department chosen: the print heads with no department name.
  const core::Scope run = runScope(core::DepartmentOfRun(), from, to);
  db::exec(db::WWW, QStringLiteral("DELETE FROM \"kamoku\""));
  // A large account and its one posting account of the same name, then a long name.
  addAccount({"51000", "組合費収入", 3, 2, 1, {}, {}, 9000, 0, 0, 6000, 6000, 3000});
  addAccount({"51100", "組合費収入", 0, 2, 1, {}, {}, 9000, 0, 0, 6000, 6000, 3000});
  addAccount({"51200", kLongName, 0, 2, 1, {}, {}, 100, 0, 0, 50, 50, 50});
  addAccount({"51300", "雑収入", 0, 2, 1, {}, {}, 500, 0, 0, 10, 10, 490});
  addSub("51100", "001", "本部", 0, 0, 6000, 6000);

  for (tp::Layout layout : {tp::PrintA, tp::PrintB}) {
    SCOPED_TRACE(int(layout));
    tp::Options o;
    o.statement = books::IncomeStatement;
    report::Report r;
    tp::setUp(r, layout, o, *DM().dataSet(), run);
    ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
    const auto rows = nameRows(r);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text, QStringLiteral("組合費収入"));
    EXPECT_EQ(rows[1].text, QString());  // the same name as the row above
    EXPECT_EQ(rows[2].text, kLongName);
    EXPECT_EQ(rows[3].text, QStringLiteral("雑収入"));
    // The long name wraps inside its column: its row is as high as its lines.
    EXPECT_TRUE(rows[2].wrap);
    EXPECT_GT(rows[2].height, rows[3].height * 1.5);
  }
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}
