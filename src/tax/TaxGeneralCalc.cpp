#include "tax/TaxGeneralCalc.h"

#include <cmath>

#include "core/tables/Work_WTBL9a.h"
#include "platform/db/Db.h"

namespace tax {

namespace {

constexpr double kNudge = 0.0001;

double nudged(double v) { return v > 0 ? v + kNudge : v < 0 ? v - kNudge : v; }

}  // namespace

double TaxGeneralCalc::T(double v) { return std::trunc(nudged(v)); }

double TaxGeneralCalc::R4(double v) { return std::nearbyint(v * 10000.0) / 10000.0; }

double TaxGeneralCalc::N(double v) { return std::nearbyint(v); }

double TaxGeneralCalc::cutTo(double v, double unit) { return std::trunc(nudged(v / unit)) * unit; }

namespace {

using Calc = TaxGeneralCalc;

// One column: the standard rate, or the reduced rate with its own figures.
struct ColumnFigures {
  double sales;  // S.kin1 / S.kin11
  double factor, koku, local;
  double purchases;      // (5)
  double purchasesItem;  // (6)
  double specific;       // S.kin3 / S.kin13
  double specificItem;   // S.kin2 / S.kin12
  bool withAdjustment;   // ④ computed
};

// What both columns share: the method, whether the specific income counts,
// and the applied ratios X and Z (per 10000).
struct ColumnTerms {
  Calc::Method method;
  bool specificIncome;
  double X, Z;
};

Calc::Lines column(const ColumnFigures& in, const ColumnTerms& c) {
  Calc::Lines l;
  l.base = Calc::cutTo(Calc::R4(in.sales / in.factor), 1000);
  l.t1 = Calc::T(l.base * in.koku);
  const auto tax = [&](double amount) { return Calc::R4(amount * in.koku / in.factor); };
  const auto apportioned = [&](double amount) {
    return Calc::T(Calc::T(tax(amount)) * c.X / 10000);
  };
  if (c.method == Calc::Method::LumpSum) {
    l.t2 = apportioned(in.purchases + in.purchasesItem);
    if (c.specificIncome) l.t3 = apportioned(in.specific + in.specificItem);
  } else {
    l.t2a = apportioned(in.purchases);
    l.t2b = Calc::T(tax(in.purchasesItem));
    l.t2 = l.t2a + l.t2b;
    if (c.specificIncome) {
      l.t3a = apportioned(in.specific);
      l.t3b = Calc::T(tax(in.specificItem));
      l.t3 = l.t3a + l.t3b;
    }
  }
  if (in.withAdjustment) l.t4 = Calc::T((l.t2 - l.t3) * c.Z / 10000);
  l.t5 = l.t2 - l.t3 - l.t4;
  l.t6 = Calc::cutTo(l.t1 - l.t5, 100);
  l.t7 = Calc::cutTo(l.t6 * in.local, 100);
  l.t8 = l.t6 + l.t7;
  return l;
}

}  // namespace

TaxGeneralCalc::Result TaxGeneralCalc::run(const Sums& S, const Sums& P, const Rates& rates,
                                           Method method) {
  Result r;
  r.method = method;
  r.reduced = rates.KeigenKeisu > 0;

  // Base amounts.
  r.aa0 = S.kin0;
  r.aa1 = S.kin1;
  r.aa1a = T(S.kin1 / rates.StdKeisu);
  r.aa7 = S.kin2;
  r.aa3 = S.kin3;
  r.aa4 = S.kin4;
  r.bb1 = P.kin1;
  r.bb6 = P.kin2;
  if (r.reduced) {
    r.aa1gen = S.kin11;
    r.aa1agen = T(S.kin11 / rates.KeigenKeisu);
    r.aa7gen = S.kin12;
    r.aa3gen = S.kin13;
    r.bb1gen = P.kin11;
    r.bb6gen = P.kin12;
  }

  // Ratios.
  const double b1 = r.aa1a + r.aa1agen;  // (1b)
  const double s0 = S.kin0, s2 = S.kin2 + S.kin12, s3 = S.kin3, s4 = S.kin4;
  r.E2 = b1;
  r.E3 = s0 + b1;
  r.E5 = s2 + s3 + s4;
  r.E6 = s0 + b1 + s2 + s3 + s4;
  r.E8 = s4;
  r.E9 = s0 + b1 + s4;
  r.X = r.E3 > 0 ? (long long)N(b1 / r.E3 * 10000) : 0;
  r.Y = r.E6 > 0 ? (long long)N(r.E5 / r.E6 * 10000) : 0;
  r.Z = r.E9 > 0 ? (long long)N(s4 / r.E9 * 10000) : 0;

  // Thresholds: 95 % or more deducts the whole purchase tax; a specific-income
  // ratio of 5 % or less leaves the specific income out.
  r.wholeDeduction = r.X >= 9500;
  r.appliedX = r.wholeDeduction ? 10000 : r.X;
  r.specificIncome = r.Y > 500;
  r.appliedZ = r.specificIncome ? r.Z : 0;
  const double X = double(r.appliedX), Z = double(r.appliedZ);

  const ColumnTerms terms{method, r.specificIncome, X, Z};
  r.standard = column({S.kin1, rates.StdKeisu, rates.KokuRitu, rates.ChihouHiritu, P.kin1, P.kin2,
                       S.kin3, S.kin2, true},
                      terms);
  if (r.reduced)
    r.reducedLines =
        column({S.kin11, rates.KeigenKeisu, rates.KeigenKokuRitu, rates.KeigenChihouHiritu, P.kin11,
                P.kin12, S.kin13, S.kin12, method == Method::LumpSum},
               terms);
  return r;
}

TaxGeneralCalc::Sums TaxGeneralCalc::readSums(int flgC) {
  db::Query q(db::WWW);
  namespace w9a = core::tables::work::WTBL9a;
  QStringList sums;
  for (const core::tables::Column& c :
       {w9a::kin, w9a::kin0, w9a::kin1, w9a::kin2, w9a::kin3, w9a::kin4, w9a::kin5, w9a::kin6,
        w9a::kin7, w9a::kin11, w9a::kin12, w9a::kin13})
    sums << QStringLiteral("SUM(%1)").arg(c.sql());
  q.prepareOrThrow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(sums.join(QStringLiteral(", ")), w9a::kTable.sql(), w9a::flgC.sql()))
      .bind(0, flgC)
      .execOrThrow();
  Sums s;
  if (!q.next()) return s;
  double* targets[] = {&s.kin,  &s.kin0, &s.kin1, &s.kin2,  &s.kin3,  &s.kin4,
                       &s.kin5, &s.kin6, &s.kin7, &s.kin11, &s.kin12, &s.kin13};
  for (int i = 0; i < 12; ++i) {
    const Amount sum = db::moneyFromSql(q.value(i));
    // The calculation runs in doubles, exact to the yen only for sums of a
    // size one amount may have: a larger sum stops it rather than give a
    // figure off by a yen.
    if (!sum.withinLimit()) checked::overflow();
    *targets[i] = sum.toDouble();
  }
  return s;
}

TaxGeneralCalc::Rates TaxGeneralCalc::ratesOf(const core::TaxRates& r) {
  return {r.StdKeisu,    r.KokuRitu,       r.ChihouHiritu,
          r.KeigenKeisu, r.KeigenKokuRitu, r.KeigenChihouHiritu};
}

}  // namespace tax
