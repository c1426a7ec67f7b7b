#pragma once
// The budget prints of the budget screen: the budget statement of this year or
// of next year and this year's breakdown by revision (TyosanPForm, options in
// Regist row 203), and the revised-budget statement of revision 1 to 4
// (TyosanPForm2, Regist row 204), which is printed from the work table WKTBL
// built for it. The option forms only edit the options; everything else is
// here, so tests drive the prints without a window.

#include <QDate>
#include <QString>

#include "core/services/Scope.h"
#include "core/session/OpenDataSet.h"

class QWidget;

namespace report {
class Report;
}

namespace masters::budgetprint {

inline constexpr int kStatementRegistId = 203;  // TyosanPForm
inline constexpr int kRevisedRegistId = 204;    // TyosanPForm2

// What is printed.
enum Statement {
  ThisYear = 0,   // "印　刷　Ａ", this year's statement
  NextYear = 1,   // "印　刷　Ａ", next year's statement
  Revisions = 2,  // "印　刷　Ｂ", this year's budget by revision
  Revised = 3     // "実　　行" of the revised budget, from WKTBL
};

struct Options {
  int zeroRows = 1;     // P1 "０円の科目": 0 印刷する, 1 印刷しない
  int largeZero = 1;    // "大科目の0円": 0 印刷する, 1 印刷しない; not stored
  int range = 0;        // P2 "印刷範囲"
  int zeroDisplay = 1;  // P4 "０円の表示": 0 する, 1 しない
  int pageBreak = 1;    // P5 of row 203 "改ページ" (hidden): stored and restored only
  int remarks = 1;  // "摘要欄の印刷": 0 あり, 1 なし (P6 of row 203; row 204 does not store it)
  int printDate = 0;         // P6 of row 204 "印刷年月日" (hidden): stored and restored only
  int shading = 0;           // P8 "大科目の網掛け": 0 する, 1 しない
  int showOrganisation = 0;  // P12 "法人名の表示": 0 する, 1 しない
  int showDepartment = 0;    // P13 "部門名の表示"
  int showDate = 0;          // P14 "打出し日の表示"
  QString spacing = "5";     // S1 line spacing in mm
  QString fontSize = "9";    // S2 points
};

// The options of a Regist row (203 or 204), or the defaults when there is none.
Options loadOptions(int registId);
// Writes the stored options of the row (appended the first time).
void saveOptions(int registId, const Options& o);

// The selection condition of a print: the zero part of the statement and the
// print range, put together from fixed fragments (an empty amount or flag
// counts as 0). Starts with " AND " unless it is empty.
QString condition(Statement s, const Options& o);
// The statement of the printed rows: the department's income-and-expenditure
// rows of Mkamoku (the department its one parameter), or the rows of WKTBL.
QString rowsSql(Statement s, const Options& o);

// Report title: " 収 支 予 算 書" or " k次補正予算書" (revision 1 to 4), with
// " 【整理伝票を除く】" (mode 1) or " 【整理伝票のみ】" (mode 2).
QString title(Statement s, int revision, int seiriMode);
// The period of the revised budget: the fiscal year from its first day, as
// "…日から" + four blanks + "…日まで", in the date style of the data set.
QString periodText(const QDate& fiscalStart, const core::OpenDataSet& dataSet);

// The column layout of the name, the three amounts and the remarks, in mm.
struct Columns {
  double nameWidth;
  double amountLeft[3];
  double amountWidth;
  bool remarks;
};
Columns columns(bool remarks);
// Line spacing and font size boxes: a whole number 1 to 99; otherwise the
// message naming the box is shown and the print stops (failWith).
int lineSpacing(const Options& o);
int fontSize(const Options& o);

// Rebuilds WKTBL in the work folder from the department's Mkamoku rows for
// revision k (1 to 4), in one transaction: kin1 the budget before revision k,
// kin2 revision k, kin3 the budget after it, kin4 empty; heading rows (FlgA 9
// or none) without amounts. An account code that is not a number stops with a
// message naming it (failWith) and leaves WKTBL as it was.
void buildRevisedTable(int bId, int revision);
QString codeNotNumberText(const QString& code);

// Loads the template of the print and binds the rows, the print head and the
// options to it, ready to preview. Revised reads WKTBL as it is (see
// buildRevisedTable); the others read the department's Mkamoku rows. The
// data set gives the date style, the scope the adjusting-voucher mode of the
// title.
void setUp(report::Report& r, const core::OpenDataSet& dataSet, const core::Scope& scope,
           Statement s, const Options& o, int bId, int revision = 1);

// Sets up the print and previews it modally. For Revised, WKTBL is rebuilt
// first. Tests replace the preview.
void run(const core::OpenDataSet& dataSet, const core::Scope& scope, Statement s, const Options& o,
         int bId, int revision, QWidget* parent);

}  // namespace masters::budgetprint
