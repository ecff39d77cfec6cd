/*
 * Turns the outcome of an import into Korean text: a failure becomes one diagnostic, a finished
 * run a summary on the console. say_import_failure opens the diagnostic and hands it to say, which
 * picks the sentence by the kind of problem; located puts the file, line and column in front where
 * the problem has a place, and station, banks_word and reaches fill in the variable parts. The
 * fixed pieces are code page 949 bytes, so UTF-8 text taken from a survey file is converted before
 * it joins them. The summary goes straight to the stream and is flushed last. No state is kept
 * between calls.
 */
#include "messages/import_words.h"

#include <charconv>
#include <initializer_list>
#include <string>

#include "import/lines.h"
#include "import/table_text.h"
#include "messages/cp949.h"
#include "messages/phrases.h"
#include "messages/quoting.h"
#include "messages/closing_line.h"
#include "messages/shell_words.h"

namespace kirvel::messages {
namespace {

using import::Failure;
using import::Problem;

// These pieces are joined with nothing added between them, so the spaces, particles and full stops
// at their ends belong to the sentence. kReadAgain, for one, opens with ". " because it follows
// the cause, and the pieces that open with a particle must come right after the name or number
// they belong to.
constexpr std::string_view kSource = cp949::text<"가져올 화일">;
constexpr std::string_view kBankTable = cp949::text<"좌우측 법선위치 표">;
constexpr std::string_view kLine = cp949::text<"번째 줄">;
constexpr std::string_view kCell = cp949::text<"번째 칸">;
constexpr std::string_view kCharacter = cp949::text<"번째 열">;
constexpr std::string_view kReadStopped = cp949::text<"을(를) 읽던 중 화일을 더 읽지 못했습니다">;
constexpr std::string_view kReadAgain = cp949::text<". 화일을 읽을 수 있게 한 뒤 다시 실행하십시오">;
constexpr std::string_view kTooLong = cp949::text<"한 줄이 너무 길어(">;
constexpr std::string_view kTooLongEnd = cp949::text<"바이트 넘게) 읽지 않았습니다. 점의 표나 하천 모형의 지형 화일이 맞는지 확인하십시오">;
constexpr std::string_view kQuoteOpen = cp949::text<"큰따옴표(\")로 시작한 칸이 화일 끝까지 닫히지 않았습니다. 칸 끝에 큰따옴표를 넣으십시오">;
constexpr std::string_view kHeader = cp949::text<"머리줄 ">;
constexpr std::string_view kHeaderLacks = cp949::text<"에서 찾지 못한 열이 있습니다: ">;
constexpr std::string_view kOneOf = cp949::text<" 중 하나">;
constexpr std::string_view kHeaderFix = cp949::text<". 머리줄의 이름을 고치거나 --columns 측점,거리,표고처럼 열을 지정하십시오">;
constexpr std::string_view kColumnGiven = cp949::text<"--columns로 준 ">;
constexpr std::string_view kColumnAbsent = cp949::text<"이(가) 머리줄에 없습니다. 머리줄의 이름이나 1부터 센 열 번호를 주십시오">;
constexpr std::string_view kColumnsCount = cp949::text<"--columns ">;
constexpr std::string_view kNotNumber = cp949::text<"숫자가 아닌 ">;
constexpr std::string_view kFound = cp949::text<"이(가) 있습니다. 그 값을 숫자로 고치십시오">;
constexpr std::string_view kOffsetEmpty = cp949::text<"점의 거리가 비어 있습니다">;
constexpr std::string_view kElevationEmpty = cp949::text<"점의 표고가 비어 있습니다">;
constexpr std::string_view kPairFix = cp949::text<". 거리와 표고를 함께 넣으십시오 (둘 다 빈 줄은 점으로 읽지 않습니다)">;
constexpr std::string_view kNoStation = cp949::text<"첫 점의 측점이 비어 있습니다. 측점을 넣으십시오">;
constexpr std::string_view kStationWord = cp949::text<"측점 ">;
constexpr std::string_view kFormUnknown = cp949::text<"은(는) 읽을 수 있는 측점 형식이 아닙니다. 3.200(킬로미터), 3+200 또는 0+020.5(킬로미터+미터 세 자리), No.12+15.5(번호+미터) 중 하나로 쓰십시오">;
constexpr std::string_view kNeedsInterval = cp949::text<"은(는) 번호로 센 측점이므로 번호 사이의 간격이 필요합니다. --station-interval 20처럼 간격을 미터로 주십시오">;
constexpr std::string_view kOfSection = cp949::text<"의 단면에 ">;
constexpr std::string_view kLeftBank = cp949::text<"좌측 법선위치">;
constexpr std::string_view kRightBank = cp949::text<"우측 법선위치">;
constexpr std::string_view kBothBanks = cp949::text<"좌우측 법선위치">;
constexpr std::string_view kBankAbsent = cp949::text<"가 없습니다. 좌안·우안 열의 값, 비고 열의 표시(좌안, 우안) 또는 --banks 표로 주십시오">;
constexpr std::string_view kBankTwice = cp949::text<"를 표시한 줄이 둘 이상입니다. 한 줄에만 표시하십시오">;
constexpr std::string_view kBankTableEnded = cp949::text<"표가 끝나 ">;
constexpr std::string_view kBankTableEndedFix = cp949::text<"의 단면의 법선위치가 없습니다. 단면마다 한 줄씩, 점의 표와 같은 순서로 넣으십시오">;
constexpr std::string_view kBankRowIsFor = cp949::text<"의 줄이 있는데 ">;
constexpr std::string_view kBankRowExpected = cp949::text<"의 단면이 올 차례입니다. 법선위치 표의 줄을 점의 표의 단면과 같은 순서로 두십시오">;
constexpr std::string_view kNoSections = cp949::text<"에서 가져올 단면을 하나도 찾지 못해 아무것도 쓰지 않았습니다">;
constexpr std::string_view kPairsShort = cp949::text<"#Sta/Elev의 점 ">;
constexpr std::string_view kPairsOnly = cp949::text<"개 중 ">;
constexpr std::string_view kPairsFix = cp949::text<"개만 있습니다. 점의 개수와 값을 확인하십시오">;
constexpr std::string_view kReaches = cp949::text<"에 구간이 여럿 있습니다: ">;
constexpr std::string_view kSectionsOpen = cp949::text<"(단면 ">;
constexpr std::string_view kSectionsClose = cp949::text<"개)">;
constexpr std::string_view kChooseReach = cp949::text<". --reach 하천,구간 또는 --reach all로 가져올 구간을 지정하십시오">;
constexpr std::string_view kReachOption = cp949::text<"--reach ">;
constexpr std::string_view kReachNone = cp949::text<"에 맞는 구간이 없습니다. 화일의 구간: ">;
constexpr std::string_view kReachNoneFix = cp949::text<". 이 중 하나를 주십시오">;
constexpr std::string_view kReachMany = cp949::text<"에 맞는 구간이 여러 하천에 있습니다: ">;
constexpr std::string_view kReachGiveRiver = cp949::text<". --reach 하천,구간으로 지정하십시오">;
constexpr std::string_view kCannotOpen = cp949::text<"을(를) 열 수 없어 아무것도 쓰지 않았습니다">;
constexpr std::string_view kExists = cp949::text<"이(가) 이미 있으므로 그대로 두고 아무것도 쓰지 않았습니다. 새 화일명을 주십시오">;
constexpr std::string_view kCannotCreate = cp949::text<"을(를) 만들 수 없어 아무것도 쓰지 않았습니다">;
constexpr std::string_view kNotWritten = cp949::text<"에 다 쓰지 못해 이번에 만든 화일을 지웠습니다">;
constexpr std::string_view kSameNames = cp949::text<"좌표 데이터 입력화일과 좌우측 법선위치 입력화일의 이름이 같은 ">;
constexpr std::string_view kSameNamesFix = cp949::text<"이므로 아무것도 쓰지 않았습니다. 서로 다른 새 화일명을 주십시오">;

constexpr std::string_view kStopped = cp949::text<"중단 신호를 받아 가져오기를 멈추고 이번에 만든 좌표 데이터 입력화일과 좌우측 법선위치 입력화일을 지웠습니다. 다시 실행하십시오">;

constexpr std::string_view kOptionFor = cp949::text<"옵션 ">;
constexpr std::string_view kForTables = cp949::text<"은(는) 점의 표에만 쓰는데 ">;
constexpr std::string_view kForGeometry = cp949::text<"은(는) 하천 모형의 지형 화일에만 쓰는데 ">;
constexpr std::string_view kIsGeometry = cp949::text<"은(는) 지형 화일이므로 아무것도 쓰지 않았습니다. 그 옵션을 빼고 다시 실행하십시오. 도움말: kirvel --help">;
constexpr std::string_view kIsTable = cp949::text<"은(는) 점의 표이므로 아무것도 쓰지 않았습니다. 그 옵션을 빼고 다시 실행하십시오. 도움말: kirvel --help">;

constexpr std::string_view kPositiveMetres = cp949::text<"0보다 큰 간격을 미터로 주십시오 (예: 20)">;
constexpr std::string_view kPositiveNumber = cp949::text<"0보다 큰 수를 주십시오 (예: 0.001)">;
constexpr std::string_view kUnits = cp949::text<"ft(피트)만 줄 수 있습니다">;
constexpr std::string_view kColumns = cp949::text<"측점,거리,표고 또는 측점,거리,표고,좌안,우안의 열을 머리줄의 이름이나 1부터 센 번호로 주십시오">;

// The summary.
constexpr std::string_view kFrom = cp949::text<"에서 단면 ">;
constexpr std::string_view kPoints = cp949::text<"개, 점 ">;
constexpr std::string_view kWroteTo = cp949::text<"개를 가져와 ">;
constexpr std::string_view kComma = cp949::text<", ">;
constexpr std::string_view kWrote = cp949::text<"에 썼습니다">;
constexpr std::string_view kStations = cp949::text<"측점: ">;
constexpr std::string_view kKilometres = cp949::text<"킬로미터(3.200) ">;
constexpr std::string_view kPlusMetres = cp949::text<"킬로미터+미터(3+200) ">;
constexpr std::string_view kNumbered = cp949::text<"번호+미터(No.12+15.5, 간격 ">;
constexpr std::string_view kMetresClose = cp949::text<"m) ">;
constexpr std::string_view kCount = cp949::text<"개">;
constexpr std::string_view kRiverStation = cp949::text<"킬로미터 = RS × ">;
constexpr std::string_view kFeet = cp949::text<"거리, 표고, 법선위치를 피트에서 미터로 바꿨습니다 (× 0.3048)">;
constexpr std::string_view kSkipped = cp949::text<"건너뛴 것: ">;
constexpr std::string_view kBlankRows = cp949::text<"빈 줄 ">;
constexpr std::string_view kStructures = cp949::text<"구조물 ">;
constexpr std::string_view kOtherReaches = cp949::text<"다른 구간의 단면 ">;
constexpr std::string_view kFindings = cp949::text<"검사 결과: 경고 ">;
constexpr std::string_view kSeeAll = cp949::text<"개. 모두 보기: ">;
constexpr std::string_view kNext = cp949::text<"다음 명령: ">;
constexpr std::string_view kRecordPlaceholder = cp949::text<" 출력화일명">;

// grouped takes a signed 64-bit value, hence the cast; 1204 becomes "1,204".
std::string count_text(std::size_t value) { return grouped(static_cast<std::int64_t>(value)); }

// The file, the line and the column, then ": ".
void located(Words& words, const ImportNames& names, const Failure& failure) {
  // The bank table is named only when its name is there, so an empty names.banks is not
  // dereferenced; the label and the name then both fall back to the source.
  if (failure.bank_table && names.banks) say_file(words, kBankTable, *names.banks);
  else say_file(words, kSource, names.source);
  if (failure.where.line != 0) {
    words.text(" ");
    words.text(count_text(failure.where.line));
    words.text(kLine);
    if (failure.where.column != 0) {
      words.text(" ");
      words.text(count_text(failure.where.column));
      // In a geometry file the column counts characters, in a table it counts cells. A bank table
      // is a table even when the source beside it is a geometry file, so both conditions are
      // needed.
      words.text(names.geometry && !failure.bank_table ? kCharacter : kCell);
    }
  }
  words.text(": ");
}

// The station is quoted as the file spells it, not as a parsed number, so that the user can search
// for it.
void station(Words& words, std::string_view text) {
  words.text(kStationWord);
  quote_source_text(words, text);
}

// Takes failure.count as a choice of bank, not as a quantity: 1 is left, 2 is right, and any other
// value, 0 included, means both.
std::string_view banks_word(std::size_t which) {
  return which == 1 ? kLeftBank : which == 2 ? kRightBank : kBothBanks;
}

void reaches(Words& words, const std::vector<import::Reach>& list) {
  for (std::size_t at = 0; at < list.size(); ++at) {
    if (at > 0) words.text(kComma);
    // River and reach are joined by a comma because that is the form the advice for --reach asks
    // for, so an entry of the list can be typed back as the option's value.
    quote(words, list[at].river + "," + list[at].reach);
    words.text(kSectionsOpen);
    words.text(count_text(list[at].sections));
    words.text(kSectionsClose);
  }
}

// Writes the whole sentence for every problem but read_failed. The switch has no default, so a
// compiler that warns about unhandled enumerators points here when a Problem is added; without a
// case for it the diagnostic would come out empty.
void say(Words& words, const ImportNames& names, const Failure& failure) {
  switch (failure.problem) {
    // Ends without a full sentence on purpose: say_import_failure adds the cause and the advice
    // after it. No line is given, even when failure.where holds one.
    case Problem::read_failed:
      say_file(words, failure.bank_table ? kBankTable : kSource, failure.bank_table && names.banks ? *names.banks : names.source);
      words.text(kReadStopped);
      return;
    case Problem::line_too_long:
      located(words, names, failure);
      words.text(kTooLong);
      // The limit is printed from the import's own constant, so the message follows when that
      // constant changes.
      words.text(count_text(import::kMaxLineBytes));
      return words.text(kTooLongEnd);
    case Problem::quote_not_closed:
      located(words, names, failure);
      return words.text(kQuoteOpen);
    case Problem::header_unmapped:
      located(words, names, failure);
      words.text(kHeader);
      // Lists first the names the header has, then what was looked for in vain. Each entry of
      // wanted is followed by "one of", being itself a list of accepted names, so entries are
      // parted by "; " where the header's names have ", ".
      for (std::size_t at = 0; at < failure.names.size(); ++at) {
        if (at > 0) words.text(kComma);
        quote_source_text(words, failure.names[at]);
      }
      words.text(kHeaderLacks);
      for (std::size_t at = 0; at < failure.wanted.size(); ++at) {
        if (at > 0) words.text("; ");
        words.text(import::as_cp949(failure.wanted[at]));
        words.text(kOneOf);
      }
      return words.text(kHeaderFix);
    case Problem::column_not_found:
      located(words, names, failure);
      words.text(kColumnGiven);
      quote_source_text(words, failure.cell);
      return words.text(kColumnAbsent);
    // The refused value comes from the command line, not from a file, so there is no place to
    // give, and it is quoted without the conversion that source text needs.
    case Problem::columns_refused:
      words.text(kColumnsCount);
      quote(words, failure.cell);
      words.text(": ");
      return words.text(kColumns);
    case Problem::not_a_number:
      located(words, names, failure);
      words.text(kNotNumber);
      quote_source_text(words, failure.cell);
      return words.text(kFound);
    case Problem::value_missing:
      located(words, names, failure);
      // Here failure.count says which cell of the pair is empty: 0 is the offset, anything else
      // the elevation.
      words.text(failure.count == 0 ? kOffsetEmpty : kElevationEmpty);
      return words.text(kPairFix);
    case Problem::no_station:
      located(words, names, failure);
      return words.text(kNoStation);
    case Problem::station_form:
      located(words, names, failure);
      station(words, failure.cell);
      return words.text(kFormUnknown);
    case Problem::station_interval:
      located(words, names, failure);
      station(words, failure.cell);
      return words.text(kNeedsInterval);
    case Problem::bank_missing:
      located(words, names, failure);
      station(words, failure.cell);
      words.text(kOfSection);
      // failure.count carries the bank that is missing, in the coding of banks_word; the same
      // holds for bank_twice below.
      words.text(banks_word(failure.count));
      return words.text(kBankAbsent);
    case Problem::bank_twice:
      located(words, names, failure);
      station(words, failure.cell);
      words.text(kOfSection);
      words.text(banks_word(failure.count));
      return words.text(kBankTwice);
    case Problem::bank_table_ended:
      located(words, names, failure);
      words.text(kBankTableEnded);
      station(words, failure.cell);
      return words.text(kBankTableEndedFix);
    case Problem::bank_table_station:
      located(words, names, failure);
      // names[0] is the station the bank table's row has, failure.cell the station of the section
      // whose turn it is; swapping them would send the user to the wrong row. An empty list gives
      // an empty quotation instead of a read past the end of the vector.
      station(words, failure.names.empty() ? std::string_view() : std::string_view(failure.names[0]));
      words.text(kBankRowIsFor);
      station(words, failure.cell);
      return words.text(kBankRowExpected);
    case Problem::no_sections:
      say_file(words, kSource, names.source);
      return words.text(kNoSections);
    case Problem::pairs_short:
      located(words, names, failure);
      words.text(kPairsShort);
      // First the number of points the file announces, then the number found: announced 24 and
      // count 20 read "24개 중 20개만 있습니다".
      words.text(count_text(failure.announced));
      words.text(kPairsOnly);
      words.text(count_text(failure.count));
      return words.text(kPairsFix);
    case Problem::several_reaches:
      say_file(words, kSource, names.source);
      words.text(kReaches);
      reaches(words, failure.reaches);
      return words.text(kChooseReach);
    // Starts from the option's value, as typed, and not from the file, since the value is what has
    // to change; the reaches listed after it are the ones to choose from.
    case Problem::reach_not_found:
      words.text(kReachOption);
      quote(words, failure.cell);
      words.text(kReachNone);
      reaches(words, failure.reaches);
      return words.text(kReachNoneFix);
    case Problem::reach_ambiguous:
      words.text(kReachOption);
      quote(words, failure.cell);
      words.text(kReachMany);
      reaches(words, failure.reaches);
      return words.text(kReachGiveRiver);
  }
}

}  // namespace

void say_import_failure(Diagnostics& diagnostics, const ImportNames& names, const Failure& failure) {
  diagnostics.error([&](Words& words) {
    say(words, names, failure);
    // Only a failed read has a system error behind it, so only there are the cause and the advice
    // added. They must stay in this order, after the words of say.
    if (failure.problem != Problem::read_failed) return;
    say_cause(words, failure.error);
    words.text(kReadAgain);
  });
}

// `banks` picks the label only; `name` must already be the name of the file that failed to open.
void source_cannot_open(Diagnostics& diagnostics, std::string_view name, bool banks, int error) {
  diagnostics.error([&](Words& words) {
    say_file(words, banks ? kBankTable : kSource, name);
    words.text(kCannotOpen);
    say_cause(words, error);
  });
}

// The label comes from the role, so one function serves both files to write. No system error is
// given: that the name is taken is the whole cause.
void new_file_exists(Diagnostics& diagnostics, checks::Role role, std::string_view name) {
  diagnostics.error([&](Words& words) {
    say_file(words, role_name(role), name);
    words.text(kExists);
  });
}

void new_file_cannot_create(Diagnostics& diagnostics, checks::Role role, std::string_view name, int error) {
  diagnostics.error([&](Words& words) {
    say_file(words, role_name(role), name);
    words.text(kCannotCreate);
    say_cause(words, error);
  });
}

// The words say that the files made in this run were removed, so the caller has to remove them for
// the message to be true. The two messages above say instead that nothing was written.
void new_file_not_written(Diagnostics& diagnostics, checks::Role role, std::string_view name, int error) {
  diagnostics.error([&](Words& words) {
    say_file(words, role_name(role), name);
    words.text(kNotWritten);
    say_cause(words, error);
  });
}

// The name is given once because both files to write share it.
void new_files_same_name(Diagnostics& diagnostics, std::string_view name) {
  diagnostics.error([&](Words& words) {
    words.text(kSameNames);
    quote(words, name);
    words.text(kSameNamesFix);
  });
}

// `geometry` describes the source, not the option. When it is true the option is one for point
// tables and the source a geometry file; when false, the other way round. Both choices below must
// therefore turn on it together.
void option_not_for_source(Diagnostics& diagnostics, std::string_view option, std::string_view source, bool geometry) {
  diagnostics.error([&](Words& words) {
    words.text(kOptionFor);
    quote(words, option);
    words.text(geometry ? kForTables : kForGeometry);
    say_file(words, kSource, source);
    words.text(geometry ? kIsGeometry : kIsTable);
  });
}

void import_stopped(Diagnostics& diagnostics) {
  diagnostics.error([&](Words& words) { words.text(kStopped); });
}

// The views returned here point at constants that live as long as the program, so a caller may
// keep them.
std::string_view positive_metres_rule() { return kPositiveMetres; }
std::string_view positive_number_rule() { return kPositiveNumber; }
std::string_view units_rule() { return kUnits; }
std::string_view columns_rule() { return kColumns; }

namespace {

// Writes one entry of a comma-separated list and leaves out a count of zero. `first` is shared by
// the calls that make up one list, so a comma stands only between entries really written: 0 blank
// rows, 2 structures and 5 other sections give "구조물 2개, 다른 구간의 단면 5개".
void counted(platform::ConsoleStream& out, bool& first, std::string_view what, std::size_t count) {
  if (count == 0) return;
  if (!first) out.text(kComma);
  first = false;
  out.text(what);
  out.text(count_text(count));
  out.text(kCount);
}

void shortest(platform::ConsoleStream& out, double value) {
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.text({digits, static_cast<std::size_t>(end - digits)});
}

void stations_line(platform::ConsoleStream& out, const ImportSummary& summary) {
  out.text(kStations);
  // A scale is there only for a geometry file, whose stations are all converted by one factor, so
  // the counts by form are not looked at.
  if (summary.station_scale) {
    out.text(kRiverStation);
    shortest(out, *summary.station_scale);
    out.text("\n");
    return;
  }
  bool first = true;
  counted(out, first, kKilometres, summary.forms[0]);
  counted(out, first, kPlusMetres, summary.forms[1]);
  // The numbered form is written out here because its interval stands inside the brackets, and it
  // is skipped when there is none to show. With forms {0, 3, 12} and an interval of 20 the line
  // reads "킬로미터+미터(3+200) 3개, 번호+미터(No.12+15.5, 간격 20m) 12개". The indices must keep the order in
  // which the import counts the forms.
  if (summary.forms[2] > 0 && summary.interval) {
    if (!first) out.text(kComma);
    out.text(kNumbered);
    shortest(out, *summary.interval);
    out.text(kMetresClose);
    out.text(count_text(summary.forms[2]));
    out.text(kCount);
  }
  out.text("\n");
}

// A command line made safe to paste, or nothing when a name cannot be.
std::optional<std::string> command(std::initializer_list<std::string_view> words) {
  std::string line = "kirvel";
  for (const std::string_view word : words) {
    const std::optional<std::string> safe = shell_word(word);
    // One word that cannot be written gives up the whole line: with a name left out, the remaining
    // ones would shift into its place and the command would mean something else.
    if (!safe) return std::nullopt;
    line += ' ';
    line += *safe;
  }
  return line;
}

}  // namespace

void write_import_summary(platform::ConsoleStream& out, const ImportNames& names, const ImportSummary& summary) {
  quote(out, names.source);
  out.text(kFrom);
  out.text(count_text(summary.sections));
  out.text(kPoints);
  out.text(count_text(summary.points));
  out.text(kWroteTo);
  out.text(role_name(checks::Role::coordinates));
  out.text(" ");
  quote(out, names.coordinates);
  out.text(kComma);
  out.text(role_name(checks::Role::normals));
  out.text(" ");
  quote(out, names.normals);
  out.text(kWrote);
  out.text("\n");
  stations_line(out, summary);
  if (summary.feet) {
    out.text(kFeet);
    out.text("\n");
  }
  // The heading is written only when at least one entry will follow it. The sum must cover the
  // same counts as the calls below, so a new kind of skipped item goes in both places.
  if (summary.blank_rows + summary.structures + summary.other_sections > 0) {
    out.text(kSkipped);
    bool first = true;
    counted(out, first, kBlankRows, summary.blank_rows);
    counted(out, first, kStructures, summary.structures);
    counted(out, first, kOtherReaches, summary.other_sections);
    out.text("\n");
  }
  if (summary.fitted) show_fitted_line(out, *summary.fitted);
  if (summary.findings > 0) {
    // The sentence ends in the command that shows the findings, so when the names cannot be given
    // as a command the whole line is left out, the count with it.
    if (const auto check = command({"--check", names.coordinates, names.normals})) {
      out.text(kFindings);
      out.text(count_text(summary.findings));
      out.text(kSeeAll);
      out.text(*check);
      out.text("\n");
    }
  }
  if (const auto next = command({names.coordinates, names.normals})) {
    out.text(kNext);
    out.text(*next);
    // Added after the command is built because it is a word for the user to replace with a name of
    // their own, not an operand to be quoted.
    out.text(kRecordPlaceholder);
    // The values fitted still take the field's decimals without it.
    if (summary.fitted && summary.fitted->values > 0) out.text(" --fit");
    out.text("\n");
  }
  out.flush();
}

void quote_source_text(Words& words, std::string_view utf8) {
  // Text typed on the command line is already in the bytes the user's terminal shows and goes to
  // quote directly; text from a survey file is held in UTF-8 and needs this step first.
  if (words.shown_as() == platform::ShownAs::utf8) return quote(words, utf8);
  quote(words, import::as_cp949(utf8));
}

}  // namespace kirvel::messages
