#include "aggregation/PeriodDialogParts.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

QButtonGroup* radioGroup(const QString& name, const QString& title, const QStringList& items,
                         QWidget* parent, QVBoxLayout* into) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    b->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
    group->addButton(b, i);
    layout->addWidget(b);
  }
  group->button(0)->setChecked(true);
  into->addWidget(box);
  return group;
}

void BarProgress::start(int maximum) { bar_->setMaximum(maximum); }

void BarProgress::step(int position) {
  bar_->setValue(position);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BarProgress::end() { bar_->setValue(0); }
