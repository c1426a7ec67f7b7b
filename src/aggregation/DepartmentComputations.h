#pragma once
// TCalc5: the computation module of the internal-transaction elimination, the
// consolidation and the helpers the other computations share; created once at
// start and never shown.

#include <QDate>
#include <QString>

#include "aggregation/BreakdownTable.h"

namespace aggregation {
class RunProgress;
}
namespace core {
struct Scope;
}

class TCalc5 {
 public:
  // Registers the module (only one may exist at a time).
  TCalc5();
  // The module registered; none while there is none.
  static TCalc5* created();
  ~TCalc5();
  TCalc5(const TCalc5&) = delete;
  TCalc5& operator=(const TCalc5&) = delete;

  // An account name without the text from its first non-blank character through
  // the first "／"; the leading half- and full-width blanks stay. A name without
  // "／" is returned unchanged; one call removes only up to the first "／".
  static QString surashdori(const QString& kamoku);

  // Internal-transaction elimination on the work journal of a summary
  // department: naitoriMode the data set's marking mode, selBumonCode the
  // summary department reported (see InternalElimination.h).
  void naitoriDenpyou(int naitoriMode, int selBumonCode);

  // Drops and creates the monthly totals tables Mtukibetu and Mtukibetu2 of
  // 'WWW' with one month column per month of the period Sdate … Edate of the
  // fiscal year starting at Kdate (see MonthlyTables.h), and appends their base
  // rows: Mtukibetu one row per work-chart row in code order (code, 科目名,
  // FlgA … FlgL, FlgAN), Mtukibetu2 one row per work fund-flow line in SNo order
  // (SNo, 科目名, FlgA … FlgL, FlgAN, Code); the other columns stay empty. One
  // transaction: on an error the previous tables are kept. Throws db::DbError.
  void tukibetuCreateTB2(const QDate& Sdate, const QDate& Edate, const QDate& Kdate);

  // ---- consolidation of the departments (Consolidation.cpp) ----

  // Copies the data set's Mkamoku, Mkamoku2, BUMON and Mhojokamoku into the
  // work database, column by column in table order, in one transaction.
  void WKDataCopy();
  // Sums the chosen input departments (BUMON F1 = 1 and F11 = 1) of the work
  // copies into the B_ID 0 rows, and the same plus B_ID 999 into the B_ID 1000
  // rows, matching rows by their key (code, SNo, or sub-account); ratios of
  // the income rows, heading rows emptied. The rows of departments not chosen
  // are deleted first. One transaction.
  void Goukei();
  // The merged work journal of every chosen input department: the merge
  // dialog marks them (its answer is not consulted) and the work journal is
  // rebuilt from them. The caller makes the total (department 0, summary
  // mode) current.
  void WDenpyou1Calc();

  // ---- department breakdown (Breakdown.cpp, BreakdownTotals.cpp) ----

  // Builds the column map of the chosen departments (BUMON F11 = 1) and the
  // table `utiwake` of 'WWW' (every data-set account for kubun 1, 2 and 3), and
  // loads the opening balances (RG3 = 0), the budgets and, with naitoriF and
  // naitoriMode (the data set's marking mode) < 2, the opening elimination of
  // the inter-division accounts at the level of the scope's department.
  // The rows and amounts are one transaction. Returns the columns of the
  // table, which the later steps of the same build work on. Throws
  // db::DbError, or std::runtime_error when a chosen department's code lies
  // outside 0 … 100.
  aggregation::BreakdownColumns utiwakeCreateTable(const core::Scope& scope, int naitoriMode,
                                                   int RG3, bool naitoriF);
  // The money column of department B_ID, −1 when it has none.
  int Bpoint(int B_ID) const { return utiwake_.point(B_ID); }
  int Bpoint2(int B_ID) const { return utiwake_.point(B_ID); }
  // Posts the work journal lines (FlgT > 0) into the kubun 1 rows: those of
  // Kdate … Edate after a build with the opening balances (RG3 0: the balances
  // at Edate), those of Sdate … Edate after one without (RG3 1: the movements
  // of the period); by department column (FlgT 999 into naitori), with the
  // mirror rows, the linked rows and the redirects by sub-account, honouring
  // the scope's seiri and mikessai. Runs the internal-transaction elimination
  // first (for the scope's summary department chosen) when naitoriF and
  // naitoriMode < 2. One read of the journal, one transaction. A redirect line
  // with a sub-account out of range rolls everything back, shows its message
  // and aborts silently. lines (may be null) shows the progress over the lines.
  void utiwakeCalc1(const core::Scope& scope, int naitoriMode, const QDate& Kdate,
                    const QDate& Sdate, const QDate& Edate, bool naitoriF,
                    aggregation::RunProgress* lines = nullptr);
  // Subtotal, total and difference rows of every money column, within each
  // kubun, as the trial balance forms them (the rows 152, 153 and 88888
  // included); the accounts 990 and 999 are left out when the scope's
  // flg999Print is 0.
  void utiwakeCalc2(const core::Scope& scope);
  // Group columns, 部門0, kei and chk.
  void utiwakeCalc3();
  // Empty amounts become 0; heading rows are emptied.
  void utiwakeZero();

 private:
  // The columns of the build the later steps work on.
  aggregation::Columns utiwake_;
  QStringList utiwakeMoney_;
  int utiwakeRG3_ = 0;  // the choice of amounts of the last build
};
