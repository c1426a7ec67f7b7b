#pragma once
// A generated data set opened by the shared data module, with the work tables
// of input department 1 computed for the whole fiscal year as the period
// dialog of the ledger and the trial balance leaves them (makeDenpyou,
// CreateTable, Calc1, Calc2, CalcC). The program folder is the current
// directory while it lives; everything is closed and put back at the end.

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BenchCommon.h"
#include "BenchDataSet.h"
#include "aggregation/AccountTotals.h"
#include "aggregation/AggregationRun.h"
#include "aggregation/DepartmentComputations.h"
#include "aggregation/ModuleSteps.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"

namespace bench {

class ComputedYear {
 public:
  // motocyouMode: the computation as the ledger's menu entry runs it.
  explicit ComputedYear(const CommonOptions& common, bool motocyouMode = false) {
    const datagen::Options o;
    const datagen::Summary s = makeDataSet(common, o, dir_.path());
    lines = s.lines;
    from = o.fiscalStart;
    to = o.fiscalStart.addYears(1).addDays(-1);
    previous_ = QDir::currentPath();
    QDir::setCurrent(s.programDir);
    dm_ = std::make_unique<TDM>();
    TDM& dm = *dm_;
    dm.DataPathName = s.dataDir;
    dm.WorkDir = s.programDir + QStringLiteral("WKData/");
    dm.DataPath();
    dm.CurBumonCode = dm.SelBumonCode = 1;
    dm.CurBumonStr = QStringLiteral("1");
    dm.BumonMode = 1;
    dm.writeDS_head({{QStringLiteral("自期日"), from}, {QStringLiteral("至期日"), to}});
    scope = dm.scope();
    scope.from = from;
    scope.to = to;
    scope.motocyouMode = motocyouMode ? 1 : 0;
    calc1_.makeDenpyou(scope);
    calc1_.CreateTable(scope, false);
    calc1_.Calc1(scope, from, from, to, false);
    calc1_.Calc2(scope, false);
    calc1_.CalcC();
  }
  ~ComputedYear() {
    dm_.reset();
    for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
    QDir::setCurrent(previous_);
  }
  ComputedYear(const ComputedYear&) = delete;
  ComputedYear& operator=(const ComputedYear&) = delete;

  // "N journal lines, M in the work journal of department 1".
  void printLines() const {
    const qint64 workLines =
        db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"denpyou1\"")).toLongLong();
    std::printf("%lld journal lines, %lld in the work journal of department 1\n",
                static_cast<long long>(lines), static_cast<long long>(workLines));
  }

  // The trial balance of department 1 over the fiscal year as its period
  // dialog runs it: the work journal is left to be built when first read.
  void trialBalance() {
    class NoProgress : public aggregation::RunProgress {
     public:
      void start(int) override {}
      void step(int) override {}
      void end() override {}
    } progress;
    aggregation::ModuleSteps steps(calc1_, calc5_);
    TDM& dm = *dm_;
    dm.SeiriMode = dm.MikessaiMode = 0;
    core::Scope scope = dm.scope();
    scope.from = from;
    scope.to = to;
    scope.seiri = scope.mikessai = scope.naitori = 0;
    aggregation::AggregationRun::ledgerTrial(scope, dm.NaitoriMode, from, steps, progress);
  }

  QDate from, to;     // the fiscal year
  core::Scope scope;  // the run's, as its period dialog hands it to the screens
  qint64 lines = 0;

 private:
  QTemporaryDir dir_;
  QString previous_;
  std::unique_ptr<TDM> dm_;
  TCalc1 calc1_;
  TCalc5 calc5_;
};

}  // namespace bench
