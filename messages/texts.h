// The dialogue's fixed texts, as code page 949 bytes.
#pragma once

#include <string_view>

namespace kirvel::app::texts {

// Eight rows of KIRVEL in '*' and a large 1 in '1': rows one to seven are 59
// characters wide, the eighth, with the 1's foot, 62; two empty lines follow.
extern const std::string_view banner;

// The maker's details. A distributor puts in their own here; the bytes are
// code page 949 (tools/cp949_literal.py prints them for any text).
inline constexpr std::string_view company = "\xC5\xB0\xB8\xA3\xBA\xA7";                              // 키르벨
inline constexpr std::string_view author = "\xC5\xB0\xB8\xA3\xBA\xA7 \xB0\xB3\xB9\xDF\xC6\xC0";     // 키르벨 개발팀
inline constexpr std::string_view contact = "02-0000-0000";

inline constexpr std::string_view company_label = "(\xC1\xD6)";                         // (주)
inline constexpr std::string_view author_label = "\xC0\xDB\xBC\xBA\xC0\xDA : ";         // 작성자 :
inline constexpr std::string_view contact_label = "\xBF\xAC\xB6\xF4\xC3\xB3 : ";        // 연락처 :

// Each prompt starts a new line and leaves the cursor after its last blank.
// 좌표 데이터 입력화일명[*.*] :
inline constexpr std::string_view prompt_coordinates =
    "\n\xC1\xC2\xC7\xA5 \xB5\xA5\xC0\xCC\xC5\xCD \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED[*.*] : ";
// 좌우측 법선위치 입력화일명[*.*] :
inline constexpr std::string_view prompt_normals =
    "\n\xC1\xC2\xBF\xEC\xC3\xF8 \xB9\xFD\xBC\xB1\xC0\xA7\xC4\xA1 \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED[*.*] : ";
// 출력화일명[*.*] :
inline constexpr std::string_view prompt_records = "\n\xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED[*.*] : ";
// 총 단면의 갯수를 입력하시오. :
inline constexpr std::string_view prompt_sections =
    "\n\xC3\xD1 \xB4\xDC\xB8\xE9\xC0\xC7 \xB0\xB9\xBC\xF6\xB8\xA6 \xC0\xD4\xB7\xC2\xC7\xCF\xBD\xC3\xBF\xC0. : ";

// Asked before a console window that is the program's alone closes.
inline constexpr std::string_view press_any_key =
    "\xB3\xA1\xB3\xBB\xB7\xC1\xB8\xE9 \xBE\xC6\xB9\xAB \xC5\xB0\xB3\xAA \xB4\xA9\xB8\xA3\xBD\xCA\xBD\xC3\xBF\xC0";  // 끝내려면 아무 키나 누르십시오

// What `kirvel --help` shows.
extern const std::string_view usage;

}  // namespace kirvel::app::texts
