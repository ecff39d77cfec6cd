// Reading a record file of this program's layout back into cross-sections:
// the six header records, per cross-section an X1 record and its GR records,
// then ED. Fields are read by their columns. A field wider than its columns
// (written whole, shifting the rest of its line) is read too: a field with
// decimals ends that many digits after its full stop, a whole number at its
// last digit. So every record file the program writes reads back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "input/sections.h"

namespace kirvel::records {

// One cross-section as its records hold it. The texts are the fields as
// written, without their leading blanks; they point into the bytes read.
struct ReadSection {
  std::size_t line = 0;  // the line of its X1 record, from 1
  std::int32_t whole = 0;
  double thousandths = 0.0;
  double left = 0.0;
  double right = 0.0;
  std::int32_t point_count = 0;
  double last = 0.0;  // the X1 record's sixth field, which the program writes as 0
  // whole, thousandths, left, right, point count, last
  std::array<std::string_view, 6> x1_texts;
  std::vector<input::Point> points;
  std::vector<std::array<std::string_view, 2>> point_texts;  // x and y of each point

  double station() const { return whole + thousandths / 1000; }
};

struct RecordContents {
  std::string_view title;  // the TN record after its identifier, as code page 949 bytes
  std::int32_t pages = 0;  // the SN record's page count
  std::vector<ReadSection> sections;
};

// Where and why a file is not a record file of this layout.
struct ReadProblem {
  enum class Kind {
    not_a_record_file,  // the first line is no TN record
    header_differs,     // a header record is not the program's
    field_unreadable,   // a field of `record` starting at `column`
    fields_left_over,   // more on the line from `column` on
    expected_section,   // neither X1 nor ED
    expected_points,    // the GR record of section `section` is missing
    no_end_record,      // the file ends before ED
    after_end,          // more after ED
  };
  Kind kind = Kind::not_a_record_file;
  std::size_t line = 0;         // from 1
  std::string_view record;      // "X1", "GR", or the header record expected
  int field = 0;                // from 1, within the record after its identifier
  std::size_t column = 0;       // from 1
  std::int32_t section = 0;     // from 1, for expected_points
  double station = 0.0;         // that section's
};

struct ReadResult {
  RecordContents contents;  // what was read before any problem
  std::optional<ReadProblem> problem;
};

// Lines end in CR LF (LF alone is taken too); ED may be followed by one line end.
ReadResult read_records(std::string_view bytes);

}  // namespace kirvel::records
