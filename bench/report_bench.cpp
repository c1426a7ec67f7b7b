// Times a 10,000-row list report: preparing the pages and writing the PDF.
//   bench_report [rows] [output.pdf]

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUnits.h"

using namespace report;

// Builds synthetic journal rows: the date moves on every 30 rows, each three rows share a voucher
// number, and the two account columns walk the nine names at different strides. For example, row 1
// has the amount 7919 × 10000 = 79,190,000.
static DataSet journal(int rows) {
  static const char* const accounts[] = {"現金",       "普通預金", "組合費収入", "事務費", "通信費",
                                         "旅費交通費", "会議費",   "備品費",     "雑費"};
  DataSet data({QStringLiteral("hizuke"), QStringLiteral("SNo"), QStringLiteral("L科目名"),
                QStringLiteral("R科目名"), QStringLiteral("tekiyou1"), QStringLiteral("kingaku")});
  data.setAmountField(QStringLiteral("kingaku"));
  const QDate start(2024, 4, 1);
  for (int i = 0; i < rows; ++i) {
    data.addRow({start.addDays(i / 30), i / 3 + 1, QString::fromUtf8(accounts[i % 9]),
                 QString::fromUtf8(accounts[(i * 7 + 3) % 9]),
                 QStringLiteral("摘要の文字列 %1 号").arg(i % 97),
                 qlonglong((i * 7919 % 500000) * 10000LL)});
  }
  return data;
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // A non-numeric first argument gives 0 rows.
  const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
  // Without a second argument, the PDF goes into a temporary folder that is removed when main
  // returns.
  QTemporaryDir dir;
  const QString path =
      argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.pdf"));

  QElapsedTimer total;
  total.start();
  Report r(QStringLiteral(":/bench/reports/BenchList.xml"));
  if (!r.isLoaded()) {
    std::fprintf(stderr, "%s\n", qPrintable(r.errorString()));
    return 1;
  }
  r.setDataSet(QStringLiteral("lines"), journal(rows));
  const QColor grey = colorFromTColor(0x00E0E0E0);
  // Every fifth printed row (index 4, 9, …) is shaded grey; the fill is set again on each row, so
  // the rows after a grey one are white.
  r.onBeforePrint(QStringLiteral("MasterData1"), [&](const Row& row) {
    r.shape(QStringLiteral("ShapeColor")).setFill(row.index() % 5 == 4 ? grey : QColor(Qt::white));
  });
  // The set-up time covers loading the layout and building the data.
  const qint64 setup = total.elapsed();

  QElapsedTimer step;
  step.start();
  if (!r.prepare()) {
    std::fprintf(stderr, "%s\n", qPrintable(r.errorString()));
    return 1;
  }
  // restart returns the time so far and starts over, so the layout and the PDF are each timed on
  // their own.
  const qint64 layout = step.restart();
  QString error;
  if (!writePdf(r.prepared(), path, &error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  const qint64 pdf = step.elapsed();
  std::printf("%d rows, %d pages: set-up %lld ms, layout %lld ms, PDF %lld ms, total %lld ms\n",
              rows, r.prepared().pageCount(), setup, layout, pdf, total.elapsed());
  return 0;
}
