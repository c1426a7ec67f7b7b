#pragma once
// The property inventory of a data set: table `zaisan` of the data folder,
// the balance-sheet accounts with their year-end balances from the work
// accounts of the last statements computation, a free note per row, and the
// closing net-assets row "正味財産".
//
// Every opening refreshes the list: rows from code 30000 up are dropped, the
// account rows are taken over from the work accounts (notes and kin0..kin2
// kept), rows without a note whose code is no account of the chart are
// dropped, and a new closing row (highest code + 1) carries assets − liabilities.
// The refresh is computed in memory and written in one transaction; in a
// view-only session or on a locked data set it is only computed and nothing
// is written.

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

#include "platform/db/Amount.h"

namespace core {
struct OpenDataSet;
}

namespace books {

// A row of `zaisan`. A null code or flag is stored as NULL.
struct Row {
  QString code;
  QString name;  // 科目名
  QVariant flgA, flgB, flgC;
  Amount balance;  // 残高
  QString note;    // 注記
  Amount kin0, kin1, kin2;
  friend bool operator==(const Row&, const Row&) = default;
};

// A balance-sheet row of the work accounts.
struct Account {
  QString code;
  QString name;
  QVariant flgA, flgB, flgC;
  Amount closing;  // 残高合計
};

inline constexpr qint64 kDroppedFrom = 30000;
inline const QString kClosingName = QStringLiteral("正味財産");

// Code width in digits and note width in characters and bytes (the column's).
inline constexpr int kCodeDigits = 5;
inline constexpr int kNoteChars = 60;
inline constexpr int kNoteBytes = 100;
inline constexpr int kNameBytes = 40;

// True in a view-only session and on a locked data set: nothing is written.
bool readOnly(const core::OpenDataSet& ds);
// Why a write was refused (lock or view-only).
QString readOnlyMessage(const core::OpenDataSet& ds);

// The value of a code made of digits only (blanks around allowed); nullopt
// for any other code, which never counts as 30000 or more.
std::optional<qint64> numericCode(const QString& code);

// The refresh on rows already read: stored rows of `zaisan`, the work
// accounts in code order, the codes of the data folder's chart. Returns the
// new rows in code order.
QList<Row> refreshed(QList<Row> stored, const QList<Account>& accounts,
                     const QSet<QString>& chartCodes);

// `zaisan` in code order; empty when the table does not exist.
QList<Row> storedRows();
// The work accounts of the balance sheet below code "30000", in code order.
QList<Account> workAccounts();
// The account codes of the data folder's chart.
QSet<QString> chartCodes();

// The refresh of an opening. write: create `zaisan` when missing and store
// the rows in one transaction (rolled back on error, which throws db::DbError);
// otherwise nothing is written. Returns the rows in code order.
QList<Row> refresh(bool write);

// Refusals of typed values; empty when accepted.
QString refusalOfCode(const QString& code);  // 1 to 5 digits
QString refusalOfName(const QString& name);  // at most 40 bytes
QString refusalOfNote(const QString& note);  // at most 60 characters and 100 bytes

// Writes of the grid, each one statement on `zaisan`. A locked or view-only
// data set (as it stands at the write), a refused code or a code already used
// fails with its message (failWith); database errors throw db::DbError.
void insertRow(const Row& row, const core::OpenDataSet& ds);
void updateRow(const QString& oldCode, const Row& row, const core::OpenDataSet& ds);
void deleteRow(const QString& code, const core::OpenDataSet& ds);

// The rows the print lists: a non-zero balance, in code order.
QList<Row> printedRows(const QList<Row>& rows);

}  // namespace books
