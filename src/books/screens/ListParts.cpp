#include "books/screens/ListParts.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QVBoxLayout>

#include "widgets/FieldModel.h"
#include "widgets/LibXGrid.h"

namespace books {

TLibXGrid* queryGrid(QObject* owner, QSqlQueryModel*& query, widgets::FieldModel*& fields) {
  auto* grid = new TLibXGrid;
  grid->setObjectName(QStringLiteral("LibXGrid1"));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  query = new QSqlQueryModel(owner);
  fields = new widgets::FieldModel(owner);
  fields->setSourceModel(query);
  grid->setModel(fields);
  return grid;
}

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

void layOutList(QDialog* screen, QBoxLayout* top, TLibXGrid* grid,
                const QList<QLineEdit*>& totals) {
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  for (QLineEdit* e : totals) bottom->addWidget(e);
  auto* layout = new QVBoxLayout(screen);
  layout->addLayout(top);
  layout->addWidget(grid, 1);
  layout->addLayout(bottom);
  screen->resize(900, 600);
}

QGroupBox* zeroRowChoice(QRadioButton*& show, QRadioButton*& hide) {
  auto* group = new QGroupBox(QStringLiteral("０円科目の表示"));
  group->setObjectName(QStringLiteral("RadioGroup1"));
  show = new QRadioButton(QStringLiteral("する"));
  show->setObjectName(QStringLiteral("RadioButton1"));
  hide = new QRadioButton(QStringLiteral("しない"));
  hide->setObjectName(QStringLiteral("RadioButton2"));
  show->setChecked(true);
  auto* radios = new QHBoxLayout(group);
  radios->addWidget(show);
  radios->addWidget(hide);
  return group;
}

}  // namespace books
