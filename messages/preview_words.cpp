#include "messages/preview_words.h"


#include "messages/phrases.h"
#include "records/field.h"

namespace kirvel::app {
namespace {

std::string decimal_text(double value, int decimals) {
  std::string text;
  records::append_decimal(text, value, 0, decimals);
  return text;
}

}  // namespace

std::string unfinished_notice(const records::ReadProblem& p) {
  std::string where = p.in_header        ? "머리 레코드에서"
                      : p.section == 0   ? "머리 레코드 뒤에서"
                                         : "단면 " + grouped(p.section) + " (측점 " + decimal_text(p.station, 3) + ") 뒤에서";
  return "이 출력화일은 변환이 끝나지 않았습니다: " + where +
         " 끊겼습니다. 그 앞까지만 그렸습니다. 다시 변환한 뒤 미리보기를 다시 만드십시오.";
}

}  // namespace kirvel::app
