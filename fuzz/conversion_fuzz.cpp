// The whole conversion in memory on arbitrary coordinate and normal-position
// data: it must not crash or leak, and the record file must be the header
// block, exactly N X1 records each followed by the GR lines its point count
// implies, and "ED" last; and, with its lines made on a second thread or in
// step, it must write the same bytes, report the same stops and count the
// same wide fields as a loop that reads each cross-section just before
// writing it, also when the record file fails half way; and the record file
// must read back, field for field, as the fields written for the values read.
// With the survey checks observing it, it writes the same bytes, and finds on
// the cross-sections read in full what a plain model of the checks finds,
// in order; every warning line is written without fault. With values fitted
// to their fields, no line is wider than its layout but for a value that
// cannot fit even with no decimals, and a record file with nothing too wide
// is the same bytes.
//
// Thinned to K points (--max-points), ahead or in step, it writes what a
// plain loop that thins each cross-section read in full writes and tells the
// same; and every cross-section so thinned keeps its first, last and lowest
// point and the points next to each bank, and no more than K points unless
// those alone are more.
//
// Input: byte 0 gives N (its value % 16, so "3" is 3) and K (2 + its value
// / 16), the rest is the
// coordinate data up to the first zero byte and the normal positions after it,
// up to a second zero byte; after that, if there, the number of the write
// (decimal, 0 the first) from which every write of the record file fails.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversion.h"
#include "app/checking.h"
#include "checks/survey_check.h"
#include "messages/survey_warnings.h"
#include "checks/survey_checks.h"
#include "input/sections.h"
#include "input/source.h"
#include "records/field.h"
#include "records/record_writer.h"
#include "records/section_records.h"
#include "thinning/thinning.h"
#include "tests/reference/conversion_reference.h"
#include "tests/support/memory_stream.h"
#include "tests/reference/round_trip.h"

namespace {

using kirvel::input::MemoryStream;
using kirvel::input::TextSource;

// Point counts of many millions are valid data, but their output takes
// minutes; such inputs are passed over.
constexpr std::int64_t kMaxPairs = 20'000;

[[noreturn]] void fault(const char* what, std::size_t line) {
  std::fprintf(stderr, "conversion_fuzz: %s at record line %zu\n", what, line + 1);
  std::abort();
}

std::unique_ptr<MemoryStream> bytes(std::string_view text) {
  return std::make_unique<MemoryStream>(std::string(text), kirvel::input::kWhole);
}

// The point count each cross-section is written with, read the same way.
std::vector<std::int32_t> point_counts(std::string_view coordinates, int sections) {
  TextSource source(bytes(coordinates));
  kirvel::input::CrossSection section;
  std::vector<std::int32_t> counts;
  for (int k = 0; k < sections; ++k) {
    kirvel::input::read_cross_section(source, section);
    counts.push_back(section.point_count);
  }
  return counts;
}

std::string headers(int sections) {
  std::string pages;
  kirvel::records::append_decimal(pages, kirvel::records::page_count(sections), 8, 0);
  std::string text =
      "TN  XX\xC3\xB5          DEZEZA     RUZ\r\n"
      "INSERT DAZUZ NO C:\\VESKA\\DAZUZ\r\n"
      "HS    25     790      25\r\n"
      "VS    25     560      25\r\n"
      "SN     1       3";
  text.append(pages).append("\r\n").append("VH   100     300\r\n");
  return text;
}

std::vector<std::string_view> lines_of(std::string_view records) {
  std::vector<std::string_view> lines;
  for (std::size_t end = records.find("\r\n"); end != std::string_view::npos; end = records.find("\r\n")) {
    lines.push_back(records.substr(0, end));
    records.remove_prefix(end + 2);
  }
  lines.push_back(records);  // the end record, without a line end
  return lines;
}


// Whether a field's text as the record file writes it is longer than the
// field; with `fitting`, only when fewer decimals would not make it fit.
bool wider(double value, int width, int decimals, bool fitting = false) {
  std::string text;
  kirvel::records::append_decimal(text, value, 0, decimals);
  if (text.size() <= static_cast<std::size_t>(width)) return false;
  return !fitting || !kirvel::records::fitting_decimals(value, width, decimals);
}
bool wider(std::int32_t value, int width) { return std::to_string(value).size() > static_cast<std::size_t>(width); }

// Whether a field of the X1 record, and of GR line `line` (0-based) of the
// cross-section, is wider than the layout gives it.
bool x1_too_wide(const kirvel::input::CrossSection& section, const kirvel::input::NormalPositions& positions,
                 bool fitting = false) {
  const auto parts = kirvel::records::split_station(section.station);
  return wider(parts.whole, 6) || wider(parts.thousandths, 8, 0) || wider(positions.left, 8, 2, fitting) ||
         wider(positions.right, 8, 2, fitting) || wider(section.point_count, 8);
}
bool gr_too_wide(const kirvel::input::CrossSection& section, std::int32_t line, bool fitting = false) {
  const std::int32_t end = std::min(section.point_count, (line + 1) * 5);
  for (std::int32_t i = line * 5; i < end; ++i) {
    const auto p = section.point(i);
    if (wider(p.x, i == line * 5 ? 6 : 8, 2, fitting) || wider(p.y, 8, 2, fitting)) return true;
  }
  return false;
}
bool too_wide(const kirvel::input::CrossSection& section, const kirvel::input::NormalPositions& positions) {
  if (x1_too_wide(section, positions)) return true;
  for (std::int32_t line = 0; line * 5 < section.point_count; ++line) {
    if (gr_too_wide(section, line)) return true;
  }
  return false;
}

// Written with the values fitted to their fields: each line as wide as its
// layout, but for one with a value that cannot fit at all; and the same bytes
// as without fitting when nothing was too wide.
void check_fitted(std::string_view coordinates, std::string_view normals, int sections,
                  const kirvel::testing::InMemory& plain) {
  const auto fitted = kirvel::testing::convert_in_memory(
      coordinates, normals, sections, kirvel::input::kWhole,
      [](TextSource& c, TextSource& n, std::int32_t count, kirvel::records::RecordWriter& writer) {
        return kirvel::convert::convert(c, n, count, writer, {}, {.fit = true});
      });
  if (plain.overflowed == 0 && fitted.records != plain.records) fault("fitting changed a record file that fits", 0);
  if (fitted.overflowed > plain.overflowed) fault("fitting made more fields too wide", 0);
  if (fitted.report.header_overflow.fields != 0) return;  // the SN record is as wide as N makes it
  const std::string head = headers(sections);
  const std::vector<std::string_view> lines = lines_of(std::string_view(fitted.records).substr(head.size()));
  TextSource c(bytes(coordinates));
  TextSource n(bytes(normals));
  kirvel::input::CrossSection section;
  kirvel::input::NormalPositions positions;
  std::size_t at = 0;
  for (int k = 0; k < sections; ++k) {
    kirvel::input::read_cross_section(c, section);
    kirvel::input::read_normal_positions(n, positions);
    if (at >= lines.size()) fault("a fitted record file lacks its records", at);
    if (lines[at].size() != 48 && !x1_too_wide(section, positions, true)) fault("a fitted X1 record is too wide", at);
    ++at;
    const std::int32_t count = section.point_count;
    const std::int32_t lines_of_pairs = (count > 0 ? count / 5 : 0) + (count % 5 != 0 ? 1 : 0);
    for (std::int32_t g = 0; g < lines_of_pairs; ++g, ++at) {
      if (at >= lines.size()) fault("a fitted record file lacks its records", at);
      const std::int32_t pairs = count > 0 ? std::min(5, count - g * 5) : 0;
      const std::size_t columns = pairs == 0 ? 2 : 16 * static_cast<std::size_t>(pairs);
      if (lines[at].size() != columns && !gr_too_wide(section, g, true)) fault("a fitted GR record is too wide", at);
    }
  }
}

// The checks as plainly as they can be said, on the cross-sections read in
// full from both files, in order: "section code" for each finding.
std::vector<std::string> modelled_findings(std::string_view coordinates, std::string_view normals, int sections) {
  using kirvel::checks::Code;
  TextSource c(bytes(coordinates));
  TextSource n(bytes(normals));
  kirvel::input::CrossSection section;
  kirvel::input::NormalPositions positions;
  std::vector<std::string> found;
  const auto say = [&](int k, Code code) { found.push_back(std::to_string(k) + " " + std::string(kirvel::checks::code_name(code))); };
  bool any_station = false;
  double previous = 0.0;
  int direction = 0;
  for (int k = 1; k <= sections; ++k) {
    const bool read = !kirvel::input::read_cross_section(c, section);
    const std::string written(c.integer_text());
    const char after = c.after_integer();
    if (!read || kirvel::input::read_normal_positions(n, positions)) break;
    std::string_view digits = written;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    if (digits.size() > 1 && digits[0] == '0') say(k, Code::count_leading_zero);
    if (digits == "0" && after >= '0' && after <= '9') say(k, Code::count_leading_zero);
    const std::int32_t count = section.point_count;
    if (count < 2) say(k, Code::too_few_points);
    if (count > 300) say(k, Code::over_300_points);
    std::vector<double> x;
    for (std::int32_t i = 0; i < count; ++i) {
      if (!std::isnan(section.point(i).x)) x.push_back(section.point(i).x);
    }
    for (std::size_t i = 1; i < x.size(); ++i) {
      if (x[i] < x[i - 1]) {
        say(k, Code::offsets_backwards);
        break;
      }
    }
    if (positions.left >= positions.right) say(k, Code::banks_reversed);
    if (too_wide(section, positions)) say(k, Code::field_too_wide);
    if (!x.empty()) {
      const auto [low, high] = std::minmax_element(x.begin(), x.end());
      for (const double bank : {positions.left, positions.right}) {
        if (bank < *low || bank > *high) say(k, Code::bank_outside);
      }
    }
    const double s = section.station;
    if (std::isnan(s)) continue;
    if (any_station && s == previous) say(k, Code::station_repeated);
    if (any_station && s != previous) {
      const int sign = s > previous ? 1 : -1;
      if (direction == 0) direction = sign;
      else if (sign != direction) say(k, Code::station_order);
    }
    any_station = true;
    previous = s;
  }
  return found;
}

// Takes a warning line's words and checks their shape.
class LineCheck final : public kirvel::messages::Words {
 public:
  void text(std::string_view cp949) override { line.append(cp949); }
  void typed(std::string_view bytes) override { line.append(bytes); }
  void expect_code(kirvel::checks::Code code) const {
    const std::string tail = " [" + std::string(kirvel::checks::code_name(code)) + "]";
    if (!line.ends_with(tail)) fault("a warning does not end with its code", 0);
    if (line.find_first_of("\r\n") != std::string::npos) fault("a line end inside a warning", 0);
  }
  std::string line;
};

void check_survey(std::string_view coordinates, std::string_view normals, int sections, std::uint64_t fail_at,
                  const kirvel::testing::InMemory& reference) {
  using kirvel::checks::Role;
  kirvel::checks::SurveyCheck check(sections, true);
  const auto checked = kirvel::testing::convert_in_memory(
      coordinates, normals, sections, kirvel::input::kWhole,
      [&](TextSource& c, TextSource& n, std::int32_t count, kirvel::records::RecordWriter& writer) {
        kirvel::convert::ConversionEvents events;
        events.seen = kirvel::app::checking(check);
        const auto report = kirvel::convert::convert(c, n, count, writer, events);
        check.end_of(Role::coordinates, c, true);
        check.end_of(Role::normals, n, true);
        return report;
      },
      fail_at);
  if (checked.records != reference.records) fault("the checks changed the record file", 0);

  std::vector<std::string> found;
  std::size_t left_over = 0;
  const kirvel::messages::Survey survey{"c.txt", "n.txt", sections};
  for (const kirvel::checks::Located& at : check.findings()) {
    LineCheck line;
    kirvel::messages::write_finding(line, survey, at);
    line.expect_code(at.finding.code);
    if (at.finding.code == kirvel::checks::Code::data_left_over) {
      if (at.finding.section != std::max(sections, 0)) fault("values left over after another cross-section than N", 0);
      ++left_over;
      continue;
    }
    if (at.finding.section < 1 || at.finding.section > check.complete()) fault("a finding outside the checked cross-sections", 0);
    found.push_back(std::to_string(at.finding.section) + " " + std::string(kirvel::checks::code_name(at.finding.code)));
  }
  if (left_over > 2) fault("values left over said more than once a file", 0);
  // Within a cross-section the model goes in another order: compare as sets.
  std::vector<std::string> modelled = modelled_findings(coordinates, normals, sections);
  std::sort(found.begin(), found.end());
  std::sort(modelled.begin(), modelled.end());
  if (found != modelled) fault("the checks found otherwise than their plain model", 0);

  const kirvel::checks::WarningSummary& summary = check.summary();
  for (std::size_t i = 0; i < summary.size(); ++i) {
    LineCheck line;
    kirvel::messages::write_warning(line, survey, summary, i);
    if (line.line.find(" kirvel --check c.txt n.txt ") == std::string::npos) fault("a warning lacks its command", 0);
  }
}
// Thinning is checked on cross-sections of at most this many points: the
// search for the least error takes the square of the points.
constexpr std::int64_t kMaxThinnedPairs = 2'000;

// The points a thinning must keep, as plainly as they can be said: the first,
// the last, the first lowest, and per bank the point at it, else the first
// pair around it, else the nearest.
std::vector<std::size_t> modelled_keep(const std::vector<kirvel::thinning::Point>& points, double left, double right) {
  std::vector<std::size_t> keep{0, points.size() - 1};
  std::size_t lowest = points.size();
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (!std::isnan(points[k].elevation) && (lowest == points.size() || points[k].elevation < points[lowest].elevation)) {
      lowest = k;
    }
  }
  keep.push_back(lowest == points.size() ? 0 : lowest);
  for (const double bank : {left, right}) {
    if (!std::isfinite(bank)) continue;
    std::vector<std::size_t> found;
    for (std::size_t k = 0; k < points.size() && found.empty(); ++k) {
      if (points[k].offset == bank) found = {k};
    }
    for (std::size_t k = 0; k + 1 < points.size() && found.empty(); ++k) {
      const double a = points[k].offset, b = points[k + 1].offset;
      if ((a < bank && bank < b) || (b < bank && bank < a)) found = {k, k + 1};
    }
    if (found.empty()) {
      std::size_t nearest = 0;
      double distance = std::numeric_limits<double>::infinity();
      for (std::size_t k = 0; k < points.size(); ++k) {
        if (std::fabs(points[k].offset - bank) < distance) {
          nearest = k;
          distance = std::fabs(points[k].offset - bank);
        }
      }
      found = {nearest};
    }
    keep.insert(keep.end(), found.begin(), found.end());
  }
  std::sort(keep.begin(), keep.end());
  keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
  return keep;
}

std::string told(const kirvel::convert::SectionThinned& t) {
  char text[160];
  std::snprintf(text, sizeof text, "%d %a %d %d %a", t.number, t.station, t.before, t.after, t.largest_error);
  return text;
}

// The plain loop with each cross-section read in full thinned to `most`, the
// rule's result held to what it must keep.
std::string thin_in_a_loop(std::string_view coordinates, std::string_view normals, int sections, std::size_t most,
                           std::vector<std::string>& thinned) {
  TextSource c(bytes(coordinates));
  TextSource n(bytes(normals));
  std::string records;
  kirvel::records::RecordWriter writer(std::make_unique<kirvel::testing::StringSink>(records));
  writer.header_records(sections);
  kirvel::input::CrossSection section;
  kirvel::input::NormalPositions positions;
  for (int k = 1; k <= sections; ++k) {
    const bool stopped = kirvel::input::read_cross_section(c, section).has_value();
    const bool normals_stopped = kirvel::input::read_normal_positions(n, positions).has_value();
    const auto read = section.points();
    if (stopped || normals_stopped || read.size() <= most) {
      kirvel::records::write_section(writer, section, positions);
      continue;
    }
    std::vector<kirvel::thinning::Point> points;
    for (const auto& p : read) points.push_back({p.x, p.y});
    const std::array<double, 2> banks{positions.left, positions.right};
    const kirvel::thinning::Thinned result = kirvel::thinning::thin(points, banks, most);
    const std::vector<std::size_t> must = modelled_keep(points, positions.left, positions.right);
    if (!std::is_sorted(result.kept.begin(), result.kept.end()) ||
        std::adjacent_find(result.kept.begin(), result.kept.end()) != result.kept.end() ||
        (!result.kept.empty() && result.kept.back() >= points.size())) {
      fault("a thinning kept points out of order", 0);
    }
    for (const std::size_t m : must) {
      if (!std::binary_search(result.kept.begin(), result.kept.end(), m)) fault("a thinning left out a point it must keep", 0);
    }
    if (result.fits != (must.size() <= most)) fault("a thinning misjudged whether its points fit", 0);
    if (result.fits ? result.kept.size() > most : result.kept != must) fault("a thinning kept more than K", 0);
    std::vector<kirvel::input::Point> kept;
    for (const std::size_t i : result.kept) kept.push_back(read[i]);
    thinned.push_back(told({k, section.station, static_cast<std::int32_t>(read.size()),
                            static_cast<std::int32_t>(kept.size()), result.largest_error}));
    kirvel::records::write_section(writer, {section.station, static_cast<std::int32_t>(kept.size()), kept}, positions);
  }
  writer.end_record();
  writer.close();
  return records;
}

void check_thinning(std::string_view coordinates, std::string_view normals, int sections, std::size_t most) {
  std::vector<std::string> expected;
  const std::string records = thin_in_a_loop(coordinates, normals, sections, most, expected);
  using Convert = kirvel::convert::ConversionReport (*)(
      TextSource&, TextSource&, std::int32_t, kirvel::records::RecordWriter&, const kirvel::convert::ConversionEvents&,
      const kirvel::convert::ConversionOptions&);
  const Convert ahead = [](TextSource& c, TextSource& n, std::int32_t count, kirvel::records::RecordWriter& writer,
                           const kirvel::convert::ConversionEvents& events,
                           const kirvel::convert::ConversionOptions& options) {
    return kirvel::convert::convert(c, n, count, writer, events, options);
  };
  for (const Convert convert : {ahead, Convert{kirvel::convert::detail::convert_in_step}}) {
    std::vector<std::string> thinned;
    kirvel::convert::ConversionEvents events;
    events.max_points = most;
    events.thinned = [&](const kirvel::convert::SectionThinned& t) { thinned.push_back(told(t)); };
    const auto made = kirvel::testing::convert_in_memory(
        coordinates, normals, sections, kirvel::input::kWhole,
        [&](TextSource& c, TextSource& n, std::int32_t count, kirvel::records::RecordWriter& writer) {
          return convert(c, n, count, writer, events, {});
        });
    if (made.records != records) fault("the thinned record file differs from the plain loop's", 0);
    if (thinned != expected) fault("the cross-sections thinned were told otherwise than the plain loop's", 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int sections = data[0] % 16;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = rest.find('\0');
  const std::string_view coordinates = rest.substr(0, split);
  std::string_view normals = split == std::string_view::npos ? std::string_view{} : rest.substr(split + 1);
  std::uint64_t fail_at = std::numeric_limits<std::uint64_t>::max();
  if (const std::size_t second = normals.find('\0'); second != std::string_view::npos) {
    const std::string_view number = normals.substr(second + 1);
    std::from_chars(number.data(), number.data() + number.size(), fail_at);
    normals = normals.substr(0, second);
  }

  const std::vector<std::int32_t> counts = point_counts(coordinates, sections);
  std::int64_t pairs = 0;
  for (const std::int32_t n : counts) pairs += n > 0 ? n : 0;
  if (pairs > kMaxPairs) return 0;

  using kirvel::input::kWhole;
  const auto reference = kirvel::testing::convert_in_memory(coordinates, normals, sections, kWhole,
                                                            kirvel::testing::reference_convert, fail_at);
  const auto ahead = kirvel::testing::convert_in_memory(
      coordinates, normals, sections, kWhole, [](auto&... arguments) { return kirvel::convert::convert(arguments...); },
      fail_at);
  const auto in_step = kirvel::testing::convert_in_memory(
      coordinates, normals, sections, kWhole,
      [](auto&... arguments) { return kirvel::convert::detail::convert_in_step(arguments...); }, fail_at);
  for (const auto* made : {&ahead, &in_step}) {
    if (made->records != reference.records) fault("the lines made ahead differ from the plain loop's", 0);
    if (!kirvel::testing::same_report(made->report, reference.report)) {
      fault("the conversion reported otherwise than the plain loop", 0);
    }
    if (made->error != reference.error || made->overflowed != reference.overflowed) {
      fault("the writer's error or count of wide fields differs from the plain loop's", 0);
    }
  }
  check_survey(coordinates, normals, sections, fail_at, reference);
  if (pairs <= kMaxThinnedPairs) check_thinning(coordinates, normals, sections, 2 + data[0] / 16);
  if (fail_at != std::numeric_limits<std::uint64_t>::max()) return 0;  // the record file is cut short
  if (ahead.error != 0) fault("a write into memory failed", 0);
  const std::string& records = ahead.records;
  const bool overflow = ahead.overflowed > 0;
  if (overflow != (ahead.report.first_overflow_section != 0)) fault("overflow report differs from the writer's", 0);

  const std::string head = headers(sections);
  if (records.compare(0, head.size(), head) != 0) fault("header block differs", 0);
  const std::vector<std::string_view> lines = lines_of(std::string_view(records).substr(head.size()));
  std::size_t at = 0;
  for (int k = 0; k < sections; ++k) {
    if (at == lines.size() || !lines[at].starts_with("X1")) fault("X1 record expected", at);
    if (!overflow && lines[at].size() != 48) fault("X1 record is not 48 columns", at);
    ++at;
    const std::int32_t n = counts[static_cast<std::size_t>(k)];
    const std::int32_t full = n / 5;
    const std::int32_t lines_expected = (full > 0 ? full : 0) + (n % 5 != 0 ? 1 : 0);
    for (std::int32_t g = 0; g < lines_expected; ++g, ++at) {
      if (at == lines.size() || !lines[at].starts_with("GR")) fault("GR record expected", at);
      const std::int32_t pairs_on_line = g < full ? 5 : (n > 0 ? n % 5 : 0);
      // "GR", the first pair in 6 + 8 columns, every other in 8 + 8.
      const std::size_t columns = pairs_on_line == 0 ? 2 : 16 * static_cast<std::size_t>(pairs_on_line);
      if (!overflow && lines[at].size() != columns) {
        fault("GR record has the wrong width", at);
      }
    }
  }
  if (at + 1 != lines.size() || lines[at] != "ED") fault("ED expected last, and nothing after it", at);
  check_fitted(coordinates, normals, sections, ahead);
  for (const std::string_view line : lines) {
    if (line.find_first_of("\r\n") != std::string_view::npos) fault("a line end inside a record", 0);
  }
  const std::string mismatch = kirvel::testing::round_trip_mismatch(coordinates, normals, sections, records);
  if (!mismatch.empty()) {
    std::fprintf(stderr, "conversion_fuzz: read back: %s\n", mismatch.c_str());
    std::abort();
  }
  return 0;
}
