#include "app/conversion.h"

#include "records/section_records.h"

namespace kirvel::app {

ConversionReport convert(input::TextSource& coordinates, input::TextSource& normals, std::int32_t sections,
                         records::RecordWriter& writer) {
  ConversionReport report;
  writer.header_records(sections);
  // One instance of each for the whole run: a value that fails to be read
  // keeps what the previous cross-section left in it.
  input::CrossSection section;
  input::NormalPositions positions;
  for (std::int32_t k = 1; k <= sections; ++k) {
    const auto coordinates_stop = input::read_cross_section(coordinates, section);
    if (coordinates_stop && !report.coordinates) report.coordinates = DataStop{k, *coordinates_stop};
    const auto normals_stop = input::read_normal_positions(normals, positions);
    if (normals_stop && !report.normals) report.normals = DataStop{k, *normals_stop};
    records::write_section(writer, section, positions);
    if (report.first_overflow_section == 0 && writer.overflow().fields > 0) report.first_overflow_section = k;
  }
  writer.end_record();
  return report;
}

}  // namespace kirvel::app
