// A point table read as cross-sections: one row a point, consecutive rows
// with the same station text one cross-section, in file order. A row whose
// station cell is empty goes on with the cross-section before it (a
// spreadsheet writes the station once); a row with neither offset nor
// elevation holds no point (it may still hold banks).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "import/banks.h"
#include "import/columns.h"
#include "import/section.h"
#include "import/stations.h"
#include "import/table_rows.h"

namespace kirvel::import {

struct TableOptions {
  std::optional<std::string> columns;   // --columns
  std::optional<double> interval;       // --station-interval, metres
  double scale = 1.0;                   // --units ft: kMetresPerFoot
  BankTable* banks = nullptr;           // --banks
};

class PointTable {
 public:
  PointTable(Lines& lines, TableOptions options);
  // The next cross-section, its banks found; false after the last.
  // Throws ImportError.
  bool next(Section& section);

  Encoding encoding() const { return rows_.encoding(); }
  std::size_t blank_rows() const { return rows_.blank_rows(); }
  // How many cross-sections' stations were read in each form (StationForm).
  const std::array<std::size_t, kStationForms>& forms() const { return forms_; }

 private:
  bool start();
  void add_row(Section& section);
  void find_banks(Section& section);
  double value(std::size_t index);
  TableRows rows_;
  TableOptions options_;
  ColumnMap map_;
  bool started_ = false;
  bool pending_ = false;  // row_ is read and not yet taken
  Row row_;
  std::string last_station_;
  std::array<std::size_t, kStationForms> forms_{};
  std::array<std::size_t, 2> mark_lines_{};  // the rows that marked the banks
};

}  // namespace kirvel::import
