#include "tax/TaxWorkTables.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "aggregation/AggregationRun.h"
#include "core/journal/WorkAccounts.h"
#include "core/journal/WorkJournal.h"
#include "core/services/Scope.h"
#include "core/services/TextUtils.h"
#include "core/session/OpenDataSet.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/Journal_denpyou1.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/Work_WTBL9_general.h"
#include "core/tables/Work_WTBL9a.h"
#include "core/tables/Work_WTBL9b_general.h"
#include "platform/db/Cp932.h"
#include "platform/db/Db.h"
#include "platform/db/DirectSqlite.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/MultiRowInsert.h"
#include "platform/db/ParallelScan.h"
#include "tax/TaxCells.h"

namespace tax {

namespace {

using db::Cell;

namespace w9a = core::tables::work::WTBL9a;
// denpyoNo of WTBL9b is 10 wide: a per-department voucher number has six
// digits ("990001-03"); kamoku holds 20 characters (40 bytes).
namespace w9b = core::tables::work::WTBL9b_general;
namespace w9 = core::tables::work::WTBL9_general;
namespace den = core::tables::aaa::denpyou1;
namespace jr = core::tables::journal::denpyou1;
namespace kam = core::tables::www::kamoku;

// The class columns a side adds to: kin0 … kin9 and kin11 … kin13 (slot 10
// stays unused, as classes 10, 14 and above add to kin only).
constexpr int kClassSlots = 14;
bool hasClassColumn(int c) { return (c >= 0 && c <= 9) || (c >= 11 && c <= 13); }
constexpr std::array<core::tables::Column, kClassSlots> kClassColumns9a{
    w9a::kin0, w9a::kin1, w9a::kin2, w9a::kin3,  w9a::kin4,  w9a::kin5,  w9a::kin6,
    w9a::kin7, w9a::kin8, w9a::kin9, w9a::kin10, w9a::kin11, w9a::kin12, w9a::kin13};
constexpr std::array<core::tables::Column, kClassSlots> kClassColumns9b{
    w9b::kin0, w9b::kin1, w9b::kin2, w9b::kin3,  w9b::kin4,  w9b::kin5,  w9b::kin6,
    w9b::kin7, w9b::kin8, w9b::kin9, w9b::kin10, w9b::kin11, w9b::kin12, w9b::kin13};

std::string utf8(const QString& s) { return s.toStdString(); }

// One account of the work chart, with its WTBL9a row once a side touched it.
struct Account {
  std::string code;
  std::string name;    // without spaces
  std::string name20;  // the same, cut to 20 characters
  std::optional<qint64> flgB, flgC;
  // WTBL9a
  bool touched = false;
  std::optional<qint64> flgF, kubun;
  std::optional<qint64> kin;
  std::array<std::optional<qint64>, kClassSlots> byClass{};
};

void add(std::optional<qint64>& sum, qint64 v) { sum = checked::add(sum.value_or(0), v); }

// One side of a line as read.
struct Side {
  std::string code;
  qint64 raw = 0;  // amount in 1/10000 yen
  bool hasClass = false;
  int cls = 0;
  const Account* account = nullptr;
  Account* mutableAccount = nullptr;
  // FlgC of the account as the line query gives it (empty when missing).
  std::optional<qint64> flgC() const { return account ? account->flgC : std::nullopt; }
};

// Sign of a side in its account's normal direction; 0 when the account's FlgC
// is neither 0 nor 1 (a missing FlgC counts as 0).
int sideSign(const Side& s, bool debit) {
  const qint64 c = s.flgC().value_or(0);
  if (c == 0) return debit ? 1 : -1;
  if (c == 1) return debit ? -1 : 1;
  return 0;
}

void setNull(Cell& c) { c.kind = Cell::Null; }
void setInt(Cell& c, qint64 v) { c.setInteger(v); }
using tax::setOpt;
using tax::setText;
void setReal(Cell& c, double v) {
  c.kind = Cell::Real;
  c.real = v;
}

// tekiyou1 + " " + tekiyou2, within 80 bytes of the Japanese code page. A UTF-8
// text is never shorter than its CP932 form, so only longer texts are measured.
std::string lineText(std::string_view t1, std::string_view t2) {
  std::string s;
  s.reserve(t1.size() + 1 + t2.size());
  s.append(t1).append(" ").append(t2);
  if (s.size() <= 80) return s;
  return utf8(cp932::leftBytes(QString::fromUtf8(s.data(), qsizetype(s.size())), 80));
}

void readChart(std::unordered_map<std::string, Account>& chart) {
  db::Query q(db::WWW);
  q.execOrThrow(
      QStringLiteral("SELECT %1 FROM %2")
          .arg(core::tables::sqlList(std::array{kam::code, kam::科目名, kam::FlgB, kam::FlgC}),
               kam::kTable.sql()));
  while (q.next()) {
    Account a;
    a.code = utf8(q.value(0).toString());
    const QString name = DelSpace(q.value(1).toString());
    a.name = utf8(name);
    a.name20 = utf8(name.left(20));
    if (!q.value(2).isNull()) a.flgB = q.value(2).toLongLong();
    if (!q.value(3).isNull()) a.flgC = q.value(3).toLongLong();
    chart.emplace(a.code, std::move(a));
  }
}

// One line of the work journal as the tables read it (views valid while the
// line is handled).
struct TaxLine {
  qint64 SNo = 0, subNo = 0;
  std::string_view date, code[2], text1, text2;
  qint64 raw[2] = {0, 0};
  bool hasClass[2] = {false, false};
  int cls[2] = {0, 0};
};

// The columns read, in the order the readers below expect them (the work
// journal and the data set's journal have the same columns).
constexpr std::array kLineColumns{den::SNo,   den::Sub_No,   den::hizuke,   den::Lcode,
                                  den::Rcode, den::Lkingaku, den::Rkingaku, den::LflgS,
                                  den::RflgS, den::tekiyou1, den::tekiyou2};

QString selectedColumns() { return core::tables::sqlList(kLineColumns); }

template <typename Row>
TaxLine lineOf(const Row& r) {
  TaxLine l;
  l.SNo = r.integer(0);
  l.subNo = r.integer(1);
  l.date = r.text(2);
  for (int i = 0; i < 2; ++i) {
    l.code[i] = r.text(3 + i);
    l.raw[i] = r.integer(5 + i);
    l.hasClass[i] = !r.isNull(7 + i);
    l.cls[i] = l.hasClass[i] ? int(r.integer(7 + i)) : 0;
  }
  l.text1 = r.text(9);
  l.text2 = r.text(10);
  return l;
}

// A line of the data set as read on the worker thread: the texts kept, and the
// codes as stored for an apportioned line's shares.
struct ReadLine {
  qint64 SNo = 0, subNo = 0;
  std::string date, code[2], text1, text2;
  qint64 raw[2] = {0, 0};
  bool hasClass[2] = {false, false};
  int cls[2] = {0, 0};
  bool own = false;
  Cell lcode, rcode;

  template <typename Row>
  void assign(const Row& r, bool ownLine) {
    const TaxLine l = lineOf(r);
    SNo = l.SNo;
    subNo = l.subNo;
    date.assign(l.date);
    for (int i = 0; i < 2; ++i) {
      code[i].assign(l.code[i]);
      raw[i] = l.raw[i];
      hasClass[i] = l.hasClass[i];
      cls[i] = l.cls[i];
    }
    text1.assign(l.text1);
    text2.assign(l.text2);
    own = ownLine;
    if (!own) {
      r.cell(3, lcode);
      r.cell(4, rcode);
    }
  }
  TaxLine view() const {
    TaxLine l;
    l.SNo = SNo;
    l.subNo = subNo;
    l.date = date;
    for (int i = 0; i < 2; ++i) {
      l.code[i] = code[i];
      l.raw[i] = raw[i];
      l.hasClass[i] = hasClass[i];
      l.cls[i] = cls[i];
    }
    l.text1 = text1;
    l.text2 = text2;
    return l;
  }
};

// The data set's lines read on a worker thread, on a connection of its own,
// while the lines read before them are handled: batches go from the reader to
// the caller and back (their strings keep their room), at most a few ahead.
class LineReader {
 public:
  using Filter = std::function<int(const db::ScanRow&)>;  // -1 leave out, 0 shares, 1 own

  LineReader(const QString& file, const QString& sql, Filter filter) : filter_(std::move(filter)) {
    worker_ = std::thread([this, file, sql] { read(file, sql); });
  }
  ~LineReader() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next batch (empty at the end); the previous one goes back to the
  // reader. Rethrows what the read failed with.
  const std::vector<ReadLine>& next(std::size_t* count) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (current_) {
      spare_.push_back(std::move(current_));
      changed_.notify_all();
    }
    changed_.wait(lock, [&] { return !ready_.empty() || done_; });
    if (ready_.empty()) {
      if (error_) std::rethrow_exception(error_);
      *count = 0;
      static const std::vector<ReadLine> none;
      return none;
    }
    current_ = std::move(ready_.front().first);
    *count = ready_.front().second;
    ready_.pop_front();
    changed_.notify_all();
    return *current_;
  }

 private:
  static constexpr std::size_t kBatch = 1024;
  static constexpr std::size_t kAhead = 4;
  struct Stopped {};

  void read(const QString& file, const QString& sql) {
    std::unique_ptr<std::vector<ReadLine>> batch;
    std::size_t n = 0;
    const auto hand = [&] {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [&] { return ready_.size() < kAhead || stop_; });
      if (stop_) throw Stopped{};
      ready_.emplace_back(std::move(batch), n);
      n = 0;
      if (!spare_.empty()) {
        batch = std::move(spare_.back());
        spare_.pop_back();
      }
      changed_.notify_all();
    };
    try {
      db::parallelScan(file, sql, 0, 0, 1, [&](int, const db::ScanRow& row) {
        const int kind = filter_(row);
        if (kind < 0) return;
        if (!batch) batch = std::make_unique<std::vector<ReadLine>>(kBatch);
        (*batch)[n++].assign(row, kind > 0);
        if (n == kBatch) hand();
      });
      if (n > 0) hand();
    } catch (const Stopped&) {
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex_);
      error_ = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
    changed_.notify_all();
  }

  Filter filter_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::unique_ptr<std::vector<ReadLine>>, std::size_t>> ready_;
  std::vector<std::unique_ptr<std::vector<ReadLine>>> spare_;
  std::unique_ptr<std::vector<ReadLine>> current_;
  bool stop_ = false, done_ = false;
  std::exception_ptr error_;
  std::thread worker_;
};

// The period of a run. It is tested here rather than in SQL, where the date
// column's numeric affinity would have SQLite try each date as a number. As in
// SQL, only a date stored as text lies in the period.
struct Period {
  std::string first, last;

  template <typename Row>
  bool contains(const Row& r) const {
    if (!r.isText(2)) return false;
    const std::string_view date = r.text(2);
    return date >= first && date <= last;
  }
};

using LineSink = std::function<void(const TaxLine&)>;

// The lines of the built work journal with FlgT > 0 in the period.
void forEachBuiltLine(const Period& period, const LineSink& f) {
  db::ForwardReader lines(
      db::WWW, QStringLiteral("SELECT %1 FROM %2 WHERE %3 > 0 ORDER BY %4, %5, %3")
                   .arg(selectedColumns(), jr::kTable.sql(), jr::FlgT.sql(), jr::SNo.sql(),
                        jr::Sub_No.sql()));
  while (lines.next())
    if (period.contains(lines)) f(lineOf(lines));
}

// One pass over the data set's journal in key order for a pending work
// journal: a line of an own department as it is, an apportioned one (FlgT 0)
// as its shares, in the order of their departments; lines of other departments
// (or none) are left out, as the build leaves them.
class PendingLines {
 public:
  PendingLines(const core::WorkJournal::Pending& pending, const Period& period, const LineSink& f)
      : pending_(pending), period_(period), f_(f), shares_(pending) {
    for (int d : pending.own) own_.insert(d);
    QList<int> order = pending.departments;
    std::sort(order.begin(), order.end());
    inOrder_ = order == pending.departments;
  }

  void read() {
    // Where the data set's file can be read by a connection of its own, the
    // lines are read on a worker thread while the tables are written here.
    if (!pending_.dataSetFile.isEmpty() && db::direct::enabled() &&
        std::thread::hardware_concurrency() > 1) {
      readOnWorker();
      return;
    }
    readHere();
  }

 private:
  // As SQL compares the stored department with 0 and with the own ones: -1 a
  // line left out, 0 an apportioned one, 1 one of an own department.
  template <typename Row>
  int kindOf(const Row& r) const {
    Cell t;
    r.cell(int(kLineColumns.size()), t);
    const bool zero =
        (t.kind == Cell::Integer && t.integer == 0) || (t.kind == Cell::Real && t.real == 0);
    const bool ownLine =
        (t.kind == Cell::Integer && own_.contains(t.integer)) ||
        (t.kind == Cell::Real && t.real == std::trunc(t.real) && own_.contains(qint64(t.real)));
    if ((!zero && !ownLine) || !period_.contains(r)) return -1;
    return ownLine ? 1 : 0;
  }

  void withShares(TaxLine& line, const Cell& lcode, const Cell& rcode) {
    const std::vector<core::WorkJournal::Share>* lineShares =
        &shares_.of(lcode, rcode, line.raw[0], line.raw[1]);
    if (!inOrder_) {
      sorted_ = *lineShares;
      std::stable_sort(sorted_.begin(), sorted_.end(),
                       [](const core::WorkJournal::Share& x, const core::WorkJournal::Share& y) {
                         return x.department < y.department;
                       });
      lineShares = &sorted_;
    }
    for (const core::WorkJournal::Share& share : *lineShares) {
      line.raw[0] = share.l;
      line.raw[1] = share.r;
      f_(line);
    }
  }

  // The read is one part in key order: its range (0 … 0) only makes the
  // condition true.
  void readOnWorker() {
    LineReader reader(pending_.dataSetFile,
                      QStringLiteral("SELECT %1, %2 FROM %3 WHERE ? <= ? ORDER BY %4, %5")
                          .arg(selectedColumns(), den::FlgT.sql(), den::kTable.sql(),
                               den::SNo.sql(), den::Sub_No.sql()),
                      [&](const db::ScanRow& r) { return kindOf(r); });
    std::size_t count = 0;
    for (;;) {
      const std::vector<ReadLine>& batch = reader.next(&count);
      if (count == 0) return;
      for (std::size_t i = 0; i < count; ++i) {
        const ReadLine& read = batch[i];
        TaxLine line = read.view();
        if (read.own)
          f_(line);
        else
          withShares(line, read.lcode, read.rcode);
      }
    }
  }

  void readHere() {
    db::ForwardReader lines(db::AAA, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4, %5")
                                         .arg(selectedColumns(), den::FlgT.sql(), den::kTable.sql(),
                                              den::SNo.sql(), den::Sub_No.sql()));
    Cell lcode, rcode;
    while (lines.next()) {
      const int kind = kindOf(lines);
      if (kind < 0) continue;
      TaxLine line = lineOf(lines);
      if (kind > 0) {
        f_(line);
        continue;
      }
      lines.cell(3, lcode);
      lines.cell(4, rcode);
      withShares(line, lcode, rcode);
    }
  }

  const core::WorkJournal::Pending& pending_;
  const Period& period_;
  const LineSink& f_;
  QSet<qint64> own_;
  bool inOrder_ = true;
  core::WorkJournal::ShareCalculator shares_;
  std::vector<core::WorkJournal::Share> sorted_;
};

// The lines of the work journal with FlgT > 0 dated from..to, in the order
// "SNo", "Sub_No", "FlgT", handed to f. A pending work journal is not built:
// its lines are read where the build would copy them from (the data set's
// lines of its own departments, and the shares of its apportioned lines), as
// the trial balance's posting reads them.
void forEachLine(const QString& from, const QString& to, const LineSink& f) {
  const Period period{from.toStdString(), to.toStdString()};
  const std::optional<core::WorkJournal::Pending> pending = core::WorkJournal::pending();
  if (!pending) {
    forEachBuiltLine(period, f);
    return;
  }
  PendingLines(*pending, period, f).read();
}

}  // namespace

double TaxWorkTables::includedTax(double a, double k, Rounding rounding) {
  const double r = rounding == Rounding::Round ? 0.5 : rounding == Rounding::RoundUp ? 0.9 : 0.0;
  return a > 0 ? std::trunc(a - a / k + r) : std::trunc(a - a / k - r);
}

namespace {

// "%.5d-%.2d" into buf; the length written.
// v as "%.<digits>lld" does: at least `digits` digits, a '-' before them.
char* putNumber(char* out, qint64 v, int digits) {
  char reversed[24];
  int n = 0;
  quint64 u = v < 0 ? quint64(0) - quint64(v) : quint64(v);
  do {
    reversed[n++] = char('0' + u % 10);
    u /= 10;
  } while (u != 0);
  while (n < digits) reversed[n++] = '0';
  if (v < 0) *out++ = '-';
  while (n > 0) *out++ = reversed[--n];
  return out;
}

int formatVoucherLine(char (&buf)[48], qint64 SNo, qint64 Sub_No) {
  char* end = putNumber(buf, SNo, 5);
  *end++ = '-';
  end = putNumber(end, Sub_No, 2);
  return int(end - buf);
}

}  // namespace

QString TaxWorkTables::voucherLineNumber(qint64 SNo, qint64 Sub_No) {
  char buf[48];
  return QString::fromLatin1(buf, formatVoucherLine(buf, SNo, Sub_No));
}

void TaxWorkTables::syohizeiDenpyou(const core::Scope& scope) {
  const core::DepartmentOfRun& d = scope.department;
  core::WorkAccounts::copyToWork(d.code);
  // Both builders empty the work journal before they fill it.
  if (d.mode >= 1) {
    core::WorkJournal::make(d.code, d.mode, scope.shinnendoMode == 1);
  } else {
    // Every chosen input department in one pass.
    core::WorkJournal::makeSummary(core::WorkJournal::chosenDepartments());
    QCoreApplication::processEvents();
  }
}

void TaxWorkTables::journalForPeriod(const core::Scope& scope, QDate* S, QDate* E) {
  aggregation::AggregationRun::writePeriod(scope.from, scope.to, S, E);
  syohizeiDenpyou(scope);
}

TaxWorkTables::Counts TaxWorkTables::run(const core::OpenDataSet& dataSet, const core::Scope& scope,
                                         Rounding rounding) {
  // Nothing of the run reads the work journal but the tables, which read the
  // data set themselves while the journal is pending.
  core::WorkJournal::Deferral deferral;
  QDate S, E;
  journalForPeriod(scope, &S, &E);
  Counts counts = create(dataSet, S, E, rounding);
  counts.from = S;
  counts.to = E;
  return counts;
}

namespace {

// The standard factor on each side of the rate switch, the reduced factor and
// the switch day.
struct Factors {
  double oldFactor = 0, newFactor = 0;
  double reduced = 1.08;
  std::string switchDay;
};

Factors factorsAroundSwitch(const core::OpenDataSet& dataSet) {
  Factors f;
  f.oldFactor = dataSet.ratesOn(dataSet.kaiseiBi.addDays(-1)).StdKeisu;
  f.newFactor = dataSet.ratesOn(dataSet.kaiseiBi).StdKeisu;
  f.switchDay = utf8(dataSet.kaiseiBi.toString(Qt::ISODate));
  return f;
}

// WTBL9b and WTBL9 written line by line; the accounts' amounts of WTBL9a
// gathered in the chart.
class LineTables {
 public:
  LineTables(std::unordered_map<std::string, Account>& chart, const Factors& factors,
             TaxWorkTables::Rounding rounding, const QString& table9b, const QString& table9)
      : chart_(chart),
        factors_(factors),
        rounding_(rounding),
        cols9b_(core::tables::names(std::array{w9b::SNo, w9b::denpyoNo, w9b::code, w9b::kamoku,
                                               w9b::flgC, w9b::tekiyo, w9b::hizuke, w9b::kubun,
                                               w9b::zeikubun, w9b::kin})),
        row9b_(size_t(cols9b_.size()) + 1),
        base9b_(size_t(cols9b_.size())),
        cols9_(core::tables::names(std::array{w9::SNo, w9::code, w9::kamoku, w9::tekiyo, w9::hizuke,
                                              w9::kin2, w9::kin3, w9::kin4, w9::kin5})),
        // The tables are written in create()'s transaction, rolled back whole on
        // a failure.
        out9_(db::WWW, table9, cols9_, db::kInsertRolledBackWhole),
        table9b_(table9b),
        row9_(size_t(cols9_.size())) {}

  void write(const TaxLine& line) {
    readSides(line);
    // The description is built only for a line with a row to write.
    if (sides_[0].hasClass || sides_[1].hasClass) text_ = lineText(line.text1, line.text2);
    const double stdFactor =
        line.date >= factors_.switchDay ? factors_.newFactor : factors_.oldFactor;
    addToAccounts();
    writeSides(line, stdFactor);
    writeTaxable(line.date, stdFactor);
  }

  void flush() {
    for (auto& w : out9b_)
      if (w) w->flush();
    out9_.flush();
  }

  qint64 sides() const { return no9b_; }
  qint64 taxable() const { return no9_; }

 private:
  void readSides(const TaxLine& line) {
    for (int i = 0; i < 2; ++i) {
      Side& s = sides_[i];
      s.code.assign(line.code[i]);
      s.raw = line.raw[i];
      s.hasClass = line.hasClass[i];
      s.cls = line.cls[i];
      const auto it = chart_.find(s.code);
      s.mutableAccount = it == chart_.end() ? nullptr : &it->second;
      s.account = s.mutableAccount;
    }
  }

  // WTBL9a: the accounts' amounts by class.
  void addToAccounts() {
    for (int i = 0; i < 2; ++i) {
      const Side& s = sides_[i];
      Account* a = s.mutableAccount;
      if (!a || a->flgB.value_or(0) <= 0) continue;
      a->touched = true;
      if (i == 0) a->kubun = s.hasClass ? std::optional<qint64>(s.cls) : std::nullopt;
      const int sign = sideSign(s, i == 0);
      if (!s.hasClass || sign == 0) continue;
      const qint64 v = checked::mul(sign, s.raw);
      add(a->kin, v);
      if (hasClassColumn(s.cls)) add(a->byClass[size_t(s.cls)], v);
      if (!a->flgF) a->flgF = s.cls;
    }
  }

  // A side fills kin and at most one class column, so WTBL9b's rows are
  // written by one writer per class column with only the columns it fills.
  db::MultiRowInsert& writer9b(int c) {
    const size_t at = hasClassColumn(c) ? size_t(c) : kClassSlots;
    if (!out9b_[at]) {
      QStringList cols = cols9b_;
      if (at < kClassSlots) cols << kClassColumns9b[at].name();
      out9b_[at] =
          std::make_unique<db::MultiRowInsert>(db::WWW, table9b_, cols, db::kInsertRolledBackWhole);
    }
    return *out9b_[at];
  }

  // WTBL9b: every side with a class.
  void writeSides(const TaxLine& line, double stdFactor) {
    for (int i = 0; i < 2; ++i) {
      const Side& s = sides_[i];
      if (!s.hasClass) continue;
      setInt(row9b_[0], ++no9b_);
      setText(row9b_[1],
              std::string_view(number_, size_t(formatVoucherLine(number_, line.SNo, line.subNo))));
      setText(row9b_[2], s.code);
      setText(row9b_[3], s.account ? std::string_view(s.account->name20) : std::string_view());
      setOpt(row9b_[4], s.flgC());
      setText(row9b_[5], text_);
      setText(row9b_[6], line.date);
      setInt(row9b_[7], s.cls);
      if (i == 1)
        setReal(row9b_[8], stdFactor);
      else
        setNull(row9b_[8]);
      const int sign = sideSign(s, i == 0);
      if (sign != 0)
        setInt(row9b_[9], checked::mul(sign, s.raw));
      else
        setNull(row9b_[9]);
      if (hasClassColumn(s.cls)) {
        row9b_.back() = row9b_[9];
        writer9b(s.cls).add(row9b_);
      } else {
        std::copy(row9b_.begin(), row9b_.end() - 1, base9b_.begin());
        writer9b(s.cls).add(base9b_);
      }
    }
  }

  // WTBL9: every taxable side with its included tax. Each side is taxed at
  // its own class's factor: the reduced one for classes 11 to 13, the
  // standard one of the line's date for classes 1 and 2, whatever the class
  // of the other side.
  void writeTaxable(std::string_view date, double stdFactor) {
    for (int i = 0; i < 2; ++i) {
      const Side& s = sides_[i];
      const bool reduced = s.cls >= 11 && s.cls <= 13;
      if (!reduced && s.cls != 1 && s.cls != 2) continue;
      const double k = reduced ? factors_.reduced : stdFactor;
      const qint64 t =
          qint64(TaxWorkTables::includedTax(double(s.raw) / Amount::kScale, k, rounding_));
      setInt(row9_[0], ++no9_);
      setText(row9_[1], s.code);
      setText(row9_[2], s.account ? std::string_view(s.account->name) : std::string_view());
      setText(row9_[3], text_);
      setText(row9_[4], date);
      for (size_t c = 5; c < row9_.size(); ++c) setNull(row9_[c]);
      // Own side (debit of a debit-side account, credit of a credit-side one)
      // adds, the other subtracts; the tax goes to 仮払 (kin3) or 仮受 (kin4).
      const qint64 flgC = s.flgC().value_or(0);
      const bool debit = i == 0;
      if (flgC == 0 || flgC == 1) {
        const qint64 sign = (flgC == 0) == debit ? 1 : -1;
        const size_t amountColumn = s.cls >= 11 ? 8 : 5;  // kin5 (reduced) or kin2
        setInt(row9_[amountColumn], checked::mul(sign, s.raw));
        setInt(row9_[flgC == 0 ? 6 : 7], checked::mul(sign, checked::mul(t, Amount::kScale)));
      }
      out9_.add(row9_);
    }
  }

  std::unordered_map<std::string, Account>& chart_;
  const Factors& factors_;
  const TaxWorkTables::Rounding rounding_;
  const QStringList cols9b_;
  std::array<std::unique_ptr<db::MultiRowInsert>, kClassSlots + 1> out9b_;
  std::vector<Cell> row9b_, base9b_;
  const QStringList cols9_;
  db::MultiRowInsert out9_;
  const QString table9b_;
  std::vector<Cell> row9_;
  qint64 no9b_ = 0, no9_ = 0;
  std::string text_;
  char number_[48];
  Side sides_[2];
};

// WTBL9a in code order: the accounts the lines touched. The number of rows.
qint64 writeAccounts(const std::unordered_map<std::string, Account>& chart) {
  std::vector<const Account*> touched;
  for (const auto& [code, a] : chart)
    if (a.touched) touched.push_back(&a);
  std::sort(touched.begin(), touched.end(),
            [](const Account* x, const Account* y) { return x->code < y->code; });
  QStringList cols9a = core::tables::names(
      std::array{w9a::code, w9a::flgC, w9a::kamoku, w9a::flgF, w9a::kubun, w9a::kin});
  for (int c = 0; c < kClassSlots; ++c)
    if (hasClassColumn(c)) cols9a << kClassColumns9a[size_t(c)].name();
  db::MultiRowInsert out9a(db::WWW, w9a::kTable.name(), cols9a, db::kInsertRolledBackWhole);
  std::vector<Cell> row9a(size_t(cols9a.size()));
  for (const Account* a : touched) {
    setText(row9a[0], a->code);
    setOpt(row9a[1], a->flgC);
    setText(row9a[2], a->name);
    setOpt(row9a[3], a->flgF);
    setOpt(row9a[4], a->kubun);
    setOpt(row9a[5], a->kin);
    for (int c = 0, at = 6; c < kClassSlots; ++c)
      if (hasClassColumn(c)) setOpt(row9a[size_t(at++)], a->byClass[size_t(c)]);
    out9a.add(row9a);
  }
  out9a.flush();
  return qint64(touched.size());
}

}  // namespace

TaxWorkTables::Counts TaxWorkTables::create(const core::OpenDataSet& dataSet, const QDate& from,
                                            const QDate& to, Rounding rounding) {
  const Factors factors = factorsAroundSwitch(dataSet);
  Counts counts;
  db::Transaction tx(db::WWW);
  // The accounts' table is small; the tables of the sides are written beside
  // the last computation's and put in their place once filled. All three are
  // kept in the work folder's scratch file, which is not synced.
  db::dropTable(db::WWW, w9a::kTable.name());
  db::runScript(db::WWW, w9a::kCreate.sql(), db::kScratchSchema);
  db::ReplacementTable sides9b(db::WWW, w9b::kTable.name(), w9b::kCreate.sql(), db::kScratchSchema);
  db::ReplacementTable taxable9(db::WWW, w9::kTable.name(), w9::kCreate.sql(), db::kScratchSchema);
  std::unordered_map<std::string, Account> chart;
  readChart(chart);
  {
    LineTables tables(chart, factors, rounding, sides9b.name(), taxable9.name());
    forEachLine(from.toString(Qt::ISODate), to.toString(Qt::ISODate), [&](const TaxLine& line) {
      ++counts.lines;
      tables.write(line);
    });
    tables.flush();
    counts.sides = tables.sides();
    counts.taxable = tables.taxable();
  }
  sides9b.putInPlace();
  taxable9.putInPlace();
  counts.accounts = writeAccounts(chart);
  tx.commit();
  return counts;
}

}  // namespace tax
