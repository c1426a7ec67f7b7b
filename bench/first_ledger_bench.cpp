// kaikei-bench-first-ledger: the first ledger a treasurer opens after a trial
// balance: the ledger of one account, while the work journal the trial
// balance left to be built when read is still pending.
//
//   kaikei-bench-first-ledger [--lines 1000000] [--departments 1] [--runs 5] [--seed 1]
//                             [--data-set DIR] [--late]
//
// Each run computes the trial balance of department 1 over the fiscal year
// (untimed), then times the ledger of the posting account with the most
// journal lines (a side left empty names no account). The median and the
// range of the runs are printed, and of the processor time they took (every
// thread: what the ledger costs a machine with fewer processors).
//
// The generated journal is stored in date order. With --late one voucher of
// the account, a fifth of the way into the journal, is dated a month earlier
// first, as a voucher entered late would be: the ledger's lines no longer come
// in its order as the journal is read.

#include <QCommandLineOption>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "BenchCommon.h"
#include "ComputedYear.h"
#include "books/LedgerBuilder.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QStringList given;
  const bench::CommonOptions common = bench::parseCommon(
      app, 1,
      {QCommandLineOption(QStringLiteral("late"),
                          QStringLiteral("One voucher of the account entered a month late."))},
      &given);
  const bool late = given.contains(QStringLiteral("late"));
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
  if (late) {
    db::Query q(db::AAA);
    q
        .prepareOrThrow(QStringLiteral(
            "UPDATE \"denpyou1\" SET \"hizuke\" = date(\"hizuke\", '-1 month') WHERE \"SNo\" = "
            "(SELECT \"SNo\" FROM \"denpyou1\" WHERE rowid >= (SELECT MAX(rowid) / 5 FROM "
            "\"denpyou1\") AND (\"Lcode\" = ? OR \"Rcode\" = ?) ORDER BY rowid LIMIT 1)"))
        .bindAll({account, account})
        .execOrThrow();
    std::printf("one voucher of %s dated a month earlier: %d journal lines\n", qPrintable(account),
                q.rowsAffected());
  }
  QList<double> times, processor;
  bench::PeakMemory peak;
  for (int run = 0; run < common.runs; ++run) {
    year.trialBalance();
    books::State state;
    state.MotoMode = 0;
    state.MotoCode = account;
    peak.start();
    const double cpu = bench::processorSeconds();
    QElapsedTimer t;
    t.start();
    const books::Figures f = books::LedgerBuilder(state, year.scope, false).MotoMake();
    times << t.nsecsElapsed() / 1e9;
    processor << bench::processorSeconds() - cpu;
    peak.stop();
    std::printf("run %d: %.3f s, processor %.3f s, ledger of %s with %d journal rows\n", run + 1,
                times.last(), processor.last(), qPrintable(account), f.count);
  }
  if (late) {
    bench::printMedian("first ledger, one voucher entered late", times, peak.mb());
    bench::printMedian("first ledger, one voucher entered late: processor time", processor);
  } else {
    bench::printMedian("first ledger of one account after a trial balance", times, peak.mb());
    bench::printMedian("first ledger: processor time", processor);
  }
  return 0;
}
