#pragma once
// A small deterministic random generator (SplitMix64): the same seed gives the same
// sequence on every platform and library, which the standard distributions do not
// promise. Integer arithmetic only.

#include <QtGlobal>

namespace datagen {

class Rng {
 public:
  explicit Rng(quint64 seed) : state_(seed) {}

  quint64 next() {
    quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 … n−1 (n > 0).
  qint64 below(qint64 n) { return qint64(next() % quint64(n)); }
  // lo … hi inclusive.
  qint64 between(qint64 lo, qint64 hi) { return lo + below(hi - lo + 1); }
  // True with probability percent / 100.
  bool chance(int percent) { return below(100) < percent; }
  // lo … hi spread over orders of magnitude (each decade from lo up to hi about
  // equally likely), rounded down to a multiple of step (at least step).
  qint64 spread(qint64 lo, qint64 hi, qint64 step) {
    qint64 top = lo;
    int decades = 0;
    while (top * 10 < hi) {
      top *= 10;
      ++decades;
    }
    qint64 from = lo;
    for (int k = int(below(decades + 1)); k > 0; --k) from *= 10;
    const qint64 to = qMin(hi, from * 10);
    const qint64 v = between(from, to);
    return qMax(step, v - v % step);
  }

 private:
  quint64 state_;
};

}  // namespace datagen
