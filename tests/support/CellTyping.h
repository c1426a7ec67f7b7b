#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

// Types into a grid cell as the user does: opens the cell's editor, types the
// text over what it holds and presses Enter. The editor hands its text over
// after the key, so the events are run before the caller looks.
inline void typeIntoCell(QAbstractItemView* grid, const QModelIndex& index, const QString& text) {
  grid->setFocus();
  grid->setCurrentIndex(index);
  grid->edit(index);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(index));
  ASSERT_TRUE(editor);
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  QApplication::processEvents();  // and what those events queued in turn
}
