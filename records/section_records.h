// The records of one cross-section: X1, then GR lines of five point pairs.
#pragma once

#include <cstdint>
#include <span>

#include "input/sections.h"
#include "records/record_writer.h"

namespace kirvel::records {

// A station such as 12.3456 as its whole part (12) and its thousandths
// (345.6). The whole part is truncated toward zero and saturates to the
// 32-bit range (NaN gives 0); the thousandths come from the true fractional
// part, so they stay below 1000 in magnitude even for huge stations.
struct StationParts {
  std::int32_t whole = 0;
  double thousandths = 0.0;
};
StationParts split_station(double station);

void write_section(RecordWriter& out, const input::CrossSection& section, const input::NormalPositions& positions);

// The same records in pieces, for a caller that has the values one by one:
// the X1 record, then the GR lines that pair_lines gives, each written by
// write_pair_line from its pairs in order.
void write_section_header(RecordWriter& out, double station, std::int32_t point_count,
                          const input::NormalPositions& positions);

// The GR lines of a point count: `full` lines of five pairs, then, when the
// count is not a multiple of five, one line of `rest` pairs. The division
// truncates, so a negative count writes no pair but one empty line when it is
// not a multiple of five.
struct PairLines {
  std::int32_t full = 0;
  bool partial = false;
  std::int32_t rest = 0;
};
PairLines pair_lines(std::int32_t point_count);

void write_pair_line(RecordWriter& out, std::span<const input::Point> pairs);

}  // namespace kirvel::records
