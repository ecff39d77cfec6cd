// Reading back a record file the conversion wrote: every field the reader
// gives must be the field written for the values the conversion read, text
// for text and value for value. Shared by the reader's tests and the
// conversion fuzzer.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "input/sections.h"
#include "input/source.h"
#include "records/field.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "records/section_records.h"
#include "tests/support/memory_stream.h"

namespace kirvel::testing {

namespace round_trip_detail {

// For an all-blank text find_first_not_of gives npos, which substr would throw on; clamping it to
// the size makes the result an empty string instead.
inline std::string trimmed(std::string text) { return text.substr(std::min(text.find_first_not_of(' '), text.size())); }

// Formats through the writer's own append_decimal, then drops the leading blanks, so what is
// compared with the reader's text is the number without its padding.
inline std::string decimal_text(double value, int width, int decimals) {
  std::string text;
  records::append_decimal(text, value, width, decimals);
  return trimmed(std::move(text));
}

inline std::string integer_text(std::int32_t value, int width) {
  std::string text;
  records::append_integer(text, value, width);
  return trimmed(std::move(text));
}

// The value the text stands for, as the reader must give it.
inline bool same_value(std::string_view text, double read) {
  // The expected value is parsed from the written text, not taken from the original double,
  // because the decimals cut off in writing cannot come back: 1.234 written as 1.23 must read as
  // 1.23.
  double expected = 0;
  std::from_chars(text.data(), text.data() + text.size(), expected);
  // NaN equals nothing, itself included, so it needs its own test. The sign bits are compared
  // because -0.0 == 0.0 holds: a text of -0.00 must read back as -0.0.
  return std::isnan(expected) ? std::isnan(read) : expected == read && std::signbit(expected) == std::signbit(read);
}

}  // namespace round_trip_detail

// Empty when `records`, written from the two files' text for `sections`
// cross-sections, reads back field for field; else what differs first.
inline std::string round_trip_mismatch(std::string_view coordinates, std::string_view normals, std::int32_t sections,
                                       std::string_view records) {
  using namespace round_trip_detail;
  const records::ReadResult read = records::read_records(records);
  if (read.problem) return "not read back: line " + std::to_string(read.problem->line);
  const auto& got = read.contents.sections;
  // A negative count means no sections. Cast directly to size_t it would become a huge number.
  const std::size_t expected_count = sections > 0 ? static_cast<std::size_t>(sections) : 0;
  if (got.size() != expected_count) return "read " + std::to_string(got.size()) + " sections";
  if (read.contents.title != "  XX\xC3\xB5          DEZEZA     RUZ") return "title";
  if (read.contents.pages != records::page_count(sections)) return "page count";

  // Both sources live across the whole loop below, each pass moving them on by one section, so the
  // sections must be visited in file order.
  input::TextSource coordinate_source(std::make_unique<input::MemoryStream>(std::string(coordinates), input::kWhole));
  input::TextSource normal_source(std::make_unique<input::MemoryStream>(std::string(normals), input::kWhole));
  input::CrossSection section;
  input::NormalPositions positions;
  for (std::size_t k = 0; k < got.size(); ++k) {
    input::read_cross_section(coordinate_source, section);
    input::read_normal_positions(normal_source, positions);
    const records::ReadSection& s = got[k];
    const std::string where = "section " + std::to_string(k + 1) + ": ";
    const records::StationParts parts = records::split_station(section.station);
    // The six X1 fields in record order, with the station split over the first two and a constant
    // zero in the last.
    const std::string x1[6] = {integer_text(parts.whole, 6),       decimal_text(parts.thousandths, 8, 0),
                               decimal_text(positions.left, 8, 2), decimal_text(positions.right, 8, 2),
                               integer_text(section.point_count, 8), decimal_text(0, 8, 0)};
    for (std::size_t f = 0; f < 6; ++f) {
      if (s.x1_texts[f] != x1[f]) return where + "X1 field " + std::to_string(f + 1) + " reads " + std::string(s.x1_texts[f]);
    }
    if (s.whole != parts.whole || s.point_count != section.point_count) return where + "X1 integers";
    // The texts already match at this point, so x1 can stand for what the reader was given when
    // its values are checked.
    if (!same_value(x1[1], s.thousandths) || !same_value(x1[2], s.left) || !same_value(x1[3], s.right) ||
        !same_value(x1[5], s.last)) {
      return where + "X1 values";
    }
    // A zero or negative point count in the input must give a section without points, not a
    // wrapped size.
    const std::size_t points = section.point_count > 0 ? static_cast<std::size_t>(section.point_count) : 0;
    if (s.points.size() != points || s.point_texts.size() != points) return where + "point count";
    for (std::size_t i = 0; i < points; ++i) {
      const input::Point p = section.point(static_cast<std::int64_t>(i));
      // The first point of every group of five (i = 0, 5, 10) has an x field of 6 columns instead
      // of 8.
      const std::string x = decimal_text(p.x, i % 5 == 0 ? 6 : 8, 2), y = decimal_text(p.y, 8, 2);
      if (s.point_texts[i][0] != x || s.point_texts[i][1] != y) return where + "point " + std::to_string(i + 1) + " texts";
      if (!same_value(x, s.points[i].x) || !same_value(y, s.points[i].y)) return where + "point " + std::to_string(i + 1);
    }
  }
  return {};
}

}  // namespace kirvel::testing
