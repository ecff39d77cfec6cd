#include "app/checking.h"

namespace kirvel::app {

SectionRead as_read(const SectionSeen& seen) {
  return {.number = seen.number,
          .section = seen.section,
          .positions = seen.positions,
          .station_line = seen.station_line,
          .first_line = seen.first_line,
          .point_count_text = seen.point_count_text,
          .after_count = seen.after_count,
          .complete = seen.complete};
}

std::function<void(const SectionSeen&)> checking(SurveyCheck& check) {
  return [&check](const SectionSeen& seen) { check.section(as_read(seen)); };
}

}  // namespace kirvel::app
