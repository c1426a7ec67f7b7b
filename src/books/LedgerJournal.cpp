#include "books/LedgerJournal.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "books/AlmostInOrder.h"
#include "core/journal/WorkJournal.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/Journal_denpyou1.h"
#include "platform/db/Cell.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/ParallelScan.h"

namespace books {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace jr = core::tables::journal::denpyou1;

// The columns read, in this order: every column of the journal (the data
// set's and the work journal have the same).
QString columnList() { return core::tables::sqlList(jr::kColumns); }
static_assert(jr::kColumns.size() == den::kColumns.size());
enum Column {
  SNo,
  SubNo,
  Hizuke,
  Lcode,
  Rcode,
  LHcode,
  RHcode,
  Lkin,
  Rkin,
  Tek1,
  Tek2,
  LflgS,
  RflgS,
  FlgT,
  FlgU,
  FlgV,
  FlgW
};

// A number stored as 0 (what "= 0" finds in a flag column).
bool isZero(const db::Cell& c) {
  return (c.kind == db::Cell::Integer && c.integer == 0) ||
         (c.kind == db::Cell::Real && c.real == 0);
}

// Kept by "FlgW IS NULL OR FlgW = 0".
bool notInternal(const db::Cell& w) { return w.kind == db::Cell::Null || isZero(w); }

std::string keyOf(std::string_view code, std::string_view hojo, bool sub) {
  std::string key(code);
  if (sub) {
    key += '\x1f';
    key += hojo;
  }
  return key;
}

// One row of kColumns into a line; false when the row lies outside the
// period. Flags and amounts as the ledger's reader took them.
template <class Row>
bool readRow(const Row& r, const std::string& from, const std::string& to, JournalLine& x) {
  if (!r.isText(Hizuke)) return false;
  const std::string_view date = r.text(Hizuke);
  if (date < from || date > to) return false;
  const auto opt = [&r](int c) -> std::optional<qint64> {
    if (r.isNull(c)) return std::nullopt;
    return r.integer(c);
  };
  x = JournalLine();
  x.sNo = r.integer(SNo);
  x.set(JournalLine::SubNo, opt(SubNo));
  x.set(JournalLine::Lkingaku, opt(Lkin));
  x.set(JournalLine::Rkingaku, opt(Rkin));
  x.set(JournalLine::LflgS, opt(LflgS));
  x.set(JournalLine::RflgS, opt(RflgS));
  x.set(JournalLine::FlgT, opt(FlgT));
  x.set(JournalLine::FlgU, opt(FlgU));
  x.set(JournalLine::FlgV, opt(FlgV));
  if (r.isNull(Lcode)) x.setTextNull(JournalLine::Lcode);
  if (r.isNull(Rcode)) x.setTextNull(JournalLine::Rcode);
  if (r.isNull(LHcode)) x.setTextNull(JournalLine::LHcode);
  if (r.isNull(RHcode)) x.setTextNull(JournalLine::RHcode);
  const std::string_view texts[JournalLine::kTexts] = {
      date,           r.text(Lcode), r.text(Rcode), r.text(LHcode),
      r.text(RHcode), r.text(Tek1),  r.text(Tek2)};
  x.setTexts(texts);
  thread_local db::Cell cell;
  r.cell(FlgT, cell);
  x.apportioned = isZero(cell);
  r.cell(FlgW, cell);
  x.internal = !notInternal(cell);
  return true;
}

// The rowids of the journal on a connection (the data set's and the work
// journal have the one name).
db::ScanSpan journalSpan(const QString& connection) {
  static_assert(den::kTable.plain == jr::kTable.plain);
  return db::scanSpan(connection, den::kTable.sql());
}

// Every computation builds the work journal afresh with its key and date index
// only; the ledger adds the indexes by account and date (one indexed query a
// ledger) the first time it reads one ledger of a new work journal.
void indexByAccount(const core::tables::Table& journal) {
  const QString schema = db::schemaOf(db::WWW, journal.name());
  if (schema.isEmpty()) return;
  for (const core::tables::Column& side : {jr::Lcode, jr::Rcode}) {
    const QString column = side.name();
    db::exec(db::WWW,
             QStringLiteral("CREATE INDEX IF NOT EXISTS %1.%2 ON %3 (%4, %5)")
                 .arg(db::quoteId(schema), db::quoteId(journal.name() + QLatin1Char('_') + column),
                      journal.sql(), side.sql(), jr::hizuke.sql()));
  }
}

// Reads the rows of sql, a query of "denpyou1" on connection, into parts
// through take(row, part). Where file (the connection's file, empty for
// none) holds many rows, they are read side by side over ranges of rowid
// (sql + range, without binds); else, and when a part fails, on the
// connection itself with binds, which reports the failure.
template <class Take>
void readParts(const QString& connection, const QString& file, const QString& sql,
               const QString& range, const QVariantList& binds,
               std::vector<std::vector<JournalLine>>& parts, const Take& take) {
  if (const db::ScanSpan span = file.isEmpty() ? db::ScanSpan() : journalSpan(connection);
      span.parts > 1) {
    parts.assign(std::size_t(span.parts), {});
    try {
      db::parallelScan(
          file, sql + range, span.first, span.last, span.parts,
          [&](int part, const db::ScanRow& row) { take(row, parts[std::size_t(part)]); });
      return;
    } catch (const db::DbError&) {
      // Read again below.
    }
  }
  parts.assign(1, {});
  db::ForwardReader r(connection, sql, binds);
  while (r.next()) take(r, parts[0]);
}

}  // namespace

// The data set read in ranges of rows on worker threads for a journal taken as
// read: parts_[chunk] is the range's lines, complete once ready[chunk] is set.
struct LedgerJournal::Stream {
  struct Cancelled {};
  std::string from, to;
  int chunks = 0;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<char> ready;
  bool done = false;
  std::exception_ptr error;
  std::atomic<bool> cancel{false};
  std::atomic<bool> readAll{false};  // the later threads are wanted
  std::thread reader;
  int taken = 0;          // ranges whose lines are assigned
  std::size_t asked = 0;  // places asked for: below it, a change is told
  std::size_t changedFrom = kNoChange;
  std::size_t askedAgain = 0;  // lines moved after they were asked for

  void join() {
    if (reader.joinable()) reader.join();
  }
};

void JournalLine::setTexts(const std::string_view (&texts)[kTexts]) {
  buffer_.clear();
  for (int f = 0; f < kTexts; ++f) {
    buffer_.append(texts[f]);
    end_[f] = std::uint16_t(std::min<std::size_t>(buffer_.size(), 0xffff));
  }
}

LedgerJournal::LedgerJournal(const std::vector<LedgerKey>& ledgers, bool subAccounts,
                             const LineFilter& filter, Reading reading)
    : subAccounts_(subAccounts), filter_(filter), codes_(ledgers), of_(ledgers.size()) {
  for (const LedgerKey& k : ledgers) {
    // An empty code finds no line (as a NULL bound in SQL).
    keys_.push_back(k.code.isEmpty() || (subAccounts && k.hojo.isEmpty())
                        ? std::string()
                        : keyOf(k.code.toStdString(), k.hojo.toStdString(), subAccounts));
    if (!keys_.back().empty()) index_.emplace(keys_.back(), int(keys_.size() - 1));
  }
  const std::optional<core::WorkJournal::Pending> pending = core::WorkJournal::pending();
  // A journal some step changed while pending (the elimination lines of a
  // summary) is built and read.
  if (pending && !pending->changed && !pending->departments.contains(0) &&
      !pending->dataSetFile.isEmpty()) {
    fromDataSet_ = true;
    readPending(*pending, reading);
  } else {
    readWorkJournal();
  }
  if (!stream_) sortLines();
}

LedgerJournal::~LedgerJournal() {
  if (stream_) {
    stream_->cancel.store(true);
    stream_->join();
  }
}

void LedgerJournal::release() {
  if (stream_) {
    stream_->cancel.store(true);
    stream_->join();
  }
  std::vector<std::vector<const JournalLine*>>(of_.size()).swap(of_);
  std::vector<std::vector<JournalLine>>().swap(parts_);
  std::deque<JournalLine>().swap(shares_);
}

bool LedgerJournal::before(const JournalLine* x, const JournalLine* y) {
  // Most lines of a ledger share their date with the line before.
  if (const std::string_view a = x->text(JournalLine::Hizuke), b = y->text(JournalLine::Hizuke);
      !textmap::sameText(a, b))
    return a < b;
  if (x->sNo != y->sNo) return x->sNo < y->sNo;
  if (x->subNo() != y->subNo()) return x->subNo() < y->subNo();
  return x->flgT() < y->flgT();
}

void LedgerJournal::sortLines() {
  for (auto& list : of_)  // mostly in order as read: vouchers are entered by date
    sortAlmostInOrder(list.begin(), list.end(), before);
}

namespace {
// Lines asked for between two looks for ranges read ahead.
constexpr std::size_t kLookAhead = 1024;
bool readAhead = true;
}  // namespace

void LedgerJournal::setReadAhead(bool on) { readAhead = on; }

const JournalLine* LedgerJournal::lineAt(std::size_t at) {
  Stream& s = *stream_;
  std::vector<const JournalLine*>& lines = of_[0];
  if (readAhead && at % kLookAhead == 0) takeReady();
  while (at >= lines.size()) {
    const std::size_t end = lines.size();
    if (!takeChunk()) return nullptr;
    place(end);
    if (readAhead) takeReady();
  }
  s.asked = std::max(s.asked, at + 1);
  return lines[at];
}

std::size_t LedgerJournal::changedFrom() { return std::exchange(stream_->changedFrom, kNoChange); }

// The ranges read that follow those taken, taken without waiting.
void LedgerJournal::takeReady() {
  Stream& s = *stream_;
  int ready = s.taken;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    while (ready < s.chunks && s.ready[std::size_t(ready)]) ++ready;
  }
  if (ready == s.taken) return;
  const std::size_t end = of_[0].size();
  for (; s.taken < ready; ++s.taken) takeLines(parts_[std::size_t(s.taken)]);
  place(end);
}

// Sorts the lines taken from oldEnd on into those before them (sorted).
// Where lines asked for move, the change is told; where they moved more than
// the lines asked for in all, the rest is read and sorted at once.
void LedgerJournal::place(std::size_t oldEnd) {
  Stream& s = *stream_;
  std::vector<const JournalLine*>& lines = of_[0];
  if (oldEnd >= lines.size()) return;
  const auto end = lines.end();
  const auto mid = lines.begin() + std::ptrdiff_t(oldEnd);
  sortAlmostInOrder(mid, end, before);
  if (oldEnd == 0 || !before(*mid, *(mid - 1))) return;
  // The stretch where the two overlap; on a tie the line taken first stays
  // first.
  const auto from = std::upper_bound(lines.begin(), mid, *mid, before);
  const auto to = std::lower_bound(mid, end, *(mid - 1), before);
  almost_in_order::mergeRuns(from, mid, to, before);
  const auto changed = std::size_t(from - lines.begin());
  if (changed >= s.asked) return;
  s.changedFrom = std::min(s.changedFrom, changed);
  s.askedAgain += s.asked - changed;
  if (s.askedAgain > s.asked && s.taken < s.chunks) {
    // The lines do not come in anything like the ledger's order.
    s.readAll.store(true);
    const std::size_t rest = lines.size();
    while (takeChunk()) {
    }
    place(rest);
  }
}

void LedgerJournal::finish() {
  stream_->readAll.store(true);
  const std::size_t end = of_[0].size();
  while (takeChunk()) {
  }
  place(end);
}

// The lines of the next range of rows, once read, assigned; false when every
// range is.
bool LedgerJournal::takeChunk() {
  Stream& s = *stream_;
  if (s.taken < s.chunks) {
    std::unique_lock<std::mutex> lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.ready[std::size_t(s.taken)] || s.done; });
    if (s.ready[std::size_t(s.taken)]) {
      lock.unlock();
      takeLines(parts_[std::size_t(s.taken)]);
      ++s.taken;
      return true;
    }
  }
  s.join();
  if (s.error) std::rethrow_exception(s.error);
  if (s.taken < s.chunks) db::raise(QStringLiteral("the journal was not read to its end"));
  return false;
}

int LedgerJournal::ledgerOf(std::string_view code, std::string_view hojo) const {
  if (keys_.size() == 1) {
    const std::string& k = keys_.front();
    if (k.empty()) return -1;
    if (!subAccounts_) return code == k ? 0 : -1;
    return k.size() == code.size() + 1 + hojo.size() && k.compare(0, code.size(), code) == 0 &&
                   k[code.size()] == '\x1f' && k.compare(code.size() + 1, hojo.size(), hojo) == 0
               ? 0
               : -1;
  }
  if (!subAccounts_) {
    const auto it = index_.find(code);
    return it == index_.end() ? -1 : it->second;
  }
  thread_local std::string key;
  key.assign(code);
  key += '\x1f';
  key += hojo;
  const auto it = index_.find(std::string_view(key));
  return it == index_.end() ? -1 : it->second;
}

void LedgerJournal::assign(const JournalLine& x) {
  // Every line read was wanted by a ledger: with one ledger it is that one's.
  if (of_.size() == 1) {
    of_[0].push_back(&x);
    return;
  }
  const int l = x.lcodeNull() || (subAccounts_ && x.lhcodeNull())
                    ? -1
                    : ledgerOf(x.text(JournalLine::Lcode), x.text(JournalLine::LHcode));
  const int r = x.rcodeNull() || (subAccounts_ && x.rhcodeNull())
                    ? -1
                    : ledgerOf(x.text(JournalLine::Rcode), x.text(JournalLine::RHcode));
  if (l >= 0) of_[std::size_t(l)].push_back(&x);
  if (r >= 0 && r != l) of_[std::size_t(r)].push_back(&x);
}

template <class Row>
bool LedgerJournal::wanted(const Row& r) const {
  if (!r.isNull(Lcode) && !(subAccounts_ && r.isNull(LHcode)) &&
      ledgerOf(r.text(Lcode), r.text(LHcode)) >= 0)
    return true;
  return !r.isNull(Rcode) && !(subAccounts_ && r.isNull(RHcode)) &&
         ledgerOf(r.text(Rcode), r.text(RHcode)) >= 0;
}

QString LedgerJournal::accountCondition() const {
  // Few ledgers: the lines of other accounts are passed over by the statement
  // itself, before it reads the rest of the row (a code compared as the text
  // the reader takes, whatever its stored kind); the reader still checks
  // every line it gets.
  constexpr std::size_t kFewLedgers = 32;
  if (codes_.size() > kFewLedgers) return QString();
  QStringList codes;
  for (std::size_t i = 0; i < codes_.size(); ++i) {
    if (keys_[i].empty()) continue;
    QString literal = codes_[i].code;
    for (const QChar c : literal)
      if (c.unicode() < 0x20) return QString();
    literal.replace(u'\'', QStringLiteral("''"));
    literal = u'\'' + literal + u'\'';
    if (!codes.contains(literal)) codes << literal;
  }
  if (codes.isEmpty()) return QStringLiteral("0 AND ");
  const QString list = codes.join(u',');
  return QStringLiteral("(CAST(%1 AS TEXT) IN (%3) OR CAST(%2 AS TEXT) IN (%3)) AND ")
      .arg(den::Lcode.sql(), den::Rcode.sql(), list);
}

// Starts reading the rows of sql (with the range as its last two parameters)
// from the data set's file in ranges on worker threads; false where the data
// set is too small to be split.
bool LedgerJournal::startStream(const QString& file, const QString& sql) {
  const db::ScanSpan span = journalSpan(db::AAA);
  if (span.parts < 2) return false;
  const qint64 first = span.first, last = span.last;
  const int threads = span.parts;
  // Once the lines turn out not to come in the ledger's order, every line is
  // read before the first row is made: where the machine has processors to
  // spare beside the two that make and write the rows, more threads join the
  // reading then.
  constexpr int kMostStreamThreads = 6;
  const int spare = int(std::thread::hardware_concurrency()) - 2;
  const int later = std::max(0, std::min(spare, kMostStreamThreads) - threads);
  // Ranges of about 4,096 rows: the first lines come soon, and the threads
  // keep ahead of the reader from then on. (With wider ranges the reader,
  // which takes the lines of a range faster than one thread reads them, waited
  // at the first range and again at each of the next few.)
  constexpr qint64 kRangeRows = 4096;
  const int chunks = int(std::clamp<qint64>((last - first + 1) / kRangeRows, threads * 8, 4096));
  stream_ = std::make_unique<Stream>();
  Stream* s = stream_.get();
  s->from = filter_.from.toStdString();
  s->to = filter_.to.toStdString();
  s->chunks = chunks;
  s->ready.assign(std::size_t(chunks), 0);
  parts_.assign(std::size_t(chunks), {});
  s->reader = std::thread([this, s, file, sql, first, last, threads, later, chunks] {
    try {
      db::chunkedScan(
          file, sql, first, last, threads, chunks,
          [this, s](int chunk, const db::ScanRow& row) {
            if (s->cancel.load(std::memory_order_relaxed)) throw Stream::Cancelled();
            if (!wanted(row)) return;
            std::vector<JournalLine>& out = parts_[std::size_t(chunk)];
            out.emplace_back();
            if (!readRow(row, s->from, s->to, out.back())) out.pop_back();
          },
          [s](int chunk) {
            std::lock_guard<std::mutex> lock(s->mutex);
            s->ready[std::size_t(chunk)] = 1;
            s->changed.notify_all();
          },
          later, &s->readAll);
    } catch (...) {
      std::lock_guard<std::mutex> lock(s->mutex);
      s->error = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(s->mutex);
    s->done = true;
    s->changed.notify_all();
  });
  return true;
}

// Own lines as stored; each apportioned line as the department's shares.
void LedgerJournal::takeLines(std::vector<JournalLine>& part) {
  for (JournalLine& x : part) {
    if (!x.apportioned) {
      if (!filter_.internalOut || !x.internal) assign(x);
      continue;
    }
    const db::Cell lcode =
        x.lcodeNull() ? db::Cell() : db::Cell::ofText(x.text(JournalLine::Lcode));
    const db::Cell rcode =
        x.rcodeNull() ? db::Cell() : db::Cell::ofText(x.text(JournalLine::Rcode));
    for (const core::WorkJournal::Share& s :
         shareCalculator_->of(lcode, rcode, x.lkingaku().value_or(0), x.rkingaku().value_or(0))) {
      // FlgW of a share split by ratios is 0; otherwise the line's.
      if (filter_.internalOut && !s.split && x.internal) continue;
      JournalLine& y = shares_.emplace_back(x);
      y.set(JournalLine::FlgT, s.department);
      y.set(JournalLine::Lkingaku, s.l);
      y.set(JournalLine::Rkingaku, s.r);
      y.apportioned = false;
      assign(y);
    }
  }
}

void LedgerJournal::readPending(const core::WorkJournal::Pending& p, Reading reading) {
  QStringList own;
  for (int d : p.own) own << QString::number(d);
  QString sql = QStringLiteral("SELECT %1 FROM %2 NOT INDEXED WHERE %3(%4 = 0")
                    .arg(columnList(), den::kTable.sql(), accountCondition(), den::FlgT.sql());
  if (!own.isEmpty()) sql += QStringLiteral(" OR %1 IN (%2)").arg(den::FlgT.sql(), own.join(u','));
  sql += u')';
  const std::string from = filter_.from.toStdString();
  const std::string to = filter_.to.toStdString();
  const auto take = [&](const auto& row, std::vector<JournalLine>& out) {
    if (!wanted(row)) return;
    out.emplace_back();
    if (!readRow(row, from, to, out.back())) out.pop_back();
  };

  shareCalculator_ = std::make_unique<core::WorkJournal::ShareCalculator>(p);
  const QString range = QStringLiteral(" AND rowid BETWEEN ? AND ?");
  // The data set as last committed, read side by side where it is large.
  const QString file = db::inTransaction(db::AAA) ? QString() : p.dataSetFile;
  if (reading == Reading::AsRead && keys_.size() == 1 && !file.isEmpty() &&
      startStream(file, sql + range))
    return;
  readParts(db::AAA, file, sql, range, {}, parts_, take);
  for (std::vector<JournalLine>& part : parts_) takeLines(part);
}

void LedgerJournal::readWorkJournal() {
  const core::tables::Table& journal = core::WorkJournal::readable();
  QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columnList(), journal.sql());
  QVariantList binds;
  if (keys_.size() == 1) {
    // One ledger: through the indexes by account.
    indexByAccount(journal);
    const QString code = codes_.front().code;
    if (subAccounts_) {
      sql += QStringLiteral(" WHERE ((%1 = ? AND %2 = ?) OR (%3 = ? AND %4 = ?))")
                 .arg(jr::Lcode.sql(), jr::LHcode.sql(), jr::Rcode.sql(), jr::RHcode.sql());
      binds << code << codes_.front().hojo << code << codes_.front().hojo;
    } else {
      sql += QStringLiteral(" WHERE (%1 = ? OR %2 = ?)").arg(jr::Lcode.sql(), jr::Rcode.sql());
      binds << code << code;
    }
    sql += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(jr::hizuke.sql());
    binds << filter_.from << filter_.to;
  }
  const std::string from = filter_.from.toStdString();
  const std::string to = filter_.to.toStdString();
  const auto take = [&](const auto& row, std::vector<JournalLine>& out) {
    if (!wanted(row)) return;
    out.emplace_back();
    JournalLine& x = out.back();
    if (!readRow(row, from, to, x) || (filter_.summary && x.apportioned) ||
        (filter_.internalOut && x.internal))
      out.pop_back();
  };

  // Several ledgers: the journal as last committed, read side by side where
  // it is large.
  const QString file = keys_.size() > 1 && !db::inTransaction(db::WWW)
                           ? db::attachedFile(db::WWW, db::kJournalSchema)
                           : QString();
  readParts(db::WWW, file, sql, QStringLiteral(" WHERE rowid BETWEEN ? AND ?"), binds, parts_,
            take);
  for (const std::vector<JournalLine>& part : parts_)
    for (const JournalLine& line : part) assign(line);
}

}  // namespace books
