/*
 * Holds the two long fixed texts of the console dialogue, the banner and the usage, that the
 * header only declares. The usage is written as Korean and becomes code page 949 bytes when
 * compiled; its adjacent literals join into one string before the conversion, which lets the
 * preprocessor choose the closing lines, a readme on Windows and a man page and guide elsewhere.
 * Each line carries its own newline, so a new option needs a whole line of its own here.
 */
#include "messages/texts.h"

#include "messages/cp949.h"

namespace kirvel::messages::texts {

// Plain ASCII, which has the same bytes in code page 949, so it needs no conversion. A const at
// namespace scope is otherwise private to its source file: the extern declaration in
// messages/texts.h, included above, is what lets other files link to it. The last literal's first
// newline ends the eighth row, and the other two make the empty lines.
const std::string_view banner =
    "**  **  ******  *****   **  **  ******  **             1111\n"
    "** **     **    **  **  **  **  **      **           111111\n"
    "****      **    **  **  **  **  **      **         111 1111\n"
    "***       **    *****   **  **  *****   **             1111\n"
    "***       **    ****    **  **  *****   **             1111\n"
    "****      **    ** **    *  *   **      **             1111\n"
    "** **     **    **  **   ****   **      **             1111\n"
    "**  **  ******  **  **    **    ******  ******      1111111111\n\n\n";

// Every line fits an 80-column console; Hangul takes two columns as it takes two bytes.
const std::string_view usage = cp949::text<
    "사용법: kirvel [--help | --version]\n"
    "        kirvel 좌표화일 법선위치화일 출력화일 [N] [변환 옵션]\n"
    "        kirvel --check 좌표화일 법선위치화일 [N] [--strict]\n"
    "        kirvel --preview 출력화일 [미리보기화일] [--same-scale] [--units ft]\n"
    "        kirvel --import 가져올화일 좌표화일 법선위치화일 [가져오기 옵션]\n"
    "        kirvel --export 출력화일 표화일\n"
    "\n"
    "하천 횡단면 측량 데이터를 고정 칸 레코드의 출력화일로 바꿉니다.\n"
    "인자 없이 실행하면 다음 네 가지를 차례로 묻습니다.\n"
    "  1. 좌표 데이터 입력화일명: 단면마다 측점(km), 점의 개수, 점마다 x y(m)\n"
    "  2. 좌우측 법선위치 입력화일명: 단면마다 값 네 개 (둘째가 좌측, 넷째가 우측)\n"
    "  3. 출력화일명: 있으면 비우고 새로 씁니다\n"
    "  4. 총 단면의 개수 N\n"
    "\n"
    "화일명 셋과 N을 인자로 주면 묻지 않고 바로 변환합니다. N은 부호와 10진\n"
    "숫자로만 씁니다 (예: 48). N을 빼면 좌표 데이터 입력화일의 단면을 세어 그\n"
    "수만큼 변환하므로, 좌표 데이터 입력화일은 두 번 읽을 수 있는 일반 화일이어야\n"
    "합니다 (파이프나 장치는 안 됩니다). 빈칸이 든 화일명은 따옴표로 묶으십시오.\n"
    "\n"
    "옵션:\n"
    "  --preview  출력화일의 단면을 그린 미리보기(HTML)를 씁니다\n"
    "  --check    두 입력화일을 검사만 하고 경고와 오류를 모두 보입니다\n"
    "  --import   측량 표(CSV)나 하천 모형의 지형 화일에서 두 입력화일을 만듭니다\n"
    "  --export   출력화일의 점을 표(CSV)로 씁니다\n"
    "  --help     이 도움말을 보이고 끝냅니다\n"
    "  --version  버전을 보이고 끝냅니다\n"
    "\n"
    "변환 옵션 (화일명 뒤 어디에나):\n"
    "  --fit           칸보다 넓은 값은 칸에 들어가도록 소수 자리를 줄여 씁니다\n"
    "  --max-points K  점이 K개(2~300)보다 많은 단면은 점을 K개로 줄입니다\n"
    "  --strict        경고가 하나라도 있으면 종료 코드 1로 끝냅니다\n"
    "미리보기 옵션: --same-scale 모든 그림을 같은 축척으로, --units ft 축을 피트로\n"
    "가져오기 옵션: --columns, --station-interval, --banks, --reach,\n"
    "  --station-scale, --units ft, --fit, --max-points K (자세한 설명을 보십시오)\n"
    "\n"
    "종료 코드: 0 알릴 것 없음, 1 메시지를 냄, 2 잘못된 인자\n"
#if defined(_WIN32)
    "자세한 설명: kirvel.exe와 같은 폴더의 readme.txt\n"
#else
    "자세한 설명: man -L ko kirvel\n"
    "사용 안내서: /usr/share/doc/kirvel/guide.ko.md\n"
#endif
    >;

}  // namespace kirvel::messages::texts
