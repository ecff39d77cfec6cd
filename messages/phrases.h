// The phrases that several of the program's texts share, written as Korean
// and made into code page 949 bytes by the compiler: each is defined here once.
#pragma once

#include <string_view>

#include "messages/cp949.h"

namespace kirvel::app {

inline constexpr std::string_view kSection = cp949::text<"단면 ">;
inline constexpr std::string_view kStationOpen = cp949::text<" (측점 ">;
inline constexpr std::string_view kOf = cp949::text<"의 ">;
inline constexpr std::string_view kLineOf = cp949::text<"번째 줄: ">;
inline constexpr std::string_view kRecordFile = cp949::text<"출력화일">;
inline constexpr std::string_view kCause = cp949::text<". 원인: ">;

}  // namespace kirvel::app
