#pragma once
// The consumption-tax rates valid on a date: the standard and reduced rates,
// the national part and the local ratio, and the divisors of tax-inclusive
// amounts by rate class.

#include <QDate>
#include <array>

namespace core {

struct TaxRates {
  double StdKeisu = 0;
  double StdRitu = 0;
  double KokuRitu = 0;
  double ChihouHiritu = 0;
  double KeigenKeisu = 0;
  double KeigenRitu = 0;
  double KeigenKokuRitu = 0;
  double KeigenChihouHiritu = 0;
  std::array<double, 3> ZeiWarisu{};  // divisor of tax-exclusive amounts, classes 0..2
};

// The rates on `date`, with the switch on `switchDate`. Before the switch the
// reduced rate does not exist (KeigenKeisu 0) and the other reduced values are
// those of `current`.
TaxRates taxRatesOn(const QDate& date, const QDate& switchDate, const TaxRates& current);

}  // namespace core
