#pragma once
// The journal day book (仕訳日記帳): every journal line of a period for the
// chosen department, in date and voucher order, with a total per day and one
// for the period. The lines come from the voucher forms' line query (the same
// department modes); the options live in Regist row 1, which the voucher
// print form shares (its "整列順" and the day book's "部門名の表示" are the
// same field P2).

#include <QDate>
#include <QString>

#include "platform/report/DataSet.h"

class QWidget;

namespace core {
struct OpenDataSet;
}

namespace report {
class Report;
}

namespace vouchers::daybook {

inline constexpr int kRegistId = 1;

// How adjusting (FlgU) and unsettled (FlgV) lines are treated.
enum Marks { Include = 0, Exclude = 1, Only = 2 };

struct Options {
  int pageBreak = 0;        // P3 "改ページの選択": 0 日次改ページ, 1 連続印刷
  int departmentName = 0;   // P2 "部門名の表示": 0 する, 1 しない
  int pageNumbers = 0;      // P6 "ページ数印刷": 0 する, 1 しない
  int apportion = 0;        // P7 "自動按分": 0 按分表示する, 1 按分表示しない
  int numberPrint = 0;      // "伝票番号の印刷": 0 する, 1 しない; not stored
  int unsettled = Include;  // "未決済伝票の扱い"; not stored
  int adjusting = Include;  // "整理伝票の扱い"; not stored
};

// Row 1 of Regist; an empty field keeps the first choice.
Options loadOptions();
// Writes P3, P2, P7 and P6 of row 1.
void saveOptions(const Options& o);

// The fixed condition on the marks for the two choices; empty keeps every
// line. A mark that is empty never counts as 1.
QString markFilter(int adjusting, int unsettled);

// The voucher number as the day book prints it: 12 and 3 give "12-  3".
QString voucherNumberText(qint64 sno, qint64 subNo);

// What one run prints.
struct Request {
  Options options;
  QDate from, to;
  // Department mode and code the form's department check left.
  int mode = 1;
  int department = 0;
  // "自動按分" is offered (a summary department or the total was chosen).
  bool apportionOffered = false;
  // The current department's name, which the file name an export proposes
  // includes.
  QString reportDepartment;
};

// The report's lines for a request, from the journal as it stands (the work
// journal is not rebuilt here): only those of the vouchers dataSet.access
// allows. Database errors throw.
report::DataSet lines(const core::OpenDataSet& dataSet, const Request& request);

// "実　　行": the period into the print head (and its 施設名 without spaces),
// the work journal rebuilt for an input department, the lines read and the
// template previewed. Returns the number of lines. An input department (or the
// apportionment) the access does not open is refused with its message and
// prints nothing. An impossible period has been refused by the caller.
// Database errors throw.
int run(const core::OpenDataSet& dataSet, const Request& request, QWidget* parent);

// Binds the lines and the print head to the loaded template and applies the
// options; the period's dates in the data set's style.
void setUp(report::Report& r, const core::OpenDataSet& dataSet, const Request& request,
           const report::DataSet& rows);

QString templatePath();

}  // namespace vouchers::daybook
