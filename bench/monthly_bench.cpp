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
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "BenchCommon.h"
#include "ComputedYear.h"
#include "aggregation/DepartmentComputations.h"
#include "books/MonthlyPosting.h"
#include "platform/db/Db.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const bench::CommonOptions common = bench::parseCommon(app, 1);

  {
    bench::ComputedYear year(common);
    TCalc5 c5;
    c5.tukibetuCreateTB2(year.from, year.to, year.from);
    year.printLines();
    QList<double> times;
    for (int run = 0; run < common.runs; ++run) {
      QElapsedTimer t;
      t.start();
      books::monthly::Posting posting(year.scope);
      const bool ok = posting.run(books::monthly::Movement, false);
      times << t.nsecsElapsed() / 1e9;
      std::printf("run %d: %.3f s%s\n", run + 1, times.last(), ok ? "" : " (stopped)");
    }
    bench::printMedian("monthly postings", times);
  }
  return 0;
}
