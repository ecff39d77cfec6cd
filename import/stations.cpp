/*
 * Reads a station cell's text as kilometres, trying a plain decimal first, then a text that begins
 * with "no", then one that holds a plus. The first and last are converted from a single digit
 * string; a numbered station is worked out in metres and goes through kilometres_of, which shifts
 * the point in the text instead of dividing. The helpers return nullopt for a text not wholly in
 * their form, which read_station turns into the next attempt or an unknown outcome.
 */
#include "import/stations.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kirvel::import {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t digits(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && is_digit(text[end])) ++end;
  return end - at;
}

// [-]digits[.digits], or [-].digits: how many bytes, 0 for none.
std::size_t decimal_length(std::string_view text) {
  std::size_t at = text.starts_with('-') ? 1 : 0;
  const std::size_t whole = digits(text, at);
  at += whole;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction = digits(text, at + 1);
    if (whole == 0 && fraction == 0) return 0;
    at += 1 + fraction;
  }
  // Without whole digits, `at` is 0 for an empty text and 1 for a lone minus, neither a number; .5
  // reaches 2 and counts.
  return whole == 0 && at <= 1 ? 0 : at;
}

std::optional<double> number(std::string_view text) {
  // Demanding that the decimal fill the text keeps out what from_chars would also take, such as
  // 1e3, inf or nan.
  if (text.empty() || decimal_length(text) != text.size()) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool starts_with_no(std::string_view text) {
  return text.size() >= 2 && (text[0] == 'N' || text[0] == 'n') && (text[1] == 'O' || text[1] == 'o');
}

// K+MMM[.f]: the kilometres' digits, then the metres' after the point.
std::optional<double> plus_metres(std::string_view text) {
  const std::size_t plus = text.find('+');
  const std::string_view km = text.substr(0, plus);
  const std::string_view m = text.substr(plus + 1);
  if (km.empty() || digits(km, km.starts_with('-') ? 1 : 0) + (km.starts_with('-') ? 1 : 0) != km.size()) {
    return std::nullopt;
  }
  // Metres written 20.5 or 2000 are refused, and so is 020. with nothing after its point.
  if (digits(m, 0) != 3 || (m.size() > 3 && (m[3] != '.' || digits(m, 4) + 4 != m.size() || m.size() == 4))) {
    return std::nullopt;
  }
  // Three metre digits fill exactly three decimals, so the texts can be joined and rounded once:
  // 0+020.5 becomes 0.0205.
  std::string joined(km);
  joined += '.';
  joined += m.substr(0, 3);
  if (m.size() > 4) joined += m.substr(4);
  return number(joined);
}

// No[.][ ]N[(+|-)M]: the interval's number and the metres after it.
std::optional<double> numbered_metres(std::string_view text, double interval) {
  text.remove_prefix(2);
  if (text.starts_with('.')) text.remove_prefix(1);
  while (text.starts_with(' ')) text.remove_prefix(1);
  const std::size_t sign = text.find_first_of("+-");
  const std::optional<double> count = number(text.substr(0, sign));
  if (!count || text.starts_with('-')) return std::nullopt;
  double metres = 0.0;
  if (sign != std::string_view::npos) {
    const std::optional<double> after = number(text.substr(sign + 1));
    if (!after || text.substr(sign + 1).starts_with('-')) return std::nullopt;
    metres = text[sign] == '-' ? -*after : *after;
  }
  // With an interval of 20, No.12+15.5 gives 12 x 20 + 15.5 = 255.5.
  return *count * interval + metres;
}

}  // namespace

double kilometres_of(double metres) {
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, std::abs(metres), std::chars_format::fixed);
  if (result.ec != std::errc() || !std::isfinite(metres)) return metres / 1000.0;
  std::string_view shown(text, static_cast<std::size_t>(result.ptr - text));
  const std::size_t point = std::min(shown.find('.'), shown.size());
  std::string whole(shown.substr(0, point));
  // Four digits leave one before the point once the last three are split off: 255.5 has the whole
  // part 255, padded to 0255, and becomes 0.2555.
  if (whole.size() < 4) whole.insert(0, 4 - whole.size(), '0');
  std::string km = metres < 0 || std::signbit(metres) ? "-" : "";
  km += whole.substr(0, whole.size() - 3);
  km += '.';
  km += whole.substr(whole.size() - 3);
  if (point < shown.size()) km += shown.substr(point + 1);
  double value = 0.0;
  std::from_chars(km.data(), km.data() + km.size(), value);
  return value;
}

StationRead read_station(std::string_view text, std::optional<double> interval) {
  using Outcome = StationRead::Outcome;
  if (const auto km = number(text)) return {Outcome::read, StationForm::kilometres, *km};
  if (starts_with_no(text)) {
    // Whether it is the form at all is seen with any interval.
    if (!numbered_metres(text, 1.0)) return {};
    if (!interval) return {Outcome::needs_interval, StationForm::numbered};
    // The trial with 1.0 has shown that the text parses, which does not depend on the interval, so
    // there is a value to take.
    const double metres = *numbered_metres(text, *interval);
    if (!std::isfinite(metres)) return {};
    return {Outcome::read, StationForm::numbered, kilometres_of(metres)};
  }
  if (text.find('+') != std::string_view::npos) {
    if (const auto km = plus_metres(text)) return {Outcome::read, StationForm::plus_metres, *km};
  }
  return {};
}

}  // namespace kirvel::import
