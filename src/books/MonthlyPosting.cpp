#include "books/MonthlyPosting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include "core/journal/WorkAccounts.h"
#include "core/journal/WorkJournal.h"
#include "core/services/Ui.h"
#include "core/tables/Journal_denpyou1.h"
#include "core/tables/WWW_kamoku.h"
#include "core/tables/WWW_kamoku2.h"
#include "platform/db/Db.h"
#include "platform/db/ForwardReader.h"
#include "platform/db/RowBatch.h"

namespace books::monthly {

namespace {

namespace jr = core::tables::journal::denpyou1;
namespace wk = core::tables::www::kamoku;
namespace wk2 = core::tables::www::kamoku2;

constexpr int kFirstMonth = 18;  // position of the first month column

void add(Cell& c, qint64 v) { c = checked::add(c.value_or(0), v); }
qint64 val(const Cell& c) { return c.value_or(0); }
// "Write x": the cell holds x, or nothing when x is 0.
void put(Cell& c, qint64 x) {
  if (x == 0)
    c.reset();
  else
    c = x;
}
bool roundsToNonZero(const Cell& c) { return c && std::llabs(*c) >= 5000; }

QVariant toVariant(const Cell& c) { return c ? QVariant(qlonglong(*c)) : QVariant(); }
Cell fromReader(const db::ForwardReader& r, int column) {
  if (r.isNull(column)) return std::nullopt;
  return r.integer(column);
}

// A row of either table: its flags and its cells (months, then 計).
struct Row {
  std::string code;  // account code (Mtukibetu) or line code (Mtukibetu2), UTF-8
  qint64 sNo = 0;
  QString flgA;  // as text: the level totals compare it as text
  int flgB = 0, flgC = 0, flgE = 0, flgG = 0, flgH = 0;
  Cell zen;
  std::vector<Cell> cells;  // N months, then 計
  bool kubun = false;
};

// Reads a table's rows with its flags, in the given order.
std::vector<Row> readRows(const QString& table, const QString& code, const QString& number,
                          const QString& order, int n) {
  std::vector<Row> rows;
  db::ForwardReader r(db::WWW, QStringLiteral("SELECT %1, \"FlgA\", \"FlgB\", \"FlgC\", \"FlgE\", "
                                              "\"FlgG\", \"FlgH\", %2 FROM %3 ORDER BY %4")
                                   .arg(code, number, db::quoteId(table), order));
  while (r.next()) {
    Row row;
    row.code = std::string(r.text(0));
    row.flgA = r.isNull(1) ? QString() : QString::number(r.integer(1));
    row.flgB = int(r.integer(2));
    row.flgC = int(r.integer(3));
    row.flgE = int(r.integer(4));
    row.flgG = int(r.integer(5));
    row.flgH = int(r.integer(6));
    row.sNo = r.integer(7);
    row.cells.assign(size_t(n + 1), std::nullopt);
    rows.push_back(std::move(row));
  }
  return rows;
}

void writeRows(const QString& table, const QString& keyColumn, const QStringList& months,
               const std::vector<Row>& rows, bool byNumber) {
  QStringList columns = {QStringLiteral("前残高")};
  columns += months;
  columns << QStringLiteral("計") << QStringLiteral("kubun");
  db::RowBatch batch;
  for (const Row& row : rows) {
    batch.row();
    if (byNumber)
      batch.addValue(qlonglong(row.sNo));
    else
      batch.addValue(QString::fromStdString(row.code));
    batch.addValue(toVariant(row.zen));
    for (const Cell& c : row.cells) batch.addValue(toVariant(c));
    batch.addValue(row.kubun ? QVariant(1) : QVariant());
  }
  db::updateRows(db::WWW, table, {keyColumn}, columns, batch);
}

// The subtotals of both tables, from the last row to the first: a level-2 row
// takes the posting rows below it up to the next row of level 2, 3 or above
// "3" in text order, a level-3 row those up to the next of level 3 or above;
// headings ("9") and group rows ("10") end neither. FlgG 119 counts negated.
void subtotals(std::vector<Row*>& rows, size_t c) {
  qint64 small = 0, large = 0;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    Row& r = **it;
    const qint64 v = r.flgG == 119 ? checked::neg(val(r.cells[c])) : val(r.cells[c]);
    if (r.flgA != QLatin1String("9") && r.flgA > QLatin1String("3")) {
      small = large = 0;
    } else if (r.flgA == QLatin1String("3")) {
      put(r.cells[c], large);
      small = large = 0;
    } else if (r.flgA == QLatin1String("2")) {
      put(r.cells[c], small);
      small = 0;
    } else if (r.flgA == QLatin1String("0")) {
      checked::addTo(small, v);
      checked::addTo(large, v);
    }
  }
}

// Level totals of the account table over rows (already filtered), in code
// order; FlgA compared as text.
void levelTotals(std::vector<Row*>& rows, bool differences) {
  const size_t columns = rows.empty() ? 0 : rows.front()->cells.size();
  for (size_t c = 0; c < columns; ++c) {
    qint64 acc = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      Row& r = **it;
      if (r.flgA > QLatin1String("1")) {
        acc = 0;
      } else if (r.flgA == QLatin1String("1")) {
        put(r.cells[c], acc);
        acc = 0;
      } else if (r.flgA == QLatin1String("0") && r.flgE == 1) {
        checked::addTo(acc, val(r.cells[c]));
      }
    }
    subtotals(rows, c);
    qint64 block = 0, total = 0, grand = 0;
    for (Row* p : rows) {
      Row& r = *p;
      const qint64 v = r.flgG == 119 ? checked::neg(val(r.cells[c])) : val(r.cells[c]);
      if (r.flgA != QLatin1String("9") && r.flgA >= QLatin1String("6")) {
        block = total = grand = 0;
      } else if (r.flgA == QLatin1String("51")) {
        put(r.cells[c], grand);
        grand = 0;
      } else if (r.flgA == QLatin1String("5")) {
        put(r.cells[c], total);
        total = block = 0;
      } else if (r.flgA == QLatin1String("4")) {
        put(r.cells[c], block);
        block = 0;
        if (r.flgC == 0) total = 0;
      } else if (r.flgA == QLatin1String("0")) {
        checked::addTo(block, v);
        checked::addTo(total, v);
        checked::addTo(grand, v);
      }
    }
    if (!differences) continue;
    qint64 a6 = 0, a7 = 0, a8 = 0;
    for (Row* p : rows) {
      Row& r = *p;
      if (r.flgA == QLatin1String("8")) {
        put(r.cells[c], a8);
        a7 = a6 = 0;
      } else if (r.flgA == QLatin1String("7")) {
        put(r.cells[c], a7);
        a6 = 0;
      } else if (r.flgA == QLatin1String("6")) {
        put(r.cells[c], a6);
        a6 = 0;
      } else if (r.flgA == QLatin1String("0")) {
        const qint64 v = r.flgC == 0 ? checked::neg(val(r.cells[c])) : val(r.cells[c]);
        checked::addTo(a6, v);
        checked::addTo(a7, v);
        checked::addTo(a8, v);
      }
    }
  }
}

// Level totals of the fund-flow table, over its lines in SNo order.
void levelTotals2(std::vector<Row>& rows, int n) {
  std::vector<Row*> ptrs;
  for (Row& r : rows) ptrs.push_back(&r);
  const size_t columns = size_t(n + 1);
  for (size_t c = 0; c < columns; ++c) {
    qint64 acc = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      Row& r = *it;
      if (r.flgA != QLatin1String("9") && r.flgA > QLatin1String("3")) {
        acc = 0;
      } else if (r.flgA == QLatin1String("1")) {
        put(r.cells[c], acc);
        acc = 0;
      } else if (r.flgA == QLatin1String("0") && r.flgE == 1) {
        checked::addTo(acc, r.flgG == 119 ? checked::neg(val(r.cells[c])) : val(r.cells[c]));
      }
    }
    subtotals(ptrs, c);
  }
  for (size_t c = 0; c < size_t(n); ++c) {  // months only
    qint64 block = 0, total = 0;
    for (Row& r : rows) {
      if (r.flgA == QLatin1String("0")) {
        const qint64 v = r.flgC == 0 ? checked::neg(val(r.cells[c])) : val(r.cells[c]);
        checked::addTo(block, v);
        checked::addTo(total, v);
      } else if (r.flgA == QLatin1String("5")) {
        put(r.cells[c], r.flgC == 0 ? checked::neg(total) : total);
        total = 0;
      } else if (r.flgA == QLatin1String("4")) {
        put(r.cells[c], r.flgC == 0 ? checked::neg(block) : block);
        block = 0;
      }
    }
    qint64 a1 = 0, a2 = 0, a3 = 0;
    for (Row& r : rows) {
      if (r.flgB != 2) continue;
      if (r.flgA == QLatin1String("8")) {
        put(r.cells[c], a3);
      } else if (r.flgA == QLatin1String("7")) {
        put(r.cells[c], a2);
      } else if (r.flgA == QLatin1String("6")) {
        put(r.cells[c], a1);
        a1 = 0;
      } else if (r.flgA == QLatin1String("0") || r.flgA == QLatin1String("10")) {
        const qint64 v = r.flgC == 1 ? val(r.cells[c]) : checked::neg(val(r.cells[c]));
        checked::addTo(a1, v);
        checked::addTo(a2, v);
        checked::addTo(a3, v);
      }
    }
  }
}

// The rows the trial balance derives from others, in every month: 152 the
// last 151 row plus the last 111 row before it, 153 the last 150 row less the
// last 151 row, and the total row 88888 the sum of the two rows directly
// before it.
void derivedRows(std::vector<Row>& rows, int n) {
  for (size_t c = 0; c < size_t(n); ++c) {
    qint64 r150 = 0, r151 = 0, r111 = 0;
    for (Row& r : rows) {
      if (r.flgG == 150) r150 = val(r.cells[c]);
      if (r.flgG == 151) r151 = val(r.cells[c]);
      if (r.flgG == 111) r111 = val(r.cells[c]);
      if (r.flgG == 152) put(r.cells[c], checked::add(r151, r111));
      if (r.flgG == 153) put(r.cells[c], checked::sub(r150, r151));
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].code != "88888") continue;
      qint64 sum = 0;
      for (size_t back = 1; back <= 2 && back <= i; ++back)
        checked::addTo(sum, val(rows[i - back].cells[c]));
      put(rows[i].cells[c], sum);
    }
  }
}

// Movement or cumulative values and the zero-row marks.
void finish(std::vector<Row>& rows, int n, Mode mode, bool fromOpening) {
  for (Row& r : rows) {
    if (mode == Cumulative) {
      if (n > 0) {
        if (!fromOpening || r.flgG != 130) r.cells[0] = checked::add(val(r.zen), val(r.cells[0]));
        for (int m = 1; m < n; ++m)
          r.cells[size_t(m)] = checked::add(val(r.cells[size_t(m)]), val(r.cells[size_t(m - 1)]));
      }
      r.cells[size_t(n)].reset();
    } else {
      qint64 sum = 0;
      for (int m = 0; m < n; ++m) checked::addTo(sum, val(r.cells[size_t(m)]));
      r.cells[size_t(n)] = sum;
    }
  }
}

void markRows(std::vector<Row>& rows, int n) {
  for (Row& r : rows) {
    r.kubun = r.flgA == QLatin1String("9");
    for (int m = 0; m < n && !r.kubun; ++m) r.kubun = roundsToNonZero(r.cells[size_t(m)]);
  }
}

// The posting of the journal lines on the account table, by code: the
// account's own row, its mirror rows, the linked income-and-expenditure row
// and the rows a sub-account redirects to.
class AccountPosting {
 public:
  explicit AccountPosting(std::vector<Row>& rows) : rows_(rows), target_(27) {
    for (size_t i = 0; i < rows.size(); ++i) index_.emplace(rows[i].code, i);
    // Brought forward from the work chart, by code; the redirect targets.
    {
      db::ForwardReader k(db::WWW, QStringLiteral("SELECT %1, %2 FROM %3")
                                       .arg(wk::code.sql(), wk::前残高.sql(), wk::kTable.sql()));
      while (k.next()) {
        const auto it = index_.find(std::string(k.text(0)));
        if (it != index_.end()) rows[it->second].zen = fromReader(k, 1);
      }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      const int g = rows[i].flgG;
      if (g >= 921 && g <= 926) target_[size_t(g - 900)] = i;
      if (rows[i].flgB == 1 && rows[i].flgC == 1 && g >= 901 && g <= 919)
        target_[size_t(g - 900)] = i;
    }
    // The mirror rows (balance sheet, FlgG 12, 13, 14) and the linked income
    // and expenditure rows (the first FlgB 2 row of a side and link code), as
    // the computation of the period posts them.
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      if (r.flgB == 1 && r.flgG >= 12 && r.flgG <= 14) mirrors_[r.flgG - 12].push_back(i);
      if (r.flgB == 2) linked_.emplace(linkKey(r.flgC, r.flgH), i);
    }
  }

  // One line in month column c; false at a sub-account code out of range
  // (what the line's debit side posted stays, its credit side is not posted).
  bool postLine(const Posting::Line& l, size_t c) {
    const int dG = flgGOf(l.lcode), cG = flgGOf(l.rcode);
    if (const auto it = index_.find(l.lcode); it != index_.end()) {
      Row& row = rows_[it->second];
      const qint64 amount = row.flgC == 1 ? checked::neg(l.l) : l.l;
      add(row.cells[c], amount);
      if (row.flgG >= 2 && row.flgG <= 4 && cG != row.flgG + 10) mirror(row.flgG, c, 0, l.l);
      if (cG == 1 && row.flgB == 1 && row.flgH != 0) link(0, row.flgH, c, l.l);
      bool ok = true;
      if (row.flgG == 11) ok = redirect(l.lh, 921, 926, c, amount);
      if (row.flgG == 920) ok = redirect(l.lh, 901, 919, c, amount);
      if (!ok) return false;
    }
    if (const auto it = index_.find(l.rcode); it != index_.end()) {
      Row& row = rows_[it->second];
      const qint64 amount = row.flgC == 1 ? l.r : checked::neg(l.r);
      add(row.cells[c], amount);
      if (row.flgG >= 2 && row.flgG <= 4 && dG != row.flgG + 10) mirror(row.flgG, c, l.r, 0);
      if (dG == 1 && row.flgB == 1 && row.flgH != 0) link(1, row.flgH, c, l.r);
      if (row.flgG == 11 && !redirect(l.rh, 921, 926, c, amount)) return false;
    }
    return true;
  }

 private:
  static qint64 linkKey(int c, int h) { return (qint64(c) << 32) ^ qint64(quint32(h)); }

  // A debit (credit) of an account with FlgG 2, 3 or 4 is a credit (debit) of
  // its mirror rows, on each row's own side.
  void mirror(int g, size_t c, qint64 debit, qint64 credit) {
    for (size_t i : mirrors_[g - 2]) {
      Row& m = rows_[i];
      if (m.flgC == 0) add(m.cells[c], debit - credit);
      if (m.flgC == 1) add(m.cells[c], credit - debit);
    }
  }
  void link(int side, int h, size_t c, qint64 amount) {
    if (const auto it = linked_.find(linkKey(side, h)); it != linked_.end())
      add(rows_[it->second].cells[c], amount);
  }
  int flgGOf(const std::string& code) const {
    const auto it = index_.find(code);
    return it == index_.end() ? 0 : rows_[it->second].flgG;
  }
  bool redirect(const std::string& sub, int low, int high, size_t c, qint64 amount) {
    bool ok = false;
    int no = QString::fromStdString(sub).trimmed().toInt(&ok);
    if (!ok) no = 0;
    if (no < low || no > high) return false;
    if (const auto t = target_[size_t(no - 900)]) add(rows_[*t].cells[c], amount);
    return true;
  }

  std::vector<Row>& rows_;
  std::unordered_map<std::string, size_t> index_;
  std::vector<std::optional<size_t>> target_;  // by system code 900 + i
  std::vector<size_t> mirrors_[3];
  std::unordered_map<qint64, size_t> linked_;
};

// Net rows of both statements.
void netRows(std::vector<Row>& rows, int n) {
  for (int m = 0; m < n; ++m) {
    qint64 bs = 0, pl = 0;
    for (const Row& r : rows) {
      if (r.flgA != QLatin1String("0")) continue;
      const qint64 v = val(r.cells[size_t(m)]);
      if (r.flgB == 1) checked::addTo(bs, r.flgC == 0 ? v : (r.flgC == 1 ? checked::neg(v) : 0));
      if (r.flgB == 2) {
        if (r.flgC == 1 || r.flgG == 119)
          checked::addTo(pl, v);
        else if (r.flgC == 0)
          checked::subFrom(pl, v);
      }
    }
    for (Row& r : rows) {
      if (r.flgG == 110) r.cells[size_t(m)] = bs;
      if (r.flgG == 120) r.cells[size_t(m)] = pl;
    }
  }
}

// The carry of the movements: each month's 112 rows take the balance brought
// into the month, which adds to the last 111 row.
void carryForward(std::vector<Row>& rows, int n) {
  qint64 carried = 0;
  for (int m = 0; m < n; ++m) {
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      if (it->flgG == 111) carried = m == 0 ? val(it->zen) : val(it->cells[size_t(m - 1)]);
      if (it->flgG == 112) it->cells[size_t(m)] = carried;
    }
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      if (it->flgG != 111) continue;
      add(it->cells[size_t(m)], carried);
      break;
    }
  }
}

// Brought forward from the work fund-flow lines, by code (the first of a code).
void readFundFlowOpenings(std::vector<Row>& rows) {
  std::unordered_map<std::string, Cell> zen;
  db::ForwardReader k(
      db::WWW, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4")
                   .arg(wk2::code.sql(), wk2::前残高.sql(), wk2::kTable.sql(), wk2::SNo.sql()));
  while (k.next()) zen.emplace(std::string(k.text(0)), fromReader(k, 1));
  for (Row& r : rows) {
    const auto it = zen.find(r.code);
    r.zen = it == zen.end() ? Cell() : it->second;
  }
}

// The posting of the journal lines on the fund-flow table: each side of a line
// on the fund-flow line of its side and code, or on the one its link number
// names.
class FundFlowPosting {
 public:
  explicit FundFlowPosting(std::vector<Row>& rows) : rows_(rows) {
    // Lines by side and code; the first line of each link number in side and
    // code order.
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      if (rows[a].flgC != rows[b].flgC) return rows[a].flgC < rows[b].flgC;
      return rows[a].code < rows[b].code;
    });
    for (size_t i : order) {
      if (rows[i].flgC == 0 || rows[i].flgC == 1) side_[rows[i].flgC].emplace(rows[i].code, i);
      byLink_.emplace(rows[i].flgH, i);
    }
    // The flags of the work chart's accounts.
    db::ForwardReader k(db::WWW, QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6")
                                     .arg(wk::code.sql(), wk::FlgG.sql(), wk::FlgH.sql(),
                                          wk::FlgB.sql(), wk::FlgC.sql(), wk::kTable.sql()));
    while (k.next())
      chart_.emplace(std::string(k.text(0)),
                     Flags{k.isNull(1) ? QString() : QString::number(k.integer(1)),
                           int(k.integer(2)), int(k.integer(3)), int(k.integer(4))});
  }

  // One line in month column c.
  void postLine(const Posting::Line& l, size_t c) {
    bool d = l.l != l.r;
    const Flags& L = flagsOf(l.lcode);
    const Flags& R = flagsOf(l.rcode);
    QString sideL, sideR;
    if (!l.lcode.empty()) {
      if (line(0, l.lcode))
        sideL = QStringLiteral("0");
      else if (line(1, l.lcode))
        sideL = QStringLiteral("1");
    }
    if (line(1, l.rcode))
      sideR = QStringLiteral("1");
    else if (line(0, l.rcode))
      sideR = QStringLiteral("0");
    if (L.h == 11 || L.h == 14) {
      sideL = QStringLiteral("1");
      d = true;
    }
    if (R.h == 13 || R.h == 18 || R.h == 12) {
      sideR = QStringLiteral("0");
      d = true;
    }
    const bool f = L.g == QLatin1String("1") || R.g == QLatin1String("1") || d;

    if ((L.b == 2 || R.b == 2) && !sideL.isEmpty() && !sideR.isEmpty()) {
      if (!f && L.b == 2 && R.b == 1) return;
      if (sideL == QLatin1String("0")) post(line(0, l.lcode), c, l.l);
      if (sideL == QLatin1String("1"))
        post(creditSideOfDebit(l.lcode, L.h, R.g), c, checked::neg(l.l));
      if (sideR == QLatin1String("1")) post(line(1, l.rcode), c, l.r);
      if (sideR == QLatin1String("0")) post(debitSideOfCredit(l.rcode, R.h), c, checked::neg(l.r));
      return;
    }
    if (L.h > 20 && L.h < 80) sideL = QStringLiteral("0");
    if (!f) return;
    if (sideL == QLatin1String("0"))
      post(L.c == 1 && L.h > 20 && L.h <= 80 ? link(L.h) : line(0, l.lcode), c, l.l);
    if (sideL == QLatin1String("1"))
      post(creditSideOfDebit(l.lcode, L.h, R.g), c, checked::neg(l.l));
    if (R.h > 20 && R.h < 80) sideR = QStringLiteral("1");
    if (sideR == QLatin1String("1"))
      post(R.h > 20 && R.h < 80 ? link(R.h) : line(1, l.rcode), c, l.r);
    if (sideR == QLatin1String("0")) post(debitSideOfCredit(l.rcode, R.h), c, checked::neg(l.r));
  }

  // The funds line: the monthly movements of the FlgH 10 rows less the FlgH 20 rows.
  void funds(const std::vector<std::pair<int, std::vector<Cell>>>& fundsRows, int n) {
    if (Row* funds = line(0, "#0020")) {
      for (const auto& [h, months] : fundsRows)
        for (int m = 0; m < n; ++m)
          if (months[size_t(m)])
            add(funds->cells[size_t(m)],
                h == 10 ? *months[size_t(m)] : checked::neg(*months[size_t(m)]));
    }
  }

 private:
  struct Flags {
    QString g;
    int h = 0, b = 0, c = 0;
  };

  Row* line(int s, const std::string& code) {
    const auto it = side_[s].find(code);
    return it == side_[s].end() ? nullptr : &rows_[it->second];
  }
  Row* link(int h) {
    const auto it = byLink_.find(h);
    return it == byLink_.end() ? nullptr : &rows_[it->second];
  }
  static void post(Row* target, size_t c, qint64 amount) {
    if (target) add(target->cells[c], amount);
  }
  // The debit side's line of side 1: its own, or the one its link number names.
  Row* creditSideOfDebit(const std::string& code, int h, const QString& gR) {
    Row* target = line(1, code);
    if (h == 11) {
      if (Row* special = line(1, "-1011")) target = special;
    } else if (h == 14 && gR != QLatin1String("1")) {
      if (Row* special = line(1, "-1020")) target = special;
    }
    return target;
  }
  Row* debitSideOfCredit(const std::string& code, int h) {
    Row* target = line(0, code);
    const char* special = h == 13 ? "-0011" : h == 18 ? "-0012" : h == 12 ? "-0020" : nullptr;
    if (special)
      if (Row* s = line(0, special)) target = s;
    return target;
  }
  const Flags& flagsOf(const std::string& code) const {
    const auto it = chart_.find(code);
    return it == chart_.end() ? none_ : it->second;
  }

  std::vector<Row>& rows_;
  std::unordered_map<std::string, size_t> side_[2];
  std::unordered_map<int, size_t> byLink_;
  std::unordered_map<std::string, Flags> chart_;
  const Flags none_;
};

}  // namespace

QString subAccountText() {
  return QStringLiteral(
      "補助科目コードに不正がありましたので、この処理を終了して伝票入力画面に"
      "入って\"伝票点検\"で確認してください。");
}

QString monthCountText() {
  return QStringLiteral(
      "集計期間の月数が月別集計表と合いませんので、集計期間を設定し直してください。");
}

int monthCount(const QDate& S, const QDate& E) {
  int em = E.month();
  if (em < S.month()) em += 12;
  return em - S.month() + 1;
}

int monthIndex(const QDate& S, const QDate& date) {
  return (date.year() - S.year()) * 12 + (date.month() - S.month());
}

Posting::Posting(const core::Scope& scope) : scope_(scope) {
  S_ = scope.from;
  E_ = scope.to;
  n_ = S_.isValid() && E_.isValid() ? monthCount(S_, E_) : 0;
  const QStringList names = db::tableLayout(db::WWW, QStringLiteral("Mtukibetu")).names();
  if (names.size() > kFirstMonth + 1)
    monthColumns_ = names.mid(kFirstMonth, names.size() - kFirstMonth - 1);
}

void Posting::readJournal() {
  if (journalRead_) return;
  journalRead_ = true;
  const core::tables::Table& journal = core::WorkJournal::readable();
  const std::string from = S_.toString(Qt::ISODate).toStdString();
  const std::string to = E_.toString(Qt::ISODate).toStdString();
  db::ForwardReader r(
      db::WWW, QStringLiteral("SELECT %1 FROM %2 WHERE %3 > 0 ORDER BY %4, %5, %3")
                   .arg(core::tables::sqlList(std::array{jr::hizuke, jr::Lcode, jr::Rcode,
                                                         jr::LHcode, jr::RHcode, jr::Lkingaku,
                                                         jr::Rkingaku, jr::FlgU, jr::FlgV}),
                        journal.sql(), jr::FlgT.sql(), jr::SNo.sql(), jr::Sub_No.sql()));
  // Room for every line of the journal at once (its greatest rowid, the
  // journal being written afresh, is its number of lines) rather than a
  // million lines moved to ever larger buffers. Beyond a few million the
  // lines make their room as they come.
  constexpr qint64 kMostReserved = qint64(1) << 22;
  const qint64 most =
      db::scalar(db::WWW, QStringLiteral("SELECT MAX(rowid) FROM %1").arg(journal.sql()))
          .toLongLong();
  if (most > 0) {
    lines_.reserve(std::size_t(std::min(most, kMostReserved)));
    lineColumn_.reserve(std::size_t(std::min(most, kMostReserved)));
  }
  while (r.next()) {
    const std::string_view day = r.text(0);
    if (day.size() < 10 || day < from || day.substr(0, 10) > to) continue;
    if (scope_.mikessai == 1 && r.integer(8) == 1) continue;
    if (scope_.seiri == 1 && r.integer(7) == 1) continue;
    const int y = std::stoi(std::string(day.substr(0, 4)));
    const int m = std::stoi(std::string(day.substr(5, 2)));
    const int c = (y - S_.year()) * 12 + (m - S_.month());
    if (c < 0 || c >= n_) continue;
    lines_.push_back({codeOf(r.text(1)), codeOf(r.text(2)), codeOf(r.text(3)), codeOf(r.text(4)),
                      r.integer(5), r.integer(6)});
    lineColumn_.push_back(c);
  }
}

std::uint32_t Posting::codeOf(std::string_view text) {
  if (const auto it = codeIds_.find(text); it != codeIds_.end()) return it->second;
  const auto id = std::uint32_t(codes_.size());
  codes_.emplace_back(text);
  codeIds_.emplace(codes_.back(), id);
  return id;
}

bool Posting::post(Mode mode, bool withCarry) {
  core::WorkAccounts::copyMonthlyBase(scope_.department.code);
  fundsRows_.clear();
  if (n_ <= 0 || n_ != monthColumns_.size()) {
    core::ui().warning(monthCountText());
    return false;
  }
  readJournal();
  const int n = n_;
  std::vector<Row> rows = readRows(QStringLiteral("Mtukibetu"), QStringLiteral("\"code\""),
                                   QStringLiteral("0"), QStringLiteral("\"code\""), n);
  {
    AccountPosting posting(rows);
    for (size_t i = 0; i < lines_.size(); ++i)
      if (!posting.postLine(journalLine(i), size_t(lineColumn_[i]))) {
        core::ui().warning(subAccountText());
        return false;
      }
  }
  netRows(rows, n);

  std::vector<Row*> income, balance;
  for (Row& r : rows) {
    if (r.flgB == 2) income.push_back(&r);
    if (r.flgB == 1) balance.push_back(&r);
  }
  levelTotals(income, true);

  const bool carry = withCarry && mode == Movement;
  if (carry) carryForward(rows, n);
  levelTotals(balance, false);
  derivedRows(rows, n);

  for (const Row& r : rows)
    if (r.flgH == 10 || r.flgH == 20)
      fundsRows_.emplace_back(r.flgH, std::vector<Cell>(r.cells.begin(), r.cells.begin() + n));

  finish(rows, n, mode, true);
  if (mode == Movement && carry) {
    for (Row& r : rows) {
      if (r.flgG == 112) r.cells[size_t(n)] = r.cells[0];
      if (r.flgG == 111) r.cells[size_t(n)] = r.cells[size_t(n - 1)];
    }
  }
  markRows(rows, n);

  db::Transaction tx(db::WWW);
  writeRows(QStringLiteral("Mtukibetu"), QStringLiteral("code"), monthColumns_, rows, false);
  tx.commit();
  return true;
}

void Posting::post2(Mode mode) {
  readJournal();
  const int n = n_;
  std::vector<Row> rows = readRows(QStringLiteral("Mtukibetu2"), QStringLiteral("\"Code\""),
                                   QStringLiteral("\"SNo\""), QStringLiteral("\"SNo\""), n);
  readFundFlowOpenings(rows);
  FundFlowPosting posting(rows);
  for (size_t i = 0; i < lines_.size(); ++i)
    posting.postLine(journalLine(i), size_t(lineColumn_[i]));
  posting.funds(fundsRows_, n);

  levelTotals2(rows, n);
  finish(rows, n, mode, false);
  markRows(rows, n);

  db::Transaction tx(db::WWW);
  writeRows(QStringLiteral("Mtukibetu2"), QStringLiteral("SNo"), monthColumns_, rows, true);
  tx.commit();
}

void Posting::zero() {
  const QStringList names = db::tableLayout(db::WWW, QStringLiteral("Mtukibetu")).names();
  if (names.size() <= kFirstMonth) return;
  const QStringList cells = names.mid(kFirstMonth);
  QStringList toZero, toEmpty;
  for (const QString& c : cells) {
    toZero << QStringLiteral("%1 = COALESCE(%1, 0)").arg(db::quoteId(c));
    toEmpty << QStringLiteral("%1 = NULL").arg(db::quoteId(c));
  }
  db::Transaction tx(db::WWW);
  db::exec(db::WWW,
           QStringLiteral("UPDATE \"Mtukibetu\" SET ") + toZero.join(QStringLiteral(", ")));
  db::exec(db::WWW, QStringLiteral("UPDATE \"Mtukibetu\" SET ") +
                        toEmpty.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE \"FlgA\" IS NULL OR \"FlgA\" = 9"));
  tx.commit();
}

bool Posting::run(Mode mode, bool withCarry) {
  if (!post(mode, withCarry)) return false;
  post2(mode);
  zero();
  return true;
}

}  // namespace books::monthly
