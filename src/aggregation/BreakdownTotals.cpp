// TCalc5: the totals of the department breakdown, its group columns and its
// final clean-up. Every step works column by column on the table in memory and
// writes it back in one transaction.

#include <QCoreApplication>
#include <algorithm>

#include "aggregation/DepartmentComputations.h"
#include "core/services/Scope.h"
#include "platform/db/Db.h"

using namespace aggregation;

using aggregation::Money;
using aggregation::Row;

namespace {

// One running sum per money column.
class Acc {
 public:
  explicit Acc(size_t n) : v_(n, 0) {}
  void add(const Row& r, qint64 sign = 1) {
    for (size_t k = 0; k < v_.size(); ++k)
      v_[k] = sign < 0 ? checked::sub(v_[k], r.m[k].value_or(0))
                       : checked::add(v_[k], r.m[k].value_or(0));
  }
  void store(const Row& r) {
    for (size_t k = 0; k < v_.size(); ++k) v_[k] = r.m[k].value_or(0);
  }
  void giveTo(Row& r) const {
    for (size_t k = 0; k < v_.size(); ++k) r.m[k] = v_[k];
  }
  void clear() { std::fill(v_.begin(), v_.end(), 0); }

 private:
  std::vector<qint64> v_;
};

template <class F>
void forward(std::vector<Row>& rows, F&& f) {
  for (Row& r : rows) f(r);
}

template <class F>
void backward(std::vector<Row>& rows, F&& f) {
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) f(*it);
}

// 2. Level totals of the classes 3, 4 and 6, afresh in each kubun.
void classLevelTotals(std::vector<Row>& rows, size_t n) {
  for (const int cls : {3, 4, 6}) {
    Acc L0(n), L1(n), L2(n), L3(n);
    int kubun = -1;
    forward(rows, [&](Row& r) {
      if (r.B() != cls) return;
      if (r.kubun != kubun) {
        kubun = r.kubun;
        L0.clear(), L1.clear(), L2.clear(), L3.clear();
      }
      switch (r.A()) {
        case 0:
          L0.add(r), L1.add(r), L2.add(r), L3.add(r);
          break;
        case 4:
          L3.giveTo(r), L3.clear();
          break;
        case 6:
          L2.giveTo(r), L2.clear(), L3.clear();
          break;
        case 7:
          L1.giveTo(r), L2.clear(), L3.clear();
          break;
        case 8:
          L0.giveTo(r), L1.clear(), L2.clear(), L3.clear();
          break;
        default:
          break;
      }
    });
  }
}

// 3. Copies 31 ← 30, 41 ← 40, 61 ← 60: each from the nearest row after it.
void copyFromFollowingRows(std::vector<Row>& rows, size_t n) {
  Acc c30(n), c40(n), c60(n);
  backward(rows, [&](Row& r) {
    if (r.B() < 2) return;
    switch (r.G()) {
      case 30:
        c30.store(r);
        break;
      case 40:
        c40.store(r);
        break;
      case 60:
        c60.store(r);
        break;
      case 31:
        c30.giveTo(r);
        break;
      case 41:
        c40.giveTo(r);
        break;
      case 61:
        c60.giveTo(r);
        break;
      default:
        break;
    }
  });
}

// 4. Balance-sheet net: the 110 rows of the budget kubun hold the net of the
// balance-sheet budgets (none are loaded, so 0), not the actual net.
void balanceSheetNet(std::vector<Row>& rows, size_t n) {
  Acc N(n);
  forward(rows, [&](Row& r) {
    if (r.B() != 1) return;
    if (r.G() == 110)
      N.giveTo(r);
    else if (r.A() == 0 && r.C() == 0)
      N.add(r);
    else if (r.A() == 0 && r.C() == 1)
      N.add(r, -1);
  });
}

// 5. Minor-account subtotals.
void minorAccountSubtotals(std::vector<Row>& rows, size_t n) {
  Acc M(n);
  backward(rows, [&](Row& r) {
    if (r.A() == 0 && r.E() == 1) M.add(r);
    if (r.A() == 1) M.giveTo(r), M.clear();
  });
}

// 6. Subtotals of levels 2 and 3.
void levelSubtotals(std::vector<Row>& rows, size_t n) {
  Acc Y2(n), Y3(n);
  backward(rows, [&](Row& r) {
    const int a = r.A();
    if (a == 0) Y2.add(r), Y3.add(r);
    if (a == 2) Y2.giveTo(r), Y2.clear();
    if (a == 3) Y3.giveTo(r), Y2.clear(), Y3.clear();
    if (a >= 4 && a <= 8) Y2.clear(), Y3.clear();
  });
}

// 7. Block (V), side (W) and income-and-expenditure (R) totals.
void blockSideAndIncomeTotals(std::vector<Row>& rows, size_t n) {
  Acc V(n), W(n), R(n);
  forward(rows, [&](Row& r) {
    const int a = r.A();
    if (a == 6 || a == 7 || a == 8) V.clear(), R.clear();
    if (a == 51) R.giveTo(r), R.clear();
    if (a == 5) W.giveTo(r), W.clear(), V.clear();
    if (a == 4) {
      V.giveTo(r), V.clear();
      if (r.B() == 1 && r.C() == 0) W.clear();
    }
    if (a == 0) {
      V.add(r), W.add(r);
      if (r.B() == 2) R.add(r);
    }
  });
}

// 8. Income-and-expenditure differences, afresh in each kubun.
void incomeExpenditureDifferences(std::vector<Row>& rows, size_t n) {
  Acc D8(n), D7(n), D6(n);
  int kubun = -1;
  forward(rows, [&](Row& r) {
    if (r.B() != 2) return;
    if (r.kubun != kubun) {
      kubun = r.kubun;
      D8.clear(), D7.clear(), D6.clear();
    }
    const int a = r.A();
    if (a == 0 && r.C() == 1) D8.add(r), D7.add(r), D6.add(r);
    if (a == 0 && r.C() == 0) D8.add(r, -1), D7.add(r, -1), D6.add(r, -1);
    if (a == 8) D8.giveTo(r), D7.clear(), D6.clear();
    if (a == 7) D7.giveTo(r), D6.clear();
    if (a == 6) D6.giveTo(r), D6.clear();
  });
}

// 9. Copy 130 ← 131 (the nearest 131 row after it).
void copy131Into130(std::vector<Row>& rows, size_t n) {
  Acc c131(n);
  backward(rows, [&](Row& r) {
    if (r.G() == 131) c131.store(r);
    if (r.G() == 130) c131.giveTo(r);
  });
}

// 10. Net rows of the link code 100 (actual rows only).
void linkCode100Nets(std::vector<Row>& rows, size_t n) {
  Acc T(n), Tc(n), Td(n);
  forward(rows, [&](Row& r) {
    if (r.kubun != 1 || r.H() != 100) return;
    const int a = r.A();
    if (a == 0 && r.C() == 1) Tc.add(r), T.add(r);
    if (a == 0 && r.C() == 0) Td.add(r), T.add(r, -1);
    if (a == 6) T.giveTo(r);
    if (a == 4 && r.C() == 1) Tc.giveTo(r);
    if (a == 4 && r.C() == 0) Td.giveTo(r);
  });
}

// 11. The rows 152 and 153 of the actual figures, as the trial balance
// derives them: 152 the last 151 row plus the last 111 row before it, 153
// the last 150 row less the last 151 row. Budgets stay as the walks left them.
void rows152And153(std::vector<Row>& rows, size_t n) {
  Row r150, r151, r111;
  for (Row* r : {&r150, &r151, &r111}) r->m.assign(n, Money());
  forward(rows, [&](Row& r) {
    if (r.kubun != 1) return;
    const int g = r.G();
    if (g == 150) r150 = r;
    if (g == 151) r151 = r;
    if (g == 111) r111 = r;
    if (g == 152 || g == 153) {
      Acc sum(n);
      sum.add(g == 152 ? r151 : r150);
      sum.add(g == 152 ? r111 : r151, g == 152 ? 1 : -1);
      sum.giveTo(r);
    }
  });
}

// 12. The total row 88888: the sum of the two rows directly before it.
void totalRows88888(std::vector<Row>& rows, size_t n) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].code != QLatin1String("88888")) continue;
    Acc sum(n);
    for (size_t back = 1; back <= 2 && back <= i; ++back) sum.add(rows[i - back]);
    sum.giveTo(rows[i]);
  }
}

// The totals of one kubun's rows (the actual figures, the budget or the
// next-year budget), each money column as the trial balance of its department
// forms them on the same rows: no walk runs on from one kubun into the next.
void levelTotals(std::vector<Row>& rows, size_t n) {
  classLevelTotals(rows, n);
  copyFromFollowingRows(rows, n);
  balanceSheetNet(rows, n);
  minorAccountSubtotals(rows, n);
  levelSubtotals(rows, n);
  blockSideAndIncomeTotals(rows, n);
  incomeExpenditureDifferences(rows, n);
  copy131Into130(rows, n);
  linkCode100Nets(rows, n);
  rows152And153(rows, n);
  totalRows88888(rows, n);
}

}  // namespace

void TCalc5::utiwakeCalc2(const core::Scope& scope) {
  db::Transaction tx(db::WWW);
  std::vector<Row> rows = aggregation::load(utiwakeMoney_);
  const size_t n = size_t(utiwakeMoney_.size());

  // 1. Accounts kept out of the breakdown: gone before any total is formed.
  if (!scope.flg999Print)
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const Row& r) { return r.H() == 999 || r.H() == 990; }),
               rows.end());

  // The rows are in key order (kubun, code): each kubun is one run.
  for (auto begin = rows.begin(); begin != rows.end();) {
    const auto end =
        std::find_if(begin, rows.end(), [&](const Row& r) { return r.kubun != begin->kubun; });
    std::vector<Row> kubun(std::make_move_iterator(begin), std::make_move_iterator(end));
    levelTotals(kubun, n);
    std::move(kubun.begin(), kubun.end(), begin);
    begin = end;
  }

  aggregation::save(utiwakeMoney_, rows);
  tx.commit();
}

void TCalc5::utiwakeCalc3() {
  const std::vector<aggregation::Department> chosen = aggregation::chosenDepartments();
  db::Transaction tx(db::WWW);
  std::vector<Row> rows = aggregation::load(utiwakeMoney_);
  const size_t bumon0 = size_t(utiwake_.bumon0());
  const size_t naitori = size_t(utiwake_.naitori());
  const size_t kei = size_t(utiwake_.kei());
  const size_t n = size_t(utiwakeMoney_.size());
  if (kei >= n) return;  // no breakdown built

  for (Row& r : rows) {
    qint64 T0 = 0, G1 = 0, G2 = 0, G3 = 0;
    int c = 0;
    for (auto d = chosen.rbegin(); d != chosen.rend(); ++d) {
      const int k = Bpoint(d->code);
      if (k < 0 || size_t(k) >= bumon0) continue;
      Money& cell = r.m[size_t(k)];
      if (d->S1 == QLatin1String("10")) cell = G1, G1 = 0;
      if (d->S2 == QLatin1String("20")) cell = G2, G2 = 0;
      if (d->S3 == QLatin1String("30")) cell = G3, G3 = 0;
      const qint64 v = cell.value_or(0);
      if (v != 0 || r.A() == 9) c = 1;
      if (d->F1 == 1) checked::addTo(T0, v);
      if (d->S1 == QLatin1String("1")) checked::addTo(G1, v);
      if (d->S2 == QLatin1String("1")) checked::addTo(G2, v);
      if (d->S3 == QLatin1String("1")) checked::addTo(G3, v);
    }
    r.m[bumon0] = T0;
    r.chk = c;
    r.m[kei] = checked::add(r.m[naitori].value_or(0), T0);
  }
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  aggregation::save(utiwakeMoney_, rows);
  tx.commit();
}

void TCalc5::utiwakeZero() {
  db::Transaction tx(db::WWW);
  std::vector<Row> rows = aggregation::load(utiwakeMoney_);
  for (Row& r : rows) {
    const bool heading = !r.flgA || *r.flgA == 9;
    for (Money& m : r.m) m = heading ? Money() : Money(m.value_or(0));
  }
  aggregation::save(utiwakeMoney_, rows);
  tx.commit();
}
