// kaikei-bench-monthly: the monthly totals of a generated data set — the
// account table and the fund-flow table posted from the work journal and the
// clean-up, as the monthly screen runs them at its opening.
//
//   kaikei-bench-monthly [--lines 100000] [--departments 1] [--runs 5] [--seed 1]
//
// The work tables are computed once for department 1 over the whole fiscal
// year; each run then times the postings alone. The median and the range of
// the runs are printed.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchCommon.h"
#include "DataSetGenerator.h"
#include "aggregation/U_Calc1.h"
#include "aggregation/U_Calc5.h"
#include "books/MonthlyPosting.h"
#include "core/TDM.h"
#include "platform/db/Db.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const bench::CommonOptions common = bench::parseCommon(app, 1);

  QTemporaryDir dir;
  datagen::Options o;
  o.lines = common.lines;
  o.departments = common.departments;
  o.seed = common.seed;
  const datagen::Summary s = datagen::generate(dir.path(), o);

  const QString previous = QDir::currentPath();
  QDir::setCurrent(s.programDir);
  {
    TDM dm;
    TCalc1 c1;
    TCalc5 c5;
    dm.DataPathName = s.dataDir;
    dm.WorkDir = s.programDir + QStringLiteral("WKData/");
    dm.DataPath();
    dm.CurBumonCode = dm.SelBumonCode = 1;
    dm.CurBumonStr = QStringLiteral("1");
    dm.BumonMode = 1;
    const QDate from = o.fiscalStart, to = o.fiscalStart.addYears(1).addDays(-1);
    dm.writeDS_head({{QStringLiteral("自期日"), from}, {QStringLiteral("至期日"), to}});
    c1.makeDenpyou();
    c1.CreateTable(false);
    c1.Calc1(from, from, to, false);
    c1.Calc2(false);
    c1.CalcC();
    c5.tukibetuCreateTB2(from, to, from);
    const qint64 workLines =
        db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"denpyou1\"")).toLongLong();
    std::printf("%lld journal lines, %lld in the work journal of department 1\n",
                static_cast<long long>(s.lines), static_cast<long long>(workLines));
    QList<double> times;
    for (int run = 0; run < common.runs; ++run) {
      QElapsedTimer t;
      t.start();
      monthly::Posting posting;
      const bool ok = posting.run(monthly::Movement, false);
      times << t.nsecsElapsed() / 1e9;
      std::printf("run %d: %.3f s%s\n", run + 1, times.last(), ok ? "" : " (stopped)");
    }
    bench::printMedian("monthly postings", times);
  }
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previous);
  return 0;
}
