// Signs, in the text where a coordinate data or normal-position file stopped
// being read, that the file is a table saved by a spreadsheet (a point
// table, which `kirvel --import` makes into the two input files) rather than
// values separated by blanks. Pure: decided from the stop's found text and
// whether it stood where the file's first value goes.
#pragma once

#include <string_view>

namespace kirvel::input {

enum class TableSign {
  none,             // an ordinary value that is no number
  byte_order_mark,  // the file begins with the UTF-8 byte order mark
  comma,            // commas between the numbers (3.200,0,45 or a line 3.200,3)
  semicolon,        // semicolons between the numbers (3,200;0;45)
  header_row,       // the file begins with a word: a header row (측점,거리,...)
};

// Whether the sign is what the file begins with (said in place of the value
// expected), rather than what follows a number.
inline bool begins_the_file(TableSign sign) {
  return sign == TableSign::byte_order_mark || sign == TableSign::header_row;
}

// `found` is the stop's text, `ends_line` that it ran to the end of its line
// (Stop::found_ends_line); `first_value` that no value of the file was read
// before it. Separators count only right after a number read, where the
// stop's text starts with one.
TableSign table_sign(std::string_view found, bool first_value, bool ends_line);

// The bytes of `text` up to the end of its last whole character: read as
// UTF-8 when all of it is UTF-8 but a character cut off at its end, else as
// code page 949, whose two-byte characters start with a byte from 0x81 up.
std::string_view whole_characters(std::string_view text);

}  // namespace kirvel::input
