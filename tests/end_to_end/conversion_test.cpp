// The whole conversion, end to end: coordinate and normal-position files in,
// the complete record file out, compared byte for byte.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

// Each test writes the two input files, answers the dialogue through the console input and then
// compares exit status, standard error and the record file. The coordinate text holds, per
// cross-section, a station, a point count and that many x y pairs. The normal-position text holds
// four values per cross-section, of which the second and fourth become the left and right
// positions of the X1 record.
class Conversion : public ProgramTest {
 protected:
  // Runs a conversion of `sections` cross-sections from the two files' text.
  Outcome convert(const std::string& coordinates, const std::string& normals, int sections) {
    write("c.txt", coordinates);
    write("n.txt", normals);
    // The answers follow the order of the dialogue: the two inputs, the output file, then the
    // number of cross-sections.
    return run("c.txt n.txt out.txt\n" + std::to_string(sections) + "\n");
  }

  // The record file: headers, the given lines each ending in CR LF, then ED.
  static std::string records(const std::vector<std::string>& lines, std::string_view pages) {
    // The pages argument is the header's page count as text; tests state it themselves, for
    // example "1" for up to three cross-sections and "2" for five.
    std::string file = headers(pages);
    for (const std::string& line : lines) file += line + "\r\n";
    // ED goes on without CR LF, so a line end after it would fail the comparison.
    return file + "ED";
  }
};

// The plain case: banks lie within the points and nothing is reported. Station 0.5 becomes 0 and
// 500, and of the normals "0 2.5 0 7.5" the record shows 2.50 and 7.50. Two cross-sections give 2
// / 3 = 0 plus 1 for the remainder, hence one page.
TEST_F(Conversion, TypicalRun) {
  const Outcome run = convert("0.5 3 0 10 5 9 10 10 0.525 2 0 11 8 11", "0 2.5 0 7.5 0 1 0 8", 2);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  expect_dialogue(run.out);
  EXPECT_EQ(read("out.txt"), records({"X1     0     500    2.50    7.50       3       0",
                                      "GR  0.00   10.00    5.00    9.00   10.00   10.00",
                                      "X1     0     525    1.00    8.00       2       0",
                                      "GR  0.00   11.00    8.00   11.00"},
                                     "1"));
}

TEST_F(Conversion, HalvesAndNearHalvesRoundAsWritten) {
  const Outcome run = convert("1.25 7 0 12.5 1.25 12.125 3 11.875 4.5 10 6 9.995 7.5 10.005 12.345 12\n",
                              "0 3.5 0 42.25\n", 1);
  EXPECT_EQ(run.status, 0);
  // The right position 42.25 lies beyond the largest x, 12.345, which the message shows rounded to
  // 12.35. A survey warning leaves the exit status at 0.
  EXPECT_EQ(run.err, warning("좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.250)의 우측 법선위치(42.25)가 점의 x "
                             "범위(0.00 ~ 12.35) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오."
                             " 모두 보기: kirvel --check c.txt n.txt 1 [bank-outside]"));
  EXPECT_EQ(read("out.txt"),
            records({"X1     1     250    3.50   42.25       7       0",
                     "GR  0.00   12.50    1.25   12.13    3.00   11.88    4.50   10.00    6.00    9.99",
                     "GR  7.50   10.01   12.35   12.00"},
                    "1"));
}

// Counts 0, 5 and 6 sit around the line limit: no GR line, exactly one full line, and a full line
// followed by one with a single pair. No empty GR line may follow the five.
TEST_F(Conversion, PointRecordsHoldFivePairsALine) {
  const Outcome run = convert("1 0\n2 5 1 1 2 2 3 3 4 4 5 5\n3 6 1 1 2 2 3 3 4 4 5 5 6 6\n",
                              "0 1 0 2 0 1 0 2 0 1 0 2", 3);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수가 0입니다. 단면에는 "
                             "점이 2개 이상 있어야 합니다. 모두 보기: kirvel "
                             "--check c.txt n.txt 3 [too-few-points]"));
  EXPECT_EQ(read("out.txt"),
            records({"X1     1       0    1.00    2.00       0       0",
                     "X1     2       0    1.00    2.00       5       0",
                     "GR  1.00    1.00    2.00    2.00    3.00    3.00    4.00    4.00    5.00    5.00",
                     "X1     3       0    1.00    2.00       6       0",
                     "GR  1.00    1.00    2.00    2.00    3.00    3.00    4.00    4.00    5.00    5.00",
                     "GR  6.00    6.00"},
                    "1"));
}

// A negative count takes no pairs from the input, so the next number is read as the next station.
// For -3, -3 / 5 is 0 and the remainder -3 gives a bare GR line; -7 gives one as well, from
// remainder -2. -5 leaves no remainder and so has no GR line.
TEST_F(Conversion, NegativePointCountWritesNoPairs) {
  const Outcome run = convert("1 -3 2 -5 3 -7", "0 0 0 0 0 0 0 0 0 0 0 0", 3);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read("out.txt"), records({"X1     1       0    0.00    0.00      -3       0", "GR",
                                      "X1     2       0    0.00    0.00      -5       0",
                                      "X1     3       0    0.00    0.00      -7       0", "GR"},
                                     "1"));
}

// The thousandths are rounded on their own. 12.3456 gives 345.6 and so 346. 1.0005 is stored just
// below its text and gives 0, while 0.0005 times 1000 comes to 0.5 and rounds to 1. For -0.25 the
// whole part is 0 and the minus shows in -250. Five cross-sections make two pages.
TEST_F(Conversion, StationSplitsIntoWholeAndThousandths) {
  const Outcome run = convert("12.3456 0 1.0005 0 3.1415 0 0.0005 0 -0.25 0", "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 5);
  EXPECT_EQ(run.status, 0);
  // The command that ends each warning is the same but for the name of the check in brackets.
  const std::string list = " 모두 보기: kirvel --check c.txt n.txt 5";
  // Each kind of warning is expected once, at its first cross-section, with a total when there are
  // more. The stations fall from 12.346 to 1.000 and then rise to 3.142, which is what makes
  // cross-section 3 the one out of order.
  EXPECT_EQ(run.err,
            warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 12.346)의 점의 개수가 0입니다. 단면에는 점이 2개 "
                    "이상 있어야 합니다. 이 경고에 해당하는 단면은 모두 5개입니다." + list + " [too-few-points]") +
                warning("좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 12.346)의 좌측 법선위치(0.00)가 우측 "
                        "법선위치(0.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 "
                        "않았는지 확인하십시오. 이 경고에 해당하는 단면은 모두 5개입니다." + list + " [banks-reversed]") +
                warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 3 (측점 3.142)의 측점(3.142)이 앞 단면의 "
                        "측점(1.000)보다 큽니다. 앞의 단면들은 측점이 작아지는 차례였으므로, 이 화일에 하천 구간이 여러 "
                        "개 들어 있거나 이 단면이 제자리에 있지 않을 수 있습니다. 단면의 차례와 측점을 확인하십시오." + list + " [station-order]"));
  EXPECT_EQ(read("out.txt"), records({"X1    12     346    0.00    0.00       0       0",
                                      "X1     1       0    0.00    0.00       0       0",
                                      "X1     3     142    0.00    0.00       0       0",
                                      "X1     0       1    0.00    0.00       0       0",
                                      "X1     0    -250    0.00    0.00       0       0"},
                                     "2"));
}

// The same numbers are laid out one per line, with CR LF and a blank line, and with tabs, vertical
// tabs and form feeds between them. The record file has to come out identical for the three.
TEST_F(Conversion, LinesDoNotMatterOnlyTheOrderOfValues) {
  const std::string expected = records({"X1     0     500    2.50    7.50       3       0",
                                        "GR  0.00   10.00    5.00    9.00   10.00   10.00",
                                        "X1     0     525    1.00    8.00       2       0",
                                        "GR  0.00   11.00    8.00   11.00"},
                                       "1");
  struct Case {
    const char* coordinates;
    const char* normals;
  };
  // The last case also ends its data with byte 0x1A: the word after it must be neither read nor
  // reported.
  for (const Case& c : {Case{"0.5\n3\n0\n10\n5\n9\n10\n10\n0.525\n2\n0\n11\n8\n11\n", "0\n2.5\n0\n7.5\n0\n1\n0\n8\n"},
                        Case{"0.5 3\r\n0 10\r\n5 9\r\n10 10\r\n\r\n0.525 2\r\n0 11\r\n8 11\r\n", "0 2.5 0 7.5\r\n0 1 0 8\r\n"},
                        Case{"\t0.5\v3 0\f10 5 9 10 10\n\n\n 0.525 2 0 11 8 11\x1A trailing", "0 2.5 0 7.5 0 1 0 8\x1A"}}) {
    const Outcome run = convert(c.coordinates, c.normals, 2);
    EXPECT_EQ(run.status, 0) << c.coordinates;
    EXPECT_EQ(run.err, "") << c.coordinates;
    EXPECT_EQ(read("out.txt"), expected) << c.coordinates;
  }
}

TEST_F(Conversion, LeadingZeroPointCountIsOctalAndShiftsTheValues) {
  // 08 reads as 0 points; the 8 becomes the next station.
  const Outcome run = convert("5 08 0", "0 1 0 2 0 1 0 2", 2);
  // The text "5 08 0" is read as 5, 0, 8, 0: two whole cross-sections without points. The data
  // therefore lasts for both, and the shift is told by warnings alone, with status 0.
  EXPECT_EQ(run.status, 0);
  const std::string list = " 모두 보기: kirvel --check c.txt n.txt 2";
  EXPECT_EQ(run.err,
            warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 5.000)의 점의 개수 '08'은(는) 0으로 시작하므로 8진수로 읽는데, 8은 8진수의 숫자가 아니므로 0까지만 읽어 0이 되고 8은 다음 값으로 읽었습니다. 그래서 그 뒤의 값이 모두 하나씩 밀려 읽혔고, 이 단면과 그 뒤 단면의 다른 경고는 이 때문일 수 있습니다. '08' 대신 8로 쓰십시오."
                    "" + list + " [count-leading-zero]") +
                warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 5.000)의 점의 개수가 0입니다. 단면에는 점이 "
                        "2개 이상 있어야 합니다. 이 경고에 해당하는 단면은 모두 2개입니다." + list + " [too-few-points]"));
  // The second station is the 8 split off from "08", not a value typed as a station.
  EXPECT_EQ(read("out.txt"), records({"X1     5       0    1.00    2.00       0       0",
                                      "X1     8       0    1.00    2.00       0       0"},
                                     "1"));
}

// Each place keeps the value last read into it. Cross-section 2 gets its first point (0, 11), but
// its second point still holds (5, 9) from cross-section 1. Cross-section 3 reads nothing and
// repeats station, count and points of cross-section 2, while its bank positions come from the
// complete normals file.
TEST_F(Conversion, ShortCoordinateFileRepeatsTheLastValuesAndSaysSo) {
  const Outcome run = convert("0.5 3 0 10 5 9 10 10\n0.525 2 0 11\n", "0 2.5 0 7.5 0 1 0 8 0 3 0 9", 3);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read("out.txt"), records({"X1     0     500    2.50    7.50       3       0",
                                      "GR  0.00   10.00    5.00    9.00   10.00   10.00",
                                      "X1     0     525    1.00    8.00       2       0",
                                      "GR  0.00   11.00    5.00    9.00",
                                      "X1     0     525    3.00    9.00       2       0",
                                      "GR  0.00   11.00    5.00    9.00"},
                                     "1"));
  // One message names the first value that was missing and the range of cross-sections affected.
  // The repeated station 0.525 of cross-section 3 is not expected to raise a warning, since it was
  // not read from the file.
  EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 2 (측점 0.525)의 2번째 점의 x를 읽어야 "
                           "하는데 데이터가 끝났습니다. 단면 2부터 단면 3까지 읽지 못한 값은 마지막으로 읽은 값이나 "
                           "0으로 썼습니다. 총 단면의 개수(3)가 맞는지, 화일에 빠진 값이 없는지 확인하십시오\r\n"));
}

// The data stops in the middle of cross-section 2: its left position 1 was read, its right one was
// not and stays at 7.50 from cross-section 1. Cross-section 3 then repeats both.
TEST_F(Conversion, ShortNormalFileRepeatsTheLastValuesAndSaysSo) {
  const Outcome run = convert("1 0 2 0 3 0", "0 2.5 0 7.5\n0 1", 3);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read("out.txt"), records({"X1     1       0    2.50    7.50       0       0",
                                      "X1     2       0    1.00    7.50       0       0",
                                      "X1     3       0    1.00    7.50       0       0"},
                                     "1"));
  // The read failure comes before the survey warnings. The point-count warning gives no total
  // although cross-sections 2 and 3 have no points either: they are the ones with unread values.
  EXPECT_EQ(run.err, cp949("kirvel: 좌우측 법선위치 입력화일 'n.txt' 2번째 줄: 단면 2 (측점 2.000)의 셋째 값을 읽어야 "
                           "하는데 데이터가 끝났습니다. 단면 2부터 단면 3까지 읽지 못한 값은 마지막으로 읽은 값이나 "
                           "0으로 썼습니다. 총 단면의 개수(3)가 맞는지, 화일에 빠진 값이 없는지 확인하십시오\r\n") +
                         warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수가 0입니다. "
                                 "단면에는 점이 2개 이상 있어야 합니다. 모두 "
                                 "보기: kirvel --check c.txt n.txt 3 [too-few-points]"));
}

// In "5,5" the number 5 is read as x and reading stops at the comma, so ",5" is what y finds.
// Unlike at the end of data, the message quotes the offending text. y had no earlier value here
// and is written as 0.00.
TEST_F(Conversion, TextThatIsNoNumberIsShownInTheDiagnostic) {
  const Outcome run = convert("1 2 3 4\n5,5 6\n", "0 0 0 0", 1);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read("out.txt"), records({"X1     1       0    0.00    0.00       2       0", "GR  3.00    4.00    5.00    0.00"}, "1"));
  // Equal bank positions of 0 and 0 bring a warning in other tests, but none is expected here,
  // where the cross-section has an unread value.
  EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 1 (측점 1.000)의 2번째 점의 y를 읽어야 "
                           "하는데 숫자가 아닌 ',5'이(가) 있습니다. 읽지 못한 값은 0으로 썼습니다. 그 값을 숫자로 "
                           "고치십시오\r\n"));
}

// N larger than both files, which end after a whole cross-section: each
// says which was the last, how many it holds and what to do, the count with
// the particle it takes when read (10으로).
TEST_F(Conversion, DataEndingAfterTheLastWholeCrossSectionNamesIt) {
  std::string coordinates;
  std::string normals;
  // Both files get ten lines of one cross-section each, so the same line number and station fit
  // both messages. Positions 2 and 8 lie within x 0 to 10 and the stations differ, which keeps
  // survey warnings out of the expected text.
  for (int k = 1; k <= 10; ++k) {
    coordinates += std::to_string(k) + " 2 0 10 10 10\n";
    normals += "0 2 0 8\n";
  }
  const Outcome run = convert(coordinates, normals, 20);
  EXPECT_EQ(run.status, 1);
  const std::string after = " 10번째 줄: 단면 10 (측점 10.000) 뒤에서 데이터가 끝났습니다. 화일에는 단면이 10개뿐입니다. "
                            "단면 11부터 단면 20까지 읽지 못한 값은 마지막으로 읽은 값이나 0으로 썼습니다. 총 단면의 "
                            "개수를 10으로 하거나, 빠진 단면을 화일에 넣으십시오";
  // The command line counts the coordinate data file.
  EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 'c.txt'" + after +
                           ". 명령줄에서 총 단면의 개수를 빼면 화일의 단면을 세어 변환합니다\r\n"
                           "kirvel: 좌우측 법선위치 입력화일 'n.txt'" + after + "\r\n"));
}

// Byte 0x1A ends the coordinates after the first cross-section, so "4 1 5 6" is not read.
// Cross-section 2 repeats station 1 and the point (2, 3), yet takes its own positions 3 and 4 from
// the normals file, which is complete.
TEST_F(Conversion, EndOfFileByteEndsTheData) {
  const Outcome run = convert("1 1 2 3\x1A 4 1 5 6", "0 1 0 2 0 3 0 4", 2);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read("out.txt"), records({"X1     1       0    1.00    2.00       1       0", "GR  2.00    3.00",
                                      "X1     1       0    3.00    4.00       1       0", "GR  2.00    3.00"},
                                     "1"));
  // The particle after the count changes with the number: 1 takes 로 here, where 10 takes 으로. The
  // survey warnings cover cross-section 1 alone. Its right position 2.00 equals the only x and
  // counts as inside, so just the left one is named.
  EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000) 뒤에서 데이터가 "
                           "끝났습니다. 화일에는 단면이 1개뿐입니다. 단면 2의 읽지 못한 값은 마지막으로 읽은 값이나 "
                           "0으로 썼습니다. 총 단면의 개수를 1로 하거나, 빠진 단면을 화일에 넣으십시오. 명령줄에서 총 단면의 개수를 빼면 화일의 단면을 세어 변환합니다\r\n") +
                         warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수가 1입니다. "
                                 "단면에는 점이 2개 이상 있어야 합니다. 모두 "
                                 "보기: kirvel --check c.txt n.txt 2 [too-few-points]") +
                         warning("좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 좌측 법선위치(1.00)가 "
                                 "점의 x 범위(2.00 ~ 2.00) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오."
                                 " 모두 보기: kirvel --check c.txt n.txt 2 [bank-outside]"));
}

// A normal-position file that holds nothing gives positions of 0; one that
// is missing (a mistyped name) gives no record file at all.
TEST_F(Conversion, EmptyNormalFileGivesZeroPositionsAndAMissingOneNoRecordFile) {
  write("c.txt", "1 0");
  // The local variable hides the member function of the same name, so the calls need this->.
  Outcome run = this->run("c.txt n.txt out.txt 1\n");
  // The first run creates n.txt empty and stops before touching the output file.
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(exists("out.txt"));
  EXPECT_EQ(run.err, cp949("kirvel: 좌우측 법선위치 입력화일 'n.txt'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 "
                           "확인하십시오\r\n"
                           "kirvel: 출력화일 'out.txt'은(는) 입력화일이 없어서 만들지도 비우지도 않았습니다. "
                           "입력화일명을 확인하고 다시 실행하십시오\r\n"));
  // The same answers now find the empty n.txt left by the first run, so this run writes the
  // records. The order of the two runs matters for that reason.
  run = this->run("c.txt n.txt out.txt 1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read("out.txt"), records({"X1     1       0    0.00    0.00       0       0"}, "1"));
  // With nothing read from the file there is no last value to repeat, so the message speaks of
  // zeros only.
  EXPECT_EQ(run.err, cp949("kirvel: 좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 첫째 값을 읽어야 "
                           "하는데 데이터가 끝났습니다. 이 화일에서 읽은 값이 없어 모두 0으로 썼습니다. 총 단면의 "
                           "개수(1)가 맞는지, 화일에 빠진 값이 없는지 확인하십시오\r\n"));
}

TEST_F(Conversion, ManyPointsAreAllWritten) {
  // 301 is the first count past the 300 points named in the warning and leaves a single pair on
  // the last GR line; 1000 fills its last line exactly. The points past 300 are still written, and
  // the status stays 0.
  for (const int n : {301, 1000}) {
    // Quarter values are exact in binary, so two decimals show them exactly.
    std::string coordinates = "7 ";
    coordinates += std::to_string(n);
    char line[128];
    std::snprintf(line, sizeof line, "X1     7       0    0.00    0.00%8d       0", n);
    std::vector<std::string> lines{line};
    for (int i = 0; i < n; ++i) {
      const double x = i * 0.25, y = 100 - i * 0.25;
      char pair[32];
      std::snprintf(pair, sizeof pair, " %.2f %.2f", x, y);
      coordinates += pair;
      // The first x of a line is 6 wide because GR takes the two columns before it; the other
      // values are 8 wide. The largest values fit: x reaches 249.75 and y falls to -149.75.
      std::snprintf(pair, sizeof pair, i % 5 == 0 ? "GR%6.2f%8.2f" : "%8.2f%8.2f", x, y);
      // Every fifth pair starts a new expected line, so the pair is appended only after the line
      // exists.
      if (i % 5 == 0) lines.emplace_back();
      lines.back() += pair;
    }
    const Outcome run = convert(coordinates, "0 0 0 0", 1);
    EXPECT_EQ(run.status, 0) << n;
    const std::string list = " 모두 보기: kirvel --check c.txt n.txt 1";
    // Both positions are 0, which brings the second warning: equal left and right positions count
    // as reversed.
    EXPECT_EQ(run.err,
              warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 7.000)의 점의 개수가 " + std::to_string(n) +
                      "입니다. 이 레코드를 읽는 프로그램은 한 단면에 점을 300개까지만 받을 수 있습니다. 점을 300개 "
                      "이하로 줄이거나, 변환할 때 --max-points 300을 주십시오." + list + " [over-300-points]") +
                  warning("좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 7.000)의 좌측 법선위치(0.00)가 우측 "
                          "법선위치(0.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 "
                          "않았는지 확인하십시오." + list + " [banks-reversed]"))
        << n;
    EXPECT_EQ(read("out.txt"), records(lines, "1")) << n;
  }
}

// Said once, with the input line, cross-section and station where the first
// one is, its field's columns, how many in all and what to do, as the layout
// cannot widen.
TEST_F(Conversion, ValueWiderThanItsFieldIsWrittenWholeAndReported) {
  const std::string fit = " 값이 칸에 들어가도록 입력 데이터를 고치거나, --fit 옵션을 주어 소수 자리를 줄여 쓰게 하십시오.";
  struct Case {
    const char* coordinates;
    const char* normals;
    std::vector<std::string> lines;
    std::string diagnostic;
    std::string warnings;  // the survey checks' on the same values
  };
  const std::string list = " 모두 보기: kirvel --check c.txt n.txt 2";
  // In the first case 1000.00 takes 7 characters in a field of 6, and 100000.00 and -123456.50
  // overflow theirs too: three values in two cross-sections, with the first one described. In the
  // second, 123456.78 takes 9 characters in a field of 8 and, being the only one, gets the
  // singular wording. Its columns 17 to 24 follow from 2 for X1, 6 for the whole station and 8 for
  // the thousandths.
  const std::vector<Case> cases = {
      {"1 1 1000 5\n2 1\n100000 -123456.5", "0 1 0 2 0 1 0 2",
       {"X1     1       0    1.00    2.00       1       0", "GR1000.00    5.00",
        "X1     2       0    1.00    2.00       1       0", "GR100000.00-123456.50"},
       "kirvel: 출력화일 'out.txt': 칸보다 넓은 값 3개를 그대로 써서 그 값이 있는 줄은 열이 밀렸습니다. 처음 것은 "
       "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 값 1000.00으로, GR 레코드 3~8열(6자리)의 칸보다 "
       "넓습니다. 칸보다 넓은 값이 있는 단면은 모두 2개입니다." + fit + list + " [field-too-wide]\r\n",
       warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 점의 개수가 1입니다. 단면에는 점이 2개 이상 "
               "있어야 합니다. 이 경고에 해당하는 단면은 모두 2개입니다." + list + " [too-few-points]") +
           warning("좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 1.000)의 좌측 법선위치(1.00)가 점의 x "
                   "범위(1000.00 ~ 1000.00) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오. 이 경고에 해당하는 "
                   "단면은 모두 2개입니다." + list + " [bank-outside]")},
      {"0.5 0 -12.3456 0", "0 1 0 2\n0 123456.78 0 2", 
       {"X1     0     500    1.00    2.00       0       0", "X1   -12    -346123456.78    2.00       0       0"},
       "kirvel: 출력화일 'out.txt': 칸보다 넓은 값 1개를 그대로 써서 그 값이 있는 줄은 열이 밀렸습니다. 그 값은 "
       "좌우측 법선위치 입력화일 'n.txt' 2번째 줄: 단면 2 (측점 -12.346)의 값 123456.78로, X1 레코드 17~24열(8자리)의 "
       "칸보다 넓습니다." + fit + list + " [field-too-wide]\r\n",
       warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 0.500)의 점의 개수가 0입니다. 단면에는 점이 2개 이상 "
               "있어야 합니다. 이 경고에 해당하는 단면은 모두 2개입니다." + list + " [too-few-points]") +
           warning("좌우측 법선위치 입력화일 'n.txt' 2번째 줄: 단면 2 (측점 -12.346)의 좌측 법선위치(123456.78)가 우측 "
                   "법선위치(2.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 넷째 값이 바뀌지 않았는지 "
                   "확인하십시오." + list + " [banks-reversed]")},
  };
  for (const Case& c : cases) {
    const Outcome run = convert(c.coordinates, c.normals, 2);
    // A value wider than its field makes the status 1, unlike the survey warnings, although the
    // record file is complete.
    EXPECT_EQ(run.status, 1) << c.coordinates;
    EXPECT_EQ(read("out.txt"), records(c.lines, "1")) << c.coordinates;
    // The diagnostic still has to be encoded here; the warnings were encoded when the table was
    // built.
    EXPECT_EQ(run.err, cp949(c.diagnostic) + c.warnings) << c.coordinates;
  }
}

TEST_F(Conversion, LargeRunKeepsMemoryFlat) {
  // The same sections repeated: memory must not grow with their number.
  const std::string section = "12.5 7 0 10 1 9 2 8 3 7 4 6 5 5 6 4\n";
  const std::string positions = "0 1.5 0 8.5\n";
  // Runs one conversion of the given size, checks its messages and output, and returns the peak
  // memory of the child process in KiB. The inner block closes both input files, and so flushes
  // them, before the program starts.
  auto peak_for = [&](int sections) {
    {
      // Written piece by piece: the child's peak also counts what it shares with us.
      std::ofstream coordinates(path("c.txt"), std::ios::binary), normals(path("n.txt"), std::ios::binary);
      for (int k = 0; k < sections; ++k) {
        coordinates << section;
        normals << positions;
      }
    }
    const Outcome run = this->run("c.txt n.txt out.txt\n" + std::to_string(sections) + "\n");
    EXPECT_EQ(run.status, 0);
    // The first cross-section has no station before it to repeat, so the second warning counts one
    // fewer than the first.
    const std::string n = std::to_string(sections), list = " 모두 보기: kirvel --check c.txt n.txt " + n;
    // The counts as the warnings write them, with thousands separators.
    const std::string all = sections == 10000 ? "10,000" : "100,000", but_one = sections == 10000 ? "9,999" : "99,999";
    EXPECT_EQ(run.err,
              warning("좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 12.500)의 우측 법선위치(8.50)가 점의 x "
                      "범위(0.00 ~ 6.00) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오. 이 경고에 해당하는 단면은 "
                      "모두 " + all + "개입니다." + list + " [bank-outside]") +
                  warning("좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 2 (측점 12.500)의 측점이 앞 단면의 "
                          "측점(12.500)과 같습니다. 같은 단면이 두 번 들어가지 않았는지 확인하십시오. 이 경고에 해당하는 "
                          "단면은 모두 " + but_one + "개입니다." + list + " [station-repeated]"));
    const std::string out = read("out.txt");
    std::size_t lines = 0;
    for (std::size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at + 2)) ++lines;
    // Six header lines come before the cross-sections, so 10,000 of them give 30,006 line ends. ED
    // adds none.
    EXPECT_EQ(lines, 6u + 3u * static_cast<std::size_t>(sections));
    EXPECT_TRUE(out.ends_with("\r\nED"));
    return run.peak_kib;
  };
  // Both runs fill the ring of lines (512 KiB) at least once: a smaller run
  // touches only the part of it that its lines take.
  const long small = peak_for(10000);
  const long large = peak_for(100000);
  // The skip comes after both runs, so their output has been checked under Wine too; only the
  // memory comparison is left out.
  if (windows_build()) GTEST_SKIP() << "under Wine the peak would be Wine's, not the program's";
  std::printf("peak resident set: %ld KiB for 10,000 sections, %ld KiB for 100,000\n", small, large);
  // The larger run has 90,000 more cross-sections, so 2048 KiB allows about 23 bytes for each.
  // Keeping even three doubles per cross-section would exceed that.
  EXPECT_LT(large - small, 2048) << "memory grows with the number of sections";
}

}  // namespace
}  // namespace kirvel::testing
