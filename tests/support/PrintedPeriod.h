#pragma once
// For screen tests whose fixture writes a period into the print head instead
// of running a period dialog: a period dialog whose last run is
// printedScope() as it stands when asked. It shows nothing (result 2) and
// runs nothing again.

#include "aggregation/PeriodChoice.h"
#include "support/ModuleScope.h"

namespace support {

class PrintedPeriod : public aggregation::PeriodChoice {
 public:
  core::Scope scope() const override {
    core::Scope s = printedScope();
    s.naitori = internalExcluded ? 1 : 0;
    return s;
  }
  int choosePeriod() override { return 2; }
  void runAgain() override {}

  bool internalExcluded = false;  // the run's internal-transaction option
};

}  // namespace support
