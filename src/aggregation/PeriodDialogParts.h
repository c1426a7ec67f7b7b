#pragma once
// Pieces the period dialogs share: a titled group of radio buttons and a run
// progress shown on one of the dialog's progress bars.

#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

#include "aggregation/AggregationRun.h"
#include "aggregation/PeriodRuns.h"

class QButtonGroup;
class QProgressBar;
class QVBoxLayout;
class QWidget;

// A group box named name holding one radio button per item (named name_0,
// name_1, ...), the first checked; added to into. Returns the button group,
// whose ids are the item indexes.
QButtonGroup* radioGroup(const QString& name, const QString& title, const QStringList& items,
                         QWidget* parent, QVBoxLayout* into);

// The two voucher choices of the statements, breakdown and monthly dialogs:
// RadioGroup1 "整理伝票の扱い" ("含める" 0, "整理伝票は除く" 1) and RadioGroup2
// "未決済伝票の扱い" ("含める" 0, "未決済伝票は除く" 1).
class VoucherChoices {
 public:
  VoucherChoices(QWidget* parent, QVBoxLayout* into);
  int seiri() const;
  int mikessai() const;
  PeriodOptions options() const { return {seiri(), mikessai()}; }
  // P1 and P2 of a Regist row; a value beyond the last item selects the last.
  void load(const QSqlRecord& row);
  QVariantMap values() const;  // P1, P2

 private:
  QButtonGroup* seiri_;
  QButtonGroup* mikessai_;
};

// Checks the item of a group that a stored value selects: an empty value the
// first, a value beyond the last item the last.
void checkStored(QButtonGroup* group, const QVariant& stored);

// A dialog's progress bar; each step lets pending window messages through (no
// user input), end() puts the position back to 0.
class BarProgress : public RunProgress {
 public:
  explicit BarProgress(QProgressBar* bar) : bar_(bar) {}
  void start(int maximum) override;
  void step(int position) override;
  void end() override;

 private:
  QProgressBar* bar_;
};
