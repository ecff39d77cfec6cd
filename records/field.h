// Numeric fields of the record file: right-aligned, blank-filled, never cut.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kirvel::records {

// Appends `value` in fixed-point notation with exactly `decimals` decimals,
// padded on the left with blanks to `width` characters. A longer text is
// appended whole. The value is first reduced to 17 significant digits and
// that decimal is then rounded half away from zero, so 12.135 gives 12.14.
// A negative value keeps its sign even when every digit is 0 ("-0.00");
// negative zero has none. Infinities and NaN are written "inf", "-inf", "nan".
// Requires 0 <= decimals <= 40.
void append_decimal(std::string& out, double value, int width, int decimals);

// The same fields written into a caller's buffer, for the record writer: a
// field of `width` takes at most decimal_field_room(width) or
// integer_field_room(width) characters at `out`, and the end is returned.
inline constexpr std::size_t kMaxDecimalText = 352;  // a sign, 310 digits, a point and 40 decimals
constexpr std::size_t decimal_field_room(int width) { return (width > 0 ? static_cast<std::size_t>(width) : 0) + kMaxDecimalText; }
char* write_decimal(char* out, double value, int width, int decimals);
std::size_t integer_field_room(int width);
char* write_integer(char* out, std::int32_t value, int width);

// Appends `value` in decimal digits, a minus sign when negative, padded on the
// left with blanks to `width` characters.
void append_integer(std::string& out, std::int32_t value, int width);

// The most decimals, at most `decimals` and at least 0, with which
// append_decimal writes `value` in no more than `width` characters: each
// count rounds the value itself, as the field does, so 1016.96 in 6 columns
// with 2 decimals is 1017.0 (1 decimal), never a rounding of a rounding.
// None when even with 0 decimals the text is wider than the field.
std::optional<int> fitting_decimals(double value, int width, int decimals);

}  // namespace kirvel::records
