#include "messages/preview_words.h"
#include <charconv>

#include "messages/phrases.h"
#include "records/field.h"

namespace kirvel::messages {
namespace {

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
    case Kind::no_end_record: break;  // say_cut_short's
    case Kind::after_end: words.text(kAfterEnd); break;
  }
}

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
  for (std::size_t k = 0; k < strict.size() && k < 4; ++k) {
    std::string shown = strict[k];
    for (std::size_t at = 0; (at = shown.find(' ', at)) != std::string::npos;) shown.replace(at, 1, "·");
    read += (k > 0 ? ", ‘" : "‘") + shown + "’";
  }
  if (strict.size() > 4) read += " …";
  const auto count = static_cast<std::int64_t>(width);
  return grouped(static_cast<std::int64_t>(line)) + "번째 줄(" + std::string(record) + " 레코드)의 값 " +
         std::string(value) + "이(가) " + grouped(static_cast<std::int64_t>(column)) + "~" +
         grouped(static_cast<std::int64_t>(column) + count - 1) + "열의 " + grouped(count) +
         "칸보다 넓어 그 뒤의 값이 밀려 있습니다. 열의 위치대로 읽는 프로그램은 이 칸부터 " + read +
         "(으)로 읽습니다(·은 빈칸). 값이 칸에 들어가게 자릿수를 줄여 다시 변환하십시오.";
}

}  // namespace kirvel::messages
