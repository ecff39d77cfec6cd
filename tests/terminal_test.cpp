// On a terminal whose locale is UTF-8 the dialogue is shown in UTF-8, so a
// person sees Korean; names typed by the user come back exactly as typed.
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
  void SetUp() override {
    ProgramTest::SetUp();
    if (windows_build()) GTEST_SKIP() << "runs the Linux build on a pseudo-terminal";
  }

  // Runs kirvel on a pseudo-terminal in a UTF-8 locale; returns all it showed.
  std::string run_on_terminal(const std::string& typed) {
    struct termios raw {};
    cfmakeraw(&raw);  // no echo, and line ends reach us as the program wrote them
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
    if (child == 0) {
      if (chdir(path("").c_str()) != 0) _exit(126);
      setenv("LC_ALL", "C.UTF-8", 1);
      execl(KIRVEL_EXE, "kirvel", static_cast<char*>(nullptr));
      _exit(127);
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

TEST_F(Terminal, DialogueIsShownInUtf8) {
  write("c.txt", "");
  write("n.txt", "");
  const std::string shown = run_on_terminal("c.txt n.txt out.txt 0\n");
  EXPECT_EQ(exit_status_, 0);
  EXPECT_NE(shown.find("(주)키르벨\r\n"), std::string::npos);
  expect_dialogue(utf8_to_cp949(shown));
  EXPECT_EQ(read("out.txt"), headers("0") + "ED");  // the record file is not affected
}

TEST_F(Terminal, DiagnosticsAreShownInUtf8WithNamesAsTyped) {
  write("n.txt", "");
  const std::string shown = run_on_terminal("단면.txt n.txt out.txt 0\n");
  EXPECT_EQ(exit_status_, 1);
  const std::string diagnostic = "kirvel: 좌표 데이터 입력화일 '단면.txt'이(가) 없어서 빈 화일로 만들었습니다\r\n";
  const std::size_t at = shown.find("kirvel: ");
  ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(at, diagnostic.size()), diagnostic);
  expect_dialogue(utf8_to_cp949(shown.substr(0, at) + shown.substr(at + diagnostic.size())));
}

}  // namespace
}  // namespace kirvel::testing
