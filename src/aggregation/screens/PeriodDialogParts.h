#pragma once
// Pieces the period dialogs share: the voucher choices.

#include <QStringList>
#include <QVariantMap>

#include "aggregation/AggregationRun.h"
#include "aggregation/PeriodRuns.h"

class QVBoxLayout;
class QWidget;
namespace widgets {
class RadioGroup;
}

namespace aggregation {

// The two voucher choices of the statements, breakdown and monthly dialogs:
// RadioGroup1 "整理伝票の扱い" ("含める" 0, "整理伝票は除く" 1) and RadioGroup2
// "未決済伝票の扱い" ("含める" 0, "未決済伝票は除く" 1).
class VoucherChoices {
 public:
  VoucherChoices(QWidget* parent, QVBoxLayout* into);
  int seiri() const;
  int mikessai() const;
  void set(int seiri, int mikessai);
  QVariantMap values() const;  // P1, P2

 private:
  widgets::RadioGroup* seiri_;
  widgets::RadioGroup* mikessai_;
};

}  // namespace aggregation
