#pragma once
// Parts shared by the print forms of the books (trial balance, monthly
// totals): their number boxes and buttons, the stored options of a Regist row
// and the preview that tests replace.

#include <QSqlRecord>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace report {
class Report;
}

namespace books {

// A right-aligned box of at most two digits.
QLineEdit* numberBox(const QString& name);
// A form button of the usual height.
QPushButton* formButton(const QString& name, const QString& text);

// A field of a stored options row, or the fallback when it is empty.
int intOr(const QSqlRecord& r, const char* field, int fallback);
QString textOr(const QSqlRecord& r, const char* field, const QString& fallback);

// Previews a prepared report modally through `previewer`, or the report
// engine's preview when it is empty.
using Previewer = std::function<void(report::Report& r, QWidget* parent)>;
void preview(report::Report& r, const Previewer& previewer, QWidget* parent);

}  // namespace books
