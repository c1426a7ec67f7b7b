#pragma once
// TCalc1: the computation module of the account totals, created once at start and
// never shown. A report's computation for a department runs, in order:
//   makeDenpyou   the work journal (denpyou1 of 'WWW') of the department, or of every
//                 input department chosen for a summary department;
//   CreateTable   the work accounts (kamoku, kamoku2, hojokamoku of 'WWW') with the
//                 brought-forward balance set to the opening balance, and WTBL7 empty;
//   Calc1         posting of the work journal into the work accounts, sub-accounts,
//                 mirror and linked rows and the description totals WTBL7;
//   Calc2         balances, level totals, differences and ratios;
//   CalcC         empty amounts made 0, heading rows blanked.
// Each step is one transaction on 'WWW', committed at its end and rolled back when
// it fails (the error, db::DbError, reaches the caller). The passes over the work
// journal read it once and keep their sums in memory: the number of SQL statements
// grows with the size of the chart, never with the number of journal lines.
//
// The steps take what they are run for in a core::Scope: the department (its
// code, mode and the summary department chosen), the adjusting and unsettled
// voucher options, motocyouMode and shinnendoMode. None of them changes the
// current department.

#include <QDate>
#include <QList>

namespace core {
struct Scope;
}

class TCalc1 {
 public:
  // Registers the module (only one may exist at a time).
  TCalc1();
  // The module registered; none while there is none.
  static TCalc1* created();
  ~TCalc1();
  TCalc1(const TCalc1&) = delete;
  TCalc1& operator=(const TCalc1&) = delete;

  // Rebuilds the work journal of the scope's department. For a summary
  // department (mode 0, outside the new-year roll-over) the lines of every
  // chosen input department (BUMON F1 = 1 and F11 = 1, in code order) in turn.
  void makeDenpyou(const core::Scope& scope);

  // Rebuilds the work accounts of the scope's department (for a summary
  // department its chart summed over the chosen ones) and recreates WTBL7
  // empty. flg changes nothing (the period dialogs pass true for a summary
  // department with the internal-transaction elimination).
  void CreateTable(const core::Scope& scope, bool flg);

  // Posts the work-journal lines dated Kdate … Edate (those before Sdate into the
  // brought-forward balance), honouring the scope's seiri and mikessai; naitoriF
  // leaves out the internal-transaction lines (FlgW not 0). Must follow
  // CreateTable.
  void Calc1(const core::Scope& scope, const QDate& Kdate, const QDate& Sdate, const QDate& Edate,
             bool naitoriF);

  // Balances, level totals, derived rows, ratios, fund-flow balances and the 88888
  // total row; the scope's motocyouMode or shinnendoMode (1) leave the level
  // walks out. naitoriF changes nothing.
  void Calc2(const core::Scope& scope, bool naitoriF);

  // Final clean-up of the work chart: empty amounts become 0, heading rows (FlgA
  // empty or 9) show no amount.
  void CalcC();

  // ---- the postings of many departments from one pass (Posting.cpp) ----

  // Reads the data set's journal once and holds, for each input or summary
  // department of departments, the sums Calc1(Kdate, Sdate, Edate, false)
  // would post from the work journal WdenpyoMake builds for it (its own lines
  // and its shares of the apportioned ones), with seiri and mikessai 0.
  // Held until releasePostings or the next holdPostings.
  void holdPostings(const QList<int>& departments, const QDate& Kdate, const QDate& Sdate,
                    const QDate& Edate);
  void releasePostings();
  // Calc1(scope, Kdate, Sdate, Edate, false) of the scope's department from
  // the held sums, without its work journal: false (nothing done) when none
  // are held for it and this period, the scope excludes or keeps only some
  // vouchers, or its work chart (after CreateTable) is not the one they were
  // made on.
  bool Calc1Held(const core::Scope& scope, const QDate& Kdate, const QDate& Sdate,
                 const QDate& Edate);

  // ---- year-end carry and purge (YearEnd.cpp) ----

  // Carries the work accounts into the new year, on
  // the figures Calc2 leaves: closing balances become opening balances, the
  // next-year budget the budget, the year's result the previous-year result.
  // One transaction on 'WWW'.
  void CalcB1();

  // Removes the journal lines dated up to Edate from the data set and numbers
  // the rest again in date order (one series, or per department by
  // renbanMode; departmentCount is the data set's number of BUMON rows).
  // Refuses (message, nothing changed, false) unless 'AAA' is bound to
  // dataFolder. Delete, copy and table swap are one transaction: a
  // failure leaves the journal as it was (the error, db::DbError, reaches the
  // caller); a copy that does not hold every remaining line is refused.
  bool CalcB2(const QDate& Edate, const QString& dataFolder, int renbanMode, int departmentCount);

 private:
  void CreateTableSum(int sel);
};
