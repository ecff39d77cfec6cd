/*
 * Reads a geometry file in one pass, handing out a cross-section whenever the next key line or the
 * end of the file closes it. `open_` says a section is being filled, `taking_` whether the current
 * reach is wanted, and `held_` keeps the closing line for the following call. The choice of reach
 * is checked only at the end, when the reaches are known. Sections may thus have been handed out
 * before next throws for an unclear choice.
 */
#include "import/geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "import/columns.h"
#include "import/values.h"

namespace kirvel::import {
namespace {

constexpr std::string_view kReachKey = "River Reach=";
constexpr std::string_view kSectionKey = "Type RM Length L Ch R =";
constexpr std::string_view kPairsKey = "#Sta/Elev=";
constexpr std::string_view kBanksKey = "Bank Sta=";
constexpr std::size_t kFieldWidth = 8;
constexpr std::size_t kFieldsPerLine = 10;

// The result is a view into `text` even when nothing is left, because read_pairs subtracts the two
// data pointers to find a column.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return text.substr(text.size());  // empty, where the text ends
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The comma-separated field `index` of `text`, trimmed, and its 0-based start.
std::pair<std::string_view, std::size_t> field(std::string_view text, std::size_t index) {
  std::size_t start = 0;
  for (std::size_t k = 0; k < index; ++k) {
    const std::size_t comma = text.find(',', start);
    // With too few fields the start is the end of the text, so an error points just past its last
    // character.
    if (comma == std::string_view::npos) return {{}, text.size()};
    start = comma + 1;
  }
  const std::string_view rest = text.substr(start, text.find(',', start) - start);
  // For " 1 ,RS" and index 1 the comma is at 3, so the result is "RS" and 4. After the 23
  // characters of kSectionKey that is column 23 + 4 + 1 = 28.
  const std::size_t lead = std::min(rest.find_first_not_of(" \t"), rest.size());
  return {trimmed(rest), start + lead};
}

}  // namespace

bool looks_like_geometry(std::string_view first_bytes) {
  for (const std::string_view key : {std::string_view("Geom Title="), kReachKey, kSectionKey}) {
    // A key in the middle of a line does not count, so the search goes on from the next byte until
    // one stands at a line's start.
    for (std::size_t at = first_bytes.find(key); at != std::string_view::npos; at = first_bytes.find(key, at + 1)) {
      if (at == 0 || first_bytes[at - 1] == '\n') return true;
    }
  }
  return false;
}

GeometryFile::GeometryFile(Lines& lines, GeometryOptions options) : lines_(lines), options_(std::move(options)) {
  // A file that names no reach at all can still be read this way, unless one reach was asked for.
  taking_ = !options_.reach || folded(*options_.reach) == "all";  // before any reach is named
}

bool GeometryFile::read_line() {
  // Gives the line that closed the last section once more, without reading on.
  if (held_) {
    held_ = false;
    return true;
  }
  return lines_.next(line_);
}

bool GeometryFile::takes(const Reach& reach) const {
  // Without a choice only the first reach is taken. This relies on start_reach having added the
  // reach before it asks; a second one makes check_choice fail at the end.
  if (!options_.reach) return reaches_.size() == 1;
  const std::string wanted = folded(*options_.reach);
  if (wanted == "all") return true;
  return wanted == folded(reach.river + "," + reach.reach) || wanted == folded(reach.reach);
}

void GeometryFile::start_reach() {
  const std::string_view names = std::string_view(line_).substr(kReachKey.size());
  reaches_.push_back({std::string(field(names, 0).first), std::string(field(names, 1).first), 0});
  taking_ = takes(reaches_.back());
}

void GeometryFile::start_section(Section& section) {
  const std::string_view rest = std::string_view(line_).substr(kSectionKey.size());
  const auto [type_text, type_at] = field(rest, 0);
  int type = 0;
  // If no number can be read, the type stays 0 and the entry is passed over as the structures are.
  std::from_chars(type_text.data(), type_text.data() + type_text.size(), type);
  if (type != 1) {
    if (taking_) ++structures_;
    return;
  }
  // Counted whether or not the reach is taken, so the reaches listed in a failure show their full
  // numbers of sections.
  if (!reaches_.empty()) ++reaches_.back().sections;
  if (!taking_) {
    ++other_sections_;
    return;
  }
  auto [rs, rs_at] = field(rest, 1);
  const Where where{lines_.number(), kSectionKey.size() + rs_at + 1};
  section.station_text = std::string(rs);
  // The star is dropped for the number but stays in station_text: "12.5*" is read as 12.5, which
  // at scale 0.001 gives station 0.0125.
  if (rs.ends_with('*')) rs.remove_suffix(1);
  const std::optional<double> river_station = read_value(trimmed(rs));
  if (!river_station) fail({Problem::not_a_number, where, section.station_text});
  section.station = *river_station * options_.station_scale;
  // Scaling can overflow even a finite number.
  if (!std::isfinite(section.station)) fail({Problem::not_a_number, where, section.station_text});
  section.where = where;
  // The caller may pass the same Section again; banks left over from the last one would hide that
  // this one has none.
  section.points.clear();
  section.left.reset();
  section.right.reset();
  open_ = true;
}

void GeometryFile::read_pairs(Section& section) {
  const std::string_view count_text = trimmed(std::string_view(line_).substr(kPairsKey.size()));
  std::size_t count = 0;
  const auto [end, error] = std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
  const Where where{lines_.number(), static_cast<std::size_t>(count_text.data() - line_.data()) + 1};
  // Twice the count must be a count too; memory grows only as pairs are read.
  if (error != std::errc() || end != count_text.data() + count_text.size() || count > (std::size_t{1} << 40)) {
    fail({Problem::not_a_number, where, std::string(count_text)});
  }
  const std::size_t values = count * 2;
  // A second block within one section replaces the first one's points.
  section.points.clear();
  std::size_t read = 0;
  // Kept outside the loops, like `read`, so that a pair may be split between two lines.
  double offset = 0.0;
  const auto short_of = [&] {
    Failure failure{Problem::pairs_short, where};
    failure.count = read / 2;
    failure.announced = count;
    fail(std::move(failure));
  };
  while (read < values) {
    // The end, or a line of the file's keys: the block ended before its pairs did.
    if (!lines_.next(line_) || line_.find('=') != std::string::npos) short_of();
    // Fields are cut by position, not by blanks: field 1 is columns 9 to 16. Six pairs are 12
    // values, ten on the first line and two on the second.
    for (std::size_t k = 0; k < kFieldsPerLine && read < values; ++k) {
      const std::size_t at = k * kFieldWidth;
      if (at >= line_.size()) break;
      const std::string_view cell = trimmed(std::string_view(line_).substr(at, kFieldWidth));
      // A blank field ends the line instead of counting as a value, and reading goes on with the
      // next line.
      if (cell.empty()) break;
      const std::optional<double> value = read_value(cell);
      if (!value) fail({Problem::not_a_number, {lines_.number(), at + 1}, std::string(cell)});
      const double metres = options_.scale == 1.0 ? *value : *value * options_.scale;
      if (read % 2 == 0) offset = metres;
      else section.points.push_back({offset, metres});
      ++read;
    }
  }
}

void GeometryFile::read_banks(Section& section) {
  const std::string_view rest = std::string_view(line_).substr(kBanksKey.size());
  for (std::size_t index = 0; index < 2; ++index) {
    const auto [text, at] = field(rest, index);
    const std::optional<double> value = read_value(text);
    // For "Bank Sta=12.5,x" the second field starts at 5 after the 9 characters of the key, so the
    // error names column 15.
    if (!value) fail({Problem::not_a_number, {lines_.number(), kBanksKey.size() + at + 1}, std::string(text)});
    (index == 0 ? section.left : section.right) = options_.scale == 1.0 ? *value : *value * options_.scale;
  }
}

void GeometryFile::check_choice() {
  if (!options_.reach) {
    if (reaches_.size() > 1) {
      Failure failure{Problem::several_reaches};
      failure.reaches = reaches_;
      fail(std::move(failure));
    }
    return;
  }
  if (folded(*options_.reach) == "all") return;
  // Rivers are gathered, not reaches: a reach name found in rivers A and B gives two and is
  // ambiguous, none means not found, and the same river listed twice still passes.
  std::set<std::string> rivers;
  for (const Reach& reach : reaches_) {
    if (takes(reach)) rivers.insert(folded(reach.river));
  }
  if (rivers.size() == 1) return;
  Failure failure{rivers.empty() ? Problem::reach_not_found : Problem::reach_ambiguous, {}, *options_.reach};
  failure.reaches = reaches_;
  fail(std::move(failure));
}

bool GeometryFile::next(Section& section) {
  for (;;) {
    if (!read_line()) {
      // The last section has no closing line. It is handed out first, and the call after it finds
      // the end again and checks the choice.
      if (open_) {
        open_ = false;
        break;
      }
      check_choice();
      return false;
    }
    const std::string_view line = line_;
    const bool ends = line.starts_with(kReachKey) || line.starts_with(kSectionKey);
    // The closing line must wait: handling it now would overwrite the finished section or change
    // `taking_`.
    if (ends && open_) {
      held_ = true;
      open_ = false;
      break;
    }
    if (line.starts_with(kReachKey)) start_reach();
    else if (line.starts_with(kSectionKey)) start_section(section);
    else if (open_ && line.starts_with(kPairsKey)) read_pairs(section);
    else if (open_ && line.starts_with(kBanksKey)) read_banks(section);
  }
  if (const std::size_t missing = missing_banks(section); missing != 0) {
    fail(counted(Problem::bank_missing, section.where, section.station_text, missing));
  }
  return true;
}

}  // namespace kirvel::import
