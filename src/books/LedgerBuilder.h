#pragma once
// The account ledger (総勘定元帳) is kept nowhere: after the period dialog of
// the ledger has rebuilt the work journal and the work accounts of the current
// department, the builders here turn the work journal's lines (read once for
// all the ledgers asked, see LedgerJournal) into the rows of the work table
// WTBL2 (in the work folder's scratch file, db::kScratchSchema: the rows are
// built afresh for each screen and print, and are not synced to the disk),
// one ledger after the other. Each ledger is the
// group of rows sharing Bumonmei (the 5-character account code, or account
// code + sub-account code): a carry-forward row (SNo 0), the journal rows of
// the period in date order with the counter account and the running balance,
// a subtotal row (Flg 1) at each change of month and at the end, and a total
// row.
//
// Row numbers: SNo = k + r, r the 0-based position of the line among the
// period's lines of the ledger (also those the options leave out), k a counter
// that starts at 1 and goes up before each journal and each subtotal row.
// The date shows on the first shown row of each date; the balance shows on
// the last shown row of each date (it stays empty while the next line shown
// has the same date); the lines the options leave out move no balance.
//
// WTBL2 has no key: readers read it in rowid order (the order written). A
// build writes in one transaction on 'WWW' and shows no message; a database
// error propagates (db::DbError) and leaves WTBL2 as it was before the build.

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/tables/Work_WTBL2.h"

namespace core {
struct Scope;
}

namespace books {

struct JournalLine;
class LedgerJournal;
struct LineFilter;

// The ledger's state, shared by the builders, the ledger screen and its print
// (program-wide, like the unit variables of the ledger's unit).
struct State {
  QString MotoCode;          // account code (5 characters)
  QString MotoHojo;          // sub-account code; empty while an account ledger is shown
  QString MotoFlgC = "0";    // normal side of the account: "0" debit, "1" credit
  int MotoMode = 0;          // next build: 0 one ledger, 1 every account/sub-account, 2 a range
  QString MotoFrom, MotoTo;  // account codes bounding mode 2
  QString MotoHojoFrom,
      MotoHojoTo;    // account + sub-account codes bounding mode 1 of the sub-account builder
  int MotoKind = 0;  // the last build: 1 accounts, 2 sub-accounts
};
State& state();

// What the builders read of the last computation.
struct Options {
  int bumonMode = 1;      // 0 summary department (lines of FlgT 0 are left out)
  int seiriMode = 0;      // 1 adjusting lines (FlgU 1) not shown, 2 only they are
  int mikessaiMode = 0;   // 1 unsettled lines (FlgV 1) not shown
  bool naitoriF = false;  // internal transactions (FlgW not 0) left out of every ledger
};
// The options of a computation's scope, with the period dialog's naitoriF.
Options optionsOf(const core::Scope& scope, bool naitoriF);

// The figures of the last ledger built: journal rows, total debit, total
// credit and closing balance (raw money units).
struct Figures {
  int count = 0;
  qint64 debit = 0;
  qint64 credit = 0;
  qint64 balance = 0;
  // Of an account ledger: its journal rows with a side of the account that
  // none of the account's sub-account ledgers lists (no sub-account code, or
  // a code the work sub-accounts do not hold).
  int withoutSubAccount = 0;
};
// "%.0n": thousands separators, no decimals.
QString figureText(qint64 raw);

inline const QString kTable = core::tables::work::WTBL2::kTable.name();
inline const QString kCarryForward = QStringLiteral("繰越");
inline const QString kSubCarryForward = QStringLiteral("繰り越し");
inline const QString kTotal = QStringLiteral("　　　　合　　　計");
inline const QString kCompound = QStringLiteral("諸　口");
// " ＊＊ 04 月　計　＊＊"
QString monthSubtotalText(int month);

class LedgerBuilder {
 public:
  // Ledgers of the journal lines dated from … to (the period the work
  // accounts were computed for).
  LedgerBuilder(State& state, Options options, const QDate& from, const QDate& to);
  // Ledgers for a computation's scope: its options (with the period dialog's
  // naitoriF) and its period.
  LedgerBuilder(State& state, const core::Scope& scope, bool naitoriF);

  // MotoMake: the account ledgers of MotoMode (0 MotoCode; 1 every posting
  // account; 2 the posting accounts from MotoFrom to MotoTo) into a new WTBL2.
  Figures MotoMake();
  // HojoMotoMake: the sub-account ledgers of MotoMode (0 MotoCode + MotoHojo
  // with MotoFlgC; 1 every sub-account from MotoHojoFrom to MotoHojoTo) into
  // the emptied WTBL2.
  Figures HojoMotoMake();

  // Called on the caller's thread before each ledger's rows are written (the
  // screen lets window messages through there); the rows are made on a worker
  // thread meanwhile.
  std::function<void()> beforeLedger;

  // The layout of WTBL2 (dropped and created by MotoMake).
  static void createTable();

 private:
  struct Ledger;
  LineFilter lineFilter() const;
  void buildAll(const std::vector<Ledger>& ledgers, bool subAccounts, Figures& figures);
  bool write(const std::vector<Ledger>& ledgers, const QString& table, LedgerJournal& journal,
             const struct Names& names, Figures& figures);
  void makeRows(const std::vector<Ledger>& ledgers, LedgerJournal& journal,
                const struct Names& names, class RowSink& rows, Figures& made);
  void build(const Ledger& ledger, class LedgerLines& lines, const struct Names& names,
             class RowSink& out, Figures& figures);

  State& s_;
  Options o_;
  QString from_, to_;  // the period, as stored
};

}  // namespace books
