#pragma once
// The voucher being entered or corrected, without a window: the voucher list,
// the two modes, loading a voucher into the line array and into the work
// table wkdenpyo ('WWW'), line insert and delete, copy and delete of a voucher,
// and the totals. The entry screen TInput3 reads and writes it.
//
// It keeps the mode (new entry or correction) and the number shown; of the
// data set as opened it reads the lines per voucher, the numbering and the
// tax labels. Deleting a voucher is refused while the data set is locked.
//
// What the login may touch is the data set's access: the list leaves out
// every voucher holding a line of a department it does not allow (with one
// numbering series the list is the whole journal), such a voucher is neither
// loaded, copied nor deleted, and a view-only login deletes nothing.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>
#include <memory>
#include <optional>

#include "core/session/OpenDataSet.h"
#include "platform/db/Amount.h"
#include "platform/db/ChangeStamp.h"
#include "vouchers/VoucherLine.h"

namespace db {
class ForwardReader;
}

namespace vouchers {

class VoucherEntry {
 public:
  struct Listed {
    int SNo = 0;
    QDate hizuke;
  };
  struct Totals {
    Amount debit;
    Amount credit;
    Amount difference() const { return Amount::fromRaw(checked::sub(debit.raw(), credit.raw())); }
  };

  explicit VoucherEntry(const core::OpenDataSet& dataSet);

  // The data set as opened; taken again where it may have changed (the
  // numbering, after the voucher tools).
  const core::OpenDataSet& dataSet() const { return dataSet_; }
  void setDataSet(const core::OpenDataSet& dataSet) { dataSet_ = dataSet; }

  // Grid rows that fit a screen this many pixels high.
  static int gridRows(int screenHeight);
  // The label of a tax class typed as text; empty for an empty class or one
  // outside the label table.
  static QString taxLabel(const std::array<QString, 51>& labels, const QString& taxClass);
  // "%17.0n": thousands separators, no decimals, right-aligned in 17 characters.
  static QString totalText(const Amount& amount);

  // ---- set-up ----
  // wkdenpyo dropped and created again.
  void recreateWorkTable();
  // The journal can be read (a test open).
  bool journalReadable() const;

  // ---- the screen's department (DenBumonCode) ----
  int department() const { return department_; }
  void setDepartment(int code) { department_ = code; }

  // ---- the voucher list (distinct number and date, in number order) ----
  // Read again: the whole journal with one series, the department's vouchers
  // with per-department numbering; in either, only the vouchers the access
  // allows (a login allowed every department reads them without a filter). The position stays
  // within the list. Where nothing has changed the journal, the department or the numbering since
  // the list was read, the list stands as it is (a large journal has hundreds
  // of thousands of vouchers).
  //
  // A large journal's list is read on a worker thread, on a read-only
  // connection of its own, while the caller goes on (a new voucher needs no
  // list): every use of the list or the position below waits for that read
  // and then sees what a read in openList() would have given; last() alone is
  // remembered until the list is there. Only where the data set's connection
  // has written nothing uncommitted.
  void openList();
  // Whether the list is there (not being read on the worker).
  bool listRead() const;
  // The list outlives the entry: the next entry takes it where nothing has
  // changed the journal, the department or the numbering since it was read.
  // Read ahead here, on a worker, the list an entry of the department would
  // read (a large journal's only): the program does so once the data set is
  // open, so that the entry screen opens with its list there.
  static void readAhead(const core::OpenDataSet& dataSet, int department);
  // Lets go of the list kept or being read ahead (the program closing).
  static void dropKept();
  // A write on the data set's connection, just committed, that changed the
  // journal's lines of these voucher numbers only, the connection's stamp
  // taken just before it, under this numbering (head PM1): a list kept of the
  // journal as it stood then follows (those numbers read again when an entry
  // takes it). Any other write leaves the kept list behind, to be read again.
  static void journalWritten(int renbanMode, const db::ChangeStamp& before,
                             const QList<int>& numbers);
  // The journal size (its rowid span) from which the list is read on a worker;
  // tests lower it, 0 restores it.
  static void setBackgroundListFrom(qint64 rows);
  ~VoucherEntry();
  VoucherEntry(const VoucherEntry&) = delete;
  VoucherEntry& operator=(const VoucherEntry&) = delete;
  // Whether nothing has changed the journal since the list was read: taken
  // just before a voucher is written, for listWritten().
  bool listUnchanged() const;
  // The list after voucher `number` was written on the data set's connection,
  // as openList() would read it now. Where that write was the only change of
  // the journal since the list was read (listUnchanged() before it, and no
  // other connection has committed since), only the number's entries are read
  // again and put in place. Otherwise the whole list is read again.
  void listWritten(int number, bool onlyThisWrite);
  const QList<Listed>& list() const {
    awaitList();
    return list_;
  }
  int position() const {
    awaitList();
    return position_;
  }
  void setPosition(int index);
  void first() { setPosition(0); }
  void prior() { setPosition(position() - 1); }
  void next() { setPosition(position() + 1); }
  void last();
  // The listed voucher's number; 0 on an empty list.
  int listedNumber() const;
  // Walks the list from the first voucher to the one whose number text is this
  // text; stays on the last voucher when none is. False when none matched.
  // (A number as it is written is found by halving the list.)
  bool locate(const QString& numberText);

  // ---- modes and loading ----
  bool isNewEntry() const;
  void setNewEntry(bool on);
  // Loads by the mode: a fresh voucher with the next number, or the listed
  // voucher (a listed voucher without lines switches to new entry). Then
  // wkdenpyo is refilled.
  void DataGet();
  int voucherNo() const { return number_; }
  // The number shown (the writer sets the number a new voucher was written under).
  void setVoucherNo(int number) { number_ = number; }

  // The lines the stored voucher shown has in the journal (0 for a new
  // voucher). A voucher stored with more lines than the screen holds (an
  // older import) is shown cut to them, and may then be neither corrected nor
  // copied: writing it would replace all of its lines by those shown.
  int storedLines() const { return storedLines_; }
  bool cutShort() const { return storedLines_ > maxGyou(); }
  // The refusal of such a voucher; of the voucher shown.
  static QString tooLongText(int voucherNo, int lines, int shown);
  QString cutShortText() const { return tooLongText(voucherNo(), storedLines_, maxGyou()); }

  // The line array and the voucher's head.
  VoucherDraft& draft() { return draft_; }
  const VoucherDraft& draft() const { return draft_; }
  QDate date() const { return date_; }
  void setDate(const QDate& date) { date_ = date; }
  bool seiri() const { return seiri_; }        // "整理伝票"
  bool mikessai() const { return mikessai_; }  // "未決済伝票"
  void setMarks(bool seiri, bool mikessai) {
    seiri_ = seiri;
    mikessai_ = mikessai;
  }

  // ---- the work table ----
  // wkdenpyo emptied and refilled with one row per used element of the array.
  void fillWorkTable();
  // Its rows in line order.
  QList<TDenpyou3> workRows() const;
  // Writes one row back (found by its line number).
  void putWorkRow(const TDenpyou3& line);
  Totals totals() const;

  // ---- line and voucher operations ----
  // Inserts an empty line before line n. Refused with the system's message when
  // n is the last line or the last line has a code.
  bool insertLine(int n);
  // Deletes line n; the lines below move up and an empty last line is appended.
  void deleteLine(int n);
  // The shown voucher becomes a new voucher with a provisional number.
  // Refused with its message (false) for a voucher shown cut short.
  bool copyVoucher();
  // Deletes every line of the shown voucher from the journal, brings the list
  // up to date (listWritten), keeps the old position (or the current one) and
  // loads. False when the data set is locked, and (after its message) for a
  // view-only login or a voucher holding a line of a department the access
  // does not allow.
  bool deleteVoucher(bool locked);

  // The access does not allow this voucher (a line of a department it does
  // not allow); false for a login allowed every department, without a read.
  bool refused(int number) const;

 private:
  // What the list was read on: the data set's connection (its opening, the
  // commits of other connections, the rows this one changed, the schema), the
  // numbering, the department and the access; taken before the list's read.
  struct ListStamp {
    db::ChangeStamp data;
    int renbanMode = -1;
    int department = -1;
    core::Access access;
    bool known() const { return data.known(); }
    bool operator==(const ListStamp&) const = default;
  };
  ListStamp stampNow() const;
  // The first entry whose number is not below `number`, by halving (the list
  // in number order, listOrdered_).
  qsizetype firstListedFrom(int number) const;
  // The list's entries (number and date, in number order; the department's
  // with per-department numbering), of these numbers where given.
  db::ForwardReader readList(const QList<int>& numbers = {}) const;
  QString listStatement(const QList<int>& numbers, QVariantList* binds) const;
  // The list read on a worker; its read, once finished, put in place.
  struct PendingList;
  bool startBackgroundList(const ListStamp& stamp);
  // The list kept between entries, and the read ahead.
  struct Kept;
  static Kept& kept();
  // Takes the kept list, or the read ahead, where it is of the journal as it
  // stands (now); false where there is none such.
  bool takeKept(const ListStamp& now);
  // Leaves this entry's list, or its read still under way, to the next entry.
  void keep();
  // The entries of these numbers read again and put in place (the list in
  // number order).
  void readNumbersAgain(QList<int> numbers);
  void readListNow(const ListStamp& now) const;
  void awaitList() const;

  int maxGyou() const;
  void loadNew();
  bool loadStored(int sno);
  void emptyDraft(int sno);

  core::OpenDataSet dataSet_;
  int department_ = 0;
  bool newEntry_ = true;  // a new voucher, or the correction of a stored one
  int number_ = 0;        // the voucher number shown
  // The list's state; completed by awaitList() once a read on the worker ends.
  mutable QList<Listed> list_;
  mutable ListStamp listStamp_;
  mutable bool listOrdered_ = false;  // every number a whole number, in ascending order
  mutable int position_ = -1;
  mutable std::unique_ptr<PendingList> pending_;
  mutable bool lastWhenRead_ = false;  // last() asked while the list was being read
  // A voucher located by its number while the list was being read: shown at
  // once, its place in the list taken once the list is read.
  mutable std::optional<int> locatedWhenRead_;
  // The place of the first entry of a number, or of its text; false (the
  // place unchanged) where none is.
  bool placeOf(const QString& numberText) const;
  VoucherDraft draft_{};
  QDate date_;
  bool seiri_ = false;
  bool mikessai_ = false;
  int storedLines_ = 0;
};

}  // namespace vouchers
