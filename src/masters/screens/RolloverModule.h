#pragma once
// The shared data module's side of the new-year roll-over: binding the data
// folders and what the aggregation's year-end steps read of the module, on
// the module the screen works with.

#include "masters/NewYearRollover.h"

class TDM;

namespace masters {

class RolloverModule : public NewYearRollover::Module {
 public:
  explicit RolloverModule(TDM& dm) : dm_(dm) {}

  void bindDataFolder(const QString& folder) override;
  void setLocked(bool locked) override;
  void beginYearEnd(int renbanMode, int bumonCount) override;
  void enterDepartment(int d) override;
  void endYearEnd() override;
  void setFiscalStart(const QDate& start) override;
  TCalc1& ledgers() override;

 private:
  TDM& dm_;
};

// The roll-over of the data set open in dm, on dm.
NewYearRollover rolloverOf(TDM& dm);

}  // namespace masters
