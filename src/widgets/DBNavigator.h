#pragma once
// The navigator of the editable grids: a row of nine buttons "NavFirst",
// "NavPrior", "NavNext", "NavLast", "NavInsert", "NavDelete", "NavEdit",
// "NavPost" and "NavCancel" (each with its hint), in a widget named
// "DBNavigator1". The screen connects the buttons to its own actions.

class QPushButton;
class QWidget;

namespace widgets {

QWidget* createDBNavigator(QWidget* parent);
// A button of the navigator by name ("NavPost").
QPushButton* navigatorButton(QWidget* navigator, const char* name);

}  // namespace widgets
