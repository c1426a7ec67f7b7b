#pragma once
// The print of the trial balance: print A (the accounts), print B (each account
// followed by its sub-accounts) and print C (each account followed by its
// description totals), for the balance sheet or the income and expenditure
// statement, from the work tables of the last computation. The options live in
// Regist row 202; the print form (Tshisanhyou1PForm) only edits them. The
// statement titles and the date style come from the data set as opened, the
// period, the department and the adjusting-voucher option from the scope of
// the computation that made the work tables.

#include <QString>

#include "books/RowFilter.h"

class QSqlRecord;
class QWidget;

namespace core {
struct OpenDataSet;
struct Scope;
}  // namespace core

namespace report {
class Report;
}

namespace books::trialbalanceprint {

inline constexpr int kRegistId = 202;

enum Layout { PrintA = 0, PrintB = 1, PrintC = 2 };

struct Options {
  int zeroRows = 1;        // P1 "０円の科目": 0 印刷する, 1 印刷しない
  int range = 0;           // P2 "印刷範囲"
  int largeZero = 1;       // P7 "大科目の0円": 0 印刷する, 1 印刷しない
  int shading = 0;         // P8 "大科目の網掛け": 0 する, 1 しない
  QString spacing = "5";   // S1 line spacing in mm
  QString fontSize = "9";  // S2 points
  int zeroDisplay = 1;     // "０円表示(印刷Aのみ)": 0 する, 1 しない; not stored
  books::Statement statement = books::BalanceSheet;
};

// Row 202 of Regist, or the defaults when there is none. zeroDisplay and the
// statement keep their defaults.
Options loadOptions();
// Writes row 202 (appended the first time).
void saveOptions(const Options& o);

// The statement's title (the data set's, or the standard one) with "(試算表)",
// as the statement choice shows it.
QString statementItem(const core::OpenDataSet& ds, books::Statement s);
// The report title: the statement item and the adjusting-voucher suffix of
// the computation's option (0 none, 1 " 【整理伝票を除く】", 2 " 【整理伝票のみ】").
QString title(const core::OpenDataSet& ds, books::Statement s, int seiriMode);

// The filter of the account rows for these options.
QString rowFilter(const Options& o);
// The statement of the account rows of a print, filter applied. Print A of
// the income statement adds the empty closing row "99999" when the work
// accounts have none.
QString accountSql(Layout layout, const Options& o);

// Loads the template of the print and binds the data and the options to it,
// ready to preview: the title by the scope's seiri, the period of the scope,
// and as the file name an export proposes the title, the scope's department
// and its period. A line spacing or font size that is not a whole number
// fails with the conversion message (failWith); database errors throw.
void setUp(report::Report& r, Layout layout, const Options& o, const core::OpenDataSet& ds,
           const core::Scope& scope);

// Sets up the print and previews it modally. Tests replace the preview.
void run(Layout layout, const Options& o, const core::OpenDataSet& ds, const core::Scope& scope,
         QWidget* parent);

}  // namespace books::trialbalanceprint
