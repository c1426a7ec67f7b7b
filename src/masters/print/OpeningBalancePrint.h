#pragma once
// The print of the opening balance sheet: the debit-side accounts of the
// current department at the left, the credit-side accounts at the right, with
// their opening balances. The options live in Regist row 206; the print form
// (TkurikoshiPForm) only edits them.

#include <QString>

#include "core/services/Scope.h"
#include "core/session/OpenDataSet.h"

class QWidget;

namespace report {
class Report;
}

namespace masters::kurikoshiprint {

inline constexpr int kRegistId = 206;

struct Options {
  int zeroRows = 1;  // P1 "０円の科目": 0 印刷する, 1 印刷しない
  int range = 0;  // P2 "印刷範囲": すべて / 小科目を除く / 準大科目以上 / 大科目以上
  int largeZero = 1;       // P3 "大科目の0円": 0 印刷する, 1 印刷しない
  int zeroDisplay = 1;     // P4 "０円の表示": 0 する, 1 しない
  int shading = 0;         // P8 "大科目の網掛け": 0 する, 1 しない
  QString spacing = "5";   // S1 line spacing in mm
  QString fontSize = "9";  // S2 points
};

// Row 206 of Regist, or the defaults when there is none.
Options loadOptions();
// Writes row 206 (appended the first time).
void saveOptions(const Options& o);

// The row condition of both sides for these options, from fixed pieces only:
// the zero part, then the range part. An empty flag or balance counts as 0.
QString condition(const Options& o);
// The statement of one side (FlgC 0 debit, 1 credit) with the department as
// the bound value ":bid".
QString sideSql(int flgC, const Options& o);

// The report title for the adjusting-voucher mode (0 none, 1 excluded, 2 only).
QString title(int seiriMode);

// Loads the template and binds the department's rows and the options to it,
// ready to preview. A line spacing or font size that is not a whole number
// from 1 to 99 shows its message and aborts silently; database errors throw.
// The data set gives the date style, the scope the adjusting-voucher mode of
// the title.
void setUp(report::Report& r, const core::OpenDataSet& dataSet, const core::Scope& scope,
           const Options& o, int bId);

// Sets up the print and previews it modally. Tests replace the preview.
void run(const core::OpenDataSet& dataSet, const core::Scope& scope, const Options& o, int bId,
         QWidget* parent);

}  // namespace masters::kurikoshiprint
