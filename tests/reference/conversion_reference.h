// The conversion as a plain loop that reads one cross-section and writes it
// before reading the next: what convert() must match however far ahead it
// reads; and a conversion in memory to compare the two by. Shared by the tests
// and the conversion fuzzer.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "convert/conversion.h"
#include "input/sections.h"
#include "input/source.h"
#include "records/record_writer.h"
#include "records/section_records.h"
#include "tests/support/memory_stream.h"
#include "tests/support/string_sink.h"

namespace kirvel::testing {

inline convert::ConversionReport reference_convert(input::TextSource& coordinates, input::TextSource& normals,
                                                   std::int32_t sections, records::RecordWriter& writer) {
  convert::ConversionReport report;
  writer.header_records(sections);
  report.header_overflow = writer.take_overflow();
  input::CrossSection section;
  input::NormalPositions positions;
  for (std::int64_t k = 1; k <= sections; ++k) {
    const auto number = static_cast<std::int32_t>(k);
    const double station_before = section.station;
    const auto coordinates_stop = input::read_cross_section(coordinates, section);
    const auto normals_stop = input::read_normal_positions(normals, positions);
    if (coordinates_stop && !report.coordinates) {
      report.coordinates =
          convert::DataStop{number, *coordinates_stop, section.station, coordinates.stop(), station_before};
    }
    if (normals_stop && !report.normals) {
      report.normals = convert::DataStop{number, *normals_stop, section.station, normals.stop(), station_before};
    }
    records::write_section(writer, section, positions);
    if (report.first_overflow_section == 0 && writer.overflow().fields > 0) {
      report.first_overflow_section = number;
      report.first_overflow_station = section.station;
    }
  }
  // The writer counts both, the header first, as convert()'s does.
  report.section_overflow = writer.take_overflow();
  writer.add_overflow(report.header_overflow);
  writer.add_overflow(report.section_overflow);
  writer.end_record();
  return report;
}

inline bool same_bits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

inline bool same_stop(const std::optional<convert::DataStop>& a, const std::optional<convert::DataStop>& b) {
  if (!a || !b) return !a && !b;
  return a->section == b->section && a->expected.value == b->expected.value && a->expected.point == b->expected.point &&
         same_bits(a->station, b->station) && a->stop.line == b->stop.line && a->stop.found == b->stop.found &&
         a->stop.error == b->stop.error && a->stop.end_of_data == b->stop.end_of_data &&
         a->stop.found_ends_line == b->stop.found_ends_line;
}

inline bool same_overflow(const records::RecordWriter::Overflow& a, const records::RecordWriter::Overflow& b) {
  return a.fields == b.fields && a.record == b.record && a.text == b.text;
}

inline bool same_report(const convert::ConversionReport& a, const convert::ConversionReport& b) {
  return same_stop(a.coordinates, b.coordinates) && same_stop(a.normals, b.normals) &&
         a.first_overflow_section == b.first_overflow_section && same_bits(a.first_overflow_station, b.first_overflow_station) &&
         same_overflow(a.header_overflow, b.header_overflow) && same_overflow(a.section_overflow, b.section_overflow);
}

struct InMemory {
  std::string records;
  convert::ConversionReport report;
  int error = 0;                    // the writer's
  std::uint64_t overflowed = 0;     // fields wider than their width
};

// Runs `convert` (convert() or reference_convert()) on the two files' text,
// delivered `chunk` bytes a read, into a record file in memory whose writes
// fail from write number `fail_at` on.
template <typename Convert>
InMemory convert_in_memory(std::string_view coordinates, std::string_view normals, std::int32_t sections,
                           std::size_t chunk, Convert&& convert,
                           std::uint64_t fail_at = std::numeric_limits<std::uint64_t>::max()) {
  InMemory result;
  input::TextSource coordinate_source(std::make_unique<input::MemoryStream>(std::string(coordinates), chunk));
  input::TextSource normal_source(std::make_unique<input::MemoryStream>(std::string(normals), chunk));
  records::RecordWriter writer(std::make_unique<StringSink>(result.records, fail_at));
  result.report = convert(coordinate_source, normal_source, sections, writer);
  writer.close();
  result.error = writer.error();
  result.overflowed = writer.overflow().fields;
  return result;
}

}  // namespace kirvel::testing
