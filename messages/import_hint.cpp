/*
 * Tells the user that an input file looks like a table of points and how to convert it.
 * say_table_sign words the evidence and say_import_hint the conclusion, followed by a ready
 * command or, failing that, by instructions in words. The command rests on import_operands, which
 * derives the two new file names from the table's own.
 */
#include "messages/import_hint.h"

#include <utility>

#include "import/table_text.h"
#include "messages/cp949.h"
#include "messages/import_words.h"
#include "messages/shell_words.h"

namespace kirvel::messages {
namespace {

constexpr std::string_view kBeginsWithMark = cp949::text<"화일이 UTF-8 바이트 순서 표시(BOM)로 시작합니다">;
constexpr std::string_view kBeginsWithHeader = cp949::text<"화일이 숫자가 아닌 머리 줄 ">;
constexpr std::string_view kBeginsWithHeaderEnd = cp949::text<"(으)로 시작합니다">;
// This piece and the next start with a blank and go on from words already said, unlike the two
// signs above, which are clauses of their own.
constexpr std::string_view kCommaAfter = cp949::text<" 읽어야 하는데 숫자 사이에 쉼표(,)가 있습니다">;
constexpr std::string_view kSemicolonAfter = cp949::text<" 읽어야 하는데 숫자 사이에 세미콜론(;)이 있습니다">;
constexpr std::string_view kLooksLikeTable = cp949::text<
    ". 표 계산 프로그램에서 저장한 점의 표로 보입니다. 이런 표는 좌표 데이터 입력화일과 좌우측 법선위치 입력화일로 "
    "바꾼 뒤 쓰십시오: ">;
constexpr std::string_view kImportByHand = cp949::text<
    "kirvel --import 다음에 이 화일명, 새로 만들 좌표 데이터 입력화일명, 좌우측 법선위치 입력화일명을 차례로 주십시오">;

}  // namespace

// The dot counts only after the first character of the last path part. "a.b/points" keeps its
// whole name (dot at 1, base at 4), and so does ".csv" (both at 0), while "pts.v2.csv" loses only
// ".csv".
std::string_view without_extension(std::string_view name) {
  const std::size_t folder_end = name.find_last_of("/\\");
  const std::size_t base = folder_end == std::string_view::npos ? 0 : folder_end + 1;
  const std::size_t dot = name.rfind('.');
  return dot != std::string_view::npos && dot > base ? name.substr(0, dot) : name;
}

// The folder stays in the stem, so "out/pts.csv" gives "out/pts.coord.txt" and
// "out/pts.normal.txt", both beside the table.
SuggestedNames suggested_names(std::string_view table) {
  const std::string stem(without_extension(table));
  return {stem + ".coord.txt", stem + ".normal.txt"};
}

std::optional<std::array<std::string, 3>> import_operands(std::string_view table, platform::ShownAs as) {
  // Only a name shown as it is can be copied back from the screen.
  if (!shown_as_given(table, as)) return std::nullopt;
  const SuggestedNames names = suggested_names(table);
  std::optional<std::string> words[] = {shell_word(table), shell_word(names.coordinates), shell_word(names.normals)};
  // All three or none: a command with an operand left out would give the remaining names the wrong
  // roles.
  if (!words[0] || !words[1] || !words[2]) return std::nullopt;
  return std::array{std::move(*words[0]), std::move(*words[1]), std::move(*words[2])};
}

bool say_import_command(Words& words, std::string_view table) {
  const auto operands = import_operands(table, words.shown_as());
  // Nothing has been written yet at this point, so on false the caller can still say something
  // else in its place.
  if (!operands) return false;
  words.text("kirvel --import");
  for (const std::string& operand : *operands) {
    words.text(" ");
    words.typed(operand);
  }
  return true;
}

// `found` matters only for a header row; `none` adds no words.
void say_table_sign(Words& words, input::TableSign sign, std::string_view found) {
  using input::TableSign;
  switch (sign) {
    case TableSign::byte_order_mark: words.text(kBeginsWithMark); break;
    case TableSign::header_row:
      {
        // The row as its file writes it, UTF-8 or code page 949, shown in
        // the console's own characters.
        const std::string_view row = input::whole_characters(found);
        words.text(kBeginsWithHeader);
        quote_source_text(words, import::as_utf8(row, import::encoding_of(row, false)));
        words.text(kBeginsWithHeaderEnd);
      }
      break;
    case TableSign::comma: words.text(kCommaAfter); break;
    case TableSign::semicolon: words.text(kSemicolonAfter); break;
    case TableSign::none: break;
  }
}

void say_import_hint(Words& words, std::string_view table) {
  words.text(kLooksLikeTable);
  if (!say_import_command(words, table)) words.text(kImportByHand);
}

}  // namespace kirvel::messages
