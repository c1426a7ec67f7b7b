#pragma once
// Whether a print form keeps its layout while its options show and hide each
// other: the places of its buttons and its size, compared after every choice
// of every radio group and check box.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMap>
#include <QPushButton>
#include <QRect>
#include <QWidget>

#include "widgets/RadioGroup.h"

namespace formlayout {

// The form's size (under "") and the place of each visible push button, in
// the form's coordinates, once the layouts have settled.
inline QMap<QString, QRect> places(QWidget& form) {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  QMap<QString, QRect> out;
  out.insert(QString(), QRect(QPoint(), form.size()));
  for (QPushButton* b : form.findChildren<QPushButton*>())
    if (b->isVisible()) out.insert(b->objectName(), QRect(b->mapTo(&form, QPoint()), b->size()));
  return out;
}

// Clicks every item of every radio group and both states of every check box
// of the shown form, one after the other, and expects the form's size and the
// places of the buttons visible before and after each click to stay as they
// were at the start; each group is put back as it was before the next one.
inline void expectFixedLayout(QWidget& form) {
  const QMap<QString, QRect> start = places(form);
  ASSERT_GT(start.size(), 1) << "no button shown";
  const auto expectSame = [&](const QString& after) {
    const QMap<QString, QRect> now = places(form);
    EXPECT_EQ(now.value(QString()), start.value(QString()))
        << "form size after " << qPrintable(after);
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
      if (it.key().isEmpty() || !start.contains(it.key())) continue;
      EXPECT_EQ(it.value(), start.value(it.key()))
          << qPrintable(it.key()) << " moved after " << qPrintable(after);
    }
  };
  for (widgets::RadioGroup* g : form.findChildren<widgets::RadioGroup*>()) {
    if (!g->isVisible() || !g->isEnabled()) continue;
    const int was = g->itemIndex();
    for (int i = 0; i < g->count(); ++i) {
      auto* b = g->findChild<QAbstractButton*>(g->objectName() + QStringLiteral("_%1").arg(i));
      if (!b || !b->isEnabled()) continue;
      b->click();
      expectSame(b->objectName());
    }
    if (auto* b = g->findChild<QAbstractButton*>(g->objectName() + QStringLiteral("_%1").arg(was)))
      b->click();
  }
  for (QCheckBox* c : form.findChildren<QCheckBox*>()) {
    if (!c->isVisible() || !c->isEnabled()) continue;
    c->click();
    expectSame(c->objectName());
    c->click();
  }
  expectSame(QStringLiteral("every option back"));
}

}  // namespace formlayout
