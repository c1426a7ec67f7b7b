#pragma once
// The print of the monthly totals: one statement side of the monthly tables as
// last posted (balance sheet, income and expenditure, fund flow), one row per
// account or line and one column per month plus 計, the columns placed from
// the number of months, the paper and the left margin. Amounts print at the
// font size of the options; when the widest amount does not fit the columns
// of one page, the month columns are spread over parts of fewer, wider
// columns, each part printed after the other with the account names again.
// Options live in Regist row 210; the print form (TtukibetuPForm) only edits
// them.

#include <QString>

#include "core/services/Scope.h"
#include "core/session/OpenDataSet.h"

class QWidget;

namespace report {
class Report;
}

namespace books::monthlyprint {

inline constexpr int kRegistId = 210;
// Header and amount cells of the template: at most 12 months and 計.
inline constexpr int kMaxColumns = 13;

struct Options {
  int statement = 0;       // 0 balance sheet, 1 income and expenditure, 2 fund flow
  int mode = 0;            // 0 "月別増減", 1 "月別累計" (from the screen; not stored)
  int zeroRows = 1;        // P1 "０円の科目": 0 印刷する, 1 印刷しない
  int largeZero = 1;       // P3 "大科目の0円": 0 印刷する, 1 印刷しない
  int zeroDisplay = 1;     // P4 "０円の表示": 0 する, 1 しない
  int shading = 0;         // P8 "大科目の網掛け": 0 する, 1 しない
  int range = 0;           // P2 "印刷範囲"
  int paper = 0;           // P11: 0 A4, 1 A3
  int orientation = 0;     // P10: 0 縦置, 1 横置
  QString spacing = "5";   // S1 line spacing in mm
  QString fontSize = "9";  // S2 points
  QString margin = "15";   // S4 left margin in mm
  QString width = "18";    // S3, read by no print; stored back unchanged
  // What the head prints (not stored): the data set's names and date style,
  // the department, period and adjusting-voucher option of the last run.
  core::OpenDataSet dataSet;
  core::Scope scope;
};

// Row 210 of Regist, or the defaults when there is none (S4 only when not
// empty). statement and mode keep their defaults.
Options loadOptions();
// Writes row 210 (appended the first time).
void saveOptions(const Options& o);

// Report title: the statement title of the data set, "の月別累計" or
// "の月別増減", and the adjusting-voucher suffix of the last period dialog's mode.
QString title(const core::OpenDataSet& ds, int statement, int mode, int seiriMode);
// The statement's caption on the screen's tab and the form's choice: its
// statement title in the data set, or its own name where the data set gives
// none ("資金収支計算書" for the fund flow).
QString statementCaption(const core::OpenDataSet& ds, int statement);
// The file name an export proposes: the caption and mode, the scope's
// department and period.
QString documentName(const core::OpenDataSet& ds, const core::Scope& scope, int statement,
                     int mode);

// The filter of the rows for these options, and the statement of the rows.
QString rowFilter(const Options& o);
QString rowsSql(const Options& o);

// Typed numbers with their fallbacks: margin 0, line spacing 5, font size 9.
int leftMargin(const Options& o);
int lineSpacing(const Options& o);
int fontSize(const Options& o);
// Column width in whole millimetres for K columns: Trunc((W − L − 80) / K).
int columnWidth(int paperWidthMm, int leftMarginMm, int columns);
// Width in mm an amount of that many characters needs at that font size.
double amountWidth(int fontPoints, int characters);
// How the K columns are printed: all of them `width` mm wide on each page
// when the needed width fits, else in `parts` parts (one after the other) of
// at most `perPart` columns, each as wide as the paper allows.
struct ColumnPlan {
  int parts = 1;
  int perPart = 0;
  int width = 0;  // mm
};
ColumnPlan planColumns(int paperWidthMm, int leftMarginMm, int columns, double neededMm);
int paperWidth(int paper, int orientation);

// Loads the template and binds the data and the options to it, ready to
// preview. More columns than the template holds fail with a message.
void setUp(report::Report& r, const Options& o);
QString tooManyColumnsText();

// Sets up the print and previews it modally, through the books' shared preview
// (tests replace it with report::setPreviewer).
void run(const Options& o, QWidget* parent);

}  // namespace books::monthlyprint
