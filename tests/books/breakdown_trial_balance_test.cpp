// The department breakdown against the trial balance, on generated years with
// department-0 lines, linked and mirror rows and budgets: on every row each
// department column shows what the trial balance of that department shows,
// 部門0 what the total's shows, and 計 the total's with internal transactions
// eliminated; the actual figure (the balance at the period's end, or the
// period's movement) and the budget alike.

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "GeneratedBreakdown.h"
#include "support/ModuleScope.h"
#include "support/ScriptedUi.h"

namespace {

using Money = std::optional<qint64>;

Money money(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toLongLong();
}

// A trial balance by account code: the actual figure and the budget.
struct Figures {
  Money actual, budget;
};
using Sheet = std::map<QString, Figures>;

// The trial balance of department d (0: the summary of every department, with
// or without the elimination of internal transactions) for the breakdown's
// period, computed as its period dialog computes it.
Sheet trialBalance(GeneratedBreakdown& b, int d, bool eliminated, bool movement) {
  const core::Scope run = runScope(departmentOfRun(d, d > 0 ? 1 : 0), b.S, b.E);
  b.calc1().makeDenpyou(run);
  if (d == 0 && eliminated) b.calc5().naitoriDenpyou(DM().NaitoriMode, run.department.selected);
  b.calc1().CreateTable(run, d == 0 && eliminated);
  b.calc1().Calc1(run, b.K, b.S, b.E, false);
  b.calc1().Calc2(run, false);
  b.calc1().CalcC();
  Sheet sheet;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT \"code\", \"%1\", \"予算\" FROM \"kamoku\"")
                    .arg(movement ? QStringLiteral("残高") : QStringLiteral("残高合計")));
  while (q.next()) sheet[q.value(0).toString()] = {money(q.value(1)), money(q.value(2))};
  return sheet;
}

QString yen(const Money& m) { return m ? QString::number(*m / Amount::kScale) : "empty"; }

// The rows of the breakdown's column that differ from the trial balance, as
// "kubun code: breakdown ≠ trial balance".
QStringList differences(const QString& column, const Sheet& sheet) {
  QStringList out;
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT \"kubun\", \"code\", %1 FROM \"utiwake\" WHERE \"kubun\" "
                               "IN (1, 2) ORDER BY \"kubun\", \"code\"")
                    .arg(db::quoteId(column)));
  int rows = 0;
  while (q.next()) {
    ++rows;
    const int kubun = q.value(0).toInt();
    const QString code = q.value(1).toString();
    const auto it = sheet.find(code);
    const Money tb = it == sheet.end() ? Money()
                     : kubun == 1      ? it->second.actual
                                       : it->second.budget;
    const Money shown = money(q.value(2));
    if (shown != tb)
      out << QStringLiteral("%1 %2 %3: %4 ≠ %5")
                 .arg(column)
                 .arg(kubun)
                 .arg(code, yen(shown), yen(tb));
  }
  if (rows == 0) out << column + QStringLiteral(": no rows");
  return out;
}

// Every column of the breakdown against its trial balance.
void expectTheTrialBalances(GeneratedBreakdown& b, int departments, bool movement) {
  QStringList diff;
  for (int d = 1; d <= departments; ++d)
    diff += differences(QStringLiteral("部門%1").arg(d), trialBalance(b, d, false, movement));
  diff += differences(QStringLiteral("部門0"), trialBalance(b, 0, false, movement));
  diff += differences(QStringLiteral("kei"), trialBalance(b, 0, true, movement));
  EXPECT_TRUE(diff.isEmpty()) << diff.join(u'\n').toStdString();
}

struct Case {
  const char* name;
  int chart;   // template KM/Data1 or KM/Data2
  int RG3;     // 0 balances, 1 movements of the period
  QDate from;  // period start (invalid: the fiscal-year start)
};

class BreakdownTrialBalanceTest : public ::testing::TestWithParam<Case> {};

TEST_P(BreakdownTrialBalanceTest, EveryColumnShowsItsTrialBalanceOnEveryRow) {
  ScriptedUi ui;
  const Case& c = GetParam();
  datagen::Options o;
  o.departments = 3;
  o.lines = 1500;
  o.chart = c.chart;
  GeneratedBreakdown b(o, c.RG3, c.from);
  // The year has what the comparison is about.
  const auto count = [](const char* where) {
    return db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM \"denpyou1\" WHERE ") +
                                   QString::fromLatin1(where))
        .toInt();
  };
  ASSERT_GT(count("\"FlgT\" = 0"), 0);
  ASSERT_GT(count("\"FlgW\" = 1"), 0);
  ASSERT_GT(count("\"Lcode\" IN (SELECT \"code\" FROM \"kamoku\" WHERE \"FlgG\" IN (2, 3))"), 0);
  ASSERT_GT(db::scalar(db::AAA, "SELECT COUNT(*) FROM \"Mkamoku\" WHERE \"予算\" <> 0").toInt(), 0);
  expectTheTrialBalances(b, o.departments, c.RG3 == 1);
  EXPECT_TRUE(ui.texts().isEmpty()) << ui.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Years, BreakdownTrialBalanceTest,
    ::testing::Values(Case{"balances", 1, 0, {}}, Case{"report_form", 2, 0, {}},
                      Case{"movements", 1, 1, {}}, Case{"from_october", 1, 0, QDate(2024, 10, 1)},
                      Case{"movements_from_october", 2, 1, QDate(2024, 10, 1)}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
