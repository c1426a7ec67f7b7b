/*
 * Gives item-view grids of amounts a shared behaviour. amountCell supplies the display, edit and
 * alignment data of an amount cell, and setUp sets single-cell selection and edit triggers and
 * installs the caller's event filter. enterPressed runs the Enter action at once on a cell that is
 * not being edited. On a cell being edited, the delegate's commit queues the action through
 * onEditorPosted.
 */
#include "masters/BalanceGrid.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace balancegrid {

QVariant amountCell(const Amount& amount, int role) {
  switch (role) {
    case Qt::DisplayRole:
      return amount.display();
    case Qt::EditRole:
      // A zero amount edits as an empty field, so typing starts in a blank cell.
      return amount.isZero() ? QString() : amount.plainText();
    case Qt::TextAlignmentRole:
      return int(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}

void setUp(QAbstractItemView* grid, QObject* filter) {
  if (auto* table = qobject_cast<QTableView*>(grid)) table->verticalHeader()->hide();
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                        QAbstractItemView::EditKeyPressed);
  grid->installEventFilter(filter);
}

// The call is queued so that onEnter runs after the edited value has reached the model and the
// editor has closed. Enter or Return in an editor closes it with SubmitModelCache.
void onEditorPosted(QAbstractItemView* grid, QObject* context, std::function<void()> onEnter) {
  QObject::connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, context,
                   [context, onEnter](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                     if (hint == QAbstractItemDelegate::SubmitModelCache)
                       QMetaObject::invokeMethod(context, onEnter, Qt::QueuedConnection);
                   });
}

// Every Return or Enter key press is consumed (true); any other event returns false and passes on.
bool enterPressed(QAbstractItemView* grid, QEvent* event, const std::function<void()>& onEnter) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // From the cell being edited the key only passes by: its editor posts
  // first and then runs onEnter (onEditorPosted).
  if (!grid->indexWidget(grid->currentIndex())) onEnter();
  return true;
}

// Nothing happens when the current cell has no open editor.
void postOpenEditor(QAbstractItemView* grid) {
  // Leaving the cell posts it.
  if (grid->indexWidget(grid->currentIndex())) grid->setCurrentIndex(QModelIndex());
}

}  // namespace balancegrid
