// Whether the values of a record line sit in their fields' columns. A value
// wider than its field is written whole and shifts the rest of its line:
// this program's reader follows the values, a reader of fixed columns reads
// each field's columns and so reads pieces of neighbouring values there.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/layout.h"

namespace kirvel::records {

struct FieldFit {
  int wide = -1;           // the first field (from 0) whose value ends past its columns; -1: none
  std::size_t column = 0;  // that field's first column, from 1 (the record's name takes columns 1 and 2)
  int width = 0;           // its width in columns
  // What a reader of fixed columns reads in each field's columns, blanks
  // trimmed, from the wide field on.
  std::vector<std::string> strict;
};

// `texts` are the values as read, views into `line`, one per field of
// `fields` (the fields after the record's two-column name).
FieldFit field_fit(std::string_view line, std::span<const Field> fields, std::span<const std::string_view> texts);

// The fields of a GR line of `pairs` pairs (at most kPairsPerLine).
std::span<const Field> pair_fields(int pairs);

}  // namespace kirvel::records
