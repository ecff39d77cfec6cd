#include "input/table_signs.h"

#include <cstddef>
#include <optional>

namespace kirvel::input {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// How many bytes the UTF-8 character starting with `lead` takes; 0 for a
// byte that starts none.
std::size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of `text` up to its last whole UTF-8 character, or none when
// a byte before that is no UTF-8.
std::optional<std::size_t> utf8_whole(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = utf8_length(static_cast<unsigned char>(text[at]));
    if (length == 0) return std::nullopt;
    std::size_t k = 1;
    while (k < length && at + k < text.size() && is_continuation(text[at + k])) ++k;
    if (at + k == text.size() && k < length) return at;  // cut off at the end
    if (k < length) return std::nullopt;
    at += length;
  }
  return at;
}

// The same for code page 949: a lead byte from 0x81 up takes the next byte.
std::size_t cp949_whole(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = static_cast<unsigned char>(text[at]) >= 0x81 ? 2 : 1;
    if (at + length > text.size()) break;
    at += length;
  }
  return at;
}

// Whether `text` starts with a character beyond ASCII: a whole UTF-8 one, or
// a code page 949 one (a lead byte from 0x81 to 0xFE and a trail byte that
// is a Latin letter or from 0x81 to 0xFE).
bool starts_with_character(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = utf8_length(lead);
  if (length > 1 && text.size() >= length) {
    std::size_t k = 1;
    while (k < length && is_continuation(text[k])) ++k;
    if (k == length) return true;
  }
  if (lead < 0x81 || lead > 0xFE || text.size() < 2) return false;
  const auto trail = static_cast<unsigned char>(text[1]);
  return is_ascii_letter(text[1]) || (trail >= 0x81 && trail <= 0xFE);
}

}  // namespace

TableSign table_sign(std::string_view found, bool first_value, bool ends_line) {
  if (found.empty()) return TableSign::none;
  if (first_value) {
    if (found.starts_with(kByteOrderMark)) return TableSign::byte_order_mark;
    // A header's first name, perhaps between double quotes as spreadsheets
    // write a cell: a letter of the Latin alphabet, or a character beyond
    // ASCII (Hangul), in UTF-8 or code page 949. No number starts so; nor
    // does UTF-16 text, whose byte order mark is no character of either.
    const std::string_view name = found.starts_with('"') ? found.substr(1) : found;
    return !name.empty() && (is_ascii_letter(name[0]) || starts_with_character(name)) ? TableSign::header_row
                                                                                      : TableSign::none;
  }
  if (found[0] != ',' && found[0] != ';') return TableSign::none;
  // Semicolons separate the cells where commas are the decimal mark
  // (3,200;3 stops at ",200;3"). A lone comma and digits followed by more
  // values on the line (5,5 6) read as a decimal comma in a file of
  // blank-separated values: a second comma, or the line ending after the
  // cell (3.200,3), says the commas separate cells.
  if (found.find(';') != std::string_view::npos) return TableSign::semicolon;
  if (found.find(',', 1) != std::string_view::npos || ends_line) return TableSign::comma;
  return TableSign::none;
}

std::string_view whole_characters(std::string_view text) {
  const std::optional<std::size_t> utf8 = utf8_whole(text);
  return text.substr(0, utf8 ? *utf8 : cp949_whole(text));
}

}  // namespace kirvel::input
