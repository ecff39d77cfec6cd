// The conversion itself, apart from the dialogue and the files: the header
// records, every cross-section read from the two sources and written, the end
// record. Whatever went wrong on the way is returned for the caller to report.
#pragma once

#include <cstdint>
#include <optional>

#include "app/read_ahead.h"
#include "input/sections.h"
#include "input/source.h"
#include "records/record_writer.h"

namespace kirvel::app {

// Where a source first went silent: the cross-section (1-based), the value
// that was expected then, and the station written for that cross-section.
struct DataStop {
  std::int32_t section = 0;
  input::Expected expected;
  double station = 0.0;
};

struct ConversionReport {
  std::optional<DataStop> coordinates;
  std::optional<DataStop> normals;
  std::int32_t first_overflow_section = 0;  // first cross-section with a field wider than its width; 0 if none
  double first_overflow_station = 0.0;       // and its station
};

// Writes everything but does not close the writer. The sources are read
// ahead of the writing on a second thread unless `mode` says in step; they
// are not touched again once this returns.
ConversionReport convert(input::TextSource& coordinates, input::TextSource& normals, std::int32_t sections,
                         records::RecordWriter& writer, ReadAhead::Mode mode = ReadAhead::Mode::ahead);

}  // namespace kirvel::app
