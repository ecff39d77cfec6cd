#include "records/section_records.h"

#include <cmath>
#include <limits>

namespace kirvel::records {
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
  out.integer(parts.whole, 6);
  out.decimal(parts.thousandths, 8, 0);
  out.decimal(positions.left, 8, 2);
  out.decimal(positions.right, 8, 2);
  out.integer(point_count, 8);
  out.decimal(0, 8, 0);
  out.end_line();
}

void write_pair_line(RecordWriter& out, std::span<const input::Point> pairs) {
  out.text("GR");
  bool first = true;
  for (const input::Point& p : pairs) {
    out.decimal(p.x, first ? 6 : 8, 2);
    out.decimal(p.y, 8, 2);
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
