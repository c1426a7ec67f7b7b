/*
 * Each function creates one widget under the given parent and sets its objectName. It applies only
 * the look fields that differ from their leave-alone values (zero, empty, false or no alignment),
 * then returns the widget for the caller to place. row() alone makes a container with no parent,
 * which the caller's layout takes over.
 */
#include "widgets/FormBuilder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace widgets::form {

QPushButton* button(const QString& name, const QString& text, QWidget* parent,
                    const ButtonLook& look, const QString& hint) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // An engaged optional is applied even when false, which is the ButtonLook default; only nullopt
  // keeps the button's own setting.
  if (look.autoDefault) b->setAutoDefault(*look.autoDefault);
  if (look.minWidth > 0) b->setMinimumWidth(look.minWidth);
  if (look.minHeight > 0) b->setMinimumHeight(look.minHeight);
  if (!hint.isEmpty()) b->setToolTip(hint);
  return b;
}

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QLabel* caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

QLabel* label(const QString& name, const QString& text, const LabelLook& look, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  if (!name.isEmpty()) l->setObjectName(name);
  if (look.alignment) l->setAlignment(look.alignment);
  if (look.bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  if (look.wordWrap) l->setWordWrap(true);
  if (look.minWidth > 0) l->setMinimumWidth(look.minWidth);
  // This is applied after minWidth, so when both are set the fixed width wins, since it sets both
  // the minimum and the maximum.
  if (look.fixedWidth > 0) l->setFixedWidth(look.fixedWidth);
  if (!look.styleSheet.isEmpty()) l->setStyleSheet(look.styleSheet);
  return l;
}

QCheckBox* checkBox(const QString& name, const QString& text, bool checked, QWidget* parent) {
  auto* b = new QCheckBox(text, parent);
  b->setObjectName(name);
  b->setChecked(checked);
  return b;
}

QLineEdit* edit(const QString& name, const BoxLook& look, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  if (look.maxLength > 0) e->setMaxLength(look.maxLength);
  if (look.width > 0) e->setFixedWidth(look.width);
  // This is applied after the fixed width, so when both are given, this maximum replaces the one
  // setFixedWidth set.
  if (look.maxWidth > 0) e->setMaximumWidth(look.maxWidth);
  if (look.readOnly) e->setReadOnly(true);
  if (look.alignment) e->setAlignment(look.alignment);
  return e;
}

QLineEdit* numberBox(const QString& name, const BoxLook& look, QWidget* parent) {
  auto* e = edit(name, look, parent);
  // This overrides any alignment from the look. The digits hint goes to the input method only;
  // keys typed on a keyboard are not filtered.
  e->setAlignment(Qt::AlignRight);
  e->setInputMethodHints(Qt::ImhDigitsOnly);
  return e;
}

QSpinBox* spinBox(const QString& name, int lo, int hi, const SpinLook& look, QWidget* parent) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(lo, hi);
  if (look.minWidth > 0) s->setMinimumWidth(look.minWidth);
  if (look.readOnly) s->setReadOnly(true);
  if (!look.buttons) s->setButtonSymbols(QAbstractSpinBox::NoButtons);
  if (look.alignment) s->setAlignment(look.alignment);
  if (!look.keyboardTracking) s->setKeyboardTracking(false);
  if (look.correctToNearest) s->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  return s;
}

Radios radioGroup(const QString& name, const QString& title, const QStringList& items,
                  const RadioLook& look, QWidget* parent) {
  Radios r;
  r.box = new QGroupBox(title, parent);
  r.box->setObjectName(name);
  // Without a group the buttons still share the box as parent, so Qt's auto-exclusivity of radio
  // buttons applies. The group adds ids equal to the item index.
  if (look.exclusive) {
    r.group = new QButtonGroup(r.box);
    if (!look.groupName.isEmpty()) r.group->setObjectName(look.groupName);
  }
  QBoxLayout* layout = look.orientation == Qt::Horizontal
                           ? static_cast<QBoxLayout*>(new QHBoxLayout(r.box))
                           : static_cast<QBoxLayout*>(new QVBoxLayout(r.box));
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], r.box);
    // Example: name "pay", three items and itemNames {"cash"} give the names "cash", "pay_1" and
    // "pay_2".
    radio->setObjectName(i < look.itemNames.size() ? look.itemNames[i]
                                                   : QStringLiteral("%1_%2").arg(name).arg(i));
    if (r.group) r.group->addButton(radio, i);
    layout->addWidget(radio);
    r.buttons << radio;
  }
  // An out-of-range index, including the default -1, checks nothing.
  if (look.checked >= 0 && look.checked < r.buttons.size())
    r.buttons[look.checked]->setChecked(true);
  if (look.stretch) layout->addStretch();
  return r;
}

QWidget* row(std::initializer_list<QWidget*> widgets) {
  auto* w = new QWidget;
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  for (QWidget* c : widgets) h->addWidget(c);
  // The stretch after the widgets takes the spare width, keeping them packed to the left.
  h->addStretch(1);
  return w;
}

}  // namespace widgets::form
