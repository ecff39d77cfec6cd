// `kirvel --import` as a user runs it: the examples' table and geometry file
// imported and converted into the record files committed beside them, the
// summary and the diagnostics byte for byte, and no file left behind or
// touched when it refuses.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

namespace fs = std::filesystem;

std::string committed(const char* name) {
  std::ifstream file(fs::path(KIRVEL_EXAMPLES) / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string lines(std::initializer_list<std::string_view> utf8) {
  std::string text;
  for (const std::string_view line : utf8) text += cp949(std::string(line)) + "\r\n";
  return text;
}

std::string diagnostic(std::string_view utf8) { return cp949("kirvel: " + std::string(utf8)) + "\r\n"; }

class Import : public ProgramTest {};

TEST_F(Import, TheExamplesConvertToTheirCommittedRecordFiles) {
  struct Case {
    const char* source;
    const char* records;
    std::string summary;
  };
  const Case cases[] = {
      {"survey.csv", "records.txt",
       lines({"'survey.csv'에서 단면 12개, 점 127개를 가져와 좌표 데이터 입력화일 'c.txt', 좌우측 법선위치 입력화일 "
              "'n.txt'에 썼습니다",
              "측점: 킬로미터(3.200) 12개", "다음 명령: kirvel c.txt n.txt 출력화일명"})},
      {"stream_geometry.txt", "stream_records.txt",
       lines({"'stream_geometry.txt'에서 단면 4개, 점 30개를 가져와 좌표 데이터 입력화일 'c.txt', 좌우측 법선위치 "
              "입력화일 'n.txt'에 썼습니다",
              "측점: 킬로미터 = RS × 0.001", "건너뛴 것: 구조물 1개", "다음 명령: kirvel c.txt n.txt 출력화일명"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    for (const char* name : {"c.txt", "n.txt", "out.txt"}) fs::remove(path(name));
    write(c.source, committed(c.source));
    const Outcome imported = run("", {"--import", c.source, "c.txt", "n.txt"});
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.err, "");
    EXPECT_EQ(imported.out, c.summary);
    const Outcome converted = run("", {"c.txt", "n.txt", "out.txt"});
    EXPECT_EQ(converted.status, 0);
    EXPECT_EQ(read("out.txt"), committed(c.records));
  }
}

// Feet, a UTF-8 table with its mark, markers and numbered stations: the
// record file is the one the same survey gives written by hand in metres.
TEST_F(Import, ATableInFeetGivesTheSurveyInMetres) {
  write("feet.csv", "\xEF\xBB\xBF" "측점,횡거리,지반고,비고\r\nNo.1,0,100,L\r\nNo.1,10,90,\r\nNo.1,20,100,R\r\n"
                    "NO.1+10,0,101,\r\nNO.1+10,10,91,좌안\r\nNO.1+10,30,99,우안\r\n");
  const Outcome imported =
      run("", {"--import", "feet.csv", "c.txt", "n.txt", "--units", "ft", "--station-interval=20"});
  EXPECT_EQ(imported.status, 0);
  EXPECT_EQ(imported.err, "");
  EXPECT_EQ(imported.out,
            lines({"'feet.csv'에서 단면 2개, 점 6개를 가져와 좌표 데이터 입력화일 'c.txt', 좌우측 법선위치 입력화일 "
                   "'n.txt'에 썼습니다",
                   "측점: 번호+미터(No.12+15.5, 간격 20m) 2개",
                   "거리, 표고, 법선위치를 피트에서 미터로 바꿨습니다 (× 0.3048)",
                   "다음 명령: kirvel c.txt n.txt 출력화일명"}));
  write("hand-c.txt", "0.02 3 0 30.48 3.048 27.432 6.096 30.48\n0.03 3 0 30.7848 3.048 27.7368 9.144 30.1752\n");
  write("hand-n.txt", "0 0 0 6.096\n0 3.048 0 9.144\n");
  EXPECT_EQ(run("", {"c.txt", "n.txt", "out.txt"}).status, 0);
  EXPECT_EQ(run("", {"hand-c.txt", "hand-n.txt", "hand.txt"}).status, 0);
  EXPECT_EQ(read("out.txt"), read("hand.txt"));
}

TEST_F(Import, TheNextCommandIsSafeToPaste) {
  write("t.csv", "sta,x,z,lb,rb\n1,0,5,0,1\n1,1,5,,\n");
  const Outcome imported = run("", {"--import", "t.csv", "my coord.txt", "it's.txt"});
  EXPECT_EQ(imported.status, 0);
  // As the shell of the system takes them: POSIX shells, or the Windows command prompt.
  const std::string words = windows_build() ? "\"my coord.txt\" \"it's.txt\"" : "'my coord.txt' 'it'\\''s.txt'";
  EXPECT_NE(imported.out.find(cp949("다음 명령: kirvel " + words + " 출력화일명\r\n")), std::string::npos)
      << imported.out;
}

TEST_F(Import, FindingsOfTheChecksAreCountedWithTheCommandThatListsThem) {
  write("t.csv", "sta,x,z,lb,rb\n1,0,5,0,0\n");
  const Outcome imported = run("", {"--import", "t.csv", "c.txt", "n.txt"});
  EXPECT_EQ(imported.status, 0);
  const Outcome checked = run("", {"--check", "c.txt", "n.txt"});
  const std::string warnings = cp949("검사 결과: 경고 ") +
                               std::to_string(std::count(checked.out.begin(), checked.out.end(), '\n') - 1) +
                               cp949("개. 모두 보기: kirvel --check c.txt n.txt\r\n");
  EXPECT_NE(imported.out.find(warnings), std::string::npos) << imported.out << checked.out;
}

// --fit and --max-points on a table and on a geometry file: the values that
// do not fit the field the conversion writes them in are rounded as it
// would round them (a value that cannot fit stays), the cross-sections of
// more points are thinned as it would thin them; the two files, the console
// byte for byte, and the record file the same as the conversion with the
// options makes of the files imported without them.
TEST_F(Import, FitAndMaxPointsWriteWhatTheConversionWouldWrite) {
  struct Case {
    const char* source;
    std::string bytes;
    std::vector<std::string> options;
    std::string coordinates;
    std::string normals;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      // The first offset of a GR line has 6 columns, the others 8; 1234567.5
      // fits neither its 6 columns nor, as a bank, its 8 with no decimals.
      {"t.csv",
       "sta,x,z,lb,rb\n1,1016.96,10,1020,99999.996\n1,1020,8,,\n1,1030.5,7.25,,\n1,1040,7.5,,\n"
       "1,1050,123456.78,,\n1,-135.504,8.2,,\n1,1234567,9,,\n1.5,1234567.5,3,1234567.5,1234568\n1.5,1234568,4,,\n",
       {"--fit"},
       "1 7\r\n1017 10\r\n1020 8\r\n1030.5 7.25\r\n1040 7.5\r\n1050 123456.8\r\n-135.5 8.2\r\n1234567 9\r\n"
       "1.5 2\r\n1234567.5 3\r\n1234568 4\r\n",
       "0 1020 0 1e+05\r\n0 1234568 0 1234568\r\n",
       lines({"'t.csv'에서 단면 2개, 점 9개를 가져와 좌표 데이터 입력화일 'c.txt', 좌우측 법선위치 입력화일 "
              "'n.txt'에 썼습니다",
              "측점: 킬로미터(3.200) 2개", "칸에 들어가도록 소수 자리를 줄여 쓴 값 8개 (가장 크게 바뀐 값의 차이 0.50)",
              "검사 결과: 경고 2개. 모두 보기: kirvel --check c.txt n.txt",
              "다음 명령: kirvel c.txt n.txt 출력화일명 --fit"}),
       ""},
      // Nothing to fit: the files as without --fit, and the conversion needs none.
      {"f.csv", "sta,x,z,lb,rb\n2,0,5,0,1\n2,1,4.5,,\n2,2,5,,\n", {"--fit"}, "2 3\r\n0 5\r\n1 4.5\r\n2 5\r\n",
       "0 0 0 1\r\n",
       lines({"'f.csv'에서 단면 1개, 점 3개를 가져와 좌표 데이터 입력화일 'c.txt', 좌우측 법선위치 입력화일 "
              "'n.txt'에 썼습니다",
              "측점: 킬로미터(3.200) 1개", "칸에 들어가도록 소수 자리를 줄여 쓴 값은 없습니다",
              "다음 명령: kirvel c.txt n.txt 출력화일명"}),
       ""},
      // Thinned to 5: the ends, the lowest, the points at the banks, and the
      // one that leaves the line closest; then the first offset fitted.
      {"g.txt",
       "River Reach=Brook,Upper\nType RM Length L Ch R = 1 ,1200 ,100,100,100\n#Sta/Elev= 7\n"
       " 1016.96   12.00    1018   11.00    1020    9.50    1022    8.00    1024    9.00\n"
       "    1026   11.50    1028   12.50\nBank Sta=1018,1028\n",
       {"--max-points", "5", "--fit"},
       "1.2 5\r\n1017 12\r\n1018 11\r\n1020 9.5\r\n1022 8\r\n1028 12.5\r\n",
       "0 1018 0 1028\r\n",
       lines({"단면 1 (측점 1.200)의 점 7개를 5개로 줄였습니다 (가장 큰 표고 차 0.500).",
              "'g.txt'에서 단면 1개, 점 5개를 가져와 좌표 데이터 입력화일 'c.txt', 좌우측 법선위치 입력화일 "
              "'n.txt'에 썼습니다",
              "측점: 킬로미터 = RS × 0.001", "칸에 들어가도록 소수 자리를 줄여 쓴 값 1개 (가장 크게 바뀐 값의 차이 0.04)",
              "다음 명령: kirvel c.txt n.txt 출력화일명 --fit"}),
       diagnostic("점이 5개보다 많은 단면 1개의 점을 5개로 줄였습니다. 가장 큰 표고 차는 단면 1 (측점 1.200)의 "
                  "0.500입니다.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    for (const char* name : {"c.txt", "n.txt", "plain-c.txt", "plain-n.txt", "out.txt", "plain.txt"}) {
      fs::remove(path(name));
    }
    write(c.source, c.bytes);
    std::vector<std::string> arguments = {"--import", c.source, "c.txt", "n.txt"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Outcome imported = run("", arguments);
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.out, c.out);
    EXPECT_EQ(imported.err, c.err);
    EXPECT_EQ(read("c.txt"), c.coordinates);
    EXPECT_EQ(read("n.txt"), c.normals);
    ASSERT_EQ(run("", {"--import", c.source, "plain-c.txt", "plain-n.txt"}).status, 0);
    std::vector<std::string> converted = {"plain-c.txt", "plain-n.txt", "plain.txt"};
    converted.insert(converted.end(), c.options.begin(), c.options.end());
    const Outcome plain = run("", converted);
    const Outcome fitted = run("", {"c.txt", "n.txt", "out.txt", "--fit"});
    EXPECT_EQ(fitted.status, plain.status);
    EXPECT_EQ(read("out.txt"), read("plain.txt"));
  }
}

// More points that must stay than --max-points allows: written all the
// same, as the conversion writes them, and the exit status says so.
TEST_F(Import, MorePointsThatMustStayThanAllowedAreWrittenAndSaid) {
  write("t.csv", "sta,x,z,lb,rb\n1,0,5,1,3\n1,1,4,,\n1,2,3,,\n1,3,4,,\n1,4,5,,\n");
  const Outcome imported = run("", {"--import", "t.csv", "c.txt", "n.txt", "--max-points", "2"});
  EXPECT_EQ(imported.status, 1);
  EXPECT_EQ(read("c.txt"), "1 5\r\n0 5\r\n1 4\r\n2 3\r\n3 4\r\n4 5\r\n");
  EXPECT_EQ(read("n.txt"), "0 1 0 3\r\n");
  EXPECT_EQ(imported.err,
            diagnostic("좌표 데이터 입력화일 'c.txt'에 쓴 단면 1 (측점 1.000)에는 꼭 남길 점(처음과 끝 점, 가장 낮은 점, "
                       "좌우측 법선위치 양쪽의 점)이 5개 있어 점을 2개로 줄이지 못하고 5개를 썼습니다. --max-points를 5 "
                       "이상으로 주십시오.") +
                diagnostic("점이 2개보다 많은 단면 1개의 점을 줄였습니다. 가장 큰 표고 차는 단면 1 (측점 1.000)의 "
                           "0.000입니다."));
}

// Whatever stops it, the files it created are gone and the line says where.
TEST_F(Import, AFailureLeavesNoFileBehind) {
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> options;
    std::string err;
  };
  const Case cases[] = {
      {"a value not a number", "측점,거리,표고,좌안,우안\n3.2,0,1,0,1\n3.2,1,4x\n", {},
       diagnostic("가져올 화일 's' 3번째 줄 3번째 칸: 숫자가 아닌 '4x'이(가) 있습니다. 그 값을 숫자로 고치십시오")},
      {"a header not mapped", cp949("측점,폭,높이\r\n"), {},
       diagnostic("가져올 화일 's' 1번째 줄 1번째 칸: 머리줄 '측점', '폭', '높이'에서 찾지 못한 열이 있습니다: 거리, "
                  "횡거리, offset, x 중 하나; 표고, 지반고, elevation, elev, y, z 중 하나. 머리줄의 이름을 고치거나 "
                  "--columns 측점,거리,표고처럼 열을 지정하십시오")},
      {"a bank missing", "측점,거리,표고,비고\n3.2,0,1,좌\n3.2,1,1\n3.4,0,1,L\n3.4,1,1,R\n", {},
       diagnostic("가져올 화일 's' 2번째 줄 1번째 칸: 측점 '3.2'의 단면에 우측 법선위치가 없습니다. 좌안·우안 열의 값, "
                  "비고 열의 표시(좌안, 우안) 또는 --banks 표로 주십시오")},
      {"several reaches",
       "River Reach=A,B\nType RM Length L Ch R = 1 ,100\n#Sta/Elev= 1\n       0       1\nBank Sta=0,0\n"
       "River Reach=C,D\nType RM Length L Ch R = 1 ,90\n#Sta/Elev= 1\n       0       1\nBank Sta=0,0\n"
       "Type RM Length L Ch R = 1 ,80\n#Sta/Elev= 1\n       0       1\nBank Sta=0,0\n",
       {},
       diagnostic("가져올 화일 's'에 구간이 여럿 있습니다: 'A,B'(단면 1개), 'C,D'(단면 2개). --reach 하천,구간 또는 "
                  "--reach all로 가져올 구간을 지정하십시오")},
      {"a pair count past its block",
       "River Reach=A,B\nType RM Length L Ch R = 1 ,100\n#Sta/Elev= 3\n       0       1       2       1\nBank Sta=0,2\n",
       {},
       diagnostic("가져올 화일 's' 3번째 줄 12번째 열: #Sta/Elev의 점 3개 중 2개만 있습니다. 점의 개수와 값을 "
                  "확인하십시오")},
      {"an empty source", "\r\n\r\n", {},
       diagnostic("가져올 화일 's'에서 가져올 단면을 하나도 찾지 못해 아무것도 쓰지 않았습니다")},
      {"a bank table out of order", "측점,거리,표고\n3.2,0,1\n3.3,0,1\n", {"--banks", "b"},
       diagnostic("좌우측 법선위치 표 'b' 3번째 줄 1번째 칸: 측점 '3.4'의 줄이 있는데 측점 '3.3'의 단면이 올 "
                  "차례입니다. 법선위치 표의 줄을 점의 표의 단면과 같은 순서로 두십시오")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("s", c.source);
    write("b", "측점,좌안,우안\n3.2,0,1\n3.4,0,1\n");
    std::vector<std::string> arguments = {"--import", "s", "c.txt", "n.txt"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Outcome outcome = run("", arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_FALSE(exists("c.txt"));
    EXPECT_FALSE(exists("n.txt"));
  }
}

// A code page 949 table's names, on a UTF-8 console: decoded, never shown as raw bytes.
TEST_F(Import, TheTablesTextsReachAUtf8ConsoleAsKorean) {
  if (windows_build()) GTEST_SKIP() << "Wine keeps the caller's locale";
  run_in_locale("C.UTF-8");
  write("s.csv", cp949("측점,폭,높이\r\n"));
  const Outcome outcome = run("", {"--import", "s.csv", "c.txt", "n.txt"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err.substr(0, outcome.err.find(':', 8)), "kirvel: 가져올 화일 's.csv' 1번째 줄 1번째 칸");
  EXPECT_NE(outcome.err.find("머리줄 '측점', '폭', '높이'에서"), std::string::npos) << outcome.err;
}

// Stopped while it waits for more of its source (a pipe), it removes what it made.
TEST_F(Import, AnInterruptRemovesTheFilesItMade) {
  if (windows_build()) GTEST_SKIP() << "named pipes and signals are a Linux build's";
  ASSERT_EQ(mkfifo(path("source").c_str(), 0600), 0);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(path("").c_str()) != 0) _exit(126);
    const int err = ::open("err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || dup2(err, 2) < 0) _exit(126);
    set_program_locale();
    exec_program({"--import", "source", "c.txt", "n.txt"});
  }
  ASSERT_GT(child, 0);
  const int source = ::open(path("source").c_str(), O_WRONLY);
  ASSERT_GE(source, 0);
  const std::string start = "sta,x,z,lb,rb\n1,0,5,0,1\n";
  EXPECT_EQ(::write(source, start.data(), start.size()), static_cast<ssize_t>(start.size()));
  for (int waited = 0; waited < 1000 && !exists("n.txt"); ++waited) usleep(10'000);
  EXPECT_TRUE(exists("n.txt"));
  usleep(100'000);  // reading the source, and waiting there
  EXPECT_EQ(kill(child, SIGINT), 0);
  // Should the signal come before the read, the end of the source lets it see the stop.
  ::close(source);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
  EXPECT_EQ(read("err"), diagnostic("중단 신호를 받아 가져오기를 멈추고 이번에 만든 좌표 데이터 입력화일과 좌우측 "
                                    "법선위치 입력화일을 지웠습니다. 다시 실행하십시오"));
  EXPECT_FALSE(exists("c.txt"));
  EXPECT_FALSE(exists("n.txt"));
}

TEST_F(Import, AnExistingNameIsLeftAsItWas) {
  write("s.csv", "sta,x,z,lb,rb\n1,0,5,0,1\n");
  struct Case {
    const char* taken;
    std::string err;
  };
  const Case cases[] = {
      {"c.txt", diagnostic("좌표 데이터 입력화일 'c.txt'이(가) 이미 있으므로 그대로 두고 아무것도 쓰지 않았습니다. "
                           "새 화일명을 주십시오")},
      {"n.txt", diagnostic("좌우측 법선위치 입력화일 'n.txt'이(가) 이미 있으므로 그대로 두고 아무것도 쓰지 "
                           "않았습니다. 새 화일명을 주십시오")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken);
    for (const char* name : {"c.txt", "n.txt"}) fs::remove(path(name));
    write(c.taken, "what was there\r\n");
    const Outcome outcome = run("", {"--import", "s.csv", "c.txt", "n.txt"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_EQ(read(c.taken), "what was there\r\n");
    EXPECT_FALSE(exists(std::string(c.taken) == "c.txt" ? "n.txt" : "c.txt"));
  }
}

TEST_F(Import, OptionsItCannotTakeAreRefusedAndNoFileIsLeft) {
  write("s.csv", "sta,x,z,lb,rb\n1,0,5,0,1\n");
  struct Case {
    std::vector<std::string> option;
    std::string err;
  };
  const Case cases[] = {
      {{"--units", "m"}, diagnostic("옵션 '--units'의 값 'm'은(는) 쓸 수 없습니다. ft(피트)만 줄 수 있습니다. 도움말: "
                                    "kirvel --help")},
      {{"--station-interval", "-20"},
       diagnostic("옵션 '--station-interval'의 값 '-20'은(는) 쓸 수 없습니다. 0보다 큰 간격을 미터로 주십시오 "
                  "(예: 20). 도움말: kirvel --help")},
      {{"--station-scale", "0"},
       diagnostic("옵션 '--station-scale'의 값 '0'은(는) 쓸 수 없습니다. 0보다 큰 수를 주십시오 (예: 0.001). 도움말: "
                  "kirvel --help")},
      {{"--reach", "all"},
       diagnostic("옵션 '--reach'은(는) 하천 모형의 지형 화일에만 쓰는데 가져올 화일 's.csv'은(는) 점의 표이므로 "
                  "아무것도 쓰지 않았습니다. 그 옵션을 빼고 다시 실행하십시오. 도움말: kirvel --help")},
      {{"--max-points", "1"},
       diagnostic("옵션 '--max-points'의 값 '1'은(는) 쓸 수 없습니다. 2부터 300까지의 정수를 주십시오. 도움말: "
                  "kirvel --help")},
      {{"--max-points=301"},
       diagnostic("옵션 '--max-points'의 값 '301'은(는) 쓸 수 없습니다. 2부터 300까지의 정수를 주십시오. 도움말: "
                  "kirvel --help")},
      {{"--columns", "sta,x"},
       diagnostic("옵션 '--columns'의 값 'sta,x'은(는) 쓸 수 없습니다. 측점,거리,표고 또는 측점,거리,표고,좌안,우안의 "
                  "열을 머리줄의 이름이나 1부터 센 번호로 주십시오. 도움말: kirvel --help")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option[0]);
    fs::remove(path("c.txt"));
    std::vector<std::string> arguments = {"--import", "s.csv", "c.txt", "n.txt"};
    arguments.insert(arguments.end(), c.option.begin(), c.option.end());
    const Outcome outcome = run("", arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, c.err);
    EXPECT_FALSE(exists("c.txt"));
  }
}

}  // namespace
}  // namespace kirvel::testing
