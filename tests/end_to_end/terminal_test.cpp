// On a terminal whose locale is UTF-8 the dialogue is shown in UTF-8, so a
// person sees Korean; names typed by the user come back exactly as typed.
// The Windows build writes Unicode to a console: under Wine on a terminal
// that too must show as Korean.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program.h"

// Runs are described by designated initializers; what they leave out keeps its default.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace kirvel::testing {
namespace {

class Terminal : public ProgramTest {
 protected:
  using Environment = std::vector<std::pair<const char*, const char*>>;

  struct Run {
    std::string typed;                   // sent to the terminal at once
    std::vector<std::string> arguments;
    std::string console;                 // a file for standard input instead of the terminal
    std::string output;                  // a file for standard output instead of the terminal
    bool from_console_shell = false;     // Windows: started by cmd.exe on the same console
    std::string code_page;               // Windows: cmd.exe sets the console's code page (chcp) first
    std::string key_when;                // a key is pressed once this is shown (UTF-8)
    Environment environment = {{"LC_ALL", "C.UTF-8"}};  // the only locale variables
  };

  // Runs kirvel on a pseudo-terminal in a UTF-8 locale (or the locale
  // variables given); returns all it showed.
  std::string run_on_terminal(const std::string& typed, const Environment& environment = {{"LC_ALL", "C.UTF-8"}}) {
    Run run;
    run.typed = typed;
    run.environment = environment;
    return run_as(run);
  }

  // The same for any run. One that does not end within two minutes is
  // stopped and fails.
  std::string run_as(const Run& run) {
    struct termios raw {};
    cfmakeraw(&raw);  // no echo, and line ends reach us as the program wrote them
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
    if (child == 0) start(run);
    EXPECT_GT(child, 0);
    if (child <= 0) return {};
    EXPECT_EQ(::write(terminal, run.typed.data(), run.typed.size()), static_cast<ssize_t>(run.typed.size()));
    std::string shown;
    bool pressed = run.key_when.empty();
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{terminal, POLLIN, 0};
      if (poll(&ready, 1, 200) == 0) continue;
      const ssize_t n = ::read(terminal, buffer, sizeof buffer);
      if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
      else if (n < 0 && errno == EINTR) continue;
      else break;  // EIO: the program has ended and closed the terminal
      if (!pressed && without_control_sequences(shown).find(run.key_when) != std::string::npos) {
        pressed = ::write(terminal, "x", 1) == 1;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ADD_FAILURE() << "still running; shown: " << shown;
      kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return shown;
  }

  // A person at the terminal: waits until `shown` appears, then types
  // `typed`, which the terminal echoes. Canonical input, so Ctrl-D (0x04) at
  // the start of a line ends the console input. Returns all that was shown.
  struct Step {
    std::string shown;
    std::string typed;
  };
  std::string converse(const std::vector<Step>& steps) {
    struct termios terminal_mode {};
    cfmakeraw(&terminal_mode);  // line ends reach us as the program wrote them
    terminal_mode.c_lflag |= ICANON | ECHO;
    terminal_mode.c_cc[VEOF] = 0x04;
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, &terminal_mode, nullptr);
    if (child == 0) start(Run{});
    EXPECT_GT(child, 0);
    if (child <= 0) return {};
    std::string shown;
    std::size_t from = 0;
    for (const Step& step : steps) {
      std::size_t at;
      while ((at = shown.find(step.shown, from)) == std::string::npos && read_more(terminal, shown)) {
      }
      if (at == std::string::npos) {
        ADD_FAILURE() << "never shown: " << step.shown << " in " << shown;
        break;
      }
      from = at + step.shown.size();
      EXPECT_EQ(::write(terminal, step.typed.data(), step.typed.size()), static_cast<ssize_t>(step.typed.size()));
    }
    while (read_more(terminal, shown)) {
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return shown;
  }

  int exit_status_ = -1;

 private:
  // In the child: the program in the test's folder, with only these locale variables.
  [[noreturn]] void start(const Run& run) {
    if (chdir(path("").c_str()) != 0) _exit(126);
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(variable);
    for (const auto& [variable, value] : run.environment) setenv(variable, value, 1);
    redirect(run.console, STDIN_FILENO, O_RDONLY);
    redirect(run.output, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    if (!run.from_console_shell && run.code_page.empty()) exec_program(run.arguments);
    std::vector<std::string> argv{"wine", "cmd", "/c"};
    if (!run.code_page.empty()) argv.insert(argv.end(), {"chcp", run.code_page, ">nul", "&"});
    argv.push_back(program_file());
    argv.insert(argv.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    execvp("wine", pointers.data());
    _exit(127);
  }

  void redirect(const std::string& name, int stream, int flags) const {
    if (name.empty()) return;
    const int fd = open(path(name).c_str(), flags, 0644);
    if (fd < 0 || dup2(fd, stream) < 0) _exit(126);
    close(fd);
  }

  // Appends what the terminal shows next; false once the program has ended
  // (or nothing came for ten seconds).
  static bool read_more(int terminal, std::string& shown) {
    struct pollfd ready {terminal, POLLIN, 0};
    if (poll(&ready, 1, 10'000) <= 0) return false;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(terminal, buffer, sizeof buffer);
      if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
      if (n < 0 && errno == EINTR) continue;
      return n > 0;  // EIO: the program has ended and closed the terminal
    }
  }
};

std::string utf8_to_cp949(const std::string& shown) {
  try {
    return cp949(shown);
  } catch (const std::exception&) {
    ADD_FAILURE() << "not UTF-8: " << shown;
    return {};
  }
}

TEST_F(Terminal, WindowsConsoleShowsKorean) {
  if (!windows_build()) GTEST_SKIP() << "only the Windows build writes to a console";
  write("c.txt", "");
  // Started straight from a Unix terminal, kirvel.exe has a console of its own.
  const std::string shown =
      without_control_sequences(run_as({.typed = "c.txt typo.txt out.txt 0\r", .key_when = kPressAnyKey}));
  EXPECT_EQ(exit_status_, 1);
  EXPECT_NE(shown.find("(주)키르벨\r\n\r\n작성자 : 키르벨 개발팀\r\n"), std::string::npos) << shown;
  std::size_t at = 0;
  for (const char* prompt : {"좌표 데이터 입력화일명[*.*] :", "좌우측 법선위치 입력화일명[*.*] :", "출력화일명[*.*] :",
                             "kirvel: 좌우측 법선위치 입력화일 'typo.txt'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오\r\n",
                             "kirvel: 출력화일 'out.txt'은(는) 입력화일이 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하고 다시 실행하십시오\r\n",
                             "총 단면의 갯수를 입력하시오. :", "좌우측 법선위치 입력화일 'typo.txt'이(가) 없어서 아무것도 쓰지 않았습니다\r\n",
                             kPressAnyKey}) {
    at = shown.find(prompt, at);
    ASSERT_NE(at, std::string::npos) << prompt << " in " << shown;
  }
  EXPECT_FALSE(exists("out.txt"));
}

TEST_F(Terminal, DialogueIsShownInUtf8) {
  if (windows_build()) GTEST_SKIP() << "the Windows build on a terminal is tested as a console";
  write("c.txt", "");
  write("n.txt", "");
  std::string shown = run_on_terminal("c.txt n.txt out.txt 0\n");
  EXPECT_EQ(exit_status_, 0);
  EXPECT_NE(shown.find("(주)키르벨\r\n"), std::string::npos);
  // The answers were all typed before prompt D, which is still open.
  const std::string closing = "\r\n단면 0개를 'out.txt'에 썼습니다 (레코드 7줄)\r\n";
  ASSERT_TRUE(shown.ends_with(closing)) << shown;
  shown.resize(shown.size() - closing.size());
  expect_dialogue(utf8_to_cp949(shown));
  EXPECT_EQ(read("out.txt"), headers("0") + "ED");  // the record file is not affected
}

TEST_F(Terminal, DiagnosticsAreShownInUtf8WithNamesAsTyped) {
  if (windows_build()) GTEST_SKIP() << "the Windows build on a terminal is tested as a console";
  write("n.txt", "");
  const std::string shown = run_on_terminal("단면.txt n.txt out.txt 0\n");
  EXPECT_EQ(exit_status_, 1);
  // On a line of its own: the answers were typed before prompt C, which is still open.
  const std::string diagnostic =
      "\r\nkirvel: 좌표 데이터 입력화일 '단면.txt'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오\r\n"
      "kirvel: 출력화일 'out.txt'은(는) 입력화일이 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하고 다시 실행하십시오\r\n";
  const std::size_t at = shown.find("\r\nkirvel: ");
  ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(at, diagnostic.size()), diagnostic);
  const std::string closing = "\r\n좌표 데이터 입력화일 '단면.txt'이(가) 없어서 아무것도 쓰지 않았습니다\r\n";
  EXPECT_TRUE(shown.ends_with(closing)) << shown;
  const std::size_t rest = at + diagnostic.size();
  expect_dialogue(utf8_to_cp949(shown.substr(0, at) + shown.substr(rest, shown.size() - rest - closing.size())));
}

// A window the program has to itself would close with it: there, and only
// there, it waits for a key. Under Wine a program started straight from a
// Unix terminal has its console to itself, one started by cmd.exe shares it.
TEST_F(Terminal, WindowWaitsForAKeyOnlyWhenTheConsoleIsItsOwn) {
  if (!windows_build()) GTEST_SKIP() << "only Windows closes a console window with its program";
  write("c.txt", "0.5 1 0 10");
  write("n.txt", "0 2.5 0 7.5");
  write("answers.txt", "c.txt n.txt out.txt 1");
  const std::string closing = "단면 1개를 'out.txt'에 썼습니다 (레코드 9줄)\r\n";
  const std::vector<std::string> convert = {"c.txt", "n.txt", "out.txt", "1"};
  struct Case {
    const char* what;
    Run run;
    bool waits;
  };
  const Case cases[] = {
      {"its own console", {.arguments = convert, .key_when = kPressAnyKey}, true},
      {"the dialogue on its own console", {.typed = "c.txt n.txt out.txt 1\r", .key_when = kPressAnyKey}, true},
      {"started from a console", {.arguments = convert, .from_console_shell = true}, false},
      {"output into a file", {.arguments = convert, .output = "shown.txt"}, false},
      {"input from a file", {.console = "answers.txt"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = without_control_sequences(run_as(c.run));
    EXPECT_EQ(exit_status_, 0) << shown;
    EXPECT_EQ(shown.find(kPressAnyKey) != std::string::npos, c.waits) << shown;
    if (c.run.output.empty()) {
      const std::size_t at = shown.find(closing);
      EXPECT_NE(at, std::string::npos) << shown;
      if (c.waits) {
        EXPECT_EQ(shown.find(kPressAnyKey), at + closing.size()) << shown;
      }
    } else {
      EXPECT_EQ(read(c.run.output), "");
    }
    EXPECT_EQ(read("out.txt"), headers("1") + "X1     0     500    2.50    7.50       1       0\r\n"
                                               "GR  0.00   10.00\r\nED");
  }
}

// The line that ends a run on a terminal: what was written, or that nothing
// was and why; after the dialogue as after a command-line run.
TEST_F(Terminal, ARunEndsWithWhatItWrote) {
  if (windows_build()) GTEST_SKIP() << "the Windows build on a terminal is tested as a console";
  write("c.txt", "0.5 3 0 10 5 9 10 10 0.525 2 0 11 8 11");
  write("n.txt", "0 2.5 0 7.5 0 1 0 8");
  write("answers.txt", "c.txt n.txt");
  write("wide.txt", "0.5 2 1016.96 10 1020 9");
  std::filesystem::create_directory(path("dir"));
  struct Case {
    std::vector<std::string> arguments;
    std::string console;  // a file for standard input, or the terminal
    std::string shown;    // after the diagnostics
  };
  std::vector<Case> cases = {
      {{"c.txt", "n.txt", "out.txt", "2"}, "", "단면 2개를 'out.txt'에 썼습니다 (레코드 11줄)\r\n"},
      {{"c.txt", "n.txt", "out.txt", "-4"}, "", "단면 0개를 'out.txt'에 썼습니다 (레코드 7줄)\r\n"},
      {{"c.txt", "n.txt", "out.txt"}, "", "좌표 데이터 입력화일에서 센 단면 2개를 'out.txt'에 썼습니다 (레코드 11줄)\r\n"},
      {{"c.txt", "n.txt", "c.txt", "2"}, "", "출력화일 'c.txt'이(가) 입력화일과 같은 화일이므로 아무것도 쓰지 않았습니다\r\n"},
      {{"c.txt", "n.txt", "no/dir/out.txt", "2"}, "",
       "출력화일 'no/dir/out.txt'을(를) 만들 수 없어서 아무것도 쓰지 않았습니다\r\n"},
      {{"c.txt", "n.txt", "/dev/zero", "2"}, "", "출력화일 '/dev/zero'을(를) 그대로 두고 아무것도 쓰지 않았습니다\r\n"},
      {{"cord.txt", "n.txt", "out.txt", "2"}, "", "좌표 데이터 입력화일 'cord.txt'이(가) 없어서 아무것도 쓰지 않았습니다\r\n"},
      {{"c.txt", "dir", "out.txt"}, "", "좌우측 법선위치 입력화일 'dir'을(를) 열 수 없어서 아무것도 쓰지 않았습니다\r\n"},
      {{}, "answers.txt", "출력화일명을 받지 못해서 아무것도 쓰지 않았습니다\r\n"},
      // A name reaches the terminal as the diagnostics show it: no control byte acts on it.
      {{"c.txt", "n.txt", "o\x1b[2Jut.txt", "0"}, "", "단면 0개를 'o\\x1b[2Jut.txt'에 썼습니다 (레코드 7줄)\r\n"},
      {{"c.txt", "n.txt", std::string(100, 'r'), "0"}, "",
       "단면 0개를 '" + std::string(60, 'r') + "…'에 썼습니다 (레코드 7줄)\r\n"},
      // Asked to fit the values, what they lost follows on a line of its own.
      {{"c.txt", "n.txt", "out.txt", "2", "--fit"}, "",
       "단면 2개를 'out.txt'에 썼습니다 (레코드 11줄)\r\n칸에 들어가도록 소수 자리를 줄여 쓴 값은 없습니다\r\n"},
      {{"wide.txt", "n.txt", "out.txt", "--fit"}, "",
       "좌표 데이터 입력화일에서 센 단면 1개를 'out.txt'에 썼습니다 (레코드 9줄)\r\n"
       "칸에 들어가도록 소수 자리를 줄여 쓴 값 1개 (가장 크게 바뀐 값의 차이 0.04)\r\n"},
  };
  // A record file cut short by a full disk, where one can be mounted (root).
  std::string why_not;
  if (mount_full_folder("full", "out.txt", why_not)) {
    cases.push_back({{"c.txt", "n.txt", "full/out.txt", "2"}, "",
                     "출력화일 'full/out.txt'에 쓰다가 실패해서 레코드 0줄까지만 썼습니다. 화일이 불완전합니다\r\n"});
  }
  for (const Case& c : cases) {
    const std::string shown = run_as({.arguments = c.arguments, .console = c.console});
    EXPECT_TRUE(shown.ends_with(c.shown)) << shown;
    EXPECT_EQ(shown.find(c.shown), shown.size() - c.shown.size()) << "said once: " << shown;
  }
}

// The table's lines and the way from a table to the input files, as a
// person reads them on a UTF-8 terminal: Hangul names as typed, the command
// ready to copy, and a header row's text whole to its last character.
TEST_F(Terminal, TheTableAndTheWayToTheInputFilesAreShownInUtf8) {
  if (windows_build()) GTEST_SKIP() << "the Windows build on a terminal is tested as a console";
  write("c.txt", "0.5 3 0 10 5 9 10 10 0.525 2 0 11 8 11");
  write("n.txt", "0 2.5 0 7.5 0 1 0 8");
  write("표.csv", "측점,거리,표고,좌안,우안\r\n0.500,0,10,2.5,7.5\r\n");
  ASSERT_EQ(run("", {"c.txt", "n.txt", "출력.txt", "2"}).status, 0);

  const std::string exported = run_as({.arguments = {"--export", "출력.txt", "단면.csv"}});
  EXPECT_EQ(exit_status_, 0);
  EXPECT_EQ(exported, "단면 2개, 점 5개를 표 화일 '단면.csv'에 썼습니다\r\n좌표 데이터 입력화일과 좌우측 법선위치 "
                      "입력화일로 되돌리려면: kirvel --import 단면.csv 단면.coord.txt 단면.normal.txt\r\n");

  const std::string stopped = run_as({.arguments = {"--check", "표.csv", "n.txt", "2"}});
  EXPECT_EQ(exit_status_, 1);
  EXPECT_TRUE(stopped.starts_with(
      "kirvel: 좌표 데이터 입력화일 '표.csv' 1번째 줄: 화일이 숫자가 아닌 머리 줄 '측점,거리,'(으)로 시작합니다. 표 계산 "
      "프로그램에서 저장한 점의 표로 보입니다. 이런 표는 좌표 데이터 입력화일과 좌우측 법선위치 입력화일로 바꾼 뒤 "
      "쓰십시오: kirvel --import 표.csv 표.coord.txt 표.normal.txt\r\n"))
      << stopped;

  // Saved by a spreadsheet in code page 949, the header reads as Korean too.
  write("표949.csv", cp949("측점,거리,표고,좌안,우안\r\n0.500,0,10,2.5,7.5\r\n"));
  const std::string stopped_949 = run_as({.arguments = {"--check", "표949.csv", "n.txt", "2"}});
  EXPECT_EQ(exit_status_, 1);
  EXPECT_TRUE(stopped_949.starts_with(
      "kirvel: 좌표 데이터 입력화일 '표949.csv' 1번째 줄: 화일이 숫자가 아닌 머리 줄 '측점,거리,표고,'(으)로 시작합니다."))
      << stopped_949;
}

// Hangul typed at a Windows console reaches the dialogue as code page 949,
// whatever the console's code page: read as characters and converted, so
// that 출력.txt names that file, never ??.txt. The window's own console,
// and one whose code page cmd.exe has set to 437 or 65001.
TEST_F(Terminal, HangulTypedAtAWindowsConsoleOfAnyCodePageNamesTheFile) {
  if (!windows_build()) GTEST_SKIP() << "only the Windows build reads a console";
  write("c.txt", "");
  write("n.txt", "");
  const std::string closing = "단면 0개를 '출력.txt'에 썼습니다 (레코드 7줄)\r\n";
  for (const char* code_page : {"", "437", "65001", "949"}) {
    SCOPED_TRACE(code_page);
    std::filesystem::remove(path(cp949("출력.txt")));
    const std::string shown = without_control_sequences(
        run_as({.typed = "c.txt n.txt 출력.txt 0\r", .code_page = code_page, .key_when = *code_page ? "" : kPressAnyKey}));
    EXPECT_EQ(exit_status_, 0) << shown;
    EXPECT_NE(shown.find(closing), std::string::npos) << shown;
    EXPECT_EQ(read(cp949("출력.txt")), headers("0") + "ED");
    EXPECT_FALSE(exists("??.txt"));
  }
}

// After the key that closes a window of its own, a line end: what comes
// next on that console starts a line of its own.
TEST_F(Terminal, TheKeyThatClosesTheWindowEndsTheLine) {
  if (!windows_build()) GTEST_SKIP() << "only Windows closes a console window with its program";
  write("c.txt", "");
  write("n.txt", "");
  const std::string shown =
      without_control_sequences(run_as({.arguments = {"c.txt", "n.txt", "out.txt", "0"}, .key_when = kPressAnyKey}));
  EXPECT_EQ(exit_status_, 0);
  const std::size_t at = shown.find(kPressAnyKey);
  ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(at + std::string(kPressAnyKey).size(), 2), "\r\n") << shown;
}

// A name pasted or dragged into the dialogue on a Windows console comes in
// double quotes: the run ends with nothing opened, and says how to give
// such names on the command line, quoted as cmd.exe takes them.
TEST_F(Terminal, AQuotedNameTypedAtAWindowsConsoleOpensNothing) {
  if (!windows_build()) GTEST_SKIP() << "only the Windows build reads a console";
  write("out.txt", headers("0") + "ED");
  const std::string shown = without_control_sequences(
      run_as({.typed = "\"C:\\바탕 화면\\c.txt\" n.txt out.txt 0\r", .key_when = kPressAnyKey}));
  EXPECT_EQ(exit_status_, 1);
  const std::string diagnostic =
      "kirvel: 좌표 데이터 입력화일명으로 입력한 '\"C:\\바탕'이(가) 따옴표로 시작합니다. 대화에서는 빈칸이나 따옴표가 "
      "든 화일명을 입력할 수 없어서 화일을 하나도 열지 않고 끝냈습니다. 그런 화일명은 명령행에서 kirvel \"좌표 데이터 "
      "입력화일\" \"좌우측 법선위치 입력화일\" 출력화일 [총 단면의 개수]처럼 따옴표로 묶어 주십시오";
  // The console wraps the line at its 80 columns.
  std::string joined = shown;
  for (std::size_t end; (end = joined.find("\r\n")) != std::string::npos;) joined.erase(end, 2);
  const std::size_t at = joined.find(diagnostic);
  EXPECT_NE(at, std::string::npos) << shown;
  EXPECT_NE(joined.find(kPressAnyKey, at), std::string::npos) << shown;
  EXPECT_EQ(shown.find("좌우측 법선위치 입력화일명[*.*]"), std::string::npos) << shown;
  EXPECT_EQ(read("out.txt"), headers("0") + "ED");
  EXPECT_FALSE(exists("n.txt"));
}

// A name or a data text reaches the terminal only through the quoting rule,
// on every path: no control byte acts, and on a UTF-8 terminal no C1 control
// (U+0080 to U+009F) either; on a terminal not in UTF-8 no byte 0x80 to 0x9F.
// What a run shows is compared whole.
TEST_F(Terminal, NamesReachTheTerminalOnlyThroughTheQuotingRule) {
  if (windows_build()) GTEST_SKIP() << "the Windows build on a terminal is tested as a console";
  const std::string osc = "\x1b]2;X\x07", nel = "\xC2\x85", csi = "\xC2\x9B";
  write("c.txt", "");
  write("n.txt", "");
  write("r.txt", "1 2 0 10 10 10\n1 2 0 10 10 10\n");
  write("rn.txt", "0 2 0 8 0 2 0 8\n");
  write("c" + nel + ".txt", "1 2 0 10 10 10\n1 2 0 10 10 10\n");
  write("x" + csi + ".txt", "0.5 2 0 10 5 x\n");
  write("n1.txt", "0 2 0 8\n");
  write("n" + nel + ".txt", "0 2 0 8 0 2 0 8\n");
  const std::string warning_rest =
      " 2번째 줄: 단면 2 (측점 1.000)의 측점이 앞 단면의 측점(1.000)과 같습니다. 같은 단면이 두 번 들어가지 "
      "않았는지 확인하십시오.";
  const std::string by_hand =
      " 모두 보려면 kirvel --check 다음에 좌표 데이터 입력화일명, 좌우측 법선위치 입력화일명, 총 단면의 개수(2)를 "
      "차례로 주십시오. [station-repeated]\r\n";
  // An option not known is followed by the usage, as --help shows it here.
  const std::string help = run_as({.arguments = {"--help"}});
  ASSERT_EQ(exit_status_, 0);
  struct Case {
    std::vector<std::string> arguments;
    std::string shown;  // UTF-8
    int status;
  };
  const std::vector<Case> cases = {
      // The closing line.
      {{"c.txt", "n.txt", "o" + osc + ".txt", "0"}, "단면 0개를 'o\\x1b]2;X\\x07.txt'에 썼습니다 (레코드 7줄)\r\n", 0},
      {{"c.txt", "n.txt", "o" + csi + "2J" + nel + ".txt", "0"},
       "단면 0개를 'o\\xc2\\x9b2J\\xc2\\x85.txt'에 썼습니다 (레코드 7줄)\r\n", 0},
      // A diagnostic, and the data text it quotes.
      {{"x" + csi + ".txt", "n1.txt", "out.txt", "1"},
       "kirvel: 좌표 데이터 입력화일 'x\\xc2\\x9b.txt' 1번째 줄: 단면 1 (측점 0.500)의 2번째 점의 y를 읽어야 하는데 "
       "숫자가 아닌 'x'이(가) 있습니다. 읽지 못한 값은 0으로 썼습니다. 그 값을 숫자로 고치십시오\r\n"
       "단면 1개를 'out.txt'에 썼습니다 (레코드 9줄)\r\n", 1},
      // A usage error.
      {{"--frob" + csi + "2J"}, "kirvel: 알 수 없는 인자 '--frob\\xc2\\x9b2J'입니다. 도움말: kirvel --help\r\n" + help, 2},
      {{"c.txt", "n.txt", "out.txt", "1" + osc}, "kirvel: 총 단면의 개수로 준 '1\\x1b]2;X\\x07'은(는) 쓸 수 없습니다. "
       "-2,147,483,648부터 2,147,483,647까지의 정수를 10진 숫자로만 주십시오. 도움말: kirvel --help\r\n", 2},
      // A warning: the command it suggests could not be pasted as shown.
      {{"c" + nel + ".txt", "rn.txt", "out.txt", "2"},
       "kirvel: 경고: 좌표 데이터 입력화일 'c\\xc2\\x85.txt'" + warning_rest + "" + by_hand + "단면 2개를 'out.txt'에 썼습니다 (레코드 11줄)\r\n", 0},
      {{"r.txt", "n" + nel + ".txt", "out.txt", "2"},
       "kirvel: 경고: 좌표 데이터 입력화일 'r.txt'" + warning_rest + "" +
       by_hand + "단면 2개를 'out.txt'에 썼습니다 (레코드 11줄)\r\n", 0},
      // --check lists the findings with the names as the rule shows them.
      {{"--check", "c" + nel + ".txt", "n" + nel + ".txt", "2"},
       "kirvel: 경고: 좌표 데이터 입력화일 'c\\xc2\\x85.txt'" + warning_rest + " [station-repeated]\r\n"
       "읽은 단면 2개, 경고 1개, 오류 0개\r\n", 1},
      {{"c.txt", "n" + osc + ".txt", "out.txt", "0"},
       "kirvel: 좌우측 법선위치 입력화일 'n\\x1b]2;X\\x07.txt'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 "
       "확인하십시오\r\nkirvel: 출력화일 'out.txt'은(는) 입력화일이 없어서 만들지도 비우지도 않았습니다. "
       "입력화일명을 확인하고 다시 실행하십시오\r\n좌우측 법선위치 입력화일 'n\\x1b]2;X\\x07.txt'이(가) 없어서 "
       "아무것도 쓰지 않았습니다\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(run_as({.arguments = c.arguments}), c.shown);
    EXPECT_EQ(exit_status_, c.status);
    std::filesystem::remove(path("out.txt"));
  }

  // On a terminal that is not UTF-8 the bytes are shown as they are, so any
  // of 0x80 to 0x9F could be a control there (0x9B is CSI).
  const std::string shown = run_as({.arguments = {"c.txt", "n.txt", "o\x9B" "2J\x85.txt", "0"},
                                    .environment = {{"LC_ALL", "C"}}});
  EXPECT_EQ(shown, cp949("단면 0개를 'o") + "\\x9b2J\\x85.txt" + cp949("'에 썼습니다 (레코드 7줄)\r\n"));

  // The preview, and a record file given alone: whatever their texts, the
  // names in them come through the rule.
  ASSERT_EQ(run({}, {"r.txt", "rn.txt", "records.txt", "2"}).status, 0);
  std::filesystem::rename(path("records.txt"), path("r" + osc + nel + ".txt"));
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--preview", "nofile" + osc + ".txt"},
        {"--preview", "r" + osc + nel + ".txt", "p" + osc + csi + ".html"},
        {"r" + osc + nel + ".txt"}}) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    const std::string preview = run_as({.arguments = arguments});
    for (const char control : {'\x1b', '\x07'}) EXPECT_EQ(preview.find(control), std::string::npos) << preview;
    EXPECT_EQ(preview.find(nel), std::string::npos) << preview;
    EXPECT_EQ(preview.find(csi), std::string::npos) << preview;
    EXPECT_NE(preview.find("\\x1b]2;X\\x07"), std::string::npos) << preview;
  }
}

// On a Windows console too: names from the command line are UTF-8, and what
// could act in them is shown escaped, C1 controls among them.
TEST_F(Terminal, NamesReachTheWindowsConsoleOnlyThroughTheQuotingRule) {
  if (!windows_build()) GTEST_SKIP() << "only the Windows build writes to a console";
  write("c.txt", "");
  write("n.txt", "");
  const std::string osc = "\x1b]2;X\x07", nel = "\xC2\x85";
  struct Case {
    std::vector<std::string> arguments;
    std::string shown;  // UTF-8
    int status;
  };
  const std::vector<Case> cases = {
      {{"--frob" + osc}, "kirvel: 알 수 없는 인자 '--frob\\x1b]2;X\\x07'입니다. 도움말: kirvel --help\r\n", 2},
      {{"c.txt", "n.txt", "o" + nel + ".txt", "0"}, "단면 0개를 'o\\xc2\\x85.txt'에 썼습니다 (레코드 7줄)\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const std::string raw = run_as({.arguments = c.arguments, .key_when = kPressAnyKey});
    EXPECT_EQ(exit_status_, c.status);
    EXPECT_EQ(raw.find(osc), std::string::npos) << raw;
    EXPECT_EQ(raw.find(nel), std::string::npos) << raw;
    const std::string shown = without_control_sequences(raw);
    // The usage may come between (after an option not known).
    const std::size_t said = shown.find(c.shown);
    EXPECT_NE(said, std::string::npos) << shown;
    EXPECT_NE(shown.find(kPressAnyKey, said), std::string::npos) << shown;
  }
}

// Into a pipe nothing is added: what the two streams carry together is the
// diagnostics alone, as into files.
TEST_F(Terminal, NoClosingLineIntoAPipe) {
  write("c.txt", "0.5 1 0 10");
  write("n.txt", "0 2.5 0 7.5");
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(path("").c_str()) != 0 || dup2(out[1], STDOUT_FILENO) < 0 || dup2(out[1], STDERR_FILENO) < 0) _exit(126);
    close(out[0]);
    close(out[1]);
    setenv("LC_ALL", "C.UTF-8", 1);
    exec_program({"c.txt", "n.txt", "out.txt", "3"});
  }
  ASSERT_GT(child, 0);
  close(out[1]);
  std::string shown;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  run_in_locale("C.UTF-8");  // standard error follows the locale's character set, into a pipe as into a file
  const Outcome into_files = run("", {"c.txt", "n.txt", "out.txt", "3"});
  EXPECT_EQ(into_files.out, "");
  EXPECT_NE(into_files.err, "");  // the data runs out: there is something to say
  EXPECT_EQ(shown, into_files.err);
}

// Console input that ends at a prompt leaves the cursor after it: the
// diagnostics that follow start on a line of their own. A line typed in
// answer has moved the cursor to a new line already.
TEST_F(Terminal, DiagnosticAfterAnOpenPromptStartsOnANewLine) {
  if (windows_build()) GTEST_SKIP() << "the Windows build on a terminal is tested as a console";
  write("c.txt", "");
  struct Case {
    std::vector<Step> steps;
    std::string shown;  // from prompt A on
    int status;
  };
  const std::string prompt_a = "좌표 데이터 입력화일명[*.*] : ", prompt_b = "좌우측 법선위치 입력화일명[*.*] : ",
                    prompt_c = "출력화일명[*.*] : ", prompt_d = "총 단면의 갯수를 입력하시오. : ";
  const std::vector<Case> cases = {
      {{{prompt_a, "c.txt\n"}, {prompt_b, "\x04"}},
       prompt_a + "c.txt\n\r\n" + prompt_b + "\r\n" + prompt_c +
           "\r\nkirvel: 입력이 끝나 좌우측 법선위치 입력화일명을 받지 못했습니다. 화일을 열지 않고 빈 데이터로 처리했습니다\r\n"
           "kirvel: 입력이 끝나 출력화일명을 받지 못했습니다. 출력화일을 만들지 않았습니다\r\n\r\n" +
           prompt_d + "\r\nkirvel: 입력이 끝나 총 단면의 개수를 받지 못했으므로 0으로 보고 단면을 하나도 쓰지 않았습니다. "
           "화일명 셋 다음에 총 단면의 개수를 입력하십시오\r\n"
           "출력화일명을 받지 못해서 아무것도 쓰지 않았습니다\r\n",
       1},
      {{{prompt_a, "c.txt typo.txt\n"}, {prompt_c, "out.txt 0\n"}},
       prompt_a + "c.txt typo.txt\n\r\n" + prompt_b + "\r\n" + prompt_c +
           "out.txt 0\nkirvel: 좌우측 법선위치 입력화일 'typo.txt'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오\r\n"
           "kirvel: 출력화일 'out.txt'은(는) 입력화일이 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하고 다시 실행하십시오\r\n\r\n" +
           prompt_d + "\r\n좌우측 법선위치 입력화일 'typo.txt'이(가) 없어서 아무것도 쓰지 않았습니다\r\n",
       1},
  };
  for (const Case& c : cases) {
    const std::string shown = converse(c.steps);
    const std::size_t at = shown.find(prompt_a);
    ASSERT_NE(at, std::string::npos) << shown;
    EXPECT_EQ(shown.substr(at), c.shown);
    EXPECT_EQ(exit_status_, c.status);
    std::filesystem::remove(path("typo.txt"));
  }
}

// A locale that is not installed cannot be set, but its name still says
// whether the terminal shows UTF-8: the first of LC_ALL, LC_CTYPE and LANG
// that is set.
TEST_F(Terminal, LocaleNameSaysUtf8WhenTheLocaleIsNotInstalled) {
  if (windows_build()) GTEST_SKIP() << "the Windows build on a terminal is tested as a console";
  write("c.txt", "");
  write("n.txt", "");
  struct Case {
    Environment environment;
    bool utf8;
  };
  const std::vector<Case> cases = {
      {{{"LC_ALL", "xx_XX.UTF-8"}}, true},
      {{{"LC_ALL", ""}, {"LC_CTYPE", "xx_XX.utf8"}, {"LANG", "C"}}, true},
      {{{"LANG", "xx_XX.UTF-8@euro"}}, true},
      {{{"LC_ALL", "xx_XX.ISO-8859-1"}, {"LANG", "xx_XX.UTF-8"}}, false},
      {{{"LC_CTYPE", "xx_XX"}, {"LANG", "xx_XX.UTF-8"}}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    const std::string shown = run_on_terminal("c.txt n.txt out.txt 0\n", c.environment);
    const std::string company = c.utf8 ? "(주)키르벨\r\n" : cp949("(주)키르벨\r\n");
    EXPECT_NE(shown.find(company), std::string::npos) << c.environment.size() << ": " << shown;
    EXPECT_EQ(exit_status_, 0);
  }
}

// A warning reads as Korean on a terminal, as every diagnostic does: in
// UTF-8, or on the Windows console under Wine.
TEST_F(Terminal, WarningsAreShownAsKorean) {
  write("c.txt", "1 2 0 10 10 10\n1 2 0 10 10 10\n");
  write("n.txt", "0 2 0 8 0 2 0 8\n");
  // Started straight from a Unix terminal, kirvel.exe has a console of its
  // own, which waits for a key at the end.
  std::string shown = windows_build() ? without_control_sequences(run_as(
                                            {.typed = "c.txt n.txt out.txt 2\r", .key_when = kPressAnyKey}))
                                      : run_on_terminal("c.txt n.txt out.txt 2\n");
  EXPECT_EQ(exit_status_, 0);
  std::string warning =
      "kirvel: 경고: 좌표 데이터 입력화일 'c.txt' 2번째 줄: 단면 2 (측점 1.000)의 측점이 앞 단면의 측점(1.000)과 "
      "같습니다. 같은 단면이 두 번 들어가지 않았는지 확인하십시오. 모두 "
      "보기: kirvel --check c.txt n.txt 2 [station-repeated]\r\n";
  if (windows_build()) {
    // The console breaks a line at its width, 80 columns.
    for (std::size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.erase(at, 2);
    warning.resize(warning.size() - 2);
  }
  EXPECT_NE(shown.find(warning), std::string::npos) << shown;
}

}  // namespace
}  // namespace kirvel::testing
