/*
 * Puts together the Korean sentences about turning a record file into a point table. A failure
 * text names the file through say_file, adds a constant that tells the outcome and, where an error
 * number is at hand, lets say_cause follow with the reason. The constants are therefore sentence
 * pieces that fit only in the order their function writes them. The failure texts add no line end
 * of their own, while say_exported writes its line ends itself.
 */
#include "messages/export_words.h"

#include "messages/causes.h"
#include "messages/cp949.h"
#include "messages/import_hint.h"
#include "messages/phrases.h"
#include "messages/preview_words.h"

namespace kirvel::messages {
namespace {

constexpr std::string_view kExportTableFile = cp949::text<"표 화일">;
// A piece that follows a file name carries its particle in both forms, as 을(를) here, because the
// right one depends on how the name ends.
constexpr std::string_view kExportCannotRead = cp949::text<"을(를) 읽을 수 없어 표를 만들지 않았습니다">;
constexpr std::string_view kExportNotRegular =
    cp949::text<"이(가) 일반 화일이 아니어서 표를 만들지 않았습니다. 일반 화일로 저장된 출력화일을 주십시오">;
constexpr std::string_view kExportCheckTheFile =
    cp949::text<". KIRVEL로 만든 출력화일인지 확인하십시오. 표는 만들지 않았습니다">;
constexpr std::string_view kExportCutAtLine =
    cp949::text<"번째 줄). 표는 만들지 않았습니다. 다시 변환한 뒤 표를 만드십시오">;
constexpr std::string_view kExportExists =
    cp949::text<"이(가) 이미 있어서 그대로 두었습니다. 표는 새 화일에만 쓰므로 없는 화일명을 주십시오">;
constexpr std::string_view kExportCannotCreate = cp949::text<"을(를) 만들 수 없어 표를 쓰지 않았습니다">;
constexpr std::string_view kExportIncomplete = cp949::text<"에 다 쓰지 못해 지웠습니다. 다시 만드십시오">;
// The user is told to delete the remains because a table is written only to a new file: the same
// name would be refused next time.
constexpr std::string_view kExportIncompleteLeft =
    cp949::text<"에 다 쓰지 못했고 지우지도 못했습니다. 불완전한 화일이니 지우고 다시 만드십시오">;
constexpr std::string_view kExportLeft = cp949::text<"은(는) 불완전한데 지우지 못했습니다. 그 화일은 지우십시오">;
constexpr std::string_view kExportStopSignal = cp949::text<"중단 신호를 받아 ">;
constexpr std::string_view kExportStoppedRemoved = cp949::text<"을(를) 다 쓰지 못하고 지웠습니다">;
constexpr std::string_view kExportStoppedLeft =
    cp949::text<"을(를) 다 쓰지 못했고 지우지도 못했습니다. 불완전한 화일이니 지우십시오">;
constexpr std::string_view kExportPointsOf = cp949::text<"개, 점 ">;
constexpr std::string_view kExportWrittenTo = cp949::text<"개를 ">;
constexpr std::string_view kExportWritten = cp949::text<"에 썼습니다\n">;
constexpr std::string_view kExportBackToInputs =
    cp949::text<"좌표 데이터 입력화일과 좌우측 법선위치 입력화일로 되돌리려면: ">;
constexpr std::string_view kExportBackByHand = cp949::text<
    "좌표 데이터 입력화일과 좌우측 법선위치 입력화일로 되돌리려면 kirvel --import 다음에 이 표의 화일명, 새로 만들 "
    "좌표 데이터 입력화일명, 좌우측 법선위치 입력화일명을 차례로 주십시오">;

}  // namespace

void say_record_unreadable(Words& words, std::string_view file, int error) {
  say_file(words, kRecordFile, file);
  words.text(kExportCannotRead);
  say_cause(words, error);
}

void say_record_not_regular(Words& words, std::string_view file) {
  say_file(words, kRecordFile, file);
  words.text(kExportNotRegular);
}

// A missing end record means a conversion that was cut short, so the advice is to convert again.
// The other kinds put in doubt that the file is a record file at all, and the early return keeps
// that advice out of the first case.
void say_record_problem(Words& words, std::string_view file, const records::ReadProblem& problem) {
  say_file(words, kRecordFile, file);
  if (problem.kind == records::ReadProblem::Kind::no_end_record) {
    say_cut_short(words, problem);
    words.text(" (");
    words.text(grouped(static_cast<std::int64_t>(problem.line)));
    words.text(kExportCutAtLine);
    return;
  }
  say_not_a_record_file(words, problem);
  words.text(kExportCheckTheFile);
}

void say_table_exists(Words& words, std::string_view table) {
  say_file(words, kExportTableFile, table);
  words.text(kExportExists);
}

void say_table_not_created(Words& words, std::string_view table, int error) {
  say_file(words, kExportTableFile, table);
  words.text(kExportCannotCreate);
  say_cause(words, error);
}

// The reason given is that of the failed write; remove_error only chooses between the two
// sentences.
void say_table_incomplete(Words& words, std::string_view table, int error, int remove_error) {
  say_file(words, kExportTableFile, table);
  words.text(remove_error == 0 ? kExportIncomplete : kExportIncompleteLeft);
  say_cause(words, error);
}

void say_table_left(Words& words, std::string_view table, int remove_error) {
  say_file(words, kExportTableFile, table);
  words.text(kExportLeft);
  say_cause(words, remove_error);
}

void say_export_stopped(Words& words, std::string_view table, int remove_error) {
  words.text(kExportStopSignal);
  say_file(words, kExportTableFile, table);
  words.text(remove_error == 0 ? kExportStoppedRemoved : kExportStoppedLeft);
  say_cause(words, remove_error);
}

// With 12 sections and 340 points the numbers come first, "12개, 점 340개를 ", and the table's name
// follows, as the Korean word order wants.
void say_exported(Words& words, std::int32_t sections, std::int64_t points, std::string_view table) {
  words.text(kSection);
  words.text(grouped(sections));
  words.text(kExportPointsOf);
  words.text(grouped(points));
  words.text(kExportWrittenTo);
  say_file(words, kExportTableFile, table);
  words.text(kExportWritten);
  // Asked before anything is said, because kExportBackToInputs ends in a colon and needs a command
  // after it. say_import_command makes the same call with the same arguments, so its result needs
  // no check here.
  if (import_operands(table, words.shown_as())) {
    words.text(kExportBackToInputs);
    say_import_command(words, table);
  } else {
    words.text(kExportBackByHand);
  }
  words.text("\n");
}

}  // namespace kirvel::messages
