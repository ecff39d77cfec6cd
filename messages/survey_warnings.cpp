#include "messages/survey_warnings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "messages/cp949.h"
#include "messages/phrases.h"
#include "messages/phrases.h"
#include "messages/shell_words.h"
#include "records/field.h"

namespace kirvel::messages {
namespace {

using checks::Code;
using checks::Finding;

// A text both as the console writes it, in code page 949 (cp949.h), and as
// the preview page does, in UTF-8: the words of a finding are one on both.
struct Phrase {
  std::string_view cp949;
  std::string_view utf8;
};
template <cp949::detail::Utf8 S>
inline constexpr Phrase phrase{cp949::text<S>, S.view()};

// The words of the last line of a check.
constexpr std::string_view kCheckRead = cp949::text<"읽은 단면 ">;
constexpr std::string_view kCheckWarnings = cp949::text<"개, 경고 ">;
constexpr std::string_view kCheckErrors = cp949::text<"개, 오류 ">;
constexpr std::string_view kCheckCount = cp949::text<"개">;

// The words of the warnings.
constexpr std::string_view kWarning = cp949::text<"경고: ">;
constexpr std::string_view kSectionCount = cp949::text<"총 단면의 개수 ">;
constexpr std::string_view kPointCount = cp949::text<"점의 개수 ">;
constexpr std::string_view kReadOctal = cp949::text<"은(는) 0으로 시작하므로 8진수로 읽어 ">;
constexpr std::string_view kReadHexadecimal = cp949::text<"은(는) 0x로 시작하므로 16진수로 읽어 ">;
constexpr std::string_view kReadStopped = cp949::text<"은(는) 0으로 시작하므로 0까지만 읽어 0">;
constexpr std::string_view kDropZero = cp949::text<"입니다. 10진수라면 앞의 0을 지우십시오.">;
constexpr std::string_view kDropZeroX = cp949::text<"입니다. 10진수라면 앞의 0x를 지우십시오.">;
constexpr std::string_view kDropZeroOnly = cp949::text<"입니다. 앞의 0을 지우십시오.">;
// 점의 개수 '08'은(는) 0으로 시작하므로 8진수로 읽는데, 8은 8진수의 숫자가 아니므로
// 0까지만 읽어 0이 되고 8은 다음 값으로 읽었습니다. ...
constexpr std::string_view kReadAsOctal = cp949::text<"은(는) 0으로 시작하므로 8진수로 읽는데, ">;
constexpr std::string_view kNoOctalDigit = cp949::text<" 8진수의 숫자가 아니므로 0까지만 읽어 0이 되고 ">;
constexpr std::string_view kReadNext = cp949::text<" 다음 값으로 읽었습니다. 그래서 그 뒤의 값이 모두 하나씩 밀려 읽혔고, "
                                                   "이 단면과 그 뒤 단면의 다른 경고는 이 때문일 수 있습니다. '">;
constexpr std::string_view kShiftedAfter =
    cp949::text<" 10진수로 읽을 때와 점의 개수가 달라 그 뒤의 값이 모두 밀려 읽혔으므로, 이 단면과 그 뒤 단면의 다른 경고는 "
                "이 때문일 수 있습니다.">;
constexpr std::string_view kCountedToo =
    cp949::text<" 총 단면의 개수도 이렇게 읽어 센 것이므로, 센 개수도 이 때문에 달라졌을 수 있습니다.">;
constexpr std::string_view kWriteInstead = cp949::text<"' 대신 ">;
constexpr std::string_view kWriteInsteadEnd = cp949::text<" 쓰십시오.">;
constexpr std::string_view kLastSection = cp949::text<"마지막 단면 ">;
constexpr std::string_view kLeftOver = cp949::text<") 뒤에도 값이 남아 있습니다.">;
constexpr std::string_view kSectionCountIs = cp949::text<"총 단면의 개수가 ">;
constexpr std::string_view kNoneRead = cp949::text<"이므로 읽은 단면이 없는데 값이 있습니다.">;
constexpr std::string_view kHolds = cp949::text<" 이 화일에는 단면이 ">;
constexpr std::string_view kHoldsEnd = cp949::text<"개 있습니다.">;
constexpr std::string_view kHoldsPositions = cp949::text<" 이 화일에는 단면 ">;
constexpr std::string_view kHoldsPositionsEnd = cp949::text<"개의 법선위치가 있습니다.">;
constexpr std::string_view kConvertAll = cp949::text<" 모두 변환하려면 총 단면의 개수를 ">;
constexpr std::string_view kConvertAllIfSame = cp949::text<" 좌표 데이터 입력화일에도 단면이 그만큼 있다면 총 단면의 개수를 ">;
constexpr std::string_view kGiveIt = cp949::text<" 주십시오.">;
constexpr std::string_view kOnTheCommandLine = cp949::text<" 명령줄에서는 kirvel ">;
constexpr std::string_view kThenRecordFile = cp949::text<" 다음에 출력화일명만 주면 단면을 세어 모두 변환합니다.">;
constexpr std::string_view kOnTheCommandLineByHand =
    cp949::text<" 명령줄에서는 kirvel 다음에 좌표 데이터 입력화일명, 좌우측 법선위치 입력화일명, 출력화일명만 차례로 주면 "
                "단면을 세어 모두 변환합니다.">;
constexpr std::string_view kNoSectionLeft = cp949::text<" 남은 값은 단면으로 읽을 수 없습니다. 화일 끝의 값을 확인하십시오.">;
constexpr std::string_view kCheckTheCount = cp949::text<" 총 단면의 개수를 확인하십시오.">;
constexpr std::string_view kApplies = cp949::text<" 이 경고에 해당하는 단면은 모두 ">;
constexpr std::string_view kAppliesEnd = cp949::text<"개입니다.">;
constexpr std::string_view kAlsoSections = cp949::text<" 점의 개수가 이렇게 적힌 단면도 ">;
constexpr std::string_view kAlsoSectionsEnd = cp949::text<"개 있습니다.">;
constexpr std::string_view kListAll = cp949::text<" 모두 보기: kirvel --check ">;
constexpr std::string_view kListAllByHand = cp949::text<" 모두 보려면 kirvel --check 다음에 좌표 데이터 입력화일명, 좌우측 법선위치 입력화일명, 총 단면의 개수(">;
constexpr std::string_view kListAllByHandEnd = cp949::text<")를 차례로 주십시오.">;

// A value wider than its field.
constexpr std::string_view kValueWord = cp949::text<"값 ">;
constexpr std::string_view kRecordWord = cp949::text<" 레코드 ">;
constexpr std::string_view kColumns = cp949::text<"열(">;
constexpr std::string_view kWiderShifts = cp949::text<"자리)의 칸보다 넓어서, 그대로 쓰면 그 줄의 뒤 칸이 모두 밀려 읽힙니다.">;
constexpr std::string_view kWiderThan = cp949::text<"자리)의 칸보다 넓습니다.">;
constexpr std::string_view kWideInSection = cp949::text<" 이 단면에서 칸보다 넓은 값은 모두 ">;
constexpr std::string_view kFitOrFix =
    cp949::text<" 값이 칸에 들어가도록 입력 데이터를 고치거나, 변환할 때 --fit 옵션을 주어 소수 자리를 줄여 쓰게 하십시오.">;
constexpr std::string_view kFitOrFixNow =
    cp949::text<" 값이 칸에 들어가도록 입력 데이터를 고치거나, --fit 옵션을 주어 소수 자리를 줄여 쓰게 하십시오.">;
constexpr std::string_view kFixOnly = cp949::text<" 소수 자리를 줄여서는 칸에 들어가지 않으므로, 값이 칸에 들어가도록 입력 데이터를 고치십시오.">;
constexpr std::string_view kPageCountOf = cp949::text<"총 단면의 개수(">;
constexpr std::string_view kPageCountIs = cp949::text<")로 셈한 쪽수(">;
constexpr std::string_view kWrittenWhole = cp949::text<": 칸보다 넓은 값 ">;
constexpr std::string_view kShifted = cp949::text<"개를 그대로 써서 그 값이 있는 줄은 열이 밀렸습니다. ">;
constexpr std::string_view kTheValue = cp949::text<"그 값은 ">;
constexpr std::string_view kTheFirst = cp949::text<"처음 것은 ">;
constexpr std::string_view kAsComma = cp949::text<", ">;
constexpr std::string_view kWideSections = cp949::text<" 칸보다 넓은 값이 있는 단면은 모두 ">;

// The words of the findings of the values, on the console and the page alike.
constexpr Phrase kPointCountIs = phrase<"점의 개수가 ">;
constexpr Phrase kTooFew = phrase<"입니다. 단면에는 점이 2개 이상 있어야 합니다.">;
constexpr Phrase kTooMany = phrase<"입니다. 이 레코드를 읽는 프로그램은 한 단면에 점을 300개까지만 받을 수 있습니다. 점을 300개 이하로 줄이거나, 변환할 때 --max-points 300을 주십시오.">;
constexpr Phrase kPointX = phrase<"번째 점의 x(">;
constexpr Phrase kThanPreviousX = phrase<")가 앞 점의 x(">;
constexpr Phrase kBackwards = phrase<")보다 작습니다. 점의 차례와 x 값을 확인하십시오.">;
constexpr Phrase kThanNextX = phrase<")가 뒤 점의 x(">;
constexpr Phrase kAhead = phrase<")보다 큽니다. 점의 차례와 x 값을 확인하십시오.">;
constexpr Phrase kFallsFrom = phrase<"점의 x가 첫 점(">;
constexpr Phrase kToLast = phrase<")부터 끝 점(">;
constexpr Phrase kRightToLeft = phrase<")까지 커지는 곳 없이 작아집니다. 단면이 오른쪽에서 왼쪽으로 적힌 것으로 보이며, 그렇다면 "
                                       "좌우측 법선위치도 서로 바뀌어 있습니다. 점을 왼쪽부터 x가 커지는 차례로 다시 적고 "
                                       "법선위치를 확인하십시오.">;
constexpr Phrase kLeft = phrase<"좌측 법선위치(">;
constexpr Phrase kRight = phrase<"우측 법선위치(">;
constexpr Phrase kThanRight = phrase<")가 우측 법선위치(">;
constexpr Phrase kReversed = phrase<")보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 않았는지 확인하십시오.">;
constexpr Phrase kOutsideOf = phrase<")가 점의 x 범위(">;
constexpr Phrase kTo = phrase<" ~ ">;
constexpr Phrase kOutside = phrase<") 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오.">;
constexpr Phrase kStationOfPrevious = phrase<"측점이 앞 단면의 측점(">;
constexpr Phrase kRepeated = phrase<")과 같습니다. 같은 단면이 두 번 들어가지 않았는지 확인하십시오.">;
constexpr Phrase kStationIs = phrase<"측점(">;
constexpr Phrase kThanPreviousStation = phrase<")이 앞 단면의 측점(">;
constexpr Phrase kBelowRising = phrase<")보다 작습니다. 앞의 단면들은 측점이 커지는 차례였으므로, 이 화일에 하천 구간이 여러 개 "
                                       "들어 있거나 이 단면이 제자리에 있지 않을 수 있습니다. 단면의 차례와 측점을 "
                                       "확인하십시오.">;
constexpr Phrase kAboveFalling = phrase<")보다 큽니다. 앞의 단면들은 측점이 작아지는 차례였으므로, 이 화일에 하천 구간이 여러 개 "
                                        "들어 있거나 이 단면이 제자리에 있지 않을 수 있습니다. 단면의 차례와 측점을 "
                                        "확인하십시오.">;

// The topic particle after a digit as it is read aloud: 은 after a
// consonant (0 영, 1 일, 3 삼, 6 육, 7 칠, 8 팔), 는 after a vowel.
std::string_view topic_particle(int digit) {
  return digit == 2 || digit == 4 || digit == 5 || digit == 9 ? cp949::text<"는"> : cp949::text<"은">;
}

// The particle (으)로 after a number as it is read aloud: 로 after a vowel
// or ㄹ (1 일, 2 이, 4 사, 5 오, 7 칠, 8 팔, 9 구), 으로 after any other
// consonant (0 영, 3 삼, 6 육, and 십, 백, 천, 만 when it ends in 0).
std::string_view to_particle(std::int64_t value) {
  const std::int64_t last = value < 0 ? -(value % 10) : value % 10;
  return last == 0 || last == 3 || last == 6 ? cp949::text<"으로"> : cp949::text<"로">;
}

// Builds one line from the program's words, numbers and typed names.
class Line {
 public:
  explicit Line(Words& words) : words_(words) {}
  Line& say(std::string_view cp949) {
    words_.text(cp949);
    return *this;
  }
  Line& say(Phrase phrase) { return say(phrase.cp949); }
  // Bytes shown by the rule's escapes but never cut: only for what is short.
  Line& typed(std::string_view bytes) {
    words_.typed(bytes);
    return *this;
  }
  Line& quote(std::string_view bytes) {
    messages::quote(words_, bytes);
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
  // A count of things: 1,234.
  Line& count(std::int64_t value) { return say(grouped(value)); }

 private:
  Words& words_;
};

// The same words onto the preview page, in UTF-8.
class PageLine {
 public:
  PageLine& say(Phrase phrase) {
    text_ += phrase.utf8;
    return *this;
  }
  PageLine& number(std::int64_t value) {
    text_ += std::to_string(value);
    return *this;
  }
  PageLine& offset(double value) {
    records::append_decimal(text_, value, 0, 2);
    return *this;
  }
  PageLine& station(double value) {
    records::append_decimal(text_, value, 0, 3);
    return *this;
  }
  std::string text() && { return std::move(text_); }

 private:
  std::string text_;
};

// Point counts and N are int32 values held in a double.
std::int64_t whole(double value) {
  if (!(value >= -2147483648.0 && value <= 2147483647.0)) return 0;
  return static_cast<std::int64_t>(value);
}

std::string_view name_of(const Survey& survey, checks::Role file) {
  return file == checks::Role::normals ? survey.normals : survey.coordinates;
}

// The last digit of a number as written, as it is read aloud; -1 for none
// (inf, nan).
int last_digit(std::string_view text) {
  return !text.empty() && text.back() >= '0' && text.back() <= '9' ? text.back() - '0' : -1;
}

void say_file_line(Line& line, const Survey& survey, const checks::Located& at) {
  line.say(role_name(at.file)).say(" ").quote(name_of(survey, at.file)).say(" ");
  line.number(static_cast<std::int64_t>(at.line)).say(kLineOf);
}

// "좌표 데이터 입력화일 'c.txt' 7번째 줄: 단면 3 (측점 1.250)의 ", as the
// data-stop diagnostic names a place.
void say_place(Line& line, const Survey& survey, const checks::Located& at) {
  if (at.line != 0) say_file_line(line, survey, at);
  line.say(kSection).number(at.finding.section).say(kStationOpen).station(at.station).say(")").say(kOf);
}

// A name as the command line takes it back (messages/shell_words.h), when what
// is shown of it is the name itself (nothing escaped, nothing cut, no byte
// a UTF-8 terminal cannot show): only that can be copied from the screen.
std::optional<std::string> pasted(std::string_view name, platform::ShownAs as) {
  if (!shown_as_given(name, as)) return std::nullopt;
  return shell_word(name);
}

// Whether a point count written with a leading zero was read as another
// number than its decimal digits say ("010" is 8, "07" is 7).
bool read_otherwise(const checks::Located& at, checks::LeadingZero how) {
  if (how != checks::LeadingZero::octal) return true;
  std::int64_t decimal = 0;
  std::from_chars(at.written.data() + (at.written.starts_with('-') || at.written.starts_with('+') ? 1 : 0),
                  at.written.data() + at.written.size(), decimal);
  if (at.written.starts_with('-')) decimal = -decimal;
  return decimal != whole(at.finding.value);
}

// What a point count read otherwise does to the rest of the file: every
// value after it shifts, and so does a count of the cross-sections.
void say_shift(Line& line, const Survey& survey, const checks::Located& at, checks::LeadingZero how) {
  if (at.finding.section == 0 || !read_otherwise(at, how)) return;
  if (how != checks::LeadingZero::stopped && how != checks::LeadingZero::none) line.say(kShiftedAfter);
  if (survey.counted) line.say(kCountedToo);
}

void say_leading_zero(Line& line, const Survey& survey, const checks::Located& at) {
  const bool answer = at.finding.section == 0;
  line.say(answer ? kSectionCount : kPointCount);
  const auto value = whole(at.finding.value);
  const checks::LeadingZero how = checks::leading_zero(at.written, at.next);
  switch (how) {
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
      line.say("'").typed(at.written).typed(rest).say("'");
      if (answer) {
        line.say(kReadStopped).say(kDropZeroOnly);
        break;
      }
      // '08': read as octal, the 8 is no octal digit, so 0, and the 8 the
      // next value; written as the 8 alone.
      const bool digit = !rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]));
      const std::string_view topic = digit ? topic_particle(rest[0] - '0') : cp949::text<"은(는)">;
      line.say(kReadAsOctal).typed(rest).say(topic).say(kNoOctalDigit).typed(rest).say(topic).say(kReadNext);
      line.typed(at.written).typed(rest).say(kWriteInstead).typed(rest);
      line.say(digit ? to_particle(rest[0] - '0') : cp949::text<"(으)로">).say(kWriteInsteadEnd);
      break;
    }
  }
  say_shift(line, survey, at, how);
}

// How many cross-sections the file holds, and how to convert them all.
void say_held(Line& line, Words& words, const Survey& survey, const checks::Located& at) {
  if (at.held <= 0) {
    line.say(at.finding.section > 0 ? kNoSectionLeft : kCheckTheCount);
    return;
  }
  if (at.file == checks::Role::normals) {
    line.say(kHoldsPositions).count(at.held).say(kHoldsPositionsEnd);
    line.say(kConvertAllIfSame).count(at.held).say(to_particle(at.held)).say(kGiveIt);
    return;
  }
  line.say(kHolds).count(at.held).say(kHoldsEnd);
  line.say(kConvertAll).count(at.held).say(to_particle(at.held)).say(kGiveIt);
  // Without N the command line counts the cross-sections itself.
  const std::optional<std::string> coordinates = pasted(survey.coordinates, words.shown_as());
  const std::optional<std::string> normals = pasted(survey.normals, words.shown_as());
  if (!coordinates || !normals) {
    line.say(kOnTheCommandLineByHand);
    return;
  }
  line.say(kOnTheCommandLine).typed(*coordinates).say(" ").typed(*normals).say(kThenRecordFile);
}

void say_left_over(Line& line, Words& words, const Survey& survey, const checks::Located& at) {
  say_file_line(line, survey, at);
  if (survey.sections <= 0) {
    line.say(kSectionCountIs).number(survey.sections).say(kNoneRead);
  } else {
    line.say(kLastSection).number(at.finding.section).say(kStationOpen).station(at.station).say(kLeftOver);
  }
  say_held(line, words, survey, at);
}

// What is wrong with the values and what to do, in the same words on the
// console and on the page, the numbers as the record file writes them.
template <typename Out>
void say_values(Out& out, const Finding& f) {
  switch (f.code) {
    case Code::too_few_points: out.say(kPointCountIs).number(whole(f.value)).say(kTooFew); break;
    case Code::over_300_points: out.say(kPointCountIs).number(whole(f.value)).say(kTooMany); break;
    case Code::offsets_backwards:
      if (f.reversed) {
        out.say(kFallsFrom).offset(f.value).say(kToLast).offset(f.other).say(kRightToLeft);
      } else if (f.value > f.other) {
        out.number(f.index + 1).say(kPointX).offset(f.value).say(kThanNextX).offset(f.other).say(kAhead);
      } else {
        out.number(f.index + 1).say(kPointX).offset(f.value).say(kThanPreviousX).offset(f.other).say(kBackwards);
      }
      break;
    case Code::banks_reversed: out.say(kLeft).offset(f.value).say(kThanRight).offset(f.other).say(kReversed); break;
    case Code::bank_outside:
      out.say(f.bank == checks::Bank::left ? kLeft : kRight).offset(f.value).say(kOutsideOf).offset(f.low);
      out.say(kTo).offset(f.high).say(kOutside);
      break;
    case Code::station_repeated: out.say(kStationOfPrevious).station(f.other).say(kRepeated); break;
    case Code::station_order:
      out.say(kStationIs).station(f.value).say(kThanPreviousStation).station(f.other);
      out.say(f.value < f.other ? kBelowRising : kAboveFalling);
      break;
    case Code::count_leading_zero:
    case Code::data_left_over:
    case Code::field_too_wide: break;  // made from the input text or the records (say_finding)
  }
}

// "GR 레코드 3~8열(6", the field of a value too wide for it, as the layout
// counts its columns.
void say_field(Line& line, const checks::Located& at) {
  line.say(at.record).say(kRecordWord).number(at.column).say("~").number(at.column + at.width - 1).say(kColumns);
  line.number(at.width);
}

// Whether fewer decimals would make the value as written fit its field.
bool fewer_decimals_fit(const checks::Located& at) {
  const std::string_view text = at.written;  // wider than its field, so no blanks before it
  const std::size_t point = text.find('.');
  if (point == std::string_view::npos) return false;
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  const auto decimals = static_cast<int>(text.size() - point - 1);
  const std::optional<int> fitting = records::fitting_decimals(value, at.width, decimals);
  return fitting && *fitting < decimals;
}

// The SN record's page count, which N gives.
void say_wide_header(Line& line, const checks::Located& at) {
  line.say(kPageCountOf).count(whole(at.finding.value)).say(kPageCountIs).say(at.written).say(cp949::text<")는 ">);
  say_field(line, at);
  line.say(kWiderShifts).say(kCheckTheCount);
}

void say_wide(Line& line, const checks::Located& at) {
  const int digit = last_digit(at.written);
  line.say(kValueWord).say(at.written).say(digit >= 0 ? topic_particle(digit) : cp949::text<"은(는)">).say(" ");
  say_field(line, at);
  line.say(kWiderShifts);
  if (at.values > 1) line.say(kWideInSection).count(at.values).say(kAppliesEnd);
  line.say(fewer_decimals_fit(at) ? kFitOrFix : kFixOnly);
}

void say_finding(Line& line, Words& words, const Survey& survey, const checks::Located& at) {
  const Finding& f = at.finding;
  if (f.code == Code::data_left_over) return say_left_over(line, words, survey, at);
  if (f.code == Code::count_leading_zero && f.section == 0) return say_leading_zero(line, survey, at);
  if (f.code == Code::field_too_wide && f.section == 0) return say_wide_header(line, at);
  say_place(line, survey, at);
  if (f.code == Code::count_leading_zero) return say_leading_zero(line, survey, at);
  if (f.code == Code::field_too_wide) return say_wide(line, at);
  say_values(line, f);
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

}  // namespace

void say_checked(Words& words, std::int32_t read, std::int64_t warnings, std::int64_t errors) {
  words.text(kCheckRead);
  words.text(grouped(read));
  words.text(kCheckWarnings);
  words.text(grouped(warnings));
  words.text(kCheckErrors);
  words.text(grouped(errors));
  words.text(kCheckCount);
  words.text("\n");
}

void write_finding(Words& words, const Survey& survey, const checks::Located& located) {
  Line line(words);
  line.say(kWarning);
  say_finding(line, words, survey, located);
  say_code(line, located.finding.code);
}

void write_warning(Words& words, const Survey& survey, const checks::WarningSummary& summary, std::size_t warning) {
  const checks::WarningSummary::PerCode& per = summary.nth(warning);
  const checks::Located& first = *per.first;
  Line line(words);
  line.say(kWarning);
  say_finding(line, words, survey, first);
  if (first.finding.section == 0 && per.sections > 0) {
    line.say(kAlsoSections).count(per.sections).say(kAlsoSectionsEnd);
  } else if (first.finding.section > 0 && first.finding.code != Code::data_left_over && per.sections > 1) {
    line.say(kApplies).count(per.sections).say(kAppliesEnd);
  }
  say_list_all(line, words, survey);
  say_code(line, first.finding.code);
}

std::string finding_on_page(const checks::Finding& finding) {
  PageLine line;
  say_values(line, finding);
  return std::move(line).text();
}

std::string_view finding_name(checks::Code code) {
  switch (code) {
    case Code::too_few_points: return "점이 2개 미만";
    case Code::over_300_points: return "점이 300개 초과";
    case Code::offsets_backwards: return "점의 x가 거꾸로";
    case Code::banks_reversed: return "좌우측 법선위치가 뒤바뀜";
    case Code::bank_outside: return "법선위치가 x 범위 밖";
    case Code::station_repeated: return "앞 단면과 같은 측점";
    case Code::station_order: return "측점의 차례가 바뀜";
    case Code::count_leading_zero: return "0으로 시작하는 점의 개수";
    case Code::data_left_over: return "남은 값";
    case Code::field_too_wide: return "칸보다 넓은 값";
  }
  return checks::code_name(code);
}

void say_warnings(Diagnostics& diagnostics, const checks::WarningSummary& summary, const Survey& survey) {
  for (std::size_t i = 0; i < summary.size(); ++i) {
    // What the conversion wrote too wide it says itself (say_fields_too_wide).
    if (summary.nth(i).first->finding.code == Code::field_too_wide) continue;
    diagnostics.warning([&](Words& words) { write_warning(words, survey, summary, i); });
  }
}

void write_fields_too_wide(Words& words, const Survey& survey, const WideWritten& wide) {
  Line line(words);
  const checks::Located& at = wide.first;
  line.say(role_name(checks::Role::records))
      .say(" ")
      .quote(wide.records)
      .say(kWrittenWhole)
      .count(wide.values)
      .say(kShifted);
  line.say(wide.values == 1 ? kTheValue : kTheFirst);
  say_place(line, survey, at);
  const int digit = last_digit(at.written);
  line.say(kValueWord).say(at.written).say(digit >= 0 ? to_particle(digit) : cp949::text<"(으)로">).say(kAsComma);
  say_field(line, at);
  line.say(kWiderThan);
  if (wide.sections > 1) line.say(kWideSections).count(wide.sections).say(kAppliesEnd);
  line.say(fewer_decimals_fit(at) ? kFitOrFixNow : kFixOnly);
  say_list_all(line, words, survey);
  say_code(line, Code::field_too_wide);
}

void say_fields_too_wide(Diagnostics& diagnostics, const Survey& survey, const WideWritten& wide) {
  diagnostics.error([&](Words& words) { write_fields_too_wide(words, survey, wide); });
}

}  // namespace kirvel::messages
