// On a terminal whose locale is UTF-8 the dialogue is shown in UTF-8, so a
// person sees Korean; names typed by the user come back exactly as typed.
// The Windows build writes Unicode to a console: under Wine on a terminal
// that too must show as Korean.
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "tests/program.h"

namespace kirvel::testing {
namespace {

class Terminal : public ProgramTest {
 protected:
  // Runs kirvel on a pseudo-terminal in a UTF-8 locale; returns all it showed.
  std::string run_on_terminal(const std::string& typed) {
    struct termios raw {};
    cfmakeraw(&raw);  // no echo, and line ends reach us as the program wrote them
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
    if (child == 0) {
      if (chdir(path("").c_str()) != 0) _exit(126);
      setenv("LC_ALL", "C.UTF-8", 1);
      exec_program();
    }
    EXPECT_GT(child, 0);
    if (child <= 0) return {};
    EXPECT_EQ(::write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    std::string shown;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(terminal, buffer, sizeof buffer);
      if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
      else if (n < 0 && errno == EINTR) continue;
      else break;  // EIO: the program has ended and closed the terminal
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return shown;
  }

  int exit_status_ = -1;
};

std::string utf8_to_cp949(const std::string& shown) {
  try {
    return cp949(shown);
  } catch (const std::exception&) {
    ADD_FAILURE() << "not UTF-8: " << shown;
    return {};
  }
}

// Wine's console draws on the terminal with control sequences (the cursor,
// blanks as cursor moves, a CR before each CR LF): what is left without them.
std::string without_control_sequences(const std::string& shown) {
  std::string text;
  for (std::size_t at = 0; at < shown.size(); ++at) {
    if (shown[at] == '\x1B' && at + 1 < shown.size() && shown[at + 1] == '[') {
      at += 2;
      while (at < shown.size() && (shown[at] < '@' || shown[at] > '~')) ++at;
    } else if (shown.compare(at, 3, "\r\r\n") != 0) {
      text.push_back(shown[at]);
    }
  }
  return text;
}

TEST_F(Terminal, WindowsConsoleShowsKorean) {
  if (!windows_build()) GTEST_SKIP() << "only the Windows build writes to a console";
  write("c.txt", "");
  const std::string shown = without_control_sequences(run_on_terminal("c.txt typo.txt out.txt 0\r"));
  EXPECT_EQ(exit_status_, 1);
  EXPECT_NE(shown.find("(주)키르벨\r\n\r\n작성자 : 키르벨 개발팀\r\n"), std::string::npos) << shown;
  std::size_t at = 0;
  for (const char* prompt : {"좌표 데이터 입력화일명[*.*] :", "좌우측 법선위치 입력화일명[*.*] :", "출력화일명[*.*] :",
                             "kirvel: 좌우측 법선위치 입력화일 'typo.txt'이(가) 없어서 빈 화일로 만들었습니다\r\n",
                             "총 단면의 갯수를 입력하시오. :"}) {
    at = shown.find(prompt, at);
    ASSERT_NE(at, std::string::npos) << prompt << " in " << shown;
  }
  EXPECT_EQ(read("out.txt"), headers("0") + "ED");
}

TEST_F(Terminal, DialogueIsShownInUtf8) {
  if (windows_build()) GTEST_SKIP() << "the Windows build on a terminal is tested as a console";
  write("c.txt", "");
  write("n.txt", "");
  const std::string shown = run_on_terminal("c.txt n.txt out.txt 0\n");
  EXPECT_EQ(exit_status_, 0);
  EXPECT_NE(shown.find("(주)키르벨\r\n"), std::string::npos);
  expect_dialogue(utf8_to_cp949(shown));
  EXPECT_EQ(read("out.txt"), headers("0") + "ED");  // the record file is not affected
}

TEST_F(Terminal, DiagnosticsAreShownInUtf8WithNamesAsTyped) {
  if (windows_build()) GTEST_SKIP() << "the Windows build on a terminal is tested as a console";
  write("n.txt", "");
  const std::string shown = run_on_terminal("단면.txt n.txt out.txt 0\n");
  EXPECT_EQ(exit_status_, 1);
  // On a line of its own: the answers were typed before prompt C, which is still open.
  const std::string diagnostic = "\r\nkirvel: 좌표 데이터 입력화일 '단면.txt'이(가) 없어서 빈 화일로 만들었습니다\r\n";
  const std::size_t at = shown.find("\r\nkirvel: ");
  ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(at, diagnostic.size()), diagnostic);
  expect_dialogue(utf8_to_cp949(shown.substr(0, at) + shown.substr(at + diagnostic.size())));
}

}  // namespace
}  // namespace kirvel::testing
