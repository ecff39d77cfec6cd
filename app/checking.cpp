/*
 * Recasts each cross-section the conversion reports into the form the survey checks take, and
 * supplies the callback that does so while the conversion runs.
 */
#include "app/checking.h"

namespace kirvel::app {

// Any wide_place.file other than normals becomes the coordinates role, even when no field was too
// wide, so the role tells something only where wide.values is above 0.
checks::SectionRead as_read(const convert::SectionSeen& seen) {
  const records::RecordWriter::Overflow& wide = seen.wide;
  return {.number = seen.number,
          .section = seen.section,
          .positions = seen.positions,
          .station_line = seen.station_line,
          .first_line = seen.first_line,
          .left_line = seen.left_line,
          .right_line = seen.right_line,
          .point_count_text = seen.point_count_text,
          .after_count = seen.after_count,
          .complete = seen.complete,
          .wide = {.values = static_cast<std::int64_t>(wide.fields),
                   .record = wide.record,
                   .text = wide.text,
                   .column = wide.column,
                   .width = wide.width,
                   .file = seen.wide_place.file == convert::DataSource::normals ? checks::Role::normals
                                                                                : checks::Role::coordinates,
                   .line = seen.wide_place.line}};
}

// Copies of the returned function all feed the same check, as the lambda holds just a reference;
// the SectionRead is a temporary, gone once section() returns.
std::function<void(const convert::SectionSeen&)> checking(checks::SurveyCheck& check) {
  return [&check](const convert::SectionSeen& seen) { check.section(as_read(seen)); };
}

}  // namespace kirvel::app
