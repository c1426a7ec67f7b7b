#pragma once
// Grid parts shared by the opening-balance screen and its sub-account dialog:
// the amount cell (shown "#,#", zero empty; edited as plain digits), the grid
// set-up, and Enter, which moves on after the cell being edited is posted.

#include <QVariant>
#include <functional>

#include "platform/db/Amount.h"

class QAbstractItemView;
class QEvent;
class QObject;

namespace balancegrid {

// Display, edit and alignment roles of an amount cell; nothing for the others.
QVariant amountCell(const Amount& amount, int role);

// Cell selection, one cell at a time, editing on any key or a double-click,
// no row header; key presses go through filter first.
void setUp(QAbstractItemView* grid, QObject* filter);

// Enter: onEnter runs after the cell being edited is posted (queued), or at
// once when no cell is edited. Returns true for an Enter key press of the
// grid, which the caller's event filter then consumes.
void onEditorPosted(QAbstractItemView* grid, QObject* context, std::function<void()> onEnter);
bool enterPressed(QAbstractItemView* grid, QEvent* event, const std::function<void()>& onEnter);

// Posts the cell editor still open (a closing screen).
void postOpenEditor(QAbstractItemView* grid);

}  // namespace balancegrid
