// kaikei-bench-ledger: the ledgers of every posting account of a generated
// data set into one WTBL2, as "全科目CSV出力" and "全科目エクセル" build them;
// then the batch print "一括印刷": every ledger gathered and dropped as the
// options ask, and the report's pages laid out.
//
//   kaikei-bench-ledger [--lines 100000] [--departments 1] [--runs 5] [--seed 1]
//                       [--data-set DIR]
//
// The work tables are computed once for department 1 over the whole fiscal
// year; each run then times the build of every account's ledger, and each
// run of the print the batch and the layout of its pages. The median and the
// range of the runs are printed.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

#include "BenchCommon.h"
#include "ComputedYear.h"
#include "books/LedgerBuilder.h"
#include "books/print/LedgerPrint.h"
#include "core/session/TDM.h"
#include "platform/db/Db.h"
#include "platform/report/Report.h"

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const bench::CommonOptions common = bench::parseCommon(app, 1);
  bench::ComputedYear year(common, true);
  year.printLines();
  std::printf(
      "%lld posting accounts\n",
      static_cast<long long>(
          db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"kamoku\" WHERE \"FlgA\" = 0"))
              .toLongLong()));
  QList<double> times;
  bench::PeakMemory peak;
  for (int run = 0; run < common.runs; ++run) {
    books::State state;
    state.MotoMode = 1;
    peak.start();
    QElapsedTimer t;
    t.start();
    books::LedgerBuilder(state, year.scope, false).MotoMake();
    times << t.nsecsElapsed() / 1e9;
    peak.stop();
    const qint64 rows =
        db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"WTBL2\"")).toLongLong();
    std::printf("run %d: %.3f s, %lld ledger rows\n", run + 1, times.last(),
                static_cast<long long>(rows));
  }
  bench::printMedian("ledgers of every account", times, peak.mb());

  QList<double> batch, layout;
  bench::PeakMemory batchPeak, layoutPeak;
  for (int run = 0; run < common.runs; ++run) {
    books::state() = books::State();
    books::ledgerprint::Options o;
    o.dataSet = *DM().dataSet();
    o.scope = year.scope;
    batchPeak.start();
    QElapsedTimer t;
    t.start();
    books::LedgerBuilder b(books::state(), year.scope, false);
    books::ledgerprint::fillBatch(b, o);
    batch << t.nsecsElapsed() / 1e9;
    batchPeak.stop();
    layoutPeak.start();
    t.restart();
    report::Report r;
    books::ledgerprint::setUp(r, o);
    if (!r.prepare()) {
      std::fprintf(stderr, "%s\n", qPrintable(r.errorString()));
      return 1;
    }
    layout << t.nsecsElapsed() / 1e9;
    layoutPeak.stop();
    std::printf("run %d: batch %.3f s, %d pages %.3f s\n", run + 1, batch.last(),
                r.prepared().pageCount(), layout.last());
  }
  bench::printMedian("batch print: every ledger", batch, batchPeak.mb());
  bench::printMedian("batch print: pages laid out", layout, layoutPeak.mb());
  return 0;
}
