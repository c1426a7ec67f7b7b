/*
 * Keeps the one TCalc3 in a file-local pointer that its constructor sets, its destructor clears
 * and calc3() returns.
 */
#include "aggregation/U_Calc3.h"

#include <QtGlobal>

namespace {

TCalc3* instance = nullptr;

}  // namespace

TCalc3& calc3() {
  if (!instance) qFatal("calc3(): the computation module TCalc3 has not been created");
  return *instance;
}

bool hasCalc3() { return instance != nullptr; }

TCalc3::TCalc3() {
  if (instance) qFatal("TCalc3: only one module may exist");
  instance = this;
}

TCalc3::~TCalc3() {
  if (instance == this) instance = nullptr;
}
