#include "books/LedgerBuilder.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "books/LedgerJournal.h"
#include "core/journal/WorkJournal.h"
#include "core/services/Scope.h"
#include "core/services/TextUtils.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_kamoku.h"
#include "platform/db/CellRowsInsert.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/MultiRowInsert.h"
#include "platform/db/PackedRows.h"
#include "platform/text/DisplayFormat.h"
#include "platform/text/TextMap.h"

namespace books {

namespace {

namespace kamoku = core::tables::www::kamoku;
namespace hojo = core::tables::www::hojokamoku;

namespace wt = core::tables::work::WTBL2;

// A row of WTBL2 holds its values in the order of the table's columns.
constexpr std::size_t kWidth = wt::kColumns.size();

// The place of a column's value in a row of WTBL2.
consteval std::size_t cell(const core::tables::Column& column) {
  for (std::size_t i = 0; i < kWidth; ++i)
    if (wt::kColumns[i].plain == column.plain) return i;
  throw "not a column of WTBL2";
}

// A text of 40 characters or more whose 40th is the first half of a surrogate
// pair loses that half (the character would be split).
QString cutPair(const QString& text) {
  if (text.size() >= 40 && text.at(39).isHighSurrogate()) return text.left(39);
  return text;
}

// UTF-16 units of UTF-8 text: a unit for each byte that starts a character,
// two for one that starts a character of four bytes (a pair). Eight bytes are
// counted at a time: in each byte of the word, bit 7 of the masks below tells
// a continuation byte (10xxxxxx) and the start of four bytes (11110xxx).
qsizetype utf16Length(std::string_view s) {
  constexpr std::uint64_t kTop = 0x8080808080808080ULL;
  qsizetype n = 0;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    const std::uint64_t continuation = w & ~(w << 1) & kTop;
    const std::uint64_t four = w & (w << 1) & (w << 2) & (w << 3) & kTop;
    n += 8 - std::popcount(continuation) + std::popcount(four);
  }
  for (const char c : s.substr(i)) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) != 0x80) ++n;
    if (b >= 0xF0) ++n;  // a pair of UTF-16 units
  }
  return n;
}

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

bool isAscii(std::string_view s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A text column of WTBL2 as db::textToSql(text, width) stores it (after
// cutPair where pairCut): empty is NULL, a text too wide is cut. A text that
// fits as it is (two bytes a character at most, one for ASCII) is kept as
// read.
inline bool fitsAsRead(std::string_view utf8, int width, bool pairCut) {
  const qsizetype units = utf16Length(utf8);
  return (!pairCut || units < 40) &&
         (units * 2 <= width || (qsizetype(utf8.size()) <= width && isAscii(utf8)));
}

db::Cell textCell(std::string_view utf8, int width, bool pairCut = false) {
  if (utf8.empty()) return db::Cell();
  if (fitsAsRead(utf8, width, pairCut)) return db::Cell::ofText(utf8);
  QString t = qtext(utf8);
  if (pairCut) t = cutPair(t);
  return db::Cell::of(db::textToSql(t, width));
}

db::Cell textCell(const QString& text) { return db::Cell::ofText(text.toStdString()); }

// textCell(utf8, width, pairCut) as a value of the last row.
void setText(db::PackedRows& row, std::size_t column, std::string_view utf8, int width,
             bool pairCut = false) {
  if (utf8.empty())
    row.setNull(column);
  else if (fitsAsRead(utf8, width, pairCut))
    row.setText(column, utf8);
  else
    row.set(column, textCell(utf8, width, pairCut));
}

void setMoney(db::PackedRows& row, std::size_t column, std::optional<qint64> raw) {
  if (raw)
    row.setInteger(column, *raw);
  else
    row.setNull(column);
}

// The first 10 characters of a stored date.
std::string dateOf(std::string_view stored) {
  if (stored.size() <= 10) return std::string(stored);
  bool ascii = true;
  for (std::size_t i = 0; i < 10 && ascii; ++i)
    ascii = static_cast<unsigned char>(stored[i]) < 0x80;
  if (ascii) return std::string(stored.substr(0, 10));
  return qtext(stored).left(10).toStdString();
}

int monthOf(std::string_view isoDate) {
  if (isoDate.size() >= 7 && isoDate[5] >= '0' && isoDate[5] <= '9' && isoDate[6] >= '0' &&
      isoDate[6] <= '9' && static_cast<unsigned char>(isoDate[4]) < 0x80)
    return (isoDate[5] - '0') * 10 + (isoDate[6] - '0');
  return qtext(isoDate).mid(5, 2).toInt();
}

}  // namespace

using CellByText = textmap::FlatTextMap<db::Cell>;

// The names of the work accounts and sub-accounts as the ledger shows them:
// the counter account's name without its full-width blanks, cut to 40 bytes;
// a sub-account's name cut to 20 bytes (NULL where there is none).
struct Names {
  CellByText counter;  // account code → name
  CellByText sub;      // account code + '\x1f' + sub-account code → name

  static std::string subKey(std::string_view code, std::string_view hojo) {
    std::string k(code);
    k += '\x1f';
    k += hojo;
    return k;
  }
  static const db::Cell& orNone(const db::Cell* found) {
    static const db::Cell none;
    return found ? *found : none;
  }
  const db::Cell& counterOf(std::string_view code, bool null) const {
    static const db::Cell none;
    return null ? none : orNone(counter.find(code));
  }
  // The name of a sub-account of the work sub-accounts, or null when it has
  // none there.
  const db::Cell* subOf(std::string_view code, bool codeNull, std::string_view hojo,
                        bool hojoNull) const {
    if (codeNull || hojoNull || sub.empty()) return nullptr;
    return sub.find(code, '\x1f', hojo);
  }

  static Names load() {
    Names n;
    {
      db::ForwardReader r(db::WWW,
                          QStringLiteral("SELECT %1, %2 FROM %3")
                              .arg(kamoku::code.sql(), kamoku::科目名.sql(), kamoku::kTable.sql()));
      while (r.next())
        if (!r.isNull(0))
          n.counter.emplace(std::string(r.text(0)),
                            db::Cell::of(db::textToSql(ZenSpaceTrim(qtext(r.text(1))), 40)));
    }
    db::ForwardReader r(db::WWW, QStringLiteral("SELECT %1, %2, %3 FROM %4")
                                     .arg(hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(),
                                          hojo::補助科目名.sql(), hojo::kTable.sql()));
    while (r.next())
      if (!r.isNull(0) && !r.isNull(1))
        n.sub.emplace(subKey(r.text(0), r.text(1)),
                      db::Cell::of(db::textToSql(qtext(r.text(2)), 20)));
    return n;
  }
};

// Rows of WTBL2 in order, handed over in batches from the thread that makes
// them to the thread that writes them (the one of the connection). At most a
// few batches wait: a maker that runs ahead waits for the writer. A batch
// starts where a ledger starts; what the maker throws ends its rows and is
// rethrown by the writer where the rows end.
class RowSink {
 public:
  struct Batch {
    int ledger = -1;  // the ledger whose rows start here (-1: none)
    // The rows written before past the first `keep` are void: they are
    // deleted first (the table emptied where none is kept).
    bool restart = false;
    std::size_t keep = 0;
    db::PackedRows rows{kWidth};
    std::exception_ptr error;
    bool readAgain = false;  // the error: the lines could not be read as they came
    bool last = false;
  };
  struct Stopped {};  // thrown to the maker once the writer has given up

  RowSink() = default;

  // The maker's side.
  void startLedger(int ledger) {
    hand();
    batch_.ledger = ledger;
  }
  // The rows whose last is a new row, all NULL (in the room of a batch
  // written before where there is one).
  db::PackedRows& newRow() {
    if (batch_.rows.rows() >= kBatchRows) hand();
    batch_.rows.addRow();
    ++made_;
    return batch_.rows;
  }
  // The rows added so far.
  std::size_t made() const { return made_; }
  // The rows added so far past the first `keep` are void; those that follow
  // are written in their place. A ledger start not yet handed over stays with
  // the rows.
  void restart(std::size_t keep = 0) {
    if (made_ - batch_.rows.rows() < keep)
      hand();  // some rows to keep are here: the writer deletes those after them
    else
      batch_.rows.clear();
    batch_.restart = true;
    batch_.keep = keep;
    made_ = keep;
    push(std::move(batch_));
    batch_ = spare();
  }
  void finish(std::exception_ptr error, bool readAgain = false) {
    batch_.error = std::move(error);
    batch_.readAgain = readAgain;
    batch_.last = true;
    push(std::move(batch_));
  }

  // The writer's side: the next batch, waiting for it.
  Batch next() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !queue_.empty(); });
    Batch b = std::move(queue_.front());
    queue_.pop_front();
    changed_.notify_all();
    return b;
  }
  // A batch written: its rows are let go on the maker's thread.
  void giveBack(Batch&& b) {
    std::lock_guard<std::mutex> lock(mutex_);
    spent_.push_back(std::move(b));
  }
  // The writer gives up: the maker stops at its next batch.
  void stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

 private:
  static constexpr std::size_t kBatchRows = 2052;  // about 0.7 MB a batch, its texts with it
  static constexpr std::size_t kWaiting = 4;

  void hand() {
    if (batch_.rows.empty() && batch_.ledger < 0) return;
    push(std::move(batch_));
    batch_ = spare();
  }
  // An empty batch, with the room of one written before where there is one.
  Batch spare() {
    Batch next;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!spent_.empty()) {
      next.rows = std::move(spent_.front().rows);
      next.rows.clear();
      spent_.pop_front();
    }
    return next;
  }
  void push(Batch&& b) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || queue_.size() < kWaiting; });
    if (stopped_) throw Stopped();
    queue_.push_back(std::move(b));
    changed_.notify_all();
  }

  Batch batch_;
  std::size_t made_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Batch> queue_;
  std::deque<Batch> spent_;
  bool stopped_ = false;
};

namespace {

// The rows of one ledger as they are made: the running balance, the sums of
// the month and of the period.
class LedgerRows {
 public:
  LedgerRows(RowSink& out, const Names& names, const QString& code, const QString& hojo,
             bool subAccount, bool credit, qint64 opening)
      : out_(out),
        names_(names),
        bumonmei_(textCell(code + hojo)),
        code_(code.toStdString()),
        hojo_(hojo.toStdString()),
        subAccount_(subAccount),
        credit_(credit),
        balance_(opening),
        compoundCell_(textCell(kCompound)) {}

  // The carry-forward row of the opening balance (SNo 0).
  void carryForward(const QString& text, const QVariant& opening) {
    row_ = &out_.newRow();
    row_->setInteger(cell(wt::SNo), 0);
    row_->set(cell(wt::tekiyou1), db::Cell::of(db::textToSql(text, 50)));
    row_->set(cell(wt::zandaka), db::Cell::of(opening));
    row_->set(cell(wt::Bumonmei), bumonmei_);
  }

  void subtotal(qint64 sNo, int month) {
    row_ = &out_.newRow();
    row_->setInteger(cell(wt::SNo), sNo);
    row_->set(cell(wt::tekiyou1), textCell(monthSubtotalText(month)));
    row_->setInteger(cell(wt::Lkingaku), monthDebit_);
    row_->setInteger(cell(wt::Rkingaku), monthCredit_);
    row_->setInteger(cell(wt::zandaka), balance_);
    row_->setInteger(cell(wt::Flg), 1);
    row_->set(cell(wt::Bumonmei), bumonmei_);
  }

  void newMonth() { monthDebit_ = monthCredit_ = 0; }

  // The row of a shown journal line; the balance shows unless the shown line
  // following it has the same date.
  void line(const JournalLine& x, qint64 sNo, const std::string& date, bool showDate,
            const JournalLine* following) {
    using T = JournalLine;
    row_ = &out_.newRow();
    row_->setInteger(cell(wt::SNo), sNo);
    row_->setInteger(cell(wt::Denpyou_No), x.sNo);
    if (showDate) row_->setText(cell(wt::hizuke), date);
    setText(*row_, cell(wt::tekiyou1), x.text(T::Tekiyou1), 50, true);
    setText(*row_, cell(wt::tekiyou2), x.text(T::Tekiyou2), 50, true);
    std::optional<qint64> debit, credit;
    const bool compound = x.lkingaku() != x.rkingaku();
    const std::string_view lcode = x.text(T::Lcode), rcode = x.text(T::Rcode);
    const std::string_view lhcode = x.text(T::LHcode), rhcode = x.text(T::RHcode);
    const bool ownDebit =
        textmap::sameText(lcode, code_) && (!subAccount_ || textmap::sameText(lhcode, hojo_));
    const bool ownCredit =
        textmap::sameText(rcode, code_) && (!subAccount_ || textmap::sameText(rhcode, hojo_));
    const db::Cell* lhsub = names_.subOf(lcode, x.lcodeNull(), lhcode, x.lhcodeNull());
    const db::Cell* rhsub = names_.subOf(rcode, x.rcodeNull(), rhcode, x.rhcodeNull());
    const db::Cell& lhname = Names::orNone(lhsub);
    const db::Cell& rhname = Names::orNone(rhsub);
    // A side of the account that no sub-account ledger of it lists: no code,
    // an empty one, or one the work sub-accounts do not hold.
    if (!subAccount_ &&
        ((ownDebit && (!lhsub || lhcode.empty())) || (ownCredit && (!rhsub || rhcode.empty()))))
      ++withoutSubAccount_;
    if (ownDebit) {
      debit = x.lkingaku();
      row_->set(cell(wt::Ahojokamoku), lhname);
      row_->set(cell(wt::Bhojokamoku), rhname);
      counter(compound, rcode, x.rcodeNull());
    }
    if (ownCredit) {
      credit = x.rkingaku();
      row_->set(cell(wt::Ahojokamoku), rhname);
      row_->set(cell(wt::Bhojokamoku), lhname);
      counter(compound, lcode, x.lcodeNull());
    }
    setMoney(*row_, cell(wt::Lkingaku), debit);
    setMoney(*row_, cell(wt::Rkingaku), credit);
    const qint64 d = debit.value_or(0), c = credit.value_or(0);
    checked::addTo(balance_, credit_ ? checked::sub(c, d) : checked::sub(d, c));
    const bool sameDateNext =
        following && textmap::sameText(dateOf(following->text(T::Hizuke)), date);
    if (!sameDateNext) row_->setInteger(cell(wt::zandaka), balance_);
    setMoney(*row_, cell(wt::Sub_No), x.subNo());
    row_->set(cell(wt::Bumonmei), bumonmei_);
    const std::optional<qint64> zei = x.lflgS() ? x.lflgS() : x.rflgS();
    if (zei) {
      char digits[24];
      const char* end = std::to_chars(digits, digits + sizeof digits, *zei).ptr;
      row_->setText(cell(wt::zei), std::string_view(digits, std::size_t(end - digits)));
    }
    setMoney(*row_, cell(wt::FlgT), x.flgT());
    setMoney(*row_, cell(wt::FlgU), x.flgU());
    checked::addTo(monthDebit_, d);
    checked::addTo(monthCredit_, c);
    checked::addTo(totalDebit_, d);
    checked::addTo(totalCredit_, c);
    ++count_;
  }

  void total(qint64 sNo) {
    row_ = &out_.newRow();
    row_->setInteger(cell(wt::SNo), sNo);
    row_->set(cell(wt::tekiyou1), textCell(kTotal));
    row_->setInteger(cell(wt::Lkingaku), totalDebit_);
    row_->setInteger(cell(wt::Rkingaku), totalCredit_);
    row_->setInteger(cell(wt::zandaka), balance_);
    row_->set(cell(wt::Bumonmei), bumonmei_);
  }

  // What the rows made so far have summed up; put back to make rows again
  // from where it was taken.
  struct Sums {
    qint64 balance, monthDebit, monthCredit, totalDebit, totalCredit;
    int count, withoutSubAccount;
  };
  Sums sums() const {
    return {balance_,     monthDebit_, monthCredit_,      totalDebit_,
            totalCredit_, count_,      withoutSubAccount_};
  }
  void restore(const Sums& s) {
    balance_ = s.balance;
    monthDebit_ = s.monthDebit;
    monthCredit_ = s.monthCredit;
    totalDebit_ = s.totalDebit;
    totalCredit_ = s.totalCredit;
    count_ = s.count;
    withoutSubAccount_ = s.withoutSubAccount;
  }

  void giveFigures(Figures& figures) const {
    figures.count = count_;
    figures.debit = totalDebit_;
    figures.credit = totalCredit_;
    figures.balance = balance_;
    figures.withoutSubAccount = withoutSubAccount_;
  }

 private:
  // The counter account of the row: 諸口 for a compound line.
  void counter(bool compound, std::string_view counterCode, bool counterNull) {
    if (compound) {
      row_->set(cell(wt::aitekamoku), compoundCell_);
      row_->setNull(cell(wt::aiteCode));
    } else {
      row_->set(cell(wt::aitekamoku), names_.counterOf(counterCode, counterNull));
      setText(*row_, cell(wt::aiteCode), counterCode, 5);
    }
  }

  RowSink& out_;
  const Names& names_;
  const db::Cell bumonmei_;
  const std::string code_;
  const std::string hojo_;
  const bool subAccount_;
  const bool credit_;
  db::PackedRows* row_ = nullptr;
  qint64 balance_;
  qint64 monthDebit_ = 0, monthCredit_ = 0, totalDebit_ = 0, totalCredit_ = 0;
  int count_ = 0;
  int withoutSubAccount_ = 0;
  const db::Cell compoundCell_;
};

}  // namespace

struct LedgerBuilder::Ledger {
  QString code;  // the account
  QString hojo;  // the sub-account (sub-account ledgers)
  bool subAccount = false;
  QString carryText;    // empty: no carry-forward row
  QVariant opening;     // 前残高 as stored
  bool credit = false;  // normal side "1"
};

State& state() {
  static State s;
  return s;
}

Options optionsOf(const core::Scope& scope, bool naitoriF) {
  Options o;
  o.bumonMode = scope.department.mode;
  o.seiriMode = scope.seiri;
  o.mikessaiMode = scope.mikessai;
  o.naitoriF = naitoriF;
  return o;
}

LedgerBuilder::LedgerBuilder(State& state, Options options, const QDate& from, const QDate& to)
    : s_(state),
      o_(options),
      from_(db::dateToSql(from).toString()),
      to_(db::dateToSql(to).toString()) {}

LedgerBuilder::LedgerBuilder(State& state, const core::Scope& scope, bool naitoriF)
    : LedgerBuilder(state, optionsOf(scope, naitoriF), scope.from, scope.to) {}

QString figureText(qint64 raw) {
  return fmt::formatAmount(QStringLiteral("#,##0"), raw);  // exact, no float rounding
}

QString monthSubtotalText(int month) {
  return QStringLiteral(" ＊＊ %1 月　計　＊＊").arg(month, 2, 10, QLatin1Char('0'));
}

void LedgerBuilder::createTable() {
  db::dropTable(db::WWW, kTable);
  db::runScript(db::WWW, core::tables::work::WTBL2::kCreate.sql(), db::kScratchSchema);
}

LineFilter LedgerBuilder::lineFilter() const {
  LineFilter f;
  f.from = from_;
  f.to = to_;
  f.summary = o_.bumonMode == 0;
  f.internalOut = o_.naitoriF;
  return f;
}

namespace {

// True when WTBL2 holds many rows, as its greatest rowid tells (an upper
// bound of their number).
bool largeTable() {
  constexpr qint64 kLarge = 20000;  // about 2 MB of rows
  return db::tableExists(db::WWW, kTable) &&
         db::scalar(db::WWW, QStringLiteral("SELECT MAX(rowid) FROM %1").arg(wt::kTable.sql()))
                 .toLongLong() >= kLarge;
}

// Deletes the last rows written to a table (the greatest rowids: rows are
// read in rowid order); those written next take their place.
void deleteLast(const QString& table, std::size_t rows) {
  db::exec(db::WWW,
           QStringLiteral("DELETE FROM %1 WHERE rowid >= (SELECT rowid FROM %1 ORDER BY rowid "
                          "DESC LIMIT 1 OFFSET ?)")
               .arg(db::quoteId(table)),
           {qint64(rows - 1)});
}

// The emptied WTBL2 of a sub-account ledger (created when missing).
void emptySubAccountTable() {
  if (db::tableExists(db::WWW, kTable))
    db::emptyTable(db::WWW, kTable);
  else
    LedgerBuilder::createTable();
}

}  // namespace

// The lines of a ledger by their place in its order: a sorted list, or the
// lines of a journal taken as read, where lines read later may move those
// given before.
class LedgerLines {
 public:
  explicit LedgerLines(const std::vector<const JournalLine*>& sorted) : sorted_(&sorted) {}
  explicit LedgerLines(LedgerJournal& asRead) : journal_(&asRead) {}

  // Null past the last line.
  const JournalLine* at(std::size_t place) {
    if (journal_) return journal_->lineAt(place);
    return place < sorted_->size() ? (*sorted_)[place] : nullptr;
  }
  // The first place given before whose line has changed since the last call,
  // or LedgerJournal::kNoChange.
  std::size_t changedFrom() {
    return journal_ ? journal_->changedFrom() : LedgerJournal::kNoChange;
  }

 private:
  const std::vector<const JournalLine*>* sorted_ = nullptr;
  LedgerJournal* journal_ = nullptr;
};

void LedgerBuilder::buildAll(const std::vector<Ledger>& ledgers, bool subAccounts,
                             Figures& figures) {
  // The lines first: a work journal built on reading is built outside the
  // transaction below. One ledger is written while its lines are read.
  std::vector<LedgerKey> keys;
  keys.reserve(ledgers.size());
  for (const Ledger& l : ledgers) keys.push_back({l.code, l.hojo});
  std::optional<LedgerJournal> journal(
      std::in_place, keys, subAccounts, lineFilter(),
      ledgers.size() == 1 ? LedgerJournal::Reading::AsRead : LedgerJournal::Reading::Whole);
  const Names names = Names::load();

  db::Transaction t(db::WWW);
  // The account ledgers go into a new WTBL2. A large one left by the last
  // build is replaced once the new one is filled, so that its pages are not
  // copied aside first (db::ReplacementTable); a small one is dropped at once,
  // which costs less than putting a new table in its place (the batch print
  // builds ledger after ledger). A sub-account ledger keeps the table it finds.
  std::optional<db::ReplacementTable> fresh;
  if (subAccounts)
    emptySubAccountTable();
  else if (largeTable())
    fresh.emplace(db::WWW, kTable, wt::kCreate.sql(), db::kScratchSchema);
  else
    createTable();
  const QString target = fresh ? fresh->name() : kTable;
  if (!write(ledgers, target, *journal, names, figures)) {
    // The worker threads could not read the lines: they are read whole (on the
    // data set's own connection where that fails too, which reports it) and
    // the rows written afresh.
    journal.reset();
    journal.emplace(keys, subAccounts, lineFilter());
    db::emptyTable(db::WWW, target);
    write(ledgers, target, *journal, names, figures);
  }
  // The lines (a third of a large journal) are let go on another thread
  // while the table is put in place and committed.
  const std::jthread release([&journal] { journal->release(); });
  if (fresh) fresh->putInPlace();
  t.commit();
}

// The rows of the ledgers, made on the worker thread; what goes wrong ends
// the rows and reaches the writer.
void LedgerBuilder::makeRows(const std::vector<Ledger>& ledgers, LedgerJournal& journal,
                             const Names& names, RowSink& rows, Figures& made) {
  try {
    if (journal.asRead()) {
      rows.startLedger(0);
      bool built = true;
      try {
        LedgerLines asRead(journal);
        build(ledgers[0], asRead, names, rows, made);
      } catch (const AmountOverflow&) {
        built = false;  // the lines in the ledger's order tell: every line is read first
      }
      if (!built) {
        // The rows written are void: the writer empties the table while the
        // rest of the lines are read.
        rows.restart();
        journal.finish();
        LedgerLines sorted(journal.linesOf(0));
        build(ledgers[0], sorted, names, rows, made);
      }
    } else {
      for (std::size_t i = 0; i < ledgers.size(); ++i) {
        rows.startLedger(int(i));
        LedgerLines sorted(journal.linesOf(i));
        build(ledgers[i], sorted, names, rows, made);
      }
    }
    rows.finish(nullptr);
  } catch (const RowSink::Stopped&) {
  } catch (const db::DbError&) {
    try {
      rows.finish(std::current_exception(), journal.asRead());
    } catch (const RowSink::Stopped&) {
    }
  } catch (...) {
    try {
      rows.finish(std::current_exception());
    } catch (const RowSink::Stopped&) {
    }
  }
}

// Writes the rows of the ledgers into the prepared table (WTBL2's layout);
// false (the rows written void) when the lines taken as read could not be read.
bool LedgerBuilder::write(const std::vector<Ledger>& ledgers, const QString& table,
                          LedgerJournal& journal, const Names& names, Figures& figures) {
  // The rows are made on a worker thread while this one writes them.
  RowSink rows;
  Figures made;
  std::thread maker([&] { makeRows(ledgers, journal, names, rows, made); });
  bool readAgain = false;
  try {
    // Written straight from the batches, a batch a statement.
    db::CellRowsInsert statements(db::WWW, db::kInsertRolledBackWhole, table,
                                  core::tables::names(wt::kColumns));
    std::size_t written = 0;
    for (;;) {
      RowSink::Batch b = rows.next();
      if (b.restart) {
        if (b.keep == 0)
          db::emptyTable(db::WWW, table);
        else if (b.keep < written)
          deleteLast(table, written - b.keep);
        written = b.keep;
      }
      if (b.ledger >= 0) {
        const Ledger& l = ledgers[std::size_t(b.ledger)];
        s_.MotoCode = l.code;
        if (l.subAccount) s_.MotoHojo = l.hojo;
        s_.MotoFlgC = l.credit ? QStringLiteral("1") : QStringLiteral("0");
        if (beforeLedger) beforeLedger();
      }
      statements.insert(b.rows);
      written += b.rows.rows();
      if (b.error && b.readAgain) {
        readAgain = true;
        break;
      }
      if (b.error) std::rethrow_exception(b.error);
      if (b.last) break;
      rows.giveBack(std::move(b));
    }
  } catch (...) {
    rows.stop();
    maker.join();
    throw;
  }
  maker.join();
  if (readAgain) return false;
  figures = made;
  return true;
}

Figures LedgerBuilder::MotoMake() {
  s_.MotoKind = 1;
  const int mode = s_.MotoMode;
  s_.MotoMode = 0;
  QString sql = QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE ")
                    .arg(kamoku::code.sql(), kamoku::科目名.sql(), kamoku::FlgC.sql(),
                         kamoku::前残高.sql(), kamoku::kTable.sql());
  QVariantList binds;
  if (mode == 0) {
    sql += QStringLiteral("%1 = ?").arg(kamoku::code.sql());
    binds << s_.MotoCode;
  } else {
    sql += QStringLiteral("%1 = 0").arg(kamoku::FlgA.sql());
    if (mode == 2) {
      sql += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(kamoku::code.sql());
      binds << s_.MotoFrom << s_.MotoTo;
    }
  }
  sql += QStringLiteral(" ORDER BY %1").arg(kamoku::code.sql());

  std::vector<Ledger> ledgers;
  {
    db::Query q(db::WWW);
    q.prepareOrThrow(sql).bindAll(binds).execOrThrow();
    while (q.next()) {
      Ledger l;
      l.code = q.value(0).toString();
      const QString name = q.value(1).toString();
      l.credit = q.value(2).toString() == u"1";
      l.opening = q.value(3);
      l.carryText =
          mode == 1
              ? cutPair(QStringLiteral("【") + ZenSpaceTrim(name) + QStringLiteral("】    繰越"))
              : kCarryForward;
      ledgers.push_back(l);
    }
  }
  Figures figures;
  buildAll(ledgers, false, figures);
  return figures;
}

Figures LedgerBuilder::HojoMotoMake() {
  s_.MotoKind = 2;
  const int mode = s_.MotoMode;
  s_.MotoMode = 0;

  // A sub-account ledger; one whose row stands in hojokamoku starts with the
  // carry-forward row of its opening balance. Internal transactions are left
  // out as from the account's own ledger, so both close on the balance the
  // computation gave (the elimination lines of a summary department included).
  const auto subLedger = [](const QString& code, const QString& hojo, bool credit,
                            std::optional<QVariant> opening) {
    Ledger l;
    l.code = code;
    l.hojo = hojo;
    l.subAccount = true;
    l.credit = credit;
    if (opening) {
      l.carryText = kSubCarryForward;
      l.opening = *opening;
    }
    return l;
  };

  std::vector<Ledger> ledgers;
  if (mode == 1) {
    db::Query q(db::WWW);
    q.prepareOrThrow(
         QStringLiteral("SELECT h.%1, h.%2, k.%3, h.%4 FROM %5 h, %6 k WHERE h.%1 = k.%7 "
                        "AND h.%1 || h.%2 >= ? AND h.%1 || h.%2 <= ? ORDER BY h.%1, h.%2")
             .arg(hojo::kamoku_CD.sql(), hojo::hojo_CD.sql(), kamoku::FlgC.sql(),
                  hojo::前残高.sql(), hojo::kTable.sql(), kamoku::kTable.sql(), kamoku::code.sql()))
        .bindAll({s_.MotoHojoFrom, s_.MotoHojoTo})
        .execOrThrow();
    while (q.next())
      ledgers.push_back(subLedger(q.value(0).toString(), q.value(1).toString(),
                                  q.value(2).toString() == u"1", q.value(3)));
  } else {
    db::Query q(db::WWW);
    q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                         .arg(hojo::前残高.sql(), hojo::kTable.sql(), hojo::kamoku_CD.sql(),
                              hojo::hojo_CD.sql()))
        .bindAll({s_.MotoCode, s_.MotoHojo})
        .execOrThrow();
    std::optional<QVariant> opening;
    if (q.next()) opening = q.value(0);
    ledgers.push_back(subLedger(s_.MotoCode, s_.MotoHojo, s_.MotoFlgC == u"1", opening));
  }

  Figures figures;
  buildAll(ledgers, true, figures);
  return figures;
}

void LedgerBuilder::build(const Ledger& l, LedgerLines& lines, const Names& names, RowSink& out,
                          Figures& figures) {
  LedgerRows rows(out, names, l.code, l.hojo, l.subAccount, l.credit,
                  l.opening.isNull() ? 0 : l.opening.toLongLong());
  if (!l.carryText.isEmpty()) rows.carryForward(l.carryText, l.opening);

  const auto shown = [this](const JournalLine& x) {
    if (o_.mikessaiMode == 1 && x.flgV() == 1) return false;
    if (o_.seiriMode == 1 && x.flgU() == 1) return false;
    if (o_.seiriMode == 2 && x.flgU() != 1) return false;
    return true;
  };
  // The next shown line from a place of the ledger's lines on, the place
  // moved to it (past the last line: the number of lines); the lines the
  // options leave out are counted and passed over.
  const auto nextShown = [&](std::size_t& place) -> const JournalLine* {
    for (; const JournalLine* x = lines.at(place); ++place)
      if (shown(*x)) return x;
    return nullptr;
  };

  qint64 k = 1;
  int lastMonth = 0;
  bool anyShown = false;
  std::string lastDate;
  // Where the rows can be made again from when lines move: before the first
  // line, and before each shown line of a new date (the rows before it stay
  // as they are while no line up to it moves; the balance shows on the row
  // before it, which has another date, whatever follows).
  struct Point {
    std::size_t place;
    std::size_t rows;
    LedgerRows::Sums sums;
    qint64 k;
    int lastMonth;
    bool anyShown;
    std::string lastDate;
  };
  std::vector<Point> points{{0, out.made(), rows.sums(), k, lastMonth, anyShown, lastDate}};

  // Each shown line with the shown one after it: the balance shows on the
  // last row shown of a date.
  std::size_t place = 0;
  for (const JournalLine* line = nextShown(place); line;) {
    std::size_t followingPlace = place + 1;
    const JournalLine* following = nextShown(followingPlace);
    if (const std::size_t changed = lines.changedFrom(); changed <= followingPlace) {
      // Lines read late came before lines looked at: the rows are made again
      // from the last point before them.
      while (points.size() > 1 && points.back().place >= changed) points.pop_back();
      const Point& p = points.back();
      out.restart(p.rows);
      rows.restore(p.sums);
      k = p.k;
      lastMonth = p.lastMonth;
      anyShown = p.anyShown;
      lastDate = p.lastDate;
      place = p.place;
      line = nextShown(place);
      continue;
    }
    const auto r = qint64(place);
    const JournalLine& x = *line;
    const std::string date = dateOf(x.text(JournalLine::Hizuke));
    if (anyShown && !textmap::sameText(date, lastDate) && points.back().place < place)
      points.push_back({place, out.made(), rows.sums(), k, lastMonth, anyShown, lastDate});
    const int month = monthOf(date);
    if (anyShown && month != lastMonth) {
      rows.subtotal(k + r, lastMonth);
      ++k;
      rows.newMonth();
    }
    ++k;
    rows.line(x, k + r, date, !anyShown || !textmap::sameText(date, lastDate), following);
    anyShown = true;
    lastMonth = month;
    lastDate.assign(date);
    place = followingPlace;
    line = following;
  }
  const auto n = qint64(place);
  rows.subtotal(k + n, anyShown ? lastMonth : 0);
  rows.total(k + n + 1);
  rows.giveFigures(figures);
}

}  // namespace books
