// The reading rules for integers and quick reals as pure scanners over a
// window of text, in the shape of std::from_chars: each returns where it
// stopped, a status and the value. A window that ends before the rule does
// is `cut` unless the data ends there too (`data_ends`): the caller then
// widens the window and scans again from the same start. Defined here so
// that they inline into the reading loop.
#pragma once

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <system_error>

namespace kirvel::input {

enum class ScanStatus {
  ok,        // a value, ending at ptr
  no_value,  // text that is no value of the kind; ptr is past what the rule took
  cut,       // the window ended first: scan again with more text
  declined,  // a real the quick scan does not take; the general rule decides
};

// Integers take at most this many characters, sign and prefix included.
inline constexpr std::size_t kIntegerChars = 15;

struct IntegerScan {
  const char* ptr;
  ScanStatus status;
  std::int32_t value;  // held at the int32 limits; 0 with no_value
  bool at_end;         // the rule ran into the end of the data before its own end
};

// An optional sign, then decimal digits, or 0 and octal digits, or 0x and hex
// digits, ended by the first character that cannot go on, or after
// kIntegerChars characters.
inline IntegerScan scan_integer(const char* first, const char* last, bool data_ends);

struct RealScan {
  const char* ptr;
  ScanStatus status;
  double value;  // one below the smallest normal double is +0.0
};

// A real as std::from_chars reads it (a leading + too), taken where it gives
// what the general rule would: declined when the text starts with anything
// but a sign, a digit or a point, goes on with an exponent letter, or is out
// of range.
inline RealScan scan_real(const char* first, const char* last, bool data_ends);

namespace detail {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

inline int digit_value(char c, int base) {
  int d = -1;
  if (is_digit(c)) d = c - '0';
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  return d < base ? d : -1;
}

// Powers of ten that are exact doubles.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A plain decimal (digits, a point, digits) read the quick way: when its
// digits, taken as one integer, are an exact double and at most 22 of them
// follow the point, the value is that integer divided by an exact power of
// ten, one correctly rounded division, so exactly what from_chars gives.
// Null when the text is not such a decimal or the window ends in it.
struct PlainDecimal {
  const char* end;
  double value;
};

inline PlainDecimal plain_decimal(const char* p, const char* last) {
  constexpr int kMaxDigits = 19;  // 10^19 < 2^64: the integer cannot wrap
  std::uint64_t units = 0;
  int digits = 0;
  int decimals = 0;
  for (; p != last && is_digit(*p); ++p, ++digits) units = units * 10 + static_cast<unsigned>(*p - '0');
  if (p != last && *p == '.') {
    for (++p; p != last && is_digit(*p); ++p, ++digits, ++decimals) units = units * 10 + static_cast<unsigned>(*p - '0');
  }
  if (digits == 0 || digits > kMaxDigits || decimals >= static_cast<int>(std::size(kExactPowersOfTen)) ||
      units > (std::uint64_t{1} << 53) || p == last || *p == 'e' || *p == 'E') {
    return {nullptr, 0.0};
  }
  return {p, static_cast<double>(units) / kExactPowersOfTen[decimals]};
}

// Whether the window ends where from_chars stopped, or in an exponent letter
// and its sign that digits past the window could complete.
inline bool exponent_may_follow(const char* end, const char* last) {
  if (end == last) return true;
  if (*end != 'e' && *end != 'E') return false;
  const char* p = end + 1;
  if (p != last && (*p == '+' || *p == '-')) ++p;
  return p == last;
}

}  // namespace detail

inline IntegerScan scan_integer(const char* first, const char* last, bool data_ends) {
  const char* p = first;
  bool negative = false;
  bool any_digit = false;
  bool base_open = false;  // a leading 0 was read; the next character picks the base
  int base = 10;
  std::int64_t value = 0;  // 15 characters hold at most 13 hex digits: no overflow
  bool at_end = false;

  for (; p - first < static_cast<std::ptrdiff_t>(kIntegerChars); ++p) {
    if (p == last) {
      if (!data_ends) return {first, ScanStatus::cut, 0, false};
      at_end = true;
      break;
    }
    const char c = *p;
    if (p == first && (c == '+' || c == '-')) {
      negative = c == '-';
    } else if (base_open) {
      base_open = false;
      if (c == 'x' || c == 'X') {
        base = 16;
        any_digit = false;  // "0x" is no digit yet
      } else {
        base = 8;
        const int d = detail::digit_value(c, base);
        if (d < 0) break;
        value = value * base + d;
      }
    } else {
      const int d = detail::digit_value(c, base);
      if (d < 0) break;
      if (!any_digit && d == 0 && base == 10) base_open = true;
      any_digit = true;
      value = value * base + d;
    }
  }

  if (!any_digit) return {p, ScanStatus::no_value, 0, at_end};
  if (negative) value = -value;
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  return {p, ScanStatus::ok, static_cast<std::int32_t>(value < kMin ? kMin : value > kMax ? kMax : value), at_end};
}

inline RealScan scan_real(const char* first, const char* last, bool data_ends) {
  if (first == last) return {first, ScanStatus::declined, 0.0};
  const char* const after_sign = first + (*first == '+' || *first == '-' ? 1 : 0);
  // A sign alone is left to the general rule, which waits for what follows.
  if (after_sign == last || (!detail::is_digit(*after_sign) && *after_sign != '.')) {
    return {first, ScanStatus::declined, 0.0};
  }
  if (const detail::PlainDecimal plain = detail::plain_decimal(after_sign, last); plain.end != nullptr) {
    return {plain.end, ScanStatus::ok, *first == '-' ? -plain.value : plain.value};
  }
  double value = 0.0;
  // from_chars takes a minus sign but no plus sign.
  const auto [end, error] = std::from_chars(*first == '+' ? after_sign : first, last, value);
  if (!data_ends && detail::exponent_may_follow(end, last)) return {first, ScanStatus::cut, 0.0};
  if (error != std::errc{} || (end != last && (*end == 'e' || *end == 'E'))) return {first, ScanStatus::declined, 0.0};
  if (value != 0.0 && std::fabs(value) < DBL_MIN) value = 0.0;
  return {end, ScanStatus::ok, value};
}

}  // namespace kirvel::input
