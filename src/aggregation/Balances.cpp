// TCalc1.Calc2 and TCalc1.CalcC: balances, level totals, derived rows and ratios
// on the work chart. The chart is loaded once, walked in memory in code order
// (forwards and backwards as each walk requires) and written back once.

#include <array>
#include <cmath>
#include <limits>

#include "aggregation/AccountTotals.h"
#include "aggregation/DepartmentComputations.h"
#include "aggregation/WorkChart.h"
#include "core/services/Scope.h"
#include "core/tables/WWW_kamoku.h"
#include "platform/db/Db.h"

using namespace aggregation;

namespace {

using namespace aggregation;

namespace wk = core::tables::www::kamoku;

// The nine level columns the walks carry from row to row.
constexpr std::array<KCol, 9> kLevel = {Yosan,     ZenZan, Kari,       Kashi, Zan,
                                        ZanGoukei, Sai,    ZenJisseki, Sai2};
using Level = std::array<qint64, 9>;

void take(KamokuRow& row, const Level& sum) {
  for (size_t i = 0; i < kLevel.size(); ++i) row.m[size_t(kLevel[i])] = sum[i];
}

void addRow(Level& sum, const KamokuRow& row) {
  for (size_t i = 0; i < kLevel.size(); ++i)
    checked::addTo(sum[i], valueOf(row.m[size_t(kLevel[i])]));
}

qint64 v(const KamokuRow& row, KCol c) { return valueOf(row.m[size_t(c)]); }

bool isOneOf(int value, std::initializer_list<int> set) {
  for (int s : set)
    if (value == s) return true;
  return false;
}

// Rows a walk restricted by FlgB visits: a row with an empty FlgB is passed over.
bool atMost2(const KamokuRow& row) { return row.flgB && *row.flgB <= 2; }
bool exactly(const KamokuRow& row, int b) { return row.flgB && *row.flgB == b; }

// x × 100 / y compared with a bound, on the exact integers (y ≠ 0): the rounded
// quotient must not decide whether a ratio of exactly 1000 stays.
int compareRatio(qint64 x, qint64 y, qint64 bound) {
#ifdef __SIZEOF_INT128__
  __extension__ typedef __int128 Wide;
  Wide lhs = Wide(x) * 100;
  Wide rhs = Wide(bound) * y;
  if (y < 0) {
    lhs = -lhs;
    rhs = -rhs;
  }
  return lhs < rhs ? -1 : lhs > rhs ? 1 : 0;
#else
  const long double q = (long double)x * 100 / (long double)y;
  return q < bound ? -1 : q > bound ? 1 : 0;
#endif
}

double ratio(qint64 x, qint64 y) { return double(x) / double(y) * 100.0; }

class Walks {
 public:
  Walks(std::vector<KamokuRow>& rows, bool shorten) : rows_(rows), shorten_(shorten) {}

  void run() {
    balanceSheetNet();
    minorTotals();
    accountTotals();
    blockTotals();
    differences();
    computedRow();
    balances();
    derivedRows();
    totalRow();
  }

 private:
  void shortenName(KamokuRow& row) const {
    if (shorten_) row.name = TCalc5::surashdori(row.name);
  }

  // A1: the net of the balance-sheet posting rows before the 110 row.
  void balanceSheetNet() {
    for (KamokuRow& r : rows_) {
      if (!exactly(r, 1)) continue;
      if (r.G() == 110) {
        for (KCol c : {Yosan, Zan, ZanGoukei, Sai, Sai2}) r.m[c] = 0;
        r.m[ZenZan] = n_;
        r.m[Kari] = c_;
        r.m[Kashi] = d_;
        r.m[ZenJisseki] = p_;
      } else if (r.A() == 0) {
        if (r.C() == 0) {
          checked::addTo(n_, v(r, ZenZan));
          checked::addTo(p_, v(r, ZenJisseki));
        } else {
          checked::subFrom(n_, v(r, ZenZan));
          checked::subFrom(p_, v(r, ZenJisseki));
        }
        checked::addTo(c_, v(r, Kashi));
        checked::addTo(d_, v(r, Kari));
      }
    }
  }

  // A2: each FlgA 1 row holds the minor accounts after it, walking backwards.
  void minorTotals() {
    Level m{};
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
      KamokuRow& r = *it;
      if (!atMost2(r)) continue;
      shortenName(r);
      if (r.A() == 1) {
        take(r, m);
        m = {};
      } else if (r.A() == 0 && r.E() == 1) {
        addRow(m, r);
      }
    }
  }

  // A3: FlgA 2 and 3 subtotals, walking backwards.
  void accountTotals() {
    Level l2{}, l3{};
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
      KamokuRow& r = *it;
      if (!atMost2(r)) continue;
      shortenName(r);
      const int a = r.A();
      if (isOneOf(a, {4, 5, 6, 7, 8})) {
        l2 = {};
        l3 = {};
      } else if (a == 3) {
        take(r, l3);
        l2 = {};
        l3 = {};
      } else if (a == 2) {
        take(r, l2);
        l2 = {};
      } else if (a == 0) {
        addRow(l2, r);
        addRow(l3, r);
      }
    }
  }

  // A4: block, side and income-and-expenditure totals, walking forwards.
  void blockTotals() {
    Level x0{}, x1{}, x2{};
    for (KamokuRow& r : rows_) {
      if (!atMost2(r)) continue;
      shortenName(r);
      const int a = r.A();
      if (isOneOf(a, {6, 7, 8})) {
        take(r, x1);
        x2 = {};
        x0 = {};
      } else if (a == 51) {
        take(r, x0);
        x0 = {};
      } else if (a == 5) {
        take(r, x1);
        x1 = {};
        x2 = {};
      } else if (a == 4) {
        take(r, x2);
        x2 = {};
        if (r.B() == 1 && r.C() == 0) x1 = {};
      } else if (a == 0) {
        addRow(x2, r);
        addRow(x1, r);
        if (r.B() == 2) addRow(x0, r);
      }
    }
  }

  // A5: income minus expenditure on the income-and-expenditure difference rows.
  void differences() {
    Level z0{}, z1{}, z2{};
    for (KamokuRow& r : rows_) {
      if (!exactly(r, 2)) continue;
      const int a = r.A();
      if (a == 8) {
        take(r, z0);
        z1 = {};
        z2 = {};
      } else if (a == 7) {
        take(r, z1);
        z2 = {};
      } else if (a == 6) {
        take(r, z2);
        z2 = {};
      } else if (a == 0) {
        for (size_t i = 0; i < kLevel.size(); ++i) {
          qint64 x = v(r, kLevel[i]);
          if (r.C() == 0 && isOneOf(kLevel[i], {Yosan, ZenZan, ZenJisseki})) x = checked::neg(x);
          checked::addTo(z0[i], x);
          checked::addTo(z1[i], x);
          checked::addTo(z2[i], x);
        }
      }
    }
  }

  // A6: the 130 row from a later 131 row, or the balance-sheet net.
  void computedRow() {
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
      KamokuRow& r = *it;
      if (r.G() == 131) {
        n_ = v(r, ZenZan);
        c_ = v(r, Kari);
        d_ = v(r, Kashi);
      } else if (r.G() == 130) {
        r.m[ZenZan] = n_;
        r.m[Kari] = c_;
        r.m[Kashi] = d_;
        r.m[ZenJisseki] = p_;
      }
    }
  }

  // B: balance, balance at the end, differences and ratios of every row.
  void balances() {
    for (KamokuRow& r : rows_) {
      const int c = r.C();
      const int a = r.A();
      if (c == 0) r.m[Zan] = checked::sub(v(r, Kari), v(r, Kashi));
      if (c == 1 || (r.B() <= 2 && isOneOf(a, {6, 7, 8})) || (r.H() == 100 && a == 6) ||
          r.G() == 130)
        r.m[Zan] = checked::sub(v(r, Kashi), v(r, Kari));
      const qint64 total = checked::add(v(r, ZenZan), v(r, Zan));
      r.m[ZanGoukei] = total;
      r.m[Sai2] = checked::sub(total, v(r, ZenJisseki));
      if (r.B() == 2) {
        r.m[Sai] = checked::sub(v(r, Yosan), total);
      } else if (r.G() == 130) {
        r.m[ZenZan] = r.m[Kishu];
        r.m[Sai] = checked::sub(total, v(r, Kishu));
      } else {
        r.m[Sai] = checked::sub(total, v(r, ZenZan));
      }
      const qint64 budget = v(r, Yosan);
      if (budget != 0 && r.B() > 1)
        r.hi = compareRatio(total, budget, 1000) > 0 ? std::nullopt
                                                     : std::optional<double>(ratio(total, budget));
      const qint64 previous = v(r, ZenJisseki);
      if (previous != 0 && r.B() > 1) r.jissekiHi = ratio(total, previous);
    }
  }

  // C: the rows 152 and 153 from the last 150, 151 and 111 rows before them.
  void derivedRows() {
    constexpr std::array<KCol, 5> cols = {ZenZan, Kari, Kashi, Zan, ZanGoukei};
    std::array<qint64, 5> r150{}, r151{}, r111{};
    const auto remember = [&](const KamokuRow& r, std::array<qint64, 5>& into) {
      for (size_t i = 0; i < cols.size(); ++i) into[i] = v(r, cols[i]);
    };
    for (KamokuRow& r : rows_) {
      switch (r.G()) {
        case 150:
          remember(r, r150);
          break;
        case 151:
          remember(r, r151);
          break;
        case 111:
          remember(r, r111);
          break;
        case 152:
          for (size_t i = 0; i < cols.size(); ++i) r.m[cols[i]] = checked::add(r151[i], r111[i]);
          break;
        case 153:
          for (size_t i = 0; i < cols.size(); ++i)
            r.m[cols[i]] = (cols[i] == Kari || cols[i] == Kashi) ? checked::add(r150[i], r151[i])
                                                                 : checked::sub(r150[i], r151[i]);
          break;
        default:
          break;
      }
    }
  }

  // E: the row 88888 is the sum of the two rows directly before it.
  void totalRow() {
    for (size_t k = 0; k < rows_.size(); ++k) {
      KamokuRow& r = rows_[k];
      if (r.code != QLatin1String("88888")) continue;
      for (int c = Tousho; c <= JiYosan; ++c) r.m[size_t(c)] = 0;
      r.m[ZenJisseki] = 0;
      r.m[Sai2] = 0;
      r.hi = 0.0;
      r.jissekiHi = 0.0;
      Level sum{};
      for (size_t back = 1; back <= 2 && back <= k; ++back) addRow(sum, rows_[k - back]);
      take(r, sum);
    }
  }

  std::vector<KamokuRow>& rows_;
  bool shorten_;
  qint64 n_ = 0, c_ = 0, d_ = 0, p_ = 0;  // brought-forward net, credits, debits, previous year
};

// D: balances, differences and ratios of the fund-flow lines.
void fundFlowBalances(std::vector<Kamoku2Row>& rows) {
  for (Kamoku2Row& r : rows) {
    const int c = r.flgC.value_or(0);
    const int a = r.flgA.value_or(0);
    const int b = r.flgB.value_or(0);
    if (c == 0) {
      r.zan = checked::sub(valueOf(r.kari), valueOf(r.kashi));
      if (b <= 2 && isOneOf(a, {6, 7, 8})) r.zan = checked::sub(valueOf(r.kashi), valueOf(r.kari));
    } else if (c == 1) {
      r.zan = checked::sub(valueOf(r.kashi), valueOf(r.kari));
    }
    if (c == 0 || c == 1) r.zanGoukei = checked::add(valueOf(r.zenZan), valueOf(r.zan));
    r.sai = checked::sub(valueOf(r.yosan), valueOf(r.zanGoukei));
    const qint64 budget = valueOf(r.yosan);
    if (budget != 0 && b > 1 && a != 5) {
      const qint64 total = valueOf(r.zanGoukei);
      const bool outside =
          compareRatio(total, budget, 1000) > 0 || compareRatio(total, budget, -999) < 0;
      r.hi = outside ? std::nullopt : std::optional<double>(ratio(total, budget));
    }
  }
}

}  // namespace

void TCalc1::Calc2(const core::Scope& scope, bool /*naitoriF*/) {
  db::Transaction tx(db::WWW);
  std::vector<KamokuRow> rows = loadKamoku(db::WWW);
  Walks(rows, scope.motocyouMode != 1 && scope.shinnendoMode != 1).run();
  KamokuColumns all{true, {}, true};
  for (int c = 0; c < kKColCount; ++c) all.money.push_back(KCol(c));
  for (KamokuRow& r : rows) r.dirty = true;
  saveKamoku(db::WWW, rows, all);

  std::vector<Kamoku2Row> lines = loadKamoku2(db::WWW);
  fundFlowBalances(lines);
  saveKamoku2Balances(db::WWW, lines);
  tx.commit();
}

void TCalc1::CalcC() {
  // Two set-based statements: every empty amount becomes 0, then heading rows
  // (FlgA empty or 9) show no amount at all.
  const std::array<KCol, 18> zeroed = {Tousho,   Hosei1,      Hosei2,    Hosei3, Hosei4,     Hosei5,
                                       ZenYosan, YosanZougen, Kishu,     Yosan,  ZenZan,     Kari,
                                       Kashi,    Zan,         ZanGoukei, Sai,    ZenJisseki, Sai2};
  QStringList toZero, toEmpty;
  for (KCol c : zeroed) {
    const QString q = db::quoteId(kamokuColumn(c));
    toZero << QStringLiteral("%1 = COALESCE(%1, 0)").arg(q);
    toEmpty << q + QStringLiteral(" = NULL");
  }
  for (const QString& c :
       {wk::比.name(), wk::実績比.name(), kamokuColumn(JiYosan), kamokuColumn(YosanZougen2)})
    toEmpty << db::quoteId(c) + QStringLiteral(" = NULL");
  db::Transaction tx(db::WWW);
  db::exec(
      db::WWW,
      QStringLiteral("UPDATE %1 SET %2").arg(wk::kTable.sql(), toZero.join(QStringLiteral(", "))));
  db::exec(db::WWW, QStringLiteral("UPDATE %1 SET %2 WHERE %3 IS NULL OR %3 = 9")
                        .arg(wk::kTable.sql(), toEmpty.join(QStringLiteral(", ")), wk::FlgA.sql()));
  tx.commit();
}
