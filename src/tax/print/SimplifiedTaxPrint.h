#pragma once
// The two forms of the simplified-method tax, printed from the tables of the
// last run (tax/SimplifiedTax.h):
//   Summary   "消　費　税　計　算": one band per income account with three values
//             in every class column (税込, 税抜, 消費税) and the column sums;
//   LineList  "消費税仕訳明細一覧表": the line list with its business class
//             (the calculated column 消費税区分) and the sum of the amounts.
// Both carry the period of the print head and its 法人名 and 施設名.

#include <QDate>
#include <QString>

class QWidget;

namespace core {
struct OpenDataSet;
}

namespace report {
class Report;
class DataSet;
}  // namespace report

namespace tax::simplifiedtaxprint {

enum Form { Summary = 0, LineList = 1 };

QString title(Form form);

// The line list's rows (WTBL9B by code and date) with the calculated column
// 消費税区分 added.
report::DataSet lineList();

// Loads the form's template and binds the data, the title and the period
// (the one the run stored in the print head), its dates in the data set's
// style. Database errors throw.
void setUp(report::Report& r, Form form, const core::OpenDataSet& dataSet, const QDate& from,
           const QDate& to);

// Sets up the form and previews it modally. Tests replace the preview.
// department: the current department's name, which the file name an export
// proposes includes.
void run(Form form, const core::OpenDataSet& dataSet, const QDate& from, const QDate& to,
         const QString& department, QWidget* parent);

}  // namespace tax::simplifiedtaxprint
