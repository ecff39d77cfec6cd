#include "export/point_table.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "records/layout.h"

namespace kirvel::exporting {
namespace {

// Room for the longest text to_chars gives a double, fixed with three
// decimals: a sign, 309 digits, a point and the decimals.
constexpr std::size_t kTextRoom = 320;

std::string shortest(double value) {
  std::array<char, kTextRoom> text;
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return {text.data(), end};
}

std::string kilometres(double value) {
  std::array<char, kTextRoom> text;
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 3).ptr;
  return {text.data(), end};
}

std::string integer_text(std::int32_t value) {
  std::array<char, 16> text;
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return {text.data(), end};
}

void append_cell(std::string& table, std::string_view text, double value, int decimals) {
  table += ',';
  table += value_cell(text, value, decimals);
}

}  // namespace

std::string value_cell(std::string_view text, double value, int decimals) {
  // A small negative value is written with its sign and only zeros
  // ("-0.00"); negative zero would be written without the sign. One unit
  // below the last decimal is written as the field was.
  if (value == 0 && text.starts_with('-')) {
    return decimals > 0 ? "-0." + std::string(static_cast<std::size_t>(decimals), '0') + "1" : "-0.1";
  }
  return shortest(value);
}

std::string station_cell(const records::ReadSection& s) {
  const std::string_view thousandths = s.x1_texts[1];
  const bool below_zero = thousandths.starts_with('-');
  // The thousandths are the fraction below one kilometre, rounded: two
  // roundings that three decimals cannot show get a fourth, which gives them
  // back. A fraction just short of a whole kilometre was written 1000, a
  // small negative one -0.
  const bool same_sign = s.whole == 0 || (s.whole < 0) == below_zero;
  const auto whole = [&] { return s.whole == 0 ? std::string(below_zero ? "-0" : "0") : integer_text(s.whole); };
  if ((thousandths == "1000" || thousandths == "-1000") && same_sign) return whole() + ".9999";
  if (thousandths == "-0" && same_sign) return whole() + ".0001";
  return kilometres(s.station());
}

void append_rows(std::string& table, const records::ReadSection& s) {
  const std::string station = station_cell(s);
  const auto banks = [&] {
    append_cell(table, s.x1_texts[2], s.left, records::kX1Fields[2].decimals);
    append_cell(table, s.x1_texts[3], s.right, records::kX1Fields[3].decimals);
  };
  if (s.points.empty()) {
    table += station;
    table += ",,";
    banks();
    table += "\r\n";
    return;
  }
  for (std::size_t k = 0; k < s.points.size(); ++k) {
    table += station;
    append_cell(table, s.point_texts[k][0], s.points[k].x, records::kX.decimals);
    append_cell(table, s.point_texts[k][1], s.points[k].y, records::kY.decimals);
    if (k == 0) banks();
    else table += ",,";
    table += "\r\n";
  }
}

}  // namespace kirvel::exporting
