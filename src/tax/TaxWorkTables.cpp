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
#include "core/DepartmentScope.h"
#include "core/TDM.h"
#include "core/TextUtils.h"
#include "core/WorkJournal.h"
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

QString selectedColumns() {
  QString out;
  for (const core::tables::Column& c : kLineColumns) {
    if (!out.isEmpty()) out += u',';
    out += c.sql();
  }
  return out;
}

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

// The lines of the work journal with FlgT > 0 dated from..to, in the order
// "SNo", "Sub_No", "FlgT", handed to f. A pending work journal is not built:
// its lines are read where the build would copy them from (the data set's
// lines of its own departments, and the shares of its apportioned lines), as
// the trial balance's posting reads them.
void forEachLine(const QString& from, const QString& to,
                 const std::function<void(const TaxLine&)>& f) {
  // The period is tested here rather than in SQL, where the date column's
  // numeric affinity would have SQLite try each date as a number. As in SQL,
  // only a date stored as text lies in the period.
  const std::string first = from.toStdString(), last = to.toStdString();
  const auto inPeriod = [&](const auto& r) {
    if (!r.isText(2)) return false;
    const std::string_view date = r.text(2);
    return date >= first && date <= last;
  };
  const std::optional<core::WorkJournal::Pending> pending = core::WorkJournal::pending();
  if (!pending) {
    db::ForwardReader lines(
        db::WWW, QStringLiteral("SELECT %1 FROM %2 WHERE %3 > 0 ORDER BY %4, %5, %3")
                     .arg(selectedColumns(), jr::kTable.sql(), jr::FlgT.sql(), jr::SNo.sql(),
                          jr::Sub_No.sql()));
    while (lines.next())
      if (inPeriod(lines)) f(lineOf(lines));
    return;
  }

  // One pass over the data set's journal in key order: a line of an own
  // department as it is, an apportioned one (FlgT 0) as its shares, in the
  // order of their departments; lines of other departments (or none) are
  // left out, as the build leaves them.
  QSet<qint64> own;
  for (int d : pending->own) own.insert(d);
  QList<int> order = pending->departments;
  std::sort(order.begin(), order.end());
  const bool inOrder = order == pending->departments;
  core::WorkJournal::ShareCalculator shares(*pending);
  std::vector<core::WorkJournal::Share> sorted;
  const auto withShares = [&](TaxLine& line, const Cell& lcode, const Cell& rcode) {
    const std::vector<core::WorkJournal::Share>* lineShares =
        &shares.of(lcode, rcode, line.raw[0], line.raw[1]);
    if (!inOrder) {
      sorted = *lineShares;
      std::stable_sort(sorted.begin(), sorted.end(),
                       [](const core::WorkJournal::Share& x, const core::WorkJournal::Share& y) {
                         return x.department < y.department;
                       });
      lineShares = &sorted;
    }
    for (const core::WorkJournal::Share& share : *lineShares) {
      line.raw[0] = share.l;
      line.raw[1] = share.r;
      f(line);
    }
  };
  // As SQL compares the stored department with 0 and with the own ones: -1 a
  // line left out, 0 an apportioned one, 1 one of an own department.
  const int flgT = int(kLineColumns.size());
  const auto kindOf = [&](const auto& r) {
    Cell t;
    r.cell(flgT, t);
    const bool zero =
        (t.kind == Cell::Integer && t.integer == 0) || (t.kind == Cell::Real && t.real == 0);
    const bool ownLine =
        (t.kind == Cell::Integer && own.contains(t.integer)) ||
        (t.kind == Cell::Real && t.real == std::trunc(t.real) && own.contains(qint64(t.real)));
    if ((!zero && !ownLine) || !inPeriod(r)) return -1;
    return ownLine ? 1 : 0;
  };

  // Where the data set's file can be read by a connection of its own, the lines
  // are read on a worker thread while the tables are written here. The read
  // is one part in key order: its range (0 … 0) only makes the condition true.
  if (!pending->dataSetFile.isEmpty() && db::direct::enabled() &&
      std::thread::hardware_concurrency() > 1) {
    LineReader reader(pending->dataSetFile,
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
          f(line);
        else
          withShares(line, read.lcode, read.rcode);
      }
    }
  }

  db::ForwardReader lines(db::AAA, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4, %5")
                                       .arg(selectedColumns(), den::FlgT.sql(), den::kTable.sql(),
                                            den::SNo.sql(), den::Sub_No.sql()));
  Cell lcode, rcode;
  while (lines.next()) {
    const int kind = kindOf(lines);
    if (kind < 0) continue;
    TaxLine line = lineOf(lines);
    if (kind > 0) {
      f(line);
      continue;
    }
    lines.cell(3, lcode);
    lines.cell(4, rcode);
    withShares(line, lcode, rcode);
  }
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

void TaxWorkTables::syohizeiDenpyou() {
  TDM& dm = DM();
  dm.WkamokuCopy();
  // Both builders empty the work journal before they fill it.
  if (dm.BumonMode >= 1) {
    dm.WdenpyoMake();
  } else {
    // Every chosen input department in one pass; the current department stays.
    dm.WdenpyoMakeSum(core::WorkJournal::chosenDepartments());
    QCoreApplication::processEvents();
  }
}

void TaxWorkTables::journalForPeriod(const QDate& from, const QDate& to, QDate* S, QDate* E) {
  aggregation::AggregationRun::writePeriod(from, to, S, E);
  const core::DepartmentScope keep;
  syohizeiDenpyou();
}

TaxWorkTables::Counts TaxWorkTables::run(const QDate& from, const QDate& to, Rounding rounding) {
  // Nothing of the run reads the work journal but the tables, which read the
  // data set themselves while the journal is pending.
  core::WorkJournal::Deferral deferral;
  QDate S, E;
  journalForPeriod(from, to, &S, &E);
  const Counts counts = create(S, E, rounding);
  // The result is computed with the rates of the period start, whatever the
  // dates of the lines.
  DM().ConstInitil2(S);
  return counts;
}

TaxWorkTables::Counts TaxWorkTables::create(const QDate& from, const QDate& to, Rounding rounding) {
  TDM& dm = DM();
  // The standard factor on each side of the rate switch.
  dm.ConstInitil2(dm.KaiseiBi.addDays(-1));
  const double oldFactor = dm.StdKeisu;
  dm.ConstInitil2(dm.KaiseiBi);
  const double newFactor = dm.StdKeisu;
  const double reducedFactor = 1.08;
  const std::string switchDay = utf8(dm.KaiseiBi.toString(Qt::ISODate));

  Counts counts;
  db::Transaction tx(db::WWW);
  for (const QString& t : {w9a::kTable.name(), w9b::kTable.name(), w9::kTable.name()})
    db::dropTable(db::WWW, t);
  db::runScript(db::WWW, w9a::kCreate.sql());
  db::runScript(db::WWW, w9b::kCreate.sql());
  db::runScript(db::WWW, w9::kCreate.sql());

  std::unordered_map<std::string, Account> chart;
  readChart(chart);

  // WTBL9b: a side fills kin and at most one class column, so its rows are
  // written by one writer per class column with only the columns it fills.
  const QStringList cols9b = core::tables::names(
      std::array{w9b::SNo, w9b::denpyoNo, w9b::code, w9b::kamoku, w9b::flgC, w9b::tekiyo,
                 w9b::hizuke, w9b::kubun, w9b::zeikubun, w9b::kin});
  std::array<std::unique_ptr<db::MultiRowInsert>, kClassSlots + 1> out9b;
  const auto writer9b = [&](int c) -> db::MultiRowInsert& {
    const size_t at = hasClassColumn(c) ? size_t(c) : kClassSlots;
    if (!out9b[at]) {
      QStringList cols = cols9b;
      if (at < kClassSlots) cols << kClassColumns9b[at].name();
      out9b[at] = std::make_unique<db::MultiRowInsert>(db::WWW, w9b::kTable.name(), cols);
    }
    return *out9b[at];
  };
  std::vector<Cell> row9b(size_t(cols9b.size()) + 1);
  std::vector<Cell> base9b(size_t(cols9b.size()));
  const QStringList cols9 =
      core::tables::names(std::array{w9::SNo, w9::code, w9::kamoku, w9::tekiyo, w9::hizuke,
                                     w9::kin2, w9::kin3, w9::kin4, w9::kin5});
  db::MultiRowInsert out9(db::WWW, w9::kTable.name(), cols9);
  std::vector<Cell> row9(size_t(cols9.size()));

  qint64 no9b = 0, no9 = 0;
  std::string text;
  char number[48];
  Side sides[2];
  forEachLine(from.toString(Qt::ISODate), to.toString(Qt::ISODate), [&](const TaxLine& line) {
    ++counts.lines;
    const qint64 SNo = line.SNo, subNo = line.subNo;
    const std::string_view date = line.date;
    for (int i = 0; i < 2; ++i) {
      Side& s = sides[i];
      s.code.assign(line.code[i]);
      s.raw = line.raw[i];
      s.hasClass = line.hasClass[i];
      s.cls = line.cls[i];
      const auto it = chart.find(s.code);
      s.mutableAccount = it == chart.end() ? nullptr : &it->second;
      s.account = s.mutableAccount;
    }
    // The description is built only for a line with a row to write.
    if (sides[0].hasClass || sides[1].hasClass) text = lineText(line.text1, line.text2);
    const bool newRates = date >= switchDay;
    const double stdFactor = newRates ? newFactor : oldFactor;

    // WTBL9a: the accounts' amounts by class.
    for (int i = 0; i < 2; ++i) {
      const Side& s = sides[i];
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

    // WTBL9b: every side with a class.
    for (int i = 0; i < 2; ++i) {
      const Side& s = sides[i];
      if (!s.hasClass) continue;
      setInt(row9b[0], ++no9b);
      setText(row9b[1], std::string_view(number, size_t(formatVoucherLine(number, SNo, subNo))));
      setText(row9b[2], s.code);
      setText(row9b[3], s.account ? std::string_view(s.account->name20) : std::string_view());
      setOpt(row9b[4], s.flgC());
      setText(row9b[5], text);
      setText(row9b[6], date);
      setInt(row9b[7], s.cls);
      if (i == 1)
        setReal(row9b[8], stdFactor);
      else
        setNull(row9b[8]);
      const int sign = sideSign(s, i == 0);
      if (sign != 0)
        setInt(row9b[9], checked::mul(sign, s.raw));
      else
        setNull(row9b[9]);
      if (hasClassColumn(s.cls)) {
        row9b.back() = row9b[9];
        writer9b(s.cls).add(row9b);
      } else {
        std::copy(row9b.begin(), row9b.end() - 1, base9b.begin());
        writer9b(s.cls).add(base9b);
      }
    }

    // WTBL9: every taxable side with its included tax. A reduced-rate class on
    // either side puts both sides at the reduced factor.
    double k = stdFactor;
    bool taxable[2];
    for (int i = 0; i < 2; ++i) {
      const int c = sides[i].cls;
      if (c >= 11 && c <= 13) k = reducedFactor;
      taxable[i] = c == 1 || c == 2 || (c >= 11 && c <= 13);
    }
    for (int i = 0; i < 2; ++i) {
      if (!taxable[i]) continue;
      const Side& s = sides[i];
      const qint64 t = qint64(includedTax(double(s.raw) / Amount::kScale, k, rounding));
      setInt(row9[0], ++no9);
      setText(row9[1], s.code);
      setText(row9[2], s.account ? std::string_view(s.account->name) : std::string_view());
      setText(row9[3], text);
      setText(row9[4], date);
      for (size_t c = 5; c < row9.size(); ++c) setNull(row9[c]);
      // Own side (debit of a debit-side account, credit of a credit-side one)
      // adds, the other subtracts; the tax goes to 仮払 (kin3) or 仮受 (kin4).
      const qint64 flgC = s.flgC().value_or(0);
      const bool debit = i == 0;
      if (flgC == 0 || flgC == 1) {
        const qint64 sign = (flgC == 0) == debit ? 1 : -1;
        const size_t amountColumn = s.cls >= 11 ? 8 : 5;  // kin5 (reduced) or kin2
        setInt(row9[amountColumn], checked::mul(sign, s.raw));
        setInt(row9[flgC == 0 ? 6 : 7], checked::mul(sign, checked::mul(t, Amount::kScale)));
      }
      out9.add(row9);
    }
  });
  for (auto& w : out9b)
    if (w) w->flush();
  out9.flush();
  counts.sides = no9b;
  counts.taxable = no9;

  // WTBL9a in code order.
  std::vector<const Account*> touched;
  for (const auto& [code, a] : chart)
    if (a.touched) touched.push_back(&a);
  std::sort(touched.begin(), touched.end(),
            [](const Account* x, const Account* y) { return x->code < y->code; });
  QStringList cols9a = core::tables::names(
      std::array{w9a::code, w9a::flgC, w9a::kamoku, w9a::flgF, w9a::kubun, w9a::kin});
  for (int c = 0; c < kClassSlots; ++c)
    if (hasClassColumn(c)) cols9a << kClassColumns9a[size_t(c)].name();
  db::MultiRowInsert out9a(db::WWW, w9a::kTable.name(), cols9a);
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
  counts.accounts = qint64(touched.size());
  tx.commit();
  return counts;
}

}  // namespace tax
