#pragma once
// What the breakdown's period dialog hands back from a completed run, and
// what the breakdown screen is opened with: the scope of the run and the
// columns of the breakdown table it built.

#include "aggregation/BreakdownTable.h"
#include "core/services/Scope.h"

namespace aggregation {

struct BreakdownRun {
  core::Scope scope;
  BreakdownColumns columns;
};

}  // namespace aggregation
