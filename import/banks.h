// A cross-section's banks, in one of three ways: the first value of its
// rows' bank columns; the offset of its row whose marker cell says the bank
// (좌안, 좌측, 좌, L, LB, left and 우안, 우측, 우, R, RB, right, or a text
// beginning with one); or a table of their own (--banks TABLE: station,
// left, right), which lists the cross-sections in the order of the points'.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "import/columns.h"
#include "import/lines.h"
#include "import/table_rows.h"

namespace kirvel::import {

enum class Mark { none, left, right };

// What the marker cell `text` (in `encoding`) says.
Mark mark_of(std::string_view text, Encoding encoding);

struct Banks {
  double left = 0.0;
  double right = 0.0;
};

// The --banks table, read along with the point table: one row a
// cross-section, in the same order.
class BankTable {
 public:
  BankTable(std::unique_ptr<input::ByteStream> bytes, std::optional<double> interval);
  // The banks of the next row, which must be for the station `kilometres`
  // (shown as `station`). Throws ImportError naming the bank table's line.
  Banks next(double kilometres, const std::string& station);

 private:
  Banks read(double kilometres, const std::string& station);
  Lines lines_;
  TableRows rows_;
  std::optional<double> interval_;
  std::optional<ColumnMap> map_;
  Row row_;
};

}  // namespace kirvel::import
