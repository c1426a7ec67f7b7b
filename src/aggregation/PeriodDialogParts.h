#pragma once
// Pieces the period dialogs share: a titled group of radio buttons and a run
// progress shown on one of the dialog's progress bars.

#include <QStringList>

#include "aggregation/AggregationRun.h"

class QButtonGroup;
class QProgressBar;
class QVBoxLayout;
class QWidget;

// A group box named name holding one radio button per item (named name_0,
// name_1, ...), the first checked; added to into. Returns the button group,
// whose ids are the item indexes.
QButtonGroup* radioGroup(const QString& name, const QString& title, const QStringList& items,
                         QWidget* parent, QVBoxLayout* into);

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
