// kaikei-bench-tax: a general-method consumption-tax run as its period screen
// starts it (the period, the work journal they read, and the work tables:
// per-account totals by tax class, classed sides, taxable sides with their
// included tax) on a generated data set.
//
//   kaikei-bench-tax [--lines 100000] [--departments 1] [--runs 5] [--seed 1]
//                    [--data-set DIR]
//
// The current department is the summary department 0 with every input
// department chosen, so the work journal holds every line of the year. The
// median and the range of the runs are printed.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "BenchCommon.h"
#include "BenchDataSet.h"
#include "core/session/TDM.h"
#include "core/storage/TableMaker.h"
#include "platform/db/Db.h"
#include "tax/TaxWorkTables.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const bench::CommonOptions common = bench::parseCommon(app, 1);

  QTemporaryDir dir;
  datagen::Options o;
  o.fiscalStart = QDate(2019, 4, 1);  // a year across the rate switch
  const datagen::Summary s = bench::makeDataSet(common, o, dir.path());

  const QString previous = QDir::currentPath();
  QDir::setCurrent(s.programDir);
  {
    TDM dm;
    dm.DataPathName = s.dataDir;
    dm.WorkDir = s.programDir + QStringLiteral("WKData/");
    dm.DataPath();
    TMakeTable make;
    make.MkTableA();
    make.MkTableW();
    dm.ConstInitil();
    db::exec(db::AAA, QStringLiteral("UPDATE BUMON SET F11 = 1 WHERE F1 = 1"));
    dm.CurBumonCode = 0;
    dm.CurBumonStr = QStringLiteral("0");
    dm.SelBumonCode = 0;
    dm.BumonMode = 0;

    const QDate from = o.fiscalStart, to = o.fiscalStart.addYears(1).addDays(-1);
    std::printf("%lld journal lines, %d departments, period %s to %s\n",
                static_cast<long long>(s.lines), s.departments,
                qPrintable(from.toString(Qt::ISODate)), qPrintable(to.toString(Qt::ISODate)));
    // The values as the period screen builds them.
    core::Scope scope = dm.scope();
    scope.from = from;
    scope.to = to;
    QList<double> times;
    bench::PeakMemory peak;
    for (int run = 0; run < common.runs; ++run) {
      peak.start();
      QElapsedTimer t;
      t.start();
      const tax::TaxWorkTables::Counts c = tax::TaxWorkTables::run(*dm.dataSet(), scope);
      times << t.nsecsElapsed() / 1e9;
      peak.stop();
      std::printf(
          "run %d: %.3f s (%lld lines read, %lld accounts, %lld classed sides, %lld taxable "
          "sides)\n",
          run + 1, times.last(), static_cast<long long>(c.lines),
          static_cast<long long>(c.accounts), static_cast<long long>(c.sides),
          static_cast<long long>(c.taxable));
    }
    bench::printMedian("consumption tax: work journal and tables", times, peak.mb());
  }
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previous);
  return 0;
}
