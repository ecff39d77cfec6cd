// The point table of a record file: what `kirvel --export` writes and a
// spreadsheet opens as Korean text. UTF-8 with a byte order mark, comma
// separated, CR LF line ends (as Excel writes its own), the header
// 측점,거리,표고,좌안,우안, then one row per point: the station in kilometres,
// the point's offset and elevation, and the banks on the first row of each
// cross-section only. Each cell is the shortest text that reads back to the
// value of its field, so that the table made into input files again converts
// to the same fields.
#pragma once

#include <string>
#include <string_view>

#include "records/record_reader.h"

namespace kirvel::exporting {

// The byte order mark and the header row, with its line end.
// The source is UTF-8, and so are the table's literals (as the page's are).
inline constexpr std::string_view kTableStart =
    "\xEF\xBB\xBF"
    "측점,거리,표고,좌안,우안\r\n";

// The cell of a field written as `text`, with `decimals` decimals (-1: a
// whole number), that reads back as `value`.
std::string value_cell(std::string_view text, double value, int decimals);

// The station of an X1 record in kilometres with three decimals, from its
// whole part and thousandths as written.
std::string station_cell(const records::ReadSection& section);

// Appends the rows of one cross-section. One without points (a point count
// of 0 or below) still gets its row, with its station and banks and empty
// offset and elevation, so that no cross-section is lost.
void append_rows(std::string& table, const records::ReadSection& section);

}  // namespace kirvel::exporting
