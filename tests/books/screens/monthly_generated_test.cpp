// The monthly totals on a generated data set: the months of the movement view
// add up to the period's movement of each account, the cumulative view ends on
// the balance the trial balance computes, and twelve months print readably on
// A4 portrait.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "aggregation/DepartmentComputations.h"
#include "aggregation/screens/Modules.h"
#include "books/CalcSteps.h"
#include "books/MonthlyPosting.h"
#include "books/print/MonthlyPrint.h"
#include "books/screens/U_tukibetu.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "support/GeneratedYear.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"
#include "widgets/RadioGroup.h"

namespace {

qint64 cell(const QString& code, const QString& column) {
  return db::scalar(db::WWW,
                    QStringLiteral("SELECT %1 FROM \"Mtukibetu\" WHERE \"code\" = ?")
                        .arg(db::quoteId(column)),
                    {code})
      .toLongLong();
}

qint64 work(const QString& code, const QString& column) {
  return db::scalar(db::WWW,
                    QStringLiteral("SELECT COALESCE(%1, 0) FROM \"kamoku\" WHERE \"code\" = ?")
                        .arg(db::quoteId(column)),
                    {code})
      .toLongLong();
}

// The trial balance of the whole fiscal year from start, and its monthly
// tables, as the period dialog of the monthly totals computes them; the
// scope of that run.
core::Scope computeMonthlyTables(TDM& dm, const QDate& start) {
  const QDate K = start, E = start.addYears(1).addDays(-1);
  dm.writeDS_head({{QStringLiteral("自期日"), K}, {QStringLiteral("至期日"), E}});
  CalcSteps steps;
  steps.makeDenpyou(moduleScope());
  steps.CreateTable(moduleScope(), false);
  steps.Calc1(moduleScope(), K, K, E, false);
  steps.Calc2(moduleScope(), false);
  steps.CalcC();
  calc5().tukibetuCreateTB2(K, E, K);
  return moduleScope(K, E);
}

}  // namespace

TEST(MonthlyGeneratedTest, MovementAddsUpAndCumulativeEndsOnTheBalance) {
  ScriptedUi ui;
  datagen::Options o;
  o.departments = 2;
  o.lines = 600;
  GeneratedYear year(o);
  TDM& dm = year.dm();
  dm.CurBumonCode = dm.SelBumonCode = 1;
  dm.CurBumonStr = QStringLiteral("1");
  dm.BumonMode = 1;
  const core::Scope scope = computeMonthlyTables(dm, o.fiscalStart);

  Ttukibetu screen(scope);
  screen.show();
  EXPECT_TRUE(ui.texts().isEmpty());
  const QStringList columns = db::tableLayout(db::WWW, QStringLiteral("Mtukibetu")).names();
  ASSERT_EQ(columns.size(), 18 + 12 + 1);
  const QString cash = QStringLiteral("10210");
  // Movement: 計 is the period's debit less credit of a debit-side account.
  EXPECT_NE(cell(cash, QStringLiteral("計")), 0);
  EXPECT_EQ(cell(cash, QStringLiteral("計")),
            work(cash, QStringLiteral("借方")) - work(cash, QStringLiteral("貸方")));
  // Cumulative: the last month is the balance at the period end.
  screen.RadioGroup1->setItemIndex(1);
  EXPECT_EQ(cell(cash, columns[18 + 11]), work(cash, QStringLiteral("残高合計")));
  // And back: the figures of a fresh opening.
  screen.RadioGroup1->setItemIndex(0);
  EXPECT_EQ(cell(cash, QStringLiteral("計")),
            work(cash, QStringLiteral("借方")) - work(cash, QStringLiteral("貸方")));
  EXPECT_TRUE(ui.texts().isEmpty());
}

// The twelve months of the income and expenditure accounts on A4 portrait at
// the form's default font size: every amount fits its column at that size,
// the months that do not fit one page continue on the next part. The PDF goes
// to KAIKEI_MONTHLY_PDF when set (to be looked at), else a temporary folder.
TEST(MonthlyGeneratedTest, TwelveMonthIncomeStatementOnA4PortraitAsAPdf) {
  ScriptedUi ui;
  datagen::Options o;
  o.departments = 2;
  o.lines = 600;
  GeneratedYear year(o);
  TDM& dm = year.dm();
  dm.CurBumonCode = dm.SelBumonCode = 1;
  dm.CurBumonStr = QStringLiteral("1");
  dm.CurBumonName = QStringLiteral("本部");
  dm.HoujinMei = QStringLiteral("中央労働組合");
  dm.amendDataSet([](core::OpenDataSet& d) {
    d.syohyoMei[0] = QStringLiteral("貸借対照表");
    d.syohyoMei[1] = QStringLiteral("収支計算書");
  });
  dm.BumonMode = 1;
  dm.SeirekiMode = 1;
  const core::Scope scope = computeMonthlyTables(dm, o.fiscalStart);
  ASSERT_TRUE(books::monthly::Posting(scope).run(books::monthly::Movement, false));

  books::monthlyprint::Options print;  // A4 portrait, font size 9, left margin 15
  print.statement = 1;
  print.dataSet = *dm.dataSet();
  print.scope = scope;
  report::Report r;
  books::monthlyprint::setUp(r, print);
  ASSERT_TRUE(r.prepare()) << r.errorString().toStdString();
  const report::PreparedReport& p = r.prepared();
  QStringList months;
  for (int page = 0; page < p.pageCount(); ++page) {
    EXPECT_EQ(p.pages[size_t(page)].paperMm, QSizeF(210, 297));
    for (const auto& item : p.pages[size_t(page)].items) {
      const int k = item.name().mid(4).toInt();
      if (!item.name().startsWith(QStringLiteral("memo")) || k < 3) continue;
      if (k <= 15 && !months.contains(p.textOf(item, page))) months << p.textOf(item, page);
      if (k < 34) continue;
      const QString amount = p.textOf(item, page).trimmed();
      EXPECT_DOUBLE_EQ(item.style()->font.pointSizeF(), 9);
      EXPECT_GE(item.rect.width(), books::monthlyprint::amountWidth(9, int(amount.size())))
          << amount.toStdString();
    }
  }
  EXPECT_EQ(months.size(), 13) << months.join(u' ').toStdString();  // twelve months and 計
  EXPECT_TRUE(months.contains(QStringLiteral("計")));
  QTemporaryDir temporary;
  const QString folder = qEnvironmentVariable("KAIKEI_MONTHLY_PDF", temporary.path());
  const QString path = QDir(folder).filePath(QStringLiteral("monthly-income-a4.pdf"));
  ASSERT_TRUE(r.exportPdf(path));
  EXPECT_GT(QFileInfo(path).size(), 1000);
  // KAIKEI_PREVIEW_SHOT=<png>: the screen with the preview open, to be looked at.
  if (qEnvironmentVariableIsSet("KAIKEI_PREVIEW_SHOT")) {
    report::ReportPreview preview(p);
    preview.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&preview));
    QTest::qWait(500);
    preview.screen()->grabWindow(0).save(qEnvironmentVariable("KAIKEI_PREVIEW_SHOT"));
  }
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}
