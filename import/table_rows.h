// The rows of a point table, one at a time: cells separated by commas, tabs
// or semicolons (whichever the header row holds most of) or by blanks;
// a cell in double quotes may hold the separator, a line end, and a quote
// written twice (""), as spreadsheets write them. A row of blank cells only
// is skipped and counted. Each cell keeps its line and its column.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "import/lines.h"
#include "import/table_text.h"

namespace kirvel::import {

enum class Separator { comma, tab, semicolon, blanks };

struct Cell {
  std::string text;  // without the quotes around it, blanks around it removed
  std::size_t column = 0;  // 1-based number of the cell in its row
};

struct Row {
  std::vector<Cell> cells;
  std::size_t line = 0;  // where the row begins
  // The cell at 0-based `index`, or an empty one.
  const std::string& text(std::size_t index) const;
};

// Splits one row's `line` by `separator`. Returns false when a quote is
// still open at its end: the row goes on in the next line, which the caller
// appends after a LF.
bool split_row(std::string_view line, Separator separator, std::vector<Cell>& cells);

// The separator a header row uses: the most frequent of tab, semicolon and
// comma outside quotes, else blanks.
Separator separator_of(std::string_view header);

class TableRows {
 public:
  explicit TableRows(Lines& lines) : lines_(lines) {}
  // The next row that is not blank; false at the end. The first sets the
  // encoding and the separator.
  bool next(Row& row);
  Separator separator() const { return separator_; }
  Encoding encoding() const { return encoding_; }
  std::size_t blank_rows() const { return blank_rows_; }

 private:
  Lines& lines_;
  bool started_ = false;
  Separator separator_ = Separator::comma;
  Encoding encoding_ = Encoding::utf8;
  std::size_t blank_rows_ = 0;
  std::string line_;
};

}  // namespace kirvel::import
