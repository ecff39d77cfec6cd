// The two files a conversion reads, written from imported cross-sections:
// in the coordinate data file the station, the point count and a line per
// point; in the normal-position file a line of four values, of which the
// conversion reads the second (the left bank) and the fourth (the right):
// the first and the third are written as 0. Every value is the shortest text that reads back
// to the same double, so converting them gives what the source's values give.
#pragma once

#include <string>

#include "import/section.h"

namespace kirvel::import {

// Appends the shortest text that reads back to `value`.
void append_value(std::string& text, double value);

// Appends what append_value(value) appends, taken from `text` (the digits
// `value` was read from) where they are a plain decimal: the same bytes,
// without formatting the number again.
void append_read_value(std::string& out, std::string_view text, double value);

// Appends `section` to the two files' texts, lines ending in CR LF: the
// point lines from section.point_lines where the reader wrote them.
void append_section(const Section& section, std::string& coordinates, std::string& normals);

}  // namespace kirvel::import
