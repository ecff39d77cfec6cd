/*
 * Says on standard error, as Korean text in code page 949, what went wrong in a run and what the
 * user can do about it. Each diagnostic is one Line: its constructor writes the prefix, chained
 * calls add fragments, names and numbers, and its destructor ends the line. The Diagnostics object
 * holds the two streams, the counts, and writes_, which chooses between the words for a conversion
 * and those for a check. The free functions for a failing run or lost output build their own
 * streams, so they need no Diagnostics object from the run, and they settle the exit status.
 */
#include "messages/diagnostics.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "messages/cp949.h"
#include "messages/import_hint.h"
#include "messages/phrases.h"
#include "messages/shell_words.h"
#include "platform/files.h"
#include "records/field.h"

namespace kirvel::messages {
namespace {

// The words of the diagnostics.
constexpr std::string_view kCoordinateFile = cp949::text<"좌표 데이터 입력화일">;
// The fragments carry their own blanks, particles and full stops. One that starts with a full stop
// ends the sentence before it, so it has to follow a fragment without one; before changing either
// end of a fragment, check each chain that uses it.
constexpr std::string_view kNormalFile = cp949::text<"좌우측 법선위치 입력화일">;
constexpr std::string_view kInputEnded = cp949::text<"입력이 끝나 ">;
constexpr std::string_view kNameMissing = cp949::text<"명을 받지 못했습니다. ">;
constexpr std::string_view kReadAsEmpty = cp949::text<"화일을 열지 않고 빈 데이터로 처리했습니다">;
constexpr std::string_view kNotCreated = cp949::text<"출력화일을 만들지 않았습니다">;
constexpr std::string_view kCreatedEmpty = cp949::text<"이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오">;
constexpr std::string_view kCannotOpen = cp949::text<"을(를) 열 수 없어 빈 데이터로 처리했습니다">;
constexpr std::string_view kCannotCheck = cp949::text<"을(를) 열 수 없어 검사하지 못했습니다">;
constexpr std::string_view kCannotCreate = cp949::text<"을(를) 만들 수 없어 아무것도 쓰지 않았습니다">;
constexpr std::string_view kSameAsInput = cp949::text<"이(가) 입력화일과 같은 화일이므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오">;
constexpr std::string_view kCannotWrite = cp949::text<"에 다 쓰지 못해 화일이 불완전하니 다시 만드십시오">;
constexpr std::string_view kSectionCount = cp949::text<"총 단면의 개수">;
constexpr std::string_view kCountTyped = cp949::text<"총 단면의 개수로 입력한 ">;
constexpr std::string_view kNotInteger = cp949::text<"이(가) 정수가 아니므로 0으로 보고 단면을 하나도 쓰지 않았습니다. 총 단면의 개수는 정수로 입력하십시오">;
constexpr std::string_view kCountMissing = cp949::text<"를 받지 못했으므로 0으로 보고 단면을 하나도 쓰지 않았습니다. 화일명 셋 다음에 총 단면의 개수를 입력하십시오">;
constexpr std::string_view kStation = cp949::text<"측점을">;
constexpr std::string_view kPointCount = cp949::text<"점의 개수를">;
constexpr std::string_view kPointX = cp949::text<"번째 점의 x를">;
constexpr std::string_view kPointY = cp949::text<"번째 점의 y를">;
constexpr std::string_view kFirst = cp949::text<"첫째 값을">;
constexpr std::string_view kLeft = cp949::text<"좌측 법선위치를">;
constexpr std::string_view kThird = cp949::text<"셋째 값을">;
constexpr std::string_view kRight = cp949::text<"우측 법선위치를">;
constexpr std::string_view kButEnded = cp949::text<" 읽어야 하는데 데이터가 끝났습니다">;
constexpr std::string_view kButFound = cp949::text<" 읽어야 하는데 숫자가 아닌 ">;
constexpr std::string_view kFound = cp949::text<"이(가) 있습니다">;
constexpr std::string_view kReadError = cp949::text<" 읽던 중 화일을 더 읽지 못했습니다">;
constexpr std::string_view kAllUnread = cp949::text<"읽지 못한 값은 0으로 썼습니다">;
constexpr std::string_view kNothingRead = cp949::text<"이 화일에서 읽은 값이 없어 모두 0으로 썼습니다">;
constexpr std::string_view kFrom = cp949::text<"부터 단면 ">;
constexpr std::string_view kTo = cp949::text<"까지 ">;
constexpr std::string_view kUnread = cp949::text<"읽지 못한 값은 마지막으로 읽은 값이나 0으로 썼습니다">;
constexpr std::string_view kCheckCount = cp949::text<". 총 단면의 개수(">;
constexpr std::string_view kCheckData = cp949::text<")가 맞는지, 화일에 빠진 값이 없는지 확인하십시오">;
// The data ended between two cross-sections: N is larger than the file.
constexpr std::string_view kEndedAfter = cp949::text<" 뒤에서 데이터가 끝났습니다. 화일에는 단면이 ">;
constexpr std::string_view kOnly = cp949::text<"개뿐입니다">;
constexpr std::string_view kSetCountTo = cp949::text<". 총 단면의 개수를 ">;
constexpr std::string_view kOrAddSections = cp949::text<" 하거나, 빠진 단면을 화일에 넣으십시오">;
constexpr std::string_view kCountedConverts = cp949::text<". 명령줄에서 총 단면의 개수를 빼면 화일의 단면을 세어 변환합니다">;
constexpr std::string_view kCountedChecks = cp949::text<". 명령줄에서 총 단면의 개수를 빼면 화일의 단면을 세어 검사합니다">;
constexpr std::string_view kFixValue = cp949::text<". 그 값을 숫자로 고치십시오">;
constexpr std::string_view kReadAgain = cp949::text<". 화일을 읽을 수 있게 한 뒤 다시 실행하십시오">;
constexpr std::string_view kUnknownArgument = cp949::text<"알 수 없는 인자 ">;
constexpr std::string_view kSeeHelp = cp949::text<"입니다. 도움말: kirvel --help">;
constexpr std::string_view kNotOurs = cp949::text<"이(가) 이미 있고 KIRVEL이 쓴 출력화일이 아니므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오 (화일명에 빈칸이 있으면 그 뒤는 다음 답이 됩니다)">;
// The record file is not touched while an input cannot be read as the user meant.
constexpr std::string_view kUntouchedInputMissing = cp949::text<"은(는) 입력화일이 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하고 다시 실행하십시오">;
constexpr std::string_view kUntouchedInputUnopened = cp949::text<"은(는) 입력화일을 열 수 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하거나 화일을 읽을 수 있게 한 뒤 다시 실행하십시오">;
constexpr std::string_view kIsADevice = cp949::text<"이(가) 화일이 아니라 장치이므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오">;
constexpr std::string_view kIs = cp949::text<"이(가) ">;
// Indexed by the stream number given to record_file_is_standard_stream(), which has to be 0, 1 or
// 2: input, output, error, in this order.
constexpr std::string_view kStandardStreams[] = {
    cp949::text<"표준 입력과">,
    cp949::text<"표준 출력과">,
    cp949::text<"표준 오류와">,
};
constexpr std::string_view kSameAsStream = cp949::text<" 같은 화일이므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오">;
constexpr std::string_view kOutOfMemory = cp949::text<"메모리가 부족하여 실행을 멈췄습니다">;
constexpr std::string_view kUnexpected = cp949::text<"예상하지 못한 오류로 실행을 멈췄습니다">;
constexpr std::string_view kMayBeIncomplete = cp949::text<". 출력화일이 불완전할 수 있으니 사용하지 마십시오">;

// What a run stopped by a failure may have left unfinished, by what it writes.
constexpr std::string_view kCheckMayBeIncomplete = cp949::text<". 검사 결과가 다 나오지 않았을 수 있으니 다시 검사하십시오">;
constexpr std::string_view kPageMayBeIncomplete = cp949::text<". 미리보기 화일이 만들어지지 않았거나 불완전할 수 있으니 다시 만드십시오">;
constexpr std::string_view kTableMayBeIncomplete = cp949::text<". 표는 만들지 못했으니 다시 만드십시오">;
constexpr std::string_view kRunAgain = cp949::text<". 다시 실행하십시오">;
constexpr std::string_view kOutputLost = cp949::text<"표준 출력에 쓰지 못했습니다. 표준 출력이 가는 곳을 확인하십시오">;

// The page count of SN, wider than its field: N is the cause.
constexpr std::string_view kPageCountOf = cp949::text<": 총 단면의 개수(">;
constexpr std::string_view kPageCountIs = cp949::text<")로 셈한 쪽수(">;
constexpr std::string_view kPageCountWide = cp949::text<")가 SN 레코드의 쪽수 칸(8자리)에 들어가지 않아 그대로 썼으므로 그 줄은 열이 밀렸습니다. 총 단면의 개수를 확인하십시오">;

// The command line's usage errors, and what counting N found.
constexpr std::string_view kSeeHelpAfter = cp949::text<". 도움말: kirvel --help">;
constexpr std::string_view kCountRefused = cp949::text<"은(는) 쓸 수 없습니다. -2,147,483,648부터 2,147,483,647까지의 정수를 10진 숫자로만 주십시오">;
constexpr std::string_view kCountGiven = cp949::text<"총 단면의 개수로 준 ">;
constexpr std::string_view kCannotCount = cp949::text<"이(가) 일반 화일이 아니어서 단면을 미리 셀 수 없습니다. 총 단면의 개수를 함께 주십시오">;
constexpr std::string_view kCountedUpTo = cp949::text<"단면을 ">;
constexpr std::string_view kCountedOnly = cp949::text<"개까지만 셌고 그 뒤의 데이터는 변환하지 않았습니다">;
constexpr std::string_view kCountedNone = cp949::text<"단면을 하나도 세지 못해 아무 단면도 변환하지 않았습니다">;

// A run stopped by a stop signal (Ctrl-C, a termination request).
constexpr std::string_view kStopSignal = cp949::text<"중단 신호를 받아 ">;
constexpr std::string_view kObject = cp949::text<"을(를) ">;
constexpr std::string_view kWrittenUpTo = cp949::text<"까지만 썼습니다. 화일이 불완전하니 다시 변환하십시오">;
constexpr std::string_view kNoSectionWritten = cp949::text<"에 단면을 하나도 쓰지 못했습니다. 화일이 불완전하니 다시 변환하십시오">;
constexpr std::string_view kRunStopped = cp949::text<"변환을 마치지 못하고 멈췄습니다">;

// The particle 로 or 으로 after a number, as it is read: 으로 after a final
// consonant other than ㄹ, so after 0 (영, 십, 백, 천, 만...), 3 (삼) and 6 (육).
std::string_view to_particle(std::int64_t number) {
  // In C++ the remainder takes the sign of the number, so -13 gives -3; that is why -3 and -6 are
  // listed too. 7 gets 로, while 10 and 13 get 으로.
  const std::int64_t last = number % 10;
  return last == 0 || last == 3 || last == 6 || last == -3 || last == -6 ? cp949::text<"으로"> : cp949::text<"로">;
}

}  // namespace

std::string_view role_name(checks::Role role) {
  switch (role) {
    case checks::Role::coordinates: return kCoordinateFile;
    case checks::Role::normals: return kNormalFile;
    case checks::Role::records: return kRecordFile;
  }
  return {};
}

Diagnostics::Diagnostics(platform::ConsoleStream& out, platform::ConsoleStream& err)
    : out_(out), err_(err), shared_terminal_(platform::output_and_error_share_a_terminal()) {}

// Builds one diagnostic line and shows it when it goes out of scope.
class Diagnostics::Line {
 public:
  // Only an error sets any_ and adds to count_; on the screen both kinds look the same. warnings_
  // is counted in warning() and not here, so that note() can use the warning kind and stay
  // uncounted.
  enum class Kind { error, warning };
  explicit Line(Diagnostics& owner, Kind kind = Kind::error) : owner_(owner) {
    if (kind == Kind::error) {
      owner_.any_ = true;
      ++owner_.count_;
    }
    // Standard output goes first, so that what the run has already written there comes before the
    // diagnostic where both streams end up in the same place.
    owner_.out_.flush();
    // Console input that ended at a prompt leaves the cursor after it.
    if (owner_.shared_terminal_ && owner_.out_.line_open()) {
      owner_.err_.text("\n");
      // The line break went out through err_, so out_ has to be told that its line is over.
      // Otherwise the next diagnostic could find it still open and start with an empty line.
      owner_.out_.line_ended();
    }
    owner_.err_.text("kirvel: ");
  }
  // A temporary Line ends at the semicolon of its statement, a named one when its function
  // returns, early returns included. Either way the break and the flush come once, after the last
  // word.
  ~Line() {
    owner_.err_.text("\n");
    owner_.err_.flush();
  }
  // A copy would end the same line a second time from its own destructor.
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  Line& say(std::string_view cp949) {
    owner_.err_.text(cp949);
    return *this;
  }
  Line& quote(std::string_view typed) {
    // Qualified because the member quote() hides the free function. The same goes for
    // messages::grouped in grouped(), which would otherwise call itself without end.
    messages::quote(owner_.err_, typed);
    return *this;
  }
  Line& number(std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return say({digits, static_cast<std::size_t>(end - digits)});
  }
  // With a comma between each group of three digits: 1,234,567.
  Line& grouped(std::int64_t value) { return say(messages::grouped(value)); }
  // An error of 0 means that no cause is known and adds nothing, so callers can pass their code on
  // without a test.
  Line& reason(int error) {
    if (error == 0) return *this;
    return say(kCause).say(cause_text(error));
  }
  Line& file(checks::Role role, std::string_view name) { return say(role_name(role)).say(" ").quote(name); }
  // As an engineer finds it: its number, and its station in kilometres to the
  // metre, as the X1 record carries it.
  Line& section(std::int32_t number, double station) {
    std::string text;
    records::append_decimal(text, station, 0, 3);
    return say(kSection).number(number).say(kStationOpen).say(text).say(")");
  }

 private:
  Diagnostics& owner_;
};

// The Line is made before the callback runs, so the prefix comes first, and it outlives the call.
// The callback writes through a ConsoleWords onto the same err_, which puts its text between the
// prefix and the line break.
void Diagnostics::warning(const std::function<void(Words&)>& words) {
  Line line(*this, Line::Kind::warning);
  ++warnings_;
  ConsoleWords onto(err_);
  words(onto);
}

void Diagnostics::note(const std::function<void(Words&)>& words) {
  Line line(*this, Line::Kind::warning);
  ConsoleWords onto(err_);
  words(onto);
}

void Diagnostics::error(const std::function<void(Words&)>& words) {
  Line line(*this);
  ConsoleWords onto(err_);
  words(onto);
}

void Diagnostics::name_missing(checks::Role role) {
  Line(*this)
      .say(kInputEnded)
      .say(role_name(role))
      .say(kNameMissing)
      .say(role == checks::Role::records ? kNotCreated : kReadAsEmpty);
}

void Diagnostics::input_created(checks::Role role, std::string_view name) {
  Line(*this).file(role, name).say(kCreatedEmpty);
}

// The record file is tested for first, because there the failure is one of creating it. For an
// input, a conversion says that it went on with empty data, and a check says that it could not
// check the file.
void Diagnostics::cannot_open(checks::Role role, std::string_view name, int error) {
  Line(*this)
      .file(role, name)
      .say(role == checks::Role::records ? kCannotCreate
           : writes_                     ? kCannotOpen
                                         : kCannotCheck)
      .reason(error);
}

void Diagnostics::record_file_is_input(std::string_view name) {
  Line(*this).file(checks::Role::records, name).say(kSameAsInput);
}

void Diagnostics::record_file_is_standard_stream(std::string_view name, int stream) {
  Line(*this).file(checks::Role::records, name).say(kIs).say(kStandardStreams[stream]).say(kSameAsStream);
}

void Diagnostics::record_file_not_ours(std::string_view name) {
  Line(*this).file(checks::Role::records, name).say(kNotOurs);
}

// With input_created true the line says that an input was missing and asks the user to check its
// name. With false an input could not be opened, and making it readable is offered as a remedy
// too.
void Diagnostics::record_file_untouched(std::string_view name, bool input_created) {
  Line(*this).file(checks::Role::records, name).say(input_created ? kUntouchedInputMissing : kUntouchedInputUnopened);
}

void Diagnostics::record_file_is_device(std::string_view name) {
  Line(*this).file(checks::Role::records, name).say(kIsADevice);
}
namespace {

// What the run writes, set once as it starts; read by a failure's diagnostic,
// also on another thread.
std::atomic<Running> running{Running::other};

// What to do about what the run may have left unfinished.
std::string_view after_failure(Running what) {
  switch (what) {
    case Running::conversion: return kMayBeIncomplete;
    case Running::check: return kCheckMayBeIncomplete;
    case Running::preview: return kPageMayBeIncomplete;
    case Running::table: return kTableMayBeIncomplete;
    case Running::other: break;
  }
  return kRunAgain;
}

}  // namespace

void set_running(Running what) { running.store(what); }

void Diagnostics::stopped_by_failure(std::exception_ptr failure) {
  Line line(*this);
  const std::string_view after = after_failure(running.load());
  // rethrow_exception needs a pointer that holds an exception. current_exception() gives a null
  // one when nothing is being handled, and that case ends here.
  if (!failure) {
    line.say(kUnexpected).say(after);
    return;
  }
  // Rethrowing is how the type of a stored exception is found. bad_alloc derives from
  // std::exception, so its handler has to come first, or a lack of memory would be reported as an
  // unexpected failure.
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    line.say(kOutOfMemory);
  } catch (const std::exception& e) {
    // what() is not one of the texts above and may hold any bytes, so it goes through quote() and
    // not say().
    line.say(kUnexpected).say(": ").quote(e.what());
  } catch (...) {
    line.say(kUnexpected);
  }
  line.say(after);
}

// Being noexcept, it would end the process through std::terminate if an exception left it. The
// handler therefore holds back whatever making the streams or the diagnostic may throw, and the
// result is 1 whether or not the line could be written.
int report_unexpected_failure(std::exception_ptr failure) noexcept {
  try {
    platform::ConsoleStream out(platform::StandardStream::output);
    platform::ConsoleStream err(platform::StandardStream::error);
    Diagnostics(out, err).stopped_by_failure(failure);
  } catch (...) {  // not even that could be said: the exit status still says it
  }
  return 1;
}

// Does not return, as std::terminate demands of a handler. _Exit skips atexit functions and the
// destructors of static objects, which might work on state the failure left half changed. With no
// exception being handled the pointer is null, and stopped_by_failure() has words for that.
void terminate_with_diagnostic() noexcept {
  std::_Exit(report_unexpected_failure(std::current_exception()));
}

void Diagnostics::output_lost(int error) { Line(*this).say(kOutputLost).reason(error); }

// Turns success into 1 when standard output has an error, and keeps a status that already tells of
// a failure: 0 becomes 1, 2 stays 2. It sees only an error known at the time of the call, so it
// belongs after the last output.
int report_lost_output(int status) noexcept {
  const int error = platform::standard_output_error();
  if (error == 0) return status;
  try {
    platform::ConsoleStream out(platform::StandardStream::output);
    platform::ConsoleStream err(platform::StandardStream::error);
    Diagnostics(out, err).output_lost(error);
  } catch (...) {  // the exit status still says it
  }
  return status != 0 ? status : 1;
}

void Diagnostics::record_file_incomplete(std::string_view name, int error) {
  Line(*this).file(checks::Role::records, name).say(kCannotWrite).reason(error);
}

// Without a name the line says only that the conversion stopped unfinished. With one, sections is
// the number of the last cross-section written and station is its station; when sections is 0,
// station is not used.
void Diagnostics::interrupted(std::optional<std::string_view> name, std::int32_t sections, double station) {
  Line line(*this);
  line.say(kStopSignal);
  if (!name) {
    line.say(kRunStopped);
    return;
  }
  line.file(checks::Role::records, *name);
  if (sections == 0) {
    line.say(kNoSectionWritten);
    return;
  }
  // Put together here and not with section(), which gives the number without separators: 1,234
  // here, 1234 there.
  std::string text;
  records::append_decimal(text, station, 0, 3);
  line.say(kObject).say(kSection).grouped(sections).say(kStationOpen).say(text).say(")").say(kWrittenUpTo);
}

void Diagnostics::section_count_not_integer(std::string_view found) {
  Line(*this).say(kCountTyped).quote(found).say(kNotInteger);
}

void Diagnostics::section_count_missing() { Line(*this).say(kInputEnded).say(kSectionCount).say(kCountMissing); }

// Builds the line in four steps: where the data stopped, what was expected and found there, what
// the record file holds in place of the missing values, and what to do. section is the
// cross-section being read at the stop, counted from 1; sections is N; station_before belongs to
// the cross-section before it. A file that ends cleanly between two cross-sections has its own
// wording and returns early.
void Diagnostics::data_stopped(checks::Role role, std::string_view name, const input::Stop& stop, std::int32_t section,
                               double station, double station_before, std::int32_t sections,
                               const input::Expected& expected) {
  Line line(*this);
  line.file(role, name).say(" ").number(static_cast<std::int64_t>(stop.line)).say(kLineOf);
  using V = input::Expected::Value;
  // The data ended where a cross-section would start, after a whole one: the
  // file holds fewer cross-sections than N, and that is what to say.
  const bool between = stop.error == 0 && stop.end_of_data && section > 1 &&
                       (expected.value == V::station || expected.value == V::first);
  // With N 10 and section 8 the file holds 7: the line gives the station of cross-section 7, says
  // there are only 7, names 8 to 10 as unread and advises a count of 7. A stop in cross-section 1
  // has none before it to name and takes the general way below.
  if (between) {
    const std::int32_t there = section - 1;
    line.section(there, station_before).say(kEndedAfter).grouped(there).say(kOnly);
    // A check skips these three parts, as it fills in no values. When only the last cross-section
    // is missing it is named alone; otherwise the range runs up to N.
    if (writes_) line.say(". ").say(kSection).number(section).say(section == sections ? kOf : kFrom);
    if (writes_ && section != sections) line.number(sections).say(kTo);
    if (writes_) line.say(kUnread);
    line.say(kSetCountTo).grouped(there).say(to_particle(there)).say(kOrAddSections);
    // The command line counts the cross-sections of the coordinate data file.
    if (role == checks::Role::coordinates) line.say(writes_ ? kCountedConverts : kCountedChecks);
    return;
  }
  // A table saved by a spreadsheet shows itself at its first value or at a
  // separator after a number: that is what to say, and where to go.
  const bool first_value = section == 1 && (expected.value == V::station || expected.value == V::first);
  // After a read error or at the end of the data there is no text to judge, so the sign stays
  // none.
  const input::TableSign sign = stop.error == 0 && !stop.end_of_data
                                    ? input::table_sign(stop.found, first_value, stop.found_ends_line)
                                    : input::TableSign::none;
  ConsoleWords words(err_);
  // Such a sign takes the place of the cross-section and the value. Any other sign is said after
  // them, where the text found would be quoted.
  if (input::begins_the_file(sign)) {
    say_table_sign(words, sign, stop.found);
  } else {
    line.section(section, station).say(kOf);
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
    if (stop.error != 0) line.say(kReadError);
    else if (stop.end_of_data) line.say(kButEnded);
    else if (sign != input::TableSign::none) say_table_sign(words, sign, stop.found);
    else line.say(kButFound).quote(stop.found).say(kFound);
  }

  // What the record file holds in place of the values not read: a failed
  // read keeps the value last read, or leaves 0 where none ever was. A
  // check writes nothing, so it says nothing of it.
  const bool nothing_read = section == 1 && (expected.value == V::station || expected.value == V::first);
  // The order of the tests matters: N 1 would also pass section == sections, whose words speak of
  // a last value kept, while a single cross-section is told of 0 alone. With N 10, a stop in
  // cross-section 10 names that one, and a stop in 4 names 4 to 10.
  if (!writes_) {
  } else if (nothing_read) {
    line.say(". ").say(kNothingRead);
  } else if (sections == 1) {
    line.say(". ").say(kAllUnread);
  } else if (section == sections) {
    line.say(". ").say(kSection).number(section).say(kOf).say(kUnread);
  } else {
    line.say(". ").say(kSection).number(section).say(kFrom).number(sections).say(kTo).say(kUnread);
  }

  // One remedy for each cause, tested in the same order as above where the finding was named, so
  // that the advice fits it: read error, end of the data, sign of a table, and last a word that is
  // no number.
  if (stop.error != 0) line.say(kReadAgain).reason(stop.error);
  else if (stop.end_of_data) line.say(kCheckCount).grouped(sections).say(kCheckData);
  else if (sign != input::TableSign::none) say_import_hint(words, name);
  else line.say(kFixValue);
}

void Diagnostics::page_count_overflowed(std::string_view name, std::int32_t sections, std::string_view written) {
  Line line(*this);
  line.file(checks::Role::records, name).say(kPageCountOf).grouped(sections).say(kPageCountIs).say(written);
  line.say(kPageCountWide);
}

void Diagnostics::argument_refused(std::string_view argument) {
  Line(*this).say(kUnknownArgument).quote(argument).say(kSeeHelp);
}

void Diagnostics::argument_missing(std::string_view what) { Line(*this).say(what).say(kSeeHelpAfter); }

namespace {

constexpr std::string_view kOptionWord = cp949::text<"옵션 ">;
constexpr std::string_view kNeedsValue = cp949::text<"에는 값이 있어야 합니다. 옵션 바로 뒤에 값을 주십시오">;
constexpr std::string_view kGivenTwice = cp949::text<"이(가) 두 번 주어졌습니다. 한 번만 주십시오">;
constexpr std::string_view kOptionValue = cp949::text<"의 값 ">;
constexpr std::string_view kValueRefused = cp949::text<"은(는) 쓸 수 없습니다. ">;

}  // namespace

void Diagnostics::option_value_missing(std::string_view option) {
  Line(*this).say(kOptionWord).quote(option).say(kNeedsValue).say(kSeeHelpAfter);
}

void Diagnostics::option_given_twice(std::string_view option) {
  Line(*this).say(kOptionWord).quote(option).say(kGivenTwice).say(kSeeHelpAfter);
}

// rule is said as it stands, so it has to be code page 949 text without a full stop at its end:
// kSeeHelpAfter starts with one.
void Diagnostics::option_value_refused(std::string_view option, std::string_view value, std::string_view rule) {
  Line(*this).say(kOptionWord).quote(option).say(kOptionValue).quote(value).say(kValueRefused).say(rule).say(kSeeHelpAfter);
}

void Diagnostics::section_count_refused(std::string_view given) {
  Line(*this).say(kCountGiven).quote(given).say(kCountRefused).say(kSeeHelpAfter);
}

void Diagnostics::cannot_count(std::string_view name) {
  Line(*this).file(checks::Role::coordinates, name).say(kCannotCount).say(kSeeHelpAfter);
}

// counted is the number of cross-sections before the stop, so the one named is the next: after 12
// the line names 13 and says that 12 were counted. Unlike data_stopped() it has no words for the
// end of the data, so stop has to be a failed read or text that is no number.
void Diagnostics::count_stopped(std::string_view name, const input::Stop& stop, std::int32_t counted) {
  Line line(*this);
  line.file(checks::Role::coordinates, name).say(" ").number(static_cast<std::int64_t>(stop.line)).say(kLineOf);
  const input::TableSign sign = stop.error == 0 ? input::table_sign(stop.found, counted == 0, stop.found_ends_line)
                                                : input::TableSign::none;
  ConsoleWords words(err_);
  if (input::begins_the_file(sign)) {
    say_table_sign(words, sign, stop.found);
  } else {
    // Widened before the addition, so that adding 1 cannot overflow at the largest 32-bit count.
    line.say(kSection).number(std::int64_t{counted} + 1).say(kOf).say(kStation);
    if (stop.error != 0) line.say(kReadError);
    else if (sign != input::TableSign::none) say_table_sign(words, sign, stop.found);
    else line.say(kButFound).quote(stop.found).say(kFound);
  }
  if (counted == 0) line.say(". ").say(kCountedNone);
  else line.say(". ").say(kCountedUpTo).grouped(counted).say(kCountedOnly);
  if (stop.error != 0) line.say(kReadAgain).reason(stop.error);
  else if (sign != input::TableSign::none) say_import_hint(words, name);
  else line.say(kFixValue);
}

namespace {

// An answer in the dialogue that starts with a quotation mark: a name pasted
// or dragged in, as the system quotes one with blanks.
constexpr std::string_view kAnswerGiven = cp949::text<"명으로 입력한 ">;
constexpr std::string_view kStartsWithQuote = cp949::text<
    "이(가) 따옴표로 시작합니다. 대화에서는 빈칸이나 따옴표가 든 화일명을 입력할 수 없어서 화일을 하나도 열지 않고 "
    "끝냈습니다. 그런 화일명은 명령행에서 ">;
constexpr std::string_view kQuoteThem = cp949::text<"처럼 따옴표로 묶어 주십시오">;
constexpr std::string_view kSectionCountWord = cp949::text<"[총 단면의 개수]">;

}  // namespace

// Shows the right form by an example command: kirvel, the names of the three roles in place of
// file names, then the count of cross-sections. Where shell_word() gives no quoted form, the plain
// name is shown.
void Diagnostics::answer_quoted(checks::Role role, std::string_view answer) {
  Line line(*this);
  line.say(role_name(role)).say(kAnswerGiven).quote(answer).say(kStartsWithQuote).say("kirvel");
  // The names as the system's own shell is given them, quoted where they hold a blank.
  for (const checks::Role each : {checks::Role::coordinates, checks::Role::normals, checks::Role::records}) {
    line.say(" ").say(shell_word(role_name(each)).value_or(std::string(role_name(each))));
  }
  line.say(" ").say(kSectionCountWord).say(kQuoteThem);
}

}  // namespace kirvel::messages
