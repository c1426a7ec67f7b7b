// kaikei-datagen: builds a complete sample data set from a seed (see --help).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "DataSetGenerator.h"

namespace {

// The text is parsed as a 64-bit integer and rejected when it is not a number or lies outside lo
// to hi. On failure *out keeps its old value; for example, "99" for the 1-98 department range
// returns false.
bool toInt(const QString& text, qint64 lo, qint64 hi, qint64* out) {
  bool ok = false;
  const qint64 v = text.toLongLong(&ok);
  if (!ok || v < lo || v > hi) return false;
  *out = v;
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("kaikei-datagen"));
  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral(
      "Builds into FOLDER a program folder for tests and benchmarks: program.db, the work\n"
      "folder WKData/work.db, the template charts KM/Data1 and KM/Data2, and a data folder\n"
      "(FOLDER/<year>/data.db) with the chart set up from a template, departments with\n"
      "apportionment ratios, per-department account copies, opening balances, budgets and\n"
      "a journal of vouchers dated across the fiscal year. The same options give a\n"
      "byte-identical journal.\n"
      "\n"
      "FOLDER holds data only. To start the program on it, also put the program's\n"
      "executable (zebQ3P7, from the build's src/app) into FOLDER and start it from\n"
      "there: at start the program checks that its executable lies in its own folder\n"
      "and ends otherwise. The benchmarks take FOLDER as it is.\n"
      "\n"
      "Examples:\n"
      "  kaikei-datagen --seed 7 --departments 5 --lines 1000000 /tmp/bench\n"
      "  kaikei-datagen --chart-only --departments 3 /tmp/empty"));
  // The process exits with 2 for usage errors and 1 when generation itself fails.
  p.addHelpOption();
  p.addPositionalArgument(QStringLiteral("FOLDER"),
                          QStringLiteral("Program folder to build (created when missing)."));
  const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed (default 1)."),
                                QStringLiteral("N"), QStringLiteral("1"));
  const QCommandLineOption chart(
      QStringLiteral("chart"),
      QStringLiteral("Template chart: 1 = KM/Data1 貸借型, 2 = KM/Data2 報告型 (default 1)."),
      QStringLiteral("K"), QStringLiteral("1"));
  const QCommandLineOption departments(QStringLiteral("departments"),
                                       QStringLiteral("Input departments, 1-98 (default 3)."),
                                       QStringLiteral("N"), QStringLiteral("3"));
  const QCommandLineOption lines(QStringLiteral("lines"),
                                 QStringLiteral("Journal lines to write (default 1000)."),
                                 QStringLiteral("N"), QStringLiteral("1000"));
  const QCommandLineOption chartOnly(
      QStringLiteral("chart-only"),
      QStringLiteral("Chart, departments and ratios only: no balances, budgets or vouchers."));
  const QCommandLineOption numbering(
      QStringLiteral("numbering"),
      QStringLiteral("Voucher numbering head.PM1: 0 one series, 1 per department (default 0)."),
      QStringLiteral("M"), QStringLiteral("0"));
  const QCommandLineOption start(QStringLiteral("start"),
                                 QStringLiteral("Fiscal-year start (default 2024-04-01)."),
                                 QStringLiteral("YYYY-MM-DD"), QStringLiteral("2024-04-01"));
  const QCommandLineOption dataFolder(
      QStringLiteral("data-folder"),
      QStringLiteral("Name of the data folder inside FOLDER (default: the year)."),
      QStringLiteral("NAME"));
  p.addOptions({seed, chart, departments, lines, chartOnly, numbering, start, dataFolder});
  p.process(app);

  const QStringList args = p.positionalArguments();
  // Exactly one positional FOLDER is accepted; none or several stop here before any option is
  // checked.
  if (args.size() != 1) {
    std::fprintf(stderr, "kaikei-datagen: give one FOLDER (see --help)\n");
    return 2;
  }
  datagen::Options o;
  qint64 v = 0;
  // The lambda both prints the message and yields exit code 2, so each check below can end with a
  // single return bad(...).
  const auto bad = [](const char* what) {
    std::fprintf(stderr, "kaikei-datagen: invalid %s (see --help)\n", what);
    return 2;
  };
  // The seed is read as a signed 64-bit value, so seeds above the largest qint64 cannot be given,
  // although the option is stored unsigned.
  if (!toInt(p.value(seed), 0, std::numeric_limits<qint64>::max(), &v)) return bad("--seed");
  o.seed = quint64(v);
  if (!toInt(p.value(chart), 1, 2, &v)) return bad("--chart");
  o.chart = int(v);
  // This range matches the 1 to 98 departments that the generator itself checks again.
  if (!toInt(p.value(departments), 1, 98, &v)) return bad("--departments");
  o.departments = int(v);
  // Zero lines is accepted here; the generator refuses only negative counts.
  if (!toInt(p.value(lines), 0, std::numeric_limits<qint64>::max(), &v)) return bad("--lines");
  o.lines = v;
  if (!toInt(p.value(numbering), 0, 1, &v)) return bad("--numbering");
  o.numbering = int(v);
  // Only an ISO date is accepted; any text that does not parse gives an invalid date and is
  // rejected.
  o.fiscalStart = QDate::fromString(p.value(start), Qt::ISODate);
  if (!o.fiscalStart.isValid()) return bad("--start");
  // This is empty when --data-set is not given; the generator then names the data folder after the
  // fiscal-start year.
  o.dataFolderName = p.value(dataFolder);
  // Without --chart-only the content stays whatever datagen::Options holds by default.
  if (p.isSet(chartOnly)) o.content = datagen::Content::ChartOnly;

  // Any std::exception from generation, for example a refused existing data set, is reported and
  // ends with exit code 1.
  try {
    QElapsedTimer t;
    t.start();
    const datagen::Summary s = datagen::generate(args.first(), o);
    std::printf(
        "program folder %s\ndata folder    %s\n%d departments, %lld vouchers, %lld lines "
        "in %.2f s\n",
        qPrintable(s.programDir), qPrintable(s.dataDir), s.departments,
        static_cast<long long>(s.vouchers), static_cast<long long>(s.lines),
        double(t.elapsed()) / 1000.0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kaikei-datagen: %s\n", e.what());
    return 1;
  }
  return 0;
}
