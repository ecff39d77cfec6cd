// The command line: --help and --version answer and exit, anything else is
// refused, and neither touches the console input or any file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "tests/program.h"

namespace kirvel::testing {
namespace {

using Kind = app::Request::Kind;

// One command line and what parsing must make of it. The refused text is empty for an accepted
// request, but also when the refused argument is itself empty, so kind has to be checked along
// with it.
struct Case {
  std::vector<const char*> arguments;
  Kind kind;
  std::string_view refused;
};

// Options match exactly: a short form, other case, a trailing "=" or a cut-off name is refused.
// With two arguments the first unacceptable one is reported, so "extra" is named whether it comes
// before or after --help, and --help itself is refused when it follows --version.
TEST(ParseArguments, TakesOneRequestAndRefusesTheRest) {
  const Case cases[] = {
      {{}, Kind::convert, ""},
      {{"--help"}, Kind::help, ""},
      {{"--version"}, Kind::version, ""},
      {{"-h"}, Kind::refused, "-h"},
      {{"--HELP"}, Kind::refused, "--HELP"},
      {{"--help="}, Kind::refused, "--help="},
      {{"--hel"}, Kind::refused, "--hel"},
      {{""}, Kind::refused, ""},
      {{"coord.txt"}, Kind::refused, "coord.txt"},
      {{"--help", "extra"}, Kind::refused, "extra"},
      {{"--version", "--help"}, Kind::refused, "--help"},
      {{"extra", "--help"}, Kind::refused, "extra"},
  };
  for (const Case& c : cases) {
    const app::Request request = app::parse_arguments(c.arguments);
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
    EXPECT_EQ(request.kind, c.kind) << shown;
    EXPECT_EQ(request.refused, c.refused) << shown;
  }
}

class CommandLine : public ProgramTest {
 protected:
  // An answer that would create three files if the dialogue ran.
  static constexpr std::string_view kConsole = "in1.txt in2.txt out.txt\n1\n";

  // These are the three names in kConsole, so finding one of them would show that the dialogue had
  // run.
  void expect_no_files() const {
    for (const char* name : {"in1.txt", "in2.txt", "out.txt"}) EXPECT_FALSE(exists(name)) << name;
  }
};

TEST_F(CommandLine, HelpShowsTheUsageInCodePage949AndExitsZero) {
  const Outcome outcome = run(kConsole, {"--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, cp949("사용법: kirvel [--help | --version]\r\n"
                               "\r\n"
                               "하천 횡단면 측량 자료를 고정 칸 기록화일로 바꿉니다.\r\n"
                               "인자 없이 실행하면 다음 네 가지를 차례로 묻습니다.\r\n"
                               "  1. 좌표 데이터 입력화일명: 단면마다 측점, 점의 개수, 점마다 x y\r\n"
                               "  2. 좌우측 법선위치 입력화일명: 단면마다 값 네 개 (둘째가 좌측, 넷째가 우측)\r\n"
                               "  3. 출력화일명: 있으면 비우고 새로 씁니다\r\n"
                               "  4. 총 단면의 갯수\r\n"
                               "\r\n"
                               "  --help     이 도움말을 보이고 끝냅니다\r\n"
                               "  --version  판 번호를 보이고 끝냅니다\r\n"
                               "\r\n"
                               "끝 상태: 0 알릴 것 없음, 1 표준 오류에 진단을 냄, 2 잘못된 인자\r\n"
                               "자세한 설명: man kirvel\r\n"));
  EXPECT_EQ(outcome.err, "");
  expect_no_files();
}

TEST_F(CommandLine, VersionShowsTheProjectVersionAndExitsZero) {
  const Outcome outcome = run(kConsole, {"--version"});
  EXPECT_EQ(outcome.status, 0);
  // The version macro has to be a string literal, as it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(outcome.out, "kirvel " KIRVEL_VERSION "\r\n");
  EXPECT_EQ(outcome.err, "");
  expect_no_files();
}

TEST_F(CommandLine, AnyOtherArgumentIsRefusedWithOneLineAndStatusTwo) {
  // Both lists end in the same unknown option, so one expected message serves both. The second
  // shows that a valid --help in front does not get its usage text printed: standard output stays
  // empty.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--frobnicate"}, {"--help", "--frobnicate"}}) {
    const Outcome outcome = run(kConsole, arguments);
    EXPECT_EQ(outcome.status, 2) << arguments.back();
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, cp949("kirvel: 알 수 없는 인자 '--frobnicate'입니다. 도움말: kirvel --help\r\n"));
    expect_no_files();
  }
}

TEST_F(CommandLine, ARefusedArgumentIsQuotedAsTyped) {
  // Wine hands a program its arguments through the Unix locale's encoding, so
  // code page 949 bytes do not reach kirvel.exe as typed.
  if (windows_build()) GTEST_SKIP() << "under Wine the arguments are re-encoded before kirvel.exe sees them";
  // The argument is passed as code page 949 bytes, the encoding the message is expected in.
  const std::string hangul = cp949("좌표.txt");
  const Outcome outcome = run(kConsole, {hangul});
  EXPECT_EQ(outcome.status, 2);
  // The message is pieced together because the argument is already encoded; only the text around
  // it goes through cp949().
  std::string expected = cp949("kirvel: 알 수 없는 인자 '");
  expected.append(hangul).append(cp949("'입니다. 도움말: kirvel --help\r\n"));
  EXPECT_EQ(outcome.err, expected);
  expect_no_files();
}

}  // namespace
}  // namespace kirvel::testing
