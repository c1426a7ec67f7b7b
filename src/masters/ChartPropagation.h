#pragma once
// Copies the data set's chart of accounts into every department's account
// tables when the chart editor closes: kamoku → Mkamoku, kamoku2 → Mkamoku2,
// hojokamoku → Mhojokamoku (database 'AAA'), for each department of BUMON and
// the two pseudo-departments 999 and 1000, then the work accounts of 'WWW' are
// rebuilt from department 1.
//
// - Accounts and fund-flow lines: existing department rows take the chart's
//   name and flags (FlgA … FlgJ) and keep their amounts; missing rows are added
//   with empty amounts; rows of codes no longer in the chart are deleted in
//   every department. Rows of a B_ID that is neither a department nor 999/1000
//   are not touched.
// - Sub-accounts: department rows are added or take the chart's name, except
//   that with department-specific names on, a department's own non-empty name
//   of a code below "900" (as text) is kept; 999 and 1000 always follow the
//   chart. Department rows of sub-accounts no longer in the chart are deleted;
//   then the chart drops sub-accounts whose account is gone or no longer has
//   FlgD = 1 (so their department rows go at the next run).
//
// Everything on 'AAA' is one transaction: a failure rolls it back whole and is
// reported; a locked data set is not written at all.

#include <QString>

namespace masters {

class ChartPropagation {
 public:
  enum class Result { Done, Locked, Failed };

  // departmentNames: "する" (true) keeps the departments' own sub-account names.
  explicit ChartPropagation(bool departmentNames) : departmentNames_(departmentNames) {}

  // Runs the whole propagation and the rebuild of the work accounts. Shows the
  // progress window while it runs and the failure message when it fails.
  // locked: the data set is locked (nothing is written).
  Result run(bool locked);

  // The message shown when the propagation failed and was undone.
  static QString failureMessage();

 private:
  void propagate();

  bool departmentNames_;
};

}  // namespace masters
