#pragma once

namespace aggregation {

// Internal-transaction elimination on the work journal of a summary department.
//
// The lines marked as internal (FlgW, by the data set's marking mode) are copied
// into WTBL8, and for each voucher line (SNo, Sub_No) one elimination line with
// FlgT 999 and the amounts negated is added to the work journal. Copies of one
// voucher line in several departments add up in the same elimination line. The
// side of a money account (kamoku FlgG 1) that is not an internal balance-sheet
// account is left empty, and so is the counter side of an internal account unless
// that side is a non-fund account.
//
// Marking modes: 0 FlgW = 1; 1 FlgW holds the counterpart department's code (the
// lines between chosen input departments are first re-marked 8000 - FlgT when both
// lie in the same group below the reported department, else 9999); 2 FlgW = -1.
//
// Runs in one transaction on 'WWW'; a database error (db::DbError) rolls it back
// and reaches the caller.

class InternalElimination {
 public:
  // The FlgT of elimination lines.
  static constexpr int kEliminationDept = 999;

  // mode: NaitoriMode; selBumonCode: the summary department being reported.
  static void run(int mode, int selBumonCode);

  // Creates WTBL8 anew, empty, in the work-journal layout.
  static void createWtbl8();
};

}  // namespace aggregation
