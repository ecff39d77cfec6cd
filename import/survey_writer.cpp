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
    // 2^52 every integer is a double); far from one, the division is spared.
    const double nearest = (size + 0x1p52) - 0x1p52;
    if (std::fabs(size - nearest) > 0.001) continue;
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

void append_section(const Section& section, std::string& coordinates, std::string& normals) {
  append_value(coordinates, section.station);
  coordinates += ' ';
  coordinates += std::to_string(section.points.size());
  coordinates += "\r\n";
  for (const input::Point& point : section.points) {
    append_value(coordinates, point.x);
    coordinates += ' ';
    append_value(coordinates, point.y);
    coordinates += "\r\n";
  }
  normals += "0 ";
  append_value(normals, section.left.value_or(0.0));
  normals += " 0 ";
  append_value(normals, section.right.value_or(0.0));
  normals += "\r\n";
}

}  // namespace kirvel::import
