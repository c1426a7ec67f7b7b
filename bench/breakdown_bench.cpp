// kaikei-bench-breakdown: the department breakdown of a generated data set for
// its top summary department (every department chosen), step by step, over
// several runs.
//
//   kaikei-bench-breakdown [--lines 100000] [--departments 30] [--runs 5] [--seed 1]
//
// Each run builds the merged work journal, the breakdown table, the posting
// (with the internal-transaction elimination), the totals, the group columns
// and the clean-up, as the breakdown dialog does. Medians and ranges printed.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "BenchCommon.h"
#include "BenchDataSet.h"
#include "aggregation/AccountTotals.h"
#include "aggregation/DepartmentComputations.h"
#include "core/session/TDM.h"
#include "core/storage/TableMaker.h"
#include "platform/db/Db.h"

// Everything the runs use is set up once here, outside the loop; only the calculation steps are
// repeated and timed.
int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const bench::CommonOptions common = bench::parseCommon(app, 30);

  QTemporaryDir dir;
  datagen::Options o;
  const datagen::Summary s = bench::makeDataSet(common, o, dir.path());
  std::printf("%lld journal lines, %d departments\n", static_cast<long long>(s.lines),
              s.departments);

  const QString previous = QDir::currentPath();
  // The calculators run with the generated program folder as the working directory; the previous
  // directory is restored only after the connections are closed.
  QDir::setCurrent(s.programDir);
  {
    // The session and calculators live in this inner block, so they are destroyed before the three
    // connections are closed below.
    TDM dm;
    dm.DataPathName = s.dataDir;
    dm.WorkDir = s.programDir + QStringLiteral("WKData/");
    dm.DataPath();
    TMakeTable make;
    make.MkTableA();
    make.MkTableW();
    dm.ConstInitil();
    TCalc1 calc1;
    TCalc5 calc5;
    // Setting F11 and F12 on every BUMON row marks each department as chosen for the breakdown.
    db::exec(db::AAA, QStringLiteral("UPDATE \"BUMON\" SET \"F11\" = 1, \"F12\" = 1"));
    // K is the fiscal-year start and E is the day before its anniversary; for example, a start of
    // 2024-04-01 gives E = 2025-03-31.
    const QDate K = o.fiscalStart, E = o.fiscalStart.addYears(1).addDays(-1);

    std::map<QString, QList<double>> times;
    QStringList order;
    for (int run = 0; run < common.runs; ++run) {
      // The department selection is reset before each run, so every run takes the same scope for
      // the top summary department 0.
      dm.CurBumonCode = 0;
      dm.CurBumonStr = QStringLiteral("0");
      dm.SelBumonCode = 0;
      dm.BumonMode = 0;
      dm.BumonLevel = 0;
      const core::Scope scope = dm.scope();
      QElapsedTimer total, t;
      total.start();
      // Only the first run records phase names, so order lists each phase once in execution order;
      // the map itself would sort the names alphabetically.
      const auto phase = [&](const QString& name, const std::function<void()>& step) {
        if (run == 0) order << name;
        t.start();
        step();
        times[name] << t.nsecsElapsed() / 1e6;
      };
      phase("work journal", [&] { calc1.makeDenpyou(scope); });
      // The statement count is sampled after the work journal, so the printed count covers only
      // the breakdown steps.
      qint64 statements = db::statementCount();
      phase("table", [&] { calc5.utiwakeCreateTable(scope, dm.NaitoriMode, 0, true); });
      phase("posting", [&] { calc5.utiwakeCalc1(scope, dm.NaitoriMode, K, K, E, true); });
      phase("totals", [&] { calc5.utiwakeCalc2(scope); });
      phase("groups", [&] { calc5.utiwakeCalc3(); });
      phase("clean-up", [&] { calc5.utiwakeZero(); });
      statements = db::statementCount() - statements;
      // The whole run's time minus its work-journal phase; for example, 120 ms total with a 30 ms
      // work journal records 90 ms.
      times["breakdown (without work journal)"]
          << total.nsecsElapsed() / 1e6 - times["work journal"].last();
      std::printf("run %d: %.1f ms, %lld statements after the work journal, %lld work lines\n",
                  run + 1, total.nsecsElapsed() / 1e6, static_cast<long long>(statements),
                  static_cast<long long>(
                      db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"denpyou1\""))
                          .toLongLong()));
    }
    // This derived series is never passed through phase, so it is appended by hand to print last.
    order << QStringLiteral("breakdown (without work journal)");
    for (const QString& name : order) {
      QList<double> v = times[name];
      std::sort(v.begin(), v.end());
      // The median is the upper middle after sorting; for 4 runs sorted {1, 2, 3, 4} it prints 3.
      // The range is the first and last sorted values.
      std::printf("%-34s median %9.1f ms (%.1f to %.1f)\n", qPrintable(name), v[v.size() / 2],
                  v.first(), v.last());
    }
  }
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previous);
  return 0;
}
