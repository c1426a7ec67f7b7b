#pragma once
// The print of the property inventory ("財産目録"): the rows the print lists
// (propertyinventory::printedRows) in the template of the inventory screen.

#include <QList>
#include <QString>

#include "books/PropertyInventory.h"
#include "core/services/Scope.h"
#include "core/session/OpenDataSet.h"

class QWidget;

namespace report {
class Report;
}

namespace books {

struct PrintOptions {
  int pageNumbers = 1;                      // "ページ数の印刷": 0 する, 1 しない
  QString startPage = QStringLiteral("1");  // "開始ページ番号"
  int organisation = 0;                     // "法人名の印刷": 0 する, 1 しない
  int department = 0;                       // "部門名の印刷": 0 する, 1 しない
  QString spacing = QStringLiteral("5");    // "行間" in mm
  // The date printed: the end of the scope's period in the data set's style.
  core::OpenDataSet dataSet;
  core::Scope scope;
};

// Loads the template and binds the rows and options. A line spacing that is
// not a whole number fails with the conversion message (failWith).
void setUp(report::Report& r, const QList<Row>& rows, const PrintOptions& o);
// Sets up the print and previews it (or hands it to the test previewer of
// the books' prints).
void print(const QList<Row>& rows, const PrintOptions& o, QWidget* parent);

}  // namespace books
