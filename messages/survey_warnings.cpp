#include "messages/survey_warnings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "messages/cp949.h"
#include "messages/phrases.h"
#include "messages/shell_words.h"
#include "records/field.h"

namespace kirvel::app {
namespace {

using checks::Code;
using checks::Finding;

// The words of the warnings, in code page 949 (cp949.h).
constexpr std::string_view kWarning = cp949::text<"경고: ">;
constexpr std::string_view kSectionCount = cp949::text<"총 단면의 갯수 ">;
constexpr std::string_view kPointCount = cp949::text<"점의 개수 ">;
constexpr std::string_view kReadOctal = cp949::text<"은(는) 0으로 시작하므로 8진수로 읽어 ">;
constexpr std::string_view kReadHexadecimal = cp949::text<"은(는) 0x로 시작하므로 16진수로 읽어 ">;
constexpr std::string_view kReadStopped = cp949::text<"은(는) 0으로 시작하므로 0까지만 읽어 0">;
constexpr std::string_view kDropZero = cp949::text<"입니다. 10진수라면 앞의 0을 지우십시오.">;
constexpr std::string_view kDropZeroX = cp949::text<"입니다. 10진수라면 앞의 0x를 지우십시오.">;
constexpr std::string_view kAnd = cp949::text<"이고, ">;
constexpr std::string_view kShifted = cp949::text<"부터는 다음 값으로 읽었습니다. 그 뒤의 값이 모두 밀립니다. 앞의 0을 지우십시오.">;
constexpr std::string_view kDropZeroOnly = cp949::text<"입니다. 앞의 0을 지우십시오.">;
constexpr std::string_view kLastSection = cp949::text<"마지막 단면 ">;
constexpr std::string_view kLeftOver = cp949::text<") 뒤에도 값이 남아 있습니다. 총 단면의 갯수가 실제 단면 수보다 작지 않은지 확인하십시오.">;
constexpr std::string_view kSectionCountIs = cp949::text<"총 단면의 갯수가 ">;
constexpr std::string_view kNoneRead = cp949::text<"이므로 읽은 단면이 없는데 값이 있습니다. 총 단면의 갯수를 확인하십시오.">;
constexpr std::string_view kPointCountIs = cp949::text<"점의 개수가 ">;
constexpr std::string_view kTooFew = cp949::text<"입니다. 단면에는 점이 2개 이상 있어야 합니다.">;
constexpr std::string_view kTooMany = cp949::text<"입니다. 이 레코드를 읽는 프로그램은 한 단면에 점을 300개까지만 받을 수 있습니다. 점을 300개 이하로 줄이십시오.">;
constexpr std::string_view kPointX = cp949::text<"번째 점의 x(">;
constexpr std::string_view kThanPreviousX = cp949::text<")가 앞 점의 x(">;
constexpr std::string_view kBackwards = cp949::text<")보다 작습니다. 점의 차례와 x 값을 확인하십시오.">;
constexpr std::string_view kLeft = cp949::text<"좌측 법선위치(">;
constexpr std::string_view kRight = cp949::text<"우측 법선위치(">;
constexpr std::string_view kThanRight = cp949::text<")가 우측 법선위치(">;
constexpr std::string_view kReversed = cp949::text<")보다 작지 않습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 않았는지 확인하십시오.">;
constexpr std::string_view kOutsideOf = cp949::text<")가 점의 x 범위(">;
constexpr std::string_view kTo = " ~ ";  //  ~ 
constexpr std::string_view kOutside = cp949::text<") 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오.">;
constexpr std::string_view kStationOfPrevious = cp949::text<"측점이 앞 단면의 측점(">;
constexpr std::string_view kRepeated = cp949::text<")과 같습니다. 같은 단면이 두 번 들어가지 않았는지 확인하십시오.">;
constexpr std::string_view kBelowRising = cp949::text<")보다 작습니다. 앞의 단면들은 측점이 커지는 차례였습니다. 단면의 차례와 측점을 확인하십시오.">;
constexpr std::string_view kAboveFalling = cp949::text<")보다 큽니다. 앞의 단면들은 측점이 작아지는 차례였습니다. 단면의 차례와 측점을 확인하십시오.">;
constexpr std::string_view kApplies = cp949::text<" 이 경고에 해당하는 단면은 모두 ">;
constexpr std::string_view kAppliesEnd = cp949::text<"개입니다.">;
constexpr std::string_view kAlsoSections = cp949::text<" 점의 개수가 이렇게 적힌 단면도 ">;
constexpr std::string_view kAlsoSectionsEnd = cp949::text<"개 있습니다.">;
constexpr std::string_view kListAll = cp949::text<" 모두 보기: kirvel --check ">;
constexpr std::string_view kListAllByHand = cp949::text<" 모두 보려면 kirvel --check 다음에 좌표 데이터 입력화일명, 좌우측 법선위치 입력화일명, 총 단면의 갯수(">;
constexpr std::string_view kListAllByHandEnd = cp949::text<")를 차례로 주십시오.">;

// Builds one line from the program's words, numbers and typed names.
class Line {
 public:
  explicit Line(Words& words) : words_(words) {}
  Line& say(std::string_view cp949) {
    words_.text(cp949);
    return *this;
  }
  // Bytes shown by the rule's escapes but never cut: only for what is short.
  Line& typed(std::string_view bytes) {
    words_.typed(bytes);
    return *this;
  }
  Line& quote(std::string_view bytes) {
    app::quote(words_, bytes);
    return *this;
  }
  Line& number(std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return say({digits, static_cast<std::size_t>(end - digits)});
  }
  // As the record file writes it: two decimals for offsets and positions,
  // three for a station.
  Line& decimal(double value, int decimals) {
    std::string text;
    records::append_decimal(text, value, 0, decimals);
    return say(text);
  }
  Line& offset(double value) { return decimal(value, 2); }
  Line& station(double value) { return decimal(value, 3); }

 private:
  Words& words_;
};

// Point counts and N are int32 values held in a double.
std::int64_t whole(double value) {
  if (!(value >= -2147483648.0 && value <= 2147483647.0)) return 0;
  return static_cast<std::int64_t>(value);
}

std::string_view name_of(const Survey& survey, Role file) {
  return file == Role::normals ? survey.normals : survey.coordinates;
}

void say_file_line(Line& line, const Survey& survey, const Located& at) {
  line.say(role_name(at.file)).say(" ").quote(name_of(survey, at.file)).say(" ");
  line.number(static_cast<std::int64_t>(at.line)).say(kLineOf);
}

// "좌표 데이터 입력화일 'c.txt' 7번째 줄: 단면 3 (측점 1.250)의 ", as the
// data-stop diagnostic names a place.
void say_place(Line& line, const Survey& survey, const Located& at) {
  say_file_line(line, survey, at);
  line.say(kSection).number(at.finding.section).say(kStationOpen).station(at.station).say(")").say(kOf);
}

void say_leading_zero(Line& line, const Located& at) {
  const bool answer = at.finding.section == 0;
  line.say(answer ? kSectionCount : kPointCount);
  const auto value = whole(at.finding.value);
  switch (checks::leading_zero(at.written, at.next)) {
    case checks::LeadingZero::octal:
      line.quote(at.written).say(kReadOctal).number(value).say(kDropZero);
      break;
    case checks::LeadingZero::hexadecimal:
      line.quote(at.written).say(kReadHexadecimal).number(value).say(kDropZeroX);
      break;
    case checks::LeadingZero::stopped:
    case checks::LeadingZero::none: {
      // "0", "-0" or "+0" as written and the digit after it: no more to cut.
      const char next[] = {at.next, '\0'};
      const std::string_view rest(next, at.next == '\0' ? 0 : 1);
      line.say("'").typed(at.written).typed(rest).say("'").say(kReadStopped);
      if (answer) line.say(kDropZeroOnly);
      else line.say(kAnd).typed(rest).say(kShifted);
      break;
    }
  }
}

void say_left_over(Line& line, const Survey& survey, const Located& at) {
  say_file_line(line, survey, at);
  if (survey.sections <= 0) {
    line.say(kSectionCountIs).number(survey.sections).say(kNoneRead);
    return;
  }
  line.say(kLastSection).number(at.finding.section).say(kStationOpen).station(at.station).say(kLeftOver);
}

void say_finding(Line& line, const Survey& survey, const Located& at) {
  const Finding& f = at.finding;
  if (f.code == Code::data_left_over) return say_left_over(line, survey, at);
  if (f.code == Code::count_leading_zero && f.section == 0) return say_leading_zero(line, at);
  say_place(line, survey, at);
  switch (f.code) {
    case Code::too_few_points: line.say(kPointCountIs).number(whole(f.value)).say(kTooFew); break;
    case Code::over_300_points: line.say(kPointCountIs).number(whole(f.value)).say(kTooMany); break;
    case Code::offsets_backwards:
      line.number(f.index + 1).say(kPointX).offset(f.value).say(kThanPreviousX).offset(f.other).say(kBackwards);
      break;
    case Code::banks_reversed: line.say(kLeft).offset(f.value).say(kThanRight).offset(f.other).say(kReversed); break;
    case Code::bank_outside:
      line.say(f.bank == checks::Bank::left ? kLeft : kRight).offset(f.value).say(kOutsideOf).offset(f.low);
      line.say(kTo).offset(f.high).say(kOutside);
      break;
    case Code::station_repeated: line.say(kStationOfPrevious).station(f.other).say(kRepeated); break;
    case Code::station_order:
      line.say(kStationOfPrevious).station(f.other).say(f.value < f.other ? kBelowRising : kAboveFalling);
      break;
    case Code::count_leading_zero: say_leading_zero(line, at); break;
    case Code::data_left_over: break;
  }
}

// A name as the command line takes it back (messages/shell_words.h), when what
// is shown of it is the name itself (nothing escaped, nothing cut, no byte
// a UTF-8 terminal cannot show): only that can be copied from the screen.
std::optional<std::string> pasted(std::string_view name, ShownAs as) {
  if (!shown_as_given(name, as)) return std::nullopt;
  return shell_word(name);
}

// The command that lists every finding, when it can be pasted as shown;
// else what to give it.
void say_list_all(Line& line, Words& words, const Survey& survey) {
  const std::optional<std::string> coordinates = pasted(survey.coordinates, words.shown_as());
  const std::optional<std::string> normals = pasted(survey.normals, words.shown_as());
  if (!coordinates || !normals) {
    line.say(kListAllByHand).number(survey.sections).say(kListAllByHandEnd);
    return;
  }
  line.say(kListAll).typed(*coordinates).say(" ").typed(*normals).say(" ").number(survey.sections);
}

void say_code(Line& line, Code code) { line.say(" [").say(checks::code_name(code)).say("]"); }

// The numbers of the page's words.
std::string number_text(std::int64_t value) { return std::to_string(value); }
std::string decimal_text(double value, int decimals) {
  std::string text;
  records::append_decimal(text, value, 0, decimals);
  return text;
}

}  // namespace

void write_finding(Words& words, const Survey& survey, const Located& located) {
  Line line(words);
  line.say(kWarning);
  say_finding(line, survey, located);
  say_code(line, located.finding.code);
}

void write_warning(Words& words, const Survey& survey, const WarningSummary& summary, std::size_t warning) {
  const WarningSummary::PerCode& per = summary.nth(warning);
  const Located& first = *per.first;
  Line line(words);
  line.say(kWarning);
  say_finding(line, survey, first);
  if (first.finding.section == 0 && per.sections > 0) {
    line.say(kAlsoSections).number(per.sections).say(kAlsoSectionsEnd);
  } else if (first.finding.section > 0 && first.finding.code != Code::data_left_over) {
    line.say(kApplies).number(per.sections).say(kAppliesEnd);
  }
  say_list_all(line, words, survey);
  say_code(line, first.finding.code);
}

std::string finding_on_page(const checks::Finding& f, std::int32_t point_count) {
  using checks::Code;
  const auto m = [](double v) { return decimal_text(v, 2); };
  switch (f.code) {
    case Code::too_few_points: return "점의 개수가 2개보다 적습니다 (" + number_text(point_count) + "개)";
    case Code::over_300_points: return "점의 개수가 300개를 넘습니다 (" + number_text(point_count) + "개)";
    case Code::offsets_backwards:
      return number_text(f.index + 1) + "번째 점의 거리가 앞 점보다 작습니다 (" + m(f.value) + " m < " + m(f.other) + " m)";
    case Code::banks_reversed:
      return "좌측 법선위치가 우측 법선위치보다 작지 않습니다 (좌 " + m(f.value) + " m, 우 " + m(f.other) + " m)";
    case Code::bank_outside:
      return std::string(f.bank == checks::Bank::left ? "좌측" : "우측") + " 법선위치가 점들의 x 범위 밖에 있습니다 (" +
             m(f.value) + " m, 범위 " + m(f.low) + " ~ " + m(f.high) + " m)";
    case Code::station_repeated: return "측점이 앞 단면과 같습니다 (" + decimal_text(f.value, 3) + ")";
    case Code::station_order:
      return "측점의 순서가 바뀌었습니다 (앞 단면 " + decimal_text(f.other, 3) + ", 이 단면 " + decimal_text(f.value, 3) + ")";
    case Code::count_leading_zero:
    case Code::data_left_over: break;  // made from the input text, which a record file does not keep
  }
  return std::string(checks::code_name(f.code));
}

void say_warnings(Diagnostics& diagnostics, const WarningSummary& summary, const Survey& survey) {
  for (std::size_t i = 0; i < summary.size(); ++i) {
    diagnostics.warning([&](Words& words) { write_warning(words, survey, summary, i); });
  }
}

}  // namespace kirvel::app
