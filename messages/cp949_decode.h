// Code page 949 read back: one character's bytes to its Unicode character,
// and text to UTF-8. A syllable is found from its bytes by the rule that
// cp949.h writes it with (its rank among the syllables of KS X 1001, or
// among the others in the extension); every other pair by the table of
// cp949_decode_tables.h. The program's own words are written in code page
// 949 and shown in UTF-8 on a UTF-8 terminal this way, and so are the names
// typed in code page 949, with no converter of the system's to load.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "messages/cp949.h"
#include "messages/cp949_decode_tables.h"

namespace kirvel::cp949 {

// One character read from code page 949 bytes: `length` bytes (0 when they
// start no character: a byte 80 or FF, a lead byte cut off at the end, a
// pair that has no character).
struct Read {
  char32_t code = 0;
  std::size_t length = 0;
};

namespace detail {

inline constexpr std::uint32_t kKsSyllables = 2350;
inline constexpr std::uint32_t kExtensionSyllables = 8822;

// The inverse of trail(): the place of a trail byte among the 178, or -1.
constexpr int trail_index(std::uint32_t t) {
  if (t >= 0x41 && t <= 0x5A) return static_cast<int>(t - 0x41);
  if (t >= 0x61 && t <= 0x7A) return static_cast<int>(t - 0x61 + 26);
  if (t >= 0x81 && t <= 0xFE) return static_cast<int>(t - 0x81 + 52);
  return -1;
}

// The syllable that is number `rank` among those of KS X 1001 (`in_ks`) or
// among the others.
constexpr char32_t syllable_of_rank(std::uint32_t rank, bool in_ks) {
  // Those of its kind before word w, which grows with w.
  const auto before = [in_ks](std::size_t w) {
    return in_ks ? std::uint32_t{kRanks.ranks[w]} : static_cast<std::uint32_t>(w * 64) - kRanks.ranks[w];
  };
  std::size_t low = 0;
  std::size_t high = kWords;  // before(low) <= rank < before(high)
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    (before(middle) <= rank ? low : high) = middle;
  }
  std::uint32_t left = rank - before(low);
  const std::uint64_t word = tables::kKsSyllables[low];
  for (std::uint32_t bit = 0;; ++bit) {
    if (((word >> bit & 1U) != 0) == in_ks && left-- == 0) {
      return kFirstSyllable + static_cast<char32_t>(low * 64 + bit);
    }
  }
}

constexpr Read other_pair(std::uint32_t lead, std::uint32_t trail_byte) {
  const auto bytes = static_cast<std::uint16_t>(lead << 8 | trail_byte);
  const auto* found = std::lower_bound(std::begin(tables::kOthers), std::end(tables::kOthers), bytes,
                                       [](const tables::Pair& pair, std::uint16_t b) { return pair.bytes < b; });
  if (found == std::end(tables::kOthers) || found->bytes != bytes) return {};
  return {found->code, 2};
}

}  // namespace detail

constexpr Read decode(const char* text, std::size_t size) {
  if (size == 0) return {};
  const std::uint32_t lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  if (lead == 0x80 || lead == 0xFF || size < 2) return {};
  const std::uint32_t trail_byte = static_cast<unsigned char>(text[1]);
  const int index = detail::trail_index(trail_byte);
  if (index < 0) return {};
  const auto t = static_cast<std::uint32_t>(index);
  if (lead >= 0xB0 && lead <= 0xC8 && trail_byte >= 0xA1) {
    return {detail::syllable_of_rank((lead - 0xB0) * 94 + (trail_byte - 0xA1), true), 2};
  }
  if (lead <= 0xA0) return {detail::syllable_of_rank((lead - 0x81) * detail::kTrails + t, false), 2};
  if (t < detail::kShortTrails) {
    const std::uint32_t e = detail::kFullLeads * detail::kTrails + (lead - 0xA1) * detail::kShortTrails + t;
    if (e < detail::kExtensionSyllables) return {detail::syllable_of_rank(e, false), 2};
  }
  return detail::other_pair(lead, trail_byte);
}

constexpr Read decode(std::string_view text) { return decode(text.data(), text.size()); }

// A character's UTF-8 bytes at the end of `out`.
inline void append_utf8(std::string& out, char32_t c) {
  const auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(static_cast<unsigned char>(byte))); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | c >> 6);
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | c >> 12);
    put(0x80 | (c >> 6 & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | c >> 18);
    put(0x80 | (c >> 12 & 0x3F));
    put(0x80 | (c >> 6 & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

// What becomes of a byte that starts no character: it goes on as it is, or
// it becomes U+FFFD, the replacement character.
enum class Unreadable { kept, replaced };

// Code page 949 text as UTF-8; reading goes on at the byte after one that
// starts no character.
inline std::string to_utf8(std::string_view text, Unreadable unreadable) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  for (std::size_t at = 0; at < text.size();) {
    const Read read = decode(text.substr(at));
    if (read.length > 0) {
      append_utf8(out, read.code);
      at += read.length;
    } else {
      if (unreadable == Unreadable::kept) out.push_back(text[at]);
      else append_utf8(out, 0xFFFD);
      ++at;
    }
  }
  return out;
}

}  // namespace kirvel::cp949
