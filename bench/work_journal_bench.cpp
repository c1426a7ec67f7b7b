// bench_work_journal: the work journal of a summary department over many input
// departments, built from a generated data set.
//
//   bench_work_journal [--departments 30] [--lines 100000] [--share0 20] [--runs 3]
//
// The generator's journal is first given exactly share0 % of department-0 lines
// (the lines moved to department 0 are taken in voucher order among those with
// an apportioned account, so every one of them is split by the ratios).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "DataSetGenerator.h"
#include "core/journal/WorkJournal.h"
#include "core/storage/TableMaker.h"
#include "platform/db/Db.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.addHelpOption();
  const QCommandLineOption departments("departments", "Input departments.", "N", "30");
  const QCommandLineOption lines("lines", "Journal lines.", "N", "100000");
  const QCommandLineOption share0("share0", "Percent of department-0 lines.", "P", "20");
  const QCommandLineOption runs("runs", "Timed runs.", "N", "3");
  p.addOptions({departments, lines, share0, runs});
  p.process(app);

  QTemporaryDir dir;
  datagen::Options o;
  o.departments = p.value(departments).toInt();
  o.lines = p.value(lines).toLongLong();
  const datagen::Summary s = datagen::generate(dir.path(), o);
  QString error;
  if (!db::bindFolder(db::AAA, s.dataDir, &error) ||
      !db::bindFolder(db::WWW, s.programDir + QStringLiteral("WKData"), &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  TMakeTable().MkTableW();

  const qint64 wanted = o.lines * p.value(share0).toInt() / 100;
  {
    db::Transaction t(db::AAA);
    const qint64 have =
        db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1 WHERE FlgT = 0").toLongLong();
    db::exec(db::AAA,
             "UPDATE denpyou1 SET FlgT = 0 WHERE rowid IN (SELECT d.rowid FROM denpyou1 d WHERE "
             "d.FlgT <> 0 AND EXISTS (SELECT 1 FROM anbunwari a WHERE a.合計 <> 0 AND a.code IN "
             "(d.Lcode, d.Rcode)) ORDER BY d.SNo, d.Sub_No LIMIT ?)",
             {std::max<qint64>(0, wanted - have)});
    db::exec(db::AAA, "UPDATE BUMON SET F11 = 1");
    t.commit();
  }
  const qint64 zero =
      db::scalar(db::AAA, "SELECT COUNT(*) FROM denpyou1 WHERE FlgT = 0").toLongLong();
  const QList<int> chosen = core::WorkJournal::chosenDepartments();
  std::printf("%lld journal lines, %lld of department 0, %lld departments summed\n",
              static_cast<long long>(s.lines), static_cast<long long>(zero),
              static_cast<long long>(chosen.size()));

  QList<double> times;
  for (int run = 0; run < p.value(runs).toInt(); ++run) {
    db::resetStatementCount();
    QElapsedTimer timer;
    timer.start();
    core::WorkJournal::makeSummary(chosen);
    times << timer.nsecsElapsed() / 1e9;
    std::printf(
        "run %d: %.2f s, %lld statements, %lld work-journal rows\n", run + 1, times.last(),
        static_cast<long long>(db::statementCount()),
        static_cast<long long>(db::scalar(db::WWW, "SELECT COUNT(*) FROM denpyou1").toLongLong()));
  }
  std::sort(times.begin(), times.end());
  if (!times.isEmpty()) std::printf("median %.2f s\n", times[times.size() / 2]);
  db::closeConnection(db::AAA);
  db::closeConnection(db::WWW);
  return 0;
}
