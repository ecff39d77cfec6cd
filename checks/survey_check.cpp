/*
 * Turns values as read into findings that carry their place in the input, and keeps them in two
 * forms: one entry per code for the warnings and, when listing is on, the full list. Each complete
 * cross-section goes through the leading-zero test, the geometry checks and the wide-value report,
 * in that order. The geometry checks remember earlier stations, so cross-sections must come in
 * file order. The end-of-file check consumes the source, so it has to run after the conversion has
 * taken its last value.
 */
#include "checks/survey_check.h"

#include <algorithm>
#include <limits>

#include "input/sections.h"

namespace kirvel::checks {

std::optional<Located> leading_zero_finding(std::int32_t section, double station, std::size_t line,
                                            std::string_view written, char next, std::int32_t value) {
  // "08" arrives as `written` "0" with `next` '8' and gives a finding; a plain "0" followed by a
  // space gives none.
  if (leading_zero(written, next) == LeadingZero::none) return std::nullopt;
  Located at{.finding = {.code = Code::count_leading_zero, .section = section, .value = static_cast<double>(value)},
             .station = station,
             .line = line,
             .written = std::string(written),
             .next = next};
  return at;
}

void WarningSummary::add(const Located& located) {
  PerCode& per = codes_[static_cast<std::size_t>(located.finding.code)];
  // Only the first finding of a code is stored, and `order` numbers the codes 0, 1, 2 as they turn
  // up, which nth() relies on.
  if (!per.first) {
    per.first = located;
    per.order = codes_found_++;
  }
  ++added_;
  const std::int32_t section = located.finding.section;
  // A cross-section with both banks outside adds two findings but counts once. Comparing with the
  // last one alone is enough because findings come in cross-section order. Data left over belongs
  // to no cross-section, and section 0 is not one.
  if (located.finding.code != Code::data_left_over && section > 0 && section != per.last_section) {
    ++per.sections;
    per.last_section = section;
  }
}

std::size_t WarningSummary::size() const { return static_cast<std::size_t>(codes_found_); }

// `warning` must be below size(), as the search result is dereferenced untested. `per.first` is
// tested too because a code never found also has order 0.
const WarningSummary::PerCode& WarningSummary::nth(std::size_t warning) const {
  const auto order = static_cast<std::int64_t>(warning);
  return *std::find_if(codes_.begin(), codes_.end(), [&](const PerCode& per) { return per.first && per.order == order; });
}


void SurveyCheck::add(const Located& located) {
  summary_.add(located);
  if (listing_) findings_.push_back(located);
}

void SurveyCheck::answer(std::string_view written, char next, std::int32_t value) {
  if (const auto found = leading_zero_finding(0, 0.0, 0, written, next, value)) add(*found);
}

namespace {

struct Place {
  Role file;
  std::size_t line;
};

// Where a finding of the values is to be fixed: the line of the value out of
// order, of the bank, else where the cross-section starts.
Place place_of(const Finding& finding, const SectionRead& seen) {
  const auto line_or = [](std::size_t line, std::size_t otherwise) { return line != 0 ? line : otherwise; };
  switch (finding.code) {
    case Code::offsets_backwards:
      return {Role::coordinates, line_or(seen.section.line_of(finding.index), seen.station_line)};
    case Code::banks_reversed: return {Role::normals, line_or(seen.left_line, seen.first_line)};
    case Code::bank_outside:
      return {Role::normals, line_or(finding.bank == Bank::left ? seen.left_line : seen.right_line, seen.first_line)};
    default: return {Role::coordinates, seen.station_line};
  }
}

}  // namespace

void SurveyCheck::section(const SectionRead& seen) {
  const input::CrossSection& read = seen.section;
  // Set before the completeness test, so a value left over is reported with the last station seen
  // even if that cross-section was cut short.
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
  // The geometry checks append, so the previous cross-section's findings must go first.
  found_.clear();
  geometry_.check({.number = seen.number,
                   .station = read.station,
                   .point_count = read.point_count,
                   .points = read.points(),
                   .left = seen.positions.left,
                   .right = seen.positions.right},
                  found_);
  for (const Finding& finding : found_) {
    if (thinned_ && finding.code == Code::over_300_points) continue;
    const Place place = place_of(finding, seen);
    add({.finding = finding, .station = read.station, .file = place.file, .line = place.line});
  }
  const WideValues& wide = seen.wide;
  if (wide.values > 0) {
    // One finding stands for all the wide values of the cross-section, with their number in
    // `values`. The texts are copied because the finding outlives the views.
    add({.finding = {.code = Code::field_too_wide, .section = seen.number},
         .station = read.station,
         .file = wide.file,
         .line = wide.line,
         .written = std::string(wide.text),
         .record = std::string(wide.record),
         .column = wide.column,
         .width = wide.width,
         .values = wide.values});
  }
}

namespace {

// The cross-sections read from where `source` is to its end, as the command
// line counts N: one whose first value cannot be read ends the count, one
// cut short after it is counted. One cross-section is held at a time.
std::int64_t sections_after(Role file, input::TextSource& source) {
  input::CrossSection section;
  input::NormalPositions positions;
  std::int64_t count = 0;
  for (; count < std::numeric_limits<std::int32_t>::max(); ++count) {
    const std::optional<input::Expected> expected = file == Role::normals
                                                        ? input::read_normal_positions(source, positions)
                                                        : input::read_cross_section(source, section);
    if (!expected) continue;
    // A stop at the first value means no further cross-section began. After two whole ones, a stop
    // there gives 2, and a stop at a later value gives 3.
    const bool none = expected->value == input::Expected::Value::station ||
                      expected->value == input::Expected::Value::first;
    return none ? count : count + 1;
  }
  return count;
}

}  // namespace

void SurveyCheck::end_of(Role file, input::TextSource& source, bool regular) {
  if (!regular || source.stop().happened) return;
  if (const auto line = source.next_value_line()) left_over(file, *line, sections_after(file, source));
}

void SurveyCheck::header_too_wide(const WideValues& wide) {
  const Located located{
      .finding = {.code = Code::field_too_wide, .section = 0, .value = static_cast<double>(sections_)},
      .written = std::string(wide.text),
      .record = std::string(wide.record),
      .column = wide.column,
      .width = wide.width,
      .values = wide.values};
  summary_.add(located);
  // Put at the front, so the listing shows it ahead of the cross-sections whenever it is reported;
  // add() would append it.
  if (listing_) findings_.insert(findings_.begin(), located);
}

void SurveyCheck::left_over(Role file, std::size_t line, std::int64_t more) {
  const std::int32_t before = sections_ > 0 ? sections_ : 0;
  // With N = 3 and two more read on, `held` is 5; with none read on it is 0, not 3.
  add({.finding = {.code = Code::data_left_over, .section = before},
       .station = last_station_,
       .file = file,
       .line = line,
       .held = more > 0 ? before + more : 0});
}

}  // namespace kirvel::checks
