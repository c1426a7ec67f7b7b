// TCalc1.Calc1: posting of the work journal. One forward pass over the selected
// lines (on a large journal split into parts read side by side) sums every
// posting in memory, keyed by account, by account and sub-account, by mirror
// number and by account and description; afterwards the
// changed rows of kamoku and hojokamoku are written and WTBL7 is filled, so the
// statements issued grow with the chart and the descriptions, not with the lines.

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "aggregation/AccountTotals.h"
#include "aggregation/WorkChart.h"
#include "core/journal/WorkJournal.h"
#include "core/services/Scope.h"
#include "core/tables/AAA_Mhojokamoku.h"
#include "core/tables/AAA_Mkamoku.h"
#include "core/tables/AAA_denpyou1.h"
#include "core/tables/Journal_denpyou1.h"
#include "core/tables/Work_WTBL7.h"
#include "platform/db/Db.h"
#include "platform/db/DirectSqlite.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/MultiRowInsert.h"
#include "platform/db/ParallelScan.h"
#include "platform/text/TextMap.h"

using namespace aggregation;

namespace {

using aggregation::addTo;
using aggregation::KamokuRow;
using aggregation::Money;

using TextIndex = textmap::TextMap<int>;

int lookup(const TextIndex& index, std::string_view key) {
  const auto it = index.find(key);
  return it == index.end() ? -1 : it->second;
}

// A sum that remembers whether anything was added (a column never posted stays
// empty).
struct Sum {
  qint64 value = 0;
  bool posted = false;
  void add(qint64 v) {
    checked::addTo(value, v);
    posted = true;
  }
  void sub(qint64 v) {
    checked::subFrom(value, v);
    posted = true;
  }
  void applyTo(Money& column) const {
    if (posted) addTo(column, value);
  }
};

struct AccountSums {
  Sum zenZan, kari, kashi;
};

struct DescriptionRow {
  int account = 0;
  int description = 0;
  Sum kin0, kinL, kinR;
  int cnt = 0;
};

// tekiyou1 up to its first "／": all of it that a line's description depends on.
std::string_view beforeSlash(std::string_view tekiyou1) {
  static constexpr std::string_view kSlash = "\xEF\xBC\x8F";  // "／"
  const size_t cut = tekiyou1.find(kSlash);
  return cut == std::string_view::npos ? tekiyou1 : tekiyou1.substr(0, cut);
}

// The description key of a line: tekiyou1 up to the first "／", its first 40
// characters, as the 40-byte column stores it; "その他" when nothing is left.
QString descriptionKey(std::string_view tekiyou1) {
  const std::string_view head = beforeSlash(tekiyou1);
  QString key = QString::fromUtf8(head.data(), qsizetype(head.size())).left(40);
  key = cp932::leftBytes(key, 40);
  return key.isEmpty() ? QStringLiteral("その他") : key;
}

// The chart's lookups, built once and only read while lines are posted (by every
// part of a split pass at once).
class ChartIndex {
 public:
  ChartIndex(const std::vector<KamokuRow>& chart, const std::vector<aggregation::HojoRow>& subs)
      : chart(chart), subCount(subs.size()), subsOf_(chart.size()) {
    for (size_t i = 0; i < chart.size(); ++i) {
      const QByteArray code = chart[i].code.toUtf8();
      const std::string_view view(code.constData(), size_t(code.size()));
      if (const int slot = digitSlot(view); slot >= 0)
        bySlot_.get()[slot] = int(i) + 1;
      else
        accounts_.emplace(std::string(view), int(i));
      // The first row in code order of each (FlgC, FlgB, FlgH).
      linked_.emplace(linkKey(chart[i].C(), chart[i].B(), chart[i].H()), int(i));
    }
    for (size_t s = 0; s < subs.size(); ++s) {
      const QByteArray code = subs[s].kamokuCode.toUtf8();
      const int a = accountOf(std::string_view(code.constData(), size_t(code.size())));
      if (a < 0) continue;
      const QByteArray hojo = subs[s].hojoCode.toUtf8();
      subsOf_[size_t(a)].push_back({std::string(hojo.constData(), size_t(hojo.size())), int(s)});
    }
  }

  int accountOf(std::string_view code) const {
    if (const int slot = digitSlot(code); slot >= 0) return bySlot_.get()[slot] - 1;
    return lookup(accounts_, code);
  }

  bool hasSubs(int account) const { return !subsOf_[size_t(account)].empty(); }

  int subOf(int account, std::string_view hojo) const {
    for (const auto& [code, s] : subsOf_[size_t(account)])
      if (code == hojo) return s;
    return -1;
  }

  int linkedRow(int c, int b, int h) const {
    const auto it = linked_.find(linkKey(c, b, h));
    return it == linked_.end() ? -1 : it->second;
  }

  // The sub-accounts of an account as (hojo code, index into hojokamoku).
  const std::vector<std::pair<std::string, int>>& subsOf(size_t account) const {
    return subsOf_[account];
  }

  const std::vector<KamokuRow>& chart;
  const size_t subCount;

 private:
  static qint64 linkKey(int c, int b, int h) {
    return (qint64(c & 0xffff) << 40) | (qint64(b & 0xffff) << 20) | qint64(h & 0xfffff);
  }

  // Account codes of up to five digits are found through a table indexed by their
  // length and value ("0123" and "123" stay apart); other codes through the map.
  static int digitSlot(std::string_view code) {
    if (code.empty() || code.size() > 5) return -1;
    int n = 0;
    for (const char c : code) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    return int(code.size()) * 100000 + n;
  }

  std::vector<std::vector<std::pair<std::string, int>>> subsOf_;  // per account: hojo → sub
  TextIndex accounts_;                                            // codes other than digit codes
  // Digit codes: row + 1 per slot, 0 for none. Zeroed memory as the system
  // hands it out: only the pages of the codes in use are ever touched.
  static int* zeroedSlots() {
    void* p = std::calloc(kSlots, sizeof(int));
    if (!p) throw std::bad_alloc();
    return static_cast<int*>(p);
  }
  static constexpr size_t kSlots = 600000;
  std::unique_ptr<int, decltype(&std::free)> bySlot_{zeroedSlots(), &std::free};
  std::unordered_map<qint64, int> linked_;
};

// The columns of a line the posting reads, in the order PostingSums::line takes them.
// The data set's journal and the work journal have the same columns.
namespace den = core::tables::aaa::denpyou1;
namespace jr = core::tables::journal::denpyou1;
constexpr std::array kLineColumns{den::hizuke, den::Lcode,    den::Rcode,    den::LHcode,
                                  den::RHcode, den::Lkingaku, den::Rkingaku, den::tekiyou1,
                                  den::FlgU,   den::FlgV};

// What decides whether a line is taken and where it goes.
struct PostingPeriod {
  std::string_view takenFrom, periodStart, takenTo;  // ISO dates
  int seiriMode = 0;
  int mikessaiMode = 0;
};

// The sums of the lines one pass reads (or one part of a split pass): per
// account, per sub-account, per mirror number and per account and description.
// Parts are added together with merge(); sums of whole yen units do not depend
// on the order the lines came in.
class PostingSums {
 public:
  explicit PostingSums(const ChartIndex& index)
      : index_(index), sums_(index.chart.size()), subSums_(index.subCount) {}

  // One line, read as: hizuke, Lcode, Rcode, LHcode, RHcode, Lkingaku, Rkingaku,
  // tekiyou1, FlgU, FlgV.
  template <class Row>
  void line(const Row& r, const PostingPeriod& p) {
    if (!r.isText(0)) return;
    const std::string_view date = r.text(0);
    if (date < p.takenFrom || date > p.takenTo) return;
    // FlgU and FlgV (read only where a mode asks for them).
    const qint64 u = p.seiriMode != 0 ? r.integer(8) : 0;
    const qint64 v = p.mikessaiMode == 1 ? r.integer(9) : 0;
    if (p.mikessaiMode == 1 && v == 1) return;
    if (p.seiriMode == 1 && u == 1) return;
    const int a = index_.accountOf(r.text(1));
    const int b = index_.accountOf(r.text(2));
    if (a < 0 && b < 0) return;
    const bool datePeriod = date >= p.periodStart;
    const bool inPeriod = datePeriod && (p.seiriMode != 2 || u == 1);
    const int description = descriptionOf(r.text(7));
    const auto& chart = index_.chart;
    const int gA = a >= 0 ? chart[size_t(a)].G() : 0;
    const int gB = b >= 0 ? chart[size_t(b)].G() : 0;
    // A sub-account code is read only for an account that has sub-accounts.
    if (a >= 0)
      debit(a, gB, r.integer(5), index_.hasSubs(a) ? r.text(3) : std::string_view(), description,
            inPeriod, datePeriod);
    if (b >= 0)
      credit(b, gA, r.integer(6), index_.hasSubs(b) ? r.text(4) : std::string_view(), description,
             inPeriod, datePeriod);
  }

  void merge(const PostingSums& other) {
    for (size_t i = 0; i < sums_.size(); ++i) add(sums_[i], other.sums_[i]);
    for (size_t i = 0; i < subSums_.size(); ++i) add(subSums_[i], other.subSums_[i]);
    for (size_t k = 0; k < 3; ++k) {
      checked::addTo(mirrorOpening_[k], other.mirrorOpening_[k]);
      checked::addTo(mirrorDebit_[k], other.mirrorDebit_[k]);
      checked::addTo(mirrorCredit_[k], other.mirrorCredit_[k]);
    }
    // The other's description numbers as this one's, each name looked up once.
    std::vector<int> ids(other.descriptionNames_.size(), -1);
    for (const DescriptionRow& o : other.descriptions_) {
      int& id = ids[size_t(o.description)];
      if (id < 0) id = idOf(other.descriptionNames_[size_t(o.description)]);
      DescriptionRow& t = descriptionRow(o.account, id);
      add(t.kin0, o.kin0);
      add(t.kinL, o.kinL);
      add(t.kinR, o.kinR);
      t.cnt += o.cnt;
    }
  }

  // The same as merge(other) where nothing was added here yet: other's sums
  // are taken as they stand.
  void merge(PostingSums&& other) {
    if (&other.index_ != &index_ || !unposted()) {
      merge(std::as_const(other));
      return;
    }
    std::swap(sums_, other.sums_);
    std::swap(subSums_, other.subSums_);
    std::swap(mirrorOpening_, other.mirrorOpening_);
    std::swap(mirrorDebit_, other.mirrorDebit_);
    std::swap(mirrorCredit_, other.mirrorCredit_);
    std::swap(rawDescriptions_, other.rawDescriptions_);
    std::swap(descriptionIds_, other.descriptionIds_);
    std::swap(descriptionNames_, other.descriptionNames_);
    std::swap(rowsOfDescription_, other.rowsOfDescription_);
    std::swap(descriptions_, other.descriptions_);
  }

  const std::vector<AccountSums>& sums() const { return sums_; }
  const std::vector<AccountSums>& subSums() const { return subSums_; }
  const qint64* mirrorOpening() const { return mirrorOpening_; }
  const qint64* mirrorDebit() const { return mirrorDebit_; }
  const qint64* mirrorCredit() const { return mirrorCredit_; }
  const std::vector<DescriptionRow>& descriptions() const { return descriptions_; }
  const std::vector<QString>& descriptionNames() const { return descriptionNames_; }
  const ChartIndex& chartIndex() const { return index_; }

 private:
  bool unposted() const {
    const auto none = [](const std::vector<AccountSums>& v) {
      return std::none_of(v.begin(), v.end(), [](const AccountSums& s) {
        return s.zenZan.posted || s.kari.posted || s.kashi.posted;
      });
    };
    for (size_t k = 0; k < 3; ++k)
      if (mirrorOpening_[k] || mirrorDebit_[k] || mirrorCredit_[k]) return false;
    return descriptions_.empty() && descriptionNames_.empty() && none(sums_) && none(subSums_);
  }

  static void add(Sum& to, const Sum& from) {
    checked::addTo(to.value, from.value);
    to.posted = to.posted || from.posted;
  }
  static void add(AccountSums& to, const AccountSums& from) {
    add(to.zenZan, from.zenZan);
    add(to.kari, from.kari);
    add(to.kashi, from.kashi);
  }

  int idOf(const QString& key) {
    const int id = int(descriptionNames_.size());
    const auto [it, added] = descriptionIds_.try_emplace(key, id);
    if (!added) return it->second;
    descriptionNames_.push_back(key);
    rowsOfDescription_.emplace_back();
    return id;
  }

  // Known by the text before the first "／" (what follows it often differs from
  // line to line and does not change the description).
  int descriptionOf(std::string_view tekiyou1) {
    const std::string_view head = beforeSlash(tekiyou1);
    if (const int known = lookup(rawDescriptions_, head); known >= 0) return known;
    const int id = idOf(descriptionKey(head));
    rawDescriptions_.emplace(std::string(head), id);
    return id;
  }

  // A description meets few accounts: its rows are found by a short search.
  DescriptionRow& descriptionRow(int account, int description) {
    auto& rows = rowsOfDescription_[size_t(description)];
    for (const auto& [a, row] : rows)
      if (a == account) return descriptions_[size_t(row)];
    rows.emplace_back(account, int(descriptions_.size()));
    descriptions_.push_back({account, description, {}, {}, {}, 0});
    return descriptions_.back();
  }

  // The debit side of a line: account a (with its normal side c), amount x, the
  // credit account's system code gOther.
  void debit(int a, int gOther, qint64 x, std::string_view hojo, int description, bool inPeriod,
             bool datePeriod) {
    const KamokuRow& row = index_.chart[size_t(a)];
    const int c = row.C();
    DescriptionRow& t = descriptionRow(a, description);
    ++t.cnt;
    if (datePeriod)
      t.kinL.add(x);
    else
      t.kin0.add(c == 1 ? checked::neg(x) : x);

    AccountSums& s = sums_[size_t(a)];
    if (inPeriod)
      s.kari.add(x);
    else if (c == 0)
      s.zenZan.add(x);
    else if (c == 1)
      s.zenZan.sub(x);

    const int g = row.G();
    if (g >= 2 && g <= 4 && gOther != g + 10) {
      if (inPeriod)
        checked::addTo(mirrorCredit_[size_t(g - 2)], x);
      else
        checked::addTo(mirrorOpening_[size_t(g - 2)], x);
    }
    if (gOther == 1 && row.H() != 0 && row.B() == 1) {
      const int l = index_.linkedRow(0, 2, row.H());
      if (l >= 0) {
        if (inPeriod)
          sums_[size_t(l)].kari.add(x);
        else
          sums_[size_t(l)].zenZan.add(x);
      }
    }
    if (const int sub = index_.subOf(a, hojo); sub >= 0) {
      AccountSums& h = subSums_[size_t(sub)];
      if (inPeriod)
        h.kari.add(x);
      else if (c == 0)
        h.zenZan.add(x);
      else if (c == 1)
        h.zenZan.sub(x);
    }
  }

  void credit(int b, int gOther, qint64 x, std::string_view hojo, int description, bool inPeriod,
              bool datePeriod) {
    const KamokuRow& row = index_.chart[size_t(b)];
    const int c = row.C();
    DescriptionRow& t = descriptionRow(b, description);
    ++t.cnt;
    if (datePeriod)
      t.kinR.add(x);
    else
      t.kin0.add(c == 0 ? checked::neg(x) : x);

    AccountSums& s = sums_[size_t(b)];
    if (inPeriod)
      s.kashi.add(x);
    else if (c == 1)
      s.zenZan.add(x);
    else if (c == 0)
      s.zenZan.sub(x);

    const int g = row.G();
    if (g >= 2 && g <= 4 && gOther != g + 10) {
      if (inPeriod)
        checked::addTo(mirrorDebit_[size_t(g - 2)], x);
      else
        checked::subFrom(mirrorOpening_[size_t(g - 2)], x);
    }
    if (gOther == 1 && row.H() != 0 && row.B() == 1) {
      const int l = index_.linkedRow(1, 2, row.H());
      if (l >= 0) {
        if (inPeriod)
          sums_[size_t(l)].kashi.add(x);
        else
          sums_[size_t(l)].zenZan.add(x);
      }
    }
    if (const int sub = index_.subOf(b, hojo); sub >= 0) {
      AccountSums& h = subSums_[size_t(sub)];
      if (inPeriod)
        h.kashi.add(x);
      else if (c == 1)
        h.zenZan.add(x);
      else if (c == 0)
        h.zenZan.sub(x);
    }
  }

  const ChartIndex& index_;
  std::vector<AccountSums> sums_;
  std::vector<AccountSums> subSums_;
  qint64 mirrorOpening_[3] = {0, 0, 0};
  qint64 mirrorDebit_[3] = {0, 0, 0};
  qint64 mirrorCredit_[3] = {0, 0, 0};
  TextIndex rawDescriptions_;  // tekiyou1 before its first "／" → description
  std::unordered_map<QString, int> descriptionIds_;
  std::vector<QString> descriptionNames_;
  std::vector<std::vector<std::pair<int, int>>> rowsOfDescription_;  // (account, row)
  std::vector<DescriptionRow> descriptions_;
};

// An apportioned line of a pending work journal as the posting reads it (the
// columns of the posting's SELECT), with the amounts of one share: texts as
// SQLite gives a column's text, integers as it converts.
class ShareLine {
 public:
  explicit ShareLine(const std::vector<db::Cell>& cells)
      : cells_(cells), texts_(cells.size()), numbers_(cells.size()) {
    refresh();
  }
  // The cells were read again: the texts of the new line (a text cell is
  // viewed where it stands, a number written out).
  void refresh() {
    for (size_t i = 0; i < cells_.size(); ++i) {
      const db::Cell& c = cells_[i];
      if (c.kind == db::Cell::Text) {
        texts_[i] = c.text;
        continue;
      }
      if (c.kind == db::Cell::Integer)
        numbers_[i] = std::to_string(c.integer);
      else if (c.kind == db::Cell::Real)
        numbers_[i] = QString::number(c.real, 'g', 15).toStdString();
      else
        numbers_[i].clear();
      texts_[i] = numbers_[i];
    }
  }
  void setAmounts(qint64 l, qint64 r) {
    l_ = l;
    r_ = r;
  }
  bool isText(int column) const { return cells_[size_t(column)].kind == db::Cell::Text; }
  qint64 integer(int column) const {
    if (column == 5) return l_;
    if (column == 6) return r_;
    return cells_[size_t(column)].toInteger();
  }
  std::string_view text(int column) const { return texts_[size_t(column)]; }

 private:
  const std::vector<db::Cell>& cells_;
  std::vector<std::string_view> texts_;
  std::vector<std::string> numbers_;
  qint64 l_ = 0;
  qint64 r_ = 0;
};

// Takes the rows of a posting's SELECT into sums. Without a pending work
// journal a row is a line as it stands. With one (see WorkJournal::pending) the
// rows are the data set's and carry FlgT and FlgW after the posting's columns:
// a line of the build's own departments is taken as it stands, an apportioned
// line (FlgT 0) as each share the build would give it, with FlgW 0 where the
// share was split by ratios (an internal line unsplit is left out with
// naitoriF).
class LineReader {
 public:
  LineReader(PostingSums& sums, const PostingPeriod& period, bool naitoriF,
             const core::WorkJournal::Pending* pending)
      : sums_(sums), period_(period), naitoriF_(naitoriF) {
    if (pending) {
      shares_.emplace(*pending);
      cells_.resize(kFlgT + 1);
      line_.emplace(cells_);
    }
  }

  template <class Row>
  void take(const Row& r) {
    if (!shares_ || r.integer(kFlgT) != 0) {
      sums_.line(r, period_);
      return;
    }
    for (int i = 0; i < kFlgT; ++i) r.cell(i, cells_[size_t(i)]);
    const std::vector<core::WorkJournal::Share>& lineShares =
        shares_->of(cells_[1], cells_[2], cells_[5].toInteger(), cells_[6].toInteger());
    if (lineShares.empty()) return;
    r.cell(kFlgW, cells_[kFlgT]);
    const db::Cell& w = cells_[kFlgT];
    const bool lineIsInternal =
        !(w.kind == db::Cell::Null || (w.kind == db::Cell::Integer && w.integer == 0) ||
          (w.kind == db::Cell::Real && w.real == 0));
    line_->refresh();
    for (const core::WorkJournal::Share& s : lineShares) {
      if (naitoriF_ && !s.split && lineIsInternal) continue;
      line_->setAmounts(s.l, s.r);
      sums_.line(*line_, period_);
    }
  }

 private:
  static constexpr int kFlgT = int(kLineColumns.size());  // FlgT, then FlgW
  static constexpr int kFlgW = kFlgT + 1;
  PostingSums& sums_;
  const PostingPeriod& period_;
  const bool naitoriF_;
  std::optional<core::WorkJournal::ShareCalculator> shares_;
  std::vector<db::Cell> cells_;    // the line's columns, then FlgW
  std::optional<ShareLine> line_;  // over cells_
};

// Reads the lines into sums (split over worker threads where that pays, see
// db::ParallelScan) and writes the results into the work accounts.
class Posting {
 public:
  Posting(std::vector<KamokuRow>& chart, std::vector<aggregation::HojoRow>& subs)
      : chart_(chart), subs_(subs), index_(chart, subs), sums_(index_) {}

  // splitAllowed: the work journal as committed is the one to post (no
  // transaction of the caller holds changes of it), so other connections may
  // read it.
  void run(const QDate& Kdate, const QDate& Sdate, const QDate& Edate, bool naitoriF, int seiriMode,
           int mikessaiMode, bool splitAllowed,
           const std::optional<core::WorkJournal::Pending>& pending) {
    // The period is tested here rather than in SQL: the date column's numeric
    // affinity would make SQLite try to read the bound dates as numbers on every
    // line. As in SQL, only a date stored as text can lie in the period, and no
    // line lies in a period without both ends.
    if (!Kdate.isValid() || !Edate.isValid()) return;
    QString sql = QStringLiteral("SELECT %1 FROM %2 NOT INDEXED WHERE %3 > 0")
                      .arg(core::tables::sqlList(kLineColumns), jr::kTable.sql(), jr::FlgT.sql());
    if (naitoriF) sql += QStringLiteral(" AND (%1 = 0 OR %1 IS NULL)").arg(jr::FlgW.sql());
    const QByteArray first = Kdate.toString(Qt::ISODate).toUtf8();
    const QByteArray start = Sdate.toString(Qt::ISODate).toUtf8();
    const QByteArray last = Edate.toString(Qt::ISODate).toUtf8();
    PostingPeriod period;
    period.takenFrom = std::string_view(first.constData(), size_t(first.size()));
    period.periodStart = std::string_view(start.constData(), size_t(start.size()));
    period.takenTo = std::string_view(last.constData(), size_t(last.size()));
    period.seiriMode = seiriMode;
    period.mikessaiMode = mikessaiMode;
    if (pending) {
      runPending(*pending, period, naitoriF);
      return;
    }

    postRows(db::WWW, splitAllowed ? db::attachedFile(db::WWW, db::kJournalSchema) : QString(), sql,
             period);
  }

  // Posts the lines `sql` selects from "denpyou1" on `connection` (the posting's
  // columns; with `pending`, FlgT and FlgW after them, see LineReader). Where
  // `file` is given (the same table as last committed, readable by other
  // connections) and the table is large, its rowid ranges are read side by side
  // on worker threads, each thread summing on its own, the threads' sums added
  // together afterwards. Should the split read fail, the lines are read on the
  // connection itself, which reports what fails.
  void postRows(const QString& connection, const QString& file, const QString& sql,
                const PostingPeriod& period, bool naitoriF = false,
                const core::WorkJournal::Pending* pending = nullptr) {
    const db::ScanSpan span =
        file.isEmpty() ? db::ScanSpan() : db::scanSpan(connection, jr::kTable.sql());
    const int parts = span.parts;
    const qint64 firstRow = span.first, lastRow = span.last;
    if (parts > 1) {
      std::vector<PostingSums> partSums(static_cast<size_t>(parts), PostingSums(index_));
      std::vector<std::unique_ptr<LineReader>> readers;
      for (PostingSums& sums : partSums)
        readers.push_back(std::make_unique<LineReader>(sums, period, naitoriF, pending));
      try {
        db::balancedScan(
            file, sql + QStringLiteral(" AND rowid BETWEEN ? AND ?"), firstRow, lastRow, parts,
            [&](int part, const db::ScanRow& row) { readers[size_t(part)]->take(row); });
        for (PostingSums& p : partSums) sums_.merge(std::move(p));
        return;
      } catch (const db::DbError&) {
      }
    }
    LineReader reader(sums_, period, naitoriF, pending);
    db::ForwardReader r(connection, sql);
    while (r.next()) reader.take(r);
  }

  // The work journal is pending (see WorkJournal::ensureBuilt): its lines are
  // read where it would copy them from, in one pass over the data set's
  // journal: the lines of its own departments as they stand, and each
  // apportioned line (FlgT 0) as the shares the build would give it.
  void runPending(const core::WorkJournal::Pending& p, const PostingPeriod& period, bool naitoriF) {
    // Without a department of its own the build holds no share either.
    if (!p.own.isEmpty()) {
      QStringList codes;
      for (int d : p.own) codes << QString::number(d);
      QString own = QStringLiteral("%1 IN (%2)").arg(den::FlgT.sql(), codes.join(u','));
      if (naitoriF) own += QStringLiteral(" AND (%1 = 0 OR %1 IS NULL)").arg(den::FlgW.sql());
      const QString sql =
          QStringLiteral("SELECT %1, %2, %3 FROM %4 NOT INDEXED WHERE (%2 = 0 OR (%5))")
              .arg(core::tables::sqlList(kLineColumns), den::FlgT.sql(), den::FlgW.sql(),
                   den::kTable.sql(), own);
      postRows(db::AAA, db::inTransaction(db::AAA) ? QString() : p.dataSetFile, sql, period,
               naitoriF, &p);
    }
    // Rows a step wrote into the pending journal (the elimination lines of a summary).
    if (p.changed) {
      QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 > 0")
                        .arg(core::tables::sqlList(kLineColumns), jr::kTable.sql(), jr::FlgT.sql());
      if (naitoriF) sql += QStringLiteral(" AND (%1 = 0 OR %1 IS NULL)").arg(jr::FlgW.sql());
      postRows(db::WWW, QString(), sql, period);
    }
  }

  // Sums made beforehand on a chart of the same keys (see TCalc1::holdPostings).
  void adopt(const PostingSums& held) { sums_.merge(held); }

  // Steps after the last line: sums into the rows, mirror rows, sub-account
  // balances, description balances; then everything written.
  void finish() {
    const auto& sums = sums_.sums();
    for (size_t i = 0; i < chart_.size(); ++i) {
      KamokuRow& row = chart_[i];
      const AccountSums& s = sums[i];
      s.zenZan.applyTo(row.m[aggregation::ZenZan]);
      s.kari.applyTo(row.m[aggregation::Kari]);
      s.kashi.applyTo(row.m[aggregation::Kashi]);
      row.dirty = s.zenZan.posted || s.kari.posted || s.kashi.posted;
      const int g = row.G();
      if (row.B() == 1 && g >= 12 && g <= 14) {
        const size_t k = size_t(g - 12);
        addTo(row.m[aggregation::ZenZan], sums_.mirrorOpening()[k]);
        addTo(row.m[aggregation::Kari], sums_.mirrorDebit()[k]);
        addTo(row.m[aggregation::Kashi], sums_.mirrorCredit()[k]);
        row.dirty = true;
      }
    }
    const auto& subSums = sums_.subSums();
    for (size_t a = 0; a < chart_.size(); ++a) {
      const int c = chart_[a].C();
      for (const auto& [hojo, s] : index_.subsOf(a)) {
        aggregation::HojoRow& h = subs_[size_t(s)];
        const AccountSums& sum = subSums[size_t(s)];
        sum.zenZan.applyTo(h.zenZan);
        sum.kari.applyTo(h.kari);
        sum.kashi.applyTo(h.kashi);
        const qint64 zan =
            c == 0   ? checked::sub(aggregation::valueOf(h.kari), aggregation::valueOf(h.kashi))
            : c == 1 ? checked::sub(aggregation::valueOf(h.kashi), aggregation::valueOf(h.kari))
                     : 0;
        h.zan = zan;
        h.zanGoukei = checked::add(aggregation::valueOf(h.zenZan), zan);
        h.sai = checked::sub(*h.zanGoukei, aggregation::valueOf(h.zenZan));
        h.dirty = true;
      }
    }
    aggregation::saveKamoku(
        db::WWW, chart_,
        {false, {aggregation::ZenZan, aggregation::Kari, aggregation::Kashi}, false});
    aggregation::saveHojo(db::WWW, subs_);
    writeDescriptions();
  }

 private:
  // kin1 is the balance at the period end on the normal side, kin2 the movement;
  // every empty amount of a description row becomes 0.
  void writeDescriptions() {
    namespace wtbl7 = core::tables::work::WTBL7;
    // In the posting's transaction, rolled back whole on a failure.
    db::MultiRowInsert out(db::WWW, wtbl7::kTable.name(), core::tables::names(wtbl7::kColumns),
                           db::kInsertRolledBackWhole);
    std::vector<std::string> codes(chart_.size());
    for (size_t a = 0; a < chart_.size(); ++a) codes[a] = chart_[a].code.toStdString();
    const std::vector<QString>& descriptionNames = sums_.descriptionNames();
    std::vector<std::string> names(descriptionNames.size());
    for (size_t n = 0; n < names.size(); ++n) names[n] = descriptionNames[n].toStdString();
    // Rows go in in the table's key order (code, FlgC, tekiyoumei; texts compared
    // bytewise as SQLite does), so that each lands at the end of its key index.
    std::vector<const DescriptionRow*> order;
    order.reserve(sums_.descriptions().size());
    for (const DescriptionRow& t : sums_.descriptions()) order.push_back(&t);
    std::sort(order.begin(), order.end(), [&](const DescriptionRow* x, const DescriptionRow* y) {
      const std::string& cx = codes[size_t(x->account)];
      const std::string& cy = codes[size_t(y->account)];
      if (const int k = cx.compare(cy); k != 0) return k < 0;
      const int fx = chart_[size_t(x->account)].C();
      const int fy = chart_[size_t(y->account)].C();
      if (fx != fy) return fx < fy;
      return names[size_t(x->description)] < names[size_t(y->description)];
    });
    std::vector<db::Cell> cells(9);
    for (const DescriptionRow* p : order) {
      const DescriptionRow& t = *p;
      const KamokuRow& row = chart_[size_t(t.account)];
      const int c = row.C();
      const qint64 kin0 = t.kin0.value, kinL = t.kinL.value, kinR = t.kinR.value;
      const qint64 kin1 = c == 0   ? checked::sub(checked::add(kin0, kinL), kinR)
                          : c == 1 ? checked::sub(checked::add(kin0, kinR), kinL)
                                   : 0;
      cells[0] = db::Cell::ofText(codes[size_t(t.account)]);
      cells[1].setInteger(c);
      cells[2] = db::Cell::ofText(names[size_t(t.description)]);
      cells[3].setInteger(kin0);
      cells[4].setInteger(kinL);
      cells[5].setInteger(kinR);
      cells[6].setInteger(kin1);
      cells[7].setInteger(checked::sub(kin1, kin0));
      cells[8].setInteger(t.cnt);
      out.add(cells);
    }
    out.flush();
  }

  std::vector<KamokuRow>& chart_;
  std::vector<aggregation::HojoRow>& subs_;
  ChartIndex index_;
  PostingSums sums_;
};

// What decides where a line goes: per account its code and flags C, B, H and
// G, per sub-account its account and code. Sums made on one chart are those of
// another with the same keys.
struct ChartKeys {
  std::vector<KamokuRow> chart;
  std::vector<aggregation::HojoRow> subs;

  bool operator==(const ChartKeys& o) const {
    if (chart.size() != o.chart.size() || subs.size() != o.subs.size()) return false;
    for (size_t i = 0; i < chart.size(); ++i) {
      const KamokuRow& a = chart[i];
      const KamokuRow& b = o.chart[i];
      if (a.code != b.code || a.C() != b.C() || a.B() != b.B() || a.H() != b.H() || a.G() != b.G())
        return false;
    }
    for (size_t i = 0; i < subs.size(); ++i)
      if (subs[i].kamokuCode != o.subs[i].kamokuCode || subs[i].hojoCode != o.subs[i].hojoCode)
        return false;
    return true;
  }
};

std::optional<int> flagOf(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  return v.toInt();
}

// A department's chart keys as its work chart will hold them after
// CreateTable (rows of Mkamoku and Mhojokamoku of 'AAA' with its B_ID, in the
// work chart's order).
ChartKeys chartKeysOf(int department) {
  ChartKeys k;
  db::Query q(db::AAA);
  namespace mk = core::tables::aaa::Mkamoku;
  q.prepareOrThrow(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ? ORDER BY %1")
                       .arg(mk::code.sql(), mk::FlgB.sql(), mk::FlgC.sql(), mk::FlgG.sql(),
                            mk::FlgH.sql(), mk::kTable.sql(), mk::B_ID.sql()));
  q.addBind(department).execOrThrow();
  while (q.next()) {
    KamokuRow r;
    r.code = q.value(0).toString();
    r.flgB = flagOf(q.value(1));
    r.flgC = flagOf(q.value(2));
    r.flgG = flagOf(q.value(3));
    r.flgH = flagOf(q.value(4));
    k.chart.push_back(std::move(r));
  }
  db::Query h(db::AAA);
  namespace mh = core::tables::aaa::Mhojokamoku;
  h.prepareOrThrow(
      QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1, %2")
          .arg(mh::kamoku_CD.sql(), mh::hojo_CD.sql(), mh::kTable.sql(), mh::B_ID.sql()));
  h.addBind(department).execOrThrow();
  while (h.next()) {
    aggregation::HojoRow r;
    r.kamokuCode = h.value(0).toString();
    r.hojoCode = h.value(1).toString();
    k.subs.push_back(std::move(r));
  }
  return k;
}

// The postings holdPostings made: per department the sums of its lines, on
// the chart keys they were made for (departments of equal keys share one).
struct HeldPostings {
  QDate Kdate, Sdate, Edate;
  std::vector<std::unique_ptr<ChartKeys>> keys;
  std::vector<std::unique_ptr<ChartIndex>> indexes;  // one per keys
  std::map<int, std::pair<const ChartKeys*, std::unique_ptr<PostingSums>>> byDepartment;
};

std::unique_ptr<HeldPostings> held;

// The data set's lines as holdPostings takes them: a department's own line to
// its sums, an apportioned one (FlgT 0) to every department's sums as its share.
class HeldLines {
 public:
  HeldLines(std::unordered_map<int, PostingSums*> sumsOf, const core::WorkJournal::Pending& p,
            const PostingPeriod& period)
      : sumsOf_(std::move(sumsOf)), shares_(p), period_(period), cells_(kFlgT) {}

  // A row of the pass's SELECT: the posting's columns, then FlgT.
  template <class Row>
  void take(const Row& r) {
    r.cell(kFlgT, flgT_);
    qint64 t = -1;
    if (flgT_.kind == db::Cell::Integer)
      t = flgT_.integer;
    else if (flgT_.kind == db::Cell::Real && flgT_.real == double(qint64(flgT_.real)))
      t = qint64(flgT_.real);
    if (t > 0) {
      const auto own = sumsOf_.find(int(t));
      if (own != sumsOf_.end() && qint64(int(t)) == t) own->second->line(r, period_);
      return;
    }
    if (t != 0) return;
    for (int i = 0; i < kFlgT; ++i) r.cell(i, cells_[size_t(i)]);
    const std::vector<core::WorkJournal::Share>& lineShares =
        shares_.of(cells_[1], cells_[2], cells_[5].toInteger(), cells_[6].toInteger());
    if (lineShares.empty()) return;
    ShareLine row(cells_);
    for (const core::WorkJournal::Share& s : lineShares) {
      row.setAmounts(s.l, s.r);
      sumsOf_.at(s.department)->line(row, period_);
    }
  }

 private:
  static constexpr int kFlgT = 10;
  std::unordered_map<int, PostingSums*> sumsOf_;
  core::WorkJournal::ShareCalculator shares_;
  const PostingPeriod& period_;
  std::vector<db::Cell> cells_;
  db::Cell flgT_;
};

// The pass of holdPostings over rowid ranges of the data set's file read side by
// side, each part summing every department on its own, the parts added to the
// held sums afterwards. Only while the data set's connection has written nothing
// in its open transaction (the file then holds what that connection reads);
// false where the pass is not split or a part fails (nothing is added then).
bool holdInParts(HeldPostings& h, const core::WorkJournal::Pending& pending,
                 const PostingPeriod& period, const QString& sql) {
  if (!db::direct::schemaUnwritten(db::AAA, QStringLiteral("main"))) return false;
  const QString file = db::database(db::AAA).databaseName();
  if (file.isEmpty()) return false;
  // Outside a transaction of the caller, one of its own keeps the file as it is
  // from the range's ends to the last part's end.
  std::optional<db::Transaction> reading;
  if (!db::inTransaction(db::AAA)) reading.emplace(db::AAA);
  const db::ScanSpan span = db::scanSpan(db::AAA, den::kTable.sql());
  if (span.parts < 2) return false;
  const qint64 first = span.first, last = span.last;
  const int parts = span.parts;

  std::vector<std::vector<std::unique_ptr<PostingSums>>> partSums(static_cast<size_t>(parts));
  std::vector<std::unique_ptr<HeldLines>> partLines;
  for (auto& sums : partSums) {
    std::unordered_map<int, PostingSums*> of;
    for (const auto& [d, held] : h.byDepartment) {
      sums.push_back(std::make_unique<PostingSums>(held.second->chartIndex()));
      of[d] = sums.back().get();
    }
    partLines.push_back(std::make_unique<HeldLines>(std::move(of), pending, period));
  }
  try {
    db::parallelScan(file, sql + QStringLiteral(" WHERE rowid BETWEEN ? AND ?"), first, last, parts,
                     [&](int part, const db::ScanRow& row) { partLines[size_t(part)]->take(row); });
  } catch (const db::DbError&) {
    return false;
  }
  if (reading) reading->commit();
  for (const auto& sums : partSums) {
    size_t at = 0;
    for (const auto& [d, held] : h.byDepartment) held.second->merge(*sums[at++]);
  }
  return true;
}

}  // namespace

void TCalc1::holdPostings(const QList<int>& departments, const QDate& Kdate, const QDate& Sdate,
                          const QDate& Edate) {
  held.reset();
  if (!Kdate.isValid() || !Edate.isValid() || departments.isEmpty()) return;
  auto h = std::make_unique<HeldPostings>();
  h->Kdate = Kdate;
  h->Sdate = Sdate;
  h->Edate = Edate;
  std::unordered_map<int, PostingSums*> sumsOf;
  for (const int d : departments) {
    if (d <= 0 || h->byDepartment.count(d)) continue;
    ChartKeys k = chartKeysOf(d);
    size_t at = 0;
    while (at < h->keys.size() && !(*h->keys[at] == k)) ++at;
    if (at == h->keys.size()) {
      h->keys.push_back(std::make_unique<ChartKeys>(std::move(k)));
      h->indexes.push_back(
          std::make_unique<ChartIndex>(h->keys.back()->chart, h->keys.back()->subs));
    }
    auto sums = std::make_unique<PostingSums>(*h->indexes[at]);
    sumsOf[d] = sums.get();
    h->byDepartment.emplace(d, std::make_pair(h->keys[at].get(), std::move(sums)));
  }

  const QByteArray first = Kdate.toString(Qt::ISODate).toUtf8();
  const QByteArray start = Sdate.toString(Qt::ISODate).toUtf8();
  const QByteArray last = Edate.toString(Qt::ISODate).toUtf8();
  PostingPeriod period;
  period.takenFrom = std::string_view(first.constData(), size_t(first.size()));
  period.periodStart = std::string_view(start.constData(), size_t(start.size()));
  period.takenTo = std::string_view(last.constData(), size_t(last.size()));

  // One pass over the data set's journal: a department's own lines go to its
  // sums as they are, each apportioned line (FlgT 0) to every department's
  // sums as the share its work journal would hold.
  core::WorkJournal::Pending pending;
  for (const int d : departments)
    if (d > 0) pending.departments << d;
  const QString sql =
      QStringLiteral("SELECT %1, %2 FROM %3 NOT INDEXED")
          .arg(core::tables::sqlList(kLineColumns), den::FlgT.sql(), den::kTable.sql());
  if (!holdInParts(*h, pending, period, sql)) {
    HeldLines lines(sumsOf, pending, period);
    db::ForwardReader r(db::AAA, sql);
    while (r.next()) lines.take(r);
  }
  held = std::move(h);
}

void TCalc1::releasePostings() { held.reset(); }

bool TCalc1::Calc1Held(const core::Scope& scope, const QDate& Kdate, const QDate& Sdate,
                       const QDate& Edate) {
  if (!held || held->Kdate != Kdate || held->Sdate != Sdate || held->Edate != Edate ||
      scope.seiri != 0 || scope.mikessai != 0)
    return false;
  const auto it = held->byDepartment.find(scope.department.code);
  if (it == held->byDepartment.end()) return false;
  db::Transaction tx(db::WWW);
  ChartKeys work{aggregation::loadKamoku(db::WWW), aggregation::loadHojo(db::WWW)};
  if (!(work == *it->second.first)) return false;
  Posting posting(work.chart, work.subs);
  posting.adopt(*it->second.second);
  posting.finish();
  tx.commit();
  return true;
}

void TCalc1::Calc1(const core::Scope& scope, const QDate& Kdate, const QDate& Sdate,
                   const QDate& Edate, bool naitoriF) {
  // An open transaction of the caller (the run's steps share one) may hold
  // the work accounts, but the work journal must be the committed one.
  const bool splitAllowed =
      !db::inTransaction(db::WWW) || db::direct::schemaUnwritten(db::WWW, db::kJournalSchema);
  const std::optional<core::WorkJournal::Pending> pending = core::WorkJournal::pending();
  db::Transaction tx(db::WWW);
  std::vector<KamokuRow> chart = aggregation::loadKamoku(db::WWW);
  std::vector<aggregation::HojoRow> subs = aggregation::loadHojo(db::WWW);
  Posting posting(chart, subs);
  posting.run(Kdate, Sdate, Edate, naitoriF, scope.seiri, scope.mikessai, splitAllowed, pending);
  posting.finish();
  tx.commit();
}
