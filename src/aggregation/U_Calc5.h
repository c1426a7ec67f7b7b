#pragma once
// TCalc5: the computation module of the internal-transaction elimination, the
// consolidation and the helpers the other computations share; created once at
// start and never shown.

#include <QString>

class TCalc5 {
 public:
  // Registers the module (only one may exist at a time).
  TCalc5();
  ~TCalc5();
  TCalc5(const TCalc5&) = delete;
  TCalc5& operator=(const TCalc5&) = delete;

  // An account name without the text from its first non-blank character through
  // the first "／"; the leading half- and full-width blanks stay. A name without
  // "／" is returned unchanged; one call removes only up to the first "／".
  static QString surashdori(const QString& kamoku);

  // Internal-transaction elimination on the work journal of the current summary
  // department, by NaitoriMode and SelBumonCode (see InternalElimination.h).
  void naitoriDenpyou();
};

// The module created at start; aborts when there is none.
TCalc5& calc5();
bool hasCalc5();
