#include "widgets/FormBuilder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace widgets::form {

QPushButton* button(const QString& name, const QString& text, QWidget* parent,
                    const ButtonLook& look, const QString& hint) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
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

QLineEdit* edit(const QString& name, const BoxLook& look, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  if (look.maxLength > 0) e->setMaxLength(look.maxLength);
  if (look.width > 0) e->setFixedWidth(look.width);
  if (look.maxWidth > 0) e->setMaximumWidth(look.maxWidth);
  return e;
}

QLineEdit* numberBox(const QString& name, const BoxLook& look, QWidget* parent) {
  auto* e = edit(name, look, parent);
  e->setAlignment(Qt::AlignRight);
  e->setInputMethodHints(Qt::ImhDigitsOnly);
  return e;
}

QWidget* row(std::initializer_list<QWidget*> widgets) {
  auto* w = new QWidget;
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  for (QWidget* c : widgets) h->addWidget(c);
  h->addStretch(1);
  return w;
}

}  // namespace widgets::form
