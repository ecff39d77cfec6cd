// The warning lines of the survey checks, byte for byte: one line per
// finding for the listing, one per code with its count and the command that
// lists them all for a conversion. Names typed by the user are marked {…}
// here, to show they go out as typed, never as the program's own text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/survey_warnings.h"
#include "tests/support/program.h"

namespace kirvel::messages {
namespace {

using checks::Bank;
using checks::Code;
using kirvel::testing::cp949;

// Besides recording the pieces in order, this recorder tells the message code how its output will
// be read. That decides what is escaped in a name and whether a command to paste can be offered.
class MarkedWords final : public Words {
 public:
  // With the default only control bytes in a name are escaped, so tests that are not about the
  // terminal can leave the argument out.
  explicit MarkedWords(platform::ShownAs as = platform::ShownAs::bytes) : as_(as) {}
  void text(std::string_view cp949_text) override { bytes.append(cp949_text); }
  void typed(std::string_view typed_bytes) override { bytes.append("{").append(typed_bytes).append("}"); }
  platform::ShownAs shown_as() const override { return as_; }
  std::string bytes;

 private:
  platform::ShownAs as_;
};

// The count, 5, comes back as the last argument of the suggested command, so a command expected
// for this survey ends in {c.txt} {n.txt} 5.
const Survey kSurvey{"c.txt", "n.txt", 5};

// Sets only the finding and its place; held, written, record and the column fields keep their
// defaults. This matters for data_left_over: without held, the message says that the values left
// cannot be read as cross-sections.
checks::Located at(checks::Finding finding, double station, std::size_t line, checks::Role file = checks::Role::coordinates) {
  return {.finding = finding, .station = station, .file = file, .line = line};
}

// A data-left-over finding of a file that holds `held` cross-sections.
checks::Located left_over(std::int32_t section, double station, std::size_t line, std::int64_t held,
                  checks::Role file = checks::Role::coordinates) {
  // A held count changes the advice, and so does the file. For the coordinate file the message
  // gives the total to use and a command that counts by itself; for the normal-position file it
  // gives the total only on condition that the coordinate file holds as many cross-sections.
  return {.finding = {.code = Code::data_left_over, .section = section},
          .station = station,
          .file = file,
          .line = line,
          .held = held};
}

// Gets the finding from the check itself, so that the message is tested with the fields the check
// really fills in. Section 0 stands for the total number of cross-sections, which has no file,
// line or station to show. next is the character right after the count, 0 when there is none: "0"
// followed by '8' is a count written 08, of which only the 0 was read.
checks::Located leading_zero(std::int32_t section, std::string_view written, char next, std::int32_t value) {
  const auto found = checks::leading_zero_finding(section, 0.525, 3, written, next, value);
  EXPECT_TRUE(found.has_value()) << written;
  // A missing finding has already been reported as a failure. The empty Located lets the rest of
  // the table run instead of reading an optional that holds nothing.
  return found.value_or(checks::Located{});
}

// As a diagnostic line shows it: "kirvel: " before, a line end after.
std::string listed(const checks::Located& located, const Survey& survey = kSurvey) {
  // write_finding supplies everything from the warning label to the code in brackets, but neither
  // the program's name nor the line end, which are added here.
  MarkedWords words;
  write_finding(words, survey, located);
  return "kirvel: " + words.bytes + "\n";
}

const std::string kPlace = "좌표 데이터 입력화일 '{c.txt}' 7번째 줄: 단면 3 (측점 1.250)의 ";

TEST(SurveyWarnings, ListOneLinePerFinding) {
  struct Case {
    checks::Located located;
    std::string line;  // UTF-8, after "kirvel: 경고: "
  };
  // Several words follow from comparing value with other. A point's index counts from 0, so index
  // 2 is shown as the 3rd point: 4.00 below 5.13 is compared with the point before, while 50.00
  // above 4.00 is compared with the point after. In the same way a station of 1.25 after 1.5
  // breaks a rising order, and after 1 a falling one. The offset 5.125 is an exact half and must
  // show as 5.13; rounding halves to the even digit would give 5.12.
  const std::vector<Case> table = {
      {at({.code = Code::too_few_points, .section = 3, .value = 1}, 1.25, 7),
       kPlace + "점의 개수가 1입니다. 단면에는 점이 2개 이상 있어야 합니다. [too-few-points]"},
      {at({.code = Code::too_few_points, .section = 3, .value = -4}, 1.25, 7),
       kPlace + "점의 개수가 -4입니다. 단면에는 점이 2개 이상 있어야 합니다. [too-few-points]"},
      {at({.code = Code::over_300_points, .section = 3, .value = 301, .other = 300}, 1.25, 7),
       kPlace + "점의 개수가 301입니다. 이 레코드를 읽는 프로그램은 한 단면에 점을 300개까지만 받을 수 있습니다. "
                "점을 300개 이하로 줄이거나, 변환할 때 --max-points 300을 주십시오. [over-300-points]"},
      {at({.code = Code::offsets_backwards, .section = 3, .index = 2, .value = 4, .other = 5.125}, 1.25, 7),
       kPlace + "3번째 점의 x(4.00)가 앞 점의 x(5.13)보다 작습니다. 점의 차례와 x 값을 확인하십시오. [offsets-backwards]"},
      {at({.code = Code::offsets_backwards, .section = 3, .index = 3, .value = 50, .other = 4}, 1.25, 7),
       kPlace + "4번째 점의 x(50.00)가 뒤 점의 x(4.00)보다 큽니다. 점의 차례와 x 값을 확인하십시오. [offsets-backwards]"},
      {at({.code = Code::offsets_backwards, .section = 3, .index = 0, .value = 10, .other = 0, .reversed = true}, 1.25,
          7),
       kPlace + "점의 x가 첫 점(10.00)부터 끝 점(0.00)까지 커지는 곳 없이 작아집니다. 단면이 오른쪽에서 왼쪽으로 적힌 "
                "것으로 보이며, 그렇다면 좌우측 법선위치도 서로 바뀌어 있습니다. 점을 왼쪽부터 x가 커지는 차례로 다시 "
                "적고 법선위치를 확인하십시오. [offsets-backwards]"},
      {at({.code = Code::banks_reversed, .section = 3, .value = 8, .other = 2.5}, 1.25, 2, checks::Role::normals),
       "좌우측 법선위치 입력화일 '{n.txt}' 2번째 줄: 단면 3 (측점 1.250)의 좌측 법선위치(8.00)가 우측 법선위치(2.50)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 "
                "넷째 값이 바뀌지 않았는지 확인하십시오. [banks-reversed]"},
      {at({.code = Code::bank_outside, .section = 3, .value = -0.5, .other = 0, .bank = Bank::left, .low = 0,
           .high = 10},
          1.25, 7),
       kPlace + "좌측 법선위치(-0.50)가 점의 x 범위(0.00 ~ 10.00) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오. "
                "[bank-outside]"},
      {at({.code = Code::bank_outside, .section = 3, .value = 12, .other = 10, .bank = Bank::right, .low = -2,
           .high = 10},
          1.25, 7),
       kPlace + "우측 법선위치(12.00)가 점의 x 범위(-2.00 ~ 10.00) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오. "
                "[bank-outside]"},
      {at({.code = Code::station_repeated, .section = 3, .value = 1.25, .other = 1.25}, 1.25, 7),
       kPlace + "측점이 앞 단면의 측점(1.250)과 같습니다. 같은 단면이 두 번 들어가지 않았는지 확인하십시오. "
                "[station-repeated]"},
      {at({.code = Code::station_order, .section = 3, .value = 1.25, .other = 1.5}, 1.25, 7),
       kPlace + "측점(1.250)이 앞 단면의 측점(1.500)보다 작습니다. 앞의 단면들은 측점이 커지는 차례였으므로, 이 화일에 "
                "하천 구간이 여러 개 들어 있거나 이 단면이 제자리에 있지 않을 수 있습니다. 단면의 차례와 측점을 "
                "확인하십시오. [station-order]"},
      {at({.code = Code::station_order, .section = 3, .value = 1.25, .other = 1}, 1.25, 7),
       kPlace + "측점(1.250)이 앞 단면의 측점(1.000)보다 큽니다. 앞의 단면들은 측점이 작아지는 차례였으므로, 이 화일에 "
                "하천 구간이 여러 개 들어 있거나 이 단면이 제자리에 있지 않을 수 있습니다. 단면의 차례와 측점을 "
                "확인하십시오. [station-order]"},
      {leading_zero(2, "010", ' ', 8),
       "좌표 데이터 입력화일 '{c.txt}' 3번째 줄: 단면 2 (측점 0.525)의 점의 개수 '{010}'은(는) 0으로 시작하므로 "
       "8진수로 읽어 8입니다. 10진수라면 앞의 0을 지우십시오. 10진수로 읽을 때와 점의 개수가 달라 그 뒤의 값이 모두 밀려 "
       "읽혔으므로, 이 단면과 그 뒤 단면의 다른 경고는 이 때문일 수 있습니다. [count-leading-zero]"},
      // Read as its digits say: nothing shifts.
      {leading_zero(2, "07", ' ', 7),
       "좌표 데이터 입력화일 '{c.txt}' 3번째 줄: 단면 2 (측점 0.525)의 점의 개수 '{07}'은(는) 0으로 시작하므로 "
       "8진수로 읽어 7입니다. 10진수라면 앞의 0을 지우십시오. [count-leading-zero]"},
      {leading_zero(2, "0x10", '\n', 16),
       "좌표 데이터 입력화일 '{c.txt}' 3번째 줄: 단면 2 (측점 0.525)의 점의 개수 '{0x10}'은(는) 0x로 시작하므로 "
       "16진수로 읽어 16입니다. 10진수라면 앞의 0x를 지우십시오. 10진수로 읽을 때와 점의 개수가 달라 그 뒤의 값이 모두 밀려 "
       "읽혔으므로, 이 단면과 그 뒤 단면의 다른 경고는 이 때문일 수 있습니다. [count-leading-zero]"},
      {leading_zero(2, "0", '8', 0),
       "좌표 데이터 입력화일 '{c.txt}' 3번째 줄: 단면 2 (측점 0.525)의 점의 개수 '{0}{8}'은(는) 0으로 시작하므로 "
       "8진수로 읽는데, {8}은 8진수의 숫자가 아니므로 0까지만 읽어 0이 되고 {8}은 다음 값으로 읽었습니다. "
       "그래서 그 뒤의 값이 모두 하나씩 밀려 읽혔고, 이 단면과 그 뒤 단면의 다른 경고는 이 때문일 수 있습니다. "
       "'{0}{8}' 대신 {8}로 쓰십시오. [count-leading-zero]"},
      {leading_zero(2, "0", '9', 0),
       "좌표 데이터 입력화일 '{c.txt}' 3번째 줄: 단면 2 (측점 0.525)의 점의 개수 '{0}{9}'은(는) 0으로 시작하므로 "
       "8진수로 읽는데, {9}는 8진수의 숫자가 아니므로 0까지만 읽어 0이 되고 {9}는 다음 값으로 읽었습니다. "
       "그래서 그 뒤의 값이 모두 하나씩 밀려 읽혔고, 이 단면과 그 뒤 단면의 다른 경고는 이 때문일 수 있습니다. "
       "'{0}{9}' 대신 {9}로 쓰십시오. [count-leading-zero]"},
      {leading_zero(0, "010", 0, 8),
       "총 단면의 개수 '{010}'은(는) 0으로 시작하므로 8진수로 읽어 8입니다. 10진수라면 앞의 0을 지우십시오. "
       "[count-leading-zero]"},
      {leading_zero(0, "-0", '9', 0),
       "총 단면의 개수 '{-0}{9}'은(는) 0으로 시작하므로 0까지만 읽어 0입니다. 앞의 0을 지우십시오. [count-leading-zero]"},
      {at({.code = Code::data_left_over, .section = 5}, 0.525, 12, checks::Role::normals),
       "좌우측 법선위치 입력화일 '{n.txt}' 12번째 줄: 마지막 단면 5 (측점 0.525) 뒤에도 값이 남아 있습니다. "
       "남은 값은 단면으로 읽을 수 없습니다. 화일 끝의 값을 확인하십시오. [data-left-over]"},
      {left_over(5, 0.525, 12, 14),
       "좌표 데이터 입력화일 '{c.txt}' 12번째 줄: 마지막 단면 5 (측점 0.525) 뒤에도 값이 남아 있습니다. "
       "이 화일에는 단면이 14개 있습니다. 모두 변환하려면 총 단면의 개수를 14로 주십시오. 명령줄에서는 "
       "kirvel {c.txt} {n.txt} 다음에 출력화일명만 주면 단면을 세어 모두 변환합니다. [data-left-over]"},
      {left_over(5, 0.525, 12, 1'230),
       "좌표 데이터 입력화일 '{c.txt}' 12번째 줄: 마지막 단면 5 (측점 0.525) 뒤에도 값이 남아 있습니다. "
       "이 화일에는 단면이 1,230개 있습니다. 모두 변환하려면 총 단면의 개수를 1,230으로 주십시오. 명령줄에서는 "
       "kirvel {c.txt} {n.txt} 다음에 출력화일명만 주면 단면을 세어 모두 변환합니다. [data-left-over]"},
      {left_over(5, 0.525, 3, 6, checks::Role::normals),
       "좌우측 법선위치 입력화일 '{n.txt}' 3번째 줄: 마지막 단면 5 (측점 0.525) 뒤에도 값이 남아 있습니다. "
       "이 화일에는 단면 6개의 법선위치가 있습니다. 좌표 데이터 입력화일에도 단면이 그만큼 있다면 총 단면의 개수를 "
       "6으로 주십시오. [data-left-over]"},
  };
  // The particle after a number depends on how its last digit is pronounced in Korean: 14로 but
  // 1,230으로, 8은 but 9는. A change to number formatting can therefore break the word that follows.
  // The sentence about shifted values also depends on the numbers: 010 read as 8 differs from
  // decimal 10 and shifts what follows, 07 is 7 either way, and the total count shifts nothing.
  for (const Case& c : table) {
    EXPECT_EQ(listed(c.located), cp949("kirvel: 경고: " + c.line + "\n"));
  }
}

// With a total of 0 there is no last cross-section to name, so the message gives the file and line
// and then says that nothing was read. A held count of 3 still adds the advice on the total to
// use.
TEST(SurveyWarnings, LeftOverWithNoSectionToRead) {
  const Survey none{"c.txt", "n.txt", 0};
  EXPECT_EQ(listed(at({.code = Code::data_left_over, .section = 0}, 0, 1), none),
            cp949("kirvel: 경고: 좌표 데이터 입력화일 '{c.txt}' 1번째 줄: 총 단면의 개수가 0이므로 읽은 단면이 없는데 "
                  "값이 있습니다. 총 단면의 개수를 확인하십시오. [data-left-over]\n"));
  EXPECT_EQ(listed(left_over(0, 0, 1, 3), none),
            cp949("kirvel: 경고: 좌표 데이터 입력화일 '{c.txt}' 1번째 줄: 총 단면의 개수가 0이므로 읽은 단면이 없는데 "
                  "값이 있습니다. 이 화일에는 단면이 3개 있습니다. 모두 변환하려면 총 단면의 개수를 3으로 주십시오. "
                  "명령줄에서는 kirvel {c.txt} {n.txt} 다음에 출력화일명만 주면 단면을 세어 모두 변환합니다. "
                  "[data-left-over]\n"));
}

TEST(SurveyWarnings, OnlyCountsWrittenWithALeadingZeroAreFindings) {
  // The value passed is 0 throughout, even for "10" and "8", so it is the written text that rules
  // these out. A lone 0 followed by a space means the same in octal and decimal.
  for (const std::string_view plain : {"10", "0", "8", "-3"}) {
    EXPECT_FALSE(checks::leading_zero_finding(1, 0, 1, plain, ' ', 0).has_value()) << plain;
  }
  // Only a digit after the 0 makes it a leading zero. A point ends the count, unlike the '8' and
  // '9' in the table above.
  EXPECT_FALSE(checks::leading_zero_finding(1, 0, 1, "0", '.', 0).has_value());
}

std::string summary(const std::vector<checks::Located>& findings, const Survey& survey = kSurvey,
                    platform::ShownAs as = platform::ShownAs::bytes) {
  // All findings are added before anything is written, because a line states the count for its
  // whole code. The index then runs over the codes found, not over the findings.
  checks::WarningSummary warnings;
  for (const checks::Located& located : findings) warnings.add(located);
  std::string lines;
  for (std::size_t i = 0; i < warnings.size(); ++i) {
    // The recorder is made anew for each line, so that one warning's bytes do not run into the
    // next.
    MarkedWords words(as);
    write_warning(words, survey, warnings, i);
    lines += "kirvel: " + words.bytes + "\n";
  }
  return lines;
}

TEST(SurveyWarnings, AConversionSaysEachCodeOnceWithItsCount) {
  // No findings must give no output at all, not even a line saying that all is well.
  EXPECT_EQ(summary({}), "");
  checks::WarningSummary none;
  EXPECT_TRUE(none.empty());

  // Nine findings make four lines, each showing the first finding of its code. The counts are of
  // cross-sections, not findings: bank_outside occurs three times, but twice in section 2 and once
  // in section 5, so the line says 2. The count written 07 is the survey's total, so the one
  // cross-section with such a count, section 3, is mentioned separately. The two data_left_over
  // findings concern different files; the coordinate file's is shown, and no number of
  // cross-sections is given.
  const std::vector<checks::Located> findings = {
      leading_zero(0, "07", 0, 7),
      at({.code = Code::too_few_points, .section = 2, .value = 1}, 0.5, 4),
      at({.code = Code::bank_outside, .section = 2, .value = 4, .other = 5, .bank = Bank::left, .low = 5, .high = 5},
         0.5, 4),
      at({.code = Code::bank_outside, .section = 2, .value = 6, .other = 5, .bank = Bank::right, .low = 5, .high = 5},
         0.5, 4),
      leading_zero(3, "010", ' ', 8),
      at({.code = Code::too_few_points, .section = 4, .value = 0}, 0.75, 9),
      at({.code = Code::bank_outside, .section = 5, .value = 20, .other = 10, .bank = Bank::right, .high = 10}, 1, 11),
      left_over(5, 1, 13, 7),
      left_over(5, 1, 2, 5, checks::Role::normals),
  };
  // Still UTF-8 here, because it is joined to the other words before cp949() converts them
  // together.
  const std::string list = " 모두 보기: kirvel --check {c.txt} {n.txt} 5";
  EXPECT_EQ(
      summary(findings),
      cp949("kirvel: 경고: 총 단면의 개수 '{07}'은(는) 0으로 시작하므로 8진수로 읽어 7입니다. 10진수라면 앞의 0을 "
            "지우십시오. 점의 개수가 이렇게 적힌 단면도 1개 있습니다." + list + " [count-leading-zero]\n"
            "kirvel: 경고: 좌표 데이터 입력화일 '{c.txt}' 4번째 줄: 단면 2 (측점 0.500)의 점의 개수가 1입니다. 단면에는 "
            "점이 2개 이상 있어야 합니다. 이 경고에 해당하는 단면은 모두 2개입니다." + list + " [too-few-points]\n"
            "kirvel: 경고: 좌표 데이터 입력화일 '{c.txt}' 4번째 줄: 단면 2 (측점 0.500)의 좌측 법선위치(4.00)가 점의 x "
            "범위(5.00 ~ 5.00) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오. 이 경고에 해당하는 단면은 모두 "
            "2개입니다." + list + " [bank-outside]\n"
            "kirvel: 경고: 좌표 데이터 입력화일 '{c.txt}' 13번째 줄: 마지막 단면 5 (측점 1.000) 뒤에도 값이 남아 "
            "있습니다. 이 화일에는 단면이 7개 있습니다. 모두 변환하려면 총 단면의 개수를 7로 주십시오. 명령줄에서는 "
            "kirvel {c.txt} {n.txt} 다음에 출력화일명만 주면 단면을 세어 모두 변환합니다." + list + " [data-left-over]\n"));
}

TEST(SurveyWarnings, ThePageSaysAFindingInTheWordsOfTheConsole) {
  // The same finding goes to both outputs. The page's text is compared without conversion, since
  // it is UTF-8, and carries no file, line, section or code; the console line puts those around
  // identical sentences.
  const checks::Finding reversed{.code = Code::banks_reversed, .section = 3, .value = 8, .other = 2};
  EXPECT_EQ(finding_on_page(reversed),
            "좌측 법선위치(8.00)가 우측 법선위치(2.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 "
            "넷째 값이 바뀌지 않았는지 확인하십시오.");
  EXPECT_EQ(listed(at(reversed, 1.25, 7, checks::Role::normals)),
            cp949("kirvel: 경고: 좌우측 법선위치 입력화일 '{n.txt}' 7번째 줄: 단면 3 (측점 1.250)의 좌측 법선위치(8.00)가 "
                  "우측 법선위치(2.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 "
                  "않았는지 확인하십시오. [banks-reversed]\n"));
  // The short name is UTF-8 as well, and is a label rather than a sentence.
  EXPECT_EQ(finding_name(Code::banks_reversed), "좌우측 법선위치가 뒤바뀜");
}

TEST(SurveyWarnings, OneCrossSectionIsNotCountedAndManyAreGrouped) {
  // With a single cross-section the sentence giving the count is left out, but the command that
  // lists the findings stays.
  std::vector<checks::Located> one = {at({.code = Code::too_few_points, .section = 2, .value = 1}, 0.5, 4)};
  EXPECT_EQ(summary(one), cp949("kirvel: 경고: 좌표 데이터 입력화일 '{c.txt}' 4번째 줄: 단면 2 (측점 0.500)의 점의 개수가 "
                                "1입니다. 단면에는 점이 2개 이상 있어야 합니다. 모두 보기: kirvel --check {c.txt} {n.txt} 5 "
                                "[too-few-points]\n"));
  std::vector<checks::Located> many;
  // The number is written in two ways on one line: 1,234 in the sentence for the reader, and 1234
  // in the command, where it is an argument and a comma would become part of it.
  for (std::int32_t k = 1; k <= 1234; ++k) many.push_back(at({.code = Code::too_few_points, .section = k, .value = 0}, 0.5, 4));
  EXPECT_EQ(summary(many, Survey{"c.txt", "n.txt", 1234}),
            cp949("kirvel: 경고: 좌표 데이터 입력화일 '{c.txt}' 4번째 줄: 단면 1 (측점 0.500)의 점의 개수가 0입니다. "
                  "단면에는 점이 2개 이상 있어야 합니다. 이 경고에 해당하는 단면은 모두 1,234개입니다. 모두 보기: kirvel "
                  "--check {c.txt} {n.txt} 1234 [too-few-points]\n"));
}

TEST(SurveyWarnings, NamesAreShownEscapedInQuotes) {
  // The expected braces enclose the escaped form, so the name is escaped before it is handed to
  // typed(), which can send out what it receives without looking at it.
  const Survey survey{"c\x1b[2J.txt", "n.txt", 1};
  EXPECT_EQ(listed(at({.code = Code::too_few_points, .section = 1, .value = 0}, 1, 1), survey),
            cp949("kirvel: 경고: 좌표 데이터 입력화일 '{c\\x1b[2J.txt}' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수가 "
                  "0입니다. 단면에는 점이 2개 이상 있어야 합니다. [too-few-points]\n"));
}

TEST(SurveyWarnings, TheCommandQuotesNamesThatNeedIt) {
  // Hangul in code page 949 needs no shell quotes, so this name stands bare in the command while
  // the one with a space is quoted. The quotes belong to the command only: at the start of the
  // line the same name appears without them.
  const std::string normals = cp949("법선.txt");  // typed in code page 949
  const Survey survey{"my survey.txt", normals, 12};
  EXPECT_EQ(summary({at({.code = Code::station_repeated, .section = 2, .value = 1, .other = 1}, 1, 3)}, survey),
            cp949("kirvel: 경고: 좌표 데이터 입력화일 '{my survey.txt}' 3번째 줄: 단면 2 (측점 1.000)의 측점이 앞 단면의 "
                  "측점(1.000)과 같습니다. 같은 단면이 두 번 들어가지 않았는지 확인하십시오."
                  " 모두 보기: kirvel --check {'my survey.txt'} {") +
                cp949("법선.txt") + "} 12 [station-repeated]\n");
}

// The command is there to be pasted: a name that would not come back as
// given (code in it, a control byte, a name cut, a C1 control where it reads
// as UTF-8) leaves it out, and the line says what to give instead.
TEST(SurveyWarnings, TheCommandIsSafeToPasteOrLeftOut) {
  // shown and list are checked apart because they follow different rules: a name with $( ) in it
  // is shown unchanged but quoted in the command, while a name with a control byte is shown
  // escaped and gets no command at all.
  struct Case {
    std::string coordinates;
    platform::ShownAs as;
    std::string shown;  // the name as quoted at the start
    std::string list;   // the end of the line after the count, in code page 949
  };
  // The total, 12, is still given here, since only the names cannot be copied. They are replaced
  // by what each argument is, in the order the command takes them.
  const std::string by_hand =
      cp949(" 모두 보려면 kirvel --check 다음에 좌표 데이터 입력화일명, 좌우측 법선위치 입력화일명, 총 단면의 개수(12)를 "
            "차례로 주십시오.");
  // word is joined on after the conversion because it holds raw bytes, in code page 949 or UTF-8
  // depending on the case. Passing it through cp949(), which expects UTF-8, would not leave those
  // bytes as they are.
  const auto command = [](const std::string& word) {
    return cp949(" 모두 보기: kirvel --check {") + word + "} {n.txt} 12";
  };
  // The same bytes can fall on either side: B4 DC gets a command when the bytes are passed on as
  // they are, but not on a UTF-8 terminal. The name of 81 bytes is one byte past the longest shown
  // whole, so it is cut to 60.
  const std::vector<Case> cases = {
      {"c.txt", platform::ShownAs::utf8, "c.txt", command("c.txt")},
      {"c$(touch PWNED).txt", platform::ShownAs::bytes, "c$(touch PWNED).txt", command("'c$(touch PWNED).txt'")},
      {"it's.txt", platform::ShownAs::bytes, "it's.txt", command("'it'\\''s.txt'")},
      {"c\x1b]2;X\x07.txt", platform::ShownAs::bytes, "c\\x1b]2;X\\x07.txt", by_hand},
      {"c\n.txt", platform::ShownAs::utf8, "c\\x0a.txt", by_hand},
      {"c\xC2\x85.txt", platform::ShownAs::utf8, "c\\xc2\\x85.txt", by_hand},
      {"c\x9B.txt", platform::ShownAs::eight_bit, "c\\x9b.txt", by_hand},
      {std::string(81, 'c'), platform::ShownAs::bytes, std::string(60, 'c'), by_hand},
      // Code page 949 on a UTF-8 terminal shows as no character, which cannot be copied back.
      {"\xB4\xDC.txt", platform::ShownAs::utf8, "\xB4\xDC.txt", by_hand},
      {"\xB4\xDC.txt", platform::ShownAs::bytes, "\xB4\xDC.txt", command("\xB4\xDC.txt")},
      {"\xEB\x8B\xA8.txt", platform::ShownAs::utf8, "\xEB\x8B\xA8.txt", command("\xEB\x8B\xA8.txt")},
  };
  for (const Case& c : cases) {
    // Prints the name with its control bytes made visible, so that a failure does not send them to
    // the terminal of whoever runs the tests.
    SCOPED_TRACE(::testing::PrintToString(c.coordinates));
    // A cut name is followed by an ellipsis inside the quotes and its full length after them. Both
    // are the program's own words, so they stand outside the braces. The length is fixed at 81
    // because only one case is longer than 80 bytes.
    const std::string tail = std::string(c.coordinates.size() > 80 ? "…'(81바이트)" : "'");
    // The expectation is converted in pieces, with shown and list put between them unconverted,
    // for the same reason as in command.
    EXPECT_EQ(summary({at({.code = Code::station_repeated, .section = 2, .value = 1, .other = 1}, 1, 3)},
                      {c.coordinates, "n.txt", 12}, c.as),
              cp949("kirvel: 경고: 좌표 데이터 입력화일 '{") + c.shown +
                  cp949("}" + tail + " 3번째 줄: 단면 2 (측점 1.000)의 측점이 앞 단면의 측점(1.000)과 같습니다. 같은 "
                        "단면이 두 번 들어가지 않았는지 확인하십시오.") +
                  c.list + " [station-repeated]\n");
  }
  // The normal-position file's name counts as much.
  EXPECT_NE(summary({at({.code = Code::too_few_points, .section = 1, .value = 0}, 1, 1)},
                    {"c.txt", "n\x1b.txt", 1}).find(cp949("모두 보려면")),
            std::string::npos);
}

// A value too wide for its field: its place, the particle its last digit
// takes, its field's columns, and whether fewer decimals would make it fit.
checks::Located wide(std::string text, std::string record, int column, int width, std::int64_t values, std::size_t line,
             checks::Role file = checks::Role::coordinates) {
  // Uses section 3 and station 1.25 so that kPlace fits when the line is 7. The finding's value
  // stays unset: the message shows the number as the text in written, in the form it would have in
  // the record.
  return {.finding = {.code = Code::field_too_wide, .section = 3},
          .station = 1.25,
          .file = file,
          .line = line,
          .written = std::move(text),
          .record = std::move(record),
          .column = column,
          .width = width,
          .values = values};
}

TEST(SurveyWarnings, AValueTooWideNamesItsField) {
  // Which of the two applies is worked out from the number and the width. 1016.96 takes seven
  // columns of six, but four digits are left without decimals, so --fit helps. 1000000 has no
  // decimals to drop, and 100000000.00 has nine digits before the point for a field of eight.
  const std::string fit = " 값이 칸에 들어가도록 입력 데이터를 고치거나, 변환할 때 --fit 옵션을 주어 소수 자리를 줄여 쓰게 하십시오.";
  const std::string fix = " 소수 자리를 줄여서는 칸에 들어가지 않으므로, 값이 칸에 들어가도록 입력 데이터를 고치십시오.";
  struct Case {
    checks::Located located;
    std::string line;  // UTF-8, after "kirvel: 경고: "
  };
  // The columns shown run from column to column + width - 1, so 17 with a width of 8 gives 17~24.
  // A values count of 1 adds no sentence, while 4 adds how many there are in the cross-section.
  // The particle follows the last digit written: 1016.96은 but 123456.75는.
  const std::vector<Case> table = {
      {wide("1016.96", "GR", 3, 6, 1, 7),
       kPlace + "값 1016.96은 GR 레코드 3~8열(6자리)의 칸보다 넓어서, 그대로 쓰면 그 줄의 뒤 칸이 모두 밀려 읽힙니다." +
           fit + " [field-too-wide]"},
      {wide("-135.50", "GR", 3, 6, 4, 7),
       kPlace + "값 -135.50은 GR 레코드 3~8열(6자리)의 칸보다 넓어서, 그대로 쓰면 그 줄의 뒤 칸이 모두 밀려 읽힙니다. "
                "이 단면에서 칸보다 넓은 값은 모두 4개입니다." + fit + " [field-too-wide]"},
      {wide("123456.75", "X1", 17, 8, 1, 2, checks::Role::normals),
       "좌우측 법선위치 입력화일 '{n.txt}' 2번째 줄: 단면 3 (측점 1.250)의 값 123456.75는 X1 레코드 17~24열(8자리)의 "
       "칸보다 넓어서, 그대로 쓰면 그 줄의 뒤 칸이 모두 밀려 읽힙니다." + fit + " [field-too-wide]"},
      // No decimals to lose, or too large even without them.
      {wide("1000000", "X1", 3, 6, 1, 7),
       kPlace + "값 1000000은 X1 레코드 3~8열(6자리)의 칸보다 넓어서, 그대로 쓰면 그 줄의 뒤 칸이 모두 밀려 읽힙니다." +
           fix + " [field-too-wide]"},
      {wide("100000000.00", "GR", 11, 8, 1, 7),
       kPlace + "값 100000000.00은 GR 레코드 11~18열(8자리)의 칸보다 넓어서, 그대로 쓰면 그 줄의 뒤 칸이 모두 밀려 "
                "읽힙니다." + fix + " [field-too-wide]"},
      {wide("99999999.50", "GR", 11, 8, 1, 7),  // with no decimals it rounds up to 100000000, nine columns
       kPlace + "값 99999999.50은 GR 레코드 11~18열(8자리)의 칸보다 넓어서, 그대로 쓰면 그 줄의 뒤 칸이 모두 밀려 "
                "읽힙니다." + fix + " [field-too-wide]"},
  };
  for (const Case& c : table) EXPECT_EQ(listed(c.located), cp949("kirvel: 경고: " + c.line + "\n")) << c.line;
  EXPECT_EQ(finding_name(Code::field_too_wide), "칸보다 넓은 값");
}

// A conversion says it once as the error it is: what it wrote, the first,
// how many cross-sections, and the command that lists them.
TEST(SurveyWarnings, AConversionSaysTheValuesItWroteTooWide) {
  // Returns the words alone: this message is an error, so it has no warning label, and neither the
  // program's name nor a line end is added.
  const auto said = [](const WideWritten& written) {
    MarkedWords words;
    write_fields_too_wide(words, kSurvey, written);
    return words.bytes;
  };
  // Here values counts numbers over the whole conversion and sections the cross-sections holding
  // them, so both appear. With one of each, as in the next case, the wording changes to the single
  // value and the count of cross-sections is dropped. A line of 0 there means the value has no
  // place in a file, so the file name and line are left out too.
  EXPECT_EQ(said({.records = "out.txt", .values = 2224, .sections = 275, .first = wide("1000.00", "GR", 3, 6, 1, 7)}),
            cp949("출력화일 '{out.txt}': 칸보다 넓은 값 2,224개를 그대로 써서 그 값이 있는 줄은 열이 밀렸습니다. 처음 것은 "
                  "좌표 데이터 입력화일 '{c.txt}' 7번째 줄: 단면 3 (측점 1.250)의 값 1000.00으로, GR 레코드 3~8열(6자리)의 "
                  "칸보다 넓습니다. 칸보다 넓은 값이 있는 단면은 모두 275개입니다. 값이 칸에 들어가도록 입력 데이터를 "
                  "고치거나, --fit 옵션을 주어 소수 자리를 줄여 쓰게 하십시오. 모두 보기: kirvel --check {c.txt} {n.txt} 5 "
                  "[field-too-wide]"));
  // One value, never read (the data had stopped): the cross-section alone.
  EXPECT_EQ(said({.records = "out.txt", .values = 1, .sections = 1, .first = wide("-1e+06", "GR", 3, 6, 1, 0)}),
            cp949("출력화일 '{out.txt}': 칸보다 넓은 값 1개를 그대로 써서 그 값이 있는 줄은 열이 밀렸습니다. 그 값은 "
                  "단면 3 (측점 1.250)의 값 -1e+06으로, GR 레코드 3~8열(6자리)의 칸보다 넓습니다. 소수 자리를 줄여서는 "
                  "칸에 들어가지 않으므로, 값이 칸에 들어가도록 입력 데이터를 고치십시오. 모두 보기: kirvel --check "
                  "{c.txt} {n.txt} 5 [field-too-wide]"));
}

}  // namespace
}  // namespace kirvel::messages
