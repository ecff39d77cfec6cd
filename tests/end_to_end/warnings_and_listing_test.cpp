// The survey checks end to end: one small survey per warning, and clean
// ones, each converted through the dialogue and listed by `kirvel --check`.
// A conversion's standard error holds exactly the warning lines (and any
// error in its place), its record file is byte for byte what the same
// conversion writes without the checks, and the exit status is that of the
// errors alone; the listing names every finding, and creates or changes no
// file.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/reference/conversion_reference.h"
#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

namespace fs = std::filesystem;

struct Survey {
  const char* name;
  std::string coordinates;
  std::string normals;
  std::string answer;                       // N as answered in the dialogue
  std::string sections;                     // N on the command line
  std::vector<std::string> conversion;      // stderr of a conversion, UTF-8, without "kirvel: " and line ends
  std::vector<std::string> listing;         // stdout of --check, the same way, before its last line
  std::string summary;                      // the last line of --check
  int check_status = 0;                     // of --check: 1 with any finding
  int conversion_status = 0;                // of a conversion: 1 with any error, whatever the warnings
  bool answer_warned = false;               // the first conversion warning is the dialogue's alone
};

std::string committed(const char* name) {
  std::ifstream file(fs::path(KIRVEL_EXAMPLES) / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string points(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text.append(" ").append(std::to_string(i)).append(" 0");
  return text;
}

const std::string kCheck = " 모두 보기: kirvel --check c.txt n.txt ";
const std::string kW = "경고: ";

const std::vector<Survey>& surveys() {
  static const std::vector<Survey> all = {
      {"clean", "0.5 3 0 10 5 9 10 10 0.525 2 0 11 8 11", "0 2.5 0 7.5 0 1 0 8", "2", "2", {}, {},
       "읽은 단면 2개, 경고 0개, 오류 0개"},
      {"the survey in examples/", committed("coord.txt"), committed("normal.txt"), "12", "12", {}, {},
       "읽은 단면 12개, 경고 0개, 오류 0개"},
      {"too-few-points", "1 2 0 10 10 10\n2 0\n3 -1\n", "0 2 0 8\n0 2 0 8\n0 2 0 8\n", "3", "3",
       {kW + "좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 2 (측점 2.000)의 점의 개수가 0입니다. 단면에는 점이 2개 이상 "
             "있어야 합니다. 이 경고에 해당하는 단면은 모두 2개입니다." + kCheck + "3 [too-few-points]"},
       {kW + "좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 2 (측점 2.000)의 점의 개수가 0입니다. 단면에는 점이 2개 이상 "
             "있어야 합니다. [too-few-points]",
        kW + "좌표 데이터 입력화일 'c.txt' 3번째 줄: 단면 3 (측점 3.000)의 점의 개수가 -1입니다. 단면에는 점이 2개 이상 "
             "있어야 합니다. [too-few-points]"},
       "읽은 단면 3개, 경고 2개, 오류 0개", 1},
      {"over-300-points", "1 301" + points(301) + "\n", "0 1 0 299\n", "1", "1",
       {kW + "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수가 301입니다. 이 레코드를 읽는 "
             "프로그램은 한 단면에 점을 300개까지만 받을 수 있습니다. 점을 300개 이하로 줄이거나, 변환할 때 --max-points 300을 주십시오." + kCheck + "1 [over-300-points]"},
       {kW + "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수가 301입니다. 이 레코드를 읽는 "
             "프로그램은 한 단면에 점을 300개까지만 받을 수 있습니다. 점을 300개 이하로 줄이거나, 변환할 때 --max-points 300을 주십시오. [over-300-points]"},
       "읽은 단면 1개, 경고 1개, 오류 0개", 1},
      {"offsets-backwards", "1 4 0 10 5 9 4 9 10 10\n", "0 2 0 8\n", "1", "1",
       {kW + "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 3번째 점의 x(4.00)가 앞 점의 x(5.00)보다 "
             "작습니다. 점의 차례와 x 값을 확인하십시오." + kCheck +
             "1 [offsets-backwards]"},
       {kW + "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 3번째 점의 x(4.00)가 앞 점의 x(5.00)보다 "
             "작습니다. 점의 차례와 x 값을 확인하십시오. [offsets-backwards]"},
       "읽은 단면 1개, 경고 1개, 오류 0개", 1},
      // The line named is that of the value out of order.
      {"offsets-backwards, a point on a line of its own", "1 4\n0 10\n5 9\n4 9\n10 10\n", "0 2 0 8\n", "1", "1",
       {kW + "좌표 데이터 입력화일 'c.txt' 4번째 줄: 단면 1 (측점 1.000)의 3번째 점의 x(4.00)가 앞 점의 x(5.00)보다 "
             "작습니다. 점의 차례와 x 값을 확인하십시오." + kCheck + "1 [offsets-backwards]"},
       {kW + "좌표 데이터 입력화일 'c.txt' 4번째 줄: 단면 1 (측점 1.000)의 3번째 점의 x(4.00)가 앞 점의 x(5.00)보다 "
             "작습니다. 점의 차례와 x 값을 확인하십시오. [offsets-backwards]"},
       "읽은 단면 1개, 경고 1개, 오류 0개", 1},
      {"offsets-backwards, listed from right to left", "1 3\n10 9\n5 9\n0 10\n", "0 8 0 2\n", "1", "1",
       {kW + "좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 1 (측점 1.000)의 점의 x가 첫 점(10.00)부터 끝 점(0.00)까지 "
             "커지는 곳 없이 작아집니다. 단면이 오른쪽에서 왼쪽으로 적힌 것으로 보이며, 그렇다면 좌우측 법선위치도 서로 "
             "바뀌어 있습니다. 점을 왼쪽부터 x가 커지는 차례로 다시 적고 법선위치를 확인하십시오." + kCheck +
             "1 [offsets-backwards]",
        kW + "좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 좌측 법선위치(8.00)가 우측 "
             "법선위치(2.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 않았는지 "
             "확인하십시오." + kCheck + "1 [banks-reversed]"},
       {kW + "좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 1 (측점 1.000)의 점의 x가 첫 점(10.00)부터 끝 점(0.00)까지 "
             "커지는 곳 없이 작아집니다. 단면이 오른쪽에서 왼쪽으로 적힌 것으로 보이며, 그렇다면 좌우측 법선위치도 서로 "
             "바뀌어 있습니다. 점을 왼쪽부터 x가 커지는 차례로 다시 적고 법선위치를 확인하십시오. [offsets-backwards]",
        kW + "좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 좌측 법선위치(8.00)가 우측 "
             "법선위치(2.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 않았는지 "
             "확인하십시오. [banks-reversed]"},
       "읽은 단면 1개, 경고 2개, 오류 0개", 1},
      {"banks-reversed", "1 3 0 10 5 9 10 10\n", "0 8 0 2\n", "1", "1",
       {kW + "좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 좌측 법선위치(8.00)가 우측 "
             "법선위치(2.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 않았는지 "
             "확인하십시오." + kCheck + "1 [banks-reversed]"},
       {kW + "좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 좌측 법선위치(8.00)가 우측 "
             "법선위치(2.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 않았는지 "
             "확인하십시오. [banks-reversed]"},
       "읽은 단면 1개, 경고 1개, 오류 0개", 1},
      {"bank-outside", "1 3 0 10 5 9 10 10\n", "0 -1 0 8\n", "1", "1",
       {kW + "좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 좌측 법선위치(-1.00)가 점의 x 범위(0.00 ~ "
             "10.00) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오." +
             kCheck + "1 [bank-outside]"},
       {kW + "좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 좌측 법선위치(-1.00)가 점의 x 범위(0.00 ~ "
             "10.00) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오. [bank-outside]"},
       "읽은 단면 1개, 경고 1개, 오류 0개", 1},
      {"station-repeated", "1 2 0 10 10 10\n1 2 0 10 10 10\n", "0 2 0 8\n0 2 0 8\n", "2", "2",
       {kW + "좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 2 (측점 1.000)의 측점이 앞 단면의 측점(1.000)과 같습니다. "
             "같은 단면이 두 번 들어가지 않았는지 확인하십시오." + kCheck +
             "2 [station-repeated]"},
       {kW + "좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 2 (측점 1.000)의 측점이 앞 단면의 측점(1.000)과 같습니다. "
             "같은 단면이 두 번 들어가지 않았는지 확인하십시오. [station-repeated]"},
       "읽은 단면 2개, 경고 1개, 오류 0개", 1},
      {"station-order", "1 2 0 10 10 10\n2 2 0 10 10 10\n1.5 2 0 10 10 10\n", "0 2 0 8\n0 2 0 8\n0 2 0 8\n", "3", "3",
       {kW + "좌표 데이터 입력화일 'c.txt' 3번째 줄: 단면 3 (측점 1.500)의 측점(1.500)이 앞 단면의 측점(2.000)보다 "
             "작습니다. 앞의 단면들은 측점이 커지는 차례였으므로, 이 화일에 하천 구간이 여러 개 들어 있거나 이 단면이 "
             "제자리에 있지 않을 수 있습니다. 단면의 차례와 측점을 확인하십시오." + kCheck + "3 [station-order]"},
       {kW + "좌표 데이터 입력화일 'c.txt' 3번째 줄: 단면 3 (측점 1.500)의 측점(1.500)이 앞 단면의 측점(2.000)보다 "
             "작습니다. 앞의 단면들은 측점이 커지는 차례였으므로, 이 화일에 하천 구간이 여러 개 들어 있거나 이 단면이 "
             "제자리에 있지 않을 수 있습니다. 단면의 차례와 측점을 확인하십시오. [station-order]"},
       "읽은 단면 3개, 경고 1개, 오류 0개", 1},
      {"count-leading-zero", "1 010\n0 1 1 1 2 1 3 1 4 1 5 1 6 1 7 1\n", "0 1 0 6\n", "1", "1",
       {kW + "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수 '010'은(는) 0으로 시작하므로 "
             "8진수로 읽어 8입니다. 10진수라면 앞의 0을 지우십시오. 10진수로 읽을 때와 점의 개수가 달라 그 뒤의 값이 "
             "모두 밀려 읽혔으므로, 이 단면과 그 뒤 단면의 다른 경고는 이 때문일 수 있습니다." +
             kCheck + "1 [count-leading-zero]"},
       {kW + "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수 '010'은(는) 0으로 시작하므로 "
             "8진수로 읽어 8입니다. 10진수라면 앞의 0을 지우십시오. 10진수로 읽을 때와 점의 개수가 달라 그 뒤의 값이 "
             "모두 밀려 읽혔으므로, 이 단면과 그 뒤 단면의 다른 경고는 이 때문일 수 있습니다. [count-leading-zero]"},
       "읽은 단면 1개, 경고 1개, 오류 0개", 1},
      {"count-leading-zero, read as 0 and 8", "1 08 2 0 10 10 10\n", "0 2 0 8\n0 2 0 8\n", "2", "2",
       {kW + "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수 '08'은(는) 0으로 시작하므로 8진수로 읽는데, 8은 8진수의 숫자가 아니므로 0까지만 읽어 0이 되고 8은 다음 값으로 읽었습니다. 그래서 그 뒤의 값이 모두 하나씩 밀려 읽혔고, 이 단면과 그 뒤 단면의 다른 경고는 이 때문일 수 있습니다. '08' 대신 8로 쓰십시오." + kCheck + "2 [count-leading-zero]",
        kW + "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수가 0입니다. 단면에는 점이 2개 이상 "
             "있어야 합니다." + kCheck + "2 [too-few-points]"},
       {kW + "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수 '08'은(는) 0으로 시작하므로 8진수로 읽는데, 8은 8진수의 숫자가 아니므로 0까지만 읽어 0이 되고 8은 다음 값으로 읽었습니다. 그래서 그 뒤의 값이 모두 하나씩 밀려 읽혔고, 이 단면과 그 뒤 단면의 다른 경고는 이 때문일 수 있습니다. '08' 대신 8로 쓰십시오. [count-leading-zero]",
        kW + "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수가 0입니다. 단면에는 점이 2개 이상 "
             "있어야 합니다. [too-few-points]"},
       "읽은 단면 2개, 경고 2개, 오류 0개", 1},
      // On the command line N is decimal whatever its first digit.
      {"count-leading-zero in the answer N", "1 2 0 10 10 10\n", "0 2 0 8\n", "01", "1",
       {kW + "총 단면의 개수 '01'은(는) 0으로 시작하므로 8진수로 읽어 1입니다. 10진수라면 앞의 0을 지우십시오." +
             kCheck + "1 [count-leading-zero]"},
       {}, "읽은 단면 1개, 경고 0개, 오류 0개", 0, 0, true},
      {"data-left-over", "1 2 0 10 10 10\n2 2 0 10 10 10\n", "0 2 0 8\n\n0 2 0 8\n", "1", "1",
       {kW + "좌표 데이터 입력화일 'c.txt' 2번째 줄: 마지막 단면 1 (측점 1.000) 뒤에도 값이 남아 있습니다. 이 화일에는 "
             "단면이 2개 있습니다. 모두 변환하려면 총 단면의 개수를 2로 주십시오. 명령줄에서는 kirvel c.txt n.txt "
             "다음에 출력화일명만 주면 단면을 세어 모두 변환합니다." + kCheck + "1 [data-left-over]"},
       {kW + "좌표 데이터 입력화일 'c.txt' 2번째 줄: 마지막 단면 1 (측점 1.000) 뒤에도 값이 남아 있습니다. 이 화일에는 "
             "단면이 2개 있습니다. 모두 변환하려면 총 단면의 개수를 2로 주십시오. 명령줄에서는 kirvel c.txt n.txt "
             "다음에 출력화일명만 주면 단면을 세어 모두 변환합니다. [data-left-over]",
        kW + "좌우측 법선위치 입력화일 'n.txt' 3번째 줄: 마지막 단면 1 (측점 1.000) 뒤에도 값이 남아 있습니다. 이 "
             "화일에는 단면 2개의 법선위치가 있습니다. 좌표 데이터 입력화일에도 단면이 그만큼 있다면 총 단면의 개수를 "
             "2로 주십시오. [data-left-over]"},
       "읽은 단면 1개, 경고 2개, 오류 0개", 1},
      // Said by a conversion as the error it is, once; listed per cross-section.
      {"field-too-wide", "1 2 1016.96 5 1020 6\n2 6\n-99.995 1 0 1 1 1 2 1 3 1\n999.995 1\n",
       "0 1016.96 0 1020\n0 -99.995 0 999\n", "2", "2",
       {"출력화일 'out.txt': 칸보다 넓은 값 3개를 그대로 써서 그 값이 있는 줄은 열이 밀렸습니다. 처음 것은 좌표 데이터 "
        "입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 값 1016.96으로, GR 레코드 3~8열(6자리)의 칸보다 넓습니다. "
        "칸보다 넓은 값이 있는 단면은 모두 2개입니다. 값이 칸에 들어가도록 입력 데이터를 고치거나, --fit 옵션을 주어 "
        "소수 자리를 줄여 쓰게 하십시오." + kCheck + "2 [field-too-wide]"},
       {kW + "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 값 1016.96은 GR 레코드 3~8열(6자리)의 칸보다 "
             "넓어서, 그대로 쓰면 그 줄의 뒤 칸이 모두 밀려 읽힙니다. 값이 칸에 들어가도록 입력 데이터를 고치거나, 변환할 "
             "때 --fit 옵션을 주어 소수 자리를 줄여 쓰게 하십시오. [field-too-wide]",
        kW + "좌표 데이터 입력화일 'c.txt' 3번째 줄: 단면 2 (측점 2.000)의 값 -100.00은 GR 레코드 3~8열(6자리)의 칸보다 "
             "넓어서, 그대로 쓰면 그 줄의 뒤 칸이 모두 밀려 읽힙니다. 이 단면에서 칸보다 넓은 값은 모두 2개입니다. 값이 "
             "칸에 들어가도록 입력 데이터를 고치거나, 변환할 때 --fit 옵션을 주어 소수 자리를 줄여 쓰게 하십시오. "
             "[field-too-wide]"},
       "읽은 단면 2개, 경고 2개, 오류 0개", 1, 1},
      {"nothing left but blanks and an end-of-file byte", "1 2 0 10 10 10 \r\n\t\x1A" "2 2", "0 2 0 8\n\n \n", "1",
       "1", {}, {}, "읽은 단면 1개, 경고 0개, 오류 0개"},
      // An error keeps its place: during the conversion, before the warnings
      // said at its end; in the listing, at its cross-section.
      {"a warning and a data stop", "1 2 0 10 10 10\n2 2 0 10\n", "0 8 0 2\n0 2 0 8\n", "2", "2",
       {"좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 2 (측점 2.000)의 2번째 점의 x를 읽어야 하는데 데이터가 "
        "끝났습니다. 단면 2의 읽지 못한 값은 마지막으로 읽은 값이나 0으로 썼습니다. 총 단면의 개수(2)가 맞는지, "
        "화일에 빠진 값이 없는지 확인하십시오",
        kW + "좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 좌측 법선위치(8.00)가 우측 "
             "법선위치(2.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 않았는지 "
             "확인하십시오." + kCheck + "2 [banks-reversed]"},
       // The listing writes nothing, so it says nothing of values written.
       {kW + "좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 좌측 법선위치(8.00)가 우측 "
             "법선위치(2.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 않았는지 "
             "확인하십시오. [banks-reversed]",
        "좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 2 (측점 2.000)의 2번째 점의 x를 읽어야 하는데 데이터가 "
        "끝났습니다. 총 단면의 개수(2)가 맞는지, 화일에 빠진 값이 없는지 확인하십시오"},
       "읽은 단면 1개, 경고 1개, 오류 1개", 1, 1},
  };
  return all;
}

// The lines as the program writes them: "kirvel: " first, CR LF last.
std::string lines(const std::vector<std::string>& utf8) {
  std::string bytes;
  for (const std::string& line : utf8) bytes += cp949("kirvel: " + line) + "\r\n";
  return bytes;
}

// The record file the same conversion writes without any check.
std::string unchecked_records(const Survey& survey, std::int32_t sections) {
  return convert_in_memory(survey.coordinates, survey.normals, sections, input::kWhole, reference_convert).records;
}

class SurveyCheck : public ProgramTest {
 protected:
  // Every file in the folder and its bytes.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(path("."))) {
      all[entry.path().filename().string()] = read(entry.path().filename().string());
    }
    return all;
  }
};

TEST_F(SurveyCheck, TheDialogueWarnsAndWritesTheSameRecords) {
  for (const Survey& survey : surveys()) {
    write("c.txt", survey.coordinates);
    write("n.txt", survey.normals);
    const Outcome run = this->run("c.txt n.txt out.txt\n" + survey.answer + "\n");
    EXPECT_EQ(run.status, survey.conversion_status) << survey.name;
    EXPECT_EQ(run.err, lines(survey.conversion)) << survey.name;
    expect_dialogue(run.out);
    EXPECT_EQ(read("out.txt"), unchecked_records(survey, std::stoi(survey.answer, nullptr, 0))) << survey.name;
  }
}

TEST_F(SurveyCheck, TheCommandLineWarnsAsTheDialogueAndWritesTheSameRecords) {
  for (const Survey& survey : surveys()) {
    write("c.txt", survey.coordinates);
    write("n.txt", survey.normals);
    const Outcome run = this->run("", {"c.txt", "n.txt", "out.txt", survey.sections});
    EXPECT_EQ(run.status, survey.conversion_status) << survey.name;
    std::vector<std::string> expected = survey.conversion;
    if (survey.answer_warned) expected.erase(expected.begin());
    EXPECT_EQ(run.err, lines(expected)) << survey.name;
    EXPECT_EQ(run.out, "") << survey.name;
    EXPECT_EQ(read("out.txt"), unchecked_records(survey, std::stoi(survey.sections))) << survey.name;
  }
}

TEST_F(SurveyCheck, TheListingNamesEveryFindingAndTouchesNoFile) {
  for (const Survey& survey : surveys()) {
    write("c.txt", survey.coordinates);
    write("n.txt", survey.normals);
    const auto before = files();
    const Outcome run = this->run("", {"--check", "c.txt", "n.txt", survey.sections});
    EXPECT_EQ(run.status, survey.check_status) << survey.name;
    EXPECT_EQ(run.err, "") << survey.name;
    EXPECT_EQ(run.out, lines(survey.listing) + cp949(survey.summary) + "\r\n") << survey.name;
    EXPECT_EQ(files(), before) << survey.name;
  }
}

// Without N the listing counts the cross-sections as the command line does:
// then nothing is left after the last.
TEST_F(SurveyCheck, TheListingCountsNWhenLeftOut) {
  for (const Survey& survey : surveys()) {
    if (std::string(survey.name) != "data-left-over" && std::string(survey.name) != "the survey in examples/") continue;
    write("c.txt", survey.coordinates);
    write("n.txt", survey.normals);
    const auto before = files();
    const Outcome run = this->run("", {"--check", "c.txt", "n.txt"});
    EXPECT_EQ(run.status, 0) << survey.name;
    EXPECT_EQ(run.out, cp949(survey.name == std::string("data-left-over") ? "읽은 단면 2개, 경고 0개, 오류 0개\r\n"
                                                                           : "읽은 단면 12개, 경고 0개, 오류 0개\r\n"))
        << survey.name;
    EXPECT_EQ(files(), before) << survey.name;
  }
}

TEST_F(SurveyCheck, TheListingReportsAMissingInputAndCreatesNone) {
  write("n.txt", "0 2 0 8\n");
  const Outcome run = this->run("", {"--check", "nothere.txt", "n.txt", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, lines({"좌표 데이터 입력화일 'nothere.txt'을(를) 열 수 없어 검사하지 못했습니다. 원인: 그런 "
                            "화일이나 폴더가 없습니다"}) +
                         cp949("읽은 단면 0개, 경고 0개, 오류 1개") + "\r\n");
  EXPECT_FALSE(exists("nothere.txt"));
}

// N larger than the files: the listing names the last whole cross-section
// of each file and how many there are, and what to do; nothing was written,
// so it says nothing of what was written in place of the values not read.
TEST_F(SurveyCheck, TheListingNamesTheLastCrossSectionWhenNIsTooLarge) {
  write("c.txt", "1.5 2 0 10 10 10\n2.5 2 0 10 10 10\n3.5 2 0 10 10 10\n");
  write("n.txt", "0 2 0 8\n0 2 0 8\n0 2 0 8\n");
  const Outcome run = this->run("", {"--check", "c.txt", "n.txt", "1000"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, lines({"좌표 데이터 입력화일 'c.txt' 3번째 줄: 단면 3 (측점 3.500) 뒤에서 데이터가 끝났습니다. "
                            "화일에는 단면이 3개뿐입니다. 총 단면의 개수를 3으로 하거나, 빠진 단면을 화일에 넣으십시오. 명령줄에서 총 단면의 개수를 빼면 화일의 단면을 세어 검사합니다",
                            "좌우측 법선위치 입력화일 'n.txt' 3번째 줄: 단면 3 (측점 3.500) 뒤에서 데이터가 끝났습니다. "
                            "화일에는 단면이 3개뿐입니다. 총 단면의 개수를 3으로 하거나, 빠진 단면을 화일에 넣으십시오"}) +
                         cp949("읽은 단면 3개, 경고 0개, 오류 2개") + "\r\n");
}

// The one field of the header records that can be too wide is the SN
// record's page count, which N gives: listed first, before the cross-sections.
TEST_F(SurveyCheck, TheListingNamesAPageCountTooWideFirst) {
  write("c.txt", "1 2 0 1 2 1\n");
  write("n.txt", "0 0.5 0 1.5\n");
  const Outcome run = this->run("", {"--check", "c.txt", "n.txt", "-30000003"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  const std::string none = " 1번째 줄: 총 단면의 개수가 -30000003이므로 읽은 단면이 없는데 값이 있습니다. 이 화일에는 ";
  EXPECT_EQ(run.out, lines({kW + "총 단면의 개수(-30,000,003)로 셈한 쪽수(-10000001)는 SN 레코드 17~24열(8자리)의 칸보다 "
                                 "넓어서, 그대로 쓰면 그 줄의 뒤 칸이 모두 밀려 읽힙니다. 총 단면의 개수를 확인하십시오. "
                                 "[field-too-wide]",
                            kW + "좌표 데이터 입력화일 'c.txt'" + none + "단면이 1개 있습니다. 모두 변환하려면 총 단면의 "
                                 "개수를 1로 주십시오. 명령줄에서는 kirvel c.txt n.txt 다음에 출력화일명만 주면 단면을 세어 "
                                 "모두 변환합니다. [data-left-over]",
                            kW + "좌우측 법선위치 입력화일 'n.txt'" + none + "단면 1개의 법선위치가 있습니다. 좌표 데이터 "
                                 "입력화일에도 단면이 그만큼 있다면 총 단면의 개수를 1로 주십시오. [data-left-over]"}) +
                         cp949("읽은 단면 0개, 경고 3개, 오류 0개") + "\r\n");
}

// What follows the last cross-section is looked at only in a plain file: a
// pipe is never read further than the conversion needs.
TEST_F(SurveyCheck, APipeIsNotReadPastTheLastCrossSection) {
  if (windows_build()) GTEST_SKIP() << "a named pipe is a POSIX file";
  write("n.txt", "0 2 0 8\n0 2 0 8\n");
  ASSERT_EQ(mkfifo(path("c.txt").c_str(), 0600), 0);
  std::thread feed([&] {
    std::ofstream pipe(path("c.txt"), std::ios::binary);
    pipe << "1 2 0 10 10 10\n2 2 0 10 10 10\n";
  });
  const Outcome run = this->run("c.txt n.txt out.txt\n1\n");
  feed.join();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, lines({kW + "좌우측 법선위치 입력화일 'n.txt' 2번째 줄: 마지막 단면 1 (측점 1.000) 뒤에도 값이 남아 "
                                 "있습니다. 이 화일에는 단면 2개의 법선위치가 있습니다. 좌표 데이터 입력화일에도 "
                                 "단면이 그만큼 있다면 총 단면의 개수를 2로 주십시오." + kCheck +
                                 "1 [data-left-over]"}));
}

// An answer that is no count has been said: no warning adds that N may be
// too small.
TEST_F(SurveyCheck, NoWarningOfValuesLeftWhenNWasNotGiven) {
  write("c.txt", "1 2 0 10 10 10\n");
  write("n.txt", "0 2 0 8\n");
  for (const char* console : {"c.txt n.txt out.txt\nabc\n", "c.txt n.txt out.txt\n"}) {
    const Outcome run = this->run(console);
    EXPECT_EQ(run.status, 1) << console;
    EXPECT_EQ(run.err.find(cp949("경고")), std::string::npos) << console;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << console;
  }
}

// What --check cannot take is a usage error, as for a conversion: exit
// status 2, nothing read, nothing created.
TEST_F(SurveyCheck, ArgumentsTheListingCannotTakeAreRefused) {
  struct Case {
    std::vector<std::string> arguments;
    std::string said;  // UTF-8, after "kirvel: "
  };
  const std::vector<Case> cases = {
      {{"--check"}, "좌표 데이터 입력화일명이 없습니다. 도움말: kirvel --help"},
      {{"--check", "c.txt"}, "좌우측 법선위치 입력화일명이 없습니다. 도움말: kirvel --help"},
      {{"--check", "c.txt", "n.txt", "x"},
       "총 단면의 개수로 준 'x'은(는) 쓸 수 없습니다. -2,147,483,648부터 2,147,483,647까지의 정수를 10진 숫자로만 주십시오. 도움말: "
       "kirvel --help"},
      {{"--check", "c.txt", "n.txt", "1", "2"}, "알 수 없는 인자 '2'입니다. 도움말: kirvel --help"},
  };
  for (const Case& c : cases) {
    const Outcome run = this->run("", c.arguments);
    EXPECT_EQ(run.status, 2) << c.said;
    EXPECT_EQ(run.out, "") << c.said;
    EXPECT_EQ(run.err, lines({c.said})) << c.said;
    EXPECT_TRUE(files().empty()) << c.said;
  }
}

}  // namespace
}  // namespace kirvel::testing
