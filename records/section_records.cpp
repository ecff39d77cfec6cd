#include "records/section_records.h"

#include <cmath>
#include <limits>

#include "records/layout.h"

namespace kirvel::records {
namespace {

// A field of the layout's tables.
void put(RecordWriter& out, double value, Field field) { out.decimal(value, field.width, field.decimals); }
void put(RecordWriter& out, std::int32_t value, Field field) { out.integer(value, field.width); }

}  // namespace

StationParts split_station(double station) {
  double whole = 0.0;
  const double fraction = std::modf(station, &whole);  // infinities: 0, NaN: NaN
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  StationParts parts;
  if (std::isnan(whole)) parts.whole = 0;
  else if (whole <= kMin) parts.whole = std::numeric_limits<std::int32_t>::min();
  else if (whole >= kMax) parts.whole = std::numeric_limits<std::int32_t>::max();
  else parts.whole = static_cast<std::int32_t>(whole);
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
