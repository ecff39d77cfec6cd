/*
 * Turns what the run reads into located findings: the answer N, then each cross-section in order,
 * then any data left over, all passing through add(), which feeds the warning summary and, when
 * listing, the full list.
 */
#include "app/survey_check.h"

namespace kirvel::app {

void SurveyCheck::add(const Located& located) {
  summary_.add(located);
  if (listing_) findings_.push_back(located);
}

void SurveyCheck::answer(std::string_view written, char next, std::int32_t value) {
  if (const auto found = leading_zero_finding(0, 0.0, 0, written, next, value)) add(*found);
}

// The station is stored before the stop test, so left_over() has it even for an incomplete
// cross-section. Once set, stopped_ stays set: if number 3 is incomplete, 3 and all later ones go
// unchecked.
void SurveyCheck::section(const SectionRead& read) {
  last_station_ = read.section.station;
  if (!read.complete) stopped_ = true;
  if (stopped_) return;
  // A count written with a leading zero comes first: it explains what the
  // other checks then find in the values shifted after it.
  if (const auto found = leading_zero_finding(read.number, read.section.station, read.station_line, read.count_text,
                                              read.after_count, read.section.point_count)) {
    add(*found);
  }
  // Emptied here because the loop below reports everything in it; an earlier cross-section's
  // findings must not remain.
  found_.clear();
  geometry_.check({.number = read.number,
                   .station = read.section.station,
                   .point_count = read.section.point_count,
                   .points = read.section.points(),
                   .left = read.positions.left,
                   .right = read.positions.right},
                  found_);
  for (const checks::Finding& finding : found_) {
    // The banks alone come from the normal-position file.
    const bool normals = finding.code == checks::Code::banks_reversed;
    add({.finding = finding,
         .station = read.section.station,
         .file = normals ? Role::normals : Role::coordinates,
         .line = normals ? read.first_line : read.station_line});
  }
}

// The finding carries N as its cross-section number, or 0 when N is zero or negative, with the
// station last passed to section(), 0.0 if there was none.
void SurveyCheck::left_over(Role file, std::size_t line) {
  add({.finding = {.code = checks::Code::data_left_over, .section = sections_ > 0 ? sections_ : 0},
       .station = last_station_,
       .file = file,
       .line = line});
}

}  // namespace kirvel::app
