// kaikei-bench-rollover: the new-fiscal-year roll-over of a generated data set
// (copy of the data folder, carry of every department, purge and renumbering
// of the journal), timed over several runs from the same closing year.
//
//   kaikei-bench-rollover [--lines 100000] [--departments 30] [--runs 5] [--seed 1]
//
// Each run rolls the closing year into a new folder of its own; the closing
// year is never written, so every run starts from the same data. The median
// and the range of the runs are printed. With KAIKEI_BENCH_KEEP set to a file
// name, the first run's new data.db is copied there (to compare results).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "BenchCommon.h"
#include "BenchDataSet.h"
#include "BenchUi.h"
#include "aggregation/AccountTotals.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "masters/NewYearRollover.h"
#include "masters/screens/RolloverModule.h"
#include "platform/db/Db.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const bench::CommonOptions common = bench::parseCommon(app, 30);

  bench::AnsweringUi answers;
  core::setUi(&answers);
  QTemporaryDir dir;
  datagen::Options o;
  o.fiscalStart = QDate(2023, 4, 1);
  const datagen::Summary s = bench::makeDataSet(common, o, dir.path());
  std::printf("%lld journal lines, %d departments\n", static_cast<long long>(s.lines),
              s.departments);

  const QString previous = QDir::currentPath();
  QDir::setCurrent(s.programDir);
  int failures = 0;
  {
    TDM dm;
    TCalc1 calc1;
    dm.WorkDir = s.programDir + QStringLiteral("WKData/");
    QList<double> times;
    bench::PeakMemory peak;
    for (int run = 0; run < common.runs; ++run) {
      dm.DataPathName = s.dataDir;
      dm.DataPath();
      dm.RenbanMode = o.numbering;
      peak.start();
      QElapsedTimer t;
      t.start();
      const bool ok =
          masters::rolloverOf(dm).run(QStringLiteral("next%1").arg(run + 1), QDate(2024, 3, 31)) ==
          masters::NewYearRollover::Outcome::Done;
      times << t.nsecsElapsed() / 1e9;
      peak.stop();
      if (!ok) ++failures;
      const QString keep = qEnvironmentVariable("KAIKEI_BENCH_KEEP");
      if (ok && run == 0 && !keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(db::folderOf(db::AAA) + QStringLiteral("data.db"), keep);
      }
      std::printf("run %d: %.3f s%s\n", run + 1, times.last(), ok ? "" : " (failed)");
    }
    bench::printMedian("roll-over", times, peak.mb());
  }
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previous);
  core::setUi(nullptr);
  return failures == 0 ? 0 : 1;
}
