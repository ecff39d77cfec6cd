// The slow exact reference of the decimal field: plain digit-string arithmetic
// on the exact decimal expansion printed by the C library.
#include "tests/reference/decimal_reference.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kirvel::records {
namespace {

// How many digits after the first one "%.*e" needs to print `magnitude`
// exactly. Write the value as m * 2^e with m an odd integer below 2^53.
// For e >= 0 it is an integer below 2^(e + 53), so it has at most
// (e + 53) * log10(2) + 1 digits. For e = -q < 0 it is m * 5^q / 10^q, whose
// significant digits are those of the integer m * 5^q < 2^53 * 5^q: at most
// 53 * log10(2) + q * log10(5) + 1 digits. The factors below round log10(2) =
// 0.30103 and log10(5) = 0.69897 up, and one digit of slack is added.
int exact_precision(double magnitude) {
  int binary_exponent = 0;
  const double fraction = std::frexp(magnitude, &binary_exponent);
  auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int e = binary_exponent - 53;
  while (m != 0 && m % 2 == 0) {
    m /= 2;
    ++e;
  }
  if (e >= 0) {
    return (e + 53) * 302 / 1000 + 2;
  }
  return 53 * 302 / 1000 + (-e) * 699 / 1000 + 2;
}

// Adds one to the last digit of a digit string. Returns true when the carry
// runs out of the first digit, leaving the string all zeros.
bool increment(std::string& digits) {
  for (auto i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

}  // namespace

ExactDecimal exact_decimal(double magnitude, int precision) {
  // "d." + precision digits + "e-ddd" and the terminator.
  std::vector<char> text(static_cast<std::size_t>(precision) + 16);
  std::snprintf(text.data(), text.size(), "%.*e", precision, magnitude);
  const char* const e = std::strchr(text.data(), 'e');
  ExactDecimal exact;
  exact.digits.assign(1, text[0]);
  exact.digits.append(static_cast<const char*>(text.data()) + 2, e);
  exact.exponent = std::atoi(e + 1);
  return exact;
}

ExactDecimal exact_decimal(double magnitude) { return exact_decimal(magnitude, exact_precision(magnitude)); }

ExactDecimal seventeen_digits(ExactDecimal exact) {
  std::string& d = exact.digits;
  if (d.size() < 18) {
    d.append(18 - d.size(), '0');
  }
  const char next = d[17];
  const bool tie = next == '5' && d.find_first_not_of('0', 18) == std::string::npos;
  const bool odd = (d[16] - '0') % 2 == 1;
  d.resize(17);
  if (next > '5' || (next == '5' && (!tie || odd))) {
    if (increment(d)) {
      d.front() = '1';  // 99..9 became 100..0: one more digit, the last of which is dropped
      ++exact.exponent;
    }
  }
  return exact;
}

std::string fixed_text(const ExactDecimal& r, int decimals) {
  const auto places = static_cast<std::size_t>(decimals);
  std::string integer_part;
  std::string fraction;
  if (r.exponent >= 0) {
    std::string all = r.digits;
    const auto integer_digits = static_cast<std::size_t>(r.exponent) + 1;
    if (all.size() < integer_digits) {
      all.append(integer_digits - all.size(), '0');
    }
    integer_part = all.substr(0, integer_digits);
    fraction = all.substr(integer_digits);
  } else {
    integer_part = "0";
    fraction = std::string(static_cast<std::size_t>(-r.exponent - 1), '0') + r.digits;
  }
  if (fraction.size() < places + 1) {
    fraction.append(places + 1 - fraction.size(), '0');
  }
  std::string kept = integer_part + fraction.substr(0, places);
  if (fraction[places] >= '5' && increment(kept)) {
    kept.insert(kept.begin(), '1');
  }
  std::string whole = kept.substr(0, kept.size() - places);
  const auto first_nonzero = whole.find_first_not_of('0');
  whole = first_nonzero == std::string::npos ? "0" : whole.substr(first_nonzero);
  if (places != 0) {
    whole += '.';
    whole.append(kept, kept.size() - places, places);
  }
  return whole;
}

void lay_out(std::string& field, bool negative, const std::string& magnitude, int width) {
  const std::size_t length = magnitude.size() + (negative ? 1 : 0);
  field.assign(width > 0 && length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0,
               ' ');
  if (negative) {
    field += '-';
  }
  field += magnitude;
}

bool written_negative(double value) { return !std::isnan(value) && value < 0; }

std::string not_finite_magnitude(double value) { return std::isnan(value) ? "nan" : "inf"; }

std::string reference(double value, int width, int decimals) {
  const std::string magnitude = std::isfinite(value)
                                    ? fixed_text(seventeen_digits(exact_decimal(std::fabs(value))), decimals)
                                    : not_finite_magnitude(value);
  std::string field;
  lay_out(field, written_negative(value), magnitude, width);
  return field;
}

}  // namespace kirvel::records
