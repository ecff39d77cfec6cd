// A slow, plainly correct reference of the decimal field, for the
// differential tests and the fuzz target of append_decimal.
#pragma once

#include <string>

namespace kirvel::records {

// The exact decimal value of a non-negative finite double: its digits from the
// first significant one (or "0"), and the power of ten of that first digit.
struct ExactDecimal {
  std::string digits;
  int exponent = 0;
};

// The exact expansion of a non-negative finite double, printed with
// `precision` digits after the first (or as many as it needs).
ExactDecimal exact_decimal(double magnitude, int precision);
ExactDecimal exact_decimal(double magnitude);

// The first 17 significant digits, rounded half up at the 18th digit, except
// that an exact tie (18th digit 5 and nothing after it) goes to the even 17th
// digit, as std::to_chars does.
ExactDecimal seventeen_digits(ExactDecimal exact);

// The fixed text of the 17-digit decimal with `decimals` decimals, rounded
// half up at the first dropped digit; no sign.
std::string fixed_text(const ExactDecimal& r, int decimals);

// The field: blanks, a minus sign for a negative value whatever its digits
// (-0.0 is not negative), the text of the magnitude.
void lay_out(std::string& field, bool negative, const std::string& magnitude, int width);

// NaN has no sign in the field, an infinity has.
bool written_negative(double value);
std::string not_finite_magnitude(double value);

// The whole field as append_decimal must write it.
std::string reference(double value, int width, int decimals);

}  // namespace kirvel::records
