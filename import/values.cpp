/*
 * Reads a cell's number by normalising the decimal comma and a leading plus, then admitting only
 * the characters of a decimal before std::from_chars converts it.
 */
#include "import/values.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kirvel::import {

std::optional<double> read_value(std::string_view text, bool decimal_comma) {
  std::string copy;
  if (decimal_comma && text.find(',') != std::string_view::npos) {
    copy.assign(text);
    for (char& c : copy) c = c == ',' ? '.' : c;
    // `text` now points into `copy`, which therefore has to outlive this block.
    text = copy;
  }
  if (text.starts_with('+')) text.remove_prefix(1);
  // Only digits, a sign, a point and an exponent: no "inf", no "nan".
  if (text.empty()) return std::nullopt;
  for (const char c : text) {
    if ((c < '0' || c > '9') && c != '.' && c != '-' && c != 'e' && c != 'E' && c != '+') return std::nullopt;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // With a decimal comma 1.234,5 becomes 1.234.5; from_chars stops at the second point, so it is
  // refused.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace kirvel::import
