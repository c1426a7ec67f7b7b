// kaikei-bench-voucher-import: the voucher CSV import of the system layout
// ("伝票ＣＳＶ読込") with new numbers, on a generated data set.
//
//   kaikei-bench-voucher-import [--lines 100000] [--departments 1] [--runs 5] [--seed 1]
//                               [--data-set DIR]
//
// The lines of department 1 are exported once into a CSV file; each run then
// empties the journal (untimed) and times the import of that file, the check
// of the whole file included. The median and the range of the runs are
// printed with the peak memory of the import.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>

#include "BenchCommon.h"
#include "BenchDataSet.h"
#include "BenchUi.h"
#include "core/services/Ui.h"
#include "core/session/Access.h"
#include "core/session/TDM.h"
#include "core/storage/TableMaker.h"
#include "platform/db/Db.h"
#include "vouchers/VoucherCsv.h"

namespace {

// Prints nothing: the import's message would be printed on every run.
class QuietUi : public bench::AnsweringUi {
 public:
  void information(const QString&) override {}
};

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const bench::CommonOptions common = bench::parseCommon(app, 1);
  QuietUi answers;
  core::setUi(&answers);
  QTemporaryDir dir;
  const datagen::Options o;
  const datagen::Summary s = bench::makeDataSet(common, o, dir.path());

  const QString previous = QDir::currentPath();
  QDir::setCurrent(s.programDir);
  int failures = 0;
  {
    TDM dm;
    dm.DataPathName = s.dataDir;
    dm.WorkDir = s.programDir + QStringLiteral("WKData/");
    dm.DataPath();
    TMakeTable make;
    make.MkTableA();
    make.MkTableW();
    dm.ConstInitil();
    dm.DataLock = -1;
    dm.ViewOnly = 0;
    dm.CurBumonCode = dm.SelBumonCode = 1;
    dm.CurBumonStr = QStringLiteral("1");
    dm.BumonMode = 1;

    const QString csv = QDir(dir.path()).filePath(QStringLiteral("department1.csv"));
    // The vouchers of department 1, as a login that opens it alone exports them.
    const core::Access department1 = core::Access::only({1});
    vouchers::exportRange(0, std::numeric_limits<int>::max(), csv, department1);
    const qint64 lines =
        db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM \"denpyou1\" AS d WHERE ") +
                                department1.sqlVoucherAllowed(QStringLiteral("d.\"SNo\""),
                                                              QStringLiteral("\"denpyou1\"")))
            .toLongLong();
    std::printf("%lld lines of department 1 in %s (%.1f MB)\n", static_cast<long long>(lines),
                qPrintable(QDir::toNativeSeparators(csv)), double(QFileInfo(csv).size()) / 1e6);

    const core::OpenDataSet ds = *dm.dataSet();
    QList<double> times;
    bench::PeakMemory peak;
    for (int run = 0; run < common.runs; ++run) {
      db::exec(db::AAA, QStringLiteral("DELETE FROM \"denpyou1\""));
      peak.start();
      QElapsedTimer t;
      t.start();
      const int n = vouchers::importSystem(ds, csv, vouchers::NewNumbers, {QStringLiteral("1"), 1});
      times << t.nsecsElapsed() / 1e9;
      peak.stop();
      if (n != lines) ++failures;
      std::printf("run %d: %.3f s, %d lines imported%s\n", run + 1, times.last(), n,
                  n == lines ? "" : " (expected all)");
    }
    bench::printMedian("voucher CSV import", times, peak.mb());
  }
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  QDir::setCurrent(previous);
  core::setUi(nullptr);
  return failures == 0 ? 0 : 1;
}
