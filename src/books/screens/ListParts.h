// Parts shared by the list screens of the trial balance (sub-account totals,
// description totals): a read-only grid over a query and the row of totals.
#pragma once

#include <QList>

#include "widgets/FormBuilder.h"

namespace widgets {
class FieldModel;
}

class QBoxLayout;
class QDialog;
class QLineEdit;
class QObject;
class QSqlQueryModel;
class QString;
class TLibXGrid;

namespace books {

// "LibXGrid1": read-only, whole rows selected, showing query through fields
// (display formats); the models belong to owner.
TLibXGrid* queryGrid(QObject* owner, QSqlQueryModel*& query, widgets::FieldModel*& fields);

// "Edit1" … "Edit<count>": read-only totals, right-aligned.
QList<QLineEdit*> totalBoxes(int count);

// The screen's layout: the row top above the grid, the totals right-aligned below.
void layOutList(QDialog* screen, QBoxLayout* top, TLibXGrid* grid, const QList<QLineEdit*>& totals);

// "RadioGroup1" "０円科目の表示" with "RadioButton1" "する" (checked) and
// "RadioButton2" "しない", side by side.
widgets::form::Radios zeroRowChoice();

}  // namespace books
