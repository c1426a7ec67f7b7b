/*
 * Keeps the voucher screen's list of (number, date) entries read from the journal (db::AAA), and a
 * draft of one voucher held in the work table (db::WWW). openList takes a ListStamp of the journal
 * and reuses the current list, takes one held in the static Kept, starts a worker thread that
 * scans the database file directly, or reads the list at once. After the journal is written,
 * listWritten and journalWritten patch the list instead of reading it again, but only while the
 * stamps show no other change. Every use of list_ or position_ goes through awaitList first, which
 * joins a pending read. loadStored or loadNew fills draft_, and fillWorkTable copies it into the
 * work table that the line edits change.
 */
#include "vouchers/VoucherEntry.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "core/services/Clock.h"
#include "core/services/TextUtils.h"
#include "core/services/Ui.h"
#include "core/session/DepartmentCheck.h"
#include "core/storage/TableMaker.h"
#include "core/tables/AAA_BUMON.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/AAA_kamoku.h"
#include "core/tables/WWW_hojokamoku.h"
#include "core/tables/WWW_wkdenpyo.h"
#include "platform/db/Db.h"
#include "platform/db/DirectSqlite.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/ParallelScan.h"
#include "vouchers/VoucherNumbering.h"

namespace vouchers {

namespace {

namespace den = core::tables::aaa::denpyou1;
namespace kam = core::tables::aaa::kamoku;
namespace bum = core::tables::aaa::BUMON;
namespace hoj = core::tables::www::hojokamoku;
namespace wk = core::tables::www::wkdenpyo;

// Trims the text and parses it as a 64-bit integer; empty or non-numeric text becomes a null
// QVariant. For example, " 12 " gives 12 and "a" gives null.
QVariant classToSql(const QString& text) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok);
  return ok ? QVariant(v) : QVariant();
}

// The reverse of classToSql: null gives the empty text and any other value gives its decimal text,
// so a stored 5 reads back as "5".
QString classText(const QVariant& v) {
  return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// A null column reads as the empty text, the same as an empty one.
QString text(const db::Query& q, const QString& column) {
  const QVariant v = q.value(column);
  return v.isNull() ? QString() : v.toString();
}

// QVariant::toInt gives 0 for a null or non-numeric value.
int intOr0(const db::Query& q, const QString& column) { return q.value(column).toInt(); }

// A stored date of a reader's column.
template <class Reader>
QDate listedDate(const Reader& r, int column) {
  // A null column gives an invalid QDate; otherwise the stored text is parsed by db::dateFromText.
  return r.isNull(column) ? QDate() : db::dateFromText(r.text(column));
}

// The columns the journal and the work table share (names match case-insensitively).
void readSharedColumns(const db::Query& q, TDenpyou3& e) {
  e.LCode = text(q, den::Lcode.name());
  e.RCode = text(q, den::Rcode.name());
  e.LHCode = text(q, den::LHcode.name());
  e.RHCode = text(q, den::RHcode.name());
  e.Lkingaku = db::moneyFromSql(q.value(den::Lkingaku.name()));
  e.Rkingaku = db::moneyFromSql(q.value(den::Rkingaku.name()));
  e.tekiyou1 = text(q, den::tekiyou1.name());
  e.tekiyou2 = text(q, den::tekiyou2.name());
  e.LflgS = classText(q.value(den::LflgS.name()));
  e.RflgS = classText(q.value(den::RflgS.name()));
  e.flgT = classText(q.value(den::FlgT.name()));
  e.flgU = intOr0(q, den::FlgU.name());
  e.flgV = intOr0(q, den::FlgV.name());
  e.flgW = intOr0(q, den::FlgW.name());
}

// Binds 26 values by position, which must stay in the order of kWorkColumns. Names are trimmed of
// full-width spaces. The two tax labels are derived from LflgS and RflgS through taxLabel, so a
// class outside 0..50 gets the empty label. execOrThrow throws on failure.
void insertWorkRow(db::Query& ins, const TDenpyou3& e, const std::array<QString, 51>& taxLabels) {
  ins.bindAll({e.SNo,
               e.SuB_No,
               db::textToSql(e.LCode),
               db::textToSql(e.RCode),
               db::textToSql(e.LHCode),
               db::textToSql(e.RHCode),
               db::textToSql(ZenSpaceTrim(e.Lkamoku)),
               db::textToSql(ZenSpaceTrim(e.Rkamoku)),
               db::textToSql(ZenSpaceTrim(e.LHkamoku)),
               db::textToSql(ZenSpaceTrim(e.RHkamoku)),
               db::moneyToSql(e.Lkingaku),
               db::moneyToSql(e.Rkingaku),
               db::textToSql(e.tekiyou1),
               db::textToSql(e.tekiyou2),
               classToSql(e.LflgF),
               classToSql(e.RflgF),
               classToSql(e.LflgS),
               classToSql(e.RflgS),
               db::textToSql(VoucherEntry::taxLabel(taxLabels, e.LflgS)),
               db::textToSql(VoucherEntry::taxLabel(taxLabels, e.RflgS)),
               classToSql(e.flgT),
               e.flgU,
               e.flgV,
               e.flgW,
               db::textToSql(ZenSpaceTrim(e.Bumonmei)),
               db::textToSql(ZenSpaceTrim(e.naitoriBumonmei))});
  ins.execOrThrow();
}

// The work table's columns in the order insertWorkRow binds them.
constexpr std::array kWorkColumns{
    wk::SNo,      wk::Sub_No,         wk::Lcode,    wk::Rcode,    wk::LHcode,   wk::RHcode,
    wk::Lkamoku,  wk::Rkamoku,        wk::LHkamoku, wk::RHkamoku, wk::LKingaku, wk::RKingaku,
    wk::tekiyou1, wk::tekiyou2,       wk::LflgF,    wk::RflgF,    wk::LflgS,    wk::RflgS,
    wk::LkubunS,  wk::RkubunS,        wk::flgT,     wk::flgU,     wk::flgV,     wk::flgW,
    wk::Bumonmei, wk::naitoriBumonmei};

// Built once, with one "?" per entry of kWorkColumns; adding a column there needs a matching value
// in insertWorkRow.
const QString kInsertWork =
    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(wk::kTable.sql(), core::tables::sqlList(kWorkColumns),
             QStringList(qsizetype(kWorkColumns.size()), QStringLiteral("?")).join(u", "));

// Empties the work table and inserts every row in one transaction; commit is reached only after
// every insert has succeeded.
void rewriteWorkTable(const QList<TDenpyou3>& rows, const std::array<QString, 51>& taxLabels) {
  db::Transaction tx(db::WWW);
  db::exec(db::WWW, QStringLiteral("DELETE FROM %1").arg(wk::kTable.sql()));
  db::Query ins(db::WWW);
  ins.prepareOrThrow(kInsertWork);
  for (const TDenpyou3& e : rows) insertWorkRow(ins, e, taxLabels);
  tx.commit();
}

}  // namespace

VoucherEntry::VoucherEntry(const core::OpenDataSet& dataSet) : dataSet_(dataSet) {}

// Rounds (height - 359) / 55 to the nearest whole number. For example, 909 gives 550/55 = 10.0 and
// then 10, while 944 gives 10.64 + 0.5 and then 11. Heights just below 359 give 0 because trunc
// cuts toward zero.
int VoucherEntry::gridRows(int screenHeight) {
  return int(std::trunc(double(screenHeight - 359) / 55.0 + 0.5));
}

// The class text indexes the 51 labels. "3" gives labels[3], while "51", "-1" or "x" give the
// empty text.
QString VoucherEntry::taxLabel(const std::array<QString, 51>& labels, const QString& taxClass) {
  bool ok = false;
  const int c = taxClass.trimmed().toInt(&ok);
  if (!ok || c < 0 || c >= int(labels.size())) return QString();
  return labels[std::size_t(c)];
}

// Groups the yen with English-locale commas and pads on the left to 17 characters. For example,
// 1234567 becomes "1,234,567" after 8 spaces; longer texts are not cut.
QString VoucherEntry::totalText(const Amount& amount) {
  return QLocale(QLocale::English).toString(amount.yen()).rightJustified(17, QLatin1Char(' '));
}

int VoucherEntry::maxGyou() const { return linesPerVoucher(dataSet_.maxGyou); }

// Drops the work table and then builds it again from the TMakeTable::MakeTableW script.
void VoucherEntry::recreateWorkTable() {
  db::dropTable(db::WWW, wk::kTable.name());
  db::runScript(db::WWW, TMakeTable::MakeTableW());
}

// True when a one-row select of SNo from the journal runs.
bool VoucherEntry::journalReadable() const {
  return db::tryExec(
      db::AAA, QStringLiteral("SELECT %1 FROM %2 LIMIT 1").arg(den::SNo.sql(), den::kTable.sql()));
}

// Builds SELECT DISTINCT over number and date, so a voucher whose lines carry two dates is listed
// twice. Number, department and access conditions are joined with AND, and an empty number list
// selects every voucher. Example: {7} with binds gives "SNo = ?" with 7 bound, while {3,5} is
// written out as "SNo IN (3,5)" either way.
QString VoucherEntry::listStatement(const QList<int>& numbers, QVariantList* binds) const {
  // Without binds the values are written into the statement (whole numbers).
  QStringList where;
  // Records one equality condition, either bound or written as a literal, depending on whether
  // binds was given.
  const auto equals = [&](const core::tables::Column& column, int value) {
    if (binds) {
      where << column.sql() + QStringLiteral(" = ?");
      *binds << value;
    } else {
      where << column.sql() + QStringLiteral(" = ") + QString::number(value);
    }
  };
  if (numbers.size() == 1) {
    equals(den::SNo, numbers.front());
  } else if (!numbers.isEmpty()) {
    QStringList written;
    for (int n : numbers) written << QString::number(n);
    where << den::SNo.sql() + QStringLiteral(" IN (") + written.join(u',') + u')';
  }
  // In renban mode 1 the list holds only the vouchers of department_, compared through FlgT.
  if (dataSet_.renbanMode == 1) equals(den::FlgT, department_);
  // The gate: only where the access holds the login to some departments.
  if (!dataSet_.access.allowsAll())
    where << dataSet_.access.sqlVoucherAllowed(den::kTable.sql() + u'.' + den::SNo.sql(),
                                               den::kTable.sql());
  const QString condition =
      where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  return QStringLiteral("SELECT DISTINCT %1, %2 FROM %3%4 ORDER BY %1, %2")
      .arg(den::SNo.sql(), den::hizuke.sql(), den::kTable.sql(), condition);
}

// Passes the bound values with the statement to a forward-only reader.
db::ForwardReader VoucherEntry::readList(const QList<int>& numbers) const {
  QVariantList binds;
  const QString sql = listStatement(numbers, &binds);
  return db::ForwardReader(db::AAA, sql, binds);
}

namespace {

// The journal's row span at which openList reads the list on a worker thread instead of at once.
// The atomic value is changed by setBackgroundListFrom.
constexpr qint64 kDefaultBackgroundFrom = 50000;
std::atomic<qint64> g_backgroundFrom{kDefaultBackgroundFrom};

// The list's entries from a reader, in its order; false where a number is not
// a whole number or the numbers do not ascend (then no halving).
template <class Reader>
void appendListed(QList<VoucherEntry::Listed>& list, bool& ordered, const Reader& r,
                  db::Cell& number) {
  // Cleared ordered disables binary search in placeOf and the patching in listWritten and
  // journalWritten. It is cleared when the stored number is not an integer cell that fits an int,
  // or when it falls below the previous entry. For example, numbers 3, 5, 4 clear it at 4.
  r.cell(0, number);
  const int sno = int(r.integer(0));
  if (number.kind != db::Cell::Integer || number.integer != sno ||
      (!list.isEmpty() && sno < list.last().SNo))
    ordered = false;
  list.append({sno, listedDate(r, 1)});
}

}  // namespace

// Owned by pending_ or by Kept::ahead. The worker fills list, ordered and failure, and then sets
// done; the owner reads them only after joining. The destructor sets stop, which scanAll is given,
// and joins, so destroying the object waits for the worker.
struct VoucherEntry::PendingList {
  ListStamp stamp;
  QList<Listed> list;
  bool ordered = true;
  std::exception_ptr failure;
  std::atomic<bool> done{false};
  std::atomic<bool> stop{false};
  std::thread worker;
  // Set once the read has its first row (or has ended): from then on it reads
  // the file as it was then, whatever this connection writes.
  std::mutex mutex;
  std::condition_variable woken;
  bool reading = false;

  // Sets reading under the mutex before notifying, so a waiter cannot miss the change.
  void markReading() {
    {
      const std::lock_guard lock(mutex);
      reading = true;
    }
    woken.notify_all();
  }
  // Blocks until the worker has its first row or has ended.
  void awaitReading() {
    std::unique_lock lock(mutex);
    woken.wait(lock, [this] { return reading; });
  }

  ~PendingList() {
    stop.store(true);
    if (worker.joinable()) worker.join();
  }
};

// Zero or negative counts bring back the default of 50000.
void VoucherEntry::setBackgroundListFrom(qint64 rows) {
  g_backgroundFrom.store(rows > 0 ? rows : kDefaultBackgroundFrom);
}

// One holder for the whole process that outlives each VoucherEntry. It holds either a finished
// list with its stamp, or a read ahead that may still be running.
struct VoucherEntry::Kept {
  ListStamp stamp;
  QList<Listed> list;
  bool ordered = false;
  QList<int> changed;                  // numbers written since the list was read
  std::unique_ptr<PendingList> ahead;  // a read ahead, under way or done
};

// A function-local static, built on first use.
VoucherEntry::Kept& VoucherEntry::kept() {
  static Kept k;
  return k;
}

VoucherEntry::~VoucherEntry() { keep(); }

// A pending read is handed over without being awaited; otherwise only a list with a known stamp is
// kept. Assigning Kept() destroys any older read ahead, which joins its worker.
void VoucherEntry::keep() {
  Kept& k = kept();
  if (pending_) {
    k = Kept();
    k.ahead = std::move(pending_);
  } else if (listStamp_.known()) {
    k = Kept();
    k.stamp = listStamp_;
    k.list = std::move(list_);
    k.ordered = listOrdered_;
  }
}

// A read ahead with the same stamp takes precedence and becomes pending_. A kept list is taken
// only when its stamp equals now. The numbers written since it was kept are then read again into
// it, and Kept is emptied on success.
bool VoucherEntry::takeKept(const ListStamp& now) {
  Kept& k = kept();
  if (k.ahead && k.ahead->stamp == now) {
    pending_ = std::move(k.ahead);
    k = Kept();
    return true;
  }
  if (!k.stamp.known() || !(k.stamp == now)) return false;
  list_ = std::move(k.list);
  listOrdered_ = k.ordered;
  listStamp_ = now;
  const QList<int> changed = std::move(k.changed);
  k = Kept();
  if (!changed.isEmpty()) readNumbersAgain(changed);
  position_ = list_.isEmpty() ? -1 : std::clamp(position_, 0, int(list_.size()) - 1);
  return true;
}

// Called after a journal write, with the change stamp taken before it. A read ahead that has
// finished is first joined and turned into a plain kept list; a failed one leaves Kept empty. The
// list is patched only when it is ordered and its stamp matches the stamp before the write.
void VoucherEntry::journalWritten(int renbanMode, const db::ChangeStamp& before,
                                  const QList<int>& numbers) {
  Kept& k = kept();
  if (k.ahead && k.ahead->done.load()) {
    // A read ahead that has ended is a list kept like any other.
    std::unique_ptr<PendingList> p = std::move(k.ahead);
    p->worker.join();
    k = Kept();
    if (!p->failure) {
      k.stamp = p->stamp;
      k.list = std::move(p->list);
      k.ordered = p->ordered;
    }
  }
  // A kept list that is stale already is left alone; takeKept will refuse it because its stamp no
  // longer matches.
  if (!k.stamp.known() || !k.ordered || !(k.stamp.data == before)) return;
  // Nothing but this connection's rows changed since the stamp before.
  db::ChangeStamp now = db::changeStamp(db::AAA);
  // Copying the old changes count into the new stamp makes it equal to before only when nothing
  // else moved.
  db::ChangeStamp rowsAside = now;
  rowsAside.changes = before.changes;
  if (!(rowsAside == before) || (renbanMode == 1 ? 1 : 0) != k.stamp.renbanMode) {
    k = Kept();
    return;
  }
  // The numbers are queued for takeKept to read again, and the stamp is moved forward so that
  // takeKept accepts the list.
  k.changed += numbers;
  k.stamp.data = now;
}

// Sorts and dedupes the numbers for binary_search. Every old entry of a written number is dropped,
// and the fresh entries are merged in by number. Example: list [1, 2a, 2b, 4], written {2,3},
// fresh [2c, 3] gives [1, 2c, 3, 4]. This needs list_ to be ascending.
void VoucherEntry::readNumbersAgain(QList<int> numbers) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  QList<Listed> fresh;
  {
    // One read of every number's entries, in the list's order.
    db::ForwardReader r = readList(numbers);
    while (r.next()) fresh.append({int(r.integer(0)), listedDate(r, 1)});
  }
  const auto written = [&](int sno) {
    return std::binary_search(numbers.cbegin(), numbers.cend(), sno);
  };
  QList<Listed> merged;
  merged.reserve(list_.size() + fresh.size());
  qsizetype f = 0;
  for (const Listed& l : std::as_const(list_)) {
    if (written(l.SNo)) continue;
    while (f < fresh.size() && fresh[f].SNo < l.SNo) merged.append(fresh[f++]);
    merged.append(l);
  }
  while (f < fresh.size()) merged.append(fresh[f++]);
  list_ = std::move(merged);
}

// Starts a background list for the data set and department unless Kept already holds one with the
// same stamp. It stops quietly when the stamp is unknown or startBackgroundList declines. pending_
// is moved out before the temporary's destructor runs keep().
void VoucherEntry::readAhead(const core::OpenDataSet& dataSet, int department) {
  VoucherEntry e(dataSet);
  e.setDepartment(department);
  const ListStamp now = e.stampNow();
  if (!now.known()) return;
  Kept& k = kept();
  if ((k.ahead && k.ahead->stamp == now) || (k.stamp.known() && k.stamp == now)) return;
  if (!e.startBackgroundList(now)) return;
  k = Kept();
  k.ahead = std::move(e.pending_);
}

// Destroying a held read ahead joins its worker.
void VoucherEntry::dropKept() { kept() = Kept(); }

// Declines unless direct reads are on, the database is a real file, and the journal's row span
// reaches the threshold. With the default, a span of 1..49999 is 49999 rows and is read at once.
bool VoucherEntry::startBackgroundList(const ListStamp& stamp) {
  // The worker reads the file as last committed: only where this connection
  // has nothing uncommitted in it.
  if (!db::direct::enabled() || !db::direct::schemaUnwritten(db::AAA, QStringLiteral("main")))
    return false;
  const QString file = db::database(db::AAA).databaseName();
  if (file.isEmpty() || file == QLatin1String(":memory:")) return false;
  const db::ScanSpan span = db::scanSpan(db::AAA, den::kTable.sql());
  // Span is inclusive: last - first + 1.
  if (span.last - span.first + 1 < g_backgroundFrom.load()) return false;
  auto pending = std::make_unique<PendingList>();
  pending->stamp = stamp;
  PendingList* p = pending.get();
  // The statement has its values written in, because scanAll takes no binds. The PendingList joins
  // the worker when it is destroyed, so p outlives the thread.
  p->worker = std::thread([p, file, sql = listStatement({}, nullptr)] {
    try {
      db::Cell number;
      db::scanAll(
          file, sql,
          [&](const db::ScanRow& r) {
            // The first row releases awaitReading.
            if (p->list.isEmpty()) p->markReading();
            appendListed(p->list, p->ordered, r, number);
          },
          &p->stop);
    } catch (...) {
      p->failure = std::current_exception();
    }
    // done is set before markReading, so an empty or failed scan also releases awaitReading.
    p->done.store(true);
    p->markReading();
  });
  // The list is to be what the file holds now, as the stamp says: nothing is
  // written here before the read has begun.
  p->awaitReading();
  pending_ = std::move(pending);
  return true;
}

bool VoucherEntry::listRead() const { return !pending_ || pending_->done.load(); }

// Joins a pending read and applies the requests recorded while it ran. A deferred last() moves to
// the end; a located number is searched, and if it is not found the position goes to the last
// entry. A failed scan is replaced by a read on this connection with a fresh stamp.
void VoucherEntry::awaitList() const {
  if (!pending_) return;
  std::unique_ptr<PendingList> p = std::move(pending_);
  p->worker.join();
  const bool last = std::exchange(lastWhenRead_, false);
  const std::optional<int> located = std::exchange(locatedWhenRead_, std::nullopt);
  if (p->failure) {
    // Read here instead, as openList() would have.
    readListNow(stampNow());
  } else {
    list_ = std::move(p->list);
    listOrdered_ = p->ordered;
    listStamp_ = p->stamp;
    position_ = list_.isEmpty() ? -1 : std::clamp(position_, 0, int(list_.size()) - 1);
  }
  if (last) position_ = int(list_.size()) - 1;
  // A number located meanwhile: found as locate() finds it (the list being of
  // the journal as it stood when the number was known to be in it).
  if (located && !placeOf(QString::number(*located))) position_ = int(list_.size()) - 1;
}

// While a list is being read, the request is recorded for awaitList and cancels any number located
// meanwhile.
void VoucherEntry::last() {
  if (pending_) {
    lastWhenRead_ = true;
    locatedWhenRead_.reset();
    return;
  }
  setPosition(int(list_.size()) - 1);
}

// The department counts only in renban mode 1, so in other modes lists read for different
// departments compare equal.
VoucherEntry::ListStamp VoucherEntry::stampNow() const {
  ListStamp s;
  s.data = db::changeStamp(db::AAA);
  if (!s.known()) return s;
  s.renbanMode = dataSet_.renbanMode == 1 ? 1 : 0;
  s.department = dataSet_.renbanMode == 1 ? department_ : 0;
  s.access = dataSet_.access;
  return s;
}

// The order of checks: a read under way with the same stamp is left to finish, the current list is
// kept when unchanged, then a kept or background list is tried, and only then is the list read
// here.
void VoucherEntry::openList() {
  // Taken before the read: a commit made while it reads shows as a change.
  const ListStamp now = stampNow();
  if (pending_ && now.known() && now == pending_->stamp) return;  // being read as it is
  awaitList();
  if (now.known() && now == listStamp_) {
    setPosition(position_);
    return;
  }
  if (now.known() && (takeKept(now) || startBackgroundList(now))) return;
  readListNow(now);
}

// listStamp_ is cleared first, so an exception part way leaves no stamp claiming the partial list
// is current.
void VoucherEntry::readListNow(const ListStamp& now) const {
  list_.clear();
  listOrdered_ = false;
  listStamp_ = ListStamp();  // none while the list is incomplete
  // One pass without a value object per row: a large journal has hundreds of
  // thousands of vouchers.
  db::ForwardReader r = readList();
  bool ordered = true;
  db::Cell number;
  while (r.next()) appendListed(list_, ordered, r, number);
  listOrdered_ = ordered;
  listStamp_ = now;
  position_ = list_.isEmpty() ? -1 : std::clamp(position_, 0, int(list_.size()) - 1);
}

// Binary search; it needs list_ ascending by number. For [3,5,5,8], 5 gives 1, 6 gives 3 and 9
// gives 4, the size.
qsizetype VoucherEntry::firstListedFrom(int number) const {
  const auto it = std::lower_bound(list_.cbegin(), list_.cend(), number,
                                   [](const Listed& l, int n) { return l.SNo < n; });
  return it - list_.cbegin();
}

// True only when the list's stamp matches the journal now. Callers take it before a write to tell
// listWritten whether that write is the only change.
bool VoucherEntry::listUnchanged() const {
  awaitList();
  return listStamp_.known() && stampNow() == listStamp_;
}

// In the patch path, only the entries of the one number are read again and they replace its range.
// Example: for [3,5,5,8] with 5 deleted, at=1 and end=3, so the list becomes [3,8].
void VoucherEntry::listWritten(int number, bool onlyThisWrite) {
  awaitList();
  // The write is the one change since the list was read where, before it,
  // nothing had changed, and after it nothing but this connection's rows has.
  const ListStamp now = stampNow();
  ListStamp rowsAside = now;
  rowsAside.data.changes = listStamp_.data.changes;
  // In any doubt the whole list is opened again instead of patched.
  if (!onlyThisWrite || !listOrdered_ || !listStamp_.known() || !(rowsAside == listStamp_)) {
    openList();
    return;
  }
  QList<Listed> entries;
  {
    db::ForwardReader r = readList({number});
    while (r.next()) entries.append({number, listedDate(r, 1)});
  }
  const qsizetype at = firstListedFrom(number);
  qsizetype end = at;
  while (end < list_.size() && list_[end].SNo == number) ++end;
  list_.remove(at, end - at);
  for (qsizetype i = 0; i < entries.size(); ++i) list_.insert(at + i, entries[i]);
  listStamp_ = now;
  setPosition(position_);
}

// Example: index 10 on a four-entry list gives 3; an empty list gives -1.
void VoucherEntry::setPosition(int index) {
  awaitList();
  position_ = list_.isEmpty() ? -1 : std::clamp(index, 0, int(list_.size()) - 1);
}

// A number located during a background read is answered without waiting; an empty list gives 0.
int VoucherEntry::listedNumber() const {
  if (pending_ && locatedWhenRead_) return *locatedWhenRead_;
  awaitList();
  return position_ < 0 ? 0 : list_[position_].SNo;
}

// Only text that QString::number would write again qualifies; "12" does, but "012" or "+12" do
// not. The existence check uses the same filters as listStatement. Otherwise it waits for the
// list, searches it, and on a miss moves to the last entry and returns false.
bool VoucherEntry::locate(const QString& numberText) {
  // While the list is being read, a number the journal holds as the list
  // will list it (nothing changed since the read began) is shown at once.
  bool numeric = false;
  const int n = numberText.toInt(&numeric);
  if (pending_ && numeric && QString::number(n) == numberText && stampNow() == pending_->stamp) {
    QString sql =
        QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(den::kTable.sql(), den::SNo.sql());
    QVariantList binds{n};
    if (dataSet_.renbanMode == 1) {
      sql += QStringLiteral(" AND %1 = ?").arg(den::FlgT.sql());
      binds << department_;
    }
    if (!dataSet_.access.allowsAll())
      sql += QStringLiteral(" AND ") +
             dataSet_.access.sqlVoucherAllowed(den::kTable.sql() + u'.' + den::SNo.sql(),
                                               den::kTable.sql());
    if (!db::scalar(db::AAA, sql + QStringLiteral(" LIMIT 1"), binds).isNull()) {
      lastWhenRead_ = false;
      locatedWhenRead_ = n;
      return true;
    }
  }
  awaitList();
  if (placeOf(numberText)) return true;
  last();
  return false;
}

// Binary search when the list is ordered and the text is canonical. Otherwise each number's text
// is compared, so a padded text such as "012" is never found.
bool VoucherEntry::placeOf(const QString& numberText) const {
  bool numeric = false;
  const int n = numberText.toInt(&numeric);
  if (listOrdered_ && numeric && QString::number(n) == numberText) {
    if (const qsizetype i = firstListedFrom(n); i < list_.size() && list_[i].SNo == n) {
      position_ = int(i);
      return true;
    }
    return false;
  }
  for (int i = 0; i < list_.size(); ++i) {
    if (QString::number(list_[i].SNo) == numberText) {
      position_ = i;
      return true;
    }
  }
  return false;
}

bool VoucherEntry::isNewEntry() const { return newEntry_; }
void VoucherEntry::setNewEntry(bool on) { newEntry_ = on; }

void VoucherEntry::emptyDraft(int sno) {
  for (int k = 0; k < maxGyou(); ++k) draft_[std::size_t(k)] = TDenpyou3::empty(sno, k + 1);
}

// Numbers the new voucher through VoucherNumbering. The date of the previous voucher stays when it
// is valid, otherwise the draft takes today's date.
void VoucherEntry::loadNew() {
  openList();
  last();
  number_ = VoucherNumbering(dataSet_.renbanMode, department_).nextEntry();
  if (!date_.isValid()) date_ = core::Clock::today();
  emptyDraft(number_);
  seiri_ = mikessai_ = false;
  storedLines_ = 0;
}

// Refused only when the access restricts departments and disallows this voucher.
bool VoucherEntry::refused(int number) const {
  return !dataSet_.access.allowsAll() && !dataSet_.access.voucherAllowed(number);
}

// LEFT JOINs give a null name, read as empty, where no account or department row matches.
// Sub-account names come from the work database through one prepared query, which is finished
// after each lookup. With no rows it returns false and leaves draft_ untouched.
bool VoucherEntry::loadStored(int sno) {
  // A voucher the access does not allow is not shown, however it was reached.
  if (refused(sno)) return false;
  db::Query q(db::AAA);
  q.prepareOrThrow(QStringLiteral(
                       R"(SELECT d.*, k1.%1 AS "LkamokuName", k2.%1 AS "RkamokuName",
                k1.%2 AS "LFlgD", k1.%3 AS "LFlgF", k2.%2 AS "RFlgD", k2.%3 AS "RFlgF",
                b1.%4 AS "BumonName", b2.%4 AS "NaitoriName"
         FROM %5 d
         LEFT JOIN %6 k1 ON k1.%7 = d.%8
         LEFT JOIN %6 k2 ON k2.%7 = d.%9
         LEFT JOIN %10 b1 ON b1.%11 = d.%12
         LEFT JOIN %10 b2 ON b2.%11 = d.%13
         WHERE d.%14 = ? ORDER BY d.%15)")
                       .arg(kam::科目名.sql(), kam::FlgD.sql(), kam::FlgF.sql(),
                            bum::Bumonmei.sql(), den::kTable.sql(), kam::kTable.sql(),
                            kam::code.sql(), den::Lcode.sql(), den::Rcode.sql(), bum::kTable.sql(),
                            bum::code.sql(), den::FlgT.sql(), den::FlgW.sql(), den::SNo.sql(),
                            den::Sub_No.sql()));
  q.addBind(sno).execOrThrow();
  db::Query hojo(db::WWW);
  hojo.prepareOrThrow(
      QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
          .arg(hoj::補助科目名.sql(), hoj::kTable.sql(), hoj::kamoku_CD.sql(), hoj::hojo_CD.sql()));
  const auto hojoName = [&hojo](const QString& code, const QString& sub) {
    if (code.isEmpty() || sub.isEmpty()) return QString();
    hojo.bindAll({code, sub}).execOrThrow();
    const QString name = hojo.next() ? ZenSpaceTrim(hojo.value(0).toString()) : QString();
    hojo.finish();
    return name;
  };
  const int max = maxGyou();
  int k = 0;
  bool seiri = false, mikessai = false;
  int stored = 0;
  while (q.next()) {
    // Every stored line is counted; the screen holds the first max of them.
    if (++stored > max) continue;
    TDenpyou3 e = TDenpyou3::empty(sno, k + 1);
    e.hizuke = db::dateFromSql(q.value(den::hizuke.name()));
    readSharedColumns(q, e);
    e.Lkamoku = ZenSpaceTrim(text(q, QStringLiteral("LkamokuName")));
    e.Rkamoku = ZenSpaceTrim(text(q, QStringLiteral("RkamokuName")));
    e.LHkamoku = hojoName(e.LCode, e.LHCode);
    e.RHkamoku = hojoName(e.RCode, e.RHCode);
    // Department 0 in flgT is shown as core::kAutomatic instead of a department name.
    e.Bumonmei = e.flgT == QLatin1String("0") ? core::kAutomatic
                                              : ZenSpaceTrim(text(q, QStringLiteral("BumonName")));
    e.naitoriBumonmei =
        e.flgW != 0 ? ZenSpaceTrim(text(q, QStringLiteral("NaitoriName"))) : QString();
    e.LflgD = intOr0(q, QStringLiteral("LFlgD"));
    e.RflgD = intOr0(q, QStringLiteral("RFlgD"));
    e.LflgF = classText(q.value(QStringLiteral("LFlgF")));
    e.RflgF = classText(q.value(QStringLiteral("RFlgF")));
    // Each line decides in turn: the last line's marks stand.
    seiri = e.flgU == 1;
    mikessai = e.flgV == 1;
    // The voucher's date is taken from its first line.
    if (k == 0) date_ = e.hizuke;
    draft_[std::size_t(k++)] = e;
  }
  if (k == 0) return false;
  // Lines after the stored ones are emptied, so a shorter voucher leaves nothing of the previous
  // one.
  for (int i = k; i < max; ++i) draft_[std::size_t(i)] = TDenpyou3::empty(sno, i + 1);
  storedLines_ = stored;
  seiri_ = seiri;
  mikessai_ = mikessai;
  return true;
}

// A stored voucher that cannot be loaded (refused, gone, or number 0 from an empty list) falls
// back to a new entry; the work table is always rewritten from the draft.
void VoucherEntry::DataGet() {
  if (!isNewEntry()) {
    number_ = listedNumber();
    if (!loadStored(number_)) setNewEntry(true);
  }
  if (isNewEntry()) loadNew();
  fillWorkTable();
}

void VoucherEntry::fillWorkTable() {
  QList<TDenpyou3> rows;
  for (int k = 0; k < maxGyou(); ++k) {
    TDenpyou3 e = draft_[std::size_t(k)];
    e.SNo = number_;
    e.SuB_No = k + 1;
    rows.append(e);
  }
  rewriteWorkTable(rows, dataSet_.zeiKubunMei);
}

QList<TDenpyou3> VoucherEntry::workRows() const {
  QList<TDenpyou3> rows;
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(wk::kTable.sql(), wk::Sub_No.sql()));
  while (q.next()) {
    TDenpyou3 e;
    e.SNo = q.value(wk::SNo.name()).toInt();
    // The line number is read as a double and rounded.
    e.SuB_No = int(std::lround(q.value(wk::Sub_No.name()).toDouble()));
    readSharedColumns(q, e);
    e.Lkamoku = text(q, wk::Lkamoku.name());
    e.Rkamoku = text(q, wk::Rkamoku.name());
    e.LHkamoku = text(q, wk::LHkamoku.name());
    e.RHkamoku = text(q, wk::RHkamoku.name());
    e.LflgF = classText(q.value(wk::LflgF.name()));
    e.RflgF = classText(q.value(wk::RflgF.name()));
    e.Bumonmei = text(q, wk::Bumonmei.name());
    e.naitoriBumonmei = text(q, wk::naitoriBumonmei.name());
    rows.append(e);
  }
  return rows;
}

// Replaces the one line with the same line number. The number is bound as a double, as workRows
// reads it back as one.
void VoucherEntry::putWorkRow(const TDenpyou3& line) {
  db::Transaction tx(db::WWW);
  db::exec(db::WWW,
           QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(wk::kTable.sql(), wk::Sub_No.sql()),
           {double(line.SuB_No)});
  db::Query ins(db::WWW);
  ins.prepareOrThrow(kInsertWork);
  TDenpyou3 e = line;
  e.SNo = number_;
  insertWorkRow(ins, e, dataSet_.zeiKubunMei);
  tx.commit();
}

// With no result row, the default Totals is returned.
VoucherEntry::Totals VoucherEntry::totals() const {
  db::Query q(db::WWW);
  q.execOrThrow(QStringLiteral("SELECT SUM(%1), SUM(%2) FROM %3")
                    .arg(wk::LKingaku.sql(), wk::RKingaku.sql(), wk::kTable.sql()));
  Totals t;
  if (q.next()) {
    t.debit = db::moneyFromSql(q.value(0));
    t.credit = db::moneyFromSql(q.value(1));
  }
  return t;
}

bool VoucherEntry::insertLine(int n) {
  QList<TDenpyou3> rows = workRows();
  const int max = maxGyou();
  if (n >= max || n < 1 || rows.isEmpty() || rows.last().hasCode()) {
    core::ui().information(QStringLiteral("これ以上の挿入は出来ません。"));
    return false;
  }
  rows.removeLast();
  rows.insert(std::min(n - 1, int(rows.size())), TDenpyou3::empty(number_, n));
  for (int i = 0; i < rows.size(); ++i) rows[i].SuB_No = i + 1;
  rewriteWorkTable(rows, dataSet_.zeiKubunMei);
  return true;
}

void VoucherEntry::deleteLine(int n) {
  QList<TDenpyou3> rows = workRows();
  if (n < 1 || n > rows.size()) return;
  rows.removeAt(n - 1);
  for (int i = 0; i < rows.size(); ++i) rows[i].SuB_No = i + 1;
  rows.append(TDenpyou3::empty(number_, maxGyou()));
  rewriteWorkTable(rows, dataSet_.zeiKubunMei);
}

QString VoucherEntry::tooLongText(int voucherNo, int lines, int shown) {
  return QStringLiteral("伝票番号【%1】は%2行ありますので、%3行までの入力画面では訂正できません。")
      .arg(voucherNo)
      .arg(lines)
      .arg(shown);
}

// Checks run in this order: write access, then voucher access, then a stored voucher cut short on
// screen. The draft in the work table is kept as it is, and only its number changes to the one
// from nextCopy, after openList has refreshed the list.
bool VoucherEntry::copyVoucher() {
  if (!dataSet_.access.mayWrite()) {
    core::ui().information(core::Access::viewOnlyText());
    return false;
  }
  if (!isNewEntry() && refused(number_)) {
    core::ui().information(core::Access::noRightText());
    return false;
  }
  if (!isNewEntry() && cutShort()) {
    core::ui().information(cutShortText());
    return false;
  }
  openList();
  number_ = VoucherNumbering(dataSet_.renbanMode, department_).nextCopy();
  db::exec(db::WWW, QStringLiteral("UPDATE %1 SET %2 = ?").arg(wk::kTable.sql(), wk::SNo.sql()),
           {number_});
  setNewEntry(true);
  storedLines_ = 0;
  return true;
}

// A locked voucher is refused without a message.
bool VoucherEntry::deleteVoucher(bool locked) {
  if (locked) return false;
  if (!dataSet_.access.mayWrite()) {
    core::ui().information(core::Access::viewOnlyText());
    return false;
  }
  if (refused(number_)) {
    core::ui().information(core::Access::noRightText());
    return false;
  }
  const int old = position();
  // Taken before the delete, so listWritten can tell whether the delete is the only change since
  // the list was read.
  const bool onlyThisWrite = listUnchanged();
  db::exec(db::AAA,
           QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(den::kTable.sql(), den::SNo.sql()),
           {number_});
  listWritten(number_, onlyThisWrite);
  // The old index is restored and clamped, so the entry that followed the deleted one is shown
  // next and loaded by DataGet.
  setPosition(old);
  DataGet();
  return true;
}

}  // namespace vouchers
