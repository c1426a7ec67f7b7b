// kaikei-bench-ledger: the ledgers of every posting account of a generated
// data set into one WTBL2, as "全科目CSV出力" and "全科目エクセル" build them.
//
//   kaikei-bench-ledger [--lines 100000] [--departments 1] [--runs 5] [--seed 1]
//
// The work tables are computed once for department 1 over the whole fiscal
// year; each run then times the build of every account's ledger. The median
// and the range of the runs are printed.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchCommon.h"
#include "DataSetGenerator.h"
#include "aggregation/U_Calc1.h"
#include "books/LedgerBuilder.h"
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
    dm.DataPathName = s.dataDir;
    dm.WorkDir = s.programDir + QStringLiteral("WKData/");
    dm.DataPath();
    dm.CurBumonCode = dm.SelBumonCode = 1;
    dm.CurBumonStr = QStringLiteral("1");
    dm.BumonMode = 1;
    dm.MotocyouMode = 1;
    const QDate from = o.fiscalStart, to = o.fiscalStart.addYears(1).addDays(-1);
    dm.writeDS_head({{QStringLiteral("自期日"), from}, {QStringLiteral("至期日"), to}});
    c1.makeDenpyou();
    c1.CreateTable(false);
    c1.Calc1(from, from, to, false);
    c1.Calc2(false);
    c1.CalcC();
    const qint64 workLines =
        db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"denpyou1\"")).toLongLong();
    const qint64 accounts =
        db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"kamoku\" WHERE \"FlgA\" = 0"))
            .toLongLong();
    std::printf("%lld journal lines, %lld in the work journal of department 1, %lld accounts\n",
                static_cast<long long>(s.lines), static_cast<long long>(workLines),
                static_cast<long long>(accounts));
    QList<double> times;
    for (int run = 0; run < common.runs; ++run) {
      ledger::State state;
      state.MotoMode = 1;
      QElapsedTimer t;
      t.start();
      ledger::LedgerBuilder(state, ledger::currentOptions(false)).MotoMake();
      times << t.nsecsElapsed() / 1e9;
      const qint64 rows =
          db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"WTBL2\"")).toLongLong();
      std::printf("run %d: %.3f s, %lld ledger rows\n", run + 1, times.last(),
                  static_cast<long long>(rows));
    }
    bench::printMedian("ledgers of every account", times);
  }
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previous);
  return 0;
}
