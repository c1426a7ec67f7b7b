#pragma once
// The voucher forms' page builder: the journal lines chosen by department,
// period or number range are copied into WTBL8 of 'WWW', cut into page groups
// (SNo1) of a fixed number of line slots (SNo2), each row with its voucher
// type (FlgC: 0 出金, 1 入金, 2 振替, empty when undetermined). The report
// templates of the voucher print form read WTBL8 in (SNo1, SNo2) order.
//
// Only the lines of the vouchers the login may open are read: a voucher with a
// line of a department the query's access does not allow is left out whole.
// Nothing of the data set is written.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "core/session/Access.h"
#include "platform/report/DataSet.h"

namespace vouchers::voucherpages {

// The layouts of the print form ("選　　　　択"), by their stored index.
enum Layout {
  A4OneVoucher = 0,  // ７仕訳／頁　A4判用紙（１伝票）
  A4TwoVouchers = 1,
  A4Twenty = 2,
  A5Seven = 3,
  B5Seven = 4,
  A5One = 5,
  ByKind = 6,  // 仕訳伝票（入金・出金・振替別）
  B5TwoVouchers = 7,
  ByKindBudget = 8,
  Request = 9,  // 伺い書
  A4One = 10,
};
inline constexpr int kLayoutCount = 11;

// Lines per page group, and whether a voucher's last page is filled up with
// empty slots.
struct Paging {
  int perPage = 7;
  bool fillers = true;
};
Paging pagingOf(int layout);

// The department modes of the line query (TDM.BumonMode).
inline constexpr int kSummaryMode = 0;
inline constexpr int kApportionMode = 999;

// What the line query reads.
struct LineQuery {
  int mode = 1;           // 0 summary, 1..998 input department, 999 automatic apportionment
  int department = 0;     // the input department's code (mode 1..998)
  bool byNumber = false;  // "伝票番号順" (else "日付順")
  QDate from, to;         // date range
  qint64 fromNo = 0, toNo = 0;
  // "自動按分表示" = "しない": every department's lines, each line once.
  bool oncePerLine = false;
  // What the login may read. Held to some departments, the apportionment
  // mode keeps to department 0 even when every line is asked for.
  core::Access access;
  // A further condition on the journal's mark columns, a fixed text written
  // in code (never built from input); empty for none.
  QString marks;
};

// A range text read as a whole number; anything else counts as 0.
qint64 rangeNumber(const QString& text);

// One journal line as it is copied, its values in the stored form.
struct PrintLine {
  qint64 SNo = 0;
  qint64 Sub_No = 0;
  QVariant FlgT;
  QVariantList values;  // kLineColumns, in order
};
// The copied columns of WTBL8 after SNo1, SNo2, SNo and Sub_No (FlgC is the builder's).
extern const QStringList kLineColumns;
// Every column of WTBL8 in table order.
extern const QStringList kColumns;

// The lines of the query, names joined and the department name filled in.
// Database errors throw db::DbError.
std::vector<PrintLine> readLines(const LineQuery& q);
// Drops, in query order, a line that repeats the voucher and line number of
// the line before it and is not a department-0 line.
void dropRepeats(std::vector<PrintLine>& lines);

// One slot of a page group: the index of its line in the query result, or
// none for a filler.
struct Slot {
  int SNo1 = 0;
  int SNo2 = 0;
  qint64 SNo = 0;
  std::optional<int> line;
};
// Cuts the lines (grouped by consecutive voucher numbers) into page groups.
std::vector<Slot> paginate(const std::vector<PrintLine>& lines, const Paging& paging);

// A side's account in the chart: nullopt when the code is empty or not in the
// chart, else its FlgG (null when empty).
using ChartEntry = std::optional<QVariant>;
// The voucher type of one line from its two accounts' chart entries.
std::optional<int> voucherType(const ChartEntry& debit, const ChartEntry& credit);
// Harmonises the types of the rows (in print order, vouchers given by their
// numbers): walking upward from each voucher's last row, a row that differs
// from the voucher's reference type becomes 2 (振替).
void harmonise(const std::vector<qint64>& vouchers, std::vector<std::optional<int>>& types);

// The page title of a type.
QString typeTitle(const QVariant& type);

// Drops and creates WTBL8.
void recreateTable();
// Builds WTBL8 for a layout in one transaction on 'WWW': the query's lines,
// repeats dropped when asked, cut into pages, typed (typeDisplay: "入金・出金・
// 振替別表示" = "あり") and harmonised (every layout but 5). Returns the rows written.
int build(const LineQuery& q, int layout, bool typeDisplay);

// WTBL8 in (SNo1, SNo2) order for the report, with the calculated fields
// L税区分, R税区分 (the tax class as text, empty when none) and PageNo.
report::DataSet reportRows(int layout);
// PageNo of a line for a layout.
QVariant pageNo(const QVariant& subNo, int layout);

}  // namespace vouchers::voucherpages
