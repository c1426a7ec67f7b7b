/*
 * Wraps a QButtonGroup in a titled group box, with one radio button per item whose button-group id
 * is its index. itemIndex, setItemIndex, setItemTexts and count all work through those ids.
 */
#include "widgets/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace widgets {

RadioGroup::RadioGroup(const QString& name, const QString& title, const QStringList& items,
                       QWidget* parent, int columns)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  setObjectName(name);
  auto* layout = new QGridLayout(this);
  // Items per column, rounded up: 5 items in 2 columns gives (5+1)/2 = 3, so items 0–2 fill column
  // 0 and items 3–4 fill column 1.
  const int perColumn = (int(items.size()) + columns - 1) / qMax(1, columns);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    b->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
    group_->addButton(b, i);
    layout->addWidget(b, i % qMax(1, perColumn), i / qMax(1, perColumn));
  }
  // The first item is checked before the connection below exists, so this first choice emits no
  // itemIndexChanged.
  setItemIndex(0);
  // idToggled fires for both the button turned off and the one turned on; only the one turned on
  // is reported.
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) emit itemIndexChanged(id);
  });
}

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
  QAbstractButton* b = group_->button(index);
  if (!b) b = group_->button(0);
  if (b) b->setChecked(true);
}

void RadioGroup::setItemTexts(const QStringList& texts) {
  for (int i = 0; i < texts.size(); ++i)
    if (QAbstractButton* b = group_->button(i)) b->setText(texts[i]);
}

int RadioGroup::count() const { return int(group_->buttons().size()); }

}  // namespace widgets
