// kaikei-bench-budget: one budget recalculation (formula pass over every
// department, level totals of one) over a generated chart.
//
//   kaikei-bench-budget [--departments 100] [--accounts 500] [--runs 7]
//
// The median and the range of the runs are printed.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "BenchCommon.h"
#include "core/session/TDM.h"
#include "core/storage/TableMaker.h"
#include "masters/BudgetCalc.h"
#include "platform/db/Db.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  // This benchmark parses its own options instead of the shared ones, because it needs an account
  // count and does not generate a journal.
  QCommandLineParser p;
  p.addHelpOption();
  const QCommandLineOption departments("departments", "Departments.", "N", "100");
  const QCommandLineOption accounts("accounts", "Income-and-expenditure accounts.", "N", "500");
  const QCommandLineOption runs("runs", "Timed runs.", "N", "7");
  p.addOptions({departments, accounts, runs});
  p.process(app);

  QTemporaryDir dir;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  {
    TDM dm;
    dm.DataPathName = dir.path() + QStringLiteral("/data/");
    dm.WorkDir = dir.path() + QStringLiteral("/WKData/");
    dm.DataPath();
    // Only the data tables are created, plus one head row, rather than a full generated data set.
    db::runScript(db::AAA, TMakeTable::MakeTableA());
    db::exec(db::AAA,
             QStringLiteral("INSERT INTO head (chk1, chk2, chk3, chk4) VALUES (1, 0, 1, 1)"));
    const int nAccounts = p.value(accounts).toInt();
    {
      // All account rows go in under one transaction and one prepared statement.
      db::Transaction tx(db::AAA);
      db::Query q(db::AAA);
      q.prepareOrThrow(QStringLiteral(
          "INSERT INTO Mkamoku (B_ID, code, 科目名, FlgA, FlgB, FlgC, FlgE, 当初予算, 補正額１, "
          "補正額２, 前年度予算, 次年度予算) VALUES (?, ?, '科目', ?, 2, ?, ?, ?, ?, ?, ?, ?)"));
      // The loop is inclusive, so B_ID 0 is also filled; --departments 100 with --accounts 500
      // writes 101 × 500 = 50,500 rows.
      for (int b = 0; b <= p.value(departments).toInt(); ++b) {
        for (int a = 0; a < nAccounts; ++a) {
          // Groups of ten: a level 3 total, eight items, a level 1 total; a
          // net every fifty accounts.
          const int flgA = a % 50 == 49 ? 6 : a % 10 == 0 ? 3 : a % 10 == 9 ? 1 : 0;
          // For example, a = 2 and b = 1 give 1015 yen, scaled to the raw amount.
          const qint64 raw = qint64(1000 + a * 7 + b) * Amount::kScale;
          // The codes are five digits from 40000; FlgC is 1 for the first half of the accounts and
          // FlgE is 1 for every third. 補正額１ and 補正額２ get a tenth and a twentieth of the amount.
          q.bindAll({b, QStringLiteral("%1").arg(40000 + a, 5, 10, QLatin1Char('0')), flgA,
                     a < nAccounts / 2 ? 1 : 0, a % 3 == 0 ? 1 : 0, raw, raw / 10, raw / 20, raw,
                     raw});
          q.execOrThrow();
        }
      }
      tx.commit();
    }
    // One calculator is reused, and every run recalculates the same stored figures.
    masters::BudgetCalc calc(dm.writeLocked());
    QList<double> times;
    for (int run = 0; run < p.value(runs).toInt(); ++run) {
      QElapsedTimer t;
      t.start();
      calc.recalc(1);
      times << t.nsecsElapsed() / 1e9;
      std::printf("run %d: %.3f s\n", run + 1, times.last());
    }
    bench::printMedian("recalculation", times);
  }
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previous);
  return 0;
}
