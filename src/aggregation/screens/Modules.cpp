/*
 * Gives access to the TCalc1 and TCalc5 modules created at start. The reference getters end the
 * program through qFatal when no module exists, while the has functions only test for one.
 */
#include "aggregation/screens/Modules.h"

#include <QtGlobal>

TCalc1& calc1() {
  TCalc1* module = TCalc1::created();
  if (!module) qFatal("calc1(): the computation module TCalc1 has not been created");
  return *module;
}

bool hasCalc1() { return TCalc1::created() != nullptr; }

TCalc5& calc5() {
  TCalc5* module = TCalc5::created();
  if (!module) qFatal("calc5(): the computation module TCalc5 has not been created");
  return *module;
}

bool hasCalc5() { return TCalc5::created() != nullptr; }
