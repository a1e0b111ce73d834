#pragma once
// Sums of counted things (money, gems, kills, rounds) are done in whole
// numbers wide enough for them and held at the bounds of the type they are
// kept in, never wrapped round and never passed through a float, which
// loses units above 2^24 and overflows on the way back.
#include <cmath>
#include <cstdint>
#include <limits>

namespace dm {

// `value` held within `T`'s range.
template <class T>
constexpr T Saturate(int64_t value) {
  constexpr int64_t lo = std::numeric_limits<T>::min();
  constexpr int64_t hi = std::numeric_limits<T>::max();
  return static_cast<T>(value < lo ? lo : (value > hi ? hi : value));
}

// a + b, held at int64's bounds (so the caller can saturate the sum further).
constexpr int64_t AddHeld(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// a + b kept in an int32: 2,147,483,647 + 1 stays 2,147,483,647.
constexpr int32_t AddSaturated(int32_t a, int64_t b) {
  return Saturate<int32_t>(AddHeld(a, b));
}

// a - b kept in an int32.
constexpr int32_t SubtractSaturated(int32_t a, int64_t b) {
  return b == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int32_t>::max()
                                                  : AddSaturated(a, -b);
}

// A real number as the nearest whole number of `T` (rounded with `round`,
// held at the bounds). Converting a real beyond the range straight to an
// integer is undefined; this never is. NaN gives `ifNaN`.
template <class T, class Round>
T WholeOf(double value, Round round, T ifNaN) {
  if (std::isnan(value)) return ifNaN;
  const double r = round(value);
  // Compared as doubles: T's max may not be a double, its bound 2^(n-1) is.
  constexpr double kAbove = -2.0 * static_cast<double>(std::numeric_limits<T>::min() / 2);
  if (r >= kAbove) return std::numeric_limits<T>::max();
  if (r < static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  return static_cast<T>(r);
}

// A real number truncated toward zero, held at int64's bounds; NaN is 0.
inline int64_t Truncated(double value) {
  return WholeOf<int64_t>(
      value, [](double v) { return std::trunc(v); }, 0);
}

// What a price written as a real number costs in whole units. Paying it is
// "purse - price, truncated toward zero" on a whole purse, which is the
// purse less the price rounded up; NaN costs more than any purse holds.
inline int64_t CostOf(double price) {
  return WholeOf<int64_t>(
      price, [](double v) { return std::ceil(v); }, std::numeric_limits<int64_t>::max());
}

}  // namespace dm
