/*
 * Picks the consumption-tax rates by comparing the date with the switch date. It starts from a
 * copy of current, so fields not set here keep the caller's values.
 */
#include "core/services/TaxRates.h"

namespace core {

TaxRates taxRatesOn(const QDate& date, const QDate& switchDate, const TaxRates& current) {
  TaxRates r = current;
  if (date >= switchDate) {
    r.StdKeisu = 1.10;
    r.StdRitu = 0.10;
    r.KokuRitu = 0.078;
    r.ChihouHiritu = 22.0 / 78.0;
    r.KeigenKeisu = 1.08;
    r.KeigenRitu = 0.08;
    r.KeigenKokuRitu = 0.0624;
    r.KeigenChihouHiritu = 22.0 / 78.0;
  } else {
    r.StdKeisu = 1.08;
    r.StdRitu = 0.08;
    r.KokuRitu = 0.063;
    r.ChihouHiritu = 17.0 / 63.0;
    // Only KeigenKeisu is cleared; the other reduced fields keep current's values.
    r.KeigenKeisu = 0;
  }
  // Class 0 has divisor 0, and classes 1 and 2 take the standard factor, e.g. 1.10 on or after the
  // switch.
  r.ZeiWarisu = {0, r.StdKeisu, r.StdKeisu};
  return r;
}

}  // namespace core
