// kaikei-bench-process: the program as a user meets it, one process per run:
// the start to the main menu on a data set, and the whole process of a trial
// balance (start, open, compute, the work journal's later build, exit) side
// by side with ledger-cli's balance of the same journal (see --help).
//
// Each run starts this program again as a child that does what main() does
// (the main window, the long-lived modules, the start-up with the login
// answered by the default password, offscreen) and, for the whole process,
// what the trial balance's period dialog and the first reader of the work
// journal do. The parent times each child from its start to its end; the
// child reports its peak memory and its own phases.

#include <sys/resource.h>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlRecord>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "BenchCommon.h"
#include "BenchUi.h"
#include "aggregation/AggregationRun.h"
#include "aggregation/JournalExport.h"
#include "aggregation/ModuleSteps.h"
#include "aggregation/screens/Modules.h"
#include "app/LongLivedModules.h"
#include "app/MainMenu.h"
#include "app/U_main.h"
#include "core/journal/WorkJournal.h"
#include "core/reports/ReportServices.h"
#include "core/services/QtTranslation.h"
#include "core/services/Ui.h"
#include "core/session/TDM.h"
#include "corescreens/ModuleForReports.h"
#include "corescreens/U_PassChk.h"
#include "platform/db/Db.h"
#include "platform/shell/HeapRoom.h"

namespace {

[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

class NoProgress : public aggregation::RunProgress {
 public:
  void start(int) override {}
  void step(int) override {}
  void end() override {}
};

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// ---- the child: one start of the program ----

enum class Work { Menu, Crash, Trial, Export, Write };

// What main() does, up to the main menu, in the current directory (the program
// folder); then the work asked for. Prints "@child<TAB>phase ms …<TAB>peak MB".
int child(int argc, char* argv[], Work work, int department, const QString& exportFile) {
  QElapsedTimer total;
  total.start();
  shell::prepareHeap();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("労働組合会計"));
  bench::AnsweringUi answers;
  core::setUi(&answers);
  core::installJapaneseQtTranslation(app);
  core::installReportServices();
  core::setReportState(core::moduleReportState());
  QString phases;
  const auto phase = [&](const char* name, QElapsedTimer& t) {
    phases += QStringLiteral("\t%1 %2").arg(QLatin1String(name)).arg(msSince(t), 0, 'f', 1);
    t.restart();
  };
  QElapsedTimer t;
  t.start();
  phases += QStringLiteral("\tqt %1").arg(msSince(total), 0, 'f', 1);
  int result = 0;
  {
    auto window = std::make_unique<Tmain>();
    auto modules = std::make_unique<app::LongLivedModules>(*window);
    modules->passChk().askPassword = [](bool) { return QStringLiteral("5174"); };
    window->show();
    phase("window", t);
    window->runStartup();
    QApplication::processEvents();
    phase("startup", t);
    if (!window->menu().started()) {
      std::fprintf(stderr, "the start-up did not reach the main menu\n");
      return 1;
    }
    if (work == Work::Crash) std::_Exit(0);  // leaves the program lock behind
    if (work == Work::Write) {
      // A commit that leaves the contents as they were (the header's user
      // version written again), as a voucher entered and deleted would.
      const QString version = db::scalar(db::AAA, QStringLiteral("PRAGMA user_version")).toString();
      db::exec(db::AAA, QStringLiteral("PRAGMA user_version = %1").arg(version.toLongLong()));
    }
    if (work == Work::Trial || work == Work::Export) {
      TDM& dm = DM();
      const auto row = dm.bumonRow(department);
      if (!row) fail(QStringLiteral("no department %1").arg(department));
      dm.CurBumonCode = dm.SelBumonCode = department;
      dm.CurBumonStr = QString::number(department);
      dm.BumonMode = row->value(QStringLiteral("F1")).toInt() == 1 ? 1 : 0;
      dm.CurBumonName = row->value(QStringLiteral("Bumonmei")).toString();
      const QDate K = dm.MHead().value(QStringLiteral("会計期首")).toDate();
      const QDate E = K.addYears(1).addDays(-1);
      aggregation::ModuleSteps steps(calc1(), calc5());
      NoProgress progress;
      dm.SeiriMode = dm.MikessaiMode = 0;
      core::Scope scope = dm.scope();
      scope.from = K;
      scope.to = E;
      scope.seiri = scope.mikessai = scope.naitori = 0;
      aggregation::AggregationRun::ledgerTrial(scope, dm.NaitoriMode, K, steps, progress);
      phase("compute", t);
      core::WorkJournal::ensureBuilt();
      phase("journal", t);
      if (work == Work::Export) {
        QString error;
        if (aggregation::write(exportFile, K, E, &error) < 0) fail(error);
      }
    }
    window->close();
    modules.reset();
    window.reset();
  }
  for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
  phase("exit", t);
  std::printf("@child%s\tpeak %.1f\n", qPrintable(phases), bench::peakMemoryMb());
  core::setUi(nullptr);
  return result;
}

// ---- the parent ----

// Processor time (user and system) of the children that ended so far.
double childrenCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct ChildRun {
  double seconds = 0;
  double cpuSeconds = 0;  // user and system time, threads included
  double peakMb = -1;
  QString phases;
};

class Parent {
 public:
  Parent(QString self, QString program, int department)
      : self_(std::move(self)), program_(std::move(program)), department_(department) {}

  ChildRun run(const QString& work, const QStringList& extra = {}) const {
    QProcess p;
    p.setProgram(self_);
    p.setArguments(QStringList{QStringLiteral("--child"), work, QStringLiteral("--department"),
                               QString::number(department_)} +
                   extra);
    p.setWorkingDirectory(program_);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const double cpuBefore = childrenCpuSeconds();
    QElapsedTimer t;
    t.start();
    p.start();
    if (!p.waitForStarted(-1)) fail(QStringLiteral("cannot start %1").arg(self_));
    p.waitForFinished(-1);
    ChildRun r;
    r.seconds = double(t.nsecsElapsed()) / 1e9;
    r.cpuSeconds = childrenCpuSeconds() - cpuBefore;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (work != QStringLiteral("crash") &&
        (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0))
      fail(QStringLiteral("the %1 run failed:\n%2%3").arg(work, out, err));
    for (const QString& line : out.split(u'\n')) {
      if (!line.startsWith(QStringLiteral("@child"))) {
        if (!line.trimmed().isEmpty()) std::printf("  %s\n", qPrintable(line));
        continue;
      }
      QStringList parts = line.split(u'\t');
      parts.removeFirst();
      const QString peak = parts.takeLast();
      r.peakMb = peak.section(u' ', 1).toDouble();
      r.phases = parts.join(QStringLiteral(", "));
    }
    return r;
  }

  // Runs `work` n times (each after `before`, untimed, when given) and prints
  // every run and the median line under `label`.
  void timed(const char* label, const QString& work, int n, const QString& before = QString(),
             QList<double>* times = nullptr, QList<double>* cpuTimes = nullptr) const {
    QList<double> seconds, cpu;
    double peak = -1;
    for (int i = 0; i < n; ++i) {
      if (!before.isEmpty()) run(before);
      const ChildRun r = run(work);
      seconds << r.seconds;
      cpu << r.cpuSeconds;
      peak = std::max(peak, r.peakMb);
      std::printf("%s run %d: %.3f s, processor %.3f s (%s ms), peak %.0f MB\n", label, i + 1,
                  r.seconds, r.cpuSeconds, qPrintable(r.phases), r.peakMb);
    }
    bench::printMedian(label, seconds, peak);
    if (times) *times = seconds;
    if (cpuTimes) *cpuTimes = cpu;
  }

 private:
  QString self_, program_;
  int department_;
};

double median(QList<double> v) {
  std::sort(v.begin(), v.end());
  const qsizetype n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The child's options come first and are few: parsed by hand, before any
  // application object exists.
  if (argc >= 3 && QByteArray(argv[1]) == "--child") {
    const QByteArray work = argv[2];
    int department = 1;
    QString exportFile;
    for (int i = 3; i + 1 < argc; i += 2) {
      if (QByteArray(argv[i]) == "--department") department = std::atoi(argv[i + 1]);
      if (QByteArray(argv[i]) == "--export") exportFile = QString::fromLocal8Bit(argv[i + 1]);
    }
    const Work w = work == "menu"     ? Work::Menu
                   : work == "crash"  ? Work::Crash
                   : work == "trial"  ? Work::Trial
                   : work == "export" ? Work::Export
                   : work == "write"  ? Work::Write
                                      : Work::Menu;
    try {
      return child(argc, argv, w, department, exportFile);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kaikei-bench-process: %s\n", e.what());
      return 1;
    }
  }

  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("kaikei-bench-process"));
  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral(
      "Times the program as a whole process, one process per run, on a program folder\n"
      "kaikei-datagen or kaikei-bench-aggregation made (its work folder is used as the\n"
      "program uses it; an empty stand-in for the executable is put there when missing).\n"
      "\n"
      "First a trial balance of the department is computed and its work journal built,\n"
      "the state a treasurer leaves the work folder in. Then:\n"
      "  start to main menu: the program started, the login answered, the data set\n"
      "    opened, the main menu shown, the program ended;\n"
      "  --unclean: the same after a start that ended without closing (the program\n"
      "    lock left behind);\n"
      "  --ledger-cli: the whole process (start, open, the trial balance of the\n"
      "    department, the work journal's later build unless the one built before\n"
      "    is kept, exit) and ledger-cli's\n"
      "    'bal' on the exported journal of the same computation, with the ratio\n"
      "    of their medians; then the whole process again, each run after a start\n"
      "    that wrote to the data set (its contents unchanged), so that the\n"
      "    computation cannot keep the work journal it built before.\n"
      "\n"
      "Example:\n"
      "  kaikei-bench-process --program /tmp/kaikei-bench/aggregation/input-1M --unclean"));
  p.addHelpOption();
  const QCommandLineOption program(QStringLiteral("program"),
                                   QStringLiteral("Program folder holding the data set."),
                                   QStringLiteral("DIR"));
  const QCommandLineOption department(QStringLiteral("department"),
                                      QStringLiteral("Department computed (default 1)."),
                                      QStringLiteral("N"), QStringLiteral("1"));
  const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Timed runs (default 5)."),
                                QStringLiteral("N"), QStringLiteral("5"));
  const QCommandLineOption unclean(QStringLiteral("unclean"),
                                   QStringLiteral("Also time the start after an unclean end."));
  const QCommandLineOption ledgerCli(
      QStringLiteral("ledger-cli"),
      QStringLiteral("Time the whole process against ledger-cli (instead of the opening)."));
  p.addOptions({program, department, runs, unclean, ledgerCli});
  p.process(app);

  try {
    if (!p.isSet(program)) fail(QStringLiteral("give --program"));
    const QString folder = QDir(p.value(program)).absolutePath();
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("program.db"))))
      fail(QStringLiteral("no program folder %1").arg(folder));
    const QString exe = QDir(folder).filePath(app::MainMenu::executableFileName());
    if (!QFileInfo::exists(exe)) {
      QFile f(exe);
      if (!f.open(QIODevice::WriteOnly)) fail(QStringLiteral("cannot write %1").arg(exe));
    }
    const int n = std::max(1, p.value(runs).toInt());
    const Parent parent(QCoreApplication::applicationFilePath(), folder,
                        p.value(department).toInt());

    const ChildRun first = parent.run(QStringLiteral("trial"));
    std::printf("prepared: a trial balance of department %s with its work journal (%s ms)\n",
                qPrintable(p.value(department)), qPrintable(first.phases));

    if (!p.isSet(ledgerCli)) {
      parent.timed("start to main menu", QStringLiteral("menu"), n);
      if (p.isSet(unclean))
        parent.timed("start to main menu after an unclean end", QStringLiteral("menu"), n,
                     QStringLiteral("crash"));
      return 0;
    }

    const QString journal = QDir(folder).filePath(QStringLiteral("bench-process.journal"));
    parent.run(QStringLiteral("export"), {QStringLiteral("--export"), journal});
    // Ours and ledger-cli's in turn, the order changed from pair to pair: the
    // ratio is taken pair by pair, so that a machine whose speed drifts during
    // the runs moves both sides of each pair alike.
    const auto ledgerRun = [&journal](double* cpu) {
      QProcess ledger;
      const double cpuBefore = childrenCpuSeconds();
      QElapsedTimer t;
      t.start();
      ledger.start(QStringLiteral("ledger"),
                   {QStringLiteral("-f"), journal, QStringLiteral("bal")});
      if (!ledger.waitForStarted(-1)) fail(QStringLiteral("ledger (ledger-cli) is not installed"));
      ledger.waitForFinished(-1);
      const double seconds = double(t.nsecsElapsed()) / 1e9;
      *cpu = childrenCpuSeconds() - cpuBefore;
      if (ledger.exitCode() != 0)
        fail(QStringLiteral("ledger failed: %1")
                 .arg(QString::fromUtf8(ledger.readAllStandardError())));
      return seconds;
    };
    QList<double> ours, theirs, pairRatios, pairCpuRatios;
    double peak = -1;
    for (int i = 0; i < n; ++i) {
      ChildRun r;
      double seconds = 0, cpu = 0;
      if (i % 2 == 0) {
        r = parent.run(QStringLiteral("trial"));
        seconds = ledgerRun(&cpu);
      } else {
        seconds = ledgerRun(&cpu);
        r = parent.run(QStringLiteral("trial"));
      }
      ours << r.seconds;
      theirs << seconds;
      pairRatios << r.seconds / seconds;
      pairCpuRatios << r.cpuSeconds / cpu;
      peak = std::max(peak, r.peakMb);
      std::printf("whole process run %d: %.3f s, processor %.3f s (%s ms), peak %.0f MB\n", i + 1,
                  r.seconds, r.cpuSeconds, qPrintable(r.phases), r.peakMb);
      std::printf("ledger-cli run %d: %.3f s, processor %.3f s\n", i + 1, seconds, cpu);
    }
    bench::printMedian("whole process", ours, peak);
    bench::printMedian("ledger-cli bal", theirs);
    QList<double> written, writtenCpu;
    parent.timed("whole process after a write to the data set", QStringLiteral("trial"), n,
                 QStringLiteral("write"), &written, &writtenCpu);
    // The median of the pairs' ratios; on a busy machine the processor times
    // are the steadier comparison (a process waiting for a processor or the
    // disk uses none).
    const double ratio = median(pairRatios);
    const double cpuRatio = median(pairCpuRatios);
    std::printf(
        "whole process / ledger-cli: %.2f (processor time: %.2f)\n"
        "@ratio\twhole process / ledger-cli\t%.3f\n"
        "@ratio\twhole process / ledger-cli, processor time\t%.3f\n"
        "@ratio\twhole process after a write to the data set / ledger-cli\t%.3f\n",
        ratio, cpuRatio, ratio, cpuRatio, median(written) / median(theirs));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kaikei-bench-process: %s\n", e.what());
    return 1;
  }
  return 0;
}
