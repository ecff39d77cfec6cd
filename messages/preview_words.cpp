#include "messages/preview_words.h"

#include <charconv>

#include "records/field.h"

namespace kirvel::app {
namespace {

std::string number_text(std::int64_t value) {
  char digits[24];
  return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

std::string decimal_text(double value, int decimals) {
  std::string text;
  records::append_decimal(text, value, 0, decimals);
  return text;
}

}  // namespace

std::string grouped_text(std::int64_t value) {
  const std::string digits = number_text(value);
  const std::size_t sign = value < 0 ? 1 : 0;
  std::string text = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    if (i > sign && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string unfinished_notice(const records::ReadProblem& p) {
  std::string where = p.in_header        ? "머리 레코드에서"
                      : p.section == 0   ? "머리 레코드 뒤에서"
                                         : "단면 " + grouped_text(p.section) + " (측점 " + decimal_text(p.station, 3) + ") 뒤에서";
  return "이 출력화일은 변환이 끝나지 않았습니다: " + where +
         " 끊겼습니다. 그 앞까지만 그렸습니다. 다시 변환한 뒤 미리보기를 다시 만드십시오.";
}

}  // namespace kirvel::app
