// A run still busy after about a second shows how far it has come on a
// terminal, one line updated in place and cleared before the program ends;
// into a pipe it shows nothing. kirvel.exe shows the same on a Windows
// console, here Wine's, drawn on the pseudo-terminal. The run is kept busy by
// coordinate data that arrives through a named pipe: 2000 cross-sections at
// once, then, after a pause of a second and a half, 18000 more.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

constexpr int kSections = 20'000;
constexpr int kAtOnce = 2'000;

std::string coordinates(int from, int to) {
  std::string text;
  for (int k = from; k < to; ++k) text += std::to_string(k) + ".5 0\r\n";
  return text;
}

// The progress line: its label (ten Hangul syllables, two columns each on
// the screen), then "83,668/200,000 (41%), 12.3 MB".
const std::string kLabel = "출력화일을 쓰는 중: 단면 ";
constexpr std::size_t kLabelSyllables = 10;

std::string with_commas(long long value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k > 0 && (digits.size() - k) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[k]);
  }
  return grouped;
}

struct Shown {
  int written = 0;
  int of = 0;
  double megabytes = 0;
  std::string unit;
};

// The numbers after the label, read: the counts with a comma between
// thousands, the share of the cross-sections written rounded down.
std::optional<Shown> read_progress(const std::string& text) {
  std::string plain;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const bool between_digits = k > 0 && k + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[k - 1])) &&
                                std::isdigit(static_cast<unsigned char>(text[k + 1]));
    if (text[k] != ',' || !between_digits) plain += text[k];
  }
  Shown shown;
  int percent = -1;
  char unit[3] = {};
  if (std::sscanf(plain.c_str(), "%d/%d (%d%%), %lf %2s", &shown.written, &shown.of, &percent, &shown.megabytes,
                  unit) != 5) {
    return std::nullopt;
  }
  shown.unit = unit;
  const std::string as_written = with_commas(shown.written) + "/" + with_commas(shown.of) + " (" +
                                 std::to_string(static_cast<long long>(shown.written) * 100 / shown.of) + "%), ";
  if (text.compare(0, as_written.size(), as_written) != 0) return std::nullopt;
  return shown;
}

// The survey checks' warning on these surveys of cross-sections without points.
const std::string kNoPoints = "좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 0.500)의 점의 개수가 0입니다. 단면에는 점이 2개 이상 있어야 "
    "합니다. 이 경고에 해당하는 단면은 모두 20,000개입니다. 모두 보기: kirvel --check c.txt n.txt 20000 [too-few-points]";

class Progress : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(mkfifo(path("c.txt").c_str(), 0600), 0);
    std::string normals;
    for (int k = 0; k < kSections; ++k) normals += "0 1 0 2\n";
    write("n.txt", normals);
  }

  // Runs the conversion on a pseudo-terminal, through the dialogue or, with
  // `arguments`, by names; with `error_into_a_pipe`, standard error goes to
  // a pipe instead, whose bytes land in `error_`. The coordinate data comes
  // from `data_`. Returns what the terminal showed.
  std::string run_slowly(bool error_into_a_pipe, const std::vector<std::string>& arguments = {}) {
    int error_pipe[2] = {-1, -1};
    if (error_into_a_pipe) {
      EXPECT_EQ(pipe(error_pipe), 0);
    }
    struct termios raw {};
    cfmakeraw(&raw);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
    if (child == 0) {
      if (error_into_a_pipe) dup2(error_pipe[1], STDERR_FILENO);
      if (chdir(path("").c_str()) != 0) _exit(126);
      setenv("LC_ALL", "C.UTF-8", 1);
      exec_program(arguments);
    }
    EXPECT_GT(child, 0);
    if (child <= 0) return {};
    if (error_into_a_pipe) close(error_pipe[1]);
    // A Windows console takes the Enter key as CR.
    const std::string typed = "c.txt n.txt out.txt " + std::to_string(kSections) + (windows_build() ? "\r" : "\n");
    if (arguments.empty()) {
      EXPECT_EQ(::write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    }
    std::thread data([this] {
      const int fifo = open(path("c.txt").c_str(), O_WRONLY);  // waits for the program to open it
      if (fifo < 0) return;
      const auto put = [fifo](const std::string& text) {
        for (std::size_t at = 0; at < text.size();) {
          const ssize_t n = ::write(fifo, text.data() + at, text.size() - at);
          if (n <= 0) return;
          at += static_cast<std::size_t>(n);
        }
      };
      put(data_(0, kAtOnce));
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      put(data_(kAtOnce, kSections));
      close(fifo);
    });
    std::string shown;
    char buffer[4096];
    // kirvel.exe on a console of its own waits for a key at the end.
    bool pressed = !windows_build() || error_into_a_pipe;
    for (;;) {
      const ssize_t n = ::read(terminal, buffer, sizeof buffer);
      if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
      else if (n < 0 && errno == EINTR) continue;
      else break;  // EIO: the program has ended and closed the terminal
      if (!pressed && without_control_sequences(shown).find(kPressAnyKey) != std::string::npos) {
        pressed = ::write(terminal, "x", 1) == 1;
      }
    }
    data.join();
    if (error_into_a_pipe) {
      for (ssize_t n; (n = ::read(error_pipe[0], buffer, sizeof buffer)) > 0;) error_.append(buffer, static_cast<std::size_t>(n));
      close(error_pipe[0]);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(terminal);
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return shown;
  }

  void expect_records() {
    std::string expected = headers("6667");
    char line[64];
    for (int k = 0; k < kSections; ++k) {
      std::snprintf(line, sizeof line, "X1%6d     500    1.00    2.00       0       0\r\n", k);
      expected += line;
    }
    EXPECT_EQ(read("out.txt"), expected + "ED");
  }

  int exit_status_ = -1;
  std::string error_;
  std::string (*data_)(int from, int to) = coordinates;
};

TEST_F(Progress, TerminalShowsOneLineUpdatedInPlaceAndClearedAtTheEnd) {
  if (windows_build()) GTEST_SKIP() << "the Windows build on a terminal is tested as a console";
  const std::string shown = run_slowly(false);
  EXPECT_EQ(exit_status_, 0);
  expect_records();
  const std::string label = "\r" + kLabel;
  const std::size_t first = shown.find(label);
  ASSERT_NE(first, std::string::npos) << shown;
  // Each showing: the label, "written/20,000 (P%), N.N MB", then the clearing:
  // a carriage return, blanks over the whole width, a carriage return.
  std::size_t at = first;
  std::size_t widest = 0;
  int showings = 0;
  while (shown.compare(at, label.size(), label) == 0) {
    const std::size_t end = shown.find_first_of('\r', at + 1);
    ASSERT_NE(end, std::string::npos) << shown;
    std::string line = shown.substr(at + 1, end - at - 1);
    const std::size_t blanks = line.find_last_not_of(' ') + 1;
    const std::string numbers = line.substr(label.size() - 1, blanks - (label.size() - 1));
    const std::optional<Shown> read = read_progress(numbers);
    ASSERT_TRUE(read) << numbers;
    EXPECT_GT(read->written, kAtOnce);
    EXPECT_LE(read->written, kSections);
    EXPECT_EQ(read->of, kSections);
    EXPECT_GT(read->megabytes, 0.1);
    EXPECT_EQ(read->unit, "MB");
    // The line's width on the screen: each Hangul syllable takes two columns.
    widest = std::max(widest, line.size() - kLabelSyllables * 3 + kLabelSyllables * 2);
    ++showings;
    at = end;
  }
  EXPECT_GE(showings, 1);
  std::string clearing(widest + 2, ' ');
  clearing.front() = '\r';
  clearing.back() = '\r';
  EXPECT_EQ(shown.substr(at, clearing.size()), clearing) << "the line is cleared at the end";
  // What follows starts at the left of the cleared line: the warning, then
  // the closing line.
  EXPECT_EQ(shown.substr(at + clearing.size()),
            "kirvel: 경고: " + kNoPoints + "\r\n단면 20,000개를 'out.txt'에 썼습니다 (레코드 20,007줄)\r\n");
}

// What a person sees on the screen at the end of what a console drew: text
// goes where the cursor is, CR takes it to the left edge and LF a row down,
// CSI n C moves it right and CSI K erases the rest of its row; other control
// sequences change nothing here. A UTF-8 character is one cell.
std::vector<std::string> screen(const std::string& shown) {
  std::vector<std::vector<std::string>> rows(1);
  std::size_t row = 0;
  std::size_t column = 0;
  for (std::size_t at = 0; at < shown.size();) {
    const char c = shown[at];
    if (c == '\x1B' && at + 1 < shown.size() && shown[at + 1] == '[') {
      std::size_t end = at + 2;
      while (end < shown.size() && (shown[end] < '@' || shown[end] > '~')) ++end;
      if (end == shown.size()) break;
      const std::string parameter = shown.substr(at + 2, end - at - 2);
      if (shown[end] == 'K') rows[row].resize(std::min(rows[row].size(), column));
      if (shown[end] == 'C') column += parameter.empty() ? 1 : std::stoul(parameter);
      at = end + 1;
    } else if (c == '\r') {
      column = 0;
      ++at;
    } else if (c == '\n') {
      if (++row == rows.size()) rows.emplace_back();
      ++at;
    } else {
      std::size_t length = 1;
      while (at + length < shown.size() && (static_cast<unsigned char>(shown[at + length]) & 0xC0) == 0x80) ++length;
      if (rows[row].size() <= column) rows[row].resize(column + 1, " ");
      rows[row][column++] = shown.substr(at, length);
      at += length;
    }
  }
  std::vector<std::string> text;
  for (const auto& cells : rows) {
    std::string line;
    for (const std::string& cell : cells) line += cell;
    text.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  }
  return text;
}

// kirvel.exe on a console of its own (Wine's, drawn on the pseudo-terminal):
// while the run is busy the same line shows how far it has come, and at the
// end it is gone from the screen, the warning and the closing line in its place.
TEST_F(Progress, WindowsConsoleShowsTheLineAndLeavesNoTraceOfIt) {
  if (!windows_build()) GTEST_SKIP() << "only the Windows build writes to a console";
  const std::string shown = run_slowly(false);
  EXPECT_EQ(exit_status_, 0);
  expect_records();
  const std::string text = without_control_sequences(shown);
  const std::size_t at = text.find(kLabel);
  ASSERT_NE(at, std::string::npos) << text;
  const std::optional<Shown> read = read_progress(text.substr(at + kLabel.size()));
  ASSERT_TRUE(read) << text;
  EXPECT_GT(read->written, kAtOnce);
  EXPECT_EQ(read->of, kSections);
  EXPECT_GT(read->megabytes, 0.1);
  EXPECT_EQ(read->unit, "MB");
  const std::vector<std::string> rows = screen(shown);
  std::string seen;
  for (const std::string& row : rows) {
    EXPECT_EQ(row.find("쓰는 중"), std::string::npos) << "still on the screen: " << row;
    seen += row + "\n";
  }
  const std::size_t warned = seen.find("kirvel: 경고: 좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 0.500)");
  ASSERT_NE(warned, std::string::npos) << seen;
  EXPECT_NE(seen.find("단면 20,000개를 'out.txt'에 썼습니다 (레코드 20,007줄)\n", warned), std::string::npos) << seen;
}

// Cross-sections without points, but for one of 6 points at 15000.5, by
// then with the progress line shown. The banks are at offsets 1 and 2.
std::string one_to_thin(int from, int to) {
  std::string text;
  for (int k = from; k < to; ++k) {
    text += std::to_string(k) + (k == 15'000 ? ".5 6 0 5 1 5 2 5 3 9 4 5 5 0\r\n" : ".5 0\r\n");
  }
  return text;
}

// A cross-section thinned while the progress line is shown takes a row of
// its own, the progress line cleared before it; at the end the screen holds
// that row, the summary, the warning and the closing line, and no trace of
// the progress line. Of points 3 (9) and 4 (5) the one left out is 4, 0.5
// off the line from 9 to 0.
TEST_F(Progress, AThinnedCrossSectionTakesARowOfItsOwn) {
  if (windows_build()) GTEST_SKIP() << "named pipes are a Linux build's input here";
  data_ = one_to_thin;
  const std::string shown = run_slowly(false, {"c.txt", "n.txt", "out.txt", std::to_string(kSections), "--max-points", "5"});
  EXPECT_EQ(exit_status_, 0);
  EXPECT_NE(shown.find("\r" + kLabel), std::string::npos) << "the progress line was not shown: " << shown;
  EXPECT_EQ(screen(shown),
            (std::vector<std::string>{
                "단면 15001 (측점 15000.500)의 점 6개를 5개로 줄였습니다 (가장 큰 표고 차 0.500).",
                "kirvel: 점이 5개보다 많은 단면 1개의 점을 5개로 줄였습니다. 가장 큰 표고 차는 단면 15001 (측점 "
                "15000.500)의 0.500입니다.",
                "kirvel: 경고: 좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 0.500)의 점의 개수가 0입니다. 단면에는 "
                "점이 2개 이상 있어야 합니다. 이 경고에 해당하는 단면은 모두 19,999개입니다. 모두 보기: kirvel --check "
                "c.txt n.txt 20000 [too-few-points]",
                "단면 20,000개를 'out.txt'에 썼습니다 (레코드 20,008줄)",
                ""}));
}

TEST_F(Progress, PipeGetsNone) {
  if (windows_build()) GTEST_SKIP() << "named pipes are a Linux build's input here";
  const std::string shown = run_slowly(true);
  EXPECT_EQ(exit_status_, 0);
  expect_records();
  // In a UTF-8 locale standard error is UTF-8, into a pipe too.
  EXPECT_EQ(error_, "kirvel: 경고: " + kNoPoints + "\r\n");
  EXPECT_EQ(shown.find("출력화일을 쓰는 중"), std::string::npos) << shown;
}

// A data stop is said as soon as the writing reaches its cross-section, not
// at the end: here the coordinate data runs out after cross-section 1000 (on line 1000) while
// the normal positions, from a named pipe, stop coming after 2000 until the
// diagnostic has been seen (for up to ten seconds).
TEST_F(Progress, DataStopIsSaidWhileTheRunGoesOn) {
  if (windows_build()) GTEST_SKIP() << "named pipes are a Linux build's input here";
  write("d.txt", coordinates(0, 1000));
  ASSERT_EQ(mkfifo(path("slow.txt").c_str(), 0600), 0);
  int answers[2];
  int errors[2];
  ASSERT_EQ(pipe(answers), 0);
  ASSERT_EQ(pipe(errors), 0);
  const pid_t child = fork();
  if (child == 0) {
    dup2(answers[0], STDIN_FILENO);
    dup2(errors[1], STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    close(answers[1]);
    close(errors[0]);
    if (chdir(path("").c_str()) != 0) _exit(126);
    set_program_locale();
    exec_program();
  }
  ASSERT_GT(child, 0);
  close(answers[0]);
  close(errors[1]);
  const std::string typed = "d.txt slow.txt out.txt 3000\n";
  EXPECT_EQ(::write(answers[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  close(answers[1]);
  const int normals = open(path("slow.txt").c_str(), O_WRONLY);
  ASSERT_GE(normals, 0);
  std::string first_part;
  for (int k = 0; k < 2000; ++k) first_part += "0 1 0 2\n";
  EXPECT_EQ(::write(normals, first_part.data(), first_part.size()), static_cast<ssize_t>(first_part.size()));
  const std::string diagnostic = cp949(
      "kirvel: 좌표 데이터 입력화일 'd.txt' 1000번째 줄: 단면 1000 (측점 999.500) 뒤에서 데이터가 끝났습니다. "
      "화일에는 단면이 1,000개뿐입니다. 단면 1001부터 단면 3000까지 읽지 못한 값은 마지막으로 읽은 값이나 0으로 "
      "썼습니다. 총 단면의 개수를 1,000으로 하거나, 빠진 단면을 화일에 넣으십시오. 명령줄에서 총 단면의 개수를 빼면 화일의 단면을 세어 변환합니다\r\n");
  std::string said;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  char buffer[4096];
  while (said.find(diagnostic) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    struct pollfd ready {errors[0], POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    const ssize_t n = ::read(errors[0], buffer, sizeof buffer);
    if (n <= 0) break;
    said.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_NE(said.find(diagnostic), std::string::npos) << "not said while the run went on: " << said;
  std::string rest;
  for (int k = 2000; k < 3000; ++k) rest += "0 1 0 2\n";
  EXPECT_EQ(::write(normals, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  close(normals);
  for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  close(errors[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  // Said once: only the survey checks' warnings follow it.
  const std::size_t at = said.find(diagnostic);
  ASSERT_NE(at, std::string::npos) << said;
  const std::size_t after = said.find("\r\n", at) + 2;
  for (std::size_t line = after; line < said.size(); line = said.find("\r\n", line) + 2) {
    EXPECT_EQ(said.compare(line, 14, cp949("kirvel: 경고: ")), 0) << "said once: " << said;
  }
}


// A stop signal: the data comes as in run_slowly, but after 10000
// cross-sections it stops coming, the pipe held open, so that the run waits
// for more, with its progress line on the screen. Once that line shows, the
// program gets `signal`; with `hang_up`, the terminal is then closed too, and
// the rest of the data comes.
class Stop : public Progress {
 protected:
  static constexpr int kGiven = 10'000;

  void SetUp() override {
    Progress::SetUp();
    // A program that ended early leaves the pipe without a reader: the data
    // written then fails, and must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
  }

  std::string run_and_signal(int signal, bool hang_up, const std::string& records = "out.txt") {
    struct termios raw {};
    cfmakeraw(&raw);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
    if (child == 0) {
      if (chdir(path("").c_str()) != 0) _exit(126);
      setenv("LC_ALL", "C.UTF-8", 1);
      exec_program();
    }
    EXPECT_GT(child, 0);
    if (child <= 0) return {};
    std::string typed = "c.txt n.txt ";
    typed.append(records).append(" ").append(std::to_string(kSections)).append("\n");
    EXPECT_EQ(::write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    std::mutex mutex;
    std::condition_variable changed;
    bool go_on = false;
    std::thread data([&] {
      const int fifo = open(path("c.txt").c_str(), O_WRONLY);  // waits for the program to open it
      if (fifo < 0) return;
      const auto put = [fifo](const std::string& text) {
        for (std::size_t at = 0; at < text.size();) {
          const ssize_t n = ::write(fifo, text.data() + at, text.size() - at);
          if (n <= 0) return;
          at += static_cast<std::size_t>(n);
        }
      };
      put(coordinates(0, kAtOnce));
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      put(coordinates(kAtOnce, kGiven));
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return go_on; });
      if (hang_up) put(coordinates(kGiven, kSections));  // no one reads the rest of a stopped run
      close(fifo);
    });
    std::string shown;
    char buffer[4096];
    bool signalled = false;
    for (;;) {
      const ssize_t n = ::read(terminal, buffer, sizeof buffer);
      if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
      else if (n < 0 && errno == EINTR) continue;
      else break;  // EIO: the program has ended and closed the terminal
      if (!signalled && shown.find(kLabel) != std::string::npos) {
        signalled = kill(child, signal) == 0;
        EXPECT_TRUE(signalled);
        if (hang_up) break;
      }
    }
    EXPECT_TRUE(signalled) << shown;
    close(terminal);  // with `hang_up`, while the program runs: the terminal goes away
    {
      const std::lock_guard lock(mutex);
      go_on = true;
      changed.notify_all();
    }
    data.join();
    int status = 0;
    waitpid(child, &status, 0);
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return shown;
  }

  // The screen after a stop: each showing of the progress line, then the
  // line cleared, then the diagnostic alone, which names the record file and
  // the last cross-section written; the record file holds the header
  // records and the lines of exactly those cross-sections.
  void expect_stopped(const std::string& shown) {
    const std::string label = "\r" + kLabel;
    const std::size_t first = shown.find(label);
    ASSERT_NE(first, std::string::npos) << shown;
    std::size_t at = first;
    std::size_t widest = 0;
    int last_shown = 0;
    while (shown.compare(at, label.size(), label) == 0) {
      const std::size_t end = shown.find_first_of('\r', at + 1);
      ASSERT_NE(end, std::string::npos) << shown;
      const std::string line = shown.substr(at + 1, end - at - 1);
      const std::optional<Shown> read = read_progress(line.substr(label.size() - 1));
      ASSERT_TRUE(read) << line;
      last_shown = read->written;
      widest = std::max(widest, line.size() - kLabelSyllables * 3 + kLabelSyllables * 2);
      at = end;
    }
    std::string clearing(widest + 2, ' ');
    clearing.front() = '\r';
    clearing.back() = '\r';
    ASSERT_EQ(shown.substr(at, clearing.size()), clearing) << "the line is cleared first";
    const std::string said = shown.substr(at + clearing.size());
    const std::string before = "kirvel: 중단 신호를 받아 출력화일 'out.txt'을(를) 단면 ";
    ASSERT_EQ(said.compare(0, before.size(), before), 0) << said;
    // The number with a comma between thousands: 4,096 to 10,000.
    std::string digits;
    std::size_t end = before.size();
    for (; end < said.size() && (std::isdigit(static_cast<unsigned char>(said[end])) || said[end] == ','); ++end) {
      if (said[end] != ',') digits += said[end];
    }
    ASSERT_FALSE(digits.empty()) << said;
    const int written = std::stoi(digits);
    EXPECT_GE(written, last_shown);
    EXPECT_LE(written, kGiven);
    std::string whole = before;
    whole.append(with_commas(written)).append(" (측점 ").append(std::to_string(written - 1));
    whole.append(".500)까지만 썼습니다. 화일이 불완전하니 다시 변환하십시오\r\n");
    EXPECT_EQ(said, whole);
    std::string expected = headers("6667");
    char record[64];
    for (int k = 0; k < written; ++k) {
      std::snprintf(record, sizeof record, "X1%6d     500    1.00    2.00       0       0\r\n", k);
      expected += record;
    }
    EXPECT_EQ(read("out.txt"), expected) << "whole lines, up to the last cross-section said";
  }
};

TEST_F(Stop, InterruptEndsTheRunBetweenTwoCrossSectionsAndSaysWhere) {
  if (windows_build()) GTEST_SKIP() << "named pipes and signals are a Linux build's";
  const std::string shown = run_and_signal(SIGINT, false);
  EXPECT_EQ(exit_status_, 130);
  expect_stopped(shown);
}

TEST_F(Stop, TerminationRequestEndsTheRunBetweenTwoCrossSectionsAndSaysWhere) {
  if (windows_build()) GTEST_SKIP() << "named pipes and signals are a Linux build's";
  const std::string shown = run_and_signal(SIGTERM, false);
  EXPECT_EQ(exit_status_, 143);
  expect_stopped(shown);
}

// The terminal that goes away takes the screen with it, not the conversion.
TEST_F(Stop, HangUpDoesNotStopTheConversion) {
  if (windows_build()) GTEST_SKIP() << "named pipes and signals are a Linux build's";
  run_and_signal(SIGHUP, true);
  EXPECT_EQ(exit_status_, 0);
  expect_records();
}

// With no record file being written (here it would be an input), the run
// still reads the inputs to the end; stopped, it says only that.
TEST_F(Stop, InterruptWithoutARecordFileSaysTheRunStopped) {
  if (windows_build()) GTEST_SKIP() << "named pipes and signals are a Linux build's";
  const std::string normals = read("n.txt");
  const std::string shown = run_and_signal(SIGINT, false, "n.txt");
  EXPECT_EQ(exit_status_, 130);
  EXPECT_NE(shown.find("kirvel: 출력화일 'n.txt'이(가) 입력화일과 같은 화일이므로"), std::string::npos) << shown;
  const std::string last = "  \rkirvel: 중단 신호를 받아 변환을 마치지 못하고 멈췄습니다\r\n";
  ASSERT_GE(shown.size(), last.size());
  EXPECT_EQ(shown.substr(shown.size() - last.size()), last) << "the progress line cleared, then the diagnostic alone";
  EXPECT_EQ(read("n.txt"), normals);
}

// At the question of N the record file is open already, and emptied.
TEST_F(Stop, InterruptAtTheQuestionOfNSaysTheRecordFileHoldsNothing) {
  if (windows_build()) GTEST_SKIP() << "signals are a Linux build's";
  write("d.txt", coordinates(0, 10));
  write("out.txt", headers("1") + "ED");  // an earlier run's
  struct termios raw {};
  cfmakeraw(&raw);
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
  if (child == 0) {
    if (chdir(path("").c_str()) != 0) _exit(126);
    setenv("LC_ALL", "C.UTF-8", 1);
    exec_program();
  }
  ASSERT_GT(child, 0);
  const std::string typed = "d.txt n.txt out.txt\n";
  EXPECT_EQ(::write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  const std::string question = "총 단면의 갯수를 입력하시오. : ";
  std::string shown;
  char buffer[4096];
  bool signalled = false;
  for (;;) {
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
    else if (n < 0 && errno == EINTR) continue;
    else break;
    if (!signalled && shown.find(question) != std::string::npos) signalled = kill(child, SIGINT) == 0;
  }
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(signalled) << shown;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
  const std::size_t asked = shown.find(question);
  ASSERT_NE(asked, std::string::npos) << shown;
  EXPECT_EQ(shown.substr(asked + question.size()),
            "\r\nkirvel: 중단 신호를 받아 출력화일 'out.txt'에 단면을 하나도 쓰지 못했습니다. 화일이 불완전하니 다시 "
            "변환하십시오\r\n");
  EXPECT_EQ(read("out.txt"), "");
}


// kirvel.exe on a console of its own (Wine's, drawn on the pseudo-terminal):
// Wine turns SIGINT into the console's Ctrl-C, which ends the run as on
// Linux. Kept busy here by a long survey in plain files, as Wine reads a
// named pipe that stays empty for long as one that has ended.
TEST_F(Stop, WindowsConsoleCtrlCEndsTheRunBetweenTwoCrossSectionsAndSaysWhere) {
  if (!windows_build()) GTEST_SKIP() << "only the Windows build has a console's Ctrl-C";
  constexpr int kLong = 1'500'000;
  write("long.txt", coordinates(0, kLong));
  std::string normals;
  for (int k = 0; k < kLong; ++k) normals += "0 1 0 2\n";
  write("m.txt", normals);
  struct termios raw {};
  cfmakeraw(&raw);
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
  if (child == 0) {
    if (chdir(path("").c_str()) != 0) _exit(126);
    setenv("LC_ALL", "C.UTF-8", 1);
    exec_program();
  }
  ASSERT_GT(child, 0);
  const std::string typed = "long.txt m.txt out.txt " + std::to_string(kLong) + "\r";
  EXPECT_EQ(::write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  std::string shown;
  char buffer[4096];
  bool signalled = false;
  bool pressed = false;
  for (;;) {
    const ssize_t n = ::read(terminal, buffer, sizeof buffer);
    if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
    else if (n < 0 && errno == EINTR) continue;
    else break;
    const std::string text = without_control_sequences(shown);
    if (!signalled && text.find(kLabel) != std::string::npos) signalled = kill(child, SIGINT) == 0;
    // The window of its own waits for a key, so that the diagnostic is read.
    if (signalled && !pressed && text.find(kPressAnyKey) != std::string::npos) pressed = ::write(terminal, "x", 1) == 1;
  }
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(signalled) << shown;
  EXPECT_TRUE(pressed) << shown;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
  // What the screen holds at the end, rows put together without the blanks
  // Wine draws as cursor moves and where it wraps a long line.
  std::string seen;
  for (const std::string& row : screen(shown)) {
    EXPECT_EQ(row.find("쓰는 중"), std::string::npos) << "still on the screen: " << row;
    for (const char c : row) {
      if (c != ' ') seen += c;
    }
  }
  const std::string before = "kirvel:중단신호를받아출력화일'out.txt'을(를)단면";
  const std::size_t at = seen.find(before);
  ASSERT_NE(at, std::string::npos) << seen;
  std::string digits;
  std::size_t end = at + before.size();
  for (; end < seen.size() && (std::isdigit(static_cast<unsigned char>(seen[end])) || seen[end] == ','); ++end) {
    if (seen[end] != ',') digits += seen[end];
  }
  ASSERT_FALSE(digits.empty()) << seen;
  const int written = std::stoi(digits);
  EXPECT_LT(written, kLong);
  std::string rest = "(측점";
  rest.append(std::to_string(written - 1)).append(".500)까지만썼습니다.화일이불완전하니다시변환하십시오");
  EXPECT_EQ(seen.compare(end, rest.size(), rest), 0) << seen.substr(at);
  std::string expected = headers("500000");
  char record[64];
  for (int k = 0; k < written; ++k) {
    std::snprintf(record, sizeof record, "X1%6d     500    1.00    2.00       0       0\r\n", k);
    expected += record;
  }
  EXPECT_TRUE(read("out.txt") == expected) << "whole lines, up to the last cross-section said";
}

}  // namespace
}  // namespace kirvel::testing
