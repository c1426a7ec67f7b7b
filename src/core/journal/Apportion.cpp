#include "core/journal/Apportion.h"

#include "platform/db/Amount.h"

namespace core {
namespace {

constexpr qint64 kYen = 10000;            // raw units per yen
constexpr qint64 kDivisor = 1000 * kYen;  // per mille, then to whole yen

// trunc(r × base / kDivisor) without forming r × base: base = q·D + m with m of
// base's sign, so r·base/D = r·q + r·m/D and both parts have the same sign.
qint64 wholeYen(qint64 r, qint64 base) {
  const qint64 q = base / kDivisor;
  const qint64 m = base % kDivisor;
  return checked::add(checked::mul(r, q), checked::mul(r, m) / kDivisor);
}

}  // namespace

std::vector<qint64> shares(qint64 base, const std::vector<qint64>& ratios) {
  std::vector<qint64> out(ratios.size(), 0);
  qint64 sum = 0;
  qint64 best = 0;
  std::size_t bestIndex = ratios.size();  // none
  for (std::size_t k = 0; k < ratios.size(); ++k) {
    const qint64 r = ratios[k];
    out[k] = checked::mul(wholeYen(r, base), kYen);
    checked::addTo(sum, out[k]);
    if (r > best) {
      best = r;
      bestIndex = k;
    }
  }
  if (bestIndex < ratios.size()) checked::addTo(out[bestIndex], checked::sub(base, sum));
  return out;
}

}  // namespace core
