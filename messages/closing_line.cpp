/*
 * Writes the last lines of a run to a ConsoleStream as Korean text in code page 949.
 * show_closing_line picks a sentence by summary.records and fills in names and counts;
 * show_fitted_line tells how many values lost decimals and the largest difference that made. The
 * sentences are put together from the fragments below, so the order of the calls is the word order
 * on the screen. Neither function asks whether the stream is a terminal: that is left to the
 * caller.
 */
#include "messages/closing_line.h"

#include <charconv>
#include <string_view>

#include "messages/cp949.h"
#include "messages/diagnostics.h"
#include "messages/phrases.h"
#include "records/field.h"

namespace kirvel::messages {
namespace {

// The words.
constexpr std::string_view kSections = cp949::text<"단면 ">;
// Takes the place of kSections when summary.counted is set, so that the reader can see where the
// number came from.
constexpr std::string_view kCountedSections = cp949::text<"좌표 데이터 입력화일에서 센 단면 ">;
constexpr std::string_view kPieces = cp949::text<"개를 ">;
constexpr std::string_view kWrote = cp949::text<"에 썼습니다 (레코드 ">;
constexpr std::string_view kLines = cp949::text<"줄)">;
constexpr std::string_view kFailedAfter = cp949::text<"에 쓰다가 실패해서 레코드 ">;
constexpr std::string_view kIncomplete = cp949::text<"줄까지만 썼습니다. 화일이 불완전합니다">;
constexpr std::string_view kNoName = cp949::text<"출력화일명을 받지 못해서 아무것도 쓰지 않았습니다">;
constexpr std::string_view kRecordFileNamed = cp949::text<"출력화일 ">;
constexpr std::string_view kSameAsInput = cp949::text<"이(가) 입력화일과 같은 화일이므로 아무것도 쓰지 않았습니다">;
constexpr std::string_view kLeftAlone = cp949::text<"을(를) 그대로 두고 아무것도 쓰지 않았습니다">;
constexpr std::string_view kNotCreated = cp949::text<"을(를) 만들 수 없어서 아무것도 쓰지 않았습니다">;
constexpr std::string_view kInputMissing = cp949::text<"이(가) 없어서 아무것도 쓰지 않았습니다">;
constexpr std::string_view kInputUnopened = cp949::text<"을(를) 열 수 없어서 아무것도 쓰지 않았습니다">;
constexpr std::string_view kFitted = cp949::text<"칸에 들어가도록 소수 자리를 줄여 쓴 값 ">;
constexpr std::string_view kLargestChange = cp949::text<"개 (가장 크게 바뀐 값의 차이 ">;
constexpr std::string_view kNoneFitted = cp949::text<"칸에 들어가도록 소수 자리를 줄여 쓴 값은 없습니다">;

// With thousands separators: 1,878,341.
void number(platform::ConsoleStream& out, std::uint64_t value) { out.text(grouped(static_cast<std::int64_t>(value))); }

// As the diagnostics quote it (control bytes escaped, a long name cut), but
// a cut name ends at its ellipsis: the line says what was written, not how
// long the name is.
void quoted(platform::ConsoleStream& out, const std::string& name) {
  const Shown shown = shown_in_quotes(name, out.shown_as());
  out.text("'");
  out.typed_escaped(shown.text);
  // The ellipsis goes inside the closing quotation mark, and through text(), as it is not part of
  // the name.
  if (shown.cut) out.text(cp949::text<"…">);
  out.text("'");
}

}  // namespace

void show_closing_line(platform::ConsoleStream& out, const RunSummary& summary) {
  using Records = RunSummary::Records;
  // Each case reads only the fields its sentence needs: lines counts for written and incomplete
  // alone, and input and input_name for the last two cases, so the others may keep their defaults.
  switch (summary.records) {
    case Records::written:
      out.text(summary.counted ? kCountedSections : kSections);
      // The cast only fits the parameter: number() casts back to a signed 64-bit value, and 1234
      // comes out as 1,234.
      number(out, static_cast<std::uint64_t>(summary.sections));
      out.text(kPieces);
      quoted(out, summary.name);
      out.text(kWrote);
      number(out, summary.lines);
      out.text(kLines);
      break;
    case Records::incomplete:
      out.text(kRecordFileNamed);
      quoted(out, summary.name);
      out.text(kFailedAfter);
      number(out, summary.lines);
      out.text(kIncomplete);
      break;
    case Records::no_name:
      out.text(kNoName);
      break;
    case Records::same_as_input:
      out.text(kRecordFileNamed);
      quoted(out, summary.name);
      out.text(kSameAsInput);
      break;
    case Records::left_alone:
      out.text(kRecordFileNamed);
      quoted(out, summary.name);
      out.text(kLeftAlone);
      break;
    case Records::not_created:
      out.text(kRecordFileNamed);
      quoted(out, summary.name);
      out.text(kNotCreated);
      break;
    // Both name the input instead of the record file and differ in their ending alone.
    case Records::input_missing:
    case Records::input_unopened:
      out.text(role_name(summary.input));
      out.text(" ");
      quoted(out, summary.input_name);
      out.text(summary.records == Records::input_missing ? kInputMissing : kInputUnopened);
      break;
  }
  out.text("\n");
}

void show_fitted_line(platform::ConsoleStream& out, const records::RecordWriter::Fitted& fitted) {
  // Without a fitted value there is no largest change to give, so zero has a sentence of its own.
  if (fitted.values == 0) {
    out.text(kNoneFitted);
  } else {
    out.text(kFitted);
    number(out, fitted.values);
    out.text(kLargestChange);
    std::string change;
    records::append_decimal(change, fitted.largest, 0, fitted.decimals);
    out.text(change);
    out.text(")");
  }
  out.text("\n");
}

}  // namespace kirvel::messages
