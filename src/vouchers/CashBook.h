#pragma once
// The cash and deposit book ("現金・預金入力"): the receipts and payments of one
// fund account (kamoku FlgG 1), optionally of one of its sub-accounts, for one
// department and a period. Every row is one simple journal line of denpyou1
// ('AAA'), the same amount on both sides: a receipt puts the fund account on
// the debit side, a payment on the credit side.
//
// A line the book writes for the first time gets the default tax classes
// (kamoku FlgF) of its two accounts, as the entry screen gives them; a stored
// line keeps its classes, whatever the book changes in it.
//
// The rows are held here, in the order of the grid. The class shows its messages through ui() and
// never writes while the data set is locked: every save is then a successful no-op, and adding or
// deleting rows is refused. What the book reads of the open data set (the lock, the lines a
// voucher holds) comes with each call that may write, as it stands at that moment.
//
// Saving walks the listed rows in order and stops at the first row that is
// incomplete, has the "???" sub-account, a date before 会計期首, or (for
// department 0) a counter account that is not apportioned to every department;
// the rows before it are written. The walk runs in one transaction, committed
// at the stop or at the end; an error of the database rolls it back and counts
// as a failed save.
//
// The book remembers the stored form of the lines it loaded or wrote, and the
// four sums of the figures from their last whole pass (for a large journal,
// read on a worker from the load on), with a stamp of the data set's
// connection. While nothing else has written since, a save writes only the
// rows whose line would change and brings the sums up to date from those rows
// alone; otherwise every row is written and the sums are read over the whole
// journal again.
//
// What the login may touch (core::Access): a department it may not use shows
// no row, and where it is held to some departments a voucher holding a line
// of a department it may not use is left out of the rows (the four figures
// stay the sums of the department's own lines). The writers take the access
// with the open data set: nothing is written into a department not allowed,
// and a view-only login writes nothing (refused with its message).

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/session/Access.h"
#include "platform/db/Amount.h"
#include "platform/db/ChangeStamp.h"

namespace core {
struct OpenDataSet;
}

namespace vouchers {

struct CashRow {
  int SNo = 0;  // 0: none yet
  int Sub_No = 0;
  QDate hizuke;
  QString BCode;
  QString kamokumei;
  QString BHcode;
  QString hojomei;
  Amount Ikingaku;  // receipt
  Amount Okingaku;  // payment
  QString tekiyou1;
  QString tekiyou2;
  QString ACode;
  QString AHCode;
  int FlgT = 0;
};

// An account as the book needs it.
struct CashAccount {
  QString code;
  QString name;
  int FlgC = 0;
  int FlgD = 0;
};

class CashBook {
 public:
  // Told of every write of the book, just committed on the data set's
  // connection, that changed the journal's lines of these voucher numbers
  // only, with the connection's stamp taken just before it (the entry
  // screen's kept voucher list follows it).
  using JournalWritten =
      std::function<void(const db::ChangeStamp& before, const QList<int>& numbers)>;
  explicit CashBook(JournalWritten journalWritten = {});

  // The selection.
  int department() const { return department_; }
  void setDepartment(int department) { department_ = department; }
  const QString& fund() const { return fund_; }
  const QString& fundSub() const { return fundSub_; }
  // The fund account and its sub-account (the first one when the account
  // has sub-accounts and none is given).
  void setFund(const QString& code);
  void setFundSub(const QString& sub) { fundSub_ = sub; }
  QDate from() const { return from_; }
  QDate to() const { return to_; }
  void setPeriod(const QDate& from, const QDate& to);

  // Lists of the selectors.
  static QList<CashAccount> fundAccounts();  // FlgG 1, in code order
  // (hojo_CD, 補助科目名) of an account of the data set, in code order.
  static QList<std::pair<QString, QString>> subAccounts(const QString& account);
  static std::optional<CashAccount> account(const QString& code);
  // True when the account's anbunwari 合計 is 1000.
  static bool apportioned(const QString& code);
  // 補助科目名 of a counter sub-account.
  static QString subAccountName(const QString& account, const QString& sub);

  // Loading (getdata): the rows of the selection the access allows, the
  // count. Without an access, the one of the last load (every department
  // before the first).
  void getdata(const core::Access& access);
  void getdata();
  bool loaded() const { return loaded_; }
  const QList<CashRow>& rows() const { return rows_; }
  // A row to change (the change counts as unsaved).
  CashRow& row(int index) {
    unsaved_ = true;
    return rows_[index];
  }
  // True when the rows hold what the journal does not: cells changed or rows
  // added since the last load or successful save.
  bool unsaved() const { return unsaved_; }
  // Every loaded row of the fund account whichever sub-account, with the
  // rows added since.
  int count() const { return hiddenRows_ + int(rows_.size()); }

  // Saving (putdata): true when saved (always while locked).
  bool putdata(const core::OpenDataSet& ds);
  bool lastSaveFailed() const { return incomplete_ || invalidSub_; }
  void clearIncomplete() { incomplete_ = false; }

  // A new voucher row at the end ("新規伝票"): saves first; the index of the
  // new row, or nullopt when the save failed or the data set is locked.
  std::optional<int> newVoucher(const core::OpenDataSet& ds, const QDate& carried = QDate());
  // A line added to the voucher of a row ("枝番追加"): the index of the new
  // row; a new voucher when the voucher has its last line, after the message.
  // nullopt when nothing was added.
  std::optional<int> addLine(const core::OpenDataSet& ds, int current,
                             std::optional<int> capturedSNo = {}, QDate capturedDate = QDate());
  // Deletes a row after the question ("削　除"), saves and renumbers the
  // voucher's lines. Whatever the answer, the fund sub-account goes back to
  // the first one and the book is reloaded, except where that would throw
  // away unsaved rows: after No, and after a save that failed (the line is
  // then deleted without renumbering), the rows stay as they are. False when
  // nothing was deleted.
  bool deleteRow(const core::OpenDataSet& ds, int index);
  // The grid's own record deletion (Ctrl+Del), after its question: the row
  // and its stored journal line go; the voucher's other lines keep their
  // numbers, and nothing is saved or reloaded. False when nothing was deleted.
  bool deleteRecord(const core::OpenDataSet& ds, int index);

  // The checks made when a row is posted (after the first load): true when
  // the date was put back to the voucher's.
  bool post(const core::OpenDataSet& ds, int index);
  // Stores a counter account code typed or picked: name, sub-account name.
  void setCounter(int index, const QString& code);
  void setCounterSub(int index, const QString& sub);

  // The four figures ("再  計  算"), whole yen.
  struct Figures {
    qint64 kurikoshi = 0, receipts = 0, payments = 0, balance = 0;
  };
  Figures figures() const;
  // Saves, then computes; nullopt when the save failed.
  std::optional<Figures> recalc(const core::OpenDataSet& ds);

  static QString rowName(const CashRow& row);  // "57-2"

  // For tests: off, the book remembers nothing between calls: every save
  // writes every row, and the figures are read over the whole journal.
  static void setKeeping(bool on);

  // The grid's own new row below the last one: an empty row without a number
  // that remembers the row the user came from (its number and date). Enter
  // on it asks whether it joins that voucher. nullopt while locked.
  std::optional<int> startBlankRow(const core::OpenDataSet& ds, int current);
  struct Capture {
    int SNo = 0;
    QDate hizuke;
  };
  const std::optional<Capture>& capture() const { return capture_; }
  // Removes a row from the grid only (the empty row, or nothing stored).
  void dropRow(int index);
  // Enter on the empty row: Yes joins the captured voucher, No starts a new
  // one; the index of the row made, or nullopt.
  std::optional<int> resolveBlankRow(const core::OpenDataSet& ds, int index, bool join);

 private:
  int numberFor() const;
  // A write the access refuses (view-only, or a department not allowed):
  // true after its message.
  bool writeRefused(const core::OpenDataSet& ds) const;
  CashRow newRow(int sno, int subNo, const QDate& date) const;
  static int highestLine(int sno);
  // Deletes the stored journal line of a row (none for a new row).
  static void deleteStored(const CashRow& row);

  // What the remembered state was taken on: the data set's connection
  // (nothing known where it is not bound).
  using Stamp = db::ChangeStamp;
  // A stored line's key: the voucher number, its line number and department.
  struct LineKey {
    int sno = 0, sub = 0, flgT = 0;
    bool operator==(const LineKey&) const = default;
    friend size_t qHash(const LineKey& k, size_t seed = 0) noexcept {
      return qHashMulti(seed, k.sno, k.sub, k.flgT);
    }
  };
  // The selection the four sums are of.
  struct SumsOf {
    int department = 0;
    QString fund, fundSub;
    QDate from, to, start;
    bool operator==(const SumsOf&) const = default;
  };
  SumsOf sumsOfNow(const QDate& start) const;
  struct Remembered {
    Stamp stamp;
    // Lines as stored, in the form the book writes them (the values of a
    // save's statement): only lines whose stored form is exactly that.
    QHash<LineKey, QVariantList> lines;
    // The four sums in units: receipts and payments before the period from
    // the year's start, and within it.
    std::optional<std::pair<SumsOf, std::array<qint64, 4>>> sums;
  };
  void forget() const { remembered_ = Remembered(); }
  // The four sums read on a worker from the load on (large journals only),
  // taken into what the book remembers when first needed.
  struct PendingSums;
  void startSums(const Stamp& stamp) const;
  void settle() const;

  JournalWritten journalWritten_;
  core::Access access_;  // of the last load
  int department_ = 0;
  QString fund_, fundSub_;
  QDate from_, to_;
  QList<CashRow> rows_;
  int hiddenRows_ = 0;
  bool loaded_ = false;
  bool incomplete_ = false;
  bool invalidSub_ = false;
  bool unsaved_ = false;
  std::optional<Capture> capture_;
  mutable Remembered remembered_;
  mutable std::shared_ptr<PendingSums> pending_;
};

}  // namespace vouchers
