// The records of one cross-section: X1, then GR lines of five point pairs.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "input/sections.h"
#include "records/layout.h"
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

// A cross-section's values as they are written: the pairs after those given
// (never read) are (0, 0).
struct SectionValues {
  double station = 0.0;
  std::int32_t point_count = 0;
  std::span<const input::Point> pairs;
};

// The X1 record and the GR lines of a cross-section: the one way the
// conversion, the tests and the benchmarks write one.
void write_section(RecordWriter& out, const SectionValues& section, const input::NormalPositions& positions);
void write_section(RecordWriter& out, const input::CrossSection& section, const input::NormalPositions& positions);

// The same records in pieces, for a caller that has the values one by one:
// the X1 record, then the GR lines.
void write_section_header(RecordWriter& out, double station, std::int32_t point_count,
                          const input::NormalPositions& positions);

// What --fit makes of a cross-section's values for a writer of the input
// files (an import), so that they read back as the record file would write
// them: each offset, elevation and bank position that its field (the
// layout's, an offset's by its place in its GR line) takes only with fewer
// decimals than the field's becomes the value of that shorter text, as
// RecordWriter::fit_values writes it; one that fits, or fits with no
// decimals neither, stays. Tallied in `fitted` as the writer tallies, in the
// order the record file holds the values.
void fit_section_values(std::span<input::Point> points, double& left, double& right, RecordWriter::Fitted& fitted);

// One GR line of the pairs given, at most five.
void write_pair_line(RecordWriter& out, std::span<const input::Point> pairs);

// The GR lines of a point count, five pairs a line, each pair taken in order
// from next_pair(). The division truncates, so a negative count takes no pair
// but writes one empty line when it is not a multiple of five.
template <typename NextPair>
void write_pair_lines(RecordWriter& out, std::int32_t point_count, NextPair&& next_pair) {
  std::array<input::Point, kPairsPerLine> pairs;
  const auto line = [&](std::int32_t count) {
    for (std::int32_t j = 0; j < count; ++j) pairs[static_cast<std::size_t>(j)] = next_pair();
    write_pair_line(out, std::span(pairs).first(static_cast<std::size_t>(count)));
  };
  for (std::int32_t k = 0; k < point_count / kPairsPerLine; ++k) line(kPairsPerLine);
  if (point_count % kPairsPerLine != 0) line(point_count > 0 ? point_count % kPairsPerLine : 0);
}

}  // namespace kirvel::records
