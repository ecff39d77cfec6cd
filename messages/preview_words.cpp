#include "messages/preview_words.h"
#include <charconv>

#include "messages/phrases.h"
#include "records/field.h"

namespace kirvel::app {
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

}  // namespace kirvel::app
