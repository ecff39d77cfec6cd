/*
 * Turns the values of one cross-section into X1 and GR record lines, and separately shortens
 * values too wide for their fields for callers that store them. A section goes out as its header
 * line and then its point pairs, with widths and decimals taken from the layout's field tables. No
 * state is kept here between calls: the writer holds the line in progress, so a line's identifier,
 * fields and line end must reach it in that order.
 */
#include "records/section_records.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <limits>

#include "records/field.h"
#include "records/layout.h"

namespace kirvel::records {
namespace {

// A field of the layout's tables.
void put(RecordWriter& out, double value, Field field) { out.decimal(value, field.width, field.decimals); }
void put(RecordWriter& out, std::int32_t value, Field field) { out.integer(value, field.width); }

// The value `value` stands for written with `decimals`: the number of its text.
double as_written(double value, int decimals) {
  // from_chars accepts no leading blanks, so the text is asked for at width 0. When it fails it
  // leaves its target alone, so the value then comes back unchanged.
  std::string text;
  append_decimal(text, value, 0, decimals);
  double read = value;
  std::from_chars(text.data(), text.data() + text.size(), read);
  return read;
}

void fit_value(double& value, Field field, RecordWriter::Fitted& fitted) {
  const std::optional<int> fitting = fitting_decimals(value, field.width, field.decimals);
  if (!fitting || *fitting >= field.decimals) return;
  // Taken before value is overwritten. The change counts from the text the field would have held,
  // not from the raw value: 1234.567 at two decimals counts from 1234.57.
  const double before = as_written(value, field.decimals);
  value = as_written(value, *fitting);
  fitted.note(std::fabs(value - before), field.decimals);
}

}  // namespace

void fit_section_values(std::span<input::Point> points, double& left, double& right, RecordWriter::Fitted& fitted) {
  fit_value(left, kX1Fields[2], fitted);
  fit_value(right, kX1Fields[3], fitted);
  for (std::size_t k = 0; k < points.size(); ++k) {
    // Pairs 0, 5, 10 and so on open a GR line, where x has a field of its own.
    fit_value(points[k].x, k % static_cast<std::size_t>(kPairsPerLine) == 0 ? kFirstX : kX, fitted);
    fit_value(points[k].y, kY, fitted);
  }
}

StationParts split_station(double station) {
  double whole = 0.0;
  const double fraction = std::modf(station, &whole);  // infinities: 0, NaN: NaN
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  StationParts parts;
  // NaN has to be caught first: it fails both comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(whole)) parts.whole = 0;
  else if (whole <= kMin) parts.whole = std::numeric_limits<std::int32_t>::min();
  else if (whole >= kMax) parts.whole = std::numeric_limits<std::int32_t>::max();
  else parts.whole = static_cast<std::int32_t>(whole);
  // The fraction carries the station's sign, so -0.25, whose whole part is 0, shows its minus only
  // here, as -250.
  parts.thousandths = fraction * 1000;
  return parts;
}

void write_section_header(RecordWriter& out, double station, std::int32_t point_count,
                          const input::NormalPositions& positions) {
  const StationParts parts = split_station(station);
  out.text("X1");
  put(out, parts.whole, kX1Fields[0]);
  put(out, parts.thousandths, kX1Fields[1]);
  put(out, positions.left, kX1Fields[2]);
  put(out, positions.right, kX1Fields[3]);
  put(out, point_count, kX1Fields[4]);
  put(out, 0.0, kX1Fields[5]);
  out.end_line();
}

void write_pair_line(RecordWriter& out, std::span<const input::Point> pairs) {
  out.text("GR");
  bool first = true;
  for (const input::Point& p : pairs) {
    put(out, p.x, first ? kFirstX : kX);
    put(out, p.y, kY);
    first = false;
  }
  out.end_line();
}

void write_section(RecordWriter& out, const SectionValues& section, const input::NormalPositions& positions) {
  write_section_header(out, section.station, section.point_count, positions);
  std::size_t next = 0;
  write_pair_lines(out, section.point_count, [&] {
    return next < section.pairs.size() ? section.pairs[next++] : input::Point{};
  });
}

void write_section(RecordWriter& out, const input::CrossSection& section, const input::NormalPositions& positions) {
  write_section(out, SectionValues{section.station, section.point_count, section.points()}, positions);
}

}  // namespace kirvel::records
