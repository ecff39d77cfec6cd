#include "messages/closing_line.h"

#include <charconv>
#include <string_view>

#include "messages/diagnostics.h"

namespace kirvel::app {
namespace {

// The words, in code page 949 (tools/cp949_literal.py).
constexpr std::string_view kSections = "\xB4\xDC\xB8\xE9 ";  // 단면
constexpr std::string_view kCountedSections = "\xC1\xC2\xC7\xA5 \xB5\xA5\xC0\xCC\xC5\xCD \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF\xBF\xA1\xBC\xAD \xBC\xBE \xB4\xDC\xB8\xE9 ";  // 좌표 데이터 입력화일에서 센 단면
constexpr std::string_view kPieces = "\xB0\xB3\xB8\xA6 ";  // 개를
constexpr std::string_view kWrote = "\xBF\xA1 \xBD\xE8\xBD\xC0\xB4\xCF\xB4\xD9 (\xB7\xB9\xC4\xDA\xB5\xE5 ";  // 에 썼습니다 (레코드
constexpr std::string_view kLines = "\xC1\xD9)";  // 줄)
constexpr std::string_view kFailedAfter = "\xBF\xA1 \xBE\xB2\xB4\xD9\xB0\xA1 \xBD\xC7\xC6\xD0\xC7\xD8\xBC\xAD \xB7\xB9\xC4\xDA\xB5\xE5 ";  // 에 쓰다가 실패해서 레코드
constexpr std::string_view kIncomplete = "\xC1\xD9\xB1\xEE\xC1\xF6\xB8\xB8 \xBD\xE8\xBD\xC0\xB4\xCF\xB4\xD9. \xC8\xAD\xC0\xCF\xC0\xCC \xBA\xD2\xBF\xCF\xC0\xFC\xC7\xD5\xB4\xCF\xB4\xD9";  // 줄까지만 썼습니다. 화일이 불완전합니다
constexpr std::string_view kNoName = "\xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED\xC0\xBB \xB9\xDE\xC1\xF6 \xB8\xF8\xC7\xD8\xBC\xAD \xBE\xC6\xB9\xAB\xB0\xCD\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 출력화일명을 받지 못해서 아무것도 쓰지 않았습니다
constexpr std::string_view kRecordFile = "\xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF ";  // 출력화일
constexpr std::string_view kSameAsInput = "\xC0\xCC(\xB0\xA1) \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF\xB0\xFA \xB0\xB0\xC0\xBA \xC8\xAD\xC0\xCF\xC0\xCC\xB9\xC7\xB7\xCE \xBE\xC6\xB9\xAB\xB0\xCD\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 이(가) 입력화일과 같은 화일이므로 아무것도 쓰지 않았습니다
constexpr std::string_view kLeftAlone = "\xC0\xBB(\xB8\xA6) \xB1\xD7\xB4\xEB\xB7\xCE \xB5\xCE\xB0\xED \xBE\xC6\xB9\xAB\xB0\xCD\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 을(를) 그대로 두고 아무것도 쓰지 않았습니다
constexpr std::string_view kNotCreated = "\xC0\xBB(\xB8\xA6) \xB8\xB8\xB5\xE9 \xBC\xF6 \xBE\xF8\xBE\xEE\xBC\xAD \xBE\xC6\xB9\xAB\xB0\xCD\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 을(를) 만들 수 없어서 아무것도 쓰지 않았습니다
constexpr std::string_view kInputMissing = "\xC0\xCC(\xB0\xA1) \xBE\xF8\xBE\xEE\xBC\xAD \xBE\xC6\xB9\xAB\xB0\xCD\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 이(가) 없어서 아무것도 쓰지 않았습니다
constexpr std::string_view kInputUnopened = "\xC0\xBB(\xB8\xA6) \xBF\xAD \xBC\xF6 \xBE\xF8\xBE\xEE\xBC\xAD \xBE\xC6\xB9\xAB\xB0\xCD\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 을(를) 열 수 없어서 아무것도 쓰지 않았습니다

void number(ConsoleStream& out, std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.text({digits, static_cast<std::size_t>(end - digits)});
}

// As the diagnostics quote it (control bytes escaped, a long name cut), but
// a cut name ends at its ellipsis: the line says what was written, not how
// long the name is.
void quoted(ConsoleStream& out, const std::string& name) {
  const Shown shown = shown_in_quotes(name, out.shown_as());
  out.text("'");
  out.typed_escaped(shown.text);
  if (shown.cut) out.text("\xA1\xA6");  // …
  out.text("'");
}

}  // namespace

void show_closing_line(ConsoleStream& out, const RunSummary& summary) {
  using Records = RunSummary::Records;
  switch (summary.records) {
    case Records::written:
      out.text(summary.counted ? kCountedSections : kSections);
      number(out, static_cast<std::uint64_t>(summary.sections));
      out.text(kPieces);
      quoted(out, summary.name);
      out.text(kWrote);
      number(out, summary.lines);
      out.text(kLines);
      break;
    case Records::incomplete:
      out.text(kRecordFile);
      quoted(out, summary.name);
      out.text(kFailedAfter);
      number(out, summary.lines);
      out.text(kIncomplete);
      break;
    case Records::no_name:
      out.text(kNoName);
      break;
    case Records::same_as_input:
      out.text(kRecordFile);
      quoted(out, summary.name);
      out.text(kSameAsInput);
      break;
    case Records::left_alone:
      out.text(kRecordFile);
      quoted(out, summary.name);
      out.text(kLeftAlone);
      break;
    case Records::not_created:
      out.text(kRecordFile);
      quoted(out, summary.name);
      out.text(kNotCreated);
      break;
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

}  // namespace kirvel::app
