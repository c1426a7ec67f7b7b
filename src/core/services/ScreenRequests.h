#pragma once
// The requests that screens are opened with through the screen registry
// (core::screens().open(name, request, parent)): what one opener hands to the
// screen it opens. A screen that takes a request is registered with its type
// (ScreenRegistry::addDialog<Screen, Request>) and built as
// Screen(request, parent).

#include <QDate>
#include <QString>
#include <QtGlobal>

#include "core/services/Scope.h"

namespace core {

// The voucher entry screen TInput3: a new voucher, or a stored voucher for
// correction, on a department.
struct VoucherRequest {
  enum class Mode {
    NewEntry,    // a voucher not yet stored, with the next number
    Correction,  // the stored voucher `number`
  };
  Mode mode = Mode::NewEntry;
  // The department the screen opens on; it becomes the current department
  // (the opener has run the department check on it).
  int department = 0;
  // Correction: the voucher shown first; 0 (and always in new-entry mode):
  // the last of the department's list.
  qint64 number = 0;

  static VoucherRequest newEntry(int department) { return {Mode::NewEntry, department, 0}; }
  static VoucherRequest correction(qint64 number, int department) {
    return {Mode::Correction, department, number};
  }
  friend bool operator==(const VoucherRequest&, const VoucherRequest&) = default;
};

// The voucher print form TInput3Pform of the entry screen ("伝票印刷", and
// "単票印刷", which prints the voucher shown alone).
struct VoucherPrintRequest {
  QString single;  // the voucher printed alone (its number box's text); empty: none
};

// The record form options Tcyosyosettei of the entry screen ("調　書").
struct RecordFormRequest {
  QString number;  // the voucher both range boxes start at
};

// The period dialog of the ledger and the trial balance (Tkikan1B): whom its
// run is for. Like the other period dialogs it hands back the scope of the run
// it completed (ScreenRegistry::take<core::Scope>), none when it was closed
// without running.
struct PeriodRequest {
  // The general ledger: its run keeps the balances step's ledger behaviour
  // (the scope's motocyouMode).
  bool ledger = false;
  // Runs again for the period and options last chosen, without showing the
  // dialog (the ledger after a corrected voucher).
  bool again = false;
  friend bool operator==(const PeriodRequest&, const PeriodRequest&) = default;
};

// A report screen that shows the figures of a period dialog's run (the
// ledger, the trial balance, the monthly totals, the statements, the
// department breakdown): the scope of that run.
struct ReportRequest {
  Scope scope;
};

// A screen that shows the figures of the run its opener made (the consumption
// tax result Tsyohizei_fm, opened by its period screen): the period of that
// run as stored.
struct RunPeriodRequest {
  QDate from;
  QDate to;
  friend bool operator==(const RunPeriodRequest&, const RunPeriodRequest&) = default;
};

}  // namespace core
