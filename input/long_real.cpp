/*
 * Turns collected digits into a double by writing them as one decimal text that std::from_chars
 * rounds once; exponents far out of range are settled beforehand.
 */
#include "input/long_real.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kirvel::input::detail {

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    // A sum overflows only when both have the same sign, so b's sign tells which limit was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  }
  return sum;
}

double DecimalDigits::value(bool negative) const {
  const double sign = negative ? -1.0 : 1.0;
  if (count_ == 0) return std::copysign(0.0, sign);
  const std::int64_t exponent =
      saturating_add(exponent_, exponent_negative_ ? -exponent_text_ : exponent_text_);
  constexpr std::int64_t kAboveMax = DBL_MAX_10_EXP + 2;   // 0.1e310 > DBL_MAX
  constexpr std::int64_t kBelowMin = DBL_MIN_10_EXP - 2;   // 0.99e-310 < DBL_MIN
  if (exponent > kAboveMax) return sign * std::numeric_limits<double>::infinity();
  if (exponent < kBelowMin) return 0.0;

  std::array<char, kMaxDigits + 32> text;  // filled below as far as it is read
  char* p = text.data();
  *p++ = '0';
  *p++ = '.';
  for (std::size_t i = 0; i < count_; ++i) *p++ = digits_[i];
  // One more digit stands for the non-zero tail that was dropped, so a value just above a midpoint
  // is not rounded as a tie.
  if (sticky_) *p++ = '1';
  *p++ = 'e';
  p = std::to_chars(p, text.data() + text.size(), exponent).ptr;

  double magnitude = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), p, magnitude);
  (void)end;
  if (ec == std::errc::result_out_of_range) {
    return exponent > 0 ? sign * std::numeric_limits<double>::infinity() : 0.0;
  }
  // Subnormals become +0.0 even when negative: -0.1e-308 gives +0.0.
  if (magnitude < DBL_MIN) return 0.0;
  return sign * magnitude;
}

}  // namespace kirvel::input::detail
