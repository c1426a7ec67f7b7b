#pragma once
// A generated data set whose top summary department (0) sums every input
// department, with the breakdown computed for the whole fiscal year as the
// breakdown period dialog leaves it: the table `utiwake` and the columns the
// build returned. Tests may change BUMON before the build.

#include <QDate>
#include <functional>

#include "DataSetGenerator.h"
#include "aggregation/AccountTotals.h"
#include "aggregation/DepartmentComputations.h"
#include "core/session/TDM.h"
#include "core/storage/TableMaker.h"
#include "platform/db/Db.h"
#include "support/GeneratedYear.h"
#include "support/ModuleScope.h"

class GeneratedBreakdown {
 public:
  // departments input departments; lines 0 leaves the journal empty (chart,
  // departments and empty per-department copies only).
  explicit GeneratedBreakdown(int departments, qint64 lines,
                              const std::function<void()>& beforeBuild = {})
      : GeneratedBreakdown(options(departments, lines), 0, QDate(), beforeBuild) {}
  // The year generated with o, the breakdown of the period from `from` (the
  // fiscal-year start when invalid) to the year's end, with "集計金額の選択" RG3.
  GeneratedBreakdown(const datagen::Options& o, int RG3, const QDate& from,
                     const std::function<void()>& beforeBuild = {})
      : year_(o) {
    TDM& dm = year_.dm();
    TMakeTable make;
    make.MkTableA();
    make.MkTableW();
    dm.ConstInitil();
    dm.HoujinMei = QStringLiteral("テスト労働組合");
    dm.CurBumonCode = dm.SelBumonCode = 0;
    dm.CurBumonStr = QStringLiteral("0");
    dm.CurBumonName = QStringLiteral("合　計");
    dm.BumonMode = 0;
    dm.BumonLevel = 0;
    db::exec(db::AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F11\" = 1, \"F12\" = 1"));
    if (beforeBuild) beforeBuild();
    K = o.fiscalStart;
    S = from.isValid() ? from : K;
    E = o.fiscalStart.addYears(1).addDays(-1);
    dm.writeDS_head({{QStringLiteral("会計期首"), K},
                     {QStringLiteral("自期日"), S},
                     {QStringLiteral("至期日"), E},
                     {QStringLiteral("施設名"), dm.CurBumonName}});
    const core::Scope run = runScope(departmentOfRun(0, 0, dm.CurBumonName), S, E);
    calc1_.makeDenpyou(run);
    columns = calc5_.utiwakeCreateTable(run, DM().NaitoriMode, RG3, true);
    calc5_.utiwakeCalc1(run, DM().NaitoriMode, K, S, E, true);
    calc5_.utiwakeCalc2(run);
    calc5_.utiwakeCalc3();
    calc5_.utiwakeZero();
  }
  GeneratedBreakdown(const GeneratedBreakdown&) = delete;
  GeneratedBreakdown& operator=(const GeneratedBreakdown&) = delete;

  TDM& dm() { return year_.dm(); }
  // The computation modules the breakdown ran on, for other computations of
  // the same year.
  TCalc1& calc1() { return calc1_; }
  TCalc5& calc5() { return calc5_; }
  QDate K, S, E;
  // The columns the build returned, for the screen and the print.
  aggregation::BreakdownColumns columns;

 private:
  static datagen::Options options(int departments, qint64 lines) {
    datagen::Options o;
    o.departments = departments;
    o.lines = lines;
    if (lines == 0) o.content = datagen::Content::ChartOnly;
    return o;
  }

  GeneratedYear year_;
  TCalc1 calc1_;
  TCalc5 calc5_;
};
