// The dialogue's fixed texts, the usage and the names a command line
// lacks, as code page 949 bytes.
#pragma once

#include <string_view>

#include "messages/cp949.h"

namespace kirvel::messages::texts {

// Eight rows of KIRVEL in '*' and a large 1 in '1': rows one to seven are 59
// characters wide, the eighth, with the 1's foot, 62; two empty lines follow.
extern const std::string_view banner;

// The maker's details. A distributor puts in their own here, written as
// Korean: the compiler makes them into code page 949 bytes (messages/cp949.h).
inline constexpr std::string_view company = cp949::text<"키르벨">;
inline constexpr std::string_view author = cp949::text<"키르벨 개발팀">;
inline constexpr std::string_view contact = "02-0000-0000";

inline constexpr std::string_view company_label = cp949::text<"(주)">;
inline constexpr std::string_view author_label = cp949::text<"작성자 : ">;
inline constexpr std::string_view contact_label = cp949::text<"연락처 : ">;

// Each prompt starts a new line and leaves the cursor after its last blank.
inline constexpr std::string_view prompt_coordinates = cp949::text<"\n좌표 데이터 입력화일명[*.*] : ">;
inline constexpr std::string_view prompt_normals = cp949::text<"\n좌우측 법선위치 입력화일명[*.*] : ">;
inline constexpr std::string_view prompt_records = cp949::text<"\n출력화일명[*.*] : ">;
inline constexpr std::string_view prompt_sections = cp949::text<"\n총 단면의 갯수를 입력하시오. : ">;

// Asked before a console window that is the program's alone closes.
inline constexpr std::string_view press_any_key = cp949::text<"끝내려면 아무 키나 누르십시오">;

// What `kirvel --help` shows.
extern const std::string_view usage;

// A command line that stops before a name its command needs, as its
// diagnostic says it (before the way to the usage).
inline constexpr std::string_view coordinates_name_missing = cp949::text<"좌표 데이터 입력화일명이 없습니다">;
inline constexpr std::string_view normals_name_missing = cp949::text<"좌우측 법선위치 입력화일명이 없습니다">;
inline constexpr std::string_view records_name_missing = cp949::text<"출력화일명이 없습니다">;
inline constexpr std::string_view table_name_missing = cp949::text<"표 화일명이 없습니다">;
inline constexpr std::string_view source_name_missing = cp949::text<"가져올 화일명이 없습니다">;

}  // namespace kirvel::messages::texts
