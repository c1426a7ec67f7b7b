// The monthly totals against the trial balance, on generated years with
// department-0 lines, linked and mirror rows and budgets: for each department
// and for the total, on every row, the cumulative view's last month is the
// trial balance's closing balance and the movement view's months add up to its
// movement of the period.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "CalcSteps.h"
#include "aggregation/DepartmentComputations.h"
#include "aggregation/screens/Modules.h"
#include "books/MonthlyPosting.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "support/GeneratedYear.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"

namespace {

using Money = std::optional<qint64>;

// A NULL cell stays empty rather than becoming 0, so an emptied row and a zero row compare as
// different.
Money money(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toLongLong();
}

// Turns stored amounts back into yen for the failure messages by dividing by Amount::kScale; an
// empty amount prints as "empty".
QString yen(const Money& m) { return m ? QString::number(*m / Amount::kScale) : "empty"; }

struct Case {
  const char* name;
  int chart;   // template KM/Data1 or KM/Data2
  QDate from;  // period start (invalid: the fiscal-year start)
};

class MonthlyTrialBalanceTest : public ::testing::TestWithParam<Case> {};

TEST_P(MonthlyTrialBalanceTest, LastMonthIsTheClosingAndTheMonthsAddUpToTheMovement) {
  ScriptedUi ui;
  const Case& c = GetParam();
  datagen::Options o;
  o.departments = 3;
  o.lines = 1500;
  o.chart = c.chart;
  GeneratedYear year(o);
  TDM& dm = year.dm();
  db::exec(db::AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F11\" = 1, \"F12\" = 1"));
  ASSERT_GT(db::scalar(db::AAA, "SELECT COUNT(*) FROM \"denpyou1\" WHERE \"FlgT\" = 0").toInt(), 0);
  ASSERT_GT(db::scalar(db::AAA,
                       "SELECT COUNT(*) FROM \"denpyou1\" WHERE \"Lcode\" IN (SELECT \"code\" "
                       "FROM \"kamoku\" WHERE \"FlgG\" IN (2, 3))")
                .toInt(),
            0);
  // An invalid Case::from falls back to the fiscal-year start, so only from_october computes a
  // period shorter than the year; E is always the fiscal-year end.
  const QDate K = o.fiscalStart, S = c.from.isValid() ? c.from : K;
  const QDate E = K.addYears(1).addDays(-1);
  CalcSteps steps;

  QStringList diff;
  // d runs from 0 up to and including o.departments: 0 with a second argument of 0 is the total,
  // and 1 to 3 are the departments.
  for (int d = 0; d <= o.departments; ++d) {
    // The monthly period dialog's computation for department d.
    const core::DepartmentOfRun department = departmentOfRun(d, d > 0 ? 1 : 0);
    // The calc steps get a scope without dates and read the period from the head that is written
    // next; only the Posting runs below get S and E.
    const core::Scope run = runScope(department, QDate(), QDate());
    dm.writeDS_head({{QStringLiteral("自期日"), S}, {QStringLiteral("至期日"), E}});
    steps.makeDenpyou(run);
    steps.CreateTable(run, false);
    steps.Calc1(run, K, S, E, false);
    steps.Calc2(run, false);
    steps.CalcC();
    calc5().tukibetuCreateTB2(S, E, K);
    // Filled from kamoku after the trial-balance steps, before any Posting run, so it holds the
    // trial balance's own figures for this department.
    std::map<QString, std::pair<Money, Money>> tb;  // code → closing, movement
    {
      db::Query q(db::WWW);
      q.execOrThrow("SELECT \"code\", \"残高合計\", \"残高\" FROM \"kamoku\"");
      while (q.next()) tb[q.value(0).toString()] = {money(q.value(1)), money(q.value(2))};
    }
    const QStringList columns = db::tableLayout(db::WWW, QStringLiteral("Mtukibetu")).names();
    const int n = books::monthly::monthCount(S, E);
    // 18 fixed columns, then one per month, then 計; a 12-month period gives 31 columns.
    ASSERT_EQ(columns.size(), 18 + n + 1);
    QStringList months;
    // COALESCE makes an empty month count as 0 in the sum.
    for (int m = 0; m < n; ++m)
      months << QStringLiteral("COALESCE(%1, 0)").arg(db::quoteId(columns[18 + m]));

    // Each run rewrites Mtukibetu, so the cumulative figures are read here, before the movement
    // run replaces them.
    books::monthly::Posting cumulative(runScope(department, S, E));
    ASSERT_TRUE(cumulative.run(books::monthly::Cumulative, false));
    {
      db::Query q(db::WWW);
      q.execOrThrow(QStringLiteral("SELECT \"code\", %1 FROM \"Mtukibetu\"")
                        .arg(db::quoteId(columns[18 + n - 1])));
      while (q.next()) {
        const QString code = q.value(0).toString();
        // std::optional equality: an empty cell against a 0 closing counts as a difference.
        if (money(q.value(1)) != tb[code].first)
          diff << QStringLiteral("%1 %2 closing: %3 ≠ %4")
                      .arg(d)
                      .arg(code, yen(money(q.value(1))), yen(tb[code].first));
      }
    }
    books::monthly::Posting movement(runScope(department, S, E));
    ASSERT_TRUE(movement.run(books::monthly::Movement, false));
    {
      db::Query q(db::WWW);
      q.execOrThrow(QStringLiteral("SELECT \"code\", \"計\", %1, \"FlgA\" FROM \"Mtukibetu\"")
                        .arg(months.join(u'+')));
      while (q.next()) {
        const QString code = q.value(0).toString();
        // The COALESCE sum of a heading row would be 0, so it is set to empty and must match an
        // empty trial-balance movement instead.
        const bool heading = q.value(3).isNull() || q.value(3).toInt() == 9;
        const Money sum = heading ? Money() : money(q.value(2));
        // Both 計 and the month sum must equal the period movement.
        if (money(q.value(1)) != tb[code].second || sum != tb[code].second)
          diff << QStringLiteral("%1 %2 movement: %3 (months %4) ≠ %5")
                      .arg(d)
                      .arg(code, yen(money(q.value(1))), yen(sum), yen(tb[code].second));
      }
    }
  }
  // Differences from every department and the total are collected first, so one failure lists them
  // all.
  EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Years, MonthlyTrialBalanceTest,
                         ::testing::Values(Case{"balance_form", 1, {}}, Case{"report_form", 2, {}},
                                           Case{"from_october", 1, QDate(2024, 10, 1)}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
