#include "records/section_records.h"

#include <cmath>
#include <limits>

namespace kirvel::records {
namespace {

constexpr std::int32_t kPairsPerLine = 5;

void write_pairs(RecordWriter& out, const input::CrossSection& section, std::int64_t first, std::int64_t end) {
  out.text("GR");
  for (std::int64_t i = first; i < end; ++i) {
    const input::Point p = section.point(i);
    out.decimal(p.x, i == first ? 6 : 8, 2);
    out.decimal(p.y, 8, 2);
  }
  out.end_line();
}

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

void write_section(RecordWriter& out, const input::CrossSection& section, const input::NormalPositions& positions) {
  const StationParts station = split_station(section.station);
  const std::int32_t n = section.point_count;
  out.text("X1");
  out.integer(station.whole, 6);
  out.decimal(station.thousandths, 8, 0);
  out.decimal(positions.left, 8, 2);
  out.decimal(positions.right, 8, 2);
  out.integer(n, 8);
  out.decimal(0, 8, 0);
  out.end_line();

  // Truncating division and remainder: a negative count writes no pair, and
  // one empty GR line when it is not a multiple of five.
  const std::int32_t full_lines = n / kPairsPerLine;
  for (std::int64_t k = 0; k < full_lines; ++k) {
    write_pairs(out, section, k * kPairsPerLine, (k + 1) * kPairsPerLine);
  }
  if (n % kPairsPerLine != 0) {
    write_pairs(out, section, std::int64_t{full_lines} * kPairsPerLine, n);
  }
}

}  // namespace kirvel::records
