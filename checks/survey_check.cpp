#include "checks/survey_check.h"

namespace kirvel::app {

void SurveyCheck::add(const Located& located) {
  summary_.add(located);
  if (listing_) findings_.push_back(located);
}

void SurveyCheck::answer(std::string_view written, char next, std::int32_t value) {
  if (const auto found = leading_zero_finding(0, 0.0, 0, written, next, value)) add(*found);
}

void SurveyCheck::section(const SectionSeen& seen) {
  const input::CrossSection& read = seen.section;
  last_station_ = read.station;
  if (!seen.complete) stopped_ = true;
  if (stopped_) return;
  ++complete_;
  // A count written with a leading zero comes first: it explains what the
  // other checks then find in the values shifted after it.
  if (const auto found = leading_zero_finding(seen.number, read.station, seen.station_line, seen.point_count_text,
                                              seen.after_count, read.point_count)) {
    add(*found);
  }
  found_.clear();
  geometry_.check({.number = seen.number,
                   .station = read.station,
                   .point_count = read.point_count,
                   .points = read.points(),
                   .left = seen.positions.left,
                   .right = seen.positions.right},
                  found_);
  for (const checks::Finding& finding : found_) {
    // The banks alone come from the normal-position file.
    const bool normals = finding.code == checks::Code::banks_reversed;
    add({.finding = finding,
         .station = read.station,
         .file = normals ? Role::normals : Role::coordinates,
         .line = normals ? seen.first_line : seen.station_line});
  }
}

void SurveyCheck::end_of(Role file, input::TextSource& source, bool regular) {
  if (!regular || source.stop().happened) return;
  if (const auto line = source.next_value_line()) left_over(file, *line);
}

void SurveyCheck::left_over(Role file, std::size_t line) {
  add({.finding = {.code = checks::Code::data_left_over, .section = sections_ > 0 ? sections_ : 0},
       .station = last_station_,
       .file = file,
       .line = line});
}

void say_warnings(Diagnostics& diagnostics, const SurveyCheck& check, const Survey& survey) {
  const WarningSummary& summary = check.summary();
  for (std::size_t i = 0; i < summary.size(); ++i) {
    diagnostics.warning([&](Words& words) { summary.write(words, survey, i); });
  }
}

}  // namespace kirvel::app
