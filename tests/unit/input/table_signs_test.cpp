// The signs that a file stopped in is a spreadsheet's table, and text cut
// back to whole characters, driven directly.
#include "input/table_signs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kirvel::input {
namespace {

TEST(TableSigns, WhatTheStopsTextSaysOfTheFile) {
  struct Case {
    std::string found;
    bool first_value;
    bool ends_line;  // the found text runs to the end of its line
    TableSign sign;
  };
  const std::vector<Case> cases = {
      {"\xEF\xBB\xBF" "3.200", true, false, TableSign::byte_order_mark},
      {"\xEF\xBB\xBF\xEC\xB8\xA1\xEC\xA0\x90,", true, false, TableSign::byte_order_mark},  // then a header
      {"\xEF\xBB\xBF" "3.200", false, false, TableSign::none},  // not where the file starts
      {"\xEC\xB8\xA1\xEC\xA0\x90,\xEA\xB1\xB0\xEB\xA6\xAC", true, false, TableSign::header_row},  // 측점,거리 in UTF-8
      {"\xC3\xF8\xC1\xA1,\xB0\xC5\xB8\xAE", true, false, TableSign::header_row},                  // in code page 949
      {"station,offset", true, false, TableSign::header_row},
      {"Station", true, false, TableSign::header_row},
      {"\"\xEC\xB8\xA1\xEC\xA0\x90\"", true, false, TableSign::header_row},  // a quoted cell
      {"station", false, false, TableSign::none},  // a word after values is a wrong value
      {"#3.2", true, false, TableSign::none},
      // UTF-16 text, as a spreadsheet's "Unicode text" is saved: no header this program can show.
      {std::string("\xFF\xFE" "3\0.\0", 6), true, false, TableSign::none},
      {std::string("\xFE\xFF\0" "3", 4), true, false, TableSign::none},
      {"\x80", true, false, TableSign::none},
      {"", true, false, TableSign::none},
      {",3,0,45", false, false, TableSign::comma},
      {",,", false, false, TableSign::comma},
      {",200;3;0", false, false, TableSign::semicolon},  // decimal commas, semicolons between
      {";3;0", false, false, TableSign::semicolon},
      {";", false, false, TableSign::semicolon},
      // One comma and digits before more values on the line: a decimal comma (5,5 6).
      {",5", false, false, TableSign::none},
      {",", false, false, TableSign::none},
      // One comma and the rest of its line: a line of two cells (3.200,3).
      {",3", false, true, TableSign::comma},
      {",", false, true, TableSign::comma},
      {"x", false, true, TableSign::none},
      {",3,0", true, true, TableSign::none},  // no number before it
      {"3,0,1", false, false, TableSign::none},
      {"-", false, false, TableSign::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table_sign(c.found, c.first_value, c.ends_line), c.sign)
        << c.found << (c.first_value ? " first" : "") << (c.ends_line ? " to the line end" : "");
  }
}

TEST(TableSigns, TextIsCutBackToItsLastWholeCharacter) {
  struct Case {
    std::string text;
    std::string whole;
  };
  const std::vector<Case> cases = {
      {"station,offset", "station,offset"},
      {"", ""},
      // 측점,거리,표 in UTF-8, the last character cut after one or two of its three bytes.
      {"\xEC\xB8\xA1\xEC\xA0\x90,\xEA\xB1\xB0\xEB\xA6\xAC,\xED\x91", "\xEC\xB8\xA1\xEC\xA0\x90,\xEA\xB1\xB0\xEB\xA6\xAC,"},
      {"\xEC\xB8\xA1\xED", "\xEC\xB8\xA1"},
      {"\xEC\xB8\xA1\xEC\xA0\x90", "\xEC\xB8\xA1\xEC\xA0\x90"},
      // 측점,거리,표고,좌 in code page 949, cut after the first byte of 좌.
      {"\xC3\xF8\xC1\xA1,\xB0\xC5\xB8\xAE,\xC7\xA5\xB0\xED,\xC1", "\xC3\xF8\xC1\xA1,\xB0\xC5\xB8\xAE,\xC7\xA5\xB0\xED,"},
      {"\xC3\xF8\xC1\xA1", "\xC3\xF8\xC1\xA1"},
      // A code page 949 character whose second byte is an ASCII letter (똠 is 8C 63).
      {"\x8C\x63\x8C", "\x8C\x63"},
      {"ab\xC3", "ab"},  // a lone lead byte at the end, either way
  };
  for (const Case& c : cases) EXPECT_EQ(whole_characters(c.text), c.whole) << c.text;
}

}  // namespace
}  // namespace kirvel::input
