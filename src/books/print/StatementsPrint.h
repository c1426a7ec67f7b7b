#pragma once
// The prints of the financial statements: print A of the four statements (the
// balance sheet with the department's notes under it, the income and
// expenditure statement, the statement of changes in net assets and the
// contents of the next-period carry-over), print B (each account with its
// sub-accounts), print C (each account with its description totals) and print
// A2 (the balance sheet in two columns). The options live in Regist row 201;
// the print form (TkessansyoPForm) only edits them.

#include <QString>

#include "core/services/Scope.h"
#include "core/session/OpenDataSet.h"

class QWidget;

namespace report {
class Report;
}

namespace books::statementsprint {

inline constexpr int kRegistId = 201;

enum Statement { BalanceSheet = 0, IncomeStatement = 1, NetAssets = 2, CarryOver = 3 };
enum Layout { PrintA = 0, PrintB = 1, PrintC = 2, PrintA2 = 3 };

struct Options {
  int statement = BalanceSheet;  // not stored
  int zeroRows = 1;              // P1 "０円の科目": 0 印刷する, 1 印刷しない
  int largeZero = 1;             // P7 "大科目の0円": 0 印刷する, 1 印刷しない
  int zeroDisplay = 1;           // P4 "０円の表示": 0 する, 1 しない
  int range = 0;                 // P2 "印刷範囲"
  int shading = 0;               // P8 "大科目の網掛け": 0 する, 1 しない
  int pageNumbers = 0;           // P6 "ページ数の印刷": 0 する, 1 しない
  QString startPage = "1";       // S3
  QString spacing = "5";         // S1 line spacing in mm
  QString fontSize = "9";        // S2 points
  QString leftMargin = "20";     // mm; not stored
  int showOrganisation = 0;      // "法人名の表示": not stored
  int showDepartment = 0;        // "部門名の表示": not stored
  int showDate = 0;              // "打出し日の表示": not stored
  // Not stored: the data set as opened (its data folder and date style) and
  // the scope of the last run (the department whose notes print under the
  // balance sheet, the period).
  core::OpenDataSet dataSet;
  core::Scope scope;
};

// Row 201 of Regist, or the defaults when there is none; the options that are
// not stored keep their defaults.
Options loadOptions();
// Writes row 201 (appended the first time).
void saveOptions(const Options& o);

// The items of the statement choice.
QStringList statementItems();
// The fixed title of a statement's print.
QString title(int statement);

// The filter of the account rows (balance sheet or income statement).
QString rowFilter(const Options& o);
// The account rows of a chart-based print, filter applied. side: for print A2
// the normal side of the list (0 left, 1 right); -1 otherwise.
QString accountSql(Layout layout, const Options& o, int side = -1);

// The first page number: the start page box as an integer, 1 when it holds none.
int startPage(const QString& text);
// The left margin box as an integer, 0 when it holds none.
int leftMargin(const QString& text);

// The layouts a statement offers: A, B, C and A2 for the balance sheet, A, B
// and C for the income statement, A alone for the net-assets statements.
bool offers(int statement, Layout layout);

// Loads the template of the print and binds the data and the options to it,
// ready to preview. A line spacing or font size that is not a whole number
// fails with the conversion message (failWith); database errors throw.
void setUp(report::Report& r, Layout layout, const Options& o);

// Sets up the print and previews it modally. Tests replace the preview.
void run(Layout layout, const Options& o, QWidget* parent);

}  // namespace books::statementsprint
