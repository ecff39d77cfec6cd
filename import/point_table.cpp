/*
 * Groups consecutive table rows into cross-sections, looking one row ahead: `row_` is the row not
 * yet used and `pending_` says whether there is one. The first call of next maps the header. Banks
 * come from a bank table if one is given, otherwise from the bank columns or marker cells seen
 * while the rows are added.
 */
#include "import/point_table.h"

#include "import/failure.h"
#include "import/survey_writer.h"
#include "import/values.h"

namespace kirvel::import {

PointTable::PointTable(Lines& lines, TableOptions options) : rows_(lines), options_(std::move(options)) {}

// False both for a source without a header and for a header without rows, so either gives no
// sections rather than an error.
bool PointTable::start() {
  started_ = true;
  Row header;
  if (!rows_.next(header)) return false;
  map_ = map_columns(header, rows_.encoding(), options_.columns);
  pending_ = rows_.next(row_);
  return pending_;
}

// The number in cell `index` of the current row, in metres.
double PointTable::value(std::size_t index) {
  const std::string& text = row_.text(index);
  const std::optional<double> read = read_value(text, rows_.separator() == Separator::semicolon);
  if (!read) fail({Problem::not_a_number, {row_.line, index + 1}, as_utf8(text, rows_.encoding())});
  return options_.scale == 1.0 ? *read : *read * options_.scale;
}

void PointTable::add_row(Section& section) {
  const bool offset = !row_.text(map_.offset).empty();
  const bool elevation = !row_.text(map_.elevation).empty();
  const std::optional<std::size_t> marker = map_.marker;
  const Mark mark = marker ? mark_of(row_.text(*marker), rows_.encoding()) : Mark::none;
  if (offset != elevation || (mark != Mark::none && !offset)) {
    // With only the offset filled in, the elevation's column is named and the count is 1. With
    // only the elevation, or a marker on a row with neither, it is the offset's column and 0. An
    // unmarked row with neither adds no point.
    const std::size_t empty = offset ? map_.elevation : map_.offset;
    fail(counted(Problem::value_missing, {row_.line, empty + 1}, {}, offset ? 1u : 0u));
  }
  if (offset) {
    const input::Point point{value(map_.offset), value(map_.elevation)};
    section.points.push_back(point);
    // The digits are at hand: the point's line is written from them.
    if (options_.scale == 1.0 && rows_.separator() != Separator::semicolon) {
      // Scaled values would no longer match their source digits, and a semicolon table may write
      // decimal commas, so `point_lines` stays empty in both cases.
      append_read_value(section.point_lines, row_.text(map_.offset), point.x);
      section.point_lines += ' ';
      append_read_value(section.point_lines, row_.text(map_.elevation), point.y);
      section.point_lines += "\r\n";
    }
  }
  // With a bank table, bank columns and markers set nothing, though a marked row still needed its
  // offset above.
  if (options_.banks != nullptr) return;
  // The first filled cell of the section wins; later ones are not even read.
  if (map_.left && !section.left && !row_.text(*map_.left).empty()) section.left = value(*map_.left);
  if (map_.right && !section.right && !row_.text(*map_.right).empty()) section.right = value(*map_.right);
  if (mark == Mark::none) return;
  std::optional<double>& bank = mark == Mark::left ? section.left : section.right;
  std::size_t& marked = mark_lines_[mark == Mark::left ? 0 : 1];
  // Holds the line of the section's first marker row for this bank, or 0. It is kept apart from
  // the bank itself, so a second marker is refused even where a column gave the value.
  if (marked != 0) {
    fail(counted(Problem::bank_twice, {row_.line, *marker + 1}, section.station_text, mark == Mark::left ? 1u : 2u));
  }
  marked = row_.line;
  // A bank already set, by this row's column or an earlier one, is kept. The last point is this
  // row's own, because a marked row without an offset was refused above.
  if (!bank) bank = section.points.back().x;
}

void PointTable::find_banks(Section& section) {
  if (options_.banks != nullptr) {
    // Uses up one row of the bank table, so this must run exactly once per section, after its
    // station is set.
    const Banks banks = options_.banks->next(section.station, section.station_text);
    section.left = options_.scale == 1.0 ? banks.left : banks.left * options_.scale;
    section.right = options_.scale == 1.0 ? banks.right : banks.right * options_.scale;
    return;
  }
  if (const std::size_t missing = missing_banks(section); missing != 0) {
    fail(counted(Problem::bank_missing, section.where, section.station_text, missing));
  }
}

bool PointTable::next(Section& section) {
  if (!started_ && !start()) return false;
  if (!pending_) return false;
  section.points.clear();
  section.point_lines.clear();
  section.left.reset();
  section.right.reset();
  mark_lines_ = {};
  const std::string& station = row_.text(map_.station);
  section.where = {row_.line, map_.station + 1};
  // Can only concern the first data row, since later rows with an empty station join the section
  // before them.
  if (station.empty()) fail({Problem::no_station, section.where});
  const StationRead read = read_station(station, options_.interval);
  section.station_text = as_utf8(station, rows_.encoding());
  if (read.outcome == StationRead::Outcome::unknown) fail({Problem::station_form, section.where, section.station_text});
  if (read.outcome == StationRead::Outcome::needs_interval) {
    fail({Problem::station_interval, section.where, section.station_text});
  }
  section.station = read.kilometres;
  // A copy, because `station` refers into `row_`, which the loop below overwrites.
  last_station_ = station;
  do {
    add_row(section);
    pending_ = rows_.next(row_);
  } while (pending_ && (row_.text(map_.station).empty() || row_.text(map_.station) == last_station_));
  find_banks(section);
  // Reached only once the section is complete, so one that failed is not counted.
  ++forms_[static_cast<std::size_t>(read.form)];
  return true;
}

}  // namespace kirvel::import
