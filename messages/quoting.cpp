#include "messages/quoting.h"

#include <charconv>
#include <string>

#include "input/source.h"
#include "messages/cp949.h"
#include "messages/phrases.h"

namespace kirvel::messages {
namespace {

constexpr std::string_view kEllipsis = cp949::text<"…">;
constexpr std::string_view kBytes = cp949::text<"바이트)">;
constexpr std::string_view kMoreBytes = cp949::text<"바이트 초과)">;

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// A code page 949 character of two bytes: a lead byte and a trail byte.
bool is_lead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool is_trail(unsigned char byte) {
  return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A) || (byte >= 0x81 && byte <= 0xFE);
}

unsigned char byte_at(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]); }

// The length of the well-formed UTF-8 character at `at`, or 0: an overlong
// form, a surrogate or a sequence cut short is none, as a terminal reads it.
std::size_t utf8_length(std::string_view text, std::size_t at) {
  const unsigned char lead = byte_at(text, at);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte_at(text, at + i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

// The character or byte at `at`, as the reader takes it: how many bytes,
// and whether they could act on a terminal and are shown escaped.
struct Unit {
  std::size_t bytes;
  bool escaped;
  std::size_t columns() const { return escaped ? 4 * bytes : bytes; }
};

Unit unit_at(std::string_view text, std::size_t at, platform::ShownAs as) {
  const unsigned char first = byte_at(text, at);
  if (is_control(first)) return {1, true};
  if (as == platform::ShownAs::utf8) {
    const std::size_t length = utf8_length(text, at);
    if (length == 0) return {1, false};
    // U+0080 to U+009F: the C1 controls.
    return {length, length == 2 && first == 0xC2 && byte_at(text, at + 1) <= 0x9F};
  }
  const auto is_c1 = [](unsigned char byte) { return byte >= 0x80 && byte <= 0x9F; };
  if (as == platform::ShownAs::eight_bit && is_c1(first)) return {1, true};
  if (at + 1 < text.size() && is_lead(first) && is_trail(byte_at(text, at + 1)) &&
      !(as == platform::ShownAs::eight_bit && is_c1(byte_at(text, at + 1)))) {
    return {2, false};
  }
  return {1, as == platform::ShownAs::cp949 && is_c1(first)};
}

// How many of the first bytes of `text` show in at most `columns`, not
// ending inside a character.
std::size_t cut_point(std::string_view text, std::size_t columns, platform::ShownAs as) {
  std::size_t at = 0;
  std::size_t used = 0;
  while (at < text.size()) {
    const Unit unit = unit_at(text, at, as);
    if (used + unit.columns() > columns) break;
    at += unit.bytes;
    used += unit.columns();
  }
  return at;
}

void append_escaped(std::string& to, std::string_view text, platform::ShownAs as) {
  constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t at = 0; at < text.size();) {
    const Unit unit = unit_at(text, at, as);
    for (std::size_t i = at; i < at + unit.bytes; ++i) {
      const unsigned char byte = byte_at(text, i);
      if (unit.escaped) to.append({'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]});
      else to.push_back(static_cast<char>(byte));
    }
    at += unit.bytes;
  }
}

}  // namespace

Shown shown_in_quotes(std::string_view text, platform::ShownAs as) {
  Shown shown;
  shown.length = text.size();
  shown.cut = cut_point(text, Shown::kLineColumns, as) < text.size();
  if (shown.cut) text = text.substr(0, cut_point(text, Shown::kShownColumns, as));
  append_escaped(shown.text, text, as);
  return shown;
}

std::string escaped(std::string_view text, platform::ShownAs as) {
  std::string shown;
  append_escaped(shown, text, as);
  return shown;
}

bool shown_as_given(std::string_view text, platform::ShownAs as) {
  if (cut_point(text, Shown::kLineColumns, as) < text.size()) return false;
  for (std::size_t at = 0; at < text.size();) {
    const Unit unit = unit_at(text, at, as);
    const bool character = as != platform::ShownAs::utf8 || byte_at(text, at) < 0x80 || unit.bytes > 1;
    if (unit.escaped || !character) return false;
    at += unit.bytes;
  }
  return true;
}

void quote(Words& words, std::string_view typed) {
  const Shown shown = shown_in_quotes(typed, words.shown_as());
  words.text("'");
  words.typed(shown.text);
  if (!shown.cut) return words.text("'");
  // The program keeps no more than that of a word.
  const bool more = shown.length > input::kMaxWordBytes;
  words.text(kEllipsis);
  words.text("'(");
  words.text(grouped(static_cast<std::int64_t>(more ? input::kMaxWordBytes : shown.length)));
  words.text(more ? kMoreBytes : kBytes);
}

void say_file(Words& words, std::string_view role, std::string_view name) {
  words.text(role);
  words.text(" ");
  quote(words, name);
}

void typed(platform::ConsoleStream& stream, std::string_view bytes) {
  stream.typed_escaped(escaped(bytes, stream.shown_as()));
}

void quote(platform::ConsoleStream& stream, std::string_view typed) {
  ConsoleWords words(stream);
  quote(words, typed);
}

}  // namespace kirvel::messages
