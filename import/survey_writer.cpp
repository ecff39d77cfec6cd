#include "import/survey_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace kirvel::import {

namespace {

constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr std::int64_t kMostDigits = 1'000'000'000'000'000;  // 10^15: below it, one decimal a double

std::size_t digit_count(std::uint64_t value) {
  std::size_t count = 1;
  while (value >= 10) value /= 10, ++count;
  return count;
}

// The shortest text of a value a survey writes (3.81, -0.5, 12.345678):
// the fewest decimals d for which the integer r nearest value x 10^d gives
// r / 10^d == value. Both are exact doubles and the division is correctly
// rounded, so the decimal r x 10^-d reads back as value; with d the fewest,
// no shorter decimal does, and below 10^15 no other of as many digits.
// False where std::to_chars might write it otherwise (in scientific form).
bool append_short(std::string& text, double value) {
  for (std::size_t d = 0; d < std::size(kPowers); ++d) {
    const double scaled = value * kPowers[d];
    const double size = std::fabs(scaled);
    if (!(size < static_cast<double>(kMostDigits))) return false;
    // The nearest integer, as adding and taking away 2^52 rounds it (below
    // 2^52 every integer is a double). The product is off the decimal's by
    // a unit in the last place at most (the value's half and the product's): further than twice that from
    // an integer, no division is needed to see that d decimals do not do.
    const double nearest = (size + 0x1p52) - 0x1p52;
    if (std::fabs(size - nearest) > size * 0x1p-51) continue;
    const auto r = static_cast<std::int64_t>(value < 0 ? -nearest : nearest);
    if (static_cast<double>(r) / kPowers[d] != value) continue;
    if (r == 0) return false;  // 0 and -0: to_chars knows their sign
    const std::uint64_t magnitude = static_cast<std::uint64_t>(r < 0 ? -r : r);
    const std::size_t digits = digit_count(magnitude);
    std::size_t significant = digits;
    for (std::uint64_t m = magnitude; m % 10 == 0; m /= 10) --significant;
    const auto exponent = static_cast<std::ptrdiff_t>(digits) - 1 - static_cast<std::ptrdiff_t>(d);
    const std::size_t fixed = d == 0 ? digits : std::max(digits, d + 1) + 1;
    const std::size_t scientific = significant + (significant > 1 ? 1 : 0) + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
    if (scientific < fixed) return false;
    char buffer[24];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
    std::string_view shown(buffer, static_cast<std::size_t>(end - buffer));
    if (r < 0) text += '-';
    if (d == 0) {
      text += shown;
      return true;
    }
    if (digits <= d) {
      text += "0.";
      text.append(d - digits, '0');
      text += shown;
      return true;
    }
    text += shown.substr(0, digits - d);
    text += '.';
    text += shown.substr(digits - d);
    return true;
  }
  return false;
}

}  // namespace

void append_value(std::string& text, double value) {
  if (append_short(text, value)) return;
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

void append_read_value(std::string& out, std::string_view text, double value) {
  // [-]digits[.digits] of at most 15 significant digits, not zero: without
  // its leading and trailing zeros the decimal is then the one shortest text
  // of its double; only the form is left to choose, as std::to_chars does.
  const bool negative = text.starts_with('-');
  const std::string_view digits = text.substr(negative ? 1 : 0);
  const std::size_t point = std::min(digits.find('.'), digits.size());
  std::string_view whole = digits.substr(0, point);
  std::string_view fraction = point < digits.size() ? digits.substr(point + 1) : std::string_view();
  const auto plain = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (value == 0.0 || !plain(whole) || !plain(fraction)) return append_value(out, value);
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  std::size_t significant = 0;
  std::ptrdiff_t exponent = 0;
  if (!whole.empty()) {
    const std::size_t trailing = fraction.empty() ? whole.size() - 1 - whole.find_last_not_of('0') : 0;
    significant = whole.size() + fraction.size() - trailing;
    exponent = static_cast<std::ptrdiff_t>(whole.size()) - 1;
  } else {
    const std::size_t leading = fraction.find_first_not_of('0');
    significant = fraction.size() - leading;
    exponent = -static_cast<std::ptrdiff_t>(leading) - 1;
  }
  const std::size_t fixed = (whole.empty() ? 1 : whole.size()) + (fraction.empty() ? 0 : 1 + fraction.size());
  const std::size_t scientific = significant + (significant > 1 ? 1 : 0) + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
  if (significant > 15 || scientific < fixed) return append_value(out, value);
  if (negative) out += '-';
  if (whole.empty()) out += '0';
  out += whole;
  if (fraction.empty()) return;
  out += '.';
  out += fraction;
}

namespace {

void append_points(const Section& section, std::string& coordinates) {
  for (const input::Point& point : section.points) {
    append_value(coordinates, point.x);
    coordinates += ' ';
    append_value(coordinates, point.y);
    coordinates += "\r\n";
  }
}

}  // namespace

void append_section(const Section& section, std::string& coordinates, std::string& normals) {
  append_value(coordinates, section.station);
  coordinates += ' ';
  coordinates += std::to_string(section.points.size());
  coordinates += "\r\n";
  if (!section.point_lines.empty()) coordinates += section.point_lines;
  else append_points(section, coordinates);
  normals += "0 ";
  append_value(normals, section.left.value_or(0.0));
  normals += " 0 ";
  append_value(normals, section.right.value_or(0.0));
  normals += "\r\n";
}

}  // namespace kirvel::import
