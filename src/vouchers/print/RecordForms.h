#pragma once
// The record forms (調書): one paper record per journal line of a voucher
// range, classed as income or expenditure, placed in the chart's levels and
// printed in one of the union's formats with budget figures, seal titles and
// the names typed on the option form.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/report/DataSet.h"

class QWidget;

namespace core {
class Access;
struct OpenDataSet;
}  // namespace core

namespace report {
class Report;
}

namespace vouchers::recordforms {

inline constexpr int kRegistId = 101;

// The format list "書式選択": 書式１ … 書式１２ as 0 … 11.
enum Format { Format4 = 3, Format8 = 7, Format9 = 8, Format10 = 9, Format12 = 11 };
inline constexpr int kFormatCount = 12;
// The five formats with a printing run.
bool hasRun(int format);

// An account's class flags from the chart (FlgB, FlgC); empty flags read 0.
struct Side {
  int flgB = 0;
  int flgC = 0;
};
inline constexpr int kIncome = 1;
inline constexpr int kExpenditure = 0;
// kIncome, kExpenditure or none for a line of debit and credit accounts.
std::optional<int> kindOf(Side debit, Side credit, bool format4);

struct Options {
  // Regist 101 ('HM')
  QString method = QStringLiteral("現金");    // S4 収入・支出方法
  QString kaikei = QStringLiteral("○○会計");  // S5 会計名称
  QString meisyo;                             // S6 名称
  QString receiptWording;                     // S7 書式１の領収書文言
  QDate issueDate;                            // D1 起票日
  int hideReceiptName = 0;                    // P1
  // Regist2 101 ('AAA')
  QStringList titles = QStringList(8);  // S1 … S8 役職名
  QString codeFrom, codeTo;             // S9, S10
  QString year;                         // S11 年度
  QString remarks;                      // S12 備考
  QStringList pairs = QStringList(6);   // S13 … S18: organisation, person × 3
  int format = 0;                       // P1 書式選択
  int tekiyou1 = 0;                     // P2
  int diagonal = 0;                     // P3 空白印欄には斜線を入れる
  int hideReceipt = 0;                  // P4
  int tekiyou2 = 0;                     // P5
};

// Rows 101 of Regist and Regist2, each only when present; an empty stored
// wording shows the standard one, an empty year text the current year's.
Options loadOptions();
// Writes both rows (appended when missing); a failure on Regist2 is ignored.
void saveOptions(const Options& o);
// "2025年度" for a clock in 2025.
QString currentYearText();

// The activation: Cyosyo of 'WWW' dropped and created anew, HeadM2 of 'HM'
// created when missing (not for a view-only login: it writes nothing of the
// program folder).
void prepareTables(const core::Access& access);

// Range text as a whole number; none for anything else.
std::optional<qint64> rangeNumber(const QString& text);

struct BuildResult {
  int rows = 0;
  std::optional<int> lastDepartment;  // the department of the range's last line
};
// Fills Cyosyo from the journal lines from ≤ SNo ≤ to of the data set, every
// department; for a login held to some departments only the lines of the
// vouchers its access allows (a voucher with a line of another department is
// left out whole). One transaction; database errors throw.
BuildResult build(qint64 from, qint64 to, int format, const core::Access& access);

// The execution sum S of an account: Lkingaku of the lines debiting it
// (side 0) or Rkingaku of those crediting it (side 1), over every department
// and every date, counting nothing when the chart's FlgC of the account is
// not the side; for a login held to some departments only over the vouchers
// its access allows. Raw MONEY units.
qint64 executionSum(const QString& code, int side, const core::Access& access);

// "2023年   4月   5日"
QString phiduke(const QDate& date);

// The rows of Cyosyo in (SNo, SubNo) order with the print-time fields
// Pbumonmei, 予算, 執行予定額累計, 出納済額累計, 執行後予算, Phiduke, LHkamoku,
// RHkamoku (the execution sums as the access sees them); only the rows of one
// kind when asked.
report::DataSet reportRows(const core::Access& access, std::optional<int> kubun = std::nullopt);

QString templatePath(int format, int kubun = kIncome);

// The 書式８ name pair: 0 none chosen, 1 県職, 2 連合, 3 病院.
struct Request {
  Options options;
  QString fromNo, toNo;
  int pairChoice = 0;
  QString departmentName;  // the current department's name, for the file name an export proposes
};
// "調書印刷": builds Cyosyo and previews the format's forms. Returns the
// number of previews. A format without a run and a range that is not a whole
// number are refused with a message. What is read is what dataSet.access
// allows.
int run(const core::OpenDataSet& dataSet, const Request& request, QWidget* parent);

}  // namespace vouchers::recordforms
