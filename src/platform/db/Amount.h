// Amount: a money value in units of 1/10000 yen (the MONEY column type), which
// can be empty. Empty is not zero: an empty amount is stored as SQL NULL.
#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>

class Amount {
 public:
  static constexpr qint64 kScale = 10000;  // units per yen
  // The largest amount, either sign, that any input accepts: 99,999,999,999
  // yen and four decimals. Every grid and print shows it whole, and a sum of
  // up to 9,223 such amounts still fits the 64-bit units.
  static constexpr qint64 kLimitYen = 99'999'999'999LL;
  static constexpr qint64 kLimitRaw = kLimitYen * kScale + (kScale - 1);

  constexpr Amount() = default;  // empty
  static constexpr Amount fromYen(qint64 yen) { return Amount(yen * kScale); }
  static constexpr Amount fromRaw(qint64 units) { return Amount(units); }
  static constexpr Amount fromRaw(std::optional<qint64> units) {
    return units ? Amount(*units) : Amount();
  }
  // Yen with decimals, rounded half away from zero to 1/10000 yen; NaN, infinity and
  // values beyond 9e14 yen give an empty amount.
  static Amount fromDouble(double yen);
  // Parses "1234", "1,234", "-1,234", "△1,234", "▲1,234", "1234.5"; blank gives an
  // empty amount; anything else (or more than four decimals) gives nullopt.
  static std::optional<Amount> parse(QStringView text);

  constexpr bool isEmpty() const { return !value_.has_value(); }
  constexpr bool hasValue() const { return value_.has_value(); }
  constexpr std::optional<qint64> rawOptional() const { return value_; }
  constexpr qint64 raw() const { return value_.value_or(0); }  // 0 when empty
  // Whole yen, rounded half away from zero; 0 when empty.
  qint64 yen() const;
  double toDouble() const { return double(raw()) / kScale; }
  constexpr bool isZero() const { return raw() == 0; }  // true for empty too
  // Empty, or within ±kLimitRaw.
  constexpr bool withinLimit() const { return raw() >= -kLimitRaw && raw() <= kLimitRaw; }

  enum class Negative { Minus, Triangle };
  // Whole yen with thousands separators: "1,234"; zero and empty give "" (an
  // empty cell); negatives "-1,234", or "△1,234" with Negative::Triangle.
  QString display(Negative negative = Negative::Minus) const;
  // Plain number for files and copies: "1234", "-1234.5"; "" when empty.
  QString plainText() const;

  // Sums treat empty as zero; empty + empty stays empty. A result beyond the
  // 64-bit units throws AmountOverflow.
  Amount operator+(const Amount& o) const;
  Amount operator-(const Amount& o) const;
  Amount operator-() const;
  Amount& operator+=(const Amount& o) { return *this = *this + o; }
  Amount& operator-=(const Amount& o) { return *this = *this - o; }
  friend constexpr bool operator==(const Amount& a, const Amount& b) = default;

 private:
  constexpr explicit Amount(qint64 units) : value_(units) {}
  std::optional<qint64> value_;
};

Q_DECLARE_METATYPE(Amount)

// A sum, difference or product of amounts beyond the 64-bit units. The
// computation that meets it stops and writes nothing (its transaction rolls
// back); the handler that started it shows one message.
// what() is the message the user reads (UTF-8), so that any handler showing
// an exception's text tells it the same way.
class AmountOverflow : public std::overflow_error {
 public:
  AmountOverflow();
};

// Checked arithmetic on raw units (1/10000 yen) for every sum over amounts:
// a result beyond the 64-bit range throws AmountOverflow instead of wrapping.
// As cheap as the plain operators when nothing overflows.
namespace checked {

[[noreturn]] void overflow();  // throws AmountOverflow

inline qint64 add(qint64 a, qint64 b) {
  qint64 r = 0;
#if defined(__GNUC__) || defined(__clang__)
  if (__builtin_add_overflow(a, b, &r)) overflow();
#else
  if ((b > 0 && a > INT64_MAX - b) || (b < 0 && a < INT64_MIN - b)) overflow();
  r = a + b;
#endif
  return r;
}

inline qint64 sub(qint64 a, qint64 b) {
  qint64 r = 0;
#if defined(__GNUC__) || defined(__clang__)
  if (__builtin_sub_overflow(a, b, &r)) overflow();
#else
  if ((b < 0 && a > INT64_MAX + b) || (b > 0 && a < INT64_MIN + b)) overflow();
  r = a - b;
#endif
  return r;
}

inline qint64 mul(qint64 a, qint64 b) {
  qint64 r = 0;
#if defined(__GNUC__) || defined(__clang__)
  if (__builtin_mul_overflow(a, b, &r)) overflow();
#else
  const bool negative = (a < 0) != (b < 0);
  const quint64 ua = a < 0 ? 0 - quint64(a) : quint64(a);
  const quint64 ub = b < 0 ? 0 - quint64(b) : quint64(b);
  const quint64 limit = negative ? quint64(INT64_MAX) + 1 : quint64(INT64_MAX);
  if (ua != 0 && ub > limit / ua) overflow();
  const quint64 m = ua * ub;
  r = negative ? qint64(0 - m) : qint64(m);
#endif
  return r;
}

inline qint64 neg(qint64 a) { return sub(0, a); }

// sum += v, checked.
inline void addTo(qint64& sum, qint64 v) { sum = add(sum, v); }
inline void subFrom(qint64& sum, qint64 v) { sum = sub(sum, v); }

}  // namespace checked
