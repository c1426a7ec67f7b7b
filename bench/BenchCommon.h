#pragma once
// What the benchmark programs on generated data sets share: their common
// options, the peak memory of a timed part and the median and range of its
// runs.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <algorithm>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/resource.h>

namespace bench {

struct CommonOptions {
  qint64 lines = 100000;
  int departments = 1;
  int runs = 5;
  quint64 seed = 1;
  // A program folder kaikei-datagen built with the same lines, departments,
  // seed and fiscal year: copied instead of generating one (see BenchDataSet.h).
  QString dataSet;
};

// --lines, --departments, --runs, --seed and --data-set with --help, parsed
// from the application's arguments, with the flags of one benchmark (extra;
// the names of those given go into *given).
inline CommonOptions parseCommon(QCoreApplication& app, int defaultDepartments,
                                 const QList<QCommandLineOption>& extra = {},
                                 QStringList* given = nullptr) {
  QCommandLineParser p;
  p.addHelpOption();
  const QCommandLineOption lines("lines", "Journal lines.", "N", "100000");
  const QCommandLineOption departments("departments", "Input departments.", "N",
                                       QString::number(defaultDepartments));
  const QCommandLineOption runs("runs", "Timed runs.", "N", "5");
  const QCommandLineOption seed("seed", "Generator seed.", "N", "1");
  const QCommandLineOption dataSet(
      "data-set",
      "Program folder kaikei-datagen built with the same options (copied, never written); "
      "without it the data set is generated.",
      "DIR");
  p.addOptions({lines, departments, runs, seed, dataSet});
  p.addOptions(extra);
  p.process(app);
  if (given)
    for (const QCommandLineOption& o : extra)
      if (p.isSet(o)) *given << o.names().first();
  return {p.value(lines).toLongLong(), p.value(departments).toInt(), p.value(runs).toInt(),
          p.value(seed).toULongLong(), p.value(dataSet)};
}

// Resets the peak resident size of the process to its current size (Linux),
// after handing back to the system what earlier runs freed.
inline void resetPeakMemory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Peak resident size in MB since the last reset (VmHWM), or -1 where unknown.
inline double peakMemoryMb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return -1;
}

// Processor time (user and system, every thread) of this process so far.
inline double processorSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The largest peak of several timed parts.
class PeakMemory {
 public:
  // Before a timed part.
  void start() { resetPeakMemory(); }
  // After it.
  void stop() { peak_ = std::max(peak_, peakMemoryMb()); }
  double mb() const { return peak_; }

 private:
  double peak_ = -1;
};

// "label: median X s (low to high)", then the line bench/run-all.sh gathers:
// "@result<TAB>label<TAB>median<TAB>low<TAB>high<TAB>peak MB" (seconds; the
// peak -1 when not measured).
inline void printMedian(const char* label, QList<double> seconds, double peakMb = -1) {
  if (seconds.isEmpty()) return;
  std::sort(seconds.begin(), seconds.end());
  const double median = seconds.size() % 2
                            ? seconds[seconds.size() / 2]
                            : (seconds[seconds.size() / 2 - 1] + seconds[seconds.size() / 2]) / 2;
  std::printf("%s: median %.3f s (%.3f to %.3f)", label, median, seconds.first(), seconds.last());
  if (peakMb >= 0) std::printf(", peak %.0f MB", peakMb);
  std::printf("\n@result\t%s\t%.4f\t%.4f\t%.4f\t%.1f\n", label, median, seconds.first(),
              seconds.last(), peakMb);
  std::fflush(stdout);
}

}  // namespace bench
