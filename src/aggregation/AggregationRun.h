#pragma once
// The runs of the period dialogs without a window: the period written into the
// print head and the computation steps for the scope's department and options.

#include <QDate>
#include <QString>
#include <functional>

#include "platform/db/Transaction.h"

class QProgressBar;

namespace core {
struct Scope;
}

namespace aggregation {

class AggregationSteps;

// Progress of a run: start(maximum), step(position), end() (the position back
// to 0), shown through the message service: in the progress window "集計期間",
// or on a bar of the dialog that runs it. (Virtual only so that a test may
// leave a run's progress unshown.)
class RunProgress {
 public:
  RunProgress() = default;
  explicit RunProgress(QProgressBar* bar) : bar_(bar) {}
  virtual ~RunProgress() = default;
  virtual void start(int maximum);
  virtual void step(int position);
  virtual void end();

 private:
  QProgressBar* bar_ = nullptr;  // none: the progress window
};

// Ends the progress when a run leaves, whichever way.
class RunScope {
 public:
  explicit RunScope(RunProgress& progress);
  ~RunScope();
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  RunProgress& progress_;
};

// The steps after the work journal (the period written, the work accounts, the
// posting, the balances) in one transaction of the work connection: one commit
// of work.db, each of which syncs the file several times, instead of one per
// step, and an error leaves them all as they were. Rolled back unless commit()
// was called.
class AccountsTransaction {
 public:
  // Writes the period as AggregationRun::writePeriod does.
  AccountsTransaction(const QDate& Sdate, const QDate& Edate, QDate* storedS, QDate* storedE);
  void commit();

 private:
  db::Transaction transaction_;
};

class AggregationRun {
 public:
  // The run of the ledger and trial-balance dialog for the scope's period
  // (from, to: S and E below) and options (seiri 0 included, 1 excluded,
  // 2 only; mikessai; naitori 1 internal transactions excluded). Writes
  // 自期日/至期日 of the print head, then for an input department (mode > 0)
  // makeDenpyou, CreateTable(false), Calc1(K, S, E, naitoriF), Calc2, CalcC;
  // for a summary department makeDenpyou, naitoriDenpyou (only when internal
  // transactions are excluded; naitoriMode is the data set's marking),
  // CreateTable, Calc1(K, S, E, false), Calc2, CalcC. Every step gets the
  // scope. The progress is ended on every exit; a step's error propagates to
  // the caller.
  // Returns naitoriF (true when internal transactions are excluded).
  static bool ledgerTrial(const core::Scope& scope, int naitoriMode, const QDate& Kdate,
                          AggregationSteps& steps, RunProgress& progress);

  // Writes the period into the print head and reads it back as stored.
  static void writePeriod(const QDate& Sdate, const QDate& Edate, QDate* storedS, QDate* storedE);
};

}  // namespace aggregation
