// The way from a point table to the two input files: the names suggested
// beside a table for the files `kirvel --import` writes, the command safe to
// paste, and the words of a stop in a file that is such a table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "input/table_signs.h"
#include "messages/quoting.h"

namespace kirvel::messages {

// `name` without its extension: "data/out.txt" gives "data/out"; a dot that
// starts the name (".survey") or one in a folder's name marks none.
std::string_view without_extension(std::string_view name);

// The input files suggested beside `table`: "s.csv" gives "s.coord.txt" and
// "s.normal.txt".
struct SuggestedNames {
  std::string coordinates;
  std::string normals;
};
SuggestedNames suggested_names(std::string_view table);

// The operands of "kirvel --import TABLE COORD NORMAL" with the names above,
// each written so that pasted at a prompt it is that name (shell_words.h),
// when what `as` shows of the table's name is the name itself; else none.
std::optional<std::array<std::string, 3>> import_operands(std::string_view table, platform::ShownAs as);

// "kirvel --import " and the operands, as typed words; false (nothing said)
// when they cannot be given to paste.
bool say_import_command(Words& words, std::string_view table);

// What the stop found, in place of "읽어야 하는데 숫자가 아닌 ...": for a byte
// order mark or a header row what the file begins with, for a comma or
// semicolon what stands after the number (after "...을(를)").
void say_table_sign(Words& words, input::TableSign sign, std::string_view found);

// The sentence that ends such a stop's diagnostic: the file looks like a
// table, and the command that makes it into input files.
void say_import_hint(Words& words, std::string_view table);

}  // namespace kirvel::messages
