// A conversion that thins its cross-sections, end to end: `kirvel COORD
// NORMAL RECORD [N] --max-points K`. The record file, standard output (a
// line per cross-section thinned) and standard error (the summary, and any
// diagnostic) are compared whole, byte for byte.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

// Three cross-sections. The first, 7 points, is flat ground with one deep
// point: thinned to 5 it keeps the points on either side of the deep one
// and loses two on the flat, with nothing lost from the line. The second
// has 3 points and is written as read. The third, 6 points, must keep 5:
// the ends, the lowest and the points on either side of each bank (0.5 and
// 4.5); the one left out is 0.5 off the line from 8 to 5.
const std::string kCoordinates =
    "1.000 7\r\n0 10\r\n1 10\r\n2 10\r\n3 4\r\n4 10\r\n5 10\r\n6 10\r\n"
    "1.100 3\r\n0 9\r\n1 8\r\n2 9\r\n"
    "1.200 6\r\n0 10\r\n1 8\r\n2 6\r\n3 5\r\n4 7\r\n5 9\r\n";
const std::string kNormals = "0 0 0 6\r\n0 0 0 2\r\n0 0.5 0 4.5\r\n";

class MaxPoints : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    write("c.txt", kCoordinates);
    write("n.txt", kNormals);
  }

  static std::string records(const std::vector<std::string>& lines) {
    std::string file = headers("1");
    for (const std::string& line : lines) file += line + "\r\n";
    return file + "ED";
  }

  // The survey as written without the option.
  static std::string unthinned() {
    return records({"X1     1       0    0.00    6.00       7       0",
                    "GR  0.00   10.00    1.00   10.00    2.00   10.00    3.00    4.00    4.00   10.00",
                    "GR  5.00   10.00    6.00   10.00",
                    "X1     1     100    0.00    2.00       3       0",
                    "GR  0.00    9.00    1.00    8.00    2.00    9.00",
                    "X1     1     200    0.50    4.50       6       0",
                    "GR  0.00   10.00    1.00    8.00    2.00    6.00    3.00    5.00    4.00    7.00",
                    "GR  5.00    9.00"});
  }
};

// The option anywhere after the first name, its value apart or after "=",
// with N or without it: the same run.
TEST_F(MaxPoints, ThinsEachCrossSectionOverKAndSaysSo) {
  const std::vector<std::vector<std::string>> forms = {
      {"c.txt", "n.txt", "out.txt", "--max-points", "5"},
      {"c.txt", "n.txt", "out.txt", "3", "--max-points=5"},
      {"c.txt", "--max-points", "5", "n.txt", "out.txt"},
  };
  for (const std::vector<std::string>& arguments : forms) {
    const Outcome run = this->run("", arguments);
    EXPECT_EQ(run.status, 0) << arguments[3];
    EXPECT_EQ(read("out.txt"), records({"X1     1       0    0.00    6.00       5       0",
                                        "GR  0.00   10.00    2.00   10.00    3.00    4.00    4.00   10.00    6.00   10.00",
                                        "X1     1     100    0.00    2.00       3       0",
                                        "GR  0.00    9.00    1.00    8.00    2.00    9.00",
                                        "X1     1     200    0.50    4.50       5       0",
                                        "GR  0.00   10.00    1.00    8.00    3.00    5.00    4.00    7.00    5.00    9.00"}));
    EXPECT_EQ(run.out, cp949("단면 1 (측점 1.000)의 점 7개를 5개로 줄였습니다 (가장 큰 표고 차 0.000).\r\n"
                             "단면 3 (측점 1.200)의 점 6개를 5개로 줄였습니다 (가장 큰 표고 차 0.500).\r\n"));
    EXPECT_EQ(run.err, cp949("kirvel: 점이 5개보다 많은 단면 2개의 점을 5개로 줄였습니다. 가장 큰 표고 차는 단면 3 "
                             "(측점 1.200)의 0.500입니다.\r\n"));
    std::filesystem::remove(path("out.txt"));
  }
}

// The summary of what was thinned is no warning: --strict leaves the exit
// status at 0, and the same lines are said.
TEST_F(MaxPoints, ThinningIsNoWarningForStrict) {
  const Outcome plain = run("", {"c.txt", "n.txt", "plain.txt", "--max-points", "5"});
  const Outcome strict = run("", {"c.txt", "n.txt", "strict.txt", "--max-points", "5", "--strict"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(strict.status, 0);
  EXPECT_EQ(strict.out, plain.out);
  EXPECT_EQ(strict.err, plain.err);
  EXPECT_EQ(read("strict.txt"), read("plain.txt"));
}

// Without the option, or with none over K, the record file is as it always was.
TEST_F(MaxPoints, NothingOverKLeavesTheRecordFileAsItWas) {
  const Outcome plain = run("", {"c.txt", "n.txt", "out.txt"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, "");
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(read("out.txt"), unthinned());
  std::filesystem::remove(path("out.txt"));
  const Outcome none_over = run("", {"c.txt", "n.txt", "out.txt", "--max-points", "7"});
  EXPECT_EQ(none_over.status, 0);
  EXPECT_EQ(none_over.out, "");
  EXPECT_EQ(none_over.err, cp949("kirvel: 점이 7개보다 많은 단면이 없어 점을 줄인 단면이 없습니다.\r\n"));
  EXPECT_EQ(read("out.txt"), unthinned());
}

// K = 2: the deep point of the first and the banks' neighbours of the third
// must stay. They are written, each cross-section says how many it kept,
// and a diagnostic names the first and the least K that would do.
TEST_F(MaxPoints, MorePointsThatMustStayThanKIsADiagnostic) {
  const Outcome run = this->run("", {"c.txt", "n.txt", "out.txt", "--max-points", "2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read("out.txt"), records({"X1     1       0    0.00    6.00       3       0",
                                      "GR  0.00   10.00    3.00    4.00    6.00   10.00",
                                      "X1     1     100    0.00    2.00       3       0",
                                      "GR  0.00    9.00    1.00    8.00    2.00    9.00",
                                      "X1     1     200    0.50    4.50       5       0",
                                      "GR  0.00   10.00    1.00    8.00    3.00    5.00    4.00    7.00    5.00    9.00"}));
  EXPECT_EQ(run.out, cp949("단면 1 (측점 1.000)의 점 7개 중 꼭 남길 점이 3개여서 2개로 줄이지 못하고 3개를 남겼습니다 "
                           "(가장 큰 표고 차 4.000).\r\n"
                           "단면 2 (측점 1.100)의 점 3개 중 꼭 남길 점이 3개여서 2개로 줄이지 못하고 3개를 남겼습니다 "
                           "(가장 큰 표고 차 0.000).\r\n"
                           "단면 3 (측점 1.200)의 점 6개 중 꼭 남길 점이 5개여서 2개로 줄이지 못하고 5개를 남겼습니다 "
                           "(가장 큰 표고 차 0.500).\r\n"));
  EXPECT_EQ(run.err,
            cp949("kirvel: 출력화일 'out.txt'에 쓴 단면 1 (측점 1.000)에는 꼭 남길 점(처음과 끝 점, 가장 낮은 점, "
                  "좌우측 법선위치 양쪽의 점)이 3개 있어 점을 2개로 줄이지 못하고 3개를 썼습니다. 이런 단면은 모두 "
                  "3개입니다. --max-points를 5 이상으로 주십시오.\r\n"
                  "kirvel: 점이 2개보다 많은 단면 3개의 점을 줄였습니다. 가장 큰 표고 차는 단면 1 (측점 1.000)의 "
                  "4.000입니다.\r\n"));
}

// A record file that is not written is told of no thinning: its own
// diagnostic says that nothing was written.
TEST_F(MaxPoints, NothingWrittenIsNothingThinned) {
  write("notes.txt", "my notes\r\n");
  const Outcome run = this->run("", {"c.txt", "n.txt", "notes.txt", "--max-points", "5"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 'notes.txt'이(가) 이미 있고 KIRVEL이 쓴 출력화일이 아니므로 그대로 두고 아무것도 "
                           "쓰지 않았습니다. 다른 출력화일명을 입력하십시오 (화일명에 빈칸이 있으면 그 뒤는 다음 답이 "
                           "됩니다)\r\n"));
  EXPECT_EQ(read("notes.txt"), "my notes\r\n");
}

// A K the option cannot take is refused before any file is touched.
TEST_F(MaxPoints, RefusesAKOutsideTwoToThreeHundred) {
  for (const std::string value : {"1", "301", "0", "-5", "abc", "2.5", "5x", ""}) {
    const Outcome run = this->run("", {"c.txt", "n.txt", "out.txt", "--max-points=" + value});
    EXPECT_EQ(run.status, 2) << value;
    EXPECT_EQ(run.out, "") << value;
    EXPECT_EQ(run.err, cp949("kirvel: 옵션 '--max-points'의 값 '" + value +
                             "'은(는) 쓸 수 없습니다. 2부터 300까지의 정수를 주십시오. 도움말: kirvel --help\r\n"))
        << value;
    EXPECT_FALSE(exists("out.txt")) << value;
  }
  const Outcome missing = run("", {"c.txt", "n.txt", "out.txt", "--max-points"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_FALSE(exists("out.txt"));
}

// 301 points thinned to 300: the record takes them, so over-300-points is
// not said; the other checks still are, on the points as read. The point
// left out is the one on the line between its neighbours (offset 150).
TEST_F(MaxPoints, AThinnedCrossSectionIsNoLongerOverThreeHundred) {
  std::string coordinates = "7 301";
  std::vector<std::string> lines{"X1     7       0    0.00    0.00     300       0"};
  int pairs = 0;
  for (int i = 0; i <= 300; ++i) {
    const int y = i == 150 ? 1 : i % 2;
    coordinates.append(" ").append(std::to_string(i)).append(" ").append(std::to_string(y));
    if (i == 150) continue;
    char pair[32];
    std::snprintf(pair, sizeof pair, pairs % 5 == 0 ? "GR%3d.00%5d.00" : "%5d.00%5d.00", i, y);
    if (pairs++ % 5 == 0) lines.emplace_back();
    lines.back() += pair;
  }
  write("c.txt", coordinates);
  write("n.txt", "0 0 0 0");
  const Outcome run = this->run("", {"c.txt", "n.txt", "out.txt", "--max-points", "300"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read("out.txt"), records(lines));
  EXPECT_EQ(run.out, cp949("단면 1 (측점 7.000)의 점 301개를 300개로 줄였습니다 (가장 큰 표고 차 0.000).\r\n"));
  EXPECT_EQ(run.err,
            cp949("kirvel: 점이 300개보다 많은 단면 1개의 점을 300개로 줄였습니다. 가장 큰 표고 차는 단면 1 "
                  "(측점 7.000)의 0.000입니다.\r\n") +
                warning("좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 7.000)의 좌측 법선위치(0.00)가 우측 "
                        "법선위치(0.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 "
                        "않았는지 확인하십시오. 모두 보기: kirvel --check c.txt n.txt 1 [banks-reversed]"));
}

}  // namespace
}  // namespace kirvel::testing
