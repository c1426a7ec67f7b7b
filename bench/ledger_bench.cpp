// kaikei-bench-ledger: the ledgers of every posting account of a generated
// data set into one WTBL2, as "全科目CSV出力" and "全科目エクセル" build them.
//
//   kaikei-bench-ledger [--lines 100000] [--departments 1] [--runs 5] [--seed 1]
//
// The work tables are computed once for department 1 over the whole fiscal
// year; each run then times the build of every account's ledger. The median
// and the range of the runs are printed.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "BenchCommon.h"
#include "ComputedYear.h"
#include "books/LedgerBuilder.h"
#include "platform/db/Db.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const bench::CommonOptions common = bench::parseCommon(app, 1);
  bench::ComputedYear year(common, true);
  year.printLines();
  std::printf(
      "%lld posting accounts\n",
      static_cast<long long>(
          db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"kamoku\" WHERE \"FlgA\" = 0"))
              .toLongLong()));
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
  return 0;
}
