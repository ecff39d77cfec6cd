// The phrases that several of the program's texts share, in code page 949
// (tools/cp949_literal.py): each is defined here once.
#pragma once

#include <string_view>

namespace kirvel::app {

inline constexpr std::string_view kSection = "\xB4\xDC\xB8\xE9 ";  // 단면 
inline constexpr std::string_view kStationOpen = " (\xC3\xF8\xC1\xA1 ";  //  (측점 
inline constexpr std::string_view kOf = "\xC0\xC7 ";  // 의 
inline constexpr std::string_view kLineOf = "\xB9\xF8\xC2\xB0 \xC1\xD9: ";  // 번째 줄: 
inline constexpr std::string_view kRecordFile = "\xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF";  // 출력화일
inline constexpr std::string_view kCause = ". \xBF\xF8\xC0\xCE: ";  // . 원인: 

}  // namespace kirvel::app
