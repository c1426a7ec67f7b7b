/*
 * Builds the radio groups that the period dialogs share, moves stored P1/P2 values into them and
 * back out, and reports run progress on a progress bar. radioGroup parents the layout, the button
 * group and every button to the new box, so the box owns them. VoucherChoices builds its two
 * groups in its constructor, in that order and into the same layout. load() checks the stored
 * values, and values() reads the checked ids back under the same keys.
 */
#include "aggregation/PeriodDialogParts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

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
  // Checking one button at once means checkedId() returns an item index from the start, not -1.
  group->button(0)->setChecked(true);
  into->addWidget(box);
  return group;
}

void checkStored(QButtonGroup* group, const QVariant& stored) {
  // Example: two items give last 1; a stored 5 checks button 1, a stored -3 checks button 0, and a
  // null value checks button 0.
  const int last = int(group->buttons().size()) - 1;
  group->button(std::clamp(stored.isNull() ? 0 : stored.toInt(), 0, last))->setChecked(true);
}

VoucherChoices::VoucherChoices(QWidget* parent, QVBoxLayout* into)
    : seiri_(radioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("整理伝票の扱い"),
                        {QStringLiteral("含める"), QStringLiteral("整理伝票は除く")}, parent,
                        into)),
      mikessai_(radioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("未決済伝票の扱い"),
                           {QStringLiteral("含める"), QStringLiteral("未決済伝票は除く")}, parent,
                           into)) {}

int VoucherChoices::seiri() const { return seiri_->checkedId(); }
int VoucherChoices::mikessai() const { return mikessai_->checkedId(); }

void VoucherChoices::load(const QSqlRecord& row) {
  // Each row value goes through checkStored, so a later values() returns the clamped index rather
  // than the raw stored number.
  checkStored(seiri_, row.value(QStringLiteral("P1")));
  checkStored(mikessai_, row.value(QStringLiteral("P2")));
}

QVariantMap VoucherChoices::values() const {
  return {{QStringLiteral("P1"), seiri()}, {QStringLiteral("P2"), mikessai()}};
}

void BarProgress::start(int maximum) { bar_->setMaximum(maximum); }

void BarProgress::step(int position) {
  bar_->setValue(position);
  // User input is excluded so the dialog's controls cannot be used while the run is still inside a
  // step.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void BarProgress::end() { bar_->setValue(0); }
