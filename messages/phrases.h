// The phrases that several of the program's texts share, written as Korean
// and made into code page 949 bytes by the compiler: each is defined here once.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "messages/cp949.h"

namespace kirvel::messages {

inline constexpr std::string_view kSection = cp949::text<"단면 ">;
inline constexpr std::string_view kStationOpen = cp949::text<" (측점 ">;
inline constexpr std::string_view kOf = cp949::text<"의 ">;
inline constexpr std::string_view kLineOf = cp949::text<"번째 줄: ">;
inline constexpr std::string_view kRecordFile = cp949::text<"출력화일">;
inline constexpr std::string_view kCause = cp949::text<". 원인: ">;

// A count as people read it, a comma between each group of three digits:
// 1,878,341, -2,147,483,648.
inline std::string grouped(std::int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const std::string_view all(digits, static_cast<std::size_t>(end - digits));
  const std::size_t sign = all.front() == '-' ? 1 : 0;
  std::string text(all.substr(0, sign));
  for (std::size_t at = sign; at < all.size(); ++at) {
    if (at > sign && (all.size() - at) % 3 == 0) text += ',';
    text += all[at];
  }
  return text;
}

}  // namespace kirvel::messages
