// kaikei-bench-aggregation: times the computation behind the trial balance (work
// journal, work accounts, posting, balances and level totals) phase by phase, on
// generated data sets or on an existing program and data folder, and writes the
// journal of a department as a plain-text double-entry journal (see --help).

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

#include "DataSetGenerator.h"
#include "aggregation/AccountTotals.h"
#include "aggregation/AggregationRun.h"
#include "aggregation/AggregationSteps.h"
#include "aggregation/DepartmentComputations.h"
#include "aggregation/JournalExport.h"
#include "aggregation/screens/Modules.h"
#include "core/journal/WorkJournal.h"
#include "core/session/TDM.h"
#include "core/storage/TableMaker.h"
#include "corescreens/DesktopUi.h"
#include "platform/db/Db.h"

namespace {

// Every failure in this program goes through here; main catches the exception, prints the message
// after the program name on standard error and returns 1.
[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// ---- memory ----

// Resets the peak resident size of the process to its current size (Linux).
void resetPeakMemory() {
  // Writing 5 to clear_refs makes the kernel reset VmHWM; if the file cannot be opened nothing is
  // reset, and the next reading covers everything since the last successful reset or the process
  // start.
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Peak resident size in MB since the last reset (VmHWM), or -1 where unknown.
double peakMemoryMb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  // The line reads like "VmHWM:   204800 kB": the six-character tag is dropped, the first word
  // after trimming is in kB, and dividing by 1024 gives MB (204800 kB gives 200 MB).
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return -1;
}

// ---- an open data set ----

// The shared data module and the computation modules over a program folder and a
// data folder, as the program opens a data set.
class OpenDataSet {
 public:
  // previous_ is taken before the program folder becomes the current directory, so the destructor
  // can put the old one back; both folders are checked first, so a wrong path fails before
  // anything is opened.
  OpenDataSet(const QString& programDir, const QString& dataDir) : previous_(QDir::currentPath()) {
    if (!QDir().exists(programDir)) fail(QStringLiteral("no program folder %1").arg(programDir));
    if (!QFileInfo::exists(QDir(dataDir).filePath(db::fileNameOf(db::AAA))))
      fail(QStringLiteral("no data set in %1").arg(dataDir));
    QDir::setCurrent(programDir);
    dm_ = std::make_unique<TDM>();
    dm_->DataPathName = db::folderPath(dataDir);
    dm_->WorkDir = db::folderPath(QDir(programDir).filePath(QStringLiteral("WKData")));
    // The data and work folders are set before the table makers and constant set-up run, in the
    // order the program uses when it opens a data set.
    dm_->DataPath();
    TMakeTable make;
    make.MkTableA();
    make.MkTableW();
    dm_->ConstInitil();
    // The computation modules are made only after the data module exists and are destroyed before
    // it.
    calc1_ = std::make_unique<TCalc1>();
    calc5_ = std::make_unique<TCalc5>();
  }
  ~OpenDataSet() {
    // The explicit order destroys the modules, then the data module, and only then closes the AAA,
    // WWW and HM connections, so nothing that uses them outlives them; the previous directory is
    // restored last.
    calc5_.reset();
    calc1_.reset();
    dm_.reset();
    for (const QString& c : {db::AAA, db::WWW, db::HM}) db::closeConnection(c);
    QDir::setCurrent(previous_);
  }

  // The references are valid only while this object lives.
  TDM& dm() { return *dm_; }
  TCalc1& calc() { return *calc1_; }

 private:
  QString previous_;
  std::unique_ptr<TDM> dm_;
  std::unique_ptr<TCalc1> calc1_;
  std::unique_ptr<TCalc5> calc5_;
};

// K is the first date taken (--from), S the period start (--start) and E the period end (--to).
struct Period {
  QDate K, S, E;
};

Period fiscalYear(TDM& dm) {
  const QDate K = dm.MHead().value(QStringLiteral("会計期首")).toDate();
  if (!K.isValid()) fail(QStringLiteral("the data set has no fiscal-year start"));
  // K and S are both the fiscal-year start, and E is the day before its anniversary: 2024-04-01
  // gives 2024-04-01 to 2025-03-31.
  return {K, K, K.addYears(1).addDays(-1)};
}

// name points at a string literal given by TimedSteps; ms is in milliseconds.
struct Phase {
  const char* name;
  double ms;
};

struct Run {
  std::vector<Phase> phases;
  double totalMs = 0;
  // peakMb stays -1 when /proc gives no reading.
  double peakMb = -1;
  qint64 workLines = 0;
};

// The computation steps of the modules, each timed.
class TimedSteps : public aggregation::AggregationSteps {
 public:
  // Phases are appended in call order; printRuns matches them across runs by position, so every
  // run must call the steps in the same order.
  std::vector<Phase> phases;

  void makeDenpyou(const core::Scope& scope) override {
    time("work journal", [&] { calc1().makeDenpyou(scope); });
  }
  void naitoriDenpyou(const core::Scope& scope, int naitoriMode) override {
    // The interface's arguments are passed in the module's order: the mode first, then the
    // selected department of the scope.
    time("elimination", [&] { calc5().naitoriDenpyou(naitoriMode, scope.department.selected); });
  }
  void CreateTable(const core::Scope& scope, bool flg) override {
    time("work accounts", [&] { calc1().CreateTable(scope, flg); });
  }
  void Calc1(const core::Scope& scope, const QDate& K, const QDate& S, const QDate& E,
             bool naitoriF) override {
    time("posting", [&] { calc1().Calc1(scope, K, S, E, naitoriF); });
  }
  void Calc2(const core::Scope& scope, bool naitoriF) override {
    time("balances", [&] { calc1().Calc2(scope, naitoriF); });
  }
  void CalcC() override {
    time("clean-up", [] { calc1().CalcC(); });
  }

 private:
  // A phase is recorded only if its step returns; an exception leaves no entry. Nanoseconds / 1e6
  // gives ms, so 2,500,000 ns becomes 2.5 ms.
  void time(const char* name, const std::function<void()>& step) {
    QElapsedTimer t;
    t.start();
    step();
    phases.push_back({name, double(t.nsecsElapsed()) / 1e6});
  }
};

// Progress reports are dropped, so no drawing is timed.
class NoProgress : public aggregation::RunProgress {
 public:
  void start(int) override {}
  void step(int) override {}
  void end() override {}
};

// The trial balance's computation for one department, as its period dialog runs
// it (internal transactions excluded when naitori is 1); the current department
// is put back afterwards.
Run computeTrialBalance(OpenDataSet& set, int department, const Period& p, int seiri, int mikessai,
                        int naitori) {
  TDM& dm = set.dm();
  // A code missing from the department table fails here, before any state of the data module is
  // changed.
  const auto row = dm.bumonRow(department);
  if (!row) fail(QStringLiteral("no department %1").arg(department));
  dm.CurBumonCode = department;
  dm.CurBumonStr = QString::number(department);
  dm.SelBumonCode = department;
  // BumonMode is 1 only when the row's F1 is 1, and 0 for any other value.
  dm.BumonMode = row->value(QStringLiteral("F1")).toInt() == 1 ? 1 : 0;
  dm.CurBumonName = row->value(QStringLiteral("Bumonmei")).toString();
  dm.countBumon();
  // As the period dialog does before its run.
  dm.SeiriMode = seiri;
  dm.MikessaiMode = mikessai;
  // The modes are set on the data module before scope() so the copied scope carries them; the
  // period and the three modes are then set on the scope itself.
  core::Scope scope = dm.scope();
  scope.from = p.S;
  scope.to = p.E;
  scope.seiri = seiri;
  scope.mikessai = mikessai;
  scope.naitori = naitori;

  Run run;
  TimedSteps steps;
  NoProgress progress;
  // The peak is reset just before the run and read just after it, so the peak memory and the total
  // cover only ledgerTrial and not the department set-up above.
  resetPeakMemory();
  QElapsedTimer total;
  total.start();
  aggregation::AggregationRun::ledgerTrial(scope, dm.NaitoriMode, p.K, steps, progress);
  run.totalMs = double(total.nsecsElapsed()) / 1e6;
  run.peakMb = peakMemoryMb();
  run.phases = steps.phases;
  // The computation may leave the work journal to be built when a screen first
  // reads it (the ledger does, the trial balance does not): that build is timed
  // on its own, outside the total.
  QElapsedTimer later;
  later.start();
  // Appended as the last phase, after the total was taken, so it is reported but never added to
  // the total.
  core::WorkJournal::ensureBuilt();
  run.phases.push_back(
      {"work journal when read (not in total)", double(later.nsecsElapsed()) / 1e6});
  // Only work journal rows with FlgT above 0 are counted, read from the WWW connection after the
  // build above.
  run.workLines =
      db::scalar(db::WWW, QStringLiteral("SELECT COUNT(*) FROM \"denpyou1\" WHERE \"FlgT\" > 0"))
          .toLongLong();
  return run;
}

// The vector is a copy, so sorting leaves the caller's order; {3,1,2} gives 2, {4,1,3,2} gives
// (2+3)/2 = 2.5, and an empty vector gives 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Median and range of the runs, in total and per phase; the largest peak.
// result: the path's name in the line bench/run-all.sh gathers.
void printRuns(const QString& name, const QString& result, qint64 dataLines,
               const std::vector<Run>& runs) {
  std::vector<double> totals;
  double peak = -1;
  for (const Run& r : runs) {
    totals.push_back(r.totalMs);
    peak = std::max(peak, r.peakMb);
  }
  const double mid = median(totals);
  // runs must not be empty (main makes at least one); the work-line count comes from the first
  // run.
  const qint64 workLines = runs.front().workLines;
  // workLines / ms / 1000 is millions of lines per second: 2,000,000 lines in 1000 ms give 2.00.
  std::printf(
      "%-26s %9lld lines %9lld work lines  total %8.1f ms (%.1f-%.1f, %zu runs)  %6.2f M "
      "lines/s  peak %6.1f MB\n",
      qPrintable(name), static_cast<long long>(dataLines), static_cast<long long>(workLines), mid,
      *std::min_element(totals.begin(), totals.end()),
      *std::max_element(totals.begin(), totals.end()), runs.size(),
      mid > 0 ? double(workLines) / mid / 1000.0 : 0.0, peak);
  std::printf("%-26s", "");
  // The first run's phases set the columns; a run with fewer phases is left out of that column's
  // median and range.
  for (std::size_t i = 0; i < runs.front().phases.size(); ++i) {
    std::vector<double> ms;
    for (const Run& r : runs)
      if (i < r.phases.size()) ms.push_back(r.phases[i].ms);
    std::printf("  %s %.1f (%.1f-%.1f) ms", runs.front().phases[i].name, median(ms),
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()));
  }
  std::printf("\n");
  // The line bench/run-all.sh gathers (seconds).
  std::printf("@result\t%s\t%.4f\t%.4f\t%.4f\t%.1f\n", qPrintable(result), mid / 1000.0,
              *std::min_element(totals.begin(), totals.end()) / 1000.0,
              *std::max_element(totals.begin(), totals.end()) / 1000.0, peak);
  std::fflush(stdout);
}

// ---- generated data sets ----

struct Scenario {
  QString name;
  int departments;
  qint64 lines;
  int department0Percent;  // share of department-0 lines (0: as generated)
  // With 0 the total of the chosen departments is computed, which computeTrialBalance still looks
  // up as department 0.
  int compute;             // department computed (0 = the total of the chosen ones)
};

// Widens the chart to about target rows: every income and expenditure posting
// account gets siblings in the free codes after it (copied in the chart, the
// department copies and the ratios), and its journal lines are spread over them.
void widenChart(const QString& a, int target) {
  QStringList codes;
  QSet<QString> taken;
  {
    db::Query q(a);
    q.execOrThrow(QStringLiteral("SELECT code, FlgA, FlgB, FlgG FROM kamoku ORDER BY code"));
    while (q.next()) {
      taken.insert(q.value(0).toString());
      // The accounts to widen are those with FlgA 0, FlgB 2 and no FlgG; every existing code is
      // remembered as taken, whatever its flags.
      if (q.value(1).toInt() == 0 && q.value(2).toInt() == 2 && q.value(3).isNull())
        codes << q.value(0).toString();
    }
  }
  const int rows = int(taken.size());
  // Nothing is done when no account qualifies or the chart already has target rows.
  if (codes.isEmpty() || rows >= target) return;
  // Rounded-up share of the missing rows per account: 120 rows, target 500 and 40 accounts give
  // (380 + 39) / 40 = 10.
  const int perAccount = (target - rows + int(codes.size()) - 1) / int(codes.size());
  const auto columns = [&](const QString& table) {
    QStringList c;
    for (const QString& n : db::tableLayout(a, table).names()) c << db::quoteId(n);
    return c;
  };
  db::Transaction tx(a);
  for (const QString& code : codes) {
    QStringList siblings{code};
    // At most nine siblings follow each account, stopping early at a code of another length (999 +
    // 1) or at one already taken, so the target can be missed.
    for (int k = 1; k <= 9 && siblings.size() <= perAccount; ++k) {
      const QString s = QString::number(code.toInt() + k);
      if (s.size() != code.size() || taken.contains(s)) break;
      taken.insert(s);
      siblings << s;
    }
    // Index 0 is the original account; each new sibling i copies the original's rows into the
    // three tables.
    for (qsizetype i = 1; i < siblings.size(); ++i) {
      const QString name = QStringLiteral("科目名");
      for (const QString& table :
           {QStringLiteral("kamoku"), QStringLiteral("Mkamoku"), QStringLiteral("anbunwari")}) {
        QStringList select = columns(table);
        const qsizetype ci = select.indexOf(QStringLiteral("\"code\""));
        const qsizetype ni = select.indexOf(db::quoteId(name));
        // target keeps the plain column list for the INSERT, while select swaps the code for a
        // placeholder and appends a bound suffix to the name where that column exists.
        const QStringList target = select;
        select[ci] = QStringLiteral("?");
        if (ni >= 0) select[ni] = QStringLiteral("%1 || ?").arg(db::quoteId(name));
        // The bound values follow the placeholders' column order: with the name before the code,
        // the suffix comes first.
        db::exec(a,
                 QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE \"code\" = ?")
                     .arg(db::quoteId(table), target.join(u','), select.join(u',')),
                 ni >= 0 && ni < ci ? QVariantList{QStringLiteral("%1").arg(i), siblings[i], code}
                 : ni >= 0          ? QVariantList{siblings[i], QStringLiteral("%1").arg(i), code}
                                    : QVariantList{siblings[i], code});
      }
      // Lines on the account move to sibling i when SNo modulo the sibling count is i; remainder 0
      // stays on the original, so with 4 siblings voucher 7 goes to sibling 3. The doubled sign
      // becomes SQLite's modulo operator after arg() has filled in the column.
      for (const char* side : {"Lcode", "Rcode"})
        db::exec(a,
                 QStringLiteral("UPDATE denpyou1 SET %1 = ? WHERE %1 = ? AND SNo %% ? = ?")
                     .arg(QString::fromLatin1(side))
                     .replace(QStringLiteral("%%"), QStringLiteral("%")),
                 {siblings[i], code, int(siblings.size()), int(i)});
    }
  }
  // All the copies and moves of every account are committed together.
  tx.commit();
}

// Moves lines on apportioned accounts to department 0 until percent of all lines
// are apportioned ones.
void apportionLines(const QString& a, int percent) {
  const qint64 all = db::scalar(a, QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toLongLong();
  const qint64 now =
      db::scalar(a, QStringLiteral("SELECT COUNT(*) FROM denpyou1 WHERE FlgT = 0")).toLongLong();
  // 100,000 lines at 20 % with 3,000 already at FlgT 0 give 17,000 to move; none when the share is
  // already reached.
  const qint64 wanted = all * percent / 100 - now;
  if (wanted <= 0) return;
  // Only lines with FlgT not 0 on an account with 合計 1000 in anbunwari are taken, in a fixed order
  // computed from SNo and Sub_No, so a new generation moves the same lines; if fewer qualify,
  // fewer move.
  db::exec(a,
           QStringLiteral(
               "UPDATE denpyou1 SET FlgT = 0, FlgW = NULL WHERE rowid IN (SELECT d.rowid FROM "
               "denpyou1 d WHERE d.FlgT <> 0 AND (d.Lcode IN (SELECT code FROM anbunwari WHERE "
               "合計 = 1000) OR d.Rcode IN (SELECT code FROM anbunwari WHERE 合計 = 1000)) ORDER "
               "BY (d.SNo * 7919 + d.Sub_No) % 10007 LIMIT ?)"),
           {wanted});
}

// The data set of a scenario below root, generated once and kept.
datagen::Summary prepare(const QString& root, const Scenario& s, int chartRows) {
  const QString program = db::folderPath(QDir(root).filePath(s.name));
  // The empty ready file is written only after generation, widening and apportioning have
  // finished, so a folder left without it is deleted and generated again.
  const QString marker = program + QStringLiteral("ready");
  datagen::Summary summary;
  summary.programDir = program;
  // Only the folders and the department count are filled when the data set is reused; the
  // summary's line counts are not.
  summary.dataDir = db::folderPath(program + QStringLiteral("2024"));
  summary.departments = s.departments;
  if (QFileInfo::exists(marker)) return summary;
  QDir(program).removeRecursively();
  std::printf("generating %s ...\n", qPrintable(s.name));
  std::fflush(stdout);
  datagen::Options o;
  // A fixed seed makes the generated data the same on every machine and every regeneration.
  o.seed = 20240401;
  o.departments = s.departments;
  o.lines = s.lines;
  summary = datagen::generate(program, o);
  QString err;
  auto data = db::FolderConnection::open(summary.dataDir, db::FolderConnection::ReadWrite, &err);
  if (!data.isOpen()) fail(err);
  widenChart(data.name(), chartRows);
  if (s.department0Percent > 0) apportionLines(data.name(), s.department0Percent);
  // The connection is closed before the marker is written.
  data.close();
  QFile f(marker);
  if (!f.open(QIODevice::WriteOnly)) fail(QStringLiteral("cannot write %1").arg(marker));
  return summary;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Without a display setting Qt uses the offscreen platform, so the program runs without a
  // display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  core::installDesktopUi();
  QCoreApplication::setApplicationName(QStringLiteral("kaikei-bench-aggregation"));
  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral(
      "Times the computation behind the trial balance: the work journal, the work accounts,\n"
      "the posting, the balances and level totals, and the clean-up, with the peak memory of\n"
      "the computation.\n"
      "\n"
      "Without --program it generates (once, below --root) and times the standard data sets:\n"
      "an input department with 10,000, 100,000 and 1,000,000 journal lines on a chart of\n"
      "about 500 accounts, and the total of 30 departments over 100,000 lines of which 20 %\n"
      "are department-0 lines.\n"
      "\n"
      "With --program, --data and --department it computes the trial balance of that\n"
      "department over the fiscal year (or --from/--start/--to) and leaves the work folder as\n"
      "the trial balance leaves it (work.db below the program folder's WKData). --export FILE\n"
      "then also writes the journal of that computation as a plain-text double-entry journal\n"
      "(hledger/ledger format, amounts in JPY): the balance another tool computes for each\n"
      "posting account equals its 残高合計 in work.db (negated for a credit-side account),\n"
      "except for the rows this system computes from the others (FlgG 110 and 130).\n"
      "\n"
      "Examples:\n"
      "  kaikei-bench-aggregation --root /tmp/kaikei-bench\n"
      "  kaikei-bench-aggregation --program /tmp/p --data /tmp/p/2024 --department 1 \\\n"
      "      --export /tmp/p/dept1.journal"));
  p.addHelpOption();
  const QCommandLineOption root(QStringLiteral("root"),
                                QStringLiteral("Folder of the generated data sets (default "
                                               "<temp>/kaikei-bench)."),
                                QStringLiteral("DIR"));
  const QCommandLineOption only(QStringLiteral("only"),
                                QStringLiteral("Run only the scenarios whose name contains TEXT."),
                                QStringLiteral("TEXT"));
  const QCommandLineOption repeat(QStringLiteral("repeat"),
                                  QStringLiteral("Runs of each computation (default 5); the median "
                                                 "and the range are reported, with the largest "
                                                 "peak memory."),
                                  QStringLiteral("N"), QStringLiteral("5"));
  const QCommandLineOption program(
      QStringLiteral("program"), QStringLiteral("Existing program folder."), QStringLiteral("DIR"));
  const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Existing data folder."),
                                QStringLiteral("DIR"));
  const QCommandLineOption department(QStringLiteral("department"),
                                      QStringLiteral("Department code (default 1)."),
                                      QStringLiteral("N"), QStringLiteral("1"));
  const QCommandLineOption from(QStringLiteral("from"),
                                QStringLiteral("First date taken (default the fiscal-year start)."),
                                QStringLiteral("YYYY-MM-DD"));
  const QCommandLineOption start(QStringLiteral("start"),
                                 QStringLiteral("Period start (default --from)."),
                                 QStringLiteral("YYYY-MM-DD"));
  const QCommandLineOption to(QStringLiteral("to"),
                              QStringLiteral("Period end (default the fiscal-year end)."),
                              QStringLiteral("YYYY-MM-DD"));
  const QCommandLineOption seiri(QStringLiteral("seiri"),
                                 QStringLiteral("Adjusting vouchers: 0 all, 1 without, 2 only."),
                                 QStringLiteral("M"), QStringLiteral("0"));
  const QCommandLineOption mikessai(QStringLiteral("mikessai"),
                                    QStringLiteral("Unsettled vouchers: 0 all, 1 without."),
                                    QStringLiteral("M"), QStringLiteral("0"));
  const QCommandLineOption naitori(
      QStringLiteral("naitori"),
      QStringLiteral("Internal transactions: 0 included, 1 excluded (eliminated as the period "
                     "dialog does for a summary department; default 0)."),
      QStringLiteral("M"), QStringLiteral("0"));
  const QCommandLineOption exportTo(QStringLiteral("export"),
                                    QStringLiteral("Write the computed journal to FILE."),
                                    QStringLiteral("FILE"));
  p.addOptions({root, only, repeat, program, data, department, from, start, to, seiri, mikessai,
                naitori, exportTo});
  p.process(app);

  // Rejects a value that is not a number, is negative or is above highest.
  const auto choice = [&](const QCommandLineOption& o, int highest) {
    bool ok = false;
    const int v = p.value(o).toInt(&ok);
    if (!ok || v < 0 || v > highest)
      fail(QStringLiteral("invalid --%1 %2").arg(o.names().first(), p.value(o)));
    return v;
  };
  try {
    const int runs = choice(repeat, 1000);
    // choice accepts 0, which is refused here.
    if (runs < 1) fail(QStringLiteral("--repeat must be at least 1"));
    const int seiriMode = choice(seiri, 2), mikessaiMode = choice(mikessai, 1),
              naitoriMode = choice(naitori, 1);
    // Either folder option selects the existing-data-set path, and then both are required.
    if (p.isSet(program) || p.isSet(data)) {
      if (!p.isSet(program) || !p.isSet(data)) fail(QStringLiteral("give --program and --data"));
      OpenDataSet set(QDir(p.value(program)).absolutePath(), QDir(p.value(data)).absolutePath());
      Period period = fiscalYear(set.dm());
      const auto date = [&](const QCommandLineOption& o, const QDate& fallback) {
        if (!p.isSet(o)) return fallback;
        const QDate d = QDate::fromString(p.value(o), Qt::ISODate);
        if (!d.isValid()) fail(QStringLiteral("invalid date %1").arg(p.value(o)));
        return d;
      };
      period.K = date(from, period.K);
      // --start falls back to K after --from is applied: --from 2024-06-01 alone gives K = S =
      // 2024-06-01 and the fiscal-year end.
      period.S = date(start, period.K);
      period.E = date(to, period.E);
      // The export folder is checked before the timed runs, so a bad path fails before any time is
      // spent.
      if (p.isSet(exportTo) && !QFileInfo(p.value(exportTo)).absoluteDir().exists())
        fail(QStringLiteral("cannot write %1: no folder %2")
                 .arg(p.value(exportTo), QFileInfo(p.value(exportTo)).absolutePath()));
      // The department is not range-checked; a code missing from the table fails in
      // computeTrialBalance.
      const int dept = p.value(department).toInt();
      const qint64 dataLines =
          db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toLongLong();
      std::vector<Run> r;
      for (int i = 0; i < runs; ++i)
        r.push_back(computeTrialBalance(set, dept, period, seiriMode, mikessaiMode, naitoriMode));
      printRuns(QStringLiteral("department %1").arg(dept),
                QStringLiteral("trial balance of department %1").arg(dept), dataLines, r);
      if (p.isSet(exportTo)) {
        QString error;
        // The journal is written after all runs, from the work folder the last run left; a
        // negative count carries the error.
        const qint64 n = aggregation::write(p.value(exportTo), period.K, period.E, &error);
        if (n < 0) fail(error);
        std::printf("wrote %lld lines to %s\n", static_cast<long long>(n),
                    qPrintable(p.value(exportTo)));
      }
      return 0;
    }

    const QString base =
        p.isSet(root) ? p.value(root) : QDir::temp().filePath(QStringLiteral("kaikei-bench"));
    const std::vector<Scenario> scenarios = {
        {QStringLiteral("input-10k"), 1, 10000, 0, 1},
        {QStringLiteral("input-100k"), 1, 100000, 0, 1},
        {QStringLiteral("input-1M"), 1, 1000000, 0, 1},
        {QStringLiteral("total-30x100k-20pct-dept0"), 30, 100000, 20, 0},
    };
    for (const Scenario& s : scenarios) {
      if (p.isSet(only) && !s.name.contains(p.value(only))) continue;
      const datagen::Summary summary = prepare(base, s, 500);
      // The data set is opened inside the loop, so each scenario's connections are closed and the
      // directory is put back before the next one.
      OpenDataSet set(summary.programDir, summary.dataDir);
      const qint64 dataLines =
          db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM denpyou1")).toLongLong();
      const int rows = db::scalar(db::AAA, QStringLiteral("SELECT COUNT(*) FROM kamoku")).toInt();
      const Period period = fiscalYear(set.dm());
      std::vector<Run> r;
      for (int i = 0; i < runs; ++i)
        r.push_back(
            computeTrialBalance(set, s.compute, period, seiriMode, mikessaiMode, naitoriMode));
      // The gathered label gets a naitori suffix when internal transactions are excluded, so both
      // kinds of run can be told apart.
      printRuns(QStringLiteral("%1 (%2 accounts)").arg(s.name).arg(rows),
                QStringLiteral("trial balance %1%2")
                    .arg(s.name, naitoriMode == 1 ? QStringLiteral(" naitori") : QString()),
                dataLines, r);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kaikei-bench-aggregation: %s\n", e.what());
    return 1;
  }
  return 0;
}
