// Which cell of a point table's rows holds what: found in the header row by
// the names of messages/table_names.h, ignoring case and blanks, or given
// with --columns STATION,OFFSET,ELEVATION[,LEFT,RIGHT] as header names or
// 1-based numbers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "import/table_rows.h"

namespace kirvel::import {

// 0-based indexes into a row's cells.
struct ColumnMap {
  std::size_t station = 0;
  std::size_t offset = 0;
  std::size_t elevation = 0;
  std::optional<std::size_t> left;
  std::optional<std::size_t> right;
  std::optional<std::size_t> marker;
};

// A name as compared: blanks removed, ASCII letters in lower case.
std::string folded(std::string_view name);

// Throws ImportError: header_unmapped (naming the header's names and those
// looked for), column_not_found or columns_refused for --columns.
ColumnMap map_columns(const Row& header, Encoding encoding, std::optional<std::string_view> columns);

// Only station, left and right: the header of a --banks table.
ColumnMap map_bank_columns(const Row& header, Encoding encoding);

}  // namespace kirvel::import
