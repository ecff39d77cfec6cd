// The words of `kirvel --preview`: its diagnostics and its closing line, in
// code page 949 (cp949.h), and the notice the page shows of a record file cut
// short, in UTF-8 as the page is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "messages/cp949.h"
#include "messages/quoting.h"
#include "records/record_reader.h"

namespace kirvel::messages {

inline constexpr std::string_view kPageFile = cp949::text<"미리보기 화일">;
inline constexpr std::string_view kCannotRead = cp949::text<"을(를) 읽을 수 없어 미리보기를 만들지 않았습니다">;
inline constexpr std::string_view kLine = cp949::text<" 번째 줄: ">;
inline constexpr std::string_view kNoTn = cp949::text<"첫 줄이 TN 레코드가 아닙니다">;
inline constexpr std::string_view kHeaderDiffers = cp949::text<" 레코드가 KIRVEL이 쓰는 머리 레코드와 다릅니다">;
inline constexpr std::string_view kOfRecord = cp949::text<" 레코드의 ">;
inline constexpr std::string_view kFieldFrom = cp949::text<"번째 칸(">;
inline constexpr std::string_view kUnreadable = cp949::text<"열부터)을 읽을 수 없습니다">;
inline constexpr std::string_view kLeftOver = cp949::text<"열부터 읽을 수 없는 내용이 더 있습니다">;
inline constexpr std::string_view kExpectedSection = cp949::text<"X1 레코드나 ED 레코드가 와야 합니다">;
inline constexpr std::string_view kPointsMissing = cp949::text<")의 GR 레코드가 점의 개수보다 적습니다">;
inline constexpr std::string_view kAfterEnd = cp949::text<"ED 레코드 뒤에 내용이 더 있습니다">;
inline constexpr std::string_view kCheckTheFile = cp949::text<". KIRVEL로 만든 출력화일인지 확인하십시오. 미리보기는 만들지 않았습니다">;
inline constexpr std::string_view kOtherFile = cp949::text<"이(가) 이미 있고 KIRVEL이 쓴 미리보기가 아니므로 그대로 두었습니다. 다른 화일명을 지정하십시오">;
inline constexpr std::string_view kCannotCreate = cp949::text<"을(를) 만들 수 없어 미리보기를 쓰지 않았습니다">;
inline constexpr std::string_view kIncomplete = cp949::text<"에 다 쓰지 못해 화일이 불완전하니 다시 만드십시오">;
inline constexpr std::string_view kNotRegular = cp949::text<"이(가) 일반 화일이 아니어서 미리보기를 만들지 않았습니다. 일반 화일로 저장된 출력화일을 주십시오">;
inline constexpr std::string_view kUnfinished = cp949::text<"은(는) 변환이 끝나지 않은 화일입니다: ">;
inline constexpr std::string_view kInHeader = cp949::text<"머리 레코드에서">;
inline constexpr std::string_view kAfterHeader = cp949::text<"머리 레코드 뒤에서">;
inline constexpr std::string_view kAfterSection = cp949::text<") 뒤에서">;
inline constexpr std::string_view kCutThere = cp949::text<" 끊겼습니다">;
inline constexpr std::string_view kConvertAgain = cp949::text<". 다시 변환한 뒤 미리보기를 만드십시오">;
inline constexpr std::string_view kDrawnBefore = cp949::text<". 그 앞까지 그린 미리보기를 ">;
inline constexpr std::string_view kConvertAgainAfter = cp949::text<"에 썼습니다. 다시 변환한 뒤 미리보기를 다시 만드십시오">;
inline constexpr std::string_view kChanged = cp949::text<"이(가) 미리보기를 만드는 동안 바뀌어서 ">;
inline constexpr std::string_view kPageUnfinished = cp949::text<"이(가) 불완전합니다. 변환이 끝난 뒤 다시 만드십시오">;
inline constexpr std::string_view kPreviewOf = cp949::text<"개의 미리보기를 ">;
inline constexpr std::string_view kWritten = cp949::text<"에 썼습니다">;
inline constexpr std::string_view kFindingsOpen = cp949::text<" (검사 결과 ">;
inline constexpr std::string_view kFindingsClose = cp949::text<"건)">;

// The words after a record file's name when it was cut short: where (the
// problem is no_end_record) ...
void say_cut_short(Words& words, const records::ReadProblem& problem);
// ... or where and why it is none of this program's (any other problem).
void say_not_a_record_file(Words& words, const records::ReadProblem& problem);

inline constexpr std::string_view kPartsOpen = cp949::text<" (부분 페이지 ">;
inline constexpr std::string_view kPartsClose = cp949::text<"개)">;
inline constexpr std::string_view kUnitsRule = cp949::text<"m 또는 ft여야 합니다">;

// A value wider than its field, as the page says it (UTF-8): the line and
// record it is on, the value, its field's columns, and what a reader of
// fixed columns reads from that field on.
inline constexpr std::string_view kFieldTooWideCode = "field-too-wide";
inline constexpr std::string_view kFieldTooWideName = "칸보다 넓은 값";
std::string field_too_wide_on_page(std::size_t line, std::string_view record, std::string_view value,
                                   std::size_t column, int width, const std::vector<std::string>& strict);

// The notice at the top of the page of a record file cut short (UTF-8).
std::string unfinished_notice(const records::ReadProblem& problem);

}  // namespace kirvel::messages
