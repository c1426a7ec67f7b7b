#pragma once
// The print of the department breakdown: one of the four breakdown tables of
// a breakdown computation (`utiwake`, with the columns that computation
// returned), as a list with one printed column
// per department (at most 20 columns, placed at run time) or as a cross-tab
// over the work table WKTBL (any number of columns, split across pages).
// The options live in Regist row 205; the print form (TBumonPForm) only edits
// them.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "aggregation/BreakdownTable.h"
#include "core/services/Scope.h"
#include "core/session/OpenDataSet.h"

class QDate;
class QWidget;

namespace report {
class Report;
}

namespace books::breakdownprint {

inline constexpr int kRegistId = 205;
// Columns the list report may print, and the memos its template holds.
inline constexpr int kListColumns = 20;
inline constexpr int kTemplateColumns = 30;

// The department-level choice "表示部門".
enum Levels { AllLevels = 0, UpToLevel3 = 1, UpToLevel2 = 2, Level1Only = 3 };

struct Options {
  int report = 0;  // 0 貸借対照表内訳表, 1 収支内訳表, 2 当年度予算内訳表, 3 次年度予算内訳表
  int zeroRows = 1;        // P1 "０円の科目": 0 印刷する, 1 印刷しない
  int range = 0;           // P2 "印刷範囲"
  int largeZero = 1;       // P3 "大科目の0円": 0 印刷する, 1 印刷しない
  int zeroDisplay = 1;     // P4 "０円の表示": 0 する, 1 しない
  int colour = 1;          // P8 department colours: 0 する, 1 しない (hidden; 1 at every show)
  int orientation = 0;     // P10: 0 縦置, 1 横置
  int paper = 0;           // P11: 0 A4, 1 A3
  QString spacing = "5";   // S1 line spacing in mm
  QString fontSize = "9";  // S2 points
  QString width = "9";     // S3, read by no print; stored back unchanged
  QString margin = "15";   // S4 left margin in mm
  int levelMode = 0;       // 0 "指定しない", 1 "任意指定" (not stored)
  int levels = AllLevels;  // "表示部門" (not stored)
  int pageNumbers = 0;     // "ページ数の印刷": 0 す　る, 1 しない (not stored)
  QString startPage = "1";  // "開始ページ番号" (not stored)
  int shading = 0;          // "大科目の網掛": 0 する, 1 しない (not stored)
  // What the head prints (not stored): the data set's names and date style,
  // the department and the period of the last run.
  core::OpenDataSet dataSet;
  core::Scope scope;
  // The columns of the breakdown table that run built (not stored).
  aggregation::BreakdownColumns columns;
};

// Row 205 of Regist, or the defaults (S4 only when not empty). The options
// that are not stored keep their defaults.
Options loadOptions();
// Writes row 205 (appended the first time).
void saveOptions(const Options& o);

// ---- what is printed ----

// A money column of `utiwake` as the print sees it.
struct Column {
  int index = 0;  // money column k (0 = the first department column)
  QString field;  // "部門<code>", "部門0", "naitori", "kei"
  QString caption;
  int level = 0;  // UtiwakeLevel[k]
};

// A department of BUMON as the column choice reads it.
struct Department {
  bool hidden = false;  // F3 = 1
  int level = 0;        // F4
};

// The level choice in force: with "指定しない" it follows the level of the
// first department column (1 → 第１階層のみ, 2 → 第２階層以上, 3 → 第３階層以上;
// any other level keeps the choice given).
int levelChoice(const Options& o, int firstLevel);
// True when the level choice leaves a department of this level out.
bool levelLeftOut(int choice, int level);

// The printed columns in column order: the department columns less the hidden
// departments and the levels the choice leaves out, then "合計" (部門0), which
// always stays. naitori and kei are never printed. Departments missing from
// the map are judged by their column's level.
std::vector<Column> printedColumns(const std::vector<Column>& money,
                                   const QHash<int, Department>& departments, int choice);

// The money columns of a breakdown computation, and the departments of the
// data set's BUMON (read without touching the main menu's department).
std::vector<Column> moneyColumns(const aggregation::BreakdownColumns& columns);
QHash<int, Department> departments();
// printedColumns() over the money columns of the options' breakdown and the
// departments, with the level choice of the options.
std::vector<Column> printedColumns(const Options& o);

// ---- statements, titles and geometry ----

// The report title (the data set's statement title 7, 8, 11, 14).
QString title(const core::OpenDataSet& ds, int report);
// The period under the title, in the data set's date style: the end alone as
// a full date for the balance sheet, else start and end texts; the next-year
// budget one year later (29 February → 28 February).
QString periodText(const core::OpenDataSet& ds, int report, const QDate& from, const QDate& to);

// The row filter of the options; the list report keeps rows of level −1 and
// above, the cross-tab rows of level 0 and above (rows without a level never).
QString rowFilter(const Options& o, bool crossTab);
// The statement of the rows of the chosen report.
QString rowsSql(const Options& o, bool crossTab);

// Typed numbers: left margin (0 when not a number), font size (9 when not a
// number), start page (1 when not a number); the line spacing must be a
// whole number (the conversion message and nothing printed otherwise).
int leftMargin(const Options& o);
int fontSize(const Options& o);
int startPage(const Options& o);
int lineSpacing(const Options& o);

int paperWidth(int paper, int orientation);
// List columns: Trunc((W − L − 80) / columns) mm, at least 1 mm.
int listColumnWidth(int paperWidthMm, int leftMarginMm, int columns);
// Cross-tab columns: max(20, Trunc((W − L − 75) / columns)) mm; 20 without columns.
int crossTabColumnWidth(int paperWidthMm, int leftMarginMm, int columns);
// The left edge of the list's column k: 70 mm + width × k.
inline int listColumnLeft(int width, int k) { return width * k + 70; }

// "部門数が多いのでこのボタンでは実行できません。" followed by the count.
QString tooManyColumnsText(int count);

// ---- the two reports ----

// The list report set up for preview; too many columns show their message and
// abort silently.
void setUpList(report::Report& r, const Options& o);
// Writes WKTBL (one row per printed cell) and sets up the cross-tab report.
void setUpCrossTab(report::Report& r, const Options& o);
// Recreates WKTBL and fills it with the rows of the statement and the printed
// columns; returns the number of rows written.
int fillWorkTable(const Options& o, const std::vector<Column>& columns);

// Set up and preview (the shared preview, printcommon::show;
// tests replace the preview through report::setPreviewer).
void runList(const Options& o, QWidget* parent);
void runCrossTab(const Options& o, QWidget* parent);

}  // namespace books::breakdownprint
