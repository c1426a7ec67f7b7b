#pragma once
// Parts shared by the small forms the voucher tools screen opens.

#include <QString>

class QDateEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace vouchers {

// The top row: the form's title in bold and, at the right, the close button
// ("閉じる", objectName "BtnClose", connected to accept()); returns the button.
QPushButton* addTitleRow(QVBoxLayout* layout, QWidget* form, const QString& title);

// A date box of these forms (yyyy/MM/dd with a calendar).
QDateEdit* dateBox(const char* name, QWidget* parent = nullptr);

}  // namespace vouchers
