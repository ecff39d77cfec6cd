// Why an import stopped, and where: the line and column of the text to fix.
// The readers throw it; the command says it in words and removes what it wrote.
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace kirvel::import {

// 1-based. A table's column is the number of the cell in its row (as a
// spreadsheet shows it); a geometry file's is the character position.
struct Where {
  std::size_t line = 0;
  std::size_t column = 0;
};

enum class Problem {
  read_failed,          // the system could not read on (`error`)
  line_too_long,        // longer than kMaxLineBytes
  quote_not_closed,     // a quoted cell that runs to the end of the file
  header_unmapped,      // `names`: the header's; `wanted`: what was looked for
  column_not_found,     // --columns names `cell`, which the header lacks
  columns_refused,      // --columns is not 3 or 5 names
  not_a_number,         // `cell`
  value_missing,        // `cell`: the offset or the elevation is empty while the other is not
  no_station,           // the first point row has an empty station
  station_form,         // `cell` is no station form this reads
  station_interval,     // `cell` counts intervals; --station-interval was not given
  bank_missing,         // `cell`: the station of the cross-section without both; `count`: 1 left, 2 right, 3 both
  bank_twice,           // `cell`: the station; a second marker row for one bank (`count` as above)
  bank_table_ended,     // the --banks table ends before the cross-section at `cell`
  bank_table_station,   // its row is for the station `names[0]`, not the cross-section at `cell`
  no_sections,          // nothing to write
  pairs_short,          // `#Sta/Elev= n` announced more pairs than its block holds; `count` the pairs found
  several_reaches,      // `reaches`: each "river,reach" and its cross-sections
  reach_not_found,      // --reach `cell` is none of `reaches`
  reach_ambiguous,      // --reach `cell` names a reach of several rivers
};

struct Reach {
  std::string river;
  std::string reach;
  std::size_t sections = 0;
};

struct Failure {
  Problem problem;
  Where where{};
  // The texts concerned, in UTF-8 (a table's decoded; a geometry file's as it holds them).
  std::string cell{};
  std::vector<std::string> names{};  // the header's names
  std::vector<std::string> wanted{};
  std::vector<Reach> reaches{};
  std::size_t count = 0;
  std::size_t announced = 0;  // pairs_short: the pairs the block announced
  int error = 0;
  bool bank_table = false;  // in the --banks table, not the source
};

// A failure with a count (what it counts, its Problem says).
inline Failure counted(Problem problem, Where where, std::string cell, std::size_t count) {
  Failure failure{problem, where, std::move(cell)};
  failure.count = count;
  return failure;
}

class ImportError : public std::exception {
 public:
  explicit ImportError(Failure failure) : failure_(std::move(failure)) {}
  const Failure& failure() const { return failure_; }
  Failure& failure() { return failure_; }
  const char* what() const noexcept override { return "import stopped"; }

 private:
  Failure failure_;
};

[[noreturn]] inline void fail(Failure failure) { throw ImportError(std::move(failure)); }

}  // namespace kirvel::import
