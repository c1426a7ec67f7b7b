#pragma once
// What the benchmark programs on generated data sets share: their common
// options and the median and range of their timed runs.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QList>
#include <algorithm>
#include <cstdio>

namespace bench {

struct CommonOptions {
  qint64 lines = 100000;
  int departments = 1;
  int runs = 5;
  quint64 seed = 1;
};

// --lines, --departments, --runs and --seed with --help, parsed from the
// application's arguments.
inline CommonOptions parseCommon(QCoreApplication& app, int defaultDepartments) {
  QCommandLineParser p;
  p.addHelpOption();
  const QCommandLineOption lines("lines", "Journal lines.", "N", "100000");
  const QCommandLineOption departments("departments", "Input departments.", "N",
                                       QString::number(defaultDepartments));
  const QCommandLineOption runs("runs", "Timed runs.", "N", "5");
  const QCommandLineOption seed("seed", "Generator seed.", "N", "1");
  p.addOptions({lines, departments, runs, seed});
  p.process(app);
  return {p.value(lines).toLongLong(), p.value(departments).toInt(), p.value(runs).toInt(),
          p.value(seed).toULongLong()};
}

// "label: median X s (low to high)".
inline void printMedian(const char* label, QList<double> seconds) {
  if (seconds.isEmpty()) return;
  std::sort(seconds.begin(), seconds.end());
  std::printf("%s: median %.3f s (%.3f to %.3f)\n", label, seconds[seconds.size() / 2],
              seconds.first(), seconds.last());
}

}  // namespace bench
