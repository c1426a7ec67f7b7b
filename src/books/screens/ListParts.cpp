/*
 * Builds the shared pieces of the list screens: a read-only grid over a query model seen through a
 * FieldModel proxy, a row of read-only total boxes, the dialog layout that puts them together, and
 * the zero-row radio choice. queryGrid hands the two models back through reference parameters, so
 * the caller can run queries and set display formats after the grid exists.
 */
#include "books/screens/ListParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QVBoxLayout>

#include "widgets/FieldModel.h"
#include "widgets/FormBuilder.h"
#include "widgets/LibXGrid.h"

namespace books {

TLibXGrid* queryGrid(QObject* owner, QSqlQueryModel*& query, widgets::FieldModel*& fields) {
  auto* grid = new TLibXGrid;
  grid->setObjectName(QStringLiteral("LibXGrid1"));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Both models are parented to owner and are deleted with it; the grid itself is created without
  // a parent.
  query = new QSqlQueryModel(owner);
  fields = new widgets::FieldModel(owner);
  // The grid shows the field model, which wraps the query model, so a query set on the query model
  // reaches the grid through the formats.
  fields->setSourceModel(query);
  grid->setModel(fields);
  return grid;
}

QList<QLineEdit*> totalBoxes(int count) {
  QList<QLineEdit*> boxes;
  // Names count from 1, so count 3 gives Edit1, Edit2 and Edit3, and a count of 0 or less gives an
  // empty list.
  for (int i = 1; i <= count; ++i) {
    boxes << widgets::form::edit(
        QStringLiteral("Edit%1").arg(i),
        {.readOnly = true, .alignment = Qt::AlignRight | Qt::AlignVCenter});
  }
  return boxes;
}

void layOutList(QDialog* screen, QBoxLayout* top, TLibXGrid* grid,
                const QList<QLineEdit*>& totals) {
  auto* bottom = new QHBoxLayout;
  // The stretch before the boxes pushes the totals to the right edge.
  bottom->addStretch(1);
  for (QLineEdit* e : totals) bottom->addWidget(e);
  auto* layout = new QVBoxLayout(screen);
  layout->addLayout(top);
  // Stretch factor 1 gives the grid all the spare height, between the top row and the totals.
  layout->addWidget(grid, 1);
  layout->addLayout(bottom);
  screen->resize(900, 600);
}

widgets::form::Radios zeroRowChoice() {
  // The two buttons exclude each other as the group box's children; no button group.
  widgets::form::RadioLook look;
  look.exclusive = false;
  look.itemNames = {QStringLiteral("RadioButton1"), QStringLiteral("RadioButton2")};
  // Item 0, "する", is the one checked when the choice is built.
  look.checked = 0;
  return widgets::form::radioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("０円科目の表示"),
                                   {QStringLiteral("する"), QStringLiteral("しない")}, look);
}

}  // namespace books
