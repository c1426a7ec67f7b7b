/*
 * Tracks the single live TCalc5 in a file-local pointer, set by the constructor and cleared by its
 * destructor; strips account names through the first "／"; forwards elimination to
 * InternalElimination.
 */
#include "aggregation/DepartmentComputations.h"

#include "aggregation/InternalElimination.h"

using namespace aggregation;

namespace {

TCalc5* instance = nullptr;

bool isBlank(QChar c) { return c == u' ' || c == u'\u3000' || c.unicode() < 0x20; }

}  // namespace

TCalc5* TCalc5::created() { return instance; }

TCalc5::TCalc5() {
  if (instance) qFatal("TCalc5: only one module may exist");
  instance = this;
}

TCalc5::~TCalc5() {
  // Clears only its own registration, so a second instance rejected by the constructor cannot
  // unregister the first.
  if (instance == this) instance = nullptr;
}

QString TCalc5::surashdori(const QString& kamoku) {
  const qsizetype slash = kamoku.indexOf(u'／');
  if (slash < 0) return kamoku;
  qsizetype first = 0;
  while (first < slash && isBlank(kamoku[first])) ++first;
  // For "  A／B": slash 3, first 2, giving "  " + "B".
  return kamoku.left(first) + kamoku.mid(slash + 1);
}

void TCalc5::naitoriDenpyou(int naitoriMode, int selBumonCode) {
  InternalElimination::run(naitoriMode, selBumonCode);
}
