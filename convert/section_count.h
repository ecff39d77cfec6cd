// N counted in the coordinate data file, for a run not given N: the
// cross-sections whose station could be read before the data ended, by the
// reading rules of the conversion itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "input/source.h"

namespace kirvel::convert {

struct SectionCount {
  std::int32_t sections = 0;
  // Set when the count ended on something else than the end of the data (text
  // that is no number where a station should be, a failed read): where and
  // why. A last cross-section cut short is counted and leaves this unset: the
  // conversion says where it ended.
  std::optional<input::Stop> stopped;
};

// Reads `source` from where it is to its end, or until `stop` (a request to
// stop, stop_signals.h) is not 0: then the count so far, as the run ends
// without a conversion.
SectionCount count_sections(input::TextSource& source, const std::atomic<int>* stop = nullptr);

}  // namespace kirvel::convert
