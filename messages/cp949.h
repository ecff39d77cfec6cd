// Korean texts written as Korean in the source, made into the code page 949
// bytes the program writes when it is compiled:
//
//   inline constexpr std::string_view kRecordFile = cp949::text<"출력화일">;
//
// `kirvel::cp949::text<"...">` is a std::string_view of bytes in static
// storage, made by the compiler: nothing is converted or allocated when the
// program runs. The literal is UTF-8 (the source is; adjacent literals join
// as usual) and may hold ASCII, which is kept as it is, any of the 11,172
// Hangul syllables, and the symbols, full-width forms and Hangul letters of
// rows A1 to A4 of KS X 1001 (cp949_tables.h). Anything else, or bytes
// that are not UTF-8 (a "\xC3" escape), does not compile: the error names
// not_in_code_page_949 or not_utf8.
//
// A syllable's bytes are computed, not looked up: code page 949 puts the
// 2,350 syllables of KS X 1001 at B0A1 to C8FE (trails A1-FE) and the other
// 8,822 in the extension (leads 81-A0 with trails 41-5A, 61-7A, 81-FE, then
// leads A1-C6 with trails 41-5A, 61-7A, 81-A0), each group in Unicode order.
// So one bit a syllable, whether it is in KS X 1001, gives its rank in its
// group and from that its two bytes. tools/cp949_tables.py checks that rule
// against Python's codec for every syllable when it writes the bits, and
// tests/cp949_test.cpp checks every result against iconv.
//
// Cost: a file of 200 texts of about 22 syllables each takes GCC 12 about
// 0.3 s longer to compile than the same texts as escaped bytes, clang 14
// about 2 s (its constant evaluation is slower); the program is the same.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "messages/cp949_tables.h"

namespace kirvel::cp949 {

// One character's bytes: `length` is 0 when code page 949 (as far as the
// tables go) has no bytes for it.
struct Code {
  char bytes[2]{};
  std::size_t length = 0;
};

namespace detail {

inline constexpr char32_t kFirstSyllable = 0xAC00;
inline constexpr char32_t kLastSyllable = 0xD7A3;
inline constexpr std::uint32_t kTrails = 178;             // 41-5A, 61-7A, 81-FE
inline constexpr std::uint32_t kShortTrails = 84;         // 41-5A, 61-7A, 81-A0
inline constexpr std::uint32_t kFullLeads = 0xA1 - 0x81;  // 81-A0
inline constexpr std::size_t kWords = std::size(tables::kKsSyllables);

// ranks[w]: the KS X 1001 syllables in the words before word w.
struct Ranks {
  std::uint16_t ranks[kWords + 1]{};
};
inline constexpr Ranks kRanks = [] {
  Ranks r;
  for (std::size_t w = 0; w < kWords; ++w)
    r.ranks[w + 1] = static_cast<std::uint16_t>(r.ranks[w] + std::popcount(tables::kKsSyllables[w]));
  return r;
}();
static_assert(kRanks.ranks[kWords] == 25 * 94, "KS X 1001 has 2,350 syllables: rows B0 to C8, 94 each");
static_assert(kWords * 64 >= kLastSyllable - kFirstSyllable + 1);

constexpr char byte(std::uint32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); }

constexpr std::uint32_t trail(std::uint32_t index) {
  if (index < 26) return 0x41 + index;
  if (index < 52) return 0x61 + (index - 26);
  return 0x81 + (index - 52);
}

constexpr Code two(std::uint32_t lead, std::uint32_t trail_byte) { return {{byte(lead), byte(trail_byte)}, 2}; }

constexpr Code syllable(char32_t c) {
  const std::uint32_t k = static_cast<std::uint32_t>(c - kFirstSyllable);
  const std::uint64_t word = tables::kKsSyllables[k / 64];
  const std::uint64_t bit = std::uint64_t{1} << (k % 64);
  const std::uint32_t rank = kRanks.ranks[k / 64] + static_cast<std::uint32_t>(std::popcount(word & (bit - 1)));
  if ((word & bit) != 0) return two(0xB0 + rank / 94, 0xA1 + rank % 94);
  std::uint32_t e = k - rank;  // rank among the syllables of the extension
  if (e < kFullLeads * kTrails) return two(0x81 + e / kTrails, trail(e % kTrails));
  e -= kFullLeads * kTrails;
  return two(0xA1 + e / kShortTrails, trail(e % kShortTrails));
}

}  // namespace detail

// The bytes of one Unicode character.
constexpr Code encode(char32_t c) {
  if (c < 0x80) return {{detail::byte(c)}, 1};
  if (c >= detail::kFirstSyllable && c <= detail::kLastSyllable) return detail::syllable(c);
  const auto* found = std::lower_bound(std::begin(tables::kSymbols), std::end(tables::kSymbols), c,
                                       [](const tables::Symbol& s, char32_t code) { return s.code < code; });
  if (found == std::end(tables::kSymbols) || found->code != c) return {};
  return detail::two(found->bytes >> 8u, found->bytes & 0xFFu);
}

// One character read from UTF-8: `length` bytes (0 when they are not UTF-8:
// cut short, a stray continuation byte, an overlong form, a surrogate, or
// beyond U+10FFFF).
struct Decoded {
  char32_t code = 0;
  std::size_t length = 0;
};

constexpr Decoded decode_utf8(const char* text, std::size_t size) {
  if (size == 0) return {};
  const std::uint32_t first = static_cast<unsigned char>(text[0]);
  if (first < 0x80) return {first, 1};
  std::size_t length = 0;
  std::uint32_t code = 0;
  std::uint32_t least = 0;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2, code = first & 0x1F, least = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, code = first & 0x0F, least = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, code = first & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (size < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint32_t next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return {};
    code = code << 6 | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {code, length};
}

constexpr Decoded decode_utf8(std::string_view text) { return decode_utf8(text.data(), text.size()); }

// Whether all of `text` is UTF-8.
constexpr bool is_utf8(std::string_view text) {
  while (!text.empty()) {
    const Decoded decoded = decode_utf8(text);
    if (decoded.length == 0) return false;
    text.remove_prefix(decoded.length);
  }
  return true;
}

enum class Result { converted, not_utf8, not_in_code_page_949 };

struct Converted {
  Result result = Result::converted;
  std::size_t size = 0;  // the bytes written (before the character that stopped it)
};

// Converts UTF-8 text into `out`, which has room for twice its bytes; stops
// at the first character that cannot be converted.
constexpr Converted convert(std::string_view utf8, char* out) {
  const char* in = utf8.data();
  std::size_t left = utf8.size();
  std::size_t size = 0;
  while (left != 0) {
    const Decoded decoded = decode_utf8(in, left);
    if (decoded.length == 0) return {Result::not_utf8, size};
    const Code code = encode(decoded.code);
    if (code.length == 0) return {Result::not_in_code_page_949, size};
    out[size++] = code.bytes[0];
    if (code.length == 2) out[size++] = code.bytes[1];
    in += decoded.length;
    left -= decoded.length;
  }
  return {Result::converted, size};
}

namespace detail {

static_assert(std::string_view{"\u00E9"} == "\xC3\xA9", "string literals must be UTF-8 (-fexec-charset=UTF-8)");

// A string literal as a template argument.
template <std::size_t N>
struct Utf8 {
  char chars[N]{};
  consteval Utf8(const char (&literal)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = literal[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

// Not constexpr: reaching one of these while a text is compiled stops the
// build, and the compiler's message names it.
inline void not_utf8() {}
inline void not_in_code_page_949() {}

// The converted size of UTF-8 text that converts: one byte for ASCII, two
// for any other character. Text that does not convert never writes more:
// each byte written belongs to a character counted here.
template <std::size_t N>
consteval std::size_t converted_size(const Utf8<N>& utf8) {
  std::size_t size = 0;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    const auto b = static_cast<unsigned char>(utf8.chars[i]);
    size += b < 0x80 ? 1 : b >= 0xC0 ? 2 : 0;
  }
  return size;
}

// The bytes, and a zero after them.
template <std::size_t size>
struct Bytes {
  char bytes[size + 1]{};
};

template <std::size_t size, std::size_t N>
consteval Bytes<size> converted(const Utf8<N>& utf8) {
  Bytes<size> out;
  const Converted c = convert(utf8.view(), out.bytes);
  if (c.result == Result::not_utf8) not_utf8();
  if (c.result == Result::not_in_code_page_949) not_in_code_page_949();
  return out;
}

template <Utf8 S>
inline constexpr auto kBytes = converted<converted_size(S)>(S);

}  // namespace detail

// The code page 949 bytes of a UTF-8 literal, made when the program is compiled.
template <detail::Utf8 S>
inline constexpr std::string_view text{detail::kBytes<S>.bytes, std::size(detail::kBytes<S>.bytes) - 1};

}  // namespace kirvel::cp949
