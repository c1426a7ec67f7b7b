#pragma once
// The work journal (denpyou1 of 'WWW'): the current department's lines of the
// data set's journal (denpyou1 of 'AAA') and its share of every automatically
// apportioned line (department 0) by the per-mille ratios of anbunwari.
//
// Every build reads the data set's journal once, computes in memory and writes
// the rows with a few multi-row statements, in one transaction on 'WWW'. On
// any error the transaction is rolled back (the work journal is as it was) and
// the db::DbError propagates. The rows are stored in the order the data set
// stores its lines, not necessarily in key order: readers of the work journal
// order it themselves (ORDER BY "SNo", "Sub_No", "FlgT", or by the date index).

#include <QList>

class WorkJournal {
 public:
  // TDM.WdenpyoMake for department d under the department mode: the work
  // journal is emptied first for an input department (bumonMode > 0, 999
  // included) or during the new-year roll-over; a summary department
  // (bumonMode 0) appends, and each apportioned line also adds d's shares to
  // that line's accumulation row (FlgT 0). d = 0 copies every line with
  // FlgT 0, apportioned lines unsplit.
  static void make(int d, int bumonMode, bool shinnendoMode);

  // The work journal of a summary department in one pass: emptied, then the
  // rows that make(d, 0, false) for every d of departments in turn would
  // give, accumulation rows included.
  static void makeSummary(const QList<int>& departments);

  // Creates the work journal table (with its date index) in the work folder's
  // journal file when missing. A work journal of an older layout kept in
  // work.db itself is dropped first: it would hide the journal file's.
  static void ensureTable();

  // The work journal as the last make()/makeSummary() asked for it. A build
  // may be left pending until the journal is first needed (the posting of a
  // computation reads the data set itself): every reader or writer of the work
  // journal calls this first. Cheap when nothing is pending.
  static void ensureBuilt();

  // Codes of the BUMON rows chosen for summation (F1 = 1 and F11 = 1), in code order.
  static QList<int> chosenDepartments();
};
