// kaikei-bench-first-ledger: the first ledger a treasurer opens after a trial
// balance: the ledger of one account, while the work journal the trial
// balance left to be built when read is still pending.
//
//   kaikei-bench-first-ledger [--lines 1000000] [--departments 1] [--runs 5] [--seed 1]
//                             [--data-set DIR]
//
// Each run computes the trial balance of department 1 over the fiscal year
// (untimed), then times the ledger of the posting account with the most
// journal lines (a side left empty names no account). The median and the
// range of the runs are printed.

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
  const QString account =
      db::scalar(db::AAA,
                 QStringLiteral("SELECT \"code\" FROM (SELECT \"Lcode\" AS \"code\" FROM "
                                "\"denpyou1\" WHERE \"FlgT\" = 1 AND \"Lcode\" <> '' UNION ALL "
                                "SELECT \"Rcode\" FROM \"denpyou1\" WHERE \"FlgT\" = 1 AND "
                                "\"Rcode\" <> '') GROUP BY \"code\" ORDER BY COUNT(*) DESC, "
                                "\"code\" LIMIT 1"))
          .toString();
  QList<double> times;
  bench::PeakMemory peak;
  for (int run = 0; run < common.runs; ++run) {
    year.trialBalance();
    books::State state;
    state.MotoMode = 0;
    state.MotoCode = account;
    peak.start();
    QElapsedTimer t;
    t.start();
    const books::Figures f = books::LedgerBuilder(state, books::currentOptions(false)).MotoMake();
    times << t.nsecsElapsed() / 1e9;
    peak.stop();
    std::printf("run %d: %.3f s, ledger of %s with %d journal rows\n", run + 1, times.last(),
                qPrintable(account), f.count);
  }
  bench::printMedian("first ledger of one account after a trial balance", times, peak.mb());
  return 0;
}
