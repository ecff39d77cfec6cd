#include "messages/diagnostics.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "messages/cp949.h"
#include "messages/phrases.h"
#include "messages/shell_words.h"
#include "platform/files.h"
#include "records/field.h"

namespace kirvel::app {
namespace {

// The words of the diagnostics, in code page 949 (tools/cp949_literal.py).
constexpr std::string_view kCoordinateFile = "\xC1\xC2\xC7\xA5 \xB5\xA5\xC0\xCC\xC5\xCD \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF";  // 좌표 데이터 입력화일
constexpr std::string_view kNormalFile = "\xC1\xC2\xBF\xEC\xC3\xF8 \xB9\xFD\xBC\xB1\xC0\xA7\xC4\xA1 \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF";  // 좌우측 법선위치 입력화일
constexpr std::string_view kInputEnded = "\xC0\xD4\xB7\xC2\xC0\xCC \xB3\xA1\xB3\xAA ";  // 입력이 끝나 
constexpr std::string_view kNameMissing = "\xB8\xED\xC0\xBB \xB9\xDE\xC1\xF6 \xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. ";  // 명을 받지 못했습니다. 
constexpr std::string_view kReadAsEmpty = "\xC8\xAD\xC0\xCF\xC0\xBB \xBF\xAD\xC1\xF6 \xBE\xCA\xB0\xED \xBA\xF3 \xB5\xA5\xC0\xCC\xC5\xCD\xB7\xCE \xC3\xB3\xB8\xAE\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9";  // 화일을 열지 않고 빈 데이터로 처리했습니다
constexpr std::string_view kNotCreated = "\xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xC0\xBB \xB8\xB8\xB5\xE9\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 출력화일을 만들지 않았습니다
constexpr std::string_view kCreatedEmpty = "\xC0\xCC(\xB0\xA1) \xBE\xF8\xBE\xEE\xBC\xAD \xBA\xF3 \xC8\xAD\xC0\xCF\xB7\xCE \xB8\xB8\xB5\xE9\xBE\xFA\xBD\xC0\xB4\xCF\xB4\xD9. \xC8\xAD\xC0\xCF\xB8\xED\xC0\xBB \xC8\xAE\xC0\xCE\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // 이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오
constexpr std::string_view kCannotOpen = "\xC0\xBB(\xB8\xA6) \xBF\xAD \xBC\xF6 \xBE\xF8\xBE\xEE \xBA\xF3 \xB5\xA5\xC0\xCC\xC5\xCD\xB7\xCE \xC3\xB3\xB8\xAE\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9";  // 을(를) 열 수 없어 빈 데이터로 처리했습니다
constexpr std::string_view kCannotCreate = "\xC0\xBB(\xB8\xA6) \xB8\xB8\xB5\xE9 \xBC\xF6 \xBE\xF8\xBE\xEE \xBE\xC6\xB9\xAB\xB0\xCD\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 을(를) 만들 수 없어 아무것도 쓰지 않았습니다
constexpr std::string_view kSameAsInput = "\xC0\xCC(\xB0\xA1) \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF\xB0\xFA \xB0\xB0\xC0\xBA \xC8\xAD\xC0\xCF\xC0\xCC\xB9\xC7\xB7\xCE \xB1\xD7\xB4\xEB\xB7\xCE \xB5\xCE\xB0\xED \xBE\xC6\xB9\xAB\xB0\xCD\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9. \xB4\xD9\xB8\xA5 \xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED\xC0\xBB \xC0\xD4\xB7\xC2\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // 이(가) 입력화일과 같은 화일이므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오
constexpr std::string_view kCannotWrite = "\xBF\xA1 \xB4\xD9 \xBE\xB2\xC1\xF6 \xB8\xF8\xC7\xD8 \xC8\xAD\xC0\xCF\xC0\xCC \xBA\xD2\xBF\xCF\xC0\xFC\xC7\xCF\xB4\xCF \xB4\xD9\xBD\xC3 \xB8\xB8\xB5\xE5\xBD\xCA\xBD\xC3\xBF\xC0";  // 에 다 쓰지 못해 화일이 불완전하니 다시 만드십시오
constexpr std::string_view kSectionCount = "\xC3\xD1 \xB4\xDC\xB8\xE9\xC0\xC7 \xB0\xB9\xBC\xF6";  // 총 단면의 갯수
constexpr std::string_view kCountTyped = "\xC3\xD1 \xB4\xDC\xB8\xE9\xC0\xC7 \xB0\xB9\xBC\xF6\xB7\xCE \xC0\xD4\xB7\xC2\xC7\xD1 ";  // 총 단면의 갯수로 입력한 
constexpr std::string_view kNotInteger = "\xC0\xCC(\xB0\xA1) \xC1\xA4\xBC\xF6\xB0\xA1 \xBE\xC6\xB4\xCF\xB9\xC7\xB7\xCE 0\xC0\xB8\xB7\xCE \xBA\xB8\xB0\xED \xB4\xDC\xB8\xE9\xC0\xBB \xC7\xCF\xB3\xAA\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9. \xC3\xD1 \xB4\xDC\xB8\xE9\xC0\xC7 \xB0\xB9\xBC\xF6\xB4\xC2 \xC1\xA4\xBC\xF6\xB7\xCE \xC0\xD4\xB7\xC2\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // 이(가) 정수가 아니므로 0으로 보고 단면을 하나도 쓰지 않았습니다. 총 단면의 갯수는 정수로 입력하십시오
constexpr std::string_view kCountMissing = "\xB8\xA6 \xB9\xDE\xC1\xF6 \xB8\xF8\xC7\xDF\xC0\xB8\xB9\xC7\xB7\xCE 0\xC0\xB8\xB7\xCE \xBA\xB8\xB0\xED \xB4\xDC\xB8\xE9\xC0\xBB \xC7\xCF\xB3\xAA\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9. \xC8\xAD\xC0\xCF\xB8\xED \xBC\xC2 \xB4\xD9\xC0\xBD\xBF\xA1 \xC3\xD1 \xB4\xDC\xB8\xE9\xC0\xC7 \xB0\xB9\xBC\xF6\xB8\xA6 \xC0\xD4\xB7\xC2\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // 를 받지 못했으므로 0으로 보고 단면을 하나도 쓰지 않았습니다. 화일명 셋 다음에 총 단면의 갯수를 입력하십시오
constexpr std::string_view kStation = "\xC3\xF8\xC1\xA1\xC0\xBB";  // 측점을
constexpr std::string_view kPointCount = "\xC1\xA1\xC0\xC7 \xB0\xB3\xBC\xF6\xB8\xA6";  // 점의 개수를
constexpr std::string_view kPointX = "\xB9\xF8\xC2\xB0 \xC1\xA1\xC0\xC7 x\xB8\xA6";  // 번째 점의 x를
constexpr std::string_view kPointY = "\xB9\xF8\xC2\xB0 \xC1\xA1\xC0\xC7 y\xB8\xA6";  // 번째 점의 y를
constexpr std::string_view kFirst = "\xC3\xB9\xC2\xB0 \xB0\xAA\xC0\xBB";  // 첫째 값을
constexpr std::string_view kLeft = "\xC1\xC2\xC3\xF8 \xB9\xFD\xBC\xB1\xC0\xA7\xC4\xA1\xB8\xA6";  // 좌측 법선위치를
constexpr std::string_view kThird = "\xBC\xC2\xC2\xB0 \xB0\xAA\xC0\xBB";  // 셋째 값을
constexpr std::string_view kRight = "\xBF\xEC\xC3\xF8 \xB9\xFD\xBC\xB1\xC0\xA7\xC4\xA1\xB8\xA6";  // 우측 법선위치를
constexpr std::string_view kButEnded = " \xC0\xD0\xBE\xEE\xBE\xDF \xC7\xCF\xB4\xC2\xB5\xA5 \xB5\xA5\xC0\xCC\xC5\xCD\xB0\xA1 \xB3\xA1\xB3\xB5\xBD\xC0\xB4\xCF\xB4\xD9";  //  읽어야 하는데 데이터가 끝났습니다
constexpr std::string_view kButFound = " \xC0\xD0\xBE\xEE\xBE\xDF \xC7\xCF\xB4\xC2\xB5\xA5 \xBC\xFD\xC0\xDA\xB0\xA1 \xBE\xC6\xB4\xD1 ";  //  읽어야 하는데 숫자가 아닌 
constexpr std::string_view kFound = "\xC0\xCC(\xB0\xA1) \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9";  // 이(가) 있습니다
constexpr std::string_view kReadError = " \xC0\xD0\xB4\xF8 \xC1\xDF \xC8\xAD\xC0\xCF\xC0\xBB \xB4\xF5 \xC0\xD0\xC1\xF6 \xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9";  //  읽던 중 화일을 더 읽지 못했습니다
constexpr std::string_view kAllUnread = "\xC0\xD0\xC1\xF6 \xB8\xF8\xC7\xD1 \xB0\xAA\xC0\xBA 0\xC0\xB8\xB7\xCE \xBD\xE8\xBD\xC0\xB4\xCF\xB4\xD9";  // 읽지 못한 값은 0으로 썼습니다
constexpr std::string_view kNothingRead = "\xC0\xCC \xC8\xAD\xC0\xCF\xBF\xA1\xBC\xAD \xC0\xD0\xC0\xBA \xB0\xAA\xC0\xCC \xBE\xF8\xBE\xEE \xB8\xF0\xB5\xCE 0\xC0\xB8\xB7\xCE \xBD\xE8\xBD\xC0\xB4\xCF\xB4\xD9";  // 이 화일에서 읽은 값이 없어 모두 0으로 썼습니다
constexpr std::string_view kFrom = "\xBA\xCE\xC5\xCD \xB4\xDC\xB8\xE9 ";  // 부터 단면 
constexpr std::string_view kTo = "\xB1\xEE\xC1\xF6 ";  // 까지 
constexpr std::string_view kUnread = "\xC0\xD0\xC1\xF6 \xB8\xF8\xC7\xD1 \xB0\xAA\xC0\xBA \xB8\xB6\xC1\xF6\xB8\xB7\xC0\xB8\xB7\xCE \xC0\xD0\xC0\xBA \xB0\xAA\xC0\xCC\xB3\xAA 0\xC0\xB8\xB7\xCE \xBD\xE8\xBD\xC0\xB4\xCF\xB4\xD9";  // 읽지 못한 값은 마지막으로 읽은 값이나 0으로 썼습니다
constexpr std::string_view kCheckCount = ". \xC3\xD1 \xB4\xDC\xB8\xE9\xC0\xC7 \xB0\xB9\xBC\xF6(";  // . 총 단면의 갯수(
constexpr std::string_view kCheckData = ")\xB0\xA1 \xB8\xC2\xB4\xC2\xC1\xF6, \xC8\xAD\xC0\xCF\xBF\xA1 \xBA\xFC\xC1\xF8 \xB0\xAA\xC0\xCC \xBE\xF8\xB4\xC2\xC1\xF6 \xC8\xAE\xC0\xCE\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // )가 맞는지, 화일에 빠진 값이 없는지 확인하십시오
constexpr std::string_view kFixValue = ". \xB1\xD7 \xB0\xAA\xC0\xBB \xBC\xFD\xC0\xDA\xB7\xCE \xB0\xED\xC4\xA1\xBD\xCA\xBD\xC3\xBF\xC0";  // . 그 값을 숫자로 고치십시오
constexpr std::string_view kReadAgain = ". \xC8\xAD\xC0\xCF\xC0\xBB \xC0\xD0\xC0\xBB \xBC\xF6 \xC0\xD6\xB0\xD4 \xC7\xD1 \xB5\xDA \xB4\xD9\xBD\xC3 \xBD\xC7\xC7\xE0\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // . 화일을 읽을 수 있게 한 뒤 다시 실행하십시오
constexpr std::string_view kWider = ": \xC4\xAD\xBA\xB8\xB4\xD9 \xB3\xD0\xC0\xBA \xB0\xAA ";  // : 칸보다 넓은 값 
constexpr std::string_view kShifted = "\xB0\xB3\xB8\xA6 \xB1\xD7\xB4\xEB\xB7\xCE \xBD\xE1\xBC\xAD \xB1\xD7 \xB0\xAA\xC0\xCC \xC0\xD6\xB4\xC2 \xC1\xD9\xC0\xBA \xBF\xAD\xC0\xCC \xB9\xD0\xB7\xC8\xBD\xC0\xB4\xCF\xB4\xD9. ";  // 개를 그대로 써서 그 값이 있는 줄은 열이 밀렸습니다. 
constexpr std::string_view kTheValue = "\xB1\xD7 \xB0\xAA\xC0\xBA ";  // 그 값은 
constexpr std::string_view kTheFirst = "\xC3\xB3\xC0\xBD \xB0\xCD\xC0\xBA ";  // 처음 것은 
constexpr std::string_view kRecordOf = " \xB7\xB9\xC4\xDA\xB5\xE5\xC0\xC7 ";  //  레코드의 
constexpr std::string_view kFixWidth = "\xC0\xD4\xB4\xCF\xB4\xD9. \xC4\xAD\xC0\xC7 \xC6\xF8\xC0\xBA \xC1\xA4\xC7\xD8\xC1\xAE \xC0\xD6\xC0\xB8\xB9\xC7\xB7\xCE(\xC3\xB9 \xC4\xAD 6\xC0\xDA\xB8\xAE, \xB3\xAA\xB8\xD3\xC1\xF6 \xC4\xAD 8\xC0\xDA\xB8\xAE) \xB0\xAA\xC0\xCC \xC4\xAD\xBF\xA1 \xB5\xE9\xBE\xEE\xB0\xA1\xB5\xB5\xB7\xCF \xC0\xD4\xB7\xC2 \xB5\xA5\xC0\xCC\xC5\xCD\xB8\xA6 \xB0\xED\xC4\xA1\xBD\xCA\xBD\xC3\xBF\xC0";  // 입니다. 칸의 폭은 정해져 있으므로(첫 칸 6자리, 나머지 칸 8자리) 값이 칸에 들어가도록 입력 데이터를 고치십시오
constexpr std::string_view kUnknownArgument = "\xBE\xCB \xBC\xF6 \xBE\xF8\xB4\xC2 \xC0\xCE\xC0\xDA ";  // 알 수 없는 인자 
constexpr std::string_view kSeeHelp = "\xC0\xD4\xB4\xCF\xB4\xD9. \xB5\xB5\xBF\xF2\xB8\xBB: kirvel --help";  // 입니다. 도움말: kirvel --help
constexpr std::string_view kNotOurs = "\xC0\xCC(\xB0\xA1) \xC0\xCC\xB9\xCC \xC0\xD6\xB0\xED KIRVEL\xC0\xCC \xBE\xB4 \xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xC0\xCC \xBE\xC6\xB4\xCF\xB9\xC7\xB7\xCE \xB1\xD7\xB4\xEB\xB7\xCE \xB5\xCE\xB0\xED \xBE\xC6\xB9\xAB\xB0\xCD\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9. \xB4\xD9\xB8\xA5 \xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED\xC0\xBB \xC0\xD4\xB7\xC2\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0 (\xC8\xAD\xC0\xCF\xB8\xED\xBF\xA1 \xBA\xF3\xC4\xAD\xC0\xCC \xC0\xD6\xC0\xB8\xB8\xE9 \xB1\xD7 \xB5\xDA\xB4\xC2 \xB4\xD9\xC0\xBD \xB4\xE4\xC0\xCC \xB5\xCB\xB4\xCF\xB4\xD9)";  // 이(가) 이미 있고 KIRVEL이 쓴 출력화일이 아니므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오 (화일명에 빈칸이 있으면 그 뒤는 다음 답이 됩니다)
// The record file is not touched while an input cannot be read as the user meant.
constexpr std::string_view kUntouchedInputMissing = "\xC0\xBA(\xB4\xC2) \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF\xC0\xCC \xBE\xF8\xBE\xEE\xBC\xAD \xB8\xB8\xB5\xE9\xC1\xF6\xB5\xB5 \xBA\xF1\xBF\xEC\xC1\xF6\xB5\xB5 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9. \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED\xC0\xBB \xC8\xAE\xC0\xCE\xC7\xCF\xB0\xED \xB4\xD9\xBD\xC3 \xBD\xC7\xC7\xE0\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // 은(는) 입력화일이 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하고 다시 실행하십시오
constexpr std::string_view kUntouchedInputUnopened = "\xC0\xBA(\xB4\xC2) \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF\xC0\xBB \xBF\xAD \xBC\xF6 \xBE\xF8\xBE\xEE\xBC\xAD \xB8\xB8\xB5\xE9\xC1\xF6\xB5\xB5 \xBA\xF1\xBF\xEC\xC1\xF6\xB5\xB5 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9. \xC0\xD4\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED\xC0\xBB \xC8\xAE\xC0\xCE\xC7\xCF\xB0\xC5\xB3\xAA \xC8\xAD\xC0\xCF\xC0\xBB \xC0\xD0\xC0\xBB \xBC\xF6 \xC0\xD6\xB0\xD4 \xC7\xD1 \xB5\xDA \xB4\xD9\xBD\xC3 \xBD\xC7\xC7\xE0\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // 은(는) 입력화일을 열 수 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하거나 화일을 읽을 수 있게 한 뒤 다시 실행하십시오
constexpr std::string_view kIsADevice = "\xC0\xCC(\xB0\xA1) \xC8\xAD\xC0\xCF\xC0\xCC \xBE\xC6\xB4\xCF\xB6\xF3 \xC0\xE5\xC4\xA1\xC0\xCC\xB9\xC7\xB7\xCE \xB1\xD7\xB4\xEB\xB7\xCE \xB5\xCE\xB0\xED \xBE\xC6\xB9\xAB\xB0\xCD\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9. \xB4\xD9\xB8\xA5 \xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED\xC0\xBB \xC0\xD4\xB7\xC2\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // 이(가) 화일이 아니라 장치이므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오
constexpr std::string_view kIs = "\xC0\xCC(\xB0\xA1) ";  // 이(가) 
constexpr std::string_view kStandardStreams[] = {
    "\xC7\xA5\xC1\xD8 \xC0\xD4\xB7\xC2\xB0\xFA",  // 표준 입력과
    "\xC7\xA5\xC1\xD8 \xC3\xE2\xB7\xC2\xB0\xFA",  // 표준 출력과
    "\xC7\xA5\xC1\xD8 \xBF\xC0\xB7\xF9\xBF\xCD",  // 표준 오류와
};
constexpr std::string_view kSameAsStream = " \xB0\xB0\xC0\xBA \xC8\xAD\xC0\xCF\xC0\xCC\xB9\xC7\xB7\xCE \xB1\xD7\xB4\xEB\xB7\xCE \xB5\xCE\xB0\xED \xBE\xC6\xB9\xAB\xB0\xCD\xB5\xB5 \xBE\xB2\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9. \xB4\xD9\xB8\xA5 \xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xB8\xED\xC0\xBB \xC0\xD4\xB7\xC2\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  //  같은 화일이므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오
constexpr std::string_view kOutOfMemory = "\xB8\xDE\xB8\xF0\xB8\xAE\xB0\xA1 \xBA\xCE\xC1\xB7\xC7\xCF\xBF\xA9 \xBD\xC7\xC7\xE0\xC0\xBB \xB8\xD8\xC3\xE8\xBD\xC0\xB4\xCF\xB4\xD9";  // 메모리가 부족하여 실행을 멈췄습니다
constexpr std::string_view kUnexpected = "\xBF\xB9\xBB\xF3\xC7\xCF\xC1\xF6 \xB8\xF8\xC7\xD1 \xBF\xC0\xB7\xF9\xB7\xCE \xBD\xC7\xC7\xE0\xC0\xBB \xB8\xD8\xC3\xE8\xBD\xC0\xB4\xCF\xB4\xD9";  // 예상하지 못한 오류로 실행을 멈췄습니다
constexpr std::string_view kMayBeIncomplete = ". \xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xC0\xCC \xBA\xD2\xBF\xCF\xC0\xFC\xC7\xD2 \xBC\xF6 \xC0\xD6\xC0\xB8\xB4\xCF \xBB\xE7\xBF\xEB\xC7\xCF\xC1\xF6 \xB8\xB6\xBD\xCA\xBD\xC3\xBF\xC0";  // . 출력화일이 불완전할 수 있으니 사용하지 마십시오

// What a run stopped by a failure may have left unfinished, by what it writes.
constexpr std::string_view kCheckMayBeIncomplete = ". \xC1\xA1\xB0\xCB \xB0\xE1\xB0\xFA\xB0\xA1 \xB4\xD9 \xB3\xAA\xBF\xC0\xC1\xF6 \xBE\xCA\xBE\xD2\xC0\xBB \xBC\xF6 \xC0\xD6\xC0\xB8\xB4\xCF \xB4\xD9\xBD\xC3 \xC1\xA1\xB0\xCB\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // . 점검 결과가 다 나오지 않았을 수 있으니 다시 점검하십시오
constexpr std::string_view kPageMayBeIncomplete = ". \xB9\xCC\xB8\xAE\xBA\xB8\xB1\xE2 \xC8\xAD\xC0\xCF\xC0\xCC \xB8\xB8\xB5\xE9\xBE\xEE\xC1\xF6\xC1\xF6 \xBE\xCA\xBE\xD2\xB0\xC5\xB3\xAA \xBA\xD2\xBF\xCF\xC0\xFC\xC7\xD2 \xBC\xF6 \xC0\xD6\xC0\xB8\xB4\xCF \xB4\xD9\xBD\xC3 \xB8\xB8\xB5\xE5\xBD\xCA\xBD\xC3\xBF\xC0";  // . 미리보기 화일이 만들어지지 않았거나 불완전할 수 있으니 다시 만드십시오
constexpr std::string_view kRunAgain = ". \xB4\xD9\xBD\xC3 \xBD\xC7\xC7\xE0\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // . 다시 실행하십시오
constexpr std::string_view kOutputLost = "\xC7\xA5\xC1\xD8 \xC3\xE2\xB7\xC2\xBF\xA1 \xBE\xB2\xC1\xF6 \xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. \xC7\xA5\xC1\xD8 \xC3\xE2\xB7\xC2\xC0\xCC \xB0\xA1\xB4\xC2 \xB0\xF7\xC0\xBB \xC8\xAE\xC0\xCE\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // 표준 출력에 쓰지 못했습니다. 표준 출력이 가는 곳을 확인하십시오

// The page count of SN, wider than its field: N is the cause.
constexpr std::string_view kPageCountOf = ": \xC3\xD1 \xB4\xDC\xB8\xE9\xC0\xC7 \xB0\xB9\xBC\xF6(";  // : 총 단면의 갯수(
constexpr std::string_view kPageCountIs = ")\xB7\xCE \xBC\xC0\xC7\xD1 \xC2\xCA\xBC\xF6(";  // )로 셈한 쪽수(
constexpr std::string_view kPageCountWide = ")\xB0\xA1 SN \xB7\xB9\xC4\xDA\xB5\xE5\xC0\xC7 \xC2\xCA\xBC\xF6 \xC4\xAD(8\xC0\xDA\xB8\xAE)\xBF\xA1 \xB5\xE9\xBE\xEE\xB0\xA1\xC1\xF6 \xBE\xCA\xBE\xC6 \xB1\xD7\xB4\xEB\xB7\xCE \xBD\xE8\xC0\xB8\xB9\xC7\xB7\xCE \xB1\xD7 \xC1\xD9\xC0\xBA \xBF\xAD\xC0\xCC \xB9\xD0\xB7\xC8\xBD\xC0\xB4\xCF\xB4\xD9. \xC3\xD1 \xB4\xDC\xB8\xE9\xC0\xC7 \xB0\xB9\xBC\xF6\xB8\xA6 \xC8\xAE\xC0\xCE\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // )가 SN 레코드의 쪽수 칸(8자리)에 들어가지 않아 그대로 썼으므로 그 줄은 열이 밀렸습니다. 총 단면의 갯수를 확인하십시오

// The command line's usage errors, and what counting N found.
constexpr std::string_view kSeeHelpAfter = ". \xB5\xB5\xBF\xF2\xB8\xBB: kirvel --help";  // . 도움말: kirvel --help
constexpr std::string_view kCountRefused = "\xC0\xBA(\xB4\xC2) \xBE\xB5 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. -2147483648\xBA\xCE\xC5\xCD 2147483647\xB1\xEE\xC1\xF6\xC0\xC7 10\xC1\xF8 \xC1\xA4\xBC\xF6\xB7\xCE \xC1\xD6\xBD\xCA\xBD\xC3\xBF\xC0";  // 은(는) 쓸 수 없습니다. -2147483648부터 2147483647까지의 10진 정수로 주십시오
constexpr std::string_view kCountGiven = "\xC3\xD1 \xB4\xDC\xB8\xE9\xC0\xC7 \xB0\xB9\xBC\xF6\xB7\xCE \xC1\xD8 ";  // 총 단면의 갯수로 준 
constexpr std::string_view kCannotCount = "\xC0\xCC(\xB0\xA1) \xBA\xB8\xC5\xEB \xC8\xAD\xC0\xCF\xC0\xCC \xBE\xC6\xB4\xCF\xBE\xEE\xBC\xAD \xB4\xDC\xB8\xE9\xC0\xBB \xB9\xCC\xB8\xAE \xBC\xBF \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9. \xC3\xD1 \xB4\xDC\xB8\xE9\xC0\xC7 \xB0\xB9\xBC\xF6\xB8\xA6 \xC7\xD4\xB2\xB2 \xC1\xD6\xBD\xCA\xBD\xC3\xBF\xC0";  // 이(가) 보통 화일이 아니어서 단면을 미리 셀 수 없습니다. 총 단면의 갯수를 함께 주십시오
constexpr std::string_view kCountedUpTo = "\xB4\xDC\xB8\xE9\xC0\xBB ";  // 단면을
constexpr std::string_view kCountedOnly = "\xB0\xB3\xB1\xEE\xC1\xF6\xB8\xB8 \xBC\xC3\xB0\xED \xB1\xD7 \xB5\xDA\xC0\xC7 \xB5\xA5\xC0\xCC\xC5\xCD\xB4\xC2 \xBA\xAF\xC8\xAF\xC7\xCF\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 개까지만 셌고 그 뒤의 데이터는 변환하지 않았습니다
constexpr std::string_view kCountedNone = "\xB4\xDC\xB8\xE9\xC0\xBB \xC7\xCF\xB3\xAA\xB5\xB5 \xBC\xBC\xC1\xF6 \xB8\xF8\xC7\xD8 \xBE\xC6\xB9\xAB \xB4\xDC\xB8\xE9\xB5\xB5 \xBA\xAF\xC8\xAF\xC7\xCF\xC1\xF6 \xBE\xCA\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9";  // 단면을 하나도 세지 못해 아무 단면도 변환하지 않았습니다

// A run stopped by a stop signal (Ctrl-C, a termination request).
constexpr std::string_view kStopSignal = "\xC1\xDF\xB4\xDC \xBD\xC5\xC8\xA3\xB8\xA6 \xB9\xDE\xBE\xC6 ";  // 중단 신호를 받아 
constexpr std::string_view kObject = "\xC0\xBB(\xB8\xA6) ";  // 을(를) 
constexpr std::string_view kWrittenUpTo = "\xB1\xEE\xC1\xF6\xB8\xB8 \xBD\xE8\xBD\xC0\xB4\xCF\xB4\xD9. \xC8\xAD\xC0\xCF\xC0\xCC \xBA\xD2\xBF\xCF\xC0\xFC\xC7\xCF\xB4\xCF \xB4\xD9\xBD\xC3 \xBA\xAF\xC8\xAF\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // 까지만 썼습니다. 화일이 불완전하니 다시 변환하십시오
constexpr std::string_view kNoSectionWritten = "\xBF\xA1 \xB4\xDC\xB8\xE9\xC0\xBB \xC7\xCF\xB3\xAA\xB5\xB5 \xBE\xB2\xC1\xF6 \xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. \xC8\xAD\xC0\xCF\xC0\xCC \xBA\xD2\xBF\xCF\xC0\xFC\xC7\xCF\xB4\xCF \xB4\xD9\xBD\xC3 \xBA\xAF\xC8\xAF\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // 에 단면을 하나도 쓰지 못했습니다. 화일이 불완전하니 다시 변환하십시오
constexpr std::string_view kRunStopped = "\xBA\xAF\xC8\xAF\xC0\xBB \xB8\xB6\xC4\xA1\xC1\xF6 \xB8\xF8\xC7\xCF\xB0\xED \xB8\xD8\xC3\xE8\xBD\xC0\xB4\xCF\xB4\xD9";  // 변환을 마치지 못하고 멈췄습니다

}  // namespace

std::string_view role_name(Role role) {
  switch (role) {
    case Role::coordinates: return kCoordinateFile;
    case Role::normals: return kNormalFile;
    case Role::records: return kRecordFile;
  }
  return {};
}


Diagnostics::Diagnostics(ConsoleStream& out, ConsoleStream& err)
    : out_(out), err_(err), shared_terminal_(output_and_error_share_a_terminal()) {}

// Builds one diagnostic line and shows it when it goes out of scope.
class Diagnostics::Line {
 public:
  enum class Kind { error, warning };
  explicit Line(Diagnostics& owner, Kind kind = Kind::error) : owner_(owner) {
    if (kind == Kind::error) {
      owner_.any_ = true;
      ++owner_.count_;
    }
    owner_.out_.flush();
    // Console input that ended at a prompt leaves the cursor after it.
    if (owner_.shared_terminal_ && owner_.out_.line_open()) {
      owner_.err_.text("\n");
      owner_.out_.line_ended();
    }
    owner_.err_.text("kirvel: ");
  }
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
  Line& quote(std::string_view typed) {
    app::quote(owner_.err_, typed);
    return *this;
  }
  Line& number(std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return say({digits, static_cast<std::size_t>(end - digits)});
  }
  // With a comma between each group of three digits: 1,234,567.
  Line& grouped(std::int64_t value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::string_view all(digits, static_cast<std::size_t>(end - digits));
    const std::size_t sign = all.front() == '-' ? 1 : 0;
    std::string text(all.substr(0, sign));
    for (std::size_t at = sign; at < all.size(); ++at) {
      if (at > sign && (all.size() - at) % 3 == 0) text += ',';
      text += all[at];
    }
    return say(text);
  }
  Line& reason(int error) {
    if (error == 0) return *this;
    return say(kCause).say(error_text(error));
  }
  Line& file(Role role, std::string_view name) { return say(role_name(role)).say(" ").quote(name); }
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

void Diagnostics::warning(const std::function<void(Words&)>& words) {
  Line line(*this, Line::Kind::warning);
  ConsoleWords onto(err_);
  words(onto);
}

void Diagnostics::name_missing(Role role) {
  Line(*this).say(kInputEnded).say(role_name(role)).say(kNameMissing).say(role == Role::records ? kNotCreated
                                                                                                : kReadAsEmpty);
}

void Diagnostics::input_created(Role role, std::string_view name) { Line(*this).file(role, name).say(kCreatedEmpty); }

void Diagnostics::cannot_open(Role role, std::string_view name, int error) {
  Line(*this).file(role, name).say(role == Role::records ? kCannotCreate : kCannotOpen).reason(error);
}

void Diagnostics::record_file_is_input(std::string_view name) {
  Line(*this).file(Role::records, name).say(kSameAsInput);
}

void Diagnostics::record_file_is_standard_stream(std::string_view name, int stream) {
  Line(*this).file(Role::records, name).say(kIs).say(kStandardStreams[stream]).say(kSameAsStream);
}

void Diagnostics::record_file_not_ours(std::string_view name) { Line(*this).file(Role::records, name).say(kNotOurs); }

void Diagnostics::record_file_untouched(std::string_view name, bool input_created) {
  Line(*this).file(Role::records, name).say(input_created ? kUntouchedInputMissing : kUntouchedInputUnopened);
}

void Diagnostics::record_file_is_device(std::string_view name) { Line(*this).file(Role::records, name).say(kIsADevice); }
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
    case Running::other: break;
  }
  return kRunAgain;
}

}  // namespace

void set_running(Running what) { running.store(what); }

void Diagnostics::stopped_by_failure(std::exception_ptr failure) {
  Line line(*this);
  const std::string_view after = after_failure(running.load());
  if (!failure) {
    line.say(kUnexpected).say(after);
    return;
  }
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    line.say(kOutOfMemory);
  } catch (const std::exception& e) {
    line.say(kUnexpected).say(": ").quote(e.what());
  } catch (...) {
    line.say(kUnexpected);
  }
  line.say(after);
}

int report_unexpected_failure(std::exception_ptr failure) noexcept {
  try {
    ConsoleStream out(StandardStream::output);
    ConsoleStream err(StandardStream::error);
    Diagnostics(out, err).stopped_by_failure(failure);
  } catch (...) {  // not even that could be said: the exit status still says it
  }
  return 1;
}

void terminate_with_diagnostic() noexcept {
  std::_Exit(report_unexpected_failure(std::current_exception()));
}

void Diagnostics::output_lost(int error) { Line(*this).say(kOutputLost).reason(error); }

int report_lost_output(int status) noexcept {
  const int error = standard_output_error();
  if (error == 0) return status;
  try {
    ConsoleStream out(StandardStream::output);
    ConsoleStream err(StandardStream::error);
    Diagnostics(out, err).output_lost(error);
  } catch (...) {  // the exit status still says it
  }
  return status != 0 ? status : 1;
}

void Diagnostics::record_file_incomplete(std::string_view name, int error) {
  Line(*this).file(Role::records, name).say(kCannotWrite).reason(error);
}

void Diagnostics::interrupted(std::optional<std::string_view> name, std::int32_t sections, double station) {
  Line line(*this);
  line.say(kStopSignal);
  if (!name) {
    line.say(kRunStopped);
    return;
  }
  line.file(Role::records, *name);
  if (sections == 0) {
    line.say(kNoSectionWritten);
    return;
  }
  std::string text;
  records::append_decimal(text, station, 0, 3);
  line.say(kObject).say(kSection).grouped(sections).say(kStationOpen).say(text).say(")").say(kWrittenUpTo);
}

void Diagnostics::section_count_not_integer(std::string_view found) {
  Line(*this).say(kCountTyped).quote(found).say(kNotInteger);
}

void Diagnostics::section_count_missing() { Line(*this).say(kInputEnded).say(kSectionCount).say(kCountMissing); }

void Diagnostics::data_stopped(Role role, std::string_view name, const input::Stop& stop, std::int32_t section,
                               double station, std::int32_t sections, const input::Expected& expected) {
  Line line(*this);
  line.file(role, name).say(" ").number(static_cast<std::int64_t>(stop.line)).say(kLineOf);
  line.section(section, station).say(kOf);
  using V = input::Expected::Value;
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
  else line.say(kButFound).quote(stop.found).say(kFound);

  // What the record file holds in place of the values not read: a failed
  // read keeps the value last read, or leaves 0 where none ever was. A
  // check writes nothing, so it says nothing of it.
  const bool nothing_read = section == 1 && (expected.value == V::station || expected.value == V::first);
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

  if (stop.error != 0) line.say(kReadAgain).reason(stop.error);
  else if (stop.end_of_data) line.say(kCheckCount).number(sections).say(kCheckData);
  else line.say(kFixValue);
}

void Diagnostics::fields_overflowed(std::string_view name, const records::RecordWriter::Overflow& overflow,
                                    std::int32_t section, double station) {
  Line line(*this);
  line.file(Role::records, name).say(kWider).number(static_cast<std::int64_t>(overflow.fields)).say(kShifted);
  line.say(overflow.fields == 1 ? kTheValue : kTheFirst).section(section, station);
  line.say(" ").say(overflow.record).say(kRecordOf).say(overflow.text).say(kFixWidth);
}

void Diagnostics::page_count_overflowed(std::string_view name, std::int32_t sections, std::string_view written) {
  Line line(*this);
  line.file(Role::records, name).say(kPageCountOf).number(sections).say(kPageCountIs).say(written);
  line.say(kPageCountWide);
}

void Diagnostics::argument_refused(std::string_view argument) {
  Line(*this).say(kUnknownArgument).quote(argument).say(kSeeHelp);
}

void Diagnostics::argument_missing(std::string_view what) { Line(*this).say(what).say(kSeeHelpAfter); }

void Diagnostics::section_count_refused(std::string_view given) {
  Line(*this).say(kCountGiven).quote(given).say(kCountRefused).say(kSeeHelpAfter);
}

void Diagnostics::cannot_count(std::string_view name) {
  Line(*this).file(Role::coordinates, name).say(kCannotCount).say(kSeeHelpAfter);
}

void Diagnostics::count_stopped(std::string_view name, const input::Stop& stop, std::int32_t counted) {
  Line line(*this);
  line.file(Role::coordinates, name).say(" ").number(static_cast<std::int64_t>(stop.line)).say(kLineOf);
  line.say(kSection).number(std::int64_t{counted} + 1).say(kOf).say(kStation);
  if (stop.error != 0) line.say(kReadError);
  else line.say(kButFound).quote(stop.found).say(kFound);
  if (counted == 0) line.say(". ").say(kCountedNone);
  else line.say(". ").say(kCountedUpTo).number(counted).say(kCountedOnly);
  if (stop.error != 0) line.say(kReadAgain).reason(stop.error);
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
constexpr std::string_view kSectionCountWord = cp949::text<"[총 단면의 갯수]">;

}  // namespace

void Diagnostics::answer_quoted(Role role, std::string_view answer) {
  Line line(*this);
  line.say(role_name(role)).say(kAnswerGiven).quote(answer).say(kStartsWithQuote).say("kirvel");
  // The names as the system's own shell is given them, quoted where they hold a blank.
  for (const Role each : {Role::coordinates, Role::normals, Role::records}) {
    line.say(" ").say(shell_word(role_name(each)).value_or(std::string(role_name(each))));
  }
  line.say(" ").say(kSectionCountWord).say(kQuoteThem);
}

}  // namespace kirvel::app
