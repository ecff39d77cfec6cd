// The digits of a real read character by character, however long: what the
// reading rules fall back on for reals too long for the read buffer, or that
// the quick way declines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kirvel::input::detail {

// a + b, held at the int64 limits.
std::int64_t saturating_add(std::int64_t a, std::int64_t b);

// The significant digits of a real as they are collected, in constant memory:
// value = 0.d1 d2 ... dn [sticky] x 10^exponent. 800 digits decide the correct
// rounding of any decimal to a double (the exact midpoints between doubles
// have at most 768 significant digits); further digits only matter as to
// whether any of them is non-zero.
class DecimalDigits {
 public:
  void mantissa_digit(char d, bool after_point) {
    if (count_ == 0 && d == '0') {  // leading zero
      if (after_point) exponent_ = saturating_add(exponent_, -1);
      return;
    }
    if (!after_point) exponent_ = saturating_add(exponent_, 1);
    if (count_ < kMaxDigits) digits_[count_++] = d;
    else if (d != '0') sticky_ = true;
  }
  void exponent_digit(char d) {
    // Beyond this every value is infinite or zero anyway.
    constexpr std::int64_t kLimit = 1'000'000'000'000LL;
    if (exponent_text_ < kLimit) exponent_text_ = exponent_text_ * 10 + (d - '0');
  }
  void set_exponent_negative() { exponent_negative_ = true; }
  void drop_exponent() { exponent_text_ = 0; }

  // The nearest double, with the program's rules for the extremes: a
  // magnitude beyond the double range is infinite, one below the smallest
  // normal double is +0.0, and a zero keeps its sign.
  double value(bool negative) const;

 private:
  static constexpr std::size_t kMaxDigits = 800;
  std::array<char, kMaxDigits> digits_;  // the first count_ are set
  std::size_t count_ = 0;
  bool sticky_ = false;
  std::int64_t exponent_ = 0;
  std::int64_t exponent_text_ = 0;
  bool exponent_negative_ = false;
};

}  // namespace kirvel::input::detail
