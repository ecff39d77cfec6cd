/*
 * Puts together the Korean report lines from code page 949 fragments and the names and values
 * handed in, and writes them to the error stream. Each report method makes one Line; its
 * constructor marks the run as having reported something and flushes standard output, the chained
 * calls write the fragments in order, and its destructor ends the line and flushes it. The
 * fragments are cut so that one runs straight into the next, so their leading particles, spaces
 * and full stops belong to the grammar of the chains that use them. Text that came from outside
 * goes through quote(), the wording itself through say().
 */
#include "app/diagnostics.h"

#include <charconv>

#include "app/files.h"

namespace kirvel::app {
namespace {

// The words of the diagnostics, in code page 949 (tools/cp949_literal.py).
constexpr std::string_view kCoordinateFile = "\xC1\xC2\xC7\xA5 \xB5\xA5\xC0\xCC\xC5\xCD \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF";  // 좌표 데이터 입력화일
// A hex escape in C++ takes in as many hex digits as follow it, so a plain digit or a letter from
// a to f must not stand directly after one. The literals here put a space or other punctuation
// between, as in "\xCE 0\xC0".
constexpr std::string_view kNormalFile = "\xC1\xC2\xBF\xEC\xC3\xF8 \xB9\xFD\xBC\xB1\xC0\xA7\xC4\xA1 \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF";  // 좌우측 법선위치 입력화일
constexpr std::string_view kRecordFile = "\xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF";  // 출력화일
constexpr std::string_view kSameAsInput = "\xC0\xCC(\xB0\xA1) \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF\xB0\xFA \xB0\xB0\xC0\xBA \xC8\xAD\xC0\xCF\xC0\xCC\xB9\xC7\xB7\xCE \xB8\xB8\xB5\xE9\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 이(가) 입력화일과 같은 화일이므로 만들지 않았습니다
constexpr std::string_view kCannotCreate = "\xC0\xBB(\xB8\xA6) \xB8\xB8\xB5\xE9 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";  // 을(를) 만들 수 없습니다
constexpr std::string_view kCannotWrite = "\xBF\xA1 \xBE\xB2\xC1\xF6 \xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. \xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xC0\xCC \xBA\xD2\xBF\xCF\xC0\xFC\xC7\xD5\xB4\xCF\xB4\xD9";  // 에 쓰지 못했습니다. 출력화일이 불완전합니다
constexpr std::string_view kCreatedEmpty = "\xC0\xCC(\xB0\xA1) \xBE\xF8\xBE\xEE\xBC\xAD \xBA\xF3 \xC8\xAD\xC0\xCF\xB7\xCE \xB8\xB8\xB5\xE9\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9";  // 이(가) 없어서 빈 화일로 만들었습니다
constexpr std::string_view kCannotOpen = "\xC0\xBB(\xB8\xA6) \xBF\xAD \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";  // 을(를) 열 수 없습니다
constexpr std::string_view kInputEnded = "\xC0\xD4\xB7\xC2\xC0\xCC \xB3\xA1\xB3\xAA ";  // 입력이 끝나 
// Starts with the end of a word: it is joined without a space to a role name, whose last word it
// completes.
constexpr std::string_view kNameMissing = "\xB8\xED\xC0\xBB \xB9\xDE\xC1\xF6 \xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. \xBE\xC6\xB9\xAB \xC8\xAD\xC0\xCF\xB5\xB5 \xBF\xAD\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 명을 받지 못했습니다. 아무 화일도 열지 않았습니다
constexpr std::string_view kSectionCount = "\xC3\xD1 \xB4\xDC\xB8\xE9\xC0\xC7 \xB0\xB9\xBC\xF6";  // 총 단면의 갯수
constexpr std::string_view kNotInteger = "\xC0\xCC(\xB0\xA1) \xC1\xA4\xBC\xF6\xB0\xA1 \xBE\xC6\xB4\xCF\xB9\xC7\xB7\xCE 0\xC0\xB8\xB7\xCE \xC3\xB3\xB8\xAE\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9";  // 이(가) 정수가 아니므로 0으로 처리했습니다
constexpr std::string_view kCountMissing = "\xB8\xA6 \xB9\xDE\xC1\xF6 \xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. 0\xC0\xB8\xB7\xCE \xC3\xB3\xB8\xAE\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9";  // 를 받지 못했습니다. 0으로 처리했습니다
// Ends in the word for cross-section and a space because the section number follows at once.
// kAtLine stops after the colon instead and is followed by kSection.
constexpr std::string_view kLine = "\xB9\xF8\xC2\xB0 \xC1\xD9: \xB4\xDC\xB8\xE9 ";  // 번째 줄: 단면 
constexpr std::string_view kOf = "\xC0\xC7 ";  // 의 
constexpr std::string_view kButEnded = "\xC0\xBB(\xB8\xA6) \xC0\xD0\xBE\xEE\xBE\xDF \xC7\xCF\xB4\xC2\xB5\xA5 \xC0\xDA\xB7\xE1\xB0\xA1 \xB3\xA1\xB3\xB5\xBD\xC0\xB4\xCF\xB4\xD9";  // 을(를) 읽어야 하는데 자료가 끝났습니다
constexpr std::string_view kButFound = "\xC0\xBB(\xB8\xA6) \xC0\xD0\xBE\xEE\xBE\xDF \xC7\xCF\xB4\xC2\xB5\xA5 ";  // 을(를) 읽어야 하는데 
constexpr std::string_view kFound = "\xC0\xCC(\xB0\xA1) \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9";  // 이(가) 있습니다
constexpr std::string_view kReadError = "\xC0\xBB(\xB8\xA6) \xC0\xD0\xB4\xF8 \xC1\xDF \xC8\xAD\xC0\xCF\xC0\xBB \xC0\xD0\xC0\xBB \xBC\xF6 \xBE\xF8\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9";  // 을(를) 읽던 중 화일을 읽을 수 없었습니다
constexpr std::string_view kRepeat = ". \xB3\xAA\xB8\xD3\xC1\xF6 \xB4\xDC\xB8\xE9\xC0\xBA \xB8\xB6\xC1\xF6\xB8\xB7\xC0\xB8\xB7\xCE \xC0\xD0\xC0\xBA \xB0\xAA\xC0\xBB \xB5\xC7\xC7\xAE\xC0\xCC\xC7\xD5\xB4\xCF\xB4\xD9";  // . 나머지 단면은 마지막으로 읽은 값을 되풀이합니다
constexpr std::string_view kStation = "\xC3\xF8\xC1\xA1";  // 측점
constexpr std::string_view kPointCount = "\xC1\xA1\xC0\xC7 \xB0\xB3\xBC\xF6";  // 점의 개수
constexpr std::string_view kPointX = "\xB9\xF8\xC2\xB0 \xC1\xA1\xC0\xC7 x";  // 번째 점의 x
constexpr std::string_view kPointY = "\xB9\xF8\xC2\xB0 \xC1\xA1\xC0\xC7 y";  // 번째 점의 y
constexpr std::string_view kFirst = "\xC3\xB9\xC2\xB0 \xB0\xAA";  // 첫째 값
constexpr std::string_view kLeft = "\xC1\xC2\xC3\xF8 \xB9\xFD\xBC\xB1\xC0\xA7\xC4\xA1";  // 좌측 법선위치
constexpr std::string_view kThird = "\xBC\xC2\xC2\xB0 \xB0\xAA";  // 셋째 값
constexpr std::string_view kRight = "\xBF\xEC\xC3\xF8 \xB9\xFD\xBC\xB1\xC0\xA7\xC4\xA1";  // 우측 법선위치
constexpr std::string_view kWider = ": \xC4\xAD\xBA\xB8\xB4\xD9 \xB3\xD0\xC0\xBA \xB0\xAA ";  // : 칸보다 넓은 값 
// Opens a parenthesis that fields_overflowed closes with its last say().
constexpr std::string_view kShifted = "\xB0\xB3 \xB6\xA7\xB9\xAE\xBF\xA1 \xB1\xD7 \xC1\xD9\xC0\xC7 \xBF\xAD\xC0\xCC \xB9\xD0\xB7\xC8\xBD\xC0\xB4\xCF\xB4\xD9 (\xC3\xB3\xC0\xBD: \xB4\xDC\xB8\xE9 ";  // 개 때문에 그 줄의 열이 밀렸습니다 (처음: 단면 
constexpr std::string_view kUnknownArgument = "\xBE\xCB \xBC\xF6 \xBE\xF8\xB4\xC2 \xC0\xCE\xC0\xDA ";  // 알 수 없는 인자 
constexpr std::string_view kSeeHelp = "\xC0\xD4\xB4\xCF\xB4\xD9. \xB5\xB5\xBF\xF2\xB8\xBB: kirvel --help";  // 입니다. 도움말: kirvel --help
constexpr std::string_view kRecord = " \xB7\xB9\xC4\xDA\xB5\xE5, \xB0\xAA ";  //  레코드, 값 
// Begins with a full stop because it follows a sentence left open; kSeeHelp instead carries the
// verb that ends its sentence.
constexpr std::string_view kSeeHelpAfter = ". \xB5\xB5\xBF\xF2\xB8\xBB: kirvel --help";  // . 도움말: kirvel --help
constexpr std::string_view kCountRefused = "\xC0\xBB(\xB8\xA6) \xC0\xD0\xC0\xBB \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. -2147483648\xBA\xCE\xC5\xCD 2147483647\xB1\xEE\xC1\xF6\xC0\xC7 10\xC1\xF8 \xC1\xA4\xBC\xF6\xB7\xCE \xC1\xD6\xBD\xCA\xBD\xC3\xBF\xC0";  // 을(를) 읽을 수 없습니다. -2147483648부터 2147483647까지의 10진 정수로 주십시오
constexpr std::string_view kCannotCount = "\xC0\xCC(\xB0\xA1) \xBA\xB8\xC5\xEB \xC8\xAD\xC0\xCF\xC0\xCC \xBE\xC6\xB4\xCF\xBE\xEE\xBC\xAD \xB4\xDC\xB8\xE9\xC0\xBB \xB9\xCC\xB8\xAE \xBC\xBF \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. \xC3\xD1 \xB4\xDC\xB8\xE9\xC0\xC7 \xB0\xB9\xBC\xF6\xB8\xA6 \xC7\xD4\xB2\xB2 \xC1\xD6\xBD\xCA\xBD\xC3\xBF\xC0";  // 이(가) 보통 화일이 아니어서 단면을 미리 셀 수 없습니다. 총 단면의 갯수를 함께 주십시오
constexpr std::string_view kStationExpected = "\xC0\xC7 \xC3\xF8\xC1\xA1\xC0\xBB \xC0\xD0\xBE\xEE\xBE\xDF \xC7\xCF\xB4\xC2\xB5\xA5 ";  // 의 측점을 읽어야 하는데
constexpr std::string_view kFoundSoCounted = "\xC0\xCC(\xB0\xA1) \xC0\xD6\xC0\xB8\xB9\xC7\xB7\xCE \xB4\xDC\xB8\xE9\xC0\xBB ";  // 이(가) 있으므로 단면을
constexpr std::string_view kStationUnreadable = "\xC0\xC7 \xC3\xF8\xC1\xA1\xC0\xBB \xC0\xD0\xB4\xF8 \xC1\xDF \xC8\xAD\xC0\xCF\xC0\xBB \xC0\xD0\xC0\xBB \xBC\xF6 \xBE\xF8\xBE\xFA\xC0\xB8\xB9\xC7\xB7\xCE \xB4\xDC\xB8\xE9\xC0\xBB ";  // 의 측점을 읽던 중 화일을 읽을 수 없었으므로 단면을
constexpr std::string_view kCountedOnly = "\xB0\xB3\xB1\xEE\xC1\xF6\xB8\xB8 \xBC\xC3\xBD\xC0\xB4\xCF\xB4\xD9. \xB1\xD7 \xB5\xDA\xC0\xC7 \xB5\xA5\xC0\xCC\xC5\xCD\xB4\xC2 \xBA\xAF\xC8\xAF\xC7\xCF\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 개까지만 셌습니다. 그 뒤의 데이터는 변환하지 않았습니다
constexpr std::string_view kAtLine = "\xB9\xF8\xC2\xB0 \xC1\xD9: ";  // 번째 줄:
constexpr std::string_view kSection = "\xB4\xDC\xB8\xE9 ";  // 단면

// No default case, so that a compiler can warn when a Role is added without a name here. The empty
// view after the switch is reached only by a value outside the enumerators.
std::string_view role_name(Role role) {
  switch (role) {
    case Role::coordinates: return kCoordinateFile;
    case Role::normals: return kNormalFile;
    case Role::records: return kRecordFile;
  }
  return {};
}

}  // namespace

// Builds one diagnostic line and shows it when it goes out of scope.
class Diagnostics::Line {
 public:
  // Making a Line is what turns any() true, so even a notice such as input_created counts.
  // Standard output is flushed before the first byte goes to the error stream; the other way
  // round, the two could appear out of order on a terminal.
  explicit Line(Diagnostics& owner) : owner_(owner) {
    owner_.any_ = true;
    owner_.out_.flush();
    owner_.err_.text("kirvel: ");
  }
  // For an unnamed Line this runs at the end of the full expression, after the last chained call;
  // for a named one, when the method returns. Copying is disabled because a second object would
  // end the line twice.
  ~Line() {
    owner_.err_.text("\n");
    owner_.err_.flush();
  }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  Line& say(std::string_view cp949) {
    owner_.err_.text(cp949);
    return *this;
  }
  // Passes the text through typed() and not text(), since it is a name or a piece of input and not
  // one of the code page 949 literals.
  Line& quote(std::string_view typed) {
    owner_.err_.text("'");
    owner_.err_.typed(typed);
    owner_.err_.text("'");
    return *this;
  }
  // 24 characters are enough for any 64-bit value: the longest, -9223372036854775808, takes 20.
  // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
  Line& number(std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return say({digits, static_cast<std::size_t>(end - digits)});
  }
  // An error of 0 means there is no system reason and adds nothing, so callers can end a chain
  // with this without testing first.
  Line& reason(int error) {
    if (error == 0) return *this;
    return say(": ").say(error_text(error));
  }
  Line& file(Role role, std::string_view name) { return say(role_name(role)).say(" ").quote(name); }

 private:
  Diagnostics& owner_;
};

// For Role::records the three fragments join as 입력이 끝나 출력화일명을 받지 못했습니다, followed by the sentence
// saying that no file was opened.
void Diagnostics::name_missing(Role role) { Line(*this).say(kInputEnded).say(role_name(role)).say(kNameMissing); }

void Diagnostics::input_created(Role role, std::string_view name) { Line(*this).file(role, name).say(kCreatedEmpty); }

// The record file is an output, so its failure is worded as not created; the two inputs are worded
// as not opened.
void Diagnostics::cannot_open(Role role, std::string_view name, int error) {
  Line(*this).file(role, name).say(role == Role::records ? kCannotCreate : kCannotOpen).reason(error);
}

void Diagnostics::record_file_is_input(std::string_view name) {
  Line(*this).file(Role::records, name).say(kSameAsInput);
}

void Diagnostics::record_file_incomplete(std::string_view name, int error) {
  Line(*this).file(Role::records, name).say(kCannotWrite).reason(error);
}

void Diagnostics::section_count_not_integer(std::string_view found) {
  Line(*this).say(kSectionCount).say(" ").quote(found).say(kNotInteger);
}

void Diagnostics::section_count_missing() { Line(*this).say(kInputEnded).say(kSectionCount).say(kCountMissing); }

void Diagnostics::data_stopped(Role role, std::string_view name, const input::Stop& stop, std::int32_t section,
                               std::int32_t sections, const input::Expected& expected) {
  Line line(*this);
  line.file(role, name).say(" ").number(static_cast<std::int64_t>(stop.line)).say(kLine);
  line.number(section).say("/").number(sections).say(kOf);
  using V = input::Expected::Value;
  // Only x and y belong to a numbered point, so expected.point is read in those two cases alone. A
  // new Value needs its own case, or the message would lack the name of what was expected.
  switch (expected.value) {
    case V::station: line.say(kStation); break;
    case V::point_count: line.say(kPointCount); break;
    case V::x: line.number(expected.point).say(kPointX); break;
    case V::y: line.number(expected.point).say(kPointY); break;
    case V::first: line.say(kFirst); break;
    case V::left: line.say(kLeft); break;
    case V::third: line.say(kThird); break;
    case V::right: line.say(kRight); break;
  }
  // The read error is tested first, so it decides the wording even if end_of_data is set as well.
  // stop.found is quoted only when there was neither an error nor an end.
  if (stop.error != 0) line.say(kReadError);
  else if (stop.end_of_data) line.say(kButEnded);
  else line.say(kButFound).quote(stop.found).say(kFound);
  // The sentence about repeating the last values comes before the system reason, so the reason
  // closes the line after a colon. Without an error the line ends with that sentence.
  line.say(kRepeat).reason(stop.error);
}

// Gives the total of the overflowing fields but details for one place only. With 2 fields and
// section 5 it says 2개, then in parentheses 처음: 단면 5의, the record and the value. These last two go
// through say() without quotes, so they are shown as they stand.
void Diagnostics::fields_overflowed(std::string_view name, const records::RecordWriter::Overflow& overflow,
                                    std::int32_t section) {
  Line line(*this);
  line.file(Role::records, name).say(kWider).number(static_cast<std::int64_t>(overflow.fields)).say(kShifted);
  line.number(section).say(kOf).say(overflow.record).say(kRecord).say(overflow.text).say(")");
}

void Diagnostics::argument_refused(std::string_view argument) {
  Line(*this).say(kUnknownArgument).quote(argument).say(kSeeHelp);
}

// The argument is a piece of the wording, not something typed: it is written unquoted through
// say() and so has to be in the same code page as the constants. It should end without a full
// stop, since the help hint brings one.
void Diagnostics::argument_missing(std::string_view what) { Line(*this).say(what).say(kSeeHelpAfter); }

// The range in the message is that of a 32-bit signed integer; the wording must change along with
// the type of the count.
void Diagnostics::section_count_refused(std::string_view given) {
  Line(*this).say(kSectionCount).say(" ").quote(given).say(kCountRefused).say(kSeeHelpAfter);
}

void Diagnostics::cannot_count(std::string_view name) {
  Line(*this).file(Role::coordinates, name).say(kCannotCount).say(kSeeHelpAfter);
}

// counted is the number of cross-sections accepted before the stop, so the one that failed is the
// next. With counted 3 the message names cross-section 4 as the place and says that 3 were
// counted.
void Diagnostics::count_stopped(std::string_view name, const input::Stop& stop, std::int32_t counted) {
  Line line(*this);
  line.file(Role::coordinates, name).say(" ").number(static_cast<std::int64_t>(stop.line)).say(kAtLine);
  // Widened to 64 bits before adding, because counted + 1 would overflow a 32-bit integer at
  // 2147483647.
  line.say(kSection).number(std::int64_t{counted} + 1);
  // There are two wordings, a read error or something found where a station was expected; the
  // second quotes stop.found.
  if (stop.error != 0) line.say(kStationUnreadable);
  else line.say(kStationExpected).quote(stop.found).say(kFoundSoCounted);
  line.number(counted).say(kCountedOnly).reason(stop.error);
}

}  // namespace kirvel::app
