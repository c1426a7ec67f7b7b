#pragma once
// The print of journal vouchers as paper voucher forms: the options of the
// print form (Regist row 1, shared with the journal day book), the run (the
// period into the print head, WTBL8 built, the layout's template set up and
// previewed) and the templates' common settings.

#include <QDate>
#include <QString>

#include "platform/report/DataSet.h"

class QWidget;

namespace core {
class Access;
struct OpenDataSet;
}  // namespace core

namespace report {
class Report;
}

namespace vouchers::voucherprint {

inline constexpr int kRegistId = 1;

struct Options {
  int layout = 0;                 // P1 "選　　　　択"
  int order = 0;                  // P2 "整列順": 0 日付順, 1 伝票番号順
  int counterpart = 0;            // P4 "相手方表示": 0 摘要名上段, 1 摘要名下段
  int departmentName = 0;         // P5 "摘要欄の部門名表示": 0 あり, 1 なし
  int numberPrint = 0;            // P8 "伝票番号の印刷": 0 する, 1 しない
  int receipt = 0;                // P9 "領収書表示": 0 あり, 1 なし
  int kinds = 0;                  // P10 "入金・出金・振替別表示": 0 なし, 1 あり
  int apportion = 0;              // P11 "自動按分表示": 0 する, 1 しない
  QString fromNo, toNo;           // S1, S2 "伝票番号範囲"
  int houjin = 0;                 // "法人名の表示": 0 する, 1 しない; not stored
  bool blankRequestDate = false;  // "伺い日付を空白にする"; not stored
};

// The print head's organisation, department, period, seal captions and
// pictures, as the print forms' templates read it ("head").
report::DataSet printHead();

// Row 1 of Regist; an empty field keeps the first choice.
Options loadOptions();
// Writes P1, P2, P4, P5, P8, P9, P10, P11, S1 and S2 of row 1.
void saveOptions(const Options& o);

// True for the layouts whose template this build has.
bool hasTemplate(int layout);
QString templatePath(int layout);

// What one run prints.
struct Request {
  Options options;
  QDate from, to;  // "期間範囲" (日付順)
  // Department mode and code the form's department check left.
  int mode = 1;
  int department = 0;
  // The department text object's text (the chosen department row's name).
  QString departmentText;
  // "自動按分表示" is offered for this department (summary or apportionment).
  bool apportionOffered = false;
  // The current department's name, which the file name an export proposes
  // includes.
  QString reportDepartment;
};

// "実　　行": stores P10 (not for a view-only login), writes the period into
// the print head, rebuilds the work journal where the mode asks for it, builds
// WTBL8 (and for the form with budget Wyosan2 and Wyosan) and previews the
// layout. Returns the rows of WTBL8. Only the vouchers dataSet.access allows
// are printed; an input department (or the apportionment) it does not open is
// refused with its message and prints nothing. An impossible period has been
// refused by the caller. Database errors throw.
int run(const core::OpenDataSet& dataSet, const Request& request, QWidget* parent);

// Binds WTBL8 (and the layout's other rows) and the print head to a loaded
// template and applies the options (the common settings before a preview;
// the form with budget has settings of its own), with the data set's date
// style and fiscal year.
void setUp(report::Report& r, const Request& request, const core::OpenDataSet& dataSet);

// The request's department mode and code open to the access: an input
// department it allows, the apportionment with department 0 allowed, and a
// summary department (the department check has asked for every department
// summed; the lines are gated one by one).
bool departmentAllowed(const core::Access& access, int mode, int department);

// The date object's format for SeirekiMode.
QString dateFormat(int seirekiMode);

}  // namespace vouchers::voucherprint
