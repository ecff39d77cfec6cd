// The records of one cross-section: X1, then GR lines of five point pairs.
#pragma once

#include <cstdint>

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

}  // namespace kirvel::records
