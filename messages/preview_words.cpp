/*
 * Builds the Korean texts about drawing a preview page from a record file: why none was made, why
 * one is incomplete, the closing line of a run, and two notices for the page itself.
 * say_preview_record_problem sends a file that ends early to say_cut_short and any other problem
 * to say_not_a_record_file, then adds the advice that fits. The functions that take Words write
 * code page 949 pieces, while the last two return strings put together from plain literals. No
 * state is kept between calls.
 */
#include "messages/preview_words.h"

#include <charconv>

#include "messages/causes.h"
#include "messages/phrases.h"
#include "records/field.h"

namespace kirvel::messages {
namespace {

constexpr std::string_view kPageFile = cp949::text<"미리보기 화일">;
constexpr std::string_view kCannotRead = cp949::text<"을(를) 읽을 수 없어 미리보기를 만들지 않았습니다">;
constexpr std::string_view kLine = cp949::text<" 번째 줄: ">;
constexpr std::string_view kNoTn = cp949::text<"첫 줄이 TN 레코드가 아닙니다">;
constexpr std::string_view kHeaderDiffers = cp949::text<" 레코드가 KIRVEL이 쓰는 머리 레코드와 다릅니다">;
constexpr std::string_view kOfRecord = cp949::text<" 레코드의 ">;
constexpr std::string_view kFieldFrom = cp949::text<"번째 칸(">;
constexpr std::string_view kUnreadable = cp949::text<"열부터)을 읽을 수 없습니다">;
constexpr std::string_view kLeftOver = cp949::text<"열부터 읽을 수 없는 내용이 더 있습니다">;
constexpr std::string_view kExpectedSection = cp949::text<"X1 레코드나 ED 레코드가 와야 합니다">;
constexpr std::string_view kPointsMissing = cp949::text<")의 GR 레코드가 점의 개수보다 적습니다">;
constexpr std::string_view kAfterEnd = cp949::text<"ED 레코드 뒤에 내용이 더 있습니다">;
constexpr std::string_view kCheckTheFile = cp949::text<". KIRVEL로 만든 출력화일인지 확인하십시오. 미리보기는 만들지 않았습니다">;
constexpr std::string_view kOtherFile = cp949::text<"이(가) 이미 있고 KIRVEL이 쓴 미리보기가 아니므로 그대로 두었습니다. 다른 화일명을 지정하십시오">;
constexpr std::string_view kCannotCreate = cp949::text<"을(를) 만들 수 없어 미리보기를 쓰지 않았습니다">;
constexpr std::string_view kIncomplete = cp949::text<"에 다 쓰지 못해 화일이 불완전하니 다시 만드십시오">;
constexpr std::string_view kNotRegular = cp949::text<"이(가) 일반 화일이 아니어서 미리보기를 만들지 않았습니다. 일반 화일로 저장된 출력화일을 주십시오">;
constexpr std::string_view kUnfinished = cp949::text<"은(는) 변환이 끝나지 않은 화일입니다: ">;
constexpr std::string_view kInHeader = cp949::text<"머리 레코드에서">;
constexpr std::string_view kAfterHeader = cp949::text<"머리 레코드 뒤에서">;
constexpr std::string_view kAfterSection = cp949::text<") 뒤에서">;
constexpr std::string_view kCutThere = cp949::text<" 끊겼습니다">;
constexpr std::string_view kConvertAgain = cp949::text<". 다시 변환한 뒤 미리보기를 만드십시오">;
constexpr std::string_view kDrawnBefore = cp949::text<". 그 앞까지 그린 미리보기를 ">;
constexpr std::string_view kConvertAgainAfter = cp949::text<"에 썼습니다. 다시 변환한 뒤 미리보기를 다시 만드십시오">;
constexpr std::string_view kChanged = cp949::text<"이(가) 미리보기를 만드는 동안 바뀌어서 ">;
constexpr std::string_view kPageUnfinished = cp949::text<"이(가) 불완전합니다. 변환이 끝난 뒤 다시 만드십시오">;
constexpr std::string_view kPreviewOf = cp949::text<"개의 미리보기를 ">;
constexpr std::string_view kWritten = cp949::text<"에 썼습니다">;
constexpr std::string_view kFindingsOpen = cp949::text<" (검사 결과 ">;
constexpr std::string_view kFindingsClose = cp949::text<"건)">;
constexpr std::string_view kPartsOpen = cp949::text<" (부분 페이지 ">;
constexpr std::string_view kPartsClose = cp949::text<"개)">;

std::string decimal_text(double value, int decimals) {
  std::string text;
  records::append_decimal(text, value, 0, decimals);
  return text;
}

std::string number_text(std::int64_t value) {
  char digits[24];
  return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

}  // namespace

void say_cut_short(Words& words, const records::ReadProblem& p) {
  words.text(kUnfinished);
  // in_header is tested first, so section 0 in the next branch means that the header is complete
  // but no section is. Otherwise the last section is named: section 12 at station 3.125 gives "단면
  // 12 (측점 3.125) 뒤에서 끊겼습니다".
  if (p.in_header) {
    words.text(kInHeader);
  } else if (p.section == 0) {
    words.text(kAfterHeader);
  } else {
    words.text(kSection);
    words.text(grouped(p.section));
    words.text(kStationOpen);
    words.text(decimal_text(p.station, 3));
    words.text(kAfterSection);
  }
  words.text(kCutThere);
}

void say_not_a_record_file(Words& words, const records::ReadProblem& p) {
  using Kind = records::ReadProblem::Kind;
  words.text(kLine.substr(0, 1));
  words.text(number_text(static_cast<std::int64_t>(p.line)));
  words.text(kLine.substr(1));
  switch (p.kind) {
    case Kind::not_a_record_file: words.text(kNoTn); break;
    case Kind::header_differs:
      words.text(p.record);
      words.text(kHeaderDiffers);
      break;
    // Gives both the field's number and the column it starts at: field 2 of a GR record at column
    // 9 reads "GR 레코드의 2번째 칸(9열부터)을 읽을 수 없습니다".
    case Kind::field_unreadable:
      words.text(p.record);
      words.text(kOfRecord);
      words.text(number_text(p.field));
      words.text(kFieldFrom);
      words.text(number_text(static_cast<std::int64_t>(p.column)));
      words.text(kUnreadable);
      break;
    case Kind::fields_left_over:
      words.text(p.record);
      words.text(kOfRecord);
      words.text(number_text(static_cast<std::int64_t>(p.column)));
      words.text(kLeftOver);
      break;
    case Kind::expected_section: words.text(kExpectedSection); break;
    case Kind::expected_points:
      words.text(kSection);
      words.text(number_text(p.section));
      words.text(kStationOpen);
      words.text(decimal_text(p.station, 3));
      words.text(kPointsMissing);
      break;
    // Listed so that the switch covers this kind too; a caller that passed it here would get the
    // line number and nothing after it.
    case Kind::no_end_record: break;  // say_cut_short's
    case Kind::after_end: words.text(kAfterEnd); break;
  }
}

void say_preview_not_regular(Words& words, std::string_view record) {
  say_file(words, kRecordFile, record);
  words.text(kNotRegular);
}

void say_preview_unreadable(Words& words, std::string_view record, int error) {
  say_file(words, kRecordFile, record);
  words.text(kCannotRead);
  say_cause(words, error);
}

// A missing end record is the one kind that can still leave a page, drawn up to the break. `drawn`
// is the name of that page, or null when none was written; for the other kinds it is ignored, and
// the words say that no preview was made.
void say_preview_record_problem(Words& words, std::string_view record, const records::ReadProblem& problem,
                                const std::string* drawn) {
  say_file(words, kRecordFile, record);
  if (problem.kind != records::ReadProblem::Kind::no_end_record) {
    say_not_a_record_file(words, problem);
    return words.text(kCheckTheFile);
  }
  say_cut_short(words, problem);
  if (drawn == nullptr) return words.text(kConvertAgain);
  words.text(kDrawnBefore);
  quote(words, *drawn);
  words.text(kConvertAgainAfter);
}

// Names two files in one sentence: the record file that changed while it was being drawn, then the
// page that is incomplete because of it.
void say_record_changed(Words& words, std::string_view record, std::string_view page) {
  say_file(words, kRecordFile, record);
  words.text(kChanged);
  say_file(words, kPageFile, page);
  words.text(kPageUnfinished);
}

void say_page_taken(Words& words, std::string_view page) {
  say_file(words, kPageFile, page);
  words.text(kOtherFile);
}

void say_page_not_created(Words& words, std::string_view page, int error) {
  say_file(words, kPageFile, page);
  words.text(kCannotCreate);
  say_cause(words, error);
}

// Unlike say_page_not_created, this tells of a page that was begun, so the words call the file
// incomplete and do not say that nothing was written.
void say_page_incomplete(Words& words, std::string_view page, int error) {
  say_file(words, kPageFile, page);
  words.text(kIncomplete);
  say_cause(words, error);
}

// The counts of part pages and findings appear only when above zero: 1200 sections, 3 parts and no
// findings end in "(부분 페이지 3개)" alone. This text brings its own line end.
void say_previewed(Words& words, std::int32_t sections, std::string_view page, std::int32_t parts,
                   std::int64_t findings) {
  words.text(kSection);
  words.text(grouped(sections));
  words.text(kPreviewOf);
  quote(words, page);
  words.text(kWritten);
  if (parts > 0) {
    words.text(kPartsOpen);
    words.text(grouped(parts));
    words.text(kPartsClose);
  }
  if (findings > 0) {
    words.text(kFindingsOpen);
    words.text(grouped(findings));
    words.text(kFindingsClose);
  }
  words.text("\n");
}

// Chooses among the same three cases as say_cut_short, in the same order but with its own
// literals, so a change of wording or of cases has to be made in both.
std::string unfinished_notice(const records::ReadProblem& p) {
  std::string where = p.in_header        ? "머리 레코드에서"
                      : p.section == 0   ? "머리 레코드 뒤에서"
                                         : "단면 " + grouped(p.section) + " (측점 " + decimal_text(p.station, 3) + ") 뒤에서";
  return "이 출력화일은 변환이 끝나지 않았습니다: " + where +
         " 끊겼습니다. 그 앞까지만 그렸습니다. 다시 변환한 뒤 미리보기를 다시 만드십시오.";
}

std::string field_too_wide_on_page(std::size_t line, std::string_view record, std::string_view value,
                                   std::size_t column, int width, const std::vector<std::string>& strict) {
  std::string read;
  // At most four of the values are shown, with "…" after them when there are more, so a long
  // record does not swell the notice.
  for (std::size_t k = 0; k < strict.size() && k < 4; ++k) {
    std::string shown = strict[k];
    // Blanks are made visible, "12 4" becoming "12·4". The search goes on from the replaced spot
    // without stepping past it; this ends because the dot put in holds no space.
    for (std::size_t at = 0; (at = shown.find(' ', at)) != std::string::npos;) shown.replace(at, 1, "·");
    read += (k > 0 ? ", ‘" : "‘") + shown + "’";
  }
  if (strict.size() > 4) read += " …";
  // The width is used as a signed 64-bit value to find the last column, which is counted in:
  // column 9 and width 8 give "9~16열의 8칸", as 9 + 8 - 1 = 16.
  const auto count = static_cast<std::int64_t>(width);
  return grouped(static_cast<std::int64_t>(line)) + "번째 줄(" + std::string(record) + " 레코드)의 값 " +
         std::string(value) + "이(가) " + grouped(static_cast<std::int64_t>(column)) + "~" +
         grouped(static_cast<std::int64_t>(column) + count - 1) + "열의 " + grouped(count) +
         "칸보다 넓어 그 뒤의 값이 밀려 있습니다. 열의 위치대로 읽는 프로그램은 이 칸부터 " + read +
         "(으)로 읽습니다(·은 빈칸). 값이 칸에 들어가게 자릿수를 줄여 다시 변환하십시오.";
}

}  // namespace kirvel::messages
