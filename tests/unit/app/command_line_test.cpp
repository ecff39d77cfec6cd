// The command line: --help and --version answer and exit; three names and N
// convert without the dialogue, exactly as the dialogue would with the same
// answers; without N the cross-sections are counted; anything else is a
// usage error that touches neither the console input nor any file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/console.h"
#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

namespace fs = std::filesystem;

// What a request runs, in words a test can compare.
std::string what(const app::Request& request) {
  if (request.command == nullptr) return "refused";
  if (!request.command->option.empty()) return std::string(request.command->option);
  return request.command->least == 0 ? "dialogue" : "convert";
}

TEST(ParseArguments, PicksOneEntryAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> arguments;
    std::string what;
    std::size_t operands;
    std::string_view unknown;
    std::string missing;  // UTF-8
  };
  const Case cases[] = {
      {{}, "dialogue", 0, "", ""},
      {{"--help"}, "--help", 0, "", ""},
      {{"--version"}, "--version", 0, "", ""},
      {{"c.txt", "n.txt", "out.txt"}, "convert", 3, "", ""},
      {{"c.txt", "n.txt", "out.txt", "12"}, "convert", 4, "", ""},
      {{"c.txt", "n.txt", "out.txt", "abc"}, "convert", 4, "", ""},  // N is the conversion's to refuse
      {{"-h"}, "-h", 0, "", ""},
      {{"/?"}, "/?", 0, "", ""},
      {{"-h", "n.txt", "out.txt"}, "refused", 0, "n.txt", ""},       // -h is --help, which takes nothing
      {{"./-h", "n.txt", "out.txt"}, "convert", 3, "", ""},          // a name that starts with a dash
      {{"/?x", "n.txt", "out.txt"}, "convert", 3, "", ""},           // only /? itself is an option
      {{"-x"}, "refused", 0, "-x", ""},
      {{"-"}, "refused", 0, "-", ""},
      {{"c.txt"}, "refused", 0, "", "좌우측 법선위치 입력화일명이 없습니다"},
      {{"c.txt", "n.txt"}, "refused", 0, "", "출력화일명이 없습니다"},
      {{""}, "refused", 0, "", "좌우측 법선위치 입력화일명이 없습니다"},
      {{"c.txt", "n.txt", "out.txt", "1", "2"}, "refused", 0, "2", ""},
      {{"--HELP"}, "refused", 0, "--HELP", ""},
      {{"--help="}, "refused", 0, "--help=", ""},
      {{"--hel"}, "refused", 0, "--hel", ""},
      {{"--"}, "refused", 0, "--", ""},
      {{"--help", "extra"}, "refused", 0, "extra", ""},
      {{"--version", "--help"}, "refused", 0, "--help", ""},
      {{"c.txt", "--help"}, "refused", 0, "--help", ""},            // not an option of the conversion
      {{"c.txt", "n.txt", "out.txt", "--fitt"}, "refused", 0, "--fitt", ""},
      {{"c.txt", "n.txt", "out.txt", "-5"}, "convert", 4, "", ""},  // one dash: N, refused by the conversion
      {{"--export", "r.txt", "t.csv"}, "--export", 2, "", ""},
      {{"--export", "r.txt"}, "refused", 0, "", "표 화일명이 없습니다"},
      {{"--export"}, "refused", 0, "", "출력화일명이 없습니다"},
      {{"--export", "r.txt", "t.csv", "more"}, "refused", 0, "more", ""},
      {{"--import", "s.csv", "c.txt", "n.txt"}, "--import", 3, "", ""},
      {{"--import", "s.csv", "--units", "ft", "c.txt", "--reach=all", "n.txt"}, "--import", 3, "", ""},
      {{"--import"}, "refused", 0, "", "가져올 화일명이 없습니다"},
      {{"--import", "s.csv"}, "refused", 0, "", "좌표 데이터 입력화일명이 없습니다"},
      {{"--import", "s.csv", "c.txt"}, "refused", 0, "", "좌우측 법선위치 입력화일명이 없습니다"},
      {{"--import", "s.csv", "c.txt", "n.txt", "x"}, "refused", 0, "x", ""},
      {{"--import", "s.csv", "c.txt", "n.txt", "--fit"}, "--import", 3, "", ""},
      {{"--import", "s.csv", "c.txt", "n.txt", "--strict"}, "refused", 0, "--strict", ""},  // the conversion's alone
      {{"c.txt", "n.txt", "out.txt", "--units=ft"}, "refused", 0, "--units=ft", ""},   // the import's, not the conversion's
  };
  for (const Case& c : cases) {
    const app::Request request = app::parse_arguments(c.arguments);
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0] + " (" +
                                                                    std::to_string(c.arguments.size()) + ")";
    EXPECT_EQ(what(request), c.what) << shown;
    EXPECT_EQ(request.operands.size(), c.operands) << shown;
    EXPECT_EQ(request.unknown, c.unknown) << shown;
    EXPECT_EQ(std::string(request.missing), c.missing.empty() ? "" : cp949(c.missing)) << shown;
  }
}

// A conversion's options and the listing's, wherever they come after the
// first argument; the options given, in order, or why they were refused.
TEST(ParseArguments, TakesTheOptionsOfAConversionAndOfTheListing) {
  struct Case {
    std::vector<std::string> arguments;
    std::string what;
    std::size_t operands;
    std::string options;      // the names given, in order
    std::string_view refused;  // an argument not understood, or an option given twice
  };
  const Case cases[] = {
      {{"c.txt", "n.txt", "out.txt", "--fit"}, "convert", 3, "--fit", ""},
      {{"c.txt", "n.txt", "out.txt", "12", "--strict", "--fit"}, "convert", 4, "--strict --fit", ""},
      {{"c.txt", "--fit", "n.txt", "out.txt"}, "convert", 3, "--fit", ""},  // among the operands
      {{"c.txt", "n.txt", "out.txt", "--fit=x"}, "refused", 0, "", "--fit=x"},  // takes no value
      {{"c.txt", "n.txt", "out.txt", "--fit="}, "refused", 0, "", "--fit="},
      {{"c.txt", "n.txt", "out.txt", "--strict", "--strict"}, "refused", 0, "", "--strict"},
      // The first argument names the command: no command is called --fit.
      {{"--fit", "c.txt", "n.txt", "out.txt"}, "refused", 0, "", "--fit"},
      {{"--check", "c.txt", "n.txt", "--strict"}, "--check", 2, "--strict", ""},
      {{"--check", "--strict", "c.txt", "n.txt", "3"}, "--check", 3, "--strict", ""},
      {{"--check", "c.txt", "n.txt", "--fit"}, "refused", 0, "", "--fit"},  // the listing writes nothing to fit
      {{"--preview", "out.txt", "--strict"}, "refused", 0, "", "--strict"},
      // The import fits and thins what it writes as a conversion would.
      {{"--import", "s.csv", "c.txt", "n.txt", "--fit", "--max-points", "40"}, "--import", 3, "--fit --max-points", ""},
      {{"--import", "s.csv", "--max-points=40", "c.txt", "n.txt"}, "--import", 3, "--max-points", ""},
      {{"--import", "s.csv", "c.txt", "n.txt", "--fit", "--fit"}, "refused", 0, "", "--fit"},
      {{"--import", "s.csv", "c.txt", "n.txt", "--fit=x"}, "refused", 0, "", "--fit=x"},
  };
  for (const Case& c : cases) {
    const app::Request request = app::parse_arguments(c.arguments);
    const std::string shown = c.arguments[0] + " (" + std::to_string(c.arguments.size()) + ")";
    EXPECT_EQ(what(request), c.what) << shown;
    EXPECT_EQ(request.operands.size(), c.operands) << shown;
    std::string names;
    for (const app::Option& option : request.options.given()) {
      if (!names.empty()) names += ' ';
      names.append(option.name);
    }
    EXPECT_EQ(names, c.options) << shown;
    EXPECT_EQ(request.option_twice.empty() ? request.unknown : request.option_twice, c.refused) << shown;
  }
}

TEST(ParseSectionCount, TakesASignAndDecimalDigitsInTheInt32Range) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"48", 48},
      {"+48", 48},
      {"-3", -3},
      {"010", 10},  // decimal, unlike the dialogue's octal 010
      {"0000000000000000000007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"5\n", std::nullopt},
      {"1e3", std::nullopt},
      {"12.0", std::nullopt},
      {"0x10", std::nullopt},
      {"abc", std::nullopt},
      {"\xEF\xBC\x95", std::nullopt},  // a full-width 5
  };
  for (const Case& c : cases) EXPECT_EQ(app::parse_section_count(c.text), c.value) << c.text;
}

TEST(ConsoleClosesWithProgram, OnlyWhenTheConsoleIsItsAloneAndNothingIsRedirected) {
  struct Case {
    std::uint32_t processes;
    bool input_is_console;
    bool output_is_console;
    bool closes;
  };
  const Case cases[] = {
      {1, true, true, true},     // a double-click
      {2, true, true, false},    // from cmd.exe or PowerShell
      {3, true, true, false},
      {0, true, true, false},    // no console list: no console to keep
      {1, false, true, false},   // input from a file
      {1, true, false, false},   // output into a file or a pipe
      {1, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::console_closes_with_program(c.processes, c.input_is_console, c.output_is_console), c.closes)
        << c.processes << c.input_is_console << c.output_is_console;
  }
}

class CommandLine : public ProgramTest {
 protected:
  // An answer that would create three files if the dialogue ran.
  static constexpr std::string_view kConsole = "in1.txt in2.txt out0.txt\n1\n";

  void expect_no_files() const {
    for (const char* name : {"in1.txt", "in2.txt", "out0.txt", "out.txt"}) EXPECT_FALSE(exists(name)) << name;
  }
};

TEST_F(CommandLine, HelpShowsTheUsageInCodePage949AndExitsZero) {
  const Outcome outcome = run(kConsole, {"--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, cp949("사용법: kirvel [--help | --version]\r\n"
                               "        kirvel 좌표화일 법선위치화일 출력화일 [N] [변환 옵션]\r\n"
                               "        kirvel --check 좌표화일 법선위치화일 [N] [--strict]\r\n"
                               "        kirvel --preview 출력화일 [미리보기화일] [--same-scale] [--units ft]\r\n"
                               "        kirvel --import 가져올화일 좌표화일 법선위치화일 [가져오기 옵션]\r\n"
                               "        kirvel --export 출력화일 표화일\r\n"
                               "\r\n"
                               "하천 횡단면 측량 데이터를 고정 칸 레코드의 출력화일로 바꿉니다.\r\n"
                               "인자 없이 실행하면 다음 네 가지를 차례로 묻습니다.\r\n"
                               "  1. 좌표 데이터 입력화일명: 단면마다 측점(km), 점의 개수, 점마다 x y(m)\r\n"
                               "  2. 좌우측 법선위치 입력화일명: 단면마다 값 네 개 (둘째가 좌측, 넷째가 우측)\r\n"
                               "  3. 출력화일명: 있으면 비우고 새로 씁니다\r\n"
                               "  4. 총 단면의 개수 N\r\n"
                               "\r\n"
                               "화일명 셋과 N을 인자로 주면 묻지 않고 바로 변환합니다. N은 부호와 10진\r\n"
                               "숫자로만 씁니다 (예: 48). N을 빼면 좌표 데이터 입력화일의 단면을 세어 그\r\n"
                               "수만큼 변환하므로, 좌표 데이터 입력화일은 두 번 읽을 수 있는 일반 화일이어야\r\n"
                               "합니다 (파이프나 장치는 안 됩니다). 빈칸이 든 화일명은 따옴표로 묶으십시오.\r\n"
                               "\r\n"
                               "옵션:\r\n"
                               "  --preview  출력화일의 단면을 그린 미리보기(HTML)를 씁니다\r\n"
                               "  --check    두 입력화일을 검사만 하고 경고와 오류를 모두 보입니다\r\n"
                               "  --import   측량 표(CSV)나 하천 모형의 지형 화일에서 두 입력화일을 만듭니다\r\n"
                               "  --export   출력화일의 점을 표(CSV)로 씁니다\r\n"
                               "  --help     이 도움말을 보이고 끝냅니다\r\n"
                               "  --version  버전을 보이고 끝냅니다\r\n"
                               "\r\n"
                               "변환 옵션 (화일명 뒤 어디에나):\r\n"
                               "  --fit           칸보다 넓은 값은 칸에 들어가도록 소수 자리를 줄여 씁니다\r\n"
                               "  --max-points K  점이 K개(2~300)보다 많은 단면은 점을 K개로 줄입니다\r\n"
                               "  --strict        경고가 하나라도 있으면 종료 코드 1로 끝냅니다\r\n"
                               "미리보기 옵션: --same-scale 모든 그림을 같은 축척으로, --units ft 축을 피트로\r\n"
                               "가져오기 옵션: --columns, --station-interval, --banks, --reach,\r\n"
                               "  --station-scale, --units ft, --fit, --max-points K (자세한 설명을 보십시오)\r\n"
                               "\r\n"
                               "종료 코드: 0 알릴 것 없음, 1 메시지를 냄, 2 잘못된 인자\r\n") +
                             // Where the manual and the guide are: installed beside the program,
                             // or in the zip beside kirvel.exe.
                             (windows_build() ? cp949("자세한 설명: kirvel.exe와 같은 폴더의 readme.txt\r\n")
                                              : cp949("자세한 설명: man -L ko kirvel\r\n"
                                                      "사용 안내서: /usr/share/doc/kirvel/guide.ko.md\r\n")));
  // Every line fits an 80-column console: a code page 949 syllable takes two
  // bytes and two columns.
  for (std::size_t start = 0, end; (end = outcome.out.find("\r\n", start)) != std::string::npos; start = end + 2) {
    EXPECT_LT(end - start, 80u) << outcome.out.substr(start, end - start);
  }
  EXPECT_EQ(outcome.err, "");
  expect_no_files();
}

TEST_F(CommandLine, VersionShowsTheProjectVersionAndExitsZero) {
  const Outcome outcome = run(kConsole, {"--version"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "kirvel " KIRVEL_VERSION "\r\n");
  EXPECT_EQ(outcome.err, "");
  expect_no_files();
}

TEST_F(CommandLine, UsageErrorsSayWhatIsWrongInOneLineAndExitTwo) {
  write("c.txt", "0.5 1 0 10\n");
  write("n.txt", "0 1 0 2\n");
  fs::create_directory(path("folder"));
  const std::string see_help = ". 도움말: kirvel --help\r\n";
  const std::string bad_count = "'은(는) 쓸 수 없습니다. -2,147,483,648부터 2,147,483,647까지의 정수를 10진 숫자로만 주십시오";
  struct Case {
    std::vector<std::string> arguments;
    std::string diagnostic;  // UTF-8, without "kirvel: " and the pointer to --help
  };
  const Case cases[] = {
      {{"--help", "--frobnicate"}, "알 수 없는 인자 '--frobnicate'입니다. 도움말: kirvel --help\r\n"},
      {{"c.txt", "n.txt", "out.txt", "1", "extra"}, "알 수 없는 인자 'extra'입니다. 도움말: kirvel --help\r\n"},
      {{"c.txt"}, "좌우측 법선위치 입력화일명이 없습니다" + see_help},
      {{"c.txt", "n.txt"}, "출력화일명이 없습니다" + see_help},
      {{"c.txt", "n.txt", "out.txt", "abc"}, "총 단면의 개수로 준 'abc" + bad_count + see_help},
      {{"c.txt", "n.txt", "out.txt", "1e3"}, "총 단면의 개수로 준 '1e3" + bad_count + see_help},
      {{"c.txt", "n.txt", "out.txt", ""}, "총 단면의 개수로 준 '" + bad_count + see_help},
      {{"c.txt", "n.txt", "out.txt", "2147483648"}, "총 단면의 개수로 준 '2147483648" + bad_count + see_help},
      {{"c.txt", "n.txt", "out.txt", "+-1"}, "총 단면의 개수로 준 '+-1" + bad_count + see_help},
      {{"folder", "n.txt", "out.txt"},
       "좌표 데이터 입력화일 'folder'이(가) 일반 화일이 아니어서 단면을 미리 셀 수 없습니다. 총 단면의 개수를 함께 "
       "주십시오" + see_help},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(kConsole, c.arguments);
    EXPECT_EQ(outcome.status, 2) << c.arguments.back();
    EXPECT_EQ(outcome.out, "") << c.arguments.back();
    EXPECT_EQ(outcome.err, cp949("kirvel: " + c.diagnostic)) << c.arguments.back();
    expect_no_files();
  }
  EXPECT_EQ(read("c.txt"), "0.5 1 0 10\n");
}

TEST_F(CommandLine, APipeIsNotCountedAndNothingIsOpened) {
  if (windows_build()) GTEST_SKIP() << "a named pipe is a POSIX file";
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  write("n.txt", "");
  const Outcome refused = run(kConsole, {"fifo", "n.txt", "out.txt"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, cp949("kirvel: 좌표 데이터 입력화일 'fifo'이(가) 일반 화일이 아니어서 단면을 미리 셀 수 "
                               "없습니다. 총 단면의 개수를 함께 주십시오. 도움말: kirvel --help\r\n"));
  EXPECT_FALSE(exists("out.txt"));
}

TEST_F(CommandLine, NamesAreTakenWholeFromTheArguments) {
  // Arguments are UTF-8 here, and so are the names Linux and Wine store.
  const fs::path folder = path("");
  auto put = [&](const std::string& name, std::string_view bytes) {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  };
  auto get = [&](const std::string& name) {
    std::ostringstream bytes;
    bytes << std::ifstream(folder / name, std::ios::binary).rdbuf();
    return bytes.str();
  };
  const std::string coordinates = "단면 좌표.txt";  // a blank the dialogue could not take
  const std::string records = "결과ก.txt";        // ก is no code page 949 character
  put(coordinates, "0.5 1 0 10\r\n");
  put("n.txt", "0 2.5 0 7.5\r\n");
  Outcome outcome = run("", {coordinates, "n.txt", records, "1"});
  EXPECT_EQ(outcome.status, 0);
  // The command that lists the findings quotes the name with its blank, as
  // the system's shell takes it.
  const std::string name = windows_build() ? cp949(coordinates) : coordinates;
  const std::string mark = windows_build() ? "\"" : "'";
  const std::string list = cp949(" 모두 보기: kirvel --check ") + mark + name + mark + " n.txt 1";
  EXPECT_EQ(outcome.err,
            cp949("kirvel: 경고: 좌표 데이터 입력화일 '") + name +
                cp949("' 1번째 줄: 단면 1 (측점 0.500)의 점의 개수가 1입니다. 단면에는 점이 2개 이상 있어야 합니다."
                      "") + list + " [too-few-points]\r\n" +
                cp949("kirvel: 경고: 좌우측 법선위치 입력화일 'n.txt' 1번째 줄: 단면 1 (측점 0.500)의 좌측 법선위치(2.50)가 "
                      "점의 x 범위(0.00 ~ 0.00) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오.") + list +
                " [bank-outside]\r\n");
  EXPECT_EQ(get(records), headers("1") + "X1     0     500    2.50    7.50       1       0\r\nGR  0.00   10.00\r\nED");

  // Quoted as typed: on Windows in code page 949, like all the rest. The
  // input is missing, so the record file is left as it was.
  const std::string written = get(records);
  outcome = run("", {"없는 화일.txt", "n.txt", records, "0"});
  EXPECT_EQ(outcome.status, 1);
  const std::string shown = windows_build() ? cp949("없는 화일.txt") : "없는 화일.txt";
  const std::string records_shown = windows_build() ? cp949("결과?.txt") : records;  // ? for what code page 949 lacks
  EXPECT_EQ(outcome.err, cp949("kirvel: 좌표 데이터 입력화일 '") + shown + cp949("'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오\r\n") +
                             cp949("kirvel: 출력화일 '") + records_shown +
                             cp949("'은(는) 입력화일이 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하고 다시 "
                                   "실행하십시오\r\n"));
  EXPECT_TRUE(fs::exists(folder / "없는 화일.txt"));
  EXPECT_EQ(get(records), written);
}

TEST_F(CommandLine, ARefusedArgumentIsQuotedAsTyped) {
  // Wine hands a program its arguments through the Unix locale's encoding, so
  // code page 949 bytes do not reach kirvel.exe as typed.
  if (windows_build()) GTEST_SKIP() << "under Wine the arguments are re-encoded before kirvel.exe sees them";
  const std::string hangul = cp949("--좌표.txt");
  const Outcome outcome = run(kConsole, {hangul});
  EXPECT_EQ(outcome.status, 2);
  std::string expected = cp949("kirvel: 알 수 없는 인자 '");
  expected.append(hangul).append(cp949("'입니다. 도움말: kirvel --help\r\n")).append(usage());
  EXPECT_EQ(outcome.err, expected);
  expect_no_files();
}

// The command a warning suggests is there to be pasted at a prompt: it
// gives the program the same names and runs nothing else. On POSIX systems
// names are in single quotes; on Windows a name with $ (which PowerShell
// expands in double quotes) leaves the command out.
TEST_F(CommandLine, ASuggestedCommandRunsNothingWhenPasted) {
  const std::string coordinates = "c$(touch PWNED).txt", normals = "it's n.txt";
  write(coordinates, "1 2 0 10 10 10\n1 2 0 10 10 10\n");
  write(normals, "0 2 0 8 0 2 0 8\n");
  const Outcome outcome = run("", {coordinates, normals, "out.txt", "2"});
  EXPECT_EQ(outcome.status, 0);
  const std::string list = windows_build()
                               ? "모두 보려면 kirvel --check 다음에 좌표 데이터 입력화일명, 좌우측 법선위치 입력화일명, "
                                 "총 단면의 개수(2)를 차례로 주십시오."
                               : "모두 보기: kirvel --check 'c$(touch PWNED).txt' 'it'\\''s n.txt' 2";
  EXPECT_EQ(outcome.err, warning("좌표 데이터 입력화일 'c$(touch PWNED).txt' 2번째 줄: 단면 2 (측점 1.000)의 측점이 앞 "
                                 "단면의 측점(1.000)과 같습니다. 같은 단면이 두 번 들어가지 않았는지 확인하십시오."
                                 " " + list + " [station-repeated]"));
  EXPECT_FALSE(exists("PWNED"));
  if (windows_build()) return;

  // Pasted into sh, with this kirvel first on PATH.
  const std::string start = cp949("모두 보기: "), end = " [";
  const std::size_t from = outcome.err.find(start) + start.size();
  ASSERT_NE(from, std::string::npos + start.size());
  write("pasted.sh", outcome.err.substr(from, outcome.err.find(end, from) - from) + "\n");
  std::filesystem::create_directory(path("bin"));
  std::filesystem::create_symlink(program_file(), path("bin/kirvel"));
  const std::string shell = "cd '" + path("").string() + "' && PATH=\"$PWD/bin:$PATH\" sh pasted.sh >pasted.out 2>&1";
  const int status = std::system(shell.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;  // a warning: exit status 1
  EXPECT_FALSE(exists("PWNED"));
  const Outcome check = run("", {"--check", coordinates, normals, "2"});
  EXPECT_EQ(check.err, "");
  EXPECT_EQ(read("pasted.out"), check.out);
  EXPECT_NE(check.out.find(cp949("'c$(touch PWNED).txt' 2번째 줄")), std::string::npos) << check.out;
}

// A C1 control (U+0080 to U+009F) in a name from the Windows command line,
// which is UTF-8, goes out escaped wherever it goes. Elsewhere what goes into
// a pipe is the bytes as given (only control bytes escaped): a UTF-8
// terminal gets them escaped (see terminal_test.cpp).
TEST_F(CommandLine, C1ControlsInArgumentsAreEscapedWhereTheyAreReadAsUtf8) {
  for (const std::string control : {"\xC2\x85", "\xC2\x9B"}) {
    const Outcome outcome = run("", {"--frob" + control + "2J"});
    EXPECT_EQ(outcome.status, 2);
    std::string shown = control;
    if (windows_build()) shown = control == "\xC2\x85" ? "\\xc2\\x85" : "\\xc2\\x9b";
    EXPECT_EQ(outcome.err, cp949("kirvel: 알 수 없는 인자 '--frob") + shown + cp949("2J'입니다. 도움말: kirvel --help\r\n") +
                               usage());
    expect_no_files();
  }
}

// The same conversion asked for in the dialogue and on the command line.
class SameAsDialogue : public ProgramTest {
 protected:
  // Console input a command-line run must not read.
  static constexpr std::string_view kConsoleUnread = "unread.txt unread.txt unread.txt 1\n";

  struct Files {
    std::string coordinates;  // absent when empty and `missing`
    std::string normals;
    bool normals_missing = false;
    std::string records_name = "out.txt";
  };

  void prepare(const Files& files) {
    fs::remove(path("out.txt"));
    fs::remove(path("typo.txt"));
    write("c.txt", files.coordinates);
    if (!files.normals_missing) write("n.txt", files.normals);
  }
};

TEST_F(SameAsDialogue, RecordFileDiagnosticsAndStatusAreTheDialogues) {
  struct Case {
    const char* what;
    Files files;
    std::string sections;
    int status;
    // Only the dialogue reads a count with a leading zero as octal, and warns.
    std::string dialogue_warning{};
  };
  const std::string normals12 = "0 2.5 0 7.5\n0 1 0 8\n";
  const Case cases[] = {
      {"typical", {"1.000 7 0 12.5 1.25 12.125 3 11.875 4.5 10 6 9.995 7.5 10.005 12.345 12\r\n"
                   "1.125 3 0 11 4 9.5 8 11.2\r\n", "0 1.25 0 12.345\r\n0 0 0 8\r\n"}, "2", 0},
      {"worked example", {"0.5 3 0 10 5 9 10 10 0.525 2 0 11 8 11", "0 2.5 0 7.5 0 1 0 8"}, "2", 0},
      {"data running out", {"0.5 3 0 10 5 9 10 10 0.525 2 0 11", normals12}, "4", 1},
      {"no number where a point count should be", {"0.5 x 0 10", normals12}, "2", 1},
      {"N zero", {"0.5 3 0 10 5 9 10 10", normals12}, "0", 0},
      {"N negative", {"0.5 3 0 10 5 9 10 10", normals12}, "-7", 0},
      {"N with a plus sign", {"0.5 3 0 10 5 9 10 10", normals12}, "+1", 0},
      {"N with leading zeros", {"0.5 3 0 10 5 9 10 10 0.525 2 0 11 8 11", normals12}, "002", 0,
       warning("총 단면의 개수 '002'은(는) 0으로 시작하므로 8진수로 읽어 2입니다. 10진수라면 앞의 0을 지우십시오. 모두 "
               "보기: kirvel --check c.txt n.txt 2 [count-leading-zero]")},
      {"overflow", {"1234.5 2 1000 5 0 100000", normals12}, "1", 1},
      {"missing input", {"0.5 1 0 10", "", true}, "1", 1},
      {"record file is an input", {"0.5 1 0 10", normals12, false, "c.txt"}, "1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string normals = c.files.normals_missing ? "typo.txt" : "n.txt";
    prepare(c.files);
    const Outcome dialogue = run("c.txt " + normals + " " + c.files.records_name + "\n" + c.sections + "\n");
    expect_dialogue(dialogue.out);
    EXPECT_EQ(dialogue.status, c.status);
    const std::string records = read(c.files.records_name);
    const bool created = exists("typo.txt");

    prepare(c.files);
    const Outcome line = run(kConsoleUnread, {"c.txt", normals, c.files.records_name, c.sections});
    EXPECT_EQ(line.out, "");
    EXPECT_EQ(line.err + c.dialogue_warning, dialogue.err);
    EXPECT_EQ(line.status, dialogue.status);
    EXPECT_EQ(read(c.files.records_name), records);
    EXPECT_EQ(exists("typo.txt"), created);
    EXPECT_FALSE(exists("unread.txt"));
  }
}

// Without N the cross-sections are counted in the coordinate data file: the
// run is that with N given as the count, but for what the count said, and a
// point count read otherwise says the count was read so too.
class CountedSections : public ProgramTest {};

TEST_F(CountedSections, CountIsTheSectionsWhoseStationCouldBeRead) {
  struct Case {
    const char* what;
    std::string coordinates;
    std::int32_t count;
    std::string said;  // UTF-8: what counting reported, if anything
  };
  const Case cases[] = {
      {"complete", "0.5 2 0 1 2 3\r\n0.6 1 0 1\r\n0.7 0\r\n", 3, ""},
      {"complete, no line end", "0.5 2 0 1 2 3 0.6 1 0 1", 2, ""},
      {"empty", "", 0, ""},
      {"blank lines only", "\r\n \r\n\t\r\n", 0, ""},
      {"incomplete last section", "0.5 2 0 1 2 3\n0.6 3 0 1\n", 2, ""},
      {"a station alone at the end", "0.5 1 0 1\n0.6\n", 2, ""},
      {"no number inside a section", "0.5 2 0 1 x 3\n0.6 1 0 1\n", 1, ""},
      {"garbage between sections", "0.5 1 0 1\n0.6 1 0 1\nxyz 0.7 1 0 1\n", 2,
       "kirvel: 좌표 데이터 입력화일 'c.txt' 3번째 줄: 단면 3의 측점을 읽어야 하는데 숫자가 아닌 'xyz'이(가) 있습니다. "
       "단면을 2개까지만 셌고 그 뒤의 데이터는 변환하지 않았습니다. 그 값을 숫자로 고치십시오\r\n"},
      {"garbage first", "--\n0.5 1 0 1\n", 0,
       "kirvel: 좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1의 측점을 읽어야 하는데 숫자가 아닌 '--'이(가) 있습니다. "
       "단면을 하나도 세지 못해 아무 단면도 변환하지 않았습니다. 그 값을 숫자로 고치십시오\r\n"},
      {"0x1A ends the data", "0.5 1 0 1\r\n\x1A" "0.6 1 0 1\r\n", 1, ""},
      {"an octal point count shifts the values", "0.5 08 1 0.7 0\n", 2, ""},
  };
  write("n.txt", "0 1 0 2\n0 1.5 0 2.5\n0 1 0 3\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("c.txt", c.coordinates);
    const Outcome given = run("", {"c.txt", "n.txt", "out.txt", std::to_string(c.count)});
    const std::string records = read("out.txt");
    fs::remove(path("out.txt"));
    const Outcome counted = run("", {"c.txt", "n.txt", "out.txt"});
    EXPECT_EQ(read("out.txt"), records);
    std::string expected = given.err;
    const std::string shifted = cp949("'08' 대신 8로 쓰십시오.");
    if (const std::size_t at = expected.find(shifted); at != std::string::npos) {
      expected.insert(at + shifted.size(), cp949(" 총 단면의 개수도 이렇게 읽어 센 것이므로, 센 개수도 이 때문에 달라졌을 수 "
                                                 "있습니다."));
    }
    EXPECT_EQ(counted.err, cp949(c.said) + expected);
    EXPECT_EQ(counted.status, c.said.empty() ? given.status : 1);
    EXPECT_EQ(counted.out, "");
    EXPECT_EQ(read("c.txt"), c.coordinates);
  }
}

TEST_F(CountedSections, AMissingCoordinateFileIsCreatedAndNothingIsWritten) {
  write("n.txt", "");
  const Outcome run = this->run("", {"typo.txt", "n.txt", "out.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 'typo.txt'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오\r\n"
                           "kirvel: 출력화일 'out.txt'은(는) 입력화일이 없어서 만들지도 비우지도 않았습니다. "
                           "입력화일명을 확인하고 다시 실행하십시오\r\n"));
  EXPECT_EQ(read("typo.txt"), "");
  EXPECT_FALSE(exists("out.txt"));
}

}  // namespace
}  // namespace kirvel::testing
