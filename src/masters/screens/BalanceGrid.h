#pragma once
// Grid parts shared by the opening-balance screen and its sub-account dialog:
// the amount cell (shown "#,#", zero empty; edited as plain digits), the grid
// set-up, and Enter, which moves on after the cell being edited is posted.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/db/Amount.h"

class QAbstractItemView;
class QEvent;
class QObject;

namespace masters {

// Display, edit and alignment roles of an amount cell; nothing for the others.
QVariant amountCell(const Amount& amount, int role);

// Three columns: a code, a name (both read-only) and the balance. What the
// rows hold and which may be typed comes from the screen through the functions.
class Model : public QAbstractTableModel {
 public:
  static constexpr int kBalance = 2;
  struct Source {
    std::function<int()> count;
    std::function<QString(int row, int column)> text;  // columns 0 and 1
    std::function<Amount(int row)> balance;
    std::function<bool(int row)> editable;
    std::function<bool(int row, const QVariant& value)> store;  // a typed balance
    std::function<QVariant(int row, int role)> colours;         // optional
  };
  Model(QObject* parent, const QStringList& titles, Source source);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  void reset();
  void rowChanged(int row);
  void allChanged();

 private:
  QStringList titles_;
  Source source_;
};

// Cell selection, one cell at a time, editing on any key or a double-click,
// no row header; key presses go through filter first.
void setUp(QAbstractItemView* grid, QObject* filter);

// Enter: onEnter runs after the cell being edited is posted (queued), or at
// once when no cell is edited. Returns true for an Enter key press of the
// grid, which the caller's event filter then consumes.
void onEditorPosted(QAbstractItemView* grid, QObject* context, std::function<void()> onEnter);
bool enterPressed(QAbstractItemView* grid, QEvent* event, const std::function<void()>& onEnter);

}  // namespace masters
