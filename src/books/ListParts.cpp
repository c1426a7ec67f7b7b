/*
 * Builds parts for list screens: a read-only grid that selects whole rows and shows a query
 * through a field model, and read-only right-aligned boxes for totals.
 */
#include "books/ListParts.h"

#include <QLineEdit>
#include <QSqlQueryModel>

#include "widgets/FieldModel.h"
#include "widgets/LibXGrid.h"

namespace books {

// Hands back the new query and field models through the references, both parented to owner.
TLibXGrid* queryGrid(QObject* owner, QSqlQueryModel*& query, FieldModel*& fields) {
  auto* grid = new TLibXGrid;
  grid->setObjectName(QStringLiteral("LibXGrid1"));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  query = new QSqlQueryModel(owner);
  fields = new FieldModel(owner);
  fields->setSourceModel(query);
  grid->setModel(fields);
  return grid;
}

// Names the boxes Edit1 to Edit<count>; a count of zero or less gives an empty list.
QList<QLineEdit*> totalBoxes(int count) {
  QList<QLineEdit*> boxes;
  for (int i = 1; i <= count; ++i) {
    auto* e = new QLineEdit;
    e->setObjectName(QStringLiteral("Edit%1").arg(i));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    boxes << e;
  }
  return boxes;
}

}  // namespace books
