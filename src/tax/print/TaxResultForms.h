#pragma once
// The queries, grid columns and print forms of the general-method result
// screen (Tsyohizei_fm): the account list (income or expense accounts of
// WTBL9a), line list 1 (WTBL9b), line list 2 (WTBL9) and the computation form,
// whose texts come from one TaxGeneralCalc result. Plain functions: the screen
// only chooses which one to run.

#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "tax/TaxGeneralCalc.h"

namespace core {
struct OpenDataSet;
}

namespace report {
class Report;
}

namespace tax::syohizeifm {

// One grid column: the field of the query ("" for an empty column) and its heading.
struct Column {
  QString field;
  QString heading;
};

// The columns of the six grids, in order.
const std::vector<Column>& incomeAccountColumns();   // LibXGrid1
const std::vector<Column>& expenseAccountColumns();  // LibXGrid3
const std::vector<Column>& incomeTotalColumns();     // LibXGrid4
const std::vector<Column>& expenseTotalColumns();    // LibXGrid5
const std::vector<Column>& lineList1Columns();       // LibXGrid2
const std::vector<Column>& lineList2Columns();       // LibXGrid6

// The account query: the accounts of one side (flgC 1 income, 0 expense) that
// received a classed posting, in code order. Every column, or the given ones
// in order (an empty field gives an empty column).
QString accountSql(int flgC, const std::vector<Column>* columns = nullptr);
// One row of column sums over the WTBL9a rows of one side, in the columns'
// order (empty fields give empty columns).
QString totalsSql(int flgC, const std::vector<Column>& columns);
// Line list 1 (WTBL9b by code and voucher number) and line list 2 (WTBL9 by
// code and date).
QString lineList1Sql(const std::vector<Column>* columns = nullptr);
QString lineList2Sql(const std::vector<Column>* columns = nullptr);

// Report titles (SetReportHead) by form.
inline const QString kAccountListTitle = QStringLiteral("消費税計算");
inline const QString kComputationTitle = QStringLiteral("消費税本則計算");
inline const QString kLineList1Title = QStringLiteral("仕訳明細書（１）");
inline const QString kLineList2Title = QStringLiteral("仕訳明細書（２）");

// The items of the method choice.
QStringList methodItems();

// Captions shared by the screen and the computation form.
namespace caption {
inline const QString kNonTaxable = QStringLiteral("(0) 非課税売上");
inline const QString kTaxableSales = QStringLiteral("(1) 課税売上");
inline const QString kItemisedIncome = QStringLiteral("(2) 課税個別");
inline const QString kDesignated = QStringLiteral("(3) 使途特定収入");
inline const QString kUndesignated = QStringLiteral("(4) 使途不特定収入");
inline const QString kTaxablePurchases = QStringLiteral("(5) 課税仕入");
inline const QString kItemisedPurchases = QStringLiteral("(6) 課税個別");
inline const QString kBase = QStringLiteral("課税標準額(1000未満切捨て)");
inline const QString kLine1 = QStringLiteral("①課税売上に係る税額");
inline const QString kLine2A = QStringLiteral("②通常の控除仕入税額（一括比例）");
inline const QString kLine2B = QStringLiteral("②通常の控除仕入税額（個別対応）");
inline const QString kLine3A = QStringLiteral("③使途特定の特定収入に係る仕入税額（一括比例）");
inline const QString kLine3B = QStringLiteral("③使途特定の特定収入に係る仕入税額（個別対応）");
inline const QString kLine4 = QStringLiteral("④使途不特定の特定収入に係る仕入税額（調整割合）");
inline const QString kLine5 = QStringLiteral("⑤控除仕入税額　②-③-④");
inline const QString kItemisedPart = QStringLiteral("個別対応の部分");
inline const QString kApportionedPart = QStringLiteral("課税割合での配分の部分");
inline const QString kLine6 = QStringLiteral("⑥　消費税額①-⑤　100未満切捨て");
inline const QString kLine7 = QStringLiteral("⑦　地方消費税　⑥");
inline const QString kLine8 = QStringLiteral("⑧　消費税合計額　　⑥+⑦");
inline const QString kMethodChoice = QStringLiteral("課税売上95%未満の場合の選択");
}  // namespace caption

// The formula captions of the computation page from the rates, by label name
// (Label11, Label41, Label27, Label42, Label12, Label13, Label14, Label28,
// Label39, Label29, Label30).
std::vector<std::pair<QString, QString>> formulaCaptions(const TaxGeneralCalc::Rates& rates);

// Template paths of the four forms.
QString accountListTemplate();
QString lineList1Template();
QString lineList2Template();
QString computationTemplate();

// Loads a template into r (failing with the report's message when it cannot).
void load(report::Report& r, const QString& path);

// The title, the period ("…日から", "…日まで", in the data set's date style)
// and the print head as data set "head".
void setReportHead(report::Report& r, const QString& title, const core::OpenDataSet& dataSet,
                   const QDate& from, const QDate& to);

// Binds the rows of the lists (account list: the rows of accountSqlText).
void bindAccountList(report::Report& r, const QString& accountSqlText);
void bindLineList1(report::Report& r);
void bindLineList2(report::Report& r);

// The texts of the computation form, by object name, for one result and the
// method choice's item text. With method A the eight sub-row texts of ② and ③
// are empty.
std::vector<std::pair<QString, QString>> computationTexts(const TaxGeneralCalc::Result& res,
                                                          const QString& methodItem);

// Sets the text of a report object found by name without regard to case.
void setReportText(report::Report& r, const QString& name, const QString& text);

}  // namespace tax::syohizeifm
