/*
 * Checks the general-method tax computation as a pure function, with no database or screen
 * involved. Each case passes income sums, purchase sums, a rate set and a deduction method to
 * Calc::run. It then compares only the figures the case names, looked up by form-line label
 * through figures(). The sales and purchases helpers fill just the sums a case needs. A second
 * test checks that thresholds keep the computed ratios next to the applied ones, and a third pins
 * edge values of the static helpers.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tax/TaxGeneralCalc.h"

namespace {

using Calc = tax::TaxGeneralCalc;
using M = Calc::Method;

// kNewRates takes the default-constructed Rates while kOldRates spells out every value, so
// changing the defaults moves only the new-rate cases.
const Calc::Rates kNewRates{};  // from 2019-10-01
const Calc::Rates kOldRates{1.08, 0.063, 17.0 / 63.0, 0, 0.0624, 22.0 / 78.0};

// Every figure of a result by name, for comparing the few a case names.
std::map<std::string, double> figures(const Calc::Result& r) {
  // s is the standard-rate column and g the reduced one; every primed name reads from g. X, Y and
  // Z are integers cast to double so that every figure fits in one map.
  const Calc::Lines& s = r.standard;
  const Calc::Lines& g = r.reducedLines;
  return {{"b", r.aa1a},      {"b'", r.aa1agen}, {"X", double(r.X)}, {"Y", double(r.Y)},
          {"Z", double(r.Z)}, {"B", s.base},     {"B'", g.base},     {"1", s.t1},
          {"2", s.t2},        {"2a", s.t2a},     {"2b", s.t2b},      {"3", s.t3},
          {"3a", s.t3a},      {"3b", s.t3b},     {"4", s.t4},        {"5", s.t5},
          {"6", s.t6},        {"7", s.t7},       {"8", s.t8},        {"1'", g.t1},
          {"2'", g.t2},       {"3'", g.t3},      {"4'", g.t4},       {"5'", g.t5},
          {"6'", g.t6},       {"7'", g.t7},      {"8'", g.t8}};
}

// expected holds only the figures this case checks, keyed by the names figures() uses; a misspelt
// name makes got.at throw std::out_of_range instead of passing silently.
struct Case {
  const char* what;
  Calc::Sums income, purchase;
  Calc::Rates rates;
  M method;
  std::map<std::string, double> expected;
};

// Sets only the five income-side sums the cases use; every other field keeps Sums' default.
Calc::Sums sales(double kin0, double kin1, double kin3 = 0, double kin4 = 0, double kin11 = 0) {
  Calc::Sums s;
  s.kin0 = kin0;
  s.kin1 = kin1;
  s.kin3 = kin3;
  s.kin4 = kin4;
  s.kin11 = kin11;
  return s;
}

Calc::Sums purchases(double kin1, double kin2 = 0, double kin11 = 0) {
  Calc::Sums s;
  s.kin1 = kin1;
  s.kin2 = kin2;
  s.kin11 = kin11;
  return s;
}

}  // namespace

TEST(TaxGeneralCalc, WorkedCases) {
  const Calc::Sums specific = sales(2'000'000, 5'500'000, 1'100'000, 3'000'000);
  const Case cases[] = {
      {"non-taxable and taxable sales",
       sales(1'000'000, 11'000'000),
       {},
       kNewRates,
       M::LumpSum,
       {{"b", 10'000'000},
        {"X", 9091},
        {"Y", 0},
        {"Z", 0},
        {"B", 10'000'000},
        {"1", 780'000},
        {"2", 0},
        {"5", 0},
        {"6", 780'000},
        {"7", 220'000},
        {"8", 1'000'000}}},
      {"whole deduction",
       sales(0, 1'100'000),
       purchases(550'000),
       kNewRates,
       M::LumpSum,
       {{"X", 10000}, {"1", 78'000}, {"2", 39'000}, {"6", 39'000}, {"7", 11'000}, {"8", 50'000}}},
      {"specific income, method A",
       specific,
       purchases(3'300'000, 1'100'000),
       kNewRates,
       M::LumpSum,
       {{"X", 7143},
        {"Y", 3694},
        {"Z", 3000},
        {"1", 390'000},
        {"2", 222'861},
        {"3", 55'715},
        {"4", 50'143},
        {"5", 117'003},
        {"6", 272'900},
        {"7", 76'900},
        {"8", 349'800}}},
      {"specific income, method B",
       specific,
       purchases(3'300'000, 1'100'000),
       kNewRates,
       M::Itemised,
       {{"2a", 167'146},
        {"2b", 78'000},
        {"2", 245'146},
        {"3a", 55'715},
        {"3b", 0},
        {"3", 55'715},
        {"4", 56'829},
        {"5", 132'602},
        {"6", 257'300},
        {"7", 72'500},
        {"8", 329'800}}},
      {"before the rate switch",
       sales(0, 10'800'000),
       purchases(5'400'000),
       kOldRates,
       M::LumpSum,
       {{"b", 10'000'000},
        {"1", 630'000},
        {"2", 315'000},
        {"6", 315'000},
        {"7", 85'000},
        {"8", 400'000},
        {"b'", 0},
        {"1'", 0},
        {"5'", 0},
        {"8'", 0}}},
      {"reduced rate only",
       sales(0, 0, 0, 0, 1'080'000),
       purchases(0, 0, 540'000),
       kNewRates,
       M::LumpSum,
       {{"b'", 1'000'000},
        {"X", 10000},
        {"B'", 1'000'000},
        {"1'", 62'400},
        {"2'", 31'200},
        {"6'", 31'200},
        {"7'", 8'800},
        {"8'", 40'000},
        {"1", 0},
        {"8", 0}}},
      // 12,345 / 20,000 = 0.61725: the half goes to the even neighbour.
      {"half-even taxable-sales ratio",
       sales(7'655, 13'580),
       {},
       kNewRates,
       M::LumpSum,
       {{"b", 12'345}, {"X", 6172}}},
      {"specific-income ratio of exactly 5 %",
       sales(0, 10'450'000, 0, 500'000),
       purchases(1'100'000),
       kNewRates,
       M::LumpSum,
       {{"Y", 500}, {"3", 0}, {"4", 0}, {"2", 78'000}, {"5", 78'000}}},
      {"only non-taxable sales, method A",
       sales(1'000'000, 0),
       purchases(1'100'000, 550'000),
       kNewRates,
       M::LumpSum,
       {{"X", 0}, {"5", 0}, {"6", 0}}},
      // A refund is cut toward zero to the hundred: an exact figure stays whole.
      {"only non-taxable sales, method B",
       sales(1'000'000, 0),
       purchases(1'100'000, 550'000),
       kNewRates,
       M::Itemised,
       {{"X", 0}, {"2b", 39'000}, {"5", 39'000}, {"6", -39'000}, {"7", -11'000}, {"8", -50'000}}},
      {"refund, method A",
       sales(0, 1'100'000),
       purchases(3'300'000),
       kNewRates,
       M::LumpSum,
       {{"1", 78'000}, {"5", 234'000}, {"6", -156'000}, {"7", -44'000}, {"8", -200'000}}},
  };
  // Comparison on doubles is exact, so every expected figure must be the whole value run returns,
  // not an approximation.
  for (const Case& c : cases) {
    const Calc::Result r = Calc::run(c.income, c.purchase, c.rates, c.method);
    const auto got = figures(r);
    for (const auto& [name, value] : c.expected)
      EXPECT_EQ(got.at(name), value) << c.what << ": " << name;
    // The same inputs give the same figures (the method choice reruns it).
    EXPECT_EQ(figures(Calc::run(c.income, c.purchase, c.rates, c.method)), got) << c.what;
  }
}

TEST(TaxGeneralCalc, ThresholdsKeepTheComputedRatiosForDisplay) {
  // X of 95 % or more deducts everything, but the computed ratio is shown.
  const Calc::Result r =
      Calc::run(sales(500'000, 10'450'000), purchases(1'100'000), kNewRates, M::LumpSum);
  EXPECT_EQ(r.X, 9500);
  EXPECT_TRUE(r.wholeDeduction);
  EXPECT_EQ(r.appliedX, 10000);
  EXPECT_EQ(r.standard.t2, 78'000);
  EXPECT_FALSE(r.specificIncome);

  // Method B has no reduced adjustment; method A has.
  Calc::Sums s = sales(0, 0, 0, 3'000'000, 5'400'000);
  const Calc::Sums p = purchases(0, 0, 2'160'000);
  // Both runs share the same inputs, so any difference in reducedLines.t4 and t5 comes from the
  // method alone.
  const Calc::Result a = Calc::run(s, p, kNewRates, M::LumpSum);
  const Calc::Result b = Calc::run(s, p, kNewRates, M::Itemised);
  EXPECT_GT(a.Z, 0);
  EXPECT_NE(a.reducedLines.t4, 0);
  EXPECT_EQ(a.reducedLines.t5, a.reducedLines.t2 - a.reducedLines.t3 - a.reducedLines.t4);
  EXPECT_EQ(b.reducedLines.t4, 0);
  EXPECT_EQ(b.reducedLines.t5, b.reducedLines.t2 - b.reducedLines.t3);
}

// cutTo moves toward zero to a multiple of its step: −156,050 becomes −156,000 and 1,999 becomes
// 1,000, while an exact multiple is left unchanged.
TEST(TaxGeneralCalc, RoundingsMoveWholeValuesNeitherWay) {
  EXPECT_EQ(Calc::T(-5.3), -5);
  EXPECT_EQ(Calc::T(-300), -300);
  EXPECT_EQ(Calc::T(299.99995), 300);
  EXPECT_EQ(Calc::cutTo(-156'000, 100), -156'000);
  EXPECT_EQ(Calc::cutTo(-156'050, 100), -156'000);
  EXPECT_EQ(Calc::cutTo(1'999, 1000), 1'000);
  EXPECT_EQ(Calc::N(2.5), 2);
  EXPECT_EQ(Calc::N(3.5), 4);
}
