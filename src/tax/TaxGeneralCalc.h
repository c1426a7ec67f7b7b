#pragma once

#include "core/services/TaxRates.h"

namespace tax {

// The consumption tax of a period by the general method, with the rule for the
// specific income of non-profit bodies: from the per-account totals of WTBL9a
// (income accounts and expense accounts) and the rates of the period start it
// forms the base amounts (0)…(6), the ratios X (taxable-sales ratio), Y
// (specific-income ratio) and Z (adjustment ratio), the taxable base and the
// lines ① … ⑧, for the standard rate and for the reduced rate, by one of two
// methods for the deductible tax. A pure function: it reads and stores nothing.
//
// Arithmetic: T(v) truncates toward zero after moving v by 0.0001 away from
// zero, so a result that is whole in exact arithmetic never loses a unit
// (refunds included); R4 rounds to four decimals and N to an integer, both
// halves to even. Ratios are integers in ten-thousandths (10000 = 100 %).

class TaxGeneralCalc {
 public:
  // Column sums of WTBL9a over the rows of one side; empty sums are 0.
  // readSums throws AmountOverflow for a sum beyond the limit of one amount
  // (Amount::kLimitYen), past which doubles no longer keep every yen.
  struct Sums {
    double kin = 0, kin0 = 0, kin1 = 0, kin2 = 0, kin3 = 0, kin4 = 0, kin5 = 0, kin6 = 0, kin7 = 0;
    double kin11 = 0, kin12 = 0, kin13 = 0;
  };

  // The rates of the period start. KeigenKeisu 0 turns
  // the reduced-rate column off.
  struct Rates {
    double StdKeisu = 1.1;
    double KokuRitu = 0.078;
    double ChihouHiritu = 22.0 / 78.0;
    double KeigenKeisu = 1.08;
    double KeigenKokuRitu = 0.0624;
    double KeigenChihouHiritu = 22.0 / 78.0;
  };

  enum class Method {
    LumpSum,  // 一括比例配分方式A (chosen when the result opens)
    Itemised  // 個別対応方式B
  };

  // One column of lines ① … ⑧ (standard, or reduced).
  struct Lines {
    double base = 0;                  // taxable base B (below 1,000 yen cut off)
    double t1 = 0;                    // ① tax on taxable sales
    double t2a = 0, t2b = 0, t2 = 0;  // ② deductible purchase tax (a, b: method B parts)
    double t3a = 0, t3b = 0, t3 = 0;  // ③ of it, paid with specific income
    double t4 = 0;                    // ④ adjustment by Z (never in the reduced column of B)
    double t5 = 0;                    // ⑤ = ② − ③ − ④
    double t6 = 0;                    // ⑥ consumption tax (below 100 yen cut off)
    double t7 = 0;                    // ⑦ local consumption tax
    double t8 = 0;                    // ⑧ = ⑥ + ⑦
  };

  struct Result {
    // Base amounts; the *gen twins are the reduced-rate figures.
    double aa0 = 0;                // (0) non-taxable sales
    double aa1 = 0, aa1gen = 0;    // (1) taxable sales
    double aa1a = 0, aa1agen = 0;  // (1b) the same without tax: b, b′
    double aa7 = 0, aa7gen = 0;    // (2) itemised specific income
    double aa3 = 0, aa3gen = 0;    // (3) specific income for designated uses
    double aa4 = 0;                // (4) specific income for any use
    double bb1 = 0, bb1gen = 0;    // (5) taxable purchases
    double bb6 = 0, bb6gen = 0;    // (6) itemised taxable purchases
    // Ratios as computed (shown), and as applied after the thresholds.
    long long X = 0, Y = 0, Z = 0;
    long long appliedX = 0, appliedZ = 0;
    bool wholeDeduction = false;  // X ≥ 9500: X applied as 10000
    bool specificIncome = false;  // Y > 500: the specific-income lines count
    // Ratio parts: E2 = (1b), E3 = (0)+(1b), E5 = (2)+(3)+(4),
    // E6 = (0)+(1b)+(2)+(3)+(4), E8 = (4), E9 = (0)+(1b)+(4).
    double E2 = 0, E3 = 0, E5 = 0, E6 = 0, E8 = 0, E9 = 0;
    bool reduced = false;  // the reduced column is computed
    Method method = Method::LumpSum;
    Lines standard, reducedLines;
  };

  static Result run(const Sums& income, const Sums& purchase, const Rates& rates, Method method);

  // The column sums of WTBL9a ('WWW') over the rows with this flgC (1 income, 0 expense).
  static Sums readSums(int flgC);
  // The calculation's rates of a set of tax rates.
  static Rates ratesOf(const core::TaxRates& rates);

  // The roundings, for the screens and tests.
  static double T(double v);
  static double R4(double v);
  static double N(double v);
  // Trunc(v / unit + 0.0001, away from zero) × unit.
  static double cutTo(double v, double unit);
};

}  // namespace tax
